#include "json_text.h"

#include <algorithm>
#include <cstring>

#include "../../engine/sheet_limits.h"

namespace standin {

namespace {

bool hex_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A string's body from `from`, the unit after its opening quote, to its
// closing quote (`end`, the text's size where none closes it).
struct StringBody {
    size_t end;
    int64_t units;  // as a .NET string holds them: an escape is one
    bool readable;
};

StringBody string_body(const engine::LentText& text, size_t from) {
    StringBody body{text.size, 0, true};
    for (size_t at = from; at < text.size; ++at) {
        const char32_t c = text[at];
        if (c == '"') {
            body.end = at;
            return body;
        }
        ++body.units;
        if (c > 0xFFFF) ++body.units;
        if (c < 0x20) body.readable = false;
        if (c != '\\' || at + 1 >= text.size) continue;
        const char32_t escaped = text[++at];
        if (escaped == 'u') {
            for (size_t digit = 1; digit <= 4; ++digit)
                if (at + digit >= text.size || !hex_digit(text[at + digit])) body.readable = false;
            if (body.readable) at += 4;
        } else if (escaped < 0x20 || escaped > 0x7F || !std::strchr("\"\\/bfnrt", int(escaped))) {
            body.readable = false;
        }
    }
    return body;
}

// Whether the string closed at `end` is a key: a colon follows it.
bool names_a_key(const engine::LentText& text, size_t end) {
    size_t at = end + 1;
    while (at < text.size && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    return at < text.size && text[at] == ':';
}

}  // namespace

JsonText json_text(const engine::LentText& given, int64_t most, bool keys) {
    JsonText out;
    size_t copied = 0;  // the units of `given` before this copied
    for (size_t at = 0; at < given.size; ++at) {
        if (given[at] != '"') continue;
        const StringBody body = string_body(given, at + 1);
        if (body.end == given.size) break;
        if (body.readable && body.units > most && (keys || !names_a_key(given, body.end))) {
            out.text += engine::utf8_of(given.part(copied, at + 1));
            out.left.push_back({out.text.size(), body.units, engine::utf16_length(given.part(at + 1, body.end))});
            copied = body.end;
        }
        at = body.end;
    }
    out.text += engine::utf8_of(given.part(copied, given.size));
    return out;
}

int64_t JsonText::given_position(size_t at) const {
    int64_t position = engine::utf16_length(std::string_view(text).substr(0, at));
    for (const Left& string : left)
        if (string.at <= at) position += string.given;
    return position;
}

const JsonText::Left* JsonText::left_at(size_t at) const {
    const auto found = std::lower_bound(left.begin(), left.end(), at, [](const Left& l, size_t place) { return l.at < place; });
    return found != left.end() && found->at == at ? &*found : nullptr;
}

}  // namespace standin
