#include "json_text.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "../../engine/sheet_limits.h"
#include "../../engine/utf8_text.h"

namespace standin {

namespace {

bool hex_digit(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The code unit a \uXXXX escape at `at` stands for; none where no whole
// escape stands.
std::optional<char32_t> escaped_unit(const engine::LentText& text, size_t at) {
    if (at + 6 > text.size || text[at] != '\\' || text[at + 1] != 'u') return std::nullopt;
    char32_t unit = 0;
    for (size_t digit = at + 2; digit < at + 6; ++digit) {
        const char32_t c = text[digit];
        if (!hex_digit(c)) return std::nullopt;
        unit = unit * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return unit;
}

// A string's body from `from`, the unit after its opening quote, to its
// closing quote (`end`, the text's size where none closes it).
struct StringBody {
    size_t end;
    int64_t units;  // as a .NET string holds them: an escape is one
    bool readable;
    std::vector<size_t> lone;  // where each lone high half's escape starts
};

// The reader takes the escape of a high half only as the first of a pair,
// where a .NET string, and so a JSON text, may hold a half alone: such an
// escape is noted, for the copy to give the reader the half's own three
// bytes (engine/utf8_text.h), which it copies as they are. The reader
// itself writes a lone low half's escape in that form.
StringBody string_body(const engine::LentText& text, size_t from) {
    StringBody body{text.size, 0, true, {}};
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
        if (const std::optional<char32_t> unit = escaped_unit(text, at)) {
            const std::optional<char32_t> next = escaped_unit(text, at + 6);
            if (engine::is_high_surrogate(*unit) && !(next && engine::is_low_surrogate(*next))) body.lone.push_back(at);
            at += 5;
            continue;
        }
        const char32_t escaped = text[++at];
        if (escaped < 0x20 || escaped > 0x7F || escaped == 'u' || !std::strchr("\"\\/bfnrt", int(escaped)))
            body.readable = false;
    }
    return body;
}

// Whether the string closed at `end` is a key: a colon follows it.
bool names_a_key(const engine::LentText& text, size_t end) {
    size_t at = end + 1;
    while (at < text.size && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    return at < text.size && text[at] == ':';
}

// The copy as it is made, from the units of the given text not yet copied.
struct Copy {
    const engine::LentText& given;
    JsonText out;
    size_t copied = 0;

    void up_to(size_t at) {
        out.text += engine::utf8_of(given.part(copied, at));
        copied = at;
    }
    // The body of a string, closed at `end`, left out.
    void leave_out(size_t from, size_t end, int64_t units) {
        up_to(from);
        out.left.push_back({out.text.size(), units});
        out.shifts.push_back({out.text.size(), engine::utf16_length(given.part(from, end))});
        copied = end;
    }
    // A lone high half's escape at `at` as the half's own bytes, a unit
    // where the escape is six.
    void lone_half(size_t at) {
        up_to(at);
        engine::append_utf8(out.text, *escaped_unit(given, at));
        out.shifts.push_back({out.text.size(), 5});
        copied = at + 6;
    }
};

}  // namespace

JsonText json_text(const engine::LentText& given, int64_t most, bool keys) {
    Copy copy{given, {}};
    for (size_t at = 0; at < given.size; ++at) {
        if (given[at] != '"') continue;
        const StringBody body = string_body(given, at + 1);
        if (body.end == given.size) break;
        if (body.readable && body.units > most && (keys || !names_a_key(given, body.end)))
            copy.leave_out(at + 1, body.end, body.units);
        else
            for (size_t lone : body.lone) copy.lone_half(lone);
        at = body.end;
    }
    copy.up_to(given.size);
    return std::move(copy.out);
}

int64_t JsonText::given_position(size_t at) const {
    int64_t position = engine::utf16_length(std::string_view(text).substr(0, at));
    for (const Shift& shift : shifts)
        if (shift.from <= at) position += shift.units;
    return position;
}

const JsonText::Left* JsonText::left_at(size_t at) const {
    const auto found = std::lower_bound(left.begin(), left.end(), at, [](const Left& l, size_t place) { return l.at < place; });
    return found != left.end() && found->at == at ? &*found : nullptr;
}

}  // namespace standin
