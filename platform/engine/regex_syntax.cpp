#include "regex_syntax.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "errors.h"
#include "letter_case.h"
#include "pattern_items.h"
#include "pattern_match.h"
#include "sheet_limits.h"
#include "utf8_text.h"

namespace engine {
namespace {

// ---- what the matcher is written for it -------------------------------------------

using Options = PatternOptions;
static_assert(kLastEndCallout == 1);  // the callout kAnchorEscapes writes for \G

// \b and \B: a place where a word unit (kBoundaryUnits) stands on one side
// only, or on both sides or neither.
std::u16string boundary(bool between) {
    const std::u16string word = u"[" + std::u16string(kBoundaryUnits) + u"]";
    const std::u16string after = u"(?<=" + word + u")", not_after = u"(?<!" + word + u")";
    const std::u16string before = u"(?=" + word + u")", not_before = u"(?!" + word + u")";
    return between ? u"(?:" + after + not_before + u"|" + not_after + before + u")"
                   : u"(?:" + after + before + u"|" + not_after + not_before + u")";
}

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
// (repeat_steps).
constexpr uint64_t kFewUnits = 64;
// A group's body written longer than a pattern may be is taken for one
// that compares more than a few items, unmeasured: a reference to it keeps
// its callout, which costs a step, where measuring it would compile the
// whole body again for every reading.
constexpr size_t kMeasuredBody = size_t(limits::kPatternLength.most);

// The matcher's class of a set escape, outside a class.
std::u16string set_class(const SetEscape& set) {
    return (set.negated ? u"[^" : u"[") + std::u16string(set.units) + u"]";
}

// ---- the reader ------------------------------------------------------------------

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

class PatternReader {
public:
    PatternReader(const PatternItems& items, const std::u16string& pattern, bool ignore_case, const std::string& shown,
                  PatternFacts& facts, Pieces pieces, Steps steps, bool opening = true)
        : items_(items), p_(pattern), shown_(shown), facts_(facts), pieces_(pieces), steps_(steps), opening_(opening) {
        options_.ignore_case = ignore_case;
    }
    // Whether a repeat was written for the matcher's passing over what it
    // scanned inside a group that opens the pattern, which then kept its
    // capture: the pattern is read again without that.
    bool read_again() const { return opening_relied_ && opening_kept_; }

