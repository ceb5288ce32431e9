// UTF-8 from .NET (its type names) as UTF-16 code units, read as
// abi/utf8_reading.h says.
#pragma once

#include <string>
#include <string_view>

std::u16string fn_utf16_of_utf8(std::string_view bytes);
