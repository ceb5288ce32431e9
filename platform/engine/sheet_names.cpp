// What may name a worksheet.
#include <algorithm>
#include <cstring>

#include "letter_case.h"
#include "errors.h"
#include "sheet_limits.h"
#include "workbook.h"

namespace engine {

namespace {

constexpr size_t kMaxNameCharacters = size_t(limits::kSheetNameLength.most);
constexpr const char* kRefused = ":\\/?*[]";

bool starts_character(unsigned char c) { return (c & 0xC0) != 0x80; }

[[noreturn]] void refuse_length(const std::string& quoted) {
    fail(exception_types::kArgument,
         "The sheet name '" + quoted + "' is longer than " + std::to_string(kMaxNameCharacters) + " characters");
}

}  // namespace

// Characters, not bytes: UTF-8 continuation bytes do not count.
size_t sheet_name_characters(const std::string& name) {
    return size_t(std::count_if(name.begin(), name.end(), [](char c) { return starts_character(static_cast<unsigned char>(c)); }));
}

void validate_sheet_name(const std::string& name) {
    if (name.empty()) fail(exception_types::kArgument, "A sheet name cannot be empty");
    if (sheet_name_characters(name) > kMaxNameCharacters) refuse_length(name);
    for (char c : name)
        if (std::strchr(kRefused, c) != nullptr && c != '\0')
            fail(exception_types::kArgument,
                 "The sheet name '" + name + "' contains '" + std::string(1, c) + "', which no sheet name may hold");
    if (name.front() == '\'' || name.back() == '\'')
        fail(exception_types::kArgument, "The sheet name '" + name + "' cannot start or end with an apostrophe");
}

void check_sheet_name_length(const LentText& name) {
    constexpr int64_t kMostUnits = 2 * int64_t(kMaxNameCharacters);
    if (utf16_length(name, kMostUnits) > kMostUnits) refuse_length(quoted_head(name, int64_t(kMaxNameCharacters)));
}

std::string safe_sheet_name(const std::string& proposal, const std::string& replacement) {
    if (proposal.empty()) fail(exception_types::kArgument, "A sheet name cannot be empty");
    if (replacement.empty() || replacement == "'" ||
        (replacement.size() == 1 && std::strchr(kRefused, replacement[0]) != nullptr))
        fail(exception_types::kArgument, "'" + replacement + "' cannot stand in for a character of a sheet name");
    size_t end = 0;
    for (size_t characters = 0; end < proposal.size(); ++end)
        if (starts_character(static_cast<unsigned char>(proposal[end])) && ++characters > kMaxNameCharacters) break;
    const std::string name = proposal.substr(0, end);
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
