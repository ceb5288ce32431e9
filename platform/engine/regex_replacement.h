// The new text of a regular-expression replace, read as .NET reads a
// replacement: `$n` and `${n}` are the text of group n (`$0` the whole match,
// a number read whole: `$10` is group 10, never group 1 and a 0), `$&` the
// whole match, `` $` `` and `$'` the input before and after it, `$+` the
// group of the highest number and `$_` the whole input; `$$` is one `$`.
// A `$` that names no group of the pattern, `${name}` among them (the
// engine's patterns have no named groups), stays as written. Every other
// character, a backslash too, is itself.
//
// Patterns match the text's UTF-16 code units, as .NET's do, each unit one
// wide character: a match never cuts a character's bytes, only (as in .NET)
// the halves of a character beyond the first plane.
#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Kept text (utf8_text.h) as the units a pattern matches, and back.
std::wstring regex_units(std::string_view text);
std::string kept_text(const std::wstring& units);

class RegexReplacement {
public:
    // `groups`: the pattern's capture groups. A group number beyond
    // Int32.MaxValue is an ArgumentException, as .NET's parser gives.
    RegexReplacement(const std::string& text, size_t groups);
    // The replacement of one match of `input`, appended to `out`.
    void append(std::wstring& out, const std::wsmatch& match, const std::wstring& input) const;

private:
    enum class Kind { kText, kGroup, kBefore, kAfter, kLastGroup, kInput };
    struct Part {
        Kind kind;
        size_t group = 0;
        std::string text;
        std::wstring units;  // the text's, once it is read whole
    };
    static std::optional<Part> token(char c);
    void add(Part part);
    std::vector<Part> parts_;
};

}  // namespace engine
