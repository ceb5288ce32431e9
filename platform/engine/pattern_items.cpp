/*
 * Reads a .NET-style pattern one item at a time into PatternItem values, keeping no cursor: the
 * caller passes a place and the options in force there, and takes the next place from the result.
 * item_at has read_at recognize the text, then adds the quantifier and the place after both. For a
 * group it also needs the closing parenthesis, which comes from survey, a single walk over the
 * whole pattern made on first demand and kept. Refusals travel back inside the item as an
 * ItemFault, so nothing here throws one.
 */
#include "pattern_items.h"

#include <algorithm>
#include <map>

#include "pattern_match.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

// ASCII digits only: counts, group numbers and escapes are computed by subtracting u'0', which
// would give nonsense for other scripts' digits.
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t ascii_lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }
std::string utf8_of(std::u16string_view units) { return utf16_to_utf8(units); }

// Always returns false, so that a reader returning bool can record its refusal and give up in one
// statement.
bool faulted(ItemFault& fault, size_t at, std::string reason, bool refused = false) {
    fault = {refused, std::move(reason), at};
    return false;
}
void fault_item(PatternItem& item, size_t at, std::string reason, bool refused = false) {
    item.kind = ItemKind::kFault;
    faulted(item.fault, at, std::move(reason), refused);
}
std::string unrecognized(char16_t c) { return "Unrecognized escape sequence \\" + utf8_of(std::u16string(1, c)) + "."; }

// PatternItem::opening is a view, not a copy, so what it is given has to be text that lasts as
// long as the program, like these literals.
constexpr std::u16string_view kCapturing = u"(", kPlain = u"(?:";
constexpr const char* kUnrecognizedGroup = "Unrecognized grouping construct.";
constexpr const char* kInvalidName = "Invalid group name: Group names must begin with a word character.";

}  // namespace

// p_ is a reference: the string must outlive this object and stay unchanged, since the places
// found by survey are kept. ignore_case only sets where survey starts; the other methods use the
// options they are passed.
PatternItems::PatternItems(const std::u16string& pattern, bool ignore_case) : p_(pattern) {
    options_.ignore_case = ignore_case;
}

size_t PatternItems::next_item(size_t at, const PatternOptions& options) const {
    // Goes round until nothing more can be passed over, since blanks and comments may follow each
    // other in any order. A # comment stops on its line feed, which the next turn takes as a
    // blank, or at the pattern's end where no line feed follows. A (?#...) comment ends at the
    // first closing parenthesis after it.
    while (at < p_.size()) {
        const char16_t c = p_[at];
        if (options.spaced && kSpacedBlanks.find(c) != std::u16string_view::npos) ++at;
        else if (options.spaced && c == u'#') at = std::min(p_.find(u'\n', at), p_.size());
        else if (const size_t close = comment_at(at) ? p_.find(u')', at) : std::u16string::npos; close != std::u16string::npos)
            at = close + 1;
        else break;
    }
    return at;
}

bool PatternItems::comment_at(size_t at) const {
    // The bound is tested first, so the three reads stay inside the pattern. True for an unclosed
    // comment too: this looks only at the opening.
    return at + 2 < p_.size() && p_[at] == u'(' && p_[at + 1] == u'?' && p_[at + 2] == u'#';
}

