#include "regex_syntax.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "errors.h"
#include "letter_case.h"
#include "pattern_match.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

// ---- what the reader takes, as data ---------------------------------------------

// .NET's \w, and the joiners its \b counts as word units besides.
constexpr std::u16string_view kWordUnits = u"\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";
constexpr std::u16string_view kBoundaryUnits = u"\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}\\x{200c}\\x{200d}";
constexpr std::u16string_view kSpaceUnits = u"\\x{c}\\x{a}\\x{d}\\x{9}\\x{b}\\x{85}\\p{Z}";

// An escape that stands for a set of units: in a class and outside one.
struct SetEscape {
    char16_t letter;
    std::u16string_view units;  // as a class's members
    bool negated;
    bool shared;                // a class the matcher compiles long, written once where pieces are shared
};
constexpr SetEscape kSetEscapes[] = {
    {u'w', kWordUnits, false, true},  {u'W', kWordUnits, true, true},   {u'd', u"\\p{Nd}", false, false},
    {u'D', u"\\p{Nd}", true, false},  {u's', kSpaceUnits, false, true}, {u'S', kSpaceUnits, true, true},
};

// An escape that stands for one unit.
struct UnitEscape {
    char16_t letter;
    char16_t unit;
};
constexpr UnitEscape kUnitEscapes[] = {{u'a', 0x07}, {u'e', 0x1B}, {u'f', 0x0C}, {u'n', 0x0A},
                                       {u'r', 0x0D}, {u't', 0x09}, {u'v', 0x0B}};

struct Options {
    bool ignore_case = false, multiline = false, single_line = false, spaced = false, explicit_capture = false;
};

// The inline options' letters, which .NET takes in either case.
struct OptionLetter {
    char16_t letter;
    bool Options::*option;
};
constexpr OptionLetter kOptionLetters[] = {{u'i', &Options::ignore_case},      {u'm', &Options::multiline},
                                           {u'n', &Options::explicit_capture}, {u's', &Options::single_line},
                                           {u'x', &Options::spaced}};

// What (?x) passes over as white space: not a vertical tab, which .NET
// keeps as itself.
constexpr std::u16string_view kSpacedBlanks = u" \t\n\f\r";

// The units that an option turns: the dot with (?s), ^ and $ with (?m),
// where ^ and $ stand at every line feed (after a final one too). Every
// unit is the matcher's \C, as it reads no pair as one character; the
// lookarounds of (?m) are written once where pieces are shared.
struct OptionalUnit {
    char16_t letter;
    bool Options::*option;
    std::u16string_view with, without;
    bool with_shared = false;
};
constexpr OptionalUnit kOptionalUnits[] = {
    {u'.', &Options::single_line, u"\\C", u"[^\\x{a}]"},
    {u'^', &Options::multiline, u"(?<![^\\x{a}])", u"(?:\\A)", true},
    {u'$', &Options::multiline, u"(?![^\\x{a}])", u"(?:\\Z)", true},
};

// An escape that stands for a place between units, outside a class.
struct AnchorEscape {
    char16_t letter;
    std::u16string_view matcher;
};
constexpr AnchorEscape kAnchorEscapes[] = {
    {u'A', u"(?:\\A)"},
    {u'z', u"(?:\\z)"},
    {u'Z', u"(?:\\Z)"},  // the matcher's \Z, like .NET's, also stands before a final line feed
    {u'G', u"(?:(?C1))"},  // the callout kLastEndCallout, as .NET's \G is not always the matcher's
};
static_assert(kLastEndCallout == 1);

// \b and \B: a place where a word unit (kBoundaryUnits) stands on one side
// only, or on both sides or neither.
std::u16string boundary(bool between) {
    const std::u16string word = u"[" + std::u16string(kBoundaryUnits) + u"]";
    const std::u16string after = u"(?<=" + word + u")", not_after = u"(?<!" + word + u")";
    const std::u16string before = u"(?=" + word + u")", not_before = u"(?!" + word + u")";
    return between ? u"(?:" + after + not_before + u"|" + not_after + before + u")"
                   : u"(?:" + after + before + u"|" + not_after + not_before + u")";
}

// .NET's general categories, which \p{..} and \P{..} name.
constexpr std::u16string_view kCategories[] = {
    u"L",  u"Lu", u"Ll", u"Lt", u"Lm", u"Lo", u"M",  u"Mn", u"Mc", u"Me", u"N",  u"Nd", u"Nl",
    u"No", u"P",  u"Pc", u"Pd", u"Ps", u"Pe", u"Pi", u"Pf", u"Po", u"S",  u"Sm", u"Sc", u"Sk",
    u"So", u"Z",  u"Zs", u"Zl", u"Zp", u"C",  u"Cc", u"Cf", u"Cs", u"Co", u"Cn"};

// The matcher's repeat counts stop here; .NET's go on to Int32.MaxValue.
constexpr uint32_t kMostRepeat = 65535;

// The items the matcher may try in a row, on any way through the pattern,
// before a step callout: what one step stands for at the most.
constexpr size_t kStraightItems = 16;
// A counted repeat of one item that takes at least this many units is
// charged them before it (kLeastUnitsTag); a shorter one is a few items.
constexpr uint64_t kCountedLeast = 16;
// The members of a class the matcher compares at about the cost of a
// step: a class of more weighs a step for each as many, at every unit it
// compares (kWeightedStepTag).
constexpr size_t kMembersPerStep = 16;
// The alternatives of a group the matcher tries at about the cost of a
// step: each is a way of its own, entered and left, dearer than a member
// of a class.
constexpr size_t kWaysPerStep = 4;
// What a repeat of one item met once an attempt scans without a step
// (repeat_steps); a repeat's most count where it has none.
constexpr uint64_t kFewUnits = 64;
constexpr uint64_t kUnbounded = UINT64_MAX;

// The matcher's class of a set escape, outside a class.
std::u16string set_class(const SetEscape& set) {
    return (set.negated ? u"[^" : u"[") + std::u16string(set.units) + u"]";
}

template <class Entry, size_t N>
const Entry* find_entry(const Entry (&table)[N], char16_t letter) {
    for (const Entry& entry : table)
        if (entry.letter == letter) return &entry;
    return nullptr;
}

// ---- the reader ------------------------------------------------------------------

// What a class holds: ranges of units, sets the matcher names inside a
// class, and sets that only their complement belongs to (\W, \S).
struct ClassItems {
    bool negated = false;
    std::vector<std::pair<char16_t, char16_t>> ranges;
    std::u16string sets;
    std::vector<std::u16string_view> complements;
};

// One class member: a unit, or a set.
struct ClassMember {
    bool is_set = false;
    char16_t unit = 0;
    std::u16string sets;                 // the matcher's text of a set named in place
    std::u16string_view complement;      // or the set whose complement it is
    std::string shown;                   // the escape, as a refusal quotes it
};

// A backreference, written once every group is numbered.
struct Reference {
    size_t out_at;
    size_t calls_before;  // the shared pieces' calls written before it, which stand at its offset too
    std::string name;  // empty: by number
    size_t number;
    bool ignore_case;
    bool written_as_escape;  // \NN, which .NET may also read as an octal escape
};

