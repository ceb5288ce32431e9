// Reaching Python the way .NET does: only through the handed-over callbacks.
#include "standin.h"

#include "../../engine/utf8_text.h"

namespace standin {

PythonCallbacks& python() {
    static auto* callbacks = new PythonCallbacks;
    return *callbacks;
}

// Engine text reaches .NET strings through the same checked decoder that
// reads files, so no ill-formed byte can turn into another character; a
// lone surrogate kept from a .NET string comes back as itself.
std::u16string to_utf16(const std::string& text) { return engine::text_units(text); }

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