PatternItem PatternItems::item_at(size_t at, const PatternOptions& options) const {
    // read_at fills only what the item's own text shows; quantifier, next, close and one_way are
    // added below for the kinds that have them.
    PatternItem item = read_at(at, options);
    size_t after = item.end;
    switch (item.kind) {
        case ItemKind::kEnd:
        case ItemKind::kFault:
        case ItemKind::kClose:
        case ItemKind::kAlternative: item.next = item.end; return item;
        // A quantifier standing as an item was already read whole by read_at, so a second one
        // after it is left to be the next item.
        case ItemKind::kQuantifier: item.next = next_item(item.quantifier.end, options); return item;
        // Uses the options just switched on, not the ones before: in `(?x) a` the item ends at 4,
        // and the blank there is already passed over, so next is 5.
        case ItemKind::kOptions: item.next = next_item(item.end, item.inner); return item;
        case ItemKind::kGroup:
        case ItemKind::kLookaround: {
            // item.end is only the end of the group's opening. The quantifier stands after the
            // closing parenthesis, so that place has to be looked up before going on.
            const Extent group = extent(at);
            item.close = group.close;
            item.one_way = group.one_way;
            // With no known close there is no place to look for a quantifier, so it stays absent
            // and next is npos, which a caller must test before using it as a place.
            if (group.close == std::u16string::npos) {
                item.next = std::u16string::npos;
                return item;
            }
            after = group.close + 1;
            break;
        }
        default: break;
    }
    // what follows a group is read under the options before it
    const size_t quantifier = next_item(after, options);
    // In `a{2,3}?b` the unit ends at 1, the quantifier's text at 6 and its lazy mark at 7, so next
    // is 7.
    item.quantifier = quantifier_at(quantifier, options);
    // Without a quantifier, `quantifier` is already the next item's place, as the blanks and
    // comments before it have been passed over.
    item.next = next_item(item.quantifier.present ? item.quantifier.end : quantifier, options);
    return item;
}

PatternItem PatternItems::read_at(size_t at, const PatternOptions& options) const {
    PatternItem item;
    // The item is kEnd by default, so a place at or past the pattern's end gives an empty item
    // there.
    item.at = item.end = at;
    if (at >= p_.size()) return item;
    const char16_t c = p_[at];
    item.end = at + 1;
    switch (c) {
        case u'(': read_group(at + 1, options, item); break;
        case u')': item.kind = ItemKind::kClose; break;
        case u'|': item.kind = ItemKind::kAlternative; break;
        case u'[': {
            item.kind = ItemKind::kClass;
            size_t next = at + 1;
            // The class reader moves `next` even when it fails, so on a refusal item.end is where
            // reading stopped.
            if (!read_class(next, item.members, item.fault)) item.kind = ItemKind::kFault;
            item.end = next;
            break;
        }
        case u'\\': read_escape(at + 1, item); break;
        case u'.': item.kind = ItemKind::kDot; break;
        case u'^':
        case u'$': item.kind = ItemKind::kLineAnchor, item.unit = c; break;
        default:
            // Reached by `*`, `+`, `?` and `{` when no item stands before them. A brace counts
            // only when it holds a full count: `{2}` is a quantifier, `{b` starts with a plain
            // unit.
            if (const Quantifier quantifier = quantifier_at(at, options); quantifier.present) {
                item.kind = ItemKind::kQuantifier;
                item.quantifier = quantifier;
                item.end = quantifier.end;
            } else {
                item.kind = ItemKind::kUnit, item.unit = c;  // a brace that opens no count among them
            }
    }
    return item;
}

// ---- quantifiers ----

Quantifier PatternItems::quantifier_at(size_t at, const PatternOptions& options) const {
    // The defaults are one to one and not present, so an item without a quantifier reads as taken
    // exactly once.
    Quantifier quantifier;
    quantifier.at = at;
    if (at >= p_.size()) return quantifier;
    const char16_t c = p_[at];
    if (c == u'*' || c == u'+' || c == u'?') {
        quantifier.present = true;
        quantifier.least = c == u'+' ? 1 : 0;
        quantifier.most = c == u'?' ? 1 : kUnbounded;
        quantifier.text_end = at + 1;
    } else if (c != u'{' || !counted(at, quantifier)) {
        return quantifier;
    }
    // comments and (?x)'s white space between it and its lazy mark passed over
    const size_t lazy = next_item(quantifier.text_end, options);
    quantifier.lazy = lazy < p_.size() && p_[lazy] == u'?';
    // Where no lazy mark is found, end falls back to the quantifier's own text, and what was
    // passed over in the search is left for the caller to pass again.
    quantifier.end = quantifier.lazy ? lazy + 1 : quantifier.text_end;
    return quantifier;
}

