// Reaching Python the way .NET does: only through the handed-over callbacks.
#include "standin.h"

namespace standin {

PythonCallbacks& python() {
    static auto* callbacks = new PythonCallbacks;
    return *callbacks;
}

std::u16string to_utf16(const std::string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = text[i];
        uint32_t cp;
        int extra;
        if (c < 0x80) { cp = c; extra = 0; }
        else if ((c >> 5) == 6) { cp = c & 0x1f; extra = 1; }
        else if ((c >> 4) == 14) { cp = c & 0x0f; extra = 2; }
        else { cp = c & 0x07; extra = 3; }
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3f);
        i += 1 + extra;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3ff)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

ClrPyObject make_py_string(const std::string& text) {
    if (!python().str_builder) return nullptr;
    std::u16string units = to_utf16(text);
    return python().str_builder(units.data(), static_cast<int32_t>(units.size()));
}

void raise_exception(const char* type_name, const char* message) {
    if (!python().on_exception) return;
    python().on_exception(type_name ? make_py_string(type_name) : nullptr,
                          message ? make_py_string(message) : nullptr);
}

}  // namespace standin
