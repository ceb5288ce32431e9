// The new text of a regular-expression replace, read as .NET reads a
// replacement: `$n` and `${n}` are the text of group n (`$0` the whole match,
// a number read whole: `$10` is group 10, never group 1 and a 0), `$&` the
// whole match, `` $` `` and `$'` the input before and after it, `$+` the
// group of the highest number and `$_` the whole input; `$$` is one `$`;
// `${name}` is the text of the group of that name. A `$` that names no group
// of the pattern stays as written. Every other character, a backslash too,
// is itself.
//
// Patterns match the text's UTF-16 code units, as .NET's do, each unit one
// wide character: a match never cuts a character's bytes, only (as in .NET)
// the halves of a character beyond the first plane.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capped_text.h"
#include "pattern_match.h"

namespace engine {

class RegexReplacement {
public:
    // `groups`: the pattern's capture groups, `names` each named one's
    // name and number. A group number beyond Int32.MaxValue is an
    // ArgumentException, as .NET's parser gives.
    RegexReplacement(const std::string& text, size_t groups, const GroupNames& names);
    // The replacement of the pattern's last match in `input`, appended to `out`.
    void append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const;

private:
    enum class Kind { kText, kGroup, kBefore, kAfter, kLastGroup, kInput };
    struct Part {
        Kind kind;
        size_t group = 0;
        std::string text;
        std::u16string units;  // the text's, once it is read whole
    };
    static std::optional<Part> token(char c);
    // `${name}` from the brace on, where a group has that name.
    static std::optional<Part> named(const std::string& text, size_t& next, const GroupNames& names);
    void add(Part part);
    std::vector<Part> parts_;
    size_t groups_;
};

}  // namespace engine
