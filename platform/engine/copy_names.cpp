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

// The numbers of one count of digits, below `end`, share a cut.
std::string key_of(const std::string& digits_end, const std::string& folded_stem) {
    return digits_end + ' ' + folded_stem;
}

}  // namespace

// The numbers of one count of digits share a cut: past the last of them,
// the cut is found again for the longer suffix. Each number tried names
// another sheet, so of `taken_count` + 1 numbers one is free: the search
// ends by then, whatever the names.
std::string CopyNamer::name_for(const std::string& base, size_t taken_count) {
    const int64_t last = int64_t(taken_count) + 2;
    for (int64_t n = 2, end = 10; n <= last; end *= 10) {
        const std::string stem = cut_for(base, suffix_of(n));
        int64_t& next = next_[key_of(std::to_string(end), upper_case(stem))];
        for (n = std::max(n, next); n < end && n <= last; ++n) {
            std::string candidate = stem + suffix_of(n);
            if (!taken_(upper_case(candidate))) {
                next = n;
                return candidate;
            }
        }
        next = n;
    }
    fail(exception_types::kInvalidOperation, "No free name for a copy of the sheet '" + base + "'");
}

// Only a suffix the namer writes, " (N)" for N of 2 or more without a
// leading zero, names a number of a cut.
void CopyNamer::freed(const std::string& name) {
    const size_t open = name.rfind(" (");
    if (open == std::string::npos || name.back() != ')') return;
    const std::string digits = name.substr(open + 2, name.size() - open - 3);
    if (digits.empty() || digits.size() > 18 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return;
    const int64_t n = std::stoll(digits);
    if (n < 2) return;
    auto found = next_.find(key_of("1" + std::string(digits.size(), '0'), upper_case(name.substr(0, open))));
    if (found != next_.end()) found->second = std::min(found->second, n);
}

}  // namespace engine