// {n}, {n,} and {n,m}, with as many leading zeros as they hold; anything
// else from a brace on is text.
bool PatternItems::counted(size_t at, Quantifier& quantifier) const {
    size_t next = at + 1;
    // Reads digits from `next` on and tells whether there was at least one. The value is held at
    // 2^40: far above Int32's range, so the fault tests below still see it as too large, and low
    // enough that times ten plus a digit fits 64 bits.
    auto number = [&](uint64_t& value) {
        const size_t from = next;
        value = 0;
        while (next < p_.size() && is_digit(p_[next])) {
            value = std::min<uint64_t>(value * 10 + (p_[next] - u'0'), uint64_t(1) << 40);
            ++next;
        }
        return next > from;
    };
    uint64_t least = 0, most = 0;
    if (!number(least)) return false;
    bool bounded = true;
    if (next < p_.size() && p_[next] == u',') {
        ++next;
        // No digits after the comma means no upper bound, as in `{2,}`. In `{2,x}` the same
        // happens, and the missing brace below then makes it text.
        bounded = number(most);
    } else {
        most = least;
    }
    // Nothing has been written to the quantifier up to here, so a false return leaves it as it
    // was.
    if (next >= p_.size() || p_[next] != u'}') return false;
    using Fault = Quantifier::Fault;
    // The order decides which refusal is reported: `{70000,5}` is reversed, although 70000 is also
    // past kMostRepeat, while `{70000}` is only past kMostRepeat.
    if (least > INT32_MAX || (bounded && most > INT32_MAX)) quantifier.fault = Fault::kPastInt32;
    else if (bounded && most < least) quantifier.fault = Fault::kReversed;
    else if (least > kMostRepeat || (bounded && most > kMostRepeat)) quantifier.fault = Fault::kPastMostRepeat;
    // Set even when the counts hold a fault, so that the text is still consumed as a quantifier
    // and the caller can raise the fault from it.
    quantifier.present = true;
    quantifier.least = least;
    quantifier.most = bounded ? most : kUnbounded;
    quantifier.text_end = next + 1;
    return true;
}

// ---- groups ----

void PatternItems::read_group(size_t at, const PatternOptions& options, PatternItem& item) const {
    // `at` stands just after the parenthesis. Kind, inner options and end are set first, so each
    // branch below changes only what differs.
    item.kind = ItemKind::kGroup;
    item.inner = options;
    item.end = at;
    if (at >= p_.size() || p_[at] != u'?') {
        // Under (?n) a bare parenthesis only groups, so it must not take a number; named groups
        // capture regardless.
        item.capture = !options.explicit_capture;
        item.opening = item.capture ? kCapturing : kPlain;
        return;
    }
    ++at;
    if (at >= p_.size()) return fault_item(item, at, kUnrecognizedGroup);
    const char16_t c = p_[at];
    // The unit at index 2 tells these openings apart, and the matcher's text is the same as the
    // pattern's.
    static constexpr std::u16string_view kOpenings[] = {u"(?:", u"(?=", u"(?!", u"(?>"};
    for (std::u16string_view opening : kOpenings)
        if (c == opening[2]) {
            item.kind = c == u'=' || c == u'!' ? ItemKind::kLookaround : ItemKind::kGroup;
            item.ahead = item.kind == ItemKind::kLookaround;
            item.negative = c == u'!';
            item.opening = opening;
            item.end = at + 1;
            return;
        }
    // Has to come before the named groups, since `(?<` opens both: only the unit after it tells a
    // look behind from a name.
    if (c == u'<' && at + 2 <= p_.size() && (p_[at + 1] == u'=' || p_[at + 1] == u'!')) {
        item.kind = ItemKind::kLookaround;
        item.negative = p_[at + 1] == u'!';
        item.opening = item.negative ? u"(?<!" : u"(?<=";
        item.end = at + 2;
        return;
    }
    if (c == u'<' || c == u'\'') return named_group(at + 1, c == u'<' ? u'>' : u'\'', item);
    if (c == u'(') return fault_item(item, at, "a conditional (?(...)...)", true);
    // Whatever is left must be option letters; inline_options refuses anything else, such as
    // `(?z)`.
    inline_options(at, options, item);
}