    // Each item as the items' reader reads it, written as the matcher's.
    PatternSyntax read() {
        facts_.check_time();  // every reading of the pattern, each on the clock as it starts
        while (true) {
            skip_blanks();
            if (at_ >= p_.size()) break;
            const PatternItem item = items_.item_at(at_, options_);
            switch (item.kind) {
                case ItemKind::kFault: raise(item.fault);
                case ItemKind::kClose: close_group(); break;
                case ItemKind::kAlternative: alternative(); break;
                case ItemKind::kQuantifier: quantifier(item.quantifier); break;
                default: begin_item(), write_item(item);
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
        // Where it opens in the pattern and where its `)` stands, whether a
        // quantifier follows it, and where the item after that stands: its
        // item's, as the items' reader read it where it opened.
        size_t opened = 0, close = std::u16string::npos;
        bool repeated = false;
        size_t next = std::u16string::npos;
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
    // What the items' reader refused, where it stood.
    [[noreturn]] void raise(const ItemFault& fault) {
        at_ = fault.at;
        if (fault.refused) refuse(fault.reason);
        invalid(fault.reason);
    }

    void skip_blanks() {
        at_ = items_.next_item(at_, options_);
        if (items_.comment_at(at_)) at_ = p_.size(), invalid("Unterminated (?#...) comment.");
    }

    void write_item(const PatternItem& item) {
        at_ = item.end;
        item_place_ = takes_no_units(item);
        switch (item.kind) {
            case ItemKind::kGroup:
            case ItemKind::kLookaround: return open_group(item);
            case ItemKind::kOptions:
                options_ = item.inner;
                last_ = Last::kNothing;
                return;
            case ItemKind::kClass: return write_class(item.members);
            case ItemKind::kUnit:
                write_unit(item.unit);
                last_ = Last::kAtom;
                return;
            case ItemKind::kDot:
            case ItemKind::kLineAnchor: {
                const OptionalUnit& meta = *find_entry(kOptionalUnits, item.kind == ItemKind::kDot ? u'.' : item.unit);
                if (options_.*meta.option) return shared_atom(meta.with, meta.with_shared);
                return atom(meta.without);
            }
            case ItemKind::kBoundary: {
                const bool opening = item.unit == u'b' && item_ == Place{0, 0, 0};  // in no group, which a repeat could enter again
                shared_atom(boundary(item.unit == u'b'), true);
                if (opening) word_start_ = here();
                return;
            }
            case ItemKind::kAnchor:
                last_end_ |= item.unit == u'G';
                return atom(find_entry(kAnchorEscapes, item.unit)->matcher);
            case ItemKind::kSet: {
                const SetEscape& set = *find_entry(kSetEscapes, item.unit);
                item_set_ = set.letter;
                return shared_atom(set_class(set), set.shared);
            }
            case ItemKind::kCategory: return atom(item.category);
            case ItemKind::kReference: return reference(item.name, item.number, item.escape);
            default: return;  // read() takes the others
        }
    }

    // One unit as itself, or without regard to case as every unit of its
    // class; a low half written right after a high one, as the other low
    // halves that make a character of the same class with it, so that a
    // letter beyond the first plane folds as the one fold takes it while
    // a quantifier after it still repeats its low half alone.
    void write_unit(char16_t unit) {
        const bool after_high = options_.ignore_case && is_low_surrogate(unit) && high_written_at_ == out_.size();
        const std::u16string same = after_high ? same_letter_lows(high_, unit)
                                    : options_.ignore_case ? same_letter_units(unit) : std::u16string();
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
        PatternItem next;
        Options options;
        size_t open;
        if (!after_closing_groups(next, options, open) || !pattern_ends_at(next, open)) step();
    }
    void atom(std::u16string_view text) { shared_atom(text, false); }
    void shared_atom(std::u16string_view text, bool shared) {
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
        item_place_ = false;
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
    // The item after the groups that close here, unrepeated and of one way
    // through, with the options and the groups still open there; false
    // where another construct stands first.
    bool after_closing_groups(PatternItem& next, Options& options, size_t& open) const {
        open = frames_.size();
        options = options_;
        for (size_t at = items_.next_item(at_, options);; at = frame_after(frames_[open], options)) {
            next = items_.item_at(at, options);
            if (next.kind != ItemKind::kClose || open == 0) return true;
            const Frame& frame = frames_[--open];
            if (frame.alternatives || frame.lookaround || frame.repeated || frame.close != at) return false;
        }
    }
    static size_t frame_after(const Frame& frame, Options& options) {
        options = frame.saved;
        return frame.next;
    }
    // Whether the pattern, or its first alternative, ends at `next`, with
    // `open` groups still open there.
    static bool pattern_ends_at(const PatternItem& next, size_t open) {
        return next.kind == ItemKind::kEnd || (next.kind == ItemKind::kAlternative && open == 0);
    }
    // Whether the next item is a unit, unrepeated and no half of a pair, or
    // a set escape (\s, \d, \w and their negations) unrepeated, which the
    // matcher compares at once as it does a unit, with only such groups
    // closing before it.
    bool plain_unit_follows() const {
        PatternItem next;
        Options options;
        size_t open;
        if (!after_closing_groups(next, options, open) || next.quantifier.present) return false;
        return next.kind == ItemKind::kSet || (next.kind == ItemKind::kUnit && !is_surrogate(next.unit));
    }
    static bool is_surrogate(char16_t unit) { return is_high_surrogate(unit) || is_low_surrogate(unit); }
    // The units an item takes where it is a unit, or \s or \d, under the
    // options it stands in; none for any other.
    static std::u16string units_of(const PatternItem& item, const Options& options) {
        if (item.kind == ItemKind::kSet && (item.unit == u's' || item.unit == u'd')) return std::u16string(set_units(item.unit));
        if (item.kind != ItemKind::kUnit) return {};
        std::u16string units(1, item.unit);
        if (options.ignore_case) units += same_letter_units(item.unit);
        return units;
    }
    // The units of \s or \d.
    static std::u16string_view set_units(char16_t letter) { return letter == u's' ? space_units() : digit_units(); }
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
    // unrepeated between, past what may take nothing there. Each unit it
    // gives back then fails at once, and what follows it is tried once an
    // attempt, so the repeats of this kind scan no more than the text left
    // an attempt and need no callout.
    bool ends_possessive(size_t text_end) {
        // a piece called, a reference, or a class written as alternatives
        // that may take the same unit two ways; and a place between units,
        // which gives back none, and whose repeat, possessive, the matcher
        // takes for required when it makes the repeat before it possessive
        // in turn
        const std::u16string_view item = std::u16string_view(out_).substr(item_.out, text_end - item_.out);
        if (item_.calls != calls_.size() || item_.refs != refs_.size() || item.find(u'|') != item.npos || item_place_)
            return false;
        PatternItem next;
        Options options;
        size_t open;
        if (!after_closing_groups(next, options, open)) return false;
        // Past items that may take nothing: a repeat of units the item
        // never takes, empty wherever a unit the item gave back stands, and
        // a place between units, which takes none (no more of them than a
        // step's items, or a row of thousands is read again from each of
        // them, and each unit asked of each item before it). Into a
        // lookahead of one way, whose first item fails where what follows
        // the repeat does.
        bool ahead = false;
        for (size_t passed = 0;; ++passed) {
            if (!ahead && pattern_ends_at(next, open)) return true;
            if (passed > kStraightItems) return false;
            const std::u16string units = units_of(next, options);
            if (next.quantifier.optional()) {
                if (!takes_no_units(next) && (units.empty() || facts_.takes_any_unit(item, units))) return false;
                if (next.next == std::u16string::npos) return false;  // a lookahead nothing closes
                next = items_.item_at(next.next, options);
            } else if (!ahead && next.kind == ItemKind::kLookaround && next.ahead && !next.negative && next.one_way) {
                ahead = true;
                next = items_.item_at(items_.next_item(next.end, options), options);
            } else if (!units.empty()) {
                return !facts_.takes_any_unit(item, units);
            } else if (next.kind == ItemKind::kSet) {
                return set_fails_repeat(next);
            } else {
                // the end of the text, or of a line, where the item never takes a line feed
                const bool at_end = (next.kind == ItemKind::kLineAnchor && next.unit == u'$') ||
                                    (next.kind == ItemKind::kAnchor && (next.unit == u'z' || next.unit == u'Z'));
                return at_end && !facts_.takes_any_unit(item, u"\n");
            }
        }
    }
    // Whether an item stands for a place between units.
    static bool takes_no_units(const PatternItem& item) {
        return item.kind == ItemKind::kLineAnchor || item.kind == ItemKind::kAnchor || item.kind == ItemKind::kBoundary ||
               item.kind == ItemKind::kLookaround;
    }
    // Whether a set escape taking one unit at the least takes none of the
    // units of the repeat of \s or \d just written, whose units are few
    // where the set's may be many.
    bool set_fails_repeat(const PatternItem& set) {
        if (item_set_ != u's' && item_set_ != u'd') return false;
        return !facts_.takes_any_unit(set_class(*find_entry(kSetEscapes, set.unit)), set_units(item_set_));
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
    void quantifier(const Quantifier& quantifier) {
        using Fault = Quantifier::Fault;
        if (quantifier.fault == Fault::kPastInt32)
            invalid("Quantifier and capture group numbers must be less than or equal to Int32.MaxValue.");
        if (quantifier.fault == Fault::kReversed) invalid("Illegal {x,y} with x > y.");
        if (quantifier.fault == Fault::kPastMostRepeat) refuse("a repeat count above " + std::to_string(kMostRepeat));
        const std::u16string text = p_.substr(quantifier.at, quantifier.text_end - quantifier.at);
        const std::string shown = utf8_of(text);
        if (last_ == Last::kNothing) invalid("Quantifier '" + shown + "' following nothing.");
        if (last_ == Last::kQuantifier) invalid("Nested quantifier '" + shown + "'.");
        at_ = quantifier.text_end;
        item_text_end_ = out_.size();
        out_ += text;
        skip_blanks();
        if (quantifier.lazy) at_ = quantifier.end, out_ += u'?';
        skip_blanks();
        repeat_steps(quantifier.least, quantifier.most, quantifier.lazy);  // after the lazy mark, where the matcher comes back to
        last_ = Last::kQuantifier;
        last_group_ = false;
    }

    // ---- groups ----
    void push(const PatternItem& group) {
        if (frames_.size() >= size_t(limits::kPatternNesting.most))
            refuse("groups nested deeper than " + std::to_string(limits::kPatternNesting.most));
        frames_.push_back({options_, straight_, false, group.kind == ItemKind::kLookaround});
        Frame& frame = frames_.back();
        frame.open_at = out_.size();
        frame.opened = group.at;
        frame.close = group.close;
        frame.repeated = group.quantifier.present;
        frame.next = group.next;
        options_ = group.inner;
        out_ += group.opening;
        frame.body_at = out_.size();
        frame.calls_at = calls_.size();
        frame.refs_at = refs_.size();
        last_ = Last::kNothing;
    }
    void open_group(const PatternItem& group) {
        if (!group.capture) return push(group);
        if (!group.name.empty() && !named_.insert(group.name).second) refuse("the group name '" + group.name + "' given twice");
        captures_.push_back(group.name);
        push(group);
        frames_.back().capture = captures_.size();
    }

    void close_group() {
        if (frames_.empty()) invalid("Too many )'s.");
        facts_.check_time();
        ++at_;
        if (frames_.back().alternatives) step();
        const Frame& frame = frames_.back();
        measure(frame);
        weigh_ways(frame);
        options_ = frame.saved;
        // nothing written or called before it
        const bool opening = frame.capture == 1 && frame.body_at == 1 && frame.calls_at == 0 && frame.refs_at == 0 &&
                             frames_.size() == 1 && captures_.size() == 1;
        // the item after it, where no quantifier follows, as the frame's own
        // item read it
        const bool unrepeated = frame.close == at_ - 1 && !frame.repeated;
        const size_t next = frame.next;
        frames_.pop_back();
        body_end_ = here();
        if (opening && unrepeated) {
            opening_close_ = opening_end_ = out_.size() + 1;
            const PatternItem unit = items_.item_at(next, options_);
            if (unit.kind == ItemKind::kUnit && !unit.quantifier.present && !is_surrogate(unit.unit))
                unit_closes_opening_ = true, opening_calls_ = calls_.size();
        }
        out_ += u')';
        last_ = Last::kAtom;
        last_group_ = true;
    }
    // The longest units of a group that a backreference compares by units,
    // where the budget counts them, worked out as it closes; nothing of a
    // group is kept for one that asks nothing of it. A body the matcher
    // cannot measure leaves every body around it unmeasured too, so a group
    // too long for the matcher spares the compiles of every group it
    // stands in; a body written without a shared construct's call or a
    // reference, within kMeasuredBody, is measured.
    void measure(const Frame& frame) {
        if (!frame.capture || steps_ == Steps::kUncounted || !items_.compared_by_reference(frame.opened)) return;
        size_t longest = 0;
        for (auto inner = group_longest_.upper_bound(frame.capture); inner != group_longest_.end(); ++inner)
            if (inner->second == std::u16string::npos) longest = std::u16string::npos;
        const bool measured = frame.calls_at == calls_.size() && frame.refs_at == refs_.size() &&
                              out_.size() - frame.body_at <= kMeasuredBody;
        if (!measured) longest = std::u16string::npos;
        if (longest != std::u16string::npos) longest = facts_.longest_units(std::u16string_view(out_).substr(frame.body_at));
        group_longest_[frame.capture] = longest;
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

    // ---- backreferences ----
    void reference(const std::string& name, size_t number, bool escape) {
        high_written_at_ = std::u16string::npos;
        refs_.push_back({out_.size(), calls_.size(), name, number, options_.ignore_case, escape});
        last_ = Last::kAtom;
    }

    // ---- classes ----
    // The ranges and sets as the matcher's class members, and how many it
    // compares a unit with one by one (the units below 256 it looks up at
    // once); without regard to case the ranges gain the partners of their
    // units. The ranges are written each once, those that meet or overlap
    // as one, so that a class of the same range many times, or of letters
    // whose partners run together, is written as short as its units allow.
    std::u16string members(const ClassItems& items, size_t& count) const {
        std::vector<std::pair<char16_t, char16_t>> ranges = merged(items.ranges);
        if (options_.ignore_case) {
            const std::u16string_view partnered = units_with_partners();
            for (size_t i = 0, own = ranges.size(); i < own; ++i) {
                const auto [least, most] = ranges[i];
                for (auto it = std::lower_bound(partnered.begin(), partnered.end(), least); it != partnered.end() && *it <= most; ++it)
                    for (char16_t partner : same_letter_units(*it)) ranges.push_back({partner, partner});
            }
            ranges = merged(std::move(ranges));
        }
        std::u16string out;
        count = items.complements.size() + size_t(std::count(items.sets.begin(), items.sets.end(), u'\\'));
        for (const auto& [least, most] : ranges) {
            count += most >= 0x100;
            append_unit(out, least);
            if (most != least) out += u'-', append_unit(out, most);
        }
        return out + items.sets;
    }
    static std::vector<std::pair<char16_t, char16_t>> merged(std::vector<std::pair<char16_t, char16_t>> ranges) {
        std::sort(ranges.begin(), ranges.end());
        size_t kept = 0;
        for (const auto& range : ranges) {
            if (kept && uint32_t(range.first) <= uint32_t(ranges[kept - 1].second) + 1)
                ranges[kept - 1].second = std::max(ranges[kept - 1].second, range.second);
            else
                ranges[kept++] = range;
        }
        ranges.resize(kept);
        return ranges;
    }

    // A class of sets whose complement it holds (\W, \S) as the matcher has
    // no such member: an alternation of classes, or lookaheads for [^...].
    void write_class(const ClassItems& items) {
        facts_.check_time();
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
    bool reference_counted(const PatternSyntax& syntax, const Reference& ref) const {
        return ref.ignore_case || (steps_ != Steps::kUncounted && !short_group(matcher_group(syntax, ref)));
    }

    // Whether a group takes no more units than a few items do, so that a
    // backreference to it compares no more than they: written without a
    // shared construct's call or a reference, and of a length the matcher bounds
    // (every alternative of a fixed one, as a lookbehind holds), as measure()
    // found it.
    bool short_group(uint32_t group) const {
        const auto longest = group_longest_.find(group);
        return longest != group_longest_.end() && longest->second <= kStraightItems;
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

    const PatternItems& items_;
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
    bool item_place_ = false;  // whether the current item stands for a place between units
    Place word_start_{std::u16string::npos, 0, 0};
    // A lazy repeat met once an attempt before a unit: its step stands
    // after that unit, where the rest of the pattern goes on.
    bool step_after_unit_ = false;
};

}  // namespace

PatternSyntax read_pattern(const std::u16string& pattern, bool ignore_case, const std::string& shown,
                           PatternFacts& facts, Pieces pieces, Steps steps) {
    const PatternItems items(pattern, ignore_case);
    // the first reading gone before the second starts, with all it wrote
    bool again;
    {
        PatternReader reader(items, pattern, ignore_case, shown, facts, pieces, steps);
        PatternSyntax syntax = reader.read();
        if (!(again = reader.read_again())) return syntax;
    }
    return PatternReader(items, pattern, ignore_case, shown, facts, pieces, steps, false).read();
}

}  // namespace engine
