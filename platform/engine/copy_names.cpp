#include "copy_names.h"

#include <algorithm>

#include "errors.h"
#include "letter_case.h"
#include "sheet_limits.h"
#include "utf8_text.h"
#include "workbook.h"

namespace engine {

namespace {

// The longest cut of `base` that names a sheet with `suffix`: cut to the
// length first, so that only a name refused for another reason tries its
// cuts one by one.
std::string cut_for(std::string stem, const std::string& suffix) {
    const int64_t most = limits::kSheetNameLength.most - sheet_name_units(suffix);
    while (!stem.empty() && sheet_name_units(stem) > most) drop_last_character(stem);
    while (!stem.empty()) {
        try {
            validate_sheet_name(stem + suffix);
            break;
        } catch (const EngineError&) {
            drop_last_character(stem);
        }
    }
    return stem;
}

std::string suffix_of(int64_t n) { return " (" + std::to_string(n) + ")"; }

}  // namespace

// The numbers of one count of digits share a cut: past the last of them,
// the cut is found again for the longer suffix.
std::string CopyNamer::name_for(const std::string& base) {
    for (int64_t n = 2, end = 10;; end *= 10) {
        const std::string stem = cut_for(base, suffix_of(n));
        int64_t& next = next_[std::to_string(end) + ' ' + upper_case(stem)];
        for (n = std::max(n, next); n < end; ++n) {
            std::string candidate = stem + suffix_of(n);
            if (!taken_(upper_case(candidate))) {
                next = n + 1;
                return candidate;
            }
        }
        next = n;
    }
}

}  // namespace engine
