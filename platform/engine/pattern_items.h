// The item that stands at a place of a pattern, read as the translating
// pass (regex_syntax.cpp) reads it: its kind, where its text ends, and the
// quantifier after it, with its counts as numbers, past what the syntax
// passes over there. The pass reads every item through it, and so does
// every look ahead of its rewrites, so that what a look takes for the next
// item is what the pass writes there. What .NET refuses, or the stand-in
// does not read, is an item of its own (kFault) that holds the refusal:
// the pass raises it where it meets it, and a look takes it for a
// construct it knows nothing of.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pattern_grammar.h"

namespace engine {

// The matcher's repeat counts stop here; .NET's go on to Int32.MaxValue.
constexpr uint32_t kMostRepeat = 65535;
// A repeat's most count where it has none.
constexpr uint64_t kUnbounded = UINT64_MAX;

// What a class holds: ranges of units, sets the matcher names inside a
// class, and sets that only their complement belongs to (\W, \S).
struct ClassItems {
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;
    std::u16string sets;
    std::vector<std::u16string_view> complements;
};

// How often the item before it repeats: `least` to `most` times, lazily or
// not. A counted one whose counts .NET or the matcher refuse holds why.
struct Quantifier {
    enum class Fault : uint8_t { kNone, kPastInt32, kReversed, kPastMostRepeat };
    bool present = false;
    uint64_t least = 1, most = 1;
    bool lazy = false;
    Fault fault = Fault::kNone;
    // where it stands, where its own text ends, and where it ends past its lazy mark
    size_t at = 0, text_end = 0, end = 0;
    // Whether it lets its item take nothing, wherever the item stands.
    bool optional() const { return present && least == 0; }
};

// A refusal where an item stands: `reason` in .NET's words, or (`refused`)
// the construct the stand-in does not read; `at` where the reader stood.
struct ItemFault {
    bool refused = false;
    std::string reason;
    size_t at = 0;
};

enum class ItemKind : uint8_t {
    kEnd,          // the pattern's end
    kUnit,         // one unit, written as itself or as an escape
    kSet,          // \w \W \d \D \s \S
    kCategory,     // \p{..} \P{..}
    kClass,        // [...]
    kDot,          // .
    kLineAnchor,   // ^ $
    kAnchor,       // \A \z \Z \G
    kBoundary,     // \b \B
    kReference,    // \1, \k<n>, \k'n', \<n>, \'n', by number or by name
    kGroup,        // ( ), (?: ), (?<name> ), (?'name' ), (?imnsx-imnsx: ), (?> )
    kLookaround,   // (?= ) (?! ) (?<= ) (?<! )
    kOptions,      // (?imnsx-imnsx), for the rest of the group it stands in
    kAlternative,  // |
    kClose,        // ), whose group's item holds the quantifier after it
    kQuantifier,   // a quantifier where an item stands
    kFault,
};

struct PatternItem {
    ItemKind kind = ItemKind::kEnd;
    size_t at = 0, end = 0;  // its own text: a group's opening, up to its body
    // The quantifier after it (after a group's `)`), a kQuantifier's own,
    // and where the item after both stands; npos past a group that nothing
    // closes.
    Quantifier quantifier;
    size_t next = 0;
    // kUnit's unit; the letter of kSet, kAnchor and kBoundary; ^ or $
    char16_t unit = 0;
    std::u16string category;  // kCategory, as the matcher's
    ClassItems members;       // kClass
    // kReference by `name`, or by `number` where the name is empty;
    // `escape` where written \NN, which .NET may also read as octal
    std::string name;
    size_t number = 0;
    bool escape = false;
    // kGroup and kLookaround: the matcher's opening, whether it captures
    // (named by `name`, or unnamed), whether it looks ahead or, negative,
    // fails where what it holds matches; the options in its body, or (for
    // kOptions) from here on; where its `)` stands (npos where nothing
    // closes it) and whether it holds one way only.
    std::u16string_view opening;
    bool capture = false, ahead = false, negative = false;
    PatternOptions inner;
    size_t close = std::u16string::npos;
    bool one_way = false;
    ItemFault fault;  // kFault
};

class PatternItems {
public:
    PatternItems(const std::u16string& pattern, bool ignore_case);

    // Where the next item stands from `at` on, under the options in force
    // there: past what .NET passes over between items as if it were not
    // there, (?#...) comments, and under (?x) white space and # comments to
    // the end of the line. A comment that nothing closes is none: the
    // reader refuses it where it stands (comment_at).
    size_t next_item(size_t at, const PatternOptions& options) const;
    bool comment_at(size_t at) const;

    // The item at `at`, where an item stands, read under the options in
    // force there.
    PatternItem item_at(size_t at, const PatternOptions& options) const;

    // Whether a backreference that compares by units, not without regard
    // to case, names the group that opens at `opening`: only such a group
    // is measured for it.
    bool compared_by_reference(size_t opening) const;

private:
    enum class Read : uint8_t { kRead, kNotThis, kFaulted };
    struct Member {  // of a class: a unit, or a set
        bool is_set = false;
        char16_t unit = 0, letter = 0;  // the escape's letter, as a refusal quotes it
        std::u16string sets;             // the matcher's text of a set named in place
        std::u16string_view complement;  // or the set whose complement it is
    };
    struct Extent {
        size_t close;
        bool one_way;
    };

    PatternItem read_at(size_t at, const PatternOptions& options) const;
    Quantifier quantifier_at(size_t at, const PatternOptions& options) const;
    bool counted(size_t at, Quantifier& quantifier) const;
    void read_group(size_t at, const PatternOptions& options, PatternItem& item) const;
    void named_group(size_t at, char16_t close, PatternItem& item) const;
    void inline_options(size_t at, const PatternOptions& options, PatternItem& item) const;
    void read_escape(size_t at, PatternItem& item) const;
    bool angled_reference(size_t mark, PatternItem& item) const;
    Read unit_escape(size_t& at, bool in_class, char16_t& unit, ItemFault& fault) const;
    bool read_hex(size_t& at, size_t digits, char16_t& unit, ItemFault& fault) const;
    char16_t read_octal(size_t& at) const;
    bool read_control(size_t& at, char16_t& unit, ItemFault& fault) const;
    bool category(size_t& at, std::u16string& text, ItemFault& fault) const;
    bool read_class(size_t& at, ClassItems& items, ItemFault& fault) const;
    bool class_member(size_t& at, Member& member, ItemFault& fault) const;
    void skip_class_name(size_t& at) const;
    size_t read_number(size_t& at) const;
    size_t name_end(size_t at) const;

    void survey() const;
    Extent extent(size_t opening) const;

    const std::u16string& p_;
    PatternOptions options_;  // where the pattern starts
    // Found in one walk over the pattern when first asked: where each
    // group closes, by where it opens, up to the first refusal, and the
    // groups that a backreference compares by units.
    mutable bool surveyed_ = false;
    mutable std::unordered_map<size_t, Extent> extents_;
    mutable std::set<size_t> compared_;
};

}  // namespace engine
