#include "utf8_units.h"

#include "../../abi/utf8_reading.h"

std::u16string fn_utf16_of_utf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    bool well;
    for (size_t pos = 0, length = 0; pos < bytes.size(); pos += length)
        utf8_reading::append_utf16(out, utf8_reading::next_code_point(bytes, pos, length, well));
    return out;
}
