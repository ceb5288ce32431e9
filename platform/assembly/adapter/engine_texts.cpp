#include "engine_texts.h"

#include "../../engine/utf8_text.h"

namespace standin {

namespace {
uint32_t unit_at(const PyStringArg* value, int32_t i) {
    return value->kind == 1   ? static_cast<const uint8_t*>(value->data)[i]
           : value->kind == 2 ? static_cast<const uint16_t*>(value->data)[i]
                              : static_cast<const uint32_t*>(value->data)[i];
}
}  // namespace

// A lone surrogate, which .NET strings may hold, is kept as the three bytes
// of its code unit (see engine/utf8_text.h), so that it reads back as itself.
// A str may give a character as its two halves, which .NET reads as that
// character: it is kept as the character, so that it compares, measures and
// is written as the same text given in one piece.
std::optional<std::string> text_of(const PyStringArg* value) {
    if (!value || value->length < 0) return std::nullopt;
    // One byte a unit holds no surrogate: each is its character, so a long
    // text (a JSON text) is copied by runs, not decoded unit by unit.
    if (value->kind == 1)
        return engine::latin1_to_utf8({static_cast<const char*>(value->data), static_cast<size_t>(value->length)});
    std::string out;
    for (int32_t i = 0; i < value->length; ++i) {
        char32_t c = unit_at(value, i);
        if (engine::is_high_surrogate(c) && i + 1 < value->length && engine::is_low_surrogate(unit_at(value, i + 1)))
            c = engine::paired_code_point(c, unit_at(value, ++i));
        engine::append_utf8(out, c);
    }
    return out;
}

std::string text_of(const std::u16string& units) { return engine::utf16_to_utf8(units); }

// The interpreter writes a file name as UTF-8 with the surrogate escapes
// U+DC80..U+DCFF, which stand for the bytes it could not decode, turned
// back into those bytes; it refuses any other lone surrogate.
bool require_path(const PyStringArg* value, const char* parameter, std::string& out) {
    if (!require_text(value, parameter, out)) return false;
    out.clear();
    for (int32_t i = 0; i < value->length; ++i) {
        const uint32_t c = unit_at(value, i);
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

bool require_text(const PyStringArg* value, const char* parameter, std::string& out) {
    std::optional<std::string> text = text_of(value);
    if (!text) {
        std::string message = std::string("Value cannot be null. (Parameter '") + parameter + "')";
        raise_exception(engine::exception_types::kArgumentNull, message.c_str());
        return false;
    }
    out = std::move(*text);
    return true;
}

ClrPyObject py_text(const std::string& text) { return make_py_string(text); }

}  // namespace standin
