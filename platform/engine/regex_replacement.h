// The new text of a regular-expression replace, read as .NET reads a
// replacement: `$n` and `${n}` are the text of group n (`$0` the whole match,
// a number read whole: `$10` is group 10, never group 1 and a 0), `$&` the
// whole match, `` $` `` and `$'` the input before and after it, `$+` the
// group of the highest number and `$_` the whole input; `$$` is one `$`.
// A `$` that names no group of the pattern, `${name}` among them (the
// engine's patterns have no named groups), stays as written. Every other
// character, a backslash too, is itself.
#pragma once

#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace engine {

class RegexReplacement {
public:
    // `groups`: the pattern's capture groups. A group number beyond
    // Int32.MaxValue is an ArgumentException, as .NET's parser gives.
    RegexReplacement(const std::string& text, size_t groups);
    // The replacement of one match of `input`, appended to `out`.
    void append(std::string& out, const std::smatch& match, const std::string& input) const;

private:
    enum class Kind { kText, kGroup, kBefore, kAfter, kLastGroup, kInput };
    struct Part {
        Kind kind;
        size_t group = 0;
        std::string text;
    };
    static std::optional<Part> token(char c);
    void add(Part part);
    std::vector<Part> parts_;
};

}  // namespace engine
