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
#include "lent_text.h"
#include "pattern_match.h"

namespace engine {

class RegexReplacement {
public:
    // `groups`: the pattern's capture groups, `names` each named one's
    // name and number. A group number beyond Int32.MaxValue is an
    // ArgumentException, as .NET's parser gives. The text is read where it
    // lies, for as long as the replacement is used: its parts are spans of
    // it, so that a long one is held once, by its caller.
    RegexReplacement(const LentText& text, size_t groups, const GroupNames& names);
    // The replacement of the pattern's last match in `input`, appended to `out`.
    void append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const;

private:
    enum class Kind { kText, kGroup, kBefore, kAfter, kLastGroup, kInput };
    struct Part {
        Kind kind;
        size_t group = 0;
        size_t from = 0, to = 0;  // the text's units, as held
        int64_t units = 0;        // their UTF-16 length, once they are read whole
    };
    static std::optional<Part> token(char32_t c);
    // `${name}` from the brace on, where a group has that name.
    std::optional<Part> named(size_t& next, const GroupNames& names) const;
    size_t read_number(size_t& at) const;
    void add(Part part);
    void add_text(size_t from, size_t to) { add({Kind::kText, 0, from, to}); }
    LentText text_;
    std::vector<Part> parts_;
    size_t groups_;
};

}  // namespace engine