void PatternItems::named_group(size_t at, char16_t close, PatternItem& item) const {
    if (at < p_.size() && p_[at] == u'-') return fault_item(item, at, "a balancing group (?<-name>...)", true);
    if (at < p_.size() && is_digit(p_[at])) return fault_item(item, at, "a group named by a number (?<1>...)", true);
    const size_t from = at;
    // name_end stops at the first unit that is no word unit, so a hyphen, the closing mark or the
    // pattern's end is left for the tests below to tell apart.
    at = name_end(at);
    if (at == from) return fault_item(item, at, kInvalidName);
    if (at < p_.size() && p_[at] == u'-') return fault_item(item, at, "a balancing group (?<name-name>...)", true);
    if (at >= p_.size() || p_[at] != close) return fault_item(item, at, kInvalidName);
    item.capture = true;
    item.name = utf8_of(std::u16string_view(p_).substr(from, at - from));
    item.opening = kCapturing;
    // The end is past the closing mark, where the body begins; kind and inner options were set by
    // read_group.
    item.end = at + 1;
}

// (?imnsx-imnsx) for the rest of the group, (?imnsx-imnsx: ...) for its
// own; a `+` turns on the letters after it as a `-` turns them off.
void PatternItems::inline_options(size_t at, const PatternOptions& options, PatternItem& item) const {
    // Starts from a copy of the options around it, so letters not mentioned keep their state.
    // `(?i-m)` turns ignore_case on and multiline off.
    PatternOptions next = options;
    bool on = true;
    for (; at < p_.size(); ++at) {
        const char16_t c = p_[at];
        if (c == u'-' || c == u'+') on = c == u'+';
        else if (const OptionLetter* letter = find_entry(kOptionLetters, ascii_lower(c))) next.*letter->option = on;
        else break;
    }
    if (at < p_.size() && (p_[at] == u')' || p_[at] == u':')) {
        // Both forms carry the new options in `inner`, but a group's end at its parenthesis, while
        // kOptions lasts until the enclosing group closes.
        item.kind = p_[at] == u')' ? ItemKind::kOptions : ItemKind::kGroup;
        item.inner = next;
        item.opening = kPlain;
        item.end = at + 1;
        return;
    }
    fault_item(item, at, kUnrecognizedGroup);
}

// ---- escapes ----

