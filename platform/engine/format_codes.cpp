// Reading a number format code: its sections, split at the ';' outside
// quotes, escapes and brackets, and each section's tokens, with what the
// engine does not render refused as it is read.
#include "format_codes.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "ascii_case.h"
#include "errors.h"
#include "utf8_text.h"

namespace engine::format_codes {

[[noreturn]] void unrendered(std::string_view code, const std::string& what) {
    fail(exception_types::kNotSupported,
         "The engine does not render the number format '" + std::string(code) + "': " + what + ".");
}

namespace {

// Splits at the ';' that stand outside quotes, escapes and brackets.
std::vector<std::string_view> split_sections(std::string_view code) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false, bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) quoted = c != '"';
        else if (bracket) bracket = c != ']';
        else if (c == '"') quoted = true;
        else if (c == '[') bracket = true;
        else if (c == '\\' || c == '_' || c == '*') i += utf8_character_size(code, i + 1);
        else if (c == ';') out.push_back(code.substr(start, i - start)), start = i + 1;
    }
    out.push_back(code.substr(start));
    return out;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool starts_with_word(std::string_view text, size_t at, std::string_view word) {
    return text.size() - at >= word.size() && equals_ignoring_case(text.substr(at, word.size()), word);
}

size_t run_of(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && ascii_lower(text[end]) == ascii_lower(text[at])) ++end;
    return end - at;
}

bool is_condition(std::string_view inner) {
    return !inner.empty() && (inner[0] == '<' || inner[0] == '>' || inner[0] == '=');
}

bool is_colour(std::string_view inner) {
    static constexpr std::string_view kColours[] = {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};
    for (std::string_view colour : kColours)
        if (equals_ignoring_case(inner, colour)) return true;
    return starts_with_word(inner, 0, "color");
}

// What a bracket holds: a colour (ignored), a currency with its locale
// (its symbol is text) or an elapsed time; conditions are not rendered.
void read_bracket(std::string_view code, std::string_view inner, Section& section) {
    if (!inner.empty() && inner[0] == '$') {
        const size_t dash = inner.find('-');
        section.tokens.push_back({Kind::Literal, std::string(inner.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1))});
        return;
    }
    const char first = inner.empty() ? '\0' : ascii_lower(inner[0]);
    if ((first == 'h' || first == 'm' || first == 's') && run_of(inner, 0) == inner.size()) {
        const Kind kind = first == 'h' ? Kind::ElapsedHour : first == 'm' ? Kind::ElapsedMinute : Kind::ElapsedSecond;
        section.tokens.push_back({kind, "", int(inner.size())});
        return;
    }
    if (is_condition(inner)) unrendered(code, "conditions in brackets are not rendered");
    if (is_colour(inner)) return;
    unrendered(code, "the bracket [" + std::string(inner) + "] is not known");
}

Section read_section(std::string_view code, std::string_view text) {
    Section section;
    auto literal = [&](std::string piece) {
        if (!section.tokens.empty() && section.tokens.back().kind == Kind::Literal) section.tokens.back().text += piece;
        else section.tokens.push_back({Kind::Literal, std::move(piece)});
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const char lower = ascii_lower(c);
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            literal(std::string(text.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1)));
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after it is a whole UTF-8 character, never a byte of one.
            const size_t next = utf8_character_size(text, i + 1);
            const std::string of(text.substr(i + 1, next));
            // The room of a space is a space; a fill repeats to the cell's width, which text has not.
            if (c == '\\' || (c == '_' && of == " ")) literal(of);
            else if (c == '_') section.tokens.push_back({Kind::Space, " ", 1, of});
            else section.tokens.push_back({Kind::Fill, "", 1, of});
            i += 1 + std::max<size_t>(next, 1);
        } else if (c == '[') {
            const size_t end = text.find(']', i);
            if (end == std::string_view::npos) unrendered(code, "a bracket is not closed");
            read_bracket(code, text.substr(i + 1, end - i - 1), section);
            i = end + 1;
        } else if (c == '0' || c == '#' || c == '?') {
            section.tokens.push_back({Kind::Digit, std::string(1, c)});
            ++i;
        } else if (c == '.') {
            const bool after_second = !section.tokens.empty() && section.tokens.back().kind == Kind::Second;
            size_t zeros = 0;
            while (after_second && i + 1 + zeros < text.size() && text[i + 1 + zeros] == '0') ++zeros;
            if (zeros) section.tokens.push_back({Kind::SecondFraction, "", int(std::min<size_t>(zeros, 3))});
            else section.tokens.push_back({Kind::Point, "."});
            i += 1 + zeros;
        } else if (c == ',') {
            section.tokens.push_back({Kind::Group, ","});
            ++i;
        } else if (c == '%') {
            section.tokens.push_back({Kind::Percent, "%"});
            ++i;
        } else if (lower == 'e' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            section.tokens.push_back({Kind::Exponent, std::string(1, text[i + 1])});
            i += 2;
        } else if (c == '/' && !section.tokens.empty() && section.tokens.back().kind == Kind::Digit) {
            section.tokens.push_back({Kind::Slash, "/"});
            ++i;
        } else if (c == '@') {
            section.tokens.push_back({Kind::Text, "@"});
            ++i;
        } else if (starts_with_word(text, i, "general")) {
            section.tokens.push_back({Kind::General, ""});
            i += 7;
        } else if (starts_with_word(text, i, "am/pm")) {
            section.tokens.push_back({Kind::AmPm, "AM/PM"});
            i += 5;
        } else if (starts_with_word(text, i, "a/p")) {
            section.tokens.push_back({Kind::AmPm, std::string(text.substr(i, 3))});
            i += 3;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
            const size_t run = run_of(text, i);
            const Kind kind = lower == 'y' ? Kind::Year : lower == 'm' ? Kind::Month : lower == 'd' ? Kind::Day
                              : lower == 'h' ? Kind::Hour : Kind::Second;
            section.tokens.push_back({kind, "", int(run)});
            i += run;
        } else if (std::string_view("$-+/():!^&'~{}<>= ").find(c) != std::string_view::npos ||
                   static_cast<unsigned char>(c) >= 0x80) {
            literal(std::string(1, c));
            ++i;
        } else {
            unrendered(code, std::string("the character '") + c + "' has no meaning in it");
        }
    }
    for (const Token& token : section.tokens) section.dated = section.dated || is_date_kind(token.kind);
    return section;
}

