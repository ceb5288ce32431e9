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
    // name and number; `longest_text` the most units a new text may hold.
    // A group number beyond Int32.MaxValue is an ArgumentException, as
    // .NET's parser gives. The text is read once, each name and number
    // resolved to its group then, into at most kMostParts parts, and how
    // often each token stands; its plain text is kept only where a new text
    // could hold it (past that, every match is only counted). What lies past
    // the parts is read again where it lies, so the text must outlive the
    // replacement.
    RegexReplacement(const LentText& text, size_t groups, const GroupNames& names, int64_t longest_text);
    // The replacement of the pattern's last match in `input`, appended to
    // `out`; only counted where it would take `out` past its cap. It spends
    // the match's search a step a part, and a step a unit it appends or
    // reads again.
    void append(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const;

    // 16 bytes a part (Part): 4 MiB however long the text.
    static constexpr size_t kMostParts = size_t(1) << 18;

private:
    enum class Kind : uint8_t { kText, kDollar, kGroup, kBefore, kAfter, kInput };
    // A token: what it stands for at a match.
    struct Token {
        Kind kind;
        size_t group;
    };
    // What the text holds from `from` to `to`: a run of plain text, a `$$`,
    // or a token (`$+` is the group of the highest number).
    struct Item {
        Token token;
        size_t from, to;
    };
    // Plain text (`at` its first unit among `plain_`, `count` its units), or
    // one token (`at` its place in `tokens_`) standing `count` times in a row.
    struct Part {
        Kind kind;
        uint32_t at;
        int64_t count;
    };
    static_assert(sizeof(Part) == 16, "kMostParts parts in 4 MiB");
    Item read(size_t at) const;
    std::optional<size_t> named(size_t& next) const;
    size_t read_number(size_t& at) const;
    size_t repeats(const Item& item) const;
    uint32_t slot(const Token& token);
    void keep(const Item& item, int64_t times);
    std::u16string_view token_text(const Token& token, const CompiledPattern& match, std::u16string_view input) const;
    int64_t units_at(const CompiledPattern& match, std::u16string_view input) const;
    void append_parts(CappedUnits& out) const;
    void append_rest(CappedUnits& out, const CompiledPattern& match, std::u16string_view input) const;
    LentText text_;
    const GroupNames& names_;
    size_t groups_;
    int64_t longest_text_;
    int64_t plain_units_ = 0;      // of all its plain text, each `$$` one
    std::vector<Token> tokens_;    // each token it holds, once
    std::vector<int64_t> counts_;  // how often each stands
    std::vector<uint32_t> slots_;  // each group's place in tokens_ and the three of the input's texts, or kNone
    std::vector<Part> parts_;      // the first kMostParts of the text, in its order
    std::u16string plain_;         // the plain text of those parts
    size_t rest_;                  // where the text is read again past them
    // Each token's text at the current match, set by units_at: a
    // replacement serves one search at a time, as its pattern does.
    mutable std::vector<std::u16string_view> texts_;
};

}  // namespace engine
