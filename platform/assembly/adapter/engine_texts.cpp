#include "engine_texts.h"

#include "../../engine/utf8_text.h"

namespace standin {

engine::LentText lent(const PyStringArg* value) {
    if (!value || value->length < 0) return {};
    return {value->data, size_t(value->length), value->kind};
}

// A lone surrogate, which .NET strings may hold, is kept as the three bytes
// of its code unit (see engine/utf8_text.h), so that it reads back as itself.
// A str may give a character as its two halves, which .NET reads as that
// character: it is kept as the character, so that it compares, measures and
// is written as the same text given in one piece.
std::optional<std::string> text_of(const PyStringArg* value) {
    if (!value || value->length < 0) return std::nullopt;
    return engine::utf8_of(lent(value));
}

std::string text_of(const std::u16string& units) { return engine::utf16_to_utf8(units); }

// The interpreter writes a file name as UTF-8 with the surrogate escapes
// U+DC80..U+DCFF, which stand for the bytes it could not decode, turned
// back into those bytes; it refuses any other lone surrogate.
bool require_path(const PyStringArg* value, const char* parameter, std::string& out) {
    if (!require_text(value, parameter, out)) return false;
    out.clear();
    const engine::LentText units = lent(value);
    for (size_t i = 0; i < units.size; ++i) {
        const uint32_t c = units[i];
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out += static_cast<char>(c - 0xDC00);
        } else if (engine::is_surrogate(c)) {
            char message[160];
            snprintf(message, sizeof message, "The path holds the lone surrogate U+%04X, which names no file. (Parameter '%s')",
                     static_cast<unsigned>(c), parameter);
            raise_exception(engine::exception_types::kArgument, message);
            return false;
        } else {
            engine::append_utf8(out, c);
        }
    }
    return true;
}

bool require_given(const PyStringArg* value, const char* parameter) {
    if (value && value->length >= 0) return true;
    std::string message = std::string("Value cannot be null. (Parameter '") + parameter + "')";
    raise_exception(engine::exception_types::kArgumentNull, message.c_str());
    return false;
}

bool require_text(const PyStringArg* value, const char* parameter, std::string& out) {
    if (!require_given(value, parameter)) return false;
    out = *text_of(value);
    return true;
}

ClrPyObject py_text(const std::string& text) { return make_py_string(text); }

}  // namespace standin