void append_unit(std::u16string& out, char16_t unit) {
    if ((unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z')) {
        out += unit;
        return;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "\\x{%x}", unsigned(unit));
    for (const char* c = hex; *c; ++c) out += char16_t(*c);
}

void append_ascii(std::u16string& out, std::string_view text) {
    for (char c : text) out += char16_t(c);
}

std::string utf8_of(std::u16string_view units) { return utf16_to_utf8(units); }

bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t ascii_lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

class PatternReader {
public:
    PatternReader(const std::u16string& pattern, bool ignore_case, const std::string& shown, PatternFacts& facts,
                  Pieces pieces, Steps steps, bool opening = true)
        : p_(pattern), shown_(shown), facts_(facts), pieces_(pieces), steps_(steps), opening_(opening) {
        options_.ignore_case = ignore_case;
    }
    // Whether a repeat was written for the matcher's passing over what it
    // scanned inside a group that opens the pattern, which then kept its
    // capture: the pattern is read again without that.
    bool read_again() const { return opening_relied_ && opening_kept_; }

    PatternSyntax read() {
        while (true) {
            skip_blanks();
            if (at_ >= p_.size()) break;
            const char16_t c = p_[at_];
            switch (c) {
                case u'(': begin_item(), open_group(); break;
                case u')': close_group(); break;
                case u'|': alternative(); break;
                case u'[': begin_item(), ++at_, write_class(read_class()); break;
                case u'\\': begin_item(), ++at_, read_escape(); break;
                case u'.':
                case u'^':
                case u'$': {
                    begin_item();
                    const OptionalUnit& meta = *find_entry(kOptionalUnits, c);
                    if (options_.*meta.option) shared_atom(meta.with, meta.with_shared, 1);
                    else atom(meta.without, 1);
                    break;
                }
                case u'*':
                case u'+':
                case u'?': quantifier(std::u16string(1, c), 1, c == u'+' ? 1 : 0, c == u'?' ? 1 : kUnbounded); break;
                case u'{':
                    if (!counted_quantifier()) begin_item(), literal(c, 1);
                    break;
                default: begin_item(), literal(c, 1);
            }
        }
        if (!frames_.empty()) invalid("Not enough )'s.");
        return finish();
    }

private:
    enum class Last { kNothing, kAtom, kQuantifier };
    struct Call {  // of a piece (pieces_by_number_), where it stands in out_
        size_t out_at;
        size_t piece;
        bool counted = false;  // a backreference with a callout of its own
    };
    struct Frame {
        Options saved;
        size_t straight_at_open;  // the items before the group on the way into it
        bool alternatives;
        bool lookaround;
        size_t capture = 0;       // the matcher's number of the group it captures, 0 for none
        size_t body_at = 0;       // where its body begins in out_, and what was recorded there
        size_t calls_at = 0, refs_at = 0;
        size_t ways = 1;          // its alternatives
        size_t open_at = 0;       // where its opening stands in out_
    };
    // A place in what is written: in out_, and among the calls and
    // references recorded, which write nothing there until finish().
    struct Place {
        size_t out, calls, refs;
        bool operator==(const Place& other) const { return out == other.out && calls == other.calls && refs == other.refs; }
    };

    [[noreturn]] void invalid(const std::string& reason) const {
        fail(exception_types::kArgument, "'" + shown_ + "' is not a regular expression: " + reason + " (at offset " +
                                             std::to_string(at_) + ")");
    }
    [[noreturn]] void refuse(const std::string& construct) const {
        fail(exception_types::kArgument,
             "'" + shown_ + "' holds " + construct + ", which the stand-in's patterns do not read");
    }

    bool more(size_t count = 1) const { return at_ + count <= p_.size(); }

    // Where the next item stands from `at` on, under the options in force
    // there: past what .NET passes over between items as if it were not
    // there, (?#...) comments, and under (?x) white space and # comments to
    // the end of the line. Every look ahead of the reader's asks it, so that
    // what it sees next is what the reader will read next. A comment that
    // nothing closes is none: the reader refuses it where it stands.
    size_t next_item(size_t at, const Options& options) const {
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
    bool comment_at(size_t at) const {
        return at + 2 < p_.size() && p_[at] == u'(' && p_[at + 1] == u'?' && p_[at + 2] == u'#';
    }
    void skip_blanks() {
        at_ = next_item(at_, options_);
        if (comment_at(at_)) at_ = p_.size(), invalid("Unterminated (?#...) comment.");
    }
    // Whether a quantifier, or what may open one, stands at `at`.
    bool quantifier_at(size_t at) const {
        return at < p_.size() && std::u16string_view(u"*+?{").find(p_[at]) != std::u16string_view::npos;
    }

    // One unit as itself, or without regard to case as every unit of its
    // class; a low half written right after a high one, as the other low
    // halves that make a character of the same class with it, so that a
    // letter beyond the first plane folds as the one fold takes it while
    // a quantifier after it still repeats its low half alone.
    void write_unit(char16_t unit) {
        const bool after_high = options_.ignore_case && is_low_surrogate(unit) && high_written_at_ == out_.size();
        const std::u16string same = after_high ? same_letter_lows(high_, unit)
                                    : options_.ignore_case ? std::u16string(same_letter_units(unit)) : std::u16string();
        if (same.size() < 2) append_unit(out_, unit);
        else {
            std::u16string partners = u"[";
            for (char16_t partner : same) append_unit(partners, partner);
            partners += u']';
            write_piece(partners, pieces_ == Pieces::kShared && !one_item(partners));
        }
        high_written_at_ = is_high_surrogate(unit) ? out_.size() : std::u16string::npos;
        if (is_high_surrogate(unit)) high_ = unit;
        // the empty group that stands for the opening group after this unit,
        // where the unit is written in place
        if (unit_closes_opening_ && calls_.size() == opening_calls_) opening_end_ = out_.size();
        unit_closes_opening_ = false;
        step_after_item();
    }
    // The step after the item that follows a lazy repeat met once an
    // attempt; none where the pattern ends there, as what the item matched
    // ends the match and nothing goes on from it.
    void step_after_item() {
        if (!step_after_unit_) return;
        step_after_unit_ = false;
        Options options;
        size_t open;
        const size_t next = past_closing_groups(options, open);
        if (!pattern_ends_at(next, open)) step();
    }
    void atom(std::u16string_view text, size_t length) { shared_atom(text, false, length); }
    void shared_atom(std::u16string_view text, bool shared, size_t length) {
        at_ += length;
        write_piece(text, shared);
        last_ = Last::kAtom;
        step_after_item();
    }

    // ---- pieces written once ----
    // A piece the matcher compiles long: in place, or, where pieces are
    // shared, once in a group of its own that each use calls.
    void write_piece(std::u16string_view text, bool shared) {
        high_written_at_ = std::u16string::npos;
        if (!shared || pieces_ == Pieces::kInPlace) {
            out_ += text;
            return;
        }
        calls_.push_back({out_.size(), piece_number(text)});
    }
    size_t piece_number(std::u16string_view text) {
        const auto [at, added] = piece_numbers_.emplace(std::u16string(text), pieces_by_number_.size());
        if (added) pieces_by_number_.push_back(&at->first);
        return at->second;
    }
    // Whether the matcher compiles a class of partners as one item, no
    // longer than the call that would stand for it.
    bool one_item(const std::u16string& partners) {
        static const size_t call = compiled_units(u"(?1)(?(DEFINE)(a))") - compiled_units(u"(?(DEFINE)(a))");
        return facts_.compiled_units(partners) <= call;
    }
    void literal(char16_t unit, size_t length) {
        at_ += length;
        write_unit(unit);
        last_ = Last::kAtom;
    }

    // ---- the budget's callouts ----
    Place here() const { return {out_.size(), calls_.size(), refs_.size()}; }
    // Every item tried in a row counts towards the next step callout.
    // No step stands right after a high half, where the low half after it
    // is folded with it as one letter (write_unit): the step waits an item.
    void begin_item() {
        facts_.check_time();
        if (++straight_ > kStraightItems && high_written_at_ != out_.size()) step(), straight_ = 1;
        item_ = here();
        item_weight_ = 1;
        item_leading_ = leading_;
        item_set_ = 0;
        last_group_ = false;
    }
    void step() {
        straight_ = 0;
        if (steps_ != Steps::kUncounted && !(step_end_ == here())) append_ascii(out_, step_callout());
        step_end_ = here();
        segment_weight_ = 1;
    }
    static std::string plain_step() { return "(?C" + std::to_string(kStepCallout) + ")"; }
    // A step that weighs each unit passed since the last as the heaviest
    // item tried since does.
    std::string step_callout() const {
        if (segment_weight_ <= 1) return plain_step();
        return std::string("(?C\"") + kWeightedStepTag + std::to_string(segment_weight_) + "\")";
    }
    // An item that compares more than a step's work at each unit: charged
    // that before it, where every attempt that reaches it passes, and its
    // weight on every unit passed up to the next step.
    void weigh_item(uint64_t weight) {
        if (weight <= 1 || steps_ == Steps::kUncounted) return;
        item_weight_ = weight;
        segment_weight_ = std::max(segment_weight_, weight);
        append_ascii(out_, std::string("(?C\"") + kLeastUnitsTag + std::to_string(weight) + "\")");
    }
    // A callout written where `at` stands, before what was written from
    // there on: the calls and references recorded since move with it.
    void insert_callout(const Place& at, const std::string& callout) {
        std::u16string text;
        append_ascii(text, callout);
        out_.insert(at.out, text);
        for (size_t i = at.calls; i < calls_.size(); ++i) calls_[i].out_at += text.size();
        for (size_t i = at.refs; i < refs_.size(); ++i) refs_[i].out_at += text.size();
    }
    // A repeated group's body ends in a step, as each way round it may
    // repeat; a counted repeat of one item is charged the units it takes
    // at the least before it; and a repeat that can give back or take
    // more is a place the matcher comes back to. But a repeat of one item
    // that no such place stands before, on the first way through the
    // pattern, is met once an attempt: it needs no step where it takes a
    // few units at the most (each way on from it meets a step within a few
    // items), and where every unit it gives back fails at once none either,
    // or, interpreted, one only after the units it scans past a few dozen,
    // so that every attempt is charged its scan without a callout at each.
    void repeat_steps(uint64_t least, uint64_t most, bool lazy) {
        if (steps_ == Steps::kUncounted) return;
        const bool once = !last_group_ && item_leading_ && item_weight_ == 1;
        const size_t repeat_size = out_.size() - item_text_end_;
        if (last_group_) {
            if (!(step_end_ == body_end_)) insert_callout(body_end_, step_callout());
        } else if (least >= kCountedLeast) {
            insert_callout(item_, std::string("(?C\"") + kLeastUnitsTag + std::to_string(least * item_weight_) + "\")");
        }
        if (most == least) return;
        // Compiled, a repeat that starts the pattern is scanned once a run:
        // the matcher starts no attempt inside what one already scanned.
        // Compiled or not, so is a repeat of \w right after a \b that
        // starts the pattern, in no group: only an attempt reaches it, only
        // at a word's first unit, and it takes no unit past that word, so it
        // and what it gives back pass each word of the text once a search.
        const bool scanned_once =
            once && most == kUnbounded && ((steps_ == Steps::kCounted && starts_pattern()) || repeats_word_from_start());
        if (once && most == kUnbounded && !lazy && ends_possessive(item_text_end_))
            return scanned_once ? void() : scan_in_steps(least, repeat_size);
        leading_ = false;
        // a greedy one gives back at most what it scanned
        if (scanned_once && !lazy) return;
        // and a lazy one takes at most that run, unit by unit: a unit where
        // the unit after it fails at once is a few items' work
        if (scanned_once && lazy && plain_unit_follows()) {
            step_after_unit_ = true;
            return;
        }
        if (once && most <= kFewUnits) return;
        // Wherever it stands, a repeat whose every unit given back fails at
        // once gives back nothing it could use: possessive, it is met once
        // each way into it, charged its scan by the step after it, and gives
        // the matcher no way back to count a step at each unit (an optional
        // unit gives back one at the most, which the matcher takes as fast
        // as a possessive one).
        if (!lazy && !last_group_ && most > 1 && ends_possessive(item_text_end_)) out_ += u'+';
        step();
    }
    // Whether nothing but the openings of groups stands before the item,
    // none of them capturing but the group that opens the pattern, written
    // without its capture where nothing refers to it: the matcher passes
    // over what a repeat there scanned only where no capture holds it, nor
    // a lookaround stands before it.
    bool starts_pattern() {
        if (item_.calls || item_.refs || !opening_) return false;
        size_t at = 0;
        for (size_t i = 0; i < frames_.size(); ++i) {
            const Frame& frame = frames_[i];
            if (frame.open_at != at || frame.lookaround || (frame.capture && (frame.capture != 1 || i != 0))) return false;
            at = frame.body_at;
        }
        if (item_.out != at) return false;
        opening_relied_ |= !frames_.empty() && frames_[0].capture == 1;
        return true;
    }
    bool repeats_word_from_start() const { return item_set_ == u'w' && item_ == word_start_; }
    // Where the next item stands after the groups that close here,
    // unrepeated and of one way through, with the options and the groups
    // still open there; npos where another construct stands first.
    size_t past_closing_groups(Options& options, size_t& open) const {
        open = frames_.size();
        options = options_;
        for (size_t next = at_;; ++next) {
            next = next_item(next, options);
            if (next >= p_.size() || p_[next] != u')' || open == 0) return next;
            const Frame& frame = frames_[--open];
            if (frame.alternatives || frame.lookaround) return std::u16string::npos;
            options = frame.saved;
        }
    }
    // Whether the pattern, or its first alternative, ends at `next`, with
    // `open` groups still open there.
    bool pattern_ends_at(size_t next, size_t open) const {
        return next != std::u16string::npos && (next >= p_.size() || (p_[next] == u'|' && open == 0));
    }
    // Whether the next item is a unit written as itself, unrepeated and no
    // half of a pair, or a set escape (\s, \d, \w and their negations)
    // unrepeated, which the matcher compares at once as it does a unit,
    // with only such groups closing before it.
    bool plain_unit_follows() const {
        Options options;
        size_t open;
        const size_t next = past_closing_groups(options, open);
        char16_t unit;
        if (next == std::u16string::npos) return false;
        if (set_escape_at(next)) return !quantifier_at(next_item(next + 2, options));
        return unrepeated_unit_at(next, options, unit) && !is_high_surrogate(unit) && !is_low_surrogate(unit);
    }
    // The units of a repeat at `next`, of a unit or of \s or \d, and `next`
    // moved on to the item after it, with whether it may take none
    // (`optional`); none where another item stands.
    std::u16string repeated_units_at(size_t& next, const Options& options, bool& optional) const {
        size_t after = next + 1;
        std::u16string units;
        if (next + 1 < p_.size() && p_[next] == u'\\' && (p_[next + 1] == u's' || p_[next + 1] == u'd')) {
            after = next + 2;
            units = set_units(p_[next + 1]);
        } else if (char16_t unit; next < p_.size() && unit_at(next, unit, after)) {
            units.assign(1, unit);
            if (options.ignore_case) units += same_letter_units(unit);
        }
        after = next_item(after, options);
        if (units.empty() || after >= p_.size()) return {};
        optional = p_[after] == u'*' || p_[after] == u'?' ||
                   (p_[after] == u'{' && after + 2 < p_.size() && p_[after + 1] == u'0' && (p_[after + 2] == u',' || p_[after + 2] == u'}'));
        if (!optional && p_[after] != u'+' && p_[after] != u'{') return {};
        const size_t close = p_[after] == u'{' ? p_.find(u'}', after) : after;
        if (close == std::u16string::npos) return {};
        const size_t lazy = next_item(close + 1, options);
        next = next_item(lazy + (lazy < p_.size() && p_[lazy] == u'?'), options);
        return units;
    }
    // The units of \s or \d, read once.
    static const std::u16string& set_units(char16_t letter) {
        static const std::u16string spaces = units_in_class(kSpaceUnits);
        static const std::u16string digits = units_in_class(u"\\p{Nd}");
        return letter == u's' ? spaces : digits;
    }
    // A unit written as itself, or as a backslash before one that is no
    // word's, at `next` (where an item stands, so a blank or a # there is
    // itself), and where what follows it stands.
    bool unit_at(size_t next, char16_t& unit, size_t& after) const {
        const bool escaped = p_[next] == u'\\' && next + 1 < p_.size() && !is_word_unit(p_[next + 1]);
        unit = p_[escaped ? next + 1 : next];
        after = next + (escaped ? 2 : 1);
        return escaped || std::u16string_view(u"\\()[].^$|*+?{").find(unit) == std::u16string_view::npos;
    }
    // Whether a unit written as itself, or as a backslash before one that
    // is no word's, stands at `next` with no quantifier after it.
    bool unrepeated_unit_at(size_t next, const Options& options, char16_t& unit) const {
        size_t after;
        if (next >= p_.size() || !unit_at(next, unit, after)) return false;
        return !quantifier_at(next_item(after, options));
    }
    // The repeat just written, of one item that gives back nothing it
    // could use, as the same repeat taking what it can at once: its first
    // few dozen units without a step, the rest with one after them.
    void scan_in_steps(uint64_t least, size_t repeat_size) {
        out_.resize(out_.size() - repeat_size);
        const std::u16string item = out_.substr(out_.size() - (item_text_end_ - item_.out));
        append_ascii(out_, "{" + std::to_string(least) + "," + std::to_string(std::max(least, kFewUnits)) + "}+(?:");
        out_ += item;
        append_ascii(out_, "++" + step_callout() + ")?+");
    }
    // Whether a repeat of one item that no place the matcher comes back to
    // stands before stands where what follows fails on every unit it
    // takes: before the end of the pattern or of its first alternative, or
    // before a unit the item never takes (or the end of the text or of a
    // line, where it never takes a line feed), with only groups that close
    // unrepeated between. Each unit it gives back then fails at once, and
    // what follows it is tried once an attempt, so the repeats of this kind
    // scan no more than the text left an attempt and need no callout.
    bool ends_possessive(size_t text_end) {
        // a piece called, a reference, or a class written as alternatives
        // that may take the same unit two ways
        const std::u16string_view item = std::u16string_view(out_).substr(item_.out, text_end - item_.out);
        if (item_.calls != calls_.size() || item_.refs != refs_.size() || item.find(u'|') != item.npos) return false;
        Options options;
        size_t open;
        size_t next = past_closing_groups(options, open);
        if (next == std::u16string::npos) return false;
        next = next_item(into_plain_lookahead(next), options);
        // past repeats that may take nothing, of units the item never takes:
        // each is empty wherever a unit the item gave back stands (no more of
        // them than a step's items, or a row of thousands is read again from
        // each of them, and each unit asked of each item before it)
        bool optional;
        size_t passed = 0;
        for (std::u16string units; (units = repeated_units_at(next, options, optional)).size();) {
            if (++passed > kStraightItems || facts_.takes_any_unit(item, units)) return false;
            if (!optional) return true;  // it takes one at the least
        }
        if (pattern_ends_at(next, open)) return true;
        if (const SetEscape* set = set_escape_at(next)) return set_fails_repeat(*set, next + 2, options);
        // the end of the text, or of a line, where the item never takes a line feed
        const bool at_end = p_[next] == u'$' || (p_[next] == u'\\' && next + 1 < p_.size() && (p_[next + 1] == u'z' || p_[next + 1] == u'Z'));
        if (at_end) return !facts_.takes_any_unit(item, u"\n");
        char16_t unit;
        if (!unrepeated_unit_at(next, options, unit)) return false;
        std::u16string units(1, unit);
        if (options.ignore_case) units += same_letter_units(unit);
        return !facts_.takes_any_unit(item, units);
    }
    const SetEscape* set_escape_at(size_t next) const {
        return next + 1 < p_.size() && p_[next] == u'\\' ? find_entry(kSetEscapes, p_[next + 1]) : nullptr;
    }
    // Whether a set escape, unrepeated or taking one unit at the least
    // (ending at `after`), takes none of the units of the repeat of \s or
    // \d just written, whose units are few where the set's may be many.
    bool set_fails_repeat(const SetEscape& set, size_t after, const Options& options) {
        if (item_set_ != u's' && item_set_ != u'd') return false;
        after = next_item(after, options);
        if (quantifier_at(after) && p_[after] != u'+') return false;
        return !facts_.takes_any_unit(set_class(set), set_units(item_set_));
    }
    // Past the opening of a lookahead at `next` that holds one way and no
    // group, class or comment: what follows the repeat must match what it
    // holds where the repeat ends, so its first item fails where what
    // follows does. `next` where another construct stands.
    size_t into_plain_lookahead(size_t next) const {
        if (p_.compare(next, 3, u"(?=") != 0) return next;
        for (size_t at = next + 3; at < p_.size(); ++at) {
            if (p_[at] == u')') return next + 3;
            if (p_[at] == u'\\') ++at;
            else if (std::u16string_view(u"([|#").find(p_[at]) != std::u16string_view::npos) return next;
        }
        return next;
    }
    void alternative() {
        ++at_;
        leading_ = false;  // one repeat an attempt goes without a callout, on its first way
        if (frames_.empty()) {
            straight_ = 0;  // what follows the pattern's own alternatives is its end
        } else {
            step();
            frames_.back().alternatives = true;
            ++frames_.back().ways;
            straight_ = frames_.back().straight_at_open;
        }
        out_ += u'|';
        last_ = Last::kNothing;
        last_group_ = false;
    }

    // ---- quantifiers ----
    void quantifier(const std::u16string& text, size_t length, uint64_t least, uint64_t most) {
        const std::string shown = utf8_of(text);
        if (last_ == Last::kNothing) invalid("Quantifier '" + shown + "' following nothing.");
        if (last_ == Last::kQuantifier) invalid("Nested quantifier '" + shown + "'.");
        at_ += length;
        item_text_end_ = out_.size();
        out_ += text;
        skip_blanks();
        const bool lazy = more() && p_[at_] == u'?';
        if (lazy) ++at_, out_ += u'?';
        skip_blanks();
        repeat_steps(least, most, lazy);  // after the lazy mark, where the matcher comes back to
        last_ = Last::kQuantifier;
        last_group_ = false;
    }

    // {n}, {n,} and {n,m}; anything else from a brace on is text.
    bool counted_quantifier() {
        size_t next = at_ + 1;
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
            bounded = number(most);
        } else {
            most = least;
        }
        if (next >= p_.size() || p_[next] != u'}') return false;
        if (least > INT32_MAX || (bounded && most > INT32_MAX)) invalid("Quantifier and capture group numbers must be less than or equal to Int32.MaxValue.");
        if (bounded && most < least) invalid("Illegal {x,y} with x > y.");
        if (least > kMostRepeat || (bounded && most > kMostRepeat))
            refuse("a repeat count above " + std::to_string(kMostRepeat));
        std::u16string text = p_.substr(at_, next + 1 - at_);
        quantifier(text, text.size(), least, bounded ? most : kUnbounded);
        return true;
    }

    // ---- groups ----
    void push(const Options& next, std::u16string_view opening) {
        if (frames_.size() >= size_t(limits::kPatternNesting.most))
            refuse("groups nested deeper than " + std::to_string(limits::kPatternNesting.most));
        const bool lookaround = opening.size() >= 3 && opening[0] == u'(' && opening[1] == u'?' &&
                                (opening[2] == u'=' || opening[2] == u'!' || opening[2] == u'<');
        frames_.push_back({options_, straight_, false, lookaround});
        frames_.back().open_at = out_.size();
        options_ = next;
        out_ += opening;
        frames_.back().body_at = out_.size();
        frames_.back().calls_at = calls_.size();
        frames_.back().refs_at = refs_.size();
        last_ = Last::kNothing;
    }
    void capture(std::string name) {
        captures_.push_back(std::move(name));
        push(options_, u"(");
        frames_.back().capture = captures_.size();
    }

    void open_group() {
        ++at_;
        if (!more() || p_[at_] != u'?') {
            if (options_.explicit_capture) return push(options_, u"(?:");
            return capture({});
        }
        ++at_;
        if (!more()) invalid("Unrecognized grouping construct.");
        const char16_t c = p_[at_];
        if (c == u':' || c == u'=' || c == u'!' || c == u'>') {
            ++at_;
            return push(options_, std::u16string(u"(?") + c);
        }
        if (c == u'<' && more(2) && (p_[at_ + 1] == u'=' || p_[at_ + 1] == u'!')) {
            std::u16string opening = u"(?<";
            opening += p_[at_ + 1];
            at_ += 2;
            return push(options_, opening);
        }
        if (c == u'<' || c == u'\'') return named_group(c == u'<' ? u'>' : u'\'');
        if (c == u'(') refuse("a conditional (?(...)...)");
        inline_options();
    }

    void named_group(char16_t close) {
        ++at_;
        if (more() && p_[at_] == u'-') refuse("a balancing group (?<-name>...)");
        if (more() && is_digit(p_[at_])) refuse("a group named by a number (?<1>...)");
        const std::u16string name = read_name();
        if (name.empty()) invalid("Invalid group name: Group names must begin with a word character.");
        if (more() && p_[at_] == u'-') refuse("a balancing group (?<name-name>...)");
        if (!more() || p_[at_] != close) invalid("Invalid group name: Group names must begin with a word character.");
        ++at_;
        std::string text = utf8_of(name);
        if (!named_.insert(text).second) refuse("the group name '" + text + "' given twice");
        capture(std::move(text));
    }

    std::u16string read_name() {
        const size_t from = at_;
        while (at_ < p_.size() && is_word_unit(p_[at_])) ++at_;
        return p_.substr(from, at_ - from);
    }

    // (?imnsx-imnsx) for the rest of the group, (?imnsx-imnsx: ...) for its
    // own; a `+` turns on the letters after it as a `-` turns them off.
    void inline_options() {
        Options next = options_;
        bool on = true;
        for (; more(); ++at_) {
            const char16_t c = p_[at_];
            if (c == u'-' || c == u'+') on = c == u'+';
            else if (const OptionLetter* letter = find_entry(kOptionLetters, ascii_lower(c))) next.*letter->option = on;
            else break;
        }
        if (more() && p_[at_] == u')') {
            ++at_;
            options_ = next;
            last_ = Last::kNothing;
            return;
        }
        if (more() && p_[at_] == u':') {
            ++at_;
            return push(next, u"(?:");
        }
        invalid("Unrecognized grouping construct.");
    }

    void close_group() {
        if (frames_.empty()) invalid("Too many )'s.");
        ++at_;
        if (frames_.back().alternatives) step();
        const Frame& frame = frames_.back();
        if (frame.capture && frame.calls_at == calls_.size() && frame.refs_at == refs_.size()) {
            bodies_.resize(captures_.size() + 1);
            bodies_[frame.capture] = {out_.substr(frame.body_at), captures_.size()};
        }
        weigh_ways(frame);
        options_ = frame.saved;
        // nothing written or called before it
        const bool opening = frame.capture == 1 && frame.body_at == 1 && frame.calls_at == 0 && frame.refs_at == 0 &&
                             frames_.size() == 1 && captures_.size() == 1;
        frames_.pop_back();
        body_end_ = here();
        if (opening && !quantifier_follows()) {
            opening_close_ = opening_end_ = out_.size() + 1;
            char16_t unit;
            if (unrepeated_unit_at(at_, options_, unit) && !is_high_surrogate(unit) && !is_low_surrogate(unit))
                unit_closes_opening_ = true, opening_calls_ = calls_.size();
        }
        out_ += u')';
        last_ = Last::kAtom;
        last_group_ = true;
    }
    // A group of many alternatives tries them in turn wherever it is
    // entered, as a class compares its members: charged that where every
    // entry passes, before its first, a step for every kWaysPerStep of
    // them. The first step is the one the way through it meets (after its
    // alternative, or the items in a row), so a group of no more is
    // charged nothing more.
    void weigh_ways(const Frame& frame) {
        const uint64_t weight = (frame.ways + kWaysPerStep - 1) / kWaysPerStep;
        if (weight <= 1 || steps_ == Steps::kUncounted) return;
        insert_callout({frame.body_at, frame.calls_at, frame.refs_at},
                       std::string("(?C\"") + kLeastUnitsTag + std::to_string(weight) + "\")");
    }
    bool quantifier_follows() {
        skip_blanks();
        return quantifier_at(at_);
    }
    // The group that opens the pattern and captures no other, unrepeated,
    // written without its capture and with an empty group that takes its
    // number after it, or after the unit that follows it, so that a lazy
    // repeat in it sets no capture at each unit it takes: it starts where
    // the match does, and ends where the empty group stands, less that
    // unit. Where a pattern holds callouts the matcher passes no attempt
    // over that a leading repeat already scanned if a capture holds that
    // repeat; written so, it does. A backreference to the group needs its
    // capture.
    void write_opening_group(PatternSyntax& syntax) {
        opening_kept_ = true;
        if (opening_close_ == std::u16string::npos || !opening_) return;
        for (const Reference& ref : refs_)
            if (matcher_group(syntax, ref) == 1) return;
        opening_kept_ = false;
        insert_written(opening_end_, u"()");
        insert_written(0, u"(?:");
        out_.erase(3, 1);  // the group's own opening
        for (Call& call : calls_) call.out_at -= call.out_at > 3;
        for (Reference& ref : refs_) ref.out_at -= ref.out_at > 3;
        syntax.opening_group = 1;
        syntax.opening_unit = opening_end_ != opening_close_;
    }
    // Text written in: the calls and references recorded where it stands
    // and after stand after it.
    void insert_written(size_t at, std::u16string_view text) {
        out_.insert(at, text);
        for (Call& call : calls_)
            if (call.out_at >= at) call.out_at += text.size();
        for (Reference& ref : refs_)
            if (ref.out_at >= at) ref.out_at += text.size();
    }

    // ---- escapes ----
    [[noreturn]] void unrecognized(char16_t c) const { invalid("Unrecognized escape sequence \\" + utf8_of(std::u16string(1, c)) + "."); }

    // The unit of an escape that stands for one, read from after its letter.
    char16_t read_hex(size_t digits) {
        uint32_t value = 0;
        for (size_t i = 0; i < digits; ++i, ++at_) {
            if (!more()) invalid("Insufficient hexadecimal digits.");
            const char16_t c = p_[at_];
            const int digit = is_digit(c) ? c - u'0' : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : (c >= u'A' && c <= u'F') ? c - u'A' + 10 : -1;
            if (digit < 0) invalid("Insufficient hexadecimal digits.");
            value = value * 16 + uint32_t(digit);
        }
        return char16_t(value);
    }
    char16_t read_octal() {
        uint32_t value = 0;
        for (int i = 0; i < 3 && more() && p_[at_] >= u'0' && p_[at_] <= u'7'; ++i, ++at_) value = value * 8 + (p_[at_] - u'0');
        return char16_t(value & 0xFF);
    }
    char16_t read_control() {
        if (!more()) invalid("Missing control character.");
        char16_t c = p_[at_++];
        if (c >= u'a' && c <= u'z') c = char16_t(c - (u'a' - u'A'));
        if (c < u'@' || c >= u'@' + 32) invalid("Unrecognized control character.");
        return char16_t(c - u'@');
    }
    // A unit escape at `at_` (its letter), in a class or outside one; false where the letter is none.
    bool unit_escape(char16_t& unit, bool in_class) {
        const char16_t c = p_[at_];
        if (in_class && c == u'b') return ++at_, unit = 0x08, true;
        if (const UnitEscape* entry = find_entry(kUnitEscapes, c)) return ++at_, unit = entry->unit, true;
        if (c == u'x') return ++at_, unit = read_hex(2), true;
        if (c == u'u') return ++at_, unit = read_hex(4), true;
        if (c == u'c') return ++at_, unit = read_control(), true;
        if (c >= u'0' && c <= u'7' && (in_class || c == u'0')) return unit = read_octal(), true;
        if (!is_word_unit(c)) return ++at_, unit = c, true;
        return false;
    }

    // \p{Name} or \P{Name}, from its letter on: the matcher's text of it.
    std::u16string category() {
        const bool negated = p_[at_] == u'P';
        ++at_;
        if (!more() || p_[at_] != u'{') invalid("Incomplete \\p{X} character escape.");
        const size_t from = ++at_;
        while (at_ < p_.size() && p_[at_] != u'}') ++at_;
        if (!more()) invalid("Incomplete \\p{X} character escape.");
        const std::u16string name = p_.substr(from, at_ - from);
        ++at_;
        if (name.size() > 2 && name.compare(0, 2, u"Is") == 0) refuse("a Unicode block name \\p{" + utf8_of(name) + "}");
        if (std::find(std::begin(kCategories), std::end(kCategories), name) == std::end(kCategories))
            invalid("Unknown property '" + utf8_of(name) + "'.");
        return (negated ? u"\\P{" : u"\\p{") + name + u"}";
    }

    void read_escape() {
        if (!more()) invalid("Illegal \\ at end of pattern.");
        const char16_t c = p_[at_];
        if (c == u'b' || c == u'B') {
            const bool opening = c == u'b' && item_ == Place{0, 0, 0};  // in no group, which a repeat could enter again
            shared_atom(boundary(c == u'b'), true, 1);
            if (opening) word_start_ = here();
            return;
        }
        if (const AnchorEscape* anchor = find_entry(kAnchorEscapes, c)) {
            last_end_ |= c == u'G';
            return atom(anchor->matcher, 1);
        }
        if (const SetEscape* set = find_entry(kSetEscapes, c)) {
            item_set_ = c;
            return shared_atom(set_class(*set), set->shared, 1);
        }
        if (c == u'p' || c == u'P') return atom(category(), 0);
        if (c >= u'1' && c <= u'9') return reference({}, read_number(), true);
        if (c == u'k') {
            if (!more(3) || (p_[at_ + 1] != u'<' && p_[at_ + 1] != u'\'')) invalid("Malformed \\k<...> named back reference.");
            ++at_;
            if (!angled_reference()) unrecognized(c);  // .NET then reads the \k as an escape of one unit
            return;
        }
        // Without a closing mark, the mark is itself and what follows it is read on.
        if ((c == u'<' || c == u'\'') && more(2) && angled_reference()) return;
        char16_t unit;
        if (!unit_escape(unit, false)) unrecognized(c);
        write_unit(unit);
        last_ = Last::kAtom;
    }

    void reference(std::string name, size_t number, bool escape) {
        high_written_at_ = std::u16string::npos;
        refs_.push_back({out_.size(), calls_.size(), std::move(name), number, options_.ignore_case, escape});
        last_ = Last::kAtom;
    }
    size_t read_number() {
        size_t number = 0;
        while (more() && is_digit(p_[at_])) number = std::min<size_t>(number * 10 + (p_[at_++] - u'0'), INT32_MAX + size_t(1));
        return number;
    }
    // \k<name>, \k<n>, \k'name' and \<name>, from the opening mark on; false,
    // at the mark again, where no closing mark ends the name or number.
    bool angled_reference() {
        const size_t mark = at_;
        const char16_t close = p_[at_++] == u'<' ? u'>' : u'\'';
        const size_t from = at_;
        const bool numbered = more() && is_digit(p_[at_]);
        const size_t number = numbered ? read_number() : 0;
        if (!numbered) read_name();
        if (at_ == from || !more() || p_[at_] != close) return at_ = mark, false;
        const std::u16string name = p_.substr(from, at_ - from);
        ++at_;
        reference(numbered ? std::string() : utf8_of(name), number, false);
        return true;
    }

    // ---- classes ----
    ClassMember class_member() {
        ClassMember member;
        const char16_t c = p_[at_];
        if (c != u'\\') {
            ++at_;
            member.unit = c;
            return member;
        }
        ++at_;
        if (!more()) invalid("Illegal \\ at end of pattern.");
        const char16_t letter = p_[at_];
        member.shown = "\\" + utf8_of(std::u16string(1, letter));
        if (const SetEscape* set = find_entry(kSetEscapes, letter)) {
            ++at_;
            member.is_set = true;
            if (set->negated && set->letter == u'D') member.sets = u"\\P{Nd}";
            else if (set->negated) member.complement = set->units;
            else member.sets = set->units;
            return member;
        }
        if (letter == u'p' || letter == u'P') {
            member.is_set = true;
            member.sets = category();
            return member;
        }
        if (!unit_escape(member.unit, true)) unrecognized(letter);
        return member;
    }

    ClassItems read_class() {
        ClassItems items;
        if (more() && p_[at_] == u'^') items.negated = true, ++at_;
        for (bool first = true;; first = false) {
            if (!more()) invalid("Unterminated [] set.");
            if (p_[at_] == u']' && !first) {
                ++at_;
                return items;
            }
            if (!first && p_[at_] == u'-' && more(2) && p_[at_ + 1] == u'[') refuse("a class less another [a-z-[aeiou]]");
            const bool bracket = p_[at_] == u'[';
            ClassMember member = class_member();
            if (bracket) skip_class_name();
            const bool range = !member.is_set && more(2) && p_[at_] == u'-' && p_[at_ + 1] != u']';
            if (range && p_[at_ + 1] == u'[') refuse("a class less another [a-z-[aeiou]]");
            if (member.is_set) {  // a hyphen after it is itself
                if (!member.complement.empty()) items.complements.push_back(member.complement);
                else items.sets += member.sets;
                continue;
            }
            if (!range) {
                items.ranges.push_back({member.unit, member.unit});
                continue;
            }
            ++at_;
            const ClassMember last = class_member();
            if (last.is_set) invalid("Cannot include class " + last.shown + " in character range.");
            if (last.unit < member.unit) invalid("[x-y] range in reverse order.");
            items.ranges.push_back({member.unit, last.unit});
        }
    }

    // [:name:] right after a member `[` written as itself, which .NET's
    // parser passes over (the `[` stays a member); anything short of the
    // closing `:]` is members.
    void skip_class_name() {
        if (!more() || p_[at_] != u':') return;
        const size_t from = at_++;
        read_name();
        if (more(2) && p_[at_] == u':' && p_[at_ + 1] == u']') at_ += 2;
        else at_ = from;
    }

    // The ranges and sets as the matcher's class members, and how many it
    // compares a unit with one by one (the units below 256 it looks up at
    // once); without regard to case every range gains the partners of its
    // units.
    std::u16string members(const ClassItems& items, size_t& count) const {
        std::u16string out;
        count = items.complements.size() + size_t(std::count(items.sets.begin(), items.sets.end(), u'\\'));
        for (const auto& range : items.ranges) count += range.second >= 0x100;
        for (const auto& [least, most] : items.ranges) {
            append_unit(out, least);
            if (most != least) out += u'-', append_unit(out, most);
        }
        if (options_.ignore_case) {
            const std::u16string& partnered = units_with_partners();
            for (const auto& [least, most] : items.ranges)
                for (auto it = std::lower_bound(partnered.begin(), partnered.end(), least); it != partnered.end() && *it <= most; ++it)
                    for (char16_t partner : same_letter_units(*it))
                        if (partner < least || partner > most) append_unit(out, partner), count += partner >= 0x100;
        }
        return out + items.sets;
    }

    // A class of sets whose complement it holds (\W, \S) as the matcher has
    // no such member: an alternation of classes, or lookaheads for [^...].
    void write_class(const ClassItems& items) {
        last_ = Last::kAtom;
        size_t count;
        const std::u16string positive = members(items, count);
        weigh_item(1 + count / kMembersPerStep);
        if (items.complements.empty()) return write_piece((items.negated ? u"[^" : u"[") + positive + u"]", true);
        const auto set = [&](std::u16string_view opening, std::u16string_view units) {
            write_piece(std::u16string(opening) + std::u16string(units) + u"]", true);
        };
        out_ += u"(?:";
        if (!items.negated) {
            if (!positive.empty()) out_ += u"[" + positive + u"]|";
            for (size_t i = 0; i < items.complements.size(); ++i) {
                if (i) out_ += u'|';
                set(u"[^", items.complements[i]);
            }
        } else {
            if (!positive.empty()) out_ += u"(?![" + positive + u"])";
            for (size_t i = 0; i + 1 < items.complements.size(); ++i) {
                out_ += u"(?=";
                set(u"[", items.complements[i]);
                out_ += u')';
            }
            set(u"[", items.complements.back());
        }
        out_ += u')';
    }

    // ---- numbering ----
    // .NET numbers the unnamed groups first, then the named ones, each in
    // the order they open; the matcher numbers all in that order.
    PatternSyntax finish() {
        PatternSyntax syntax;
        syntax.groups.push_back(0);
        for (size_t i = 0; i < captures_.size(); ++i)
            if (captures_[i].empty()) syntax.groups.push_back(uint32_t(i + 1));
        for (size_t i = 0; i < captures_.size(); ++i)
            if (!captures_[i].empty()) {
                syntax.names.emplace(captures_[i], syntax.groups.size());
                syntax.groups.push_back(uint32_t(i + 1));
            }
        write_opening_group(syntax);
        const std::vector<Call> uses = pieces_used(syntax);
        syntax.failing_callouts = last_end_;
        const std::vector<uint32_t> piece_groups = shared_groups(uses);
        size_t done = 0;
        for (const Call& use : uses) {
            syntax.source.append(out_, done, written_before(use, done) - done);
            done = use.out_at;
            if (piece_groups[use.piece]) append_ascii(syntax.source, "(?" + std::to_string(piece_groups[use.piece]) + ")");
            else syntax.source += *pieces_by_number_[use.piece];
        }
        syntax.source.append(out_, done, std::u16string::npos);
        return define_shared(syntax, piece_groups);
    }

    // Where what is written before a use ends: a step right before a
    // backreference with a callout of its own is left out, as that callout
    // stands where the step did and charges a step and more (the units
    // passed and those it compares), on every way through.
    size_t written_before(const Call& use, size_t done) const {
        static const std::u16string step = [] {
            std::u16string text;
            append_ascii(text, plain_step());
            return text;
        }();
        const bool after_step = use.counted && use.out_at - done >= step.size() &&
                                out_.compare(use.out_at - step.size(), step.size(), step) == 0;
        return after_step ? use.out_at - step.size() : use.out_at;
    }
    // The calls of shared pieces and the backreferences, each a piece too
    // once every group is numbered, in the order they were read. A call
    // writes nothing where it stands, so a call and the reference after it
    // share an offset: only the order they were written in parts them.
    std::vector<Call> pieces_used(PatternSyntax& syntax) {
        std::vector<Call> uses;
        uses.reserve(refs_.size() + calls_.size());
        size_t call = 0;
        for (const Reference& ref : refs_) {
            for (; call < ref.calls_before; ++call) uses.push_back(calls_[call]);
            std::u16string text;
            const bool counted = reference_counted(syntax, ref);
            append_ascii(text, reference_text(syntax, ref, counted));
            uses.push_back({ref.out_at, piece_number(text), counted});
        }
        uses.insert(uses.end(), calls_.begin() + std::ptrdiff_t(call), calls_.end());
        return uses;
    }
    // The matcher's group of each piece used more than once where pieces
    // are shared, after every group of the pattern; 0 for one that stands
    // in place.
    std::vector<uint32_t> shared_groups(const std::vector<Call>& uses) const {
        std::vector<uint32_t> groups(pieces_by_number_.size());
        if (pieces_ == Pieces::kInPlace) return groups;
        for (const Call& use : uses) ++groups[use.piece];
        uint32_t next = uint32_t(captures_.size()) + 1;
        for (uint32_t& group : groups) group = group > 1 ? next++ : 0;
        return groups;
    }
    PatternSyntax define_shared(PatternSyntax& syntax, const std::vector<uint32_t>& groups) const {
        if (std::count(groups.begin(), groups.end(), 0u) == std::ptrdiff_t(groups.size())) return std::move(syntax);
        append_ascii(syntax.source, "(?(DEFINE)");
        for (size_t piece = 0; piece < groups.size(); ++piece)
            if (groups[piece]) syntax.source += u"(" + *pieces_by_number_[piece] + u")";
        syntax.source += u')';
        return std::move(syntax);
    }

    std::string reference_text(PatternSyntax& syntax, const Reference& ref, bool counted) const {
        const uint32_t group = matcher_group(syntax, ref);
        const std::string text = "\\g{" + std::to_string(group) + "}";
        syntax.caseless_references |= ref.ignore_case;
        if (ref.ignore_case) return "(?:(?C\"" + (kCaselessReferenceTag + std::to_string(group)) + "\")(?i:" + text + "))";
        if (counted)
            return "(?:(?C\"" + (kReferenceTag + std::to_string(group)) + "\")" + text + ")";
        return "(?:" + text + ")";
    }

    // Whether a backreference has a callout before it: without regard to
    // case always, else where it may compare more than a few items do.
    bool reference_counted(const PatternSyntax& syntax, const Reference& ref) {
        return ref.ignore_case || (steps_ != Steps::kUncounted && !short_group(matcher_group(syntax, ref)));
    }

    // Whether a group takes no more units than a few items do, so that a
    // backreference to it compares no more than they: written without a
    // shared construct's call or a reference, and of a length the matcher bounds
    // (every alternative of a fixed one, as a lookbehind holds).
    bool short_group(uint32_t group) {
        if (group >= bodies_.size() || bodies_[group].text.empty()) return false;
        const size_t longest = longest_units_of(group);
        return longest != std::u16string::npos && longest <= kStraightItems;
    }
    // A group's longest units, worked out once a reading. A body the matcher
    // cannot measure leaves every body around it unmeasured too, so the
    // groups inside are measured first: one too long for the matcher spares
    // the compiles of every group it stands in.
    size_t longest_units_of(size_t group) {
        if (const auto known = group_longest_.find(group); known != group_longest_.end()) return known->second;
        size_t longest = 0;
        for (size_t inner = bodies_[group].last_inside; inner > group && longest != std::u16string::npos; --inner)
            if (longest_units_of(inner) == std::u16string::npos) longest = std::u16string::npos;
        if (longest != std::u16string::npos) longest = facts_.longest_units(bodies_[group].text);
        return group_longest_.emplace(group, longest).first->second;
    }

    uint32_t matcher_group(const PatternSyntax& syntax, const Reference& ref) const {
        if (!ref.name.empty()) {
            const auto named = syntax.names.find(ref.name);
            if (named == syntax.names.end()) invalid("Reference to undefined group name '" + ref.name + "'.");
            return syntax.groups[named->second];
        }
        if (ref.number < syntax.groups.size() && ref.number > 0) return syntax.groups[ref.number];
        if (ref.written_as_escape && ref.number > 9)
            refuse("the escape \\" + std::to_string(ref.number) + ", which names no group and .NET reads as octal");
        invalid("Reference to undefined group number " + std::to_string(ref.number) + ".");
    }

    const std::u16string& p_;
    const std::string& shown_;
    PatternFacts& facts_;
    size_t at_ = 0;
    std::u16string out_;
    // The high half last written as a literal and where its writing ended.
    char16_t high_ = 0;
    size_t high_written_at_ = std::u16string::npos;
    Options options_;
    std::vector<Frame> frames_;
    std::vector<std::string> captures_;  // in the order they open; a name, or empty
    std::set<std::string> named_;        // the names among them, each once
    std::vector<Reference> refs_;
    // By the matcher's number, each closed group's text written without
    // calls or references, and the last group opened inside it.
    struct Body {
        std::u16string text;
        size_t last_inside = 0;
    };
    std::vector<Body> bodies_;
    std::map<size_t, size_t> group_longest_;  // of each group measured, by its number
    bool last_end_ = false;  // a \G written
    // Where the ')' of a group that opens the pattern ends, and where the
    // unit after it ends when it is written in place next.
    size_t opening_close_ = std::u16string::npos, opening_end_ = std::u16string::npos;
    bool unit_closes_opening_ = false;
    size_t opening_calls_ = 0;
    // Whether a repeat was written for the opening group's being written
    // without its capture, and whether it kept its capture.
    bool opening_relied_ = false, opening_kept_ = false;
    Last last_ = Last::kNothing;
    // Pieces written once, by the number of their group among them, and
    // where each call of one stands.
    Pieces pieces_;
    std::map<std::u16string, size_t> piece_numbers_;
    std::vector<const std::u16string*> pieces_by_number_;
    std::vector<Call> calls_;
    // The budget's callouts: the items tried in a row since the last step,
    // where the last item began and the last step ended, and whether the
    // last item was a group, whose body ends where its ')' stands.
    Steps steps_;
    bool opening_;  // whether the opening group may be written without its capture
    size_t straight_ = 0;
    Place item_{0, 0, 0};
    Place step_end_{0, 0, 0};
    bool last_group_ = false;
    Place body_end_{0, 0, 0};
    // What the current item and the heaviest since the last step weigh
    // at each unit they pass.
    uint64_t item_weight_ = 1;
    uint64_t segment_weight_ = 1;
    // Whether no place the matcher comes back to stands before, on the
    // first way through the pattern; whether it held where the last item
    // began, and where that item's text ended before its quantifier.
    bool leading_ = true;
    bool item_leading_ = true;
    size_t item_text_end_ = 0;
    // The letter of the current item where it is a set escape, and where an
    // item right after a \b that starts the pattern, in no group, begins.
    char16_t item_set_ = 0;
    Place word_start_{std::u16string::npos, 0, 0};
    // A lazy repeat met once an attempt before a unit: its step stands
    // after that unit, where the rest of the pattern goes on.
    bool step_after_unit_ = false;
};

}  // namespace

PatternSyntax read_pattern(const std::u16string& pattern, bool ignore_case, const std::string& shown,
                           PatternFacts& facts, Pieces pieces, Steps steps) {
    PatternReader reader(pattern, ignore_case, shown, facts, pieces, steps);
    PatternSyntax syntax = reader.read();
    if (!reader.read_again()) return syntax;
    return PatternReader(pattern, ignore_case, shown, facts, pieces, steps, false).read();
}

}  // namespace engine
