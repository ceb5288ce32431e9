// What may name a worksheet.
#include <algorithm>
#include <cstring>

#include "letter_case.h"
#include "errors.h"
#include "sheet_limits.h"
#include "workbook.h"

namespace engine {

namespace {

constexpr int64_t kMostUnits = limits::kSheetNameLength.most;
constexpr const char* kRefused = ":\\/?*[]";

[[noreturn]] void refuse_length(const std::string& quoted) {
    fail(exception_types::kArgument,
         "The sheet name '" + quoted + "' is longer than " + std::to_string(kMostUnits) + " characters");
}

}  // namespace

// A character beyond the first plane is two units, as .NET counts a
// string's length: a lead byte of four stands for a pair.
int64_t sheet_name_units(const std::string& name) { return utf16_length(name); }

void validate_sheet_name(const std::string& name) {
    if (name.empty()) fail(exception_types::kArgument, "A sheet name cannot be empty");
    if (sheet_name_units(name) > kMostUnits) refuse_length(name);
    for (char c : name)
        if (std::strchr(kRefused, c) != nullptr && c != '\0')
            fail(exception_types::kArgument,
                 "The sheet name '" + name + "' contains '" + std::string(1, c) + "', which no sheet name may hold");
    if (name.front() == '\'' || name.back() == '\'')
        fail(exception_types::kArgument, "The sheet name '" + name + "' cannot start or end with an apostrophe");
}

void check_sheet_name_length(const LentText& name) {
    constexpr int64_t kMostQuoted = 2 * kMostUnits;
    if (utf16_length(name, kMostQuoted) > kMostQuoted) refuse_length(quoted_head(name, kMostUnits));
}

// Only the head that a sheet name holds is read, where the script keeps
// the proposal: a pair that would pass the length goes whole.
std::string safe_sheet_name(const LentText& proposal, const std::string& replacement) {
    if (proposal.size == 0) fail(exception_types::kArgument, "A sheet name cannot be empty");
    if (replacement.empty() || replacement == "'" ||
        (replacement.size() == 1 && std::strchr(kRefused, replacement[0]) != nullptr))
        fail(exception_types::kArgument, "'" + replacement + "' cannot stand in for a character of a sheet name");
    const std::string name = utf8_of(proposal.part(0, head_end(proposal, kMostUnits)));
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool at_end = i == 0 || i + 1 == name.size();
        if (c != '\0' && (std::strchr(kRefused, c) != nullptr || (c == '\'' && at_end)))
            out += replacement;
        else
            out += c;
    }
    return out;
}

bool same_sheet_name(const std::string& a, const std::string& b) { return same_in_any_case(a, b); }

}  // namespace engine
