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
#include <utility>
#include <vector>

#include "capped_text.h"
#include "lent_text.h"
#include "pattern_match.h"

namespace engine {

class RegexReplacement {
public:
    // `groups`: the pattern's capture groups, `names` each named one's
    // name and number. A group number beyond Int32.MaxValue is an
    // ArgumentException, as .NET's parser gives. The text and the names are
    // read where they lie, for as long as the replacement is used: the text
    // is read again at each match, so that however long it is, and however
    // many tokens it holds, only a count of each token is kept beside it.
    RegexReplacement(const LentText& text, size_t groups, const GroupNames& names);
    // The replacement of the pattern's last match in `input`, appended to
    // `out`; only counted where it would take `out` past its cap.
    void append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const;

private:
    enum class Kind : uint8_t { kText, kDollar, kGroup, kBefore, kAfter, kInput };
    // What the text holds from `from` to `to`: a run of plain text, a `$$`,
    // or a token (`$+` is the group of the highest number).
    struct Item {
        Kind kind;
        size_t group;
        size_t from, to;
        bool same_token(const Item& other) const { return kind == other.kind && group == other.group; }
    };
    // One token standing `count` times in a row over a long stretch of the
    // text, so that a match passes it at once.
    struct Run {
        Item token;
        int64_t count;
    };
    Item read(size_t at) const;
    std::optional<size_t> named(size_t& next) const;
    size_t read_number(size_t& at) const;
    std::u16string_view token_text(const Item& token, const CompiledPattern& match, std::u16string_view input) const;
    int64_t units_at(const CompiledPattern& match, std::u16string_view input) const;
    void append_item(CappedUnits& out, const Item& item, int64_t times, const CompiledPattern& match,
                     std::u16string_view input) const;
    LentText text_;
    const GroupNames& names_;
    size_t groups_;
    int64_t text_units_ = 0;                       // of all its plain text, each `$$` one
    std::vector<std::pair<Item, int64_t>> tally_;  // each token it holds, and how often
    std::vector<Run> runs_;                        // in the text's order
};

}  // namespace engine