void PatternItems::read_escape(size_t at, PatternItem& item) const {
    if (at >= p_.size()) return fault_item(item, at, "Illegal \\ at end of pattern.");
    const char16_t c = p_[at];
    // Kept for the kinds that the letter alone identifies; for a unit escape, unit_escape
    // overwrites it below with the unit meant.
    item.unit = c;
    item.end = at + 1;
    // Tested before the unit escapes, because \b means a word boundary here and a backspace only
    // inside a class.
    if (kBoundaryEscapes.find(c) != std::u16string_view::npos) {
        item.kind = ItemKind::kBoundary;
        return;
    }
    if (find_entry(kAnchorEscapes, c)) {
        item.kind = ItemKind::kAnchor;
        return;
    }
    if (find_entry(kSetEscapes, c)) {
        item.kind = ItemKind::kSet;
        return;
    }
    if (c == u'p' || c == u'P') {
        item.kind = ItemKind::kCategory;
        size_t next = at;
        if (!category(next, item.category, item.fault)) item.kind = ItemKind::kFault;
        item.end = next;
        return;
    }
    // \0 is left out on purpose of the range: it falls through to unit_escape and is read as
    // octal.
    if (c >= u'1' && c <= u'9') {
        item.kind = ItemKind::kReference;
        item.escape = true;
        size_t next = at;
        item.number = read_number(next);
        item.end = next;
        return;
    }
    if (c == u'k') {
        // Asks for the mark and at least one unit after it, so the lookups in angled_reference
        // start inside the pattern.
        if (at + 3 > p_.size() || (p_[at + 1] != u'<' && p_[at + 1] != u'\''))
            return fault_item(item, at, "Malformed \\k<...> named back reference.");
        // .NET then reads the \k as an escape of one unit
        if (!angled_reference(at + 1, item)) fault_item(item, at + 1, unrecognized(c));
        return;
    }
    // Without a closing mark, the mark is itself and what follows it is read on.
    if ((c == u'<' || c == u'\'') && at + 2 <= p_.size() && angled_reference(at, item)) return;
    size_t next = at;
    item.kind = ItemKind::kUnit;
    // kNotThis means the letter has no meaning as an escape and is refused here; kFaulted means
    // the escape was begun and its own reader has already filled item.fault.
    switch (unit_escape(next, false, item.unit, item.fault)) {
        case Read::kRead: item.end = next; return;
        case Read::kNotThis: return fault_item(item, at, unrecognized(c));
        case Read::kFaulted: item.kind = ItemKind::kFault; return;
    }
}

// \k<name>, \k<n>, \k'name', \<name> and \'n', from the opening mark on;
// false where no closing mark ends the name or number.
bool PatternItems::angled_reference(size_t mark, PatternItem& item) const {
    // The item is written only once the closing mark is found. read_escape relies on that: after a
    // false return it goes on to read `\<` as a plain unit.
    const char16_t close = p_[mark] == u'<' ? u'>' : u'\'';
    const size_t from = mark + 1;
    size_t at = from;
    // The first unit decides between number and name. `\<1a>` is read as a number, stops at the
    // `a` and so is no reference.
    const bool numbered = at < p_.size() && is_digit(p_[at]);
    const size_t number = numbered ? read_number(at) : 0;
    if (!numbered) at = name_end(at);
    if (at == from || at >= p_.size() || p_[at] != close) return false;
    item.kind = ItemKind::kReference;
    // An empty name is how users of the item know to go by number, so it is cleared for a numbered
    // reference.
    item.name = numbered ? std::string() : utf8_of(std::u16string_view(p_).substr(from, at - from));
    item.number = number;
    item.escape = false;
    item.end = at + 1;
    return true;
}

// A unit escape at `at` (its letter), in a class or outside one, and `at`
// past it.
PatternItems::Read PatternItems::unit_escape(size_t& at, bool in_class, char16_t& unit, ItemFault& fault) const {
    // Each branch moves `at` past the letter before going on, except octal, whose letter is itself
    // the first digit, and kNotThis, which leaves `at` on the letter.
    const char16_t c = p_[at];
    if (in_class && c == u'b') return ++at, unit = 0x08, Read::kRead;
    if (const UnitEscape* entry = find_entry(kUnitEscapes, c)) return ++at, unit = entry->unit, Read::kRead;
    if (const HexEscape* hex = find_entry(kHexEscapes, c)) return ++at, read_hex(at, hex->digits, unit, fault) ? Read::kRead : Read::kFaulted;
    if (c == u'c') return ++at, read_control(at, unit, fault) ? Read::kRead : Read::kFaulted;
    // In a class there are no backreferences, so \1 to \7 are octal there as well; outside one
    // only a leading 0 is.
    if (c >= u'0' && c <= u'7' && (in_class || c == u'0')) return unit = read_octal(at), Read::kRead;
    // A unit that is no word unit stands for itself once escaped, as in `\.` or `\[`.
    if (!is_word_unit(c)) return ++at, unit = c, Read::kRead;
    return Read::kNotThis;
}

