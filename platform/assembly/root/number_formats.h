// The number format a style shows numbers with, shared by the style's own
// reads and by the text of the cells that keep it. The length of a code a
// user hands in is held where it comes in (core/format_codes.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

// The style's custom code, else the code of its built-in number; nothing
// for a built-in number that has no code here.
std::optional<std::string> number_format_code(uint64_t style);
// The same, refusing (NotSupportedException naming the number) where there
// is none.
std::string rendered_format_code(uint64_t style);

}  // namespace standin