// An m after an hour or before a second counts minutes, not months.
void find_minutes(Section& section) {
    auto date_token = [&](size_t from, int step) -> Token* {
        for (size_t i = from; i < section.tokens.size(); i += size_t(step))
            if (is_date_kind(section.tokens[i].kind) && section.tokens[i].kind != Kind::SecondFraction) return &section.tokens[i];
        return nullptr;
    };
    for (size_t i = 0; i < section.tokens.size(); ++i) {
        if (section.tokens[i].kind != Kind::Month) continue;
        const Token* before = i ? date_token(i - 1, -1) : nullptr;
        const Token* after = date_token(i + 1, 1);
        if ((before && (before->kind == Kind::Hour || before->kind == Kind::ElapsedHour)) ||
            (after && (after->kind == Kind::Second || after->kind == Kind::ElapsedSecond)))
            section.tokens[i].kind = Kind::Minute;
    }
}

}  // namespace

std::string drawn_bracket(std::string_view code) {
    bool quoted = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) quoted = c != '"';
        else if (c == '"') quoted = true;
        else if (c == '\\' || c == '_' || c == '*') i += utf8_character_size(code, i + 1);
        else if (c == '[') {
            const size_t end = code.find(']', i);
            if (end == std::string_view::npos) return {};
            const std::string_view inner = code.substr(i + 1, end - i - 1);
            if (is_colour(inner) || is_condition(inner)) return "[" + std::string(inner) + "]";
            i = end;
        }
    }
    return {};
}

namespace {

// What a page draws of each kind of token: the cell's text, printed as one
// run at its cell's edge, lays out every kind but those named here, which a
// sheet lays out beyond the text (a fill spreads to the cell's width, a
// character's room is as wide as that character, not a space).
struct OnPage {
    Kind kind;
    const char* undrawn;  // what the token does that the page does not; null where it draws it
};
constexpr OnPage kOnPage[] = {
    {Kind::Literal, nullptr}, {Kind::Fill, "fills its cell with a repeated character"},
    {Kind::Space, "leaves a blank as wide as a character"},
    {Kind::Digit, nullptr}, {Kind::Point, nullptr}, {Kind::Group, nullptr}, {Kind::Percent, nullptr},
    {Kind::Exponent, nullptr}, {Kind::Slash, nullptr}, {Kind::Text, nullptr}, {Kind::General, nullptr},
    {Kind::Year, nullptr}, {Kind::Month, nullptr}, {Kind::Day, nullptr}, {Kind::Hour, nullptr},
    {Kind::Minute, nullptr}, {Kind::Second, nullptr}, {Kind::SecondFraction, nullptr}, {Kind::AmPm, nullptr},
    {Kind::ElapsedHour, nullptr}, {Kind::ElapsedMinute, nullptr}, {Kind::ElapsedSecond, nullptr},
};
constexpr bool listed_in_order() {
    for (size_t i = 0; i < std::size(kOnPage); ++i)
        if (size_t(kOnPage[i].kind) != i) return false;
    return size_t(Kind::ElapsedSecond) + 1 == std::size(kOnPage);
}
static_assert(listed_in_order(), "every kind of token is listed once, in its order");

}  // namespace

UndrawnToken undrawn_token(std::string_view code) {
    std::vector<Section> sections;
    try {
        sections = read_code(code);
    } catch (const EngineError&) {
        return {};
    }
    for (const Section& section : sections)
        for (const Token& token : section.tokens)
            if (const char* undrawn = kOnPage[size_t(token.kind)].undrawn)
                return {(token.kind == Kind::Fill ? "*" : "_") + token.of, undrawn};
    return {};
}

std::vector<Section> read_code(std::string_view code) {
    std::vector<Section> sections;
    for (std::string_view text : split_sections(code)) {
        sections.push_back(read_section(code, text));
        find_minutes(sections.back());
    }
    if (sections.size() > 4) unrendered(code, "it has more than four sections");
    return sections;
}

}  // namespace engine::format_codes