bool PatternItems::read_hex(size_t& at, size_t digits, char16_t& unit, ItemFault& fault) const {
    uint32_t value = 0;
    // Takes exactly `digits` digits, neither fewer nor more: `\x412` gives 4 * 16 + 1 = 65, the
    // letter A, and leaves the 2 as a unit of its own.
    for (size_t i = 0; i < digits; ++i, ++at) {
        if (at >= p_.size()) return faulted(fault, at, "Insufficient hexadecimal digits.");
        const char16_t c = p_[at];
        const int digit = is_digit(c) ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
        if (digit < 0) return faulted(fault, at, "Insufficient hexadecimal digits.");
        value = value * 16 + uint32_t(digit);
    }
    unit = char16_t(value);
    return true;
}

char16_t PatternItems::read_octal(size_t& at) const {
    uint32_t value = 0;
    // At most three digits are taken, and only the low eight bits kept: in a class, \777 is 511,
    // which becomes 255.
    for (int i = 0; i < 3 && at < p_.size() && p_[at] >= u'0' && p_[at] <= u'7'; ++i, ++at) value = value * 8 + (p_[at] - u'0');
    return char16_t(value & 0xFF);
}

bool PatternItems::read_control(size_t& at, char16_t& unit, ItemFault& fault) const {
    if (at >= p_.size()) return faulted(fault, at, "Missing control character.");
    char16_t c = p_[at++];
    if (c >= u'a' && c <= u'z') c = char16_t(c - (u'a' - u'A'));
    // After lower case is raised, the 32 units from `@` to `_` map to 0 to 31: `\cA` and `\ca`
    // give 1, `\c[` gives 0x1B.
    if (c < u'@' || c >= u'@' + 32) return faulted(fault, at, "Unrecognized control character.");
    unit = char16_t(c - u'@');
    return true;
}

// \p{Name} or \P{Name}, from its letter on: the matcher's text of it.
bool PatternItems::category(size_t& at, std::u16string& text, ItemFault& fault) const {
    const bool negated = p_[at] == u'P';
    ++at;
    if (at >= p_.size() || p_[at] != u'{') return faulted(fault, at, "Incomplete \\p{X} character escape.");
    const size_t from = ++at;
    while (at < p_.size() && p_[at] != u'}') ++at;
    if (at >= p_.size()) return faulted(fault, at, "Incomplete \\p{X} character escape.");
    const std::u16string name = p_.substr(from, at - from);
    ++at;
    // Block names are told apart before the lookup, so they are reported as a construct not read
    // instead of an unknown property.
    if (name.size() > 2 && name.compare(0, 2, u"Is") == 0)
        return faulted(fault, at, "a Unicode block name \\p{" + utf8_of(name) + "}", true);
    // The comparison is exact, so `\p{lu}` is refused while `\p{Lu}` is taken.
    if (std::find(std::begin(kCategories), std::end(kCategories), name) == std::end(kCategories))
        return faulted(fault, at, "Unknown property '" + utf8_of(name) + "'.");
    text = (negated ? u"\\P{" : u"\\p{") + name + u"}";
    return true;
}

size_t PatternItems::read_number(size_t& at) const {
    // Capped at one past Int32's largest value, while the scan still passes over the remaining
    // digits.
    size_t number = 0;
    while (at < p_.size() && is_digit(p_[at])) number = std::min<size_t>(number * 10 + (p_[at++] - u'0'), INT32_MAX + size_t(1));
    return number;
}

size_t PatternItems::name_end(size_t at) const {
    while (at < p_.size() && is_word_unit(p_[at])) ++at;
    // Returns the place it was given when no word unit stands there, which the callers take as an
    // empty name.
    return at;
}

// ---- classes ----

