// What may name a worksheet.
#include <cstring>

#include "ascii_case.h"
#include "errors.h"
#include "workbook.h"

namespace engine {

void validate_sheet_name(const std::string& name) {
    if (name.empty()) fail(exception_types::kArgument, "A sheet name cannot be empty");
    // Characters, not bytes: UTF-8 continuation bytes do not count.
    size_t characters = 0;
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) ++characters;
    if (characters > 31)
        fail(exception_types::kArgument, "The sheet name '" + name + "' is longer than 31 characters");
    for (char c : name)
        if (std::strchr(":\\/?*[]", c) != nullptr && c != '\0')
            fail(exception_types::kArgument,
                 "The sheet name '" + name + "' contains '" + std::string(1, c) + "', which no sheet name may hold");
    if (name.front() == '\'' || name.back() == '\'')
        fail(exception_types::kArgument, "The sheet name '" + name + "' cannot start or end with an apostrophe");
}

bool same_sheet_name(const std::string& a, const std::string& b) { return equals_ignoring_case(a, b); }

}  // namespace engine