bool PatternItems::class_member(size_t& at, Member& member, ItemFault& fault) const {
    // The caller must have checked that `at` is inside the pattern. Outside an escape any unit is
    // a member as it stands; read_class handles `]`, `^` and `-` by position.
    const char16_t c = p_[at];
    if (c != u'\\') {
        ++at;
        member.unit = c;
        return true;
    }
    ++at;
    if (at >= p_.size()) return faulted(fault, at, "Illegal \\ at end of pattern.");
    const char16_t letter = member.letter = p_[at];
    if (const SetEscape* set = find_entry(kSetEscapes, letter)) {
        ++at;
        member.is_set = true;
        // \D is one negated category and can be named in place. \W and \S exclude several sets at
        // once, which no single name expresses, so the positive set is handed over as a
        // complement.
        if (set->negated && set->letter == u'D') member.sets = u"\\P{Nd}";
        else if (set->negated) member.complement = set->units;
        else member.sets = set->units;
        return true;
    }
    if (letter == u'p' || letter == u'P') {
        member.is_set = true;
        // A negated category needs no complement, since its text already comes back as \P{..}.
        return category(at, member.sets, fault);
    }
    switch (unit_escape(at, true, member.unit, fault)) {
        case Read::kRead: return true;
        case Read::kNotThis: return faulted(fault, at, unrecognized(letter));
        case Read::kFaulted: return false;
    }
    return false;
}

// From after the `[` to past the `]` that ends it.
bool PatternItems::read_class(size_t& at, ClassItems& items, ItemFault& fault) const {
    if (at < p_.size() && p_[at] == u'^') items.negated = true, ++at;
    // `first` makes a closing bracket at the very start a member: `[]a]` and `[^]a]` both hold `]`
    // and `a`.
    for (bool first = true;; first = false) {
        if (at >= p_.size()) return faulted(fault, at, "Unterminated [] set.");
        if (p_[at] == u']' && !first) {
            ++at;
            return true;
        }
        if (!first && p_[at] == u'-' && at + 2 <= p_.size() && p_[at + 1] == u'[')
            return faulted(fault, at, "a class less another [a-z-[aeiou]]", true);
        // Noted before class_member moves on. An escaped bracket starts with its backslash, so it
        // never leads to skip_class_name.
        const bool bracket = p_[at] == u'[';
        Member member;
        if (!class_member(at, member, fault)) return false;
        if (bracket) skip_class_name(at);
        // A hyphen right before the closing bracket is a member, so `[a-]` holds `a` and `-`.
        // After a set no range starts either: `[\w-z]` holds the set, `-` and `z`.
        const bool range = !member.is_set && at + 2 <= p_.size() && p_[at] == u'-' && p_[at + 1] != u']';
        if (range && p_[at + 1] == u'[') return faulted(fault, at, "a class less another [a-z-[aeiou]]", true);
        if (member.is_set) {  // a hyphen after it is itself
            if (!member.complement.empty()) items.complements.push_back(member.complement);
            else items.sets += member.sets;
            continue;
        }
        if (!range) {
            // A single unit is stored as a range from itself to itself, so users of ClassItems
            // handle one form only.
            items.ranges.push_back({member.unit, member.unit});
            continue;
        }
        ++at;
        Member last;
        if (!class_member(at, last, fault)) return false;
        if (last.is_set) return faulted(fault, at, "Cannot include class \\" + utf8_of(std::u16string(1, last.letter)) + " in character range.");
        // Equal ends pass, so every stored pair is inclusive with its first unit no greater than
        // its second. Pairs stay in the pattern's order and may overlap.
        if (last.unit < member.unit) return faulted(fault, at, "[x-y] range in reverse order.");
        items.ranges.push_back({member.unit, last.unit});
    }
}

// [:name:] right after a member `[` written as itself, which .NET's
// parser passes over (the `[` stays a member); anything short of the
// closing `:]` is members.
void PatternItems::skip_class_name(size_t& at) const {
    if (at >= p_.size() || p_[at] != u':') return;
    // In `[[:alpha:]]` the inner bracket is the member, the name runs from 3 to 8, and `at`
    // becomes 10, the final bracket. The class holds only `[`.
    const size_t end = name_end(at + 1);
    if (end + 2 <= p_.size() && p_[end] == u':' && p_[end + 1] == u']') at = end + 2;
}

// ---- the survey ----

PatternItems::Extent PatternItems::extent(size_t opening) const {
    survey();
    const auto found = extents_.find(opening);
    // npos covers both a group nothing closes and one that the survey stopped short of.
    return found == extents_.end() ? Extent{std::u16string::npos, false} : found->second;
}

bool PatternItems::compared_by_reference(size_t opening) const {
    survey();
    return compared_.count(opening) != 0;
}

// One walk over the items, each read as item_at reads it, with the groups
// open around it: where each group closes, and what each backreference
// names, numbered as .NET numbers the groups (the unnamed ones first). It
// stops at the first refusal, which the translating pass raises before
// any look past it could matter; what stays open there closes nowhere.
void PatternItems::survey() const {
    if (surveyed_) return;
    // The kept results are written from const methods, on the first call that needs them; later
    // calls return at once.
    surveyed_ = true;
    // `around` holds the options before the opening, to be restored at its close, so that a (?i)
    // inside a group ends with it.
    struct Open {
        size_t at;
        PatternOptions around;
        bool one_way = true;
    };
    struct Named {
        size_t at;
        std::string name;
    };
    std::vector<Open> open;
    std::vector<size_t> unnamed;
    std::vector<Named> named;
    std::vector<PatternItem> references;
    PatternOptions options = options_;
    // Uses read_at, not item_at, which would ask for extents that this walk is still gathering.
    // next_item stops at a comment only where nothing closes it, so the walk ends there.
    for (size_t at = next_item(0, options); at < p_.size() && !comment_at(at); at = next_item(at, options)) {
        PatternItem item = read_at(at, options);
        if (item.kind == ItemKind::kFault) break;
        if (item.kind == ItemKind::kGroup || item.kind == ItemKind::kLookaround) {
            // Nesting past the limit ends the walk like a refusal, which leaves the groups still
            // open without a close.
            if (open.size() >= size_t(limits::kPatternNesting.most)) break;
            if (item.capture && item.name.empty()) unnamed.push_back(at);
            else if (item.capture) named.push_back({at, item.name});
            open.push_back({at, options});
            options = item.inner;
        } else if (item.kind == ItemKind::kClose) {
            if (open.empty()) break;
            extents_[open.back().at] = {at, open.back().one_way};
            options = open.back().around;
            open.pop_back();
        } else if (item.kind == ItemKind::kAlternative) {
            // Only the innermost open group is marked: in `(a(b|c))` the inner one loses one_way
            // and the outer keeps it.
            if (!open.empty()) open.back().one_way = false;
        } else if (item.kind == ItemKind::kOptions) {
            options = item.inner;
        } else if (item.kind == ItemKind::kReference && !options.ignore_case) {
            // The options at the reference decide, not those at the group. Names and numbers are
            // resolved after the walk, as a reference may stand before its group and the count of
            // unnamed groups is not known until the end.
            references.push_back(std::move(item));
        }
        // Moves on by the item's own end, so a group's body is walked next, and a quantifier after
        // an item comes up as a kQuantifier that needs no action.
        at = item.end;
    }
    std::map<std::string, size_t, std::less<>> by_name;
    for (const Named& group : named) by_name.emplace(group.name, group.at);
    for (const PatternItem& reference : references) {
        if (!reference.name.empty()) {
            if (const auto group = by_name.find(reference.name); group != by_name.end()) compared_.insert(group->second);
        } else if (reference.number >= 1 && reference.number <= unnamed.size()) {
            compared_.insert(unnamed[reference.number - 1]);
        } else if (reference.number > unnamed.size() && reference.number - unnamed.size() <= named.size()) {
            // In `(a)(?<n>b)(c)\3` the two unnamed groups take 1 and 2, so 3 - 2 - 1 = 0 picks the
            // first named group.
            compared_.insert(named[reference.number - unnamed.size() - 1].at);
        }
    }
}

}  // namespace engine
