// A replace's pattern read as .NET reads a regular expression, and written
// again in the syntax of the matcher beneath (pattern_match.h), so that what
// it matches is what .NET's would. Pattern and text are UTF-16 units: `.`
// takes one unit, a pair beyond the first plane is two.
//
// What the reader takes (the tables of escapes, options and units in
// pattern_grammar.h list it as data, and pattern_items.h reads each item
// of it where it stands, for the translating pass and for every look
// ahead of its rewrites alike):
//   anchors      ^ $ \A \Z \z \G \b \B; `$` and `\Z` also before a final
//                line feed; (?m) lets ^ and $ stand at every line feed; \G
//                where the last match ended, also when the next search
//                starts a unit on from a match of no units
//   the dot      every unit but a line feed; (?s) every unit
//   classes      [...] [^...] with ranges, a `]` first taken as itself;
//                [:name:] passed over after a `[` member, as .NET passes it;
//                \w = [\p{L}\p{Mn}\p{Nd}\p{Pc}], \d = \p{Nd},
//                \s = [\f\n\r\t\v\x85\p{Z}], their negations, \p{..} and
//                \P{..} by general category; \b and \B by \w (and the
//                joiners U+200C and U+200D, as .NET's boundary counts them)
//   escapes      \a \b (in a class) \e \f \n \r \t \v \xhh \uhhhh \cX \0oo,
//                and a backslash before any character that is no word's
//                (so \< and \' with no closing mark are themselves)
//   groups       ( ) (?: ) (?<name> ) (?'name' ), numbered as .NET numbers
//                them (unnamed ones first); \1..\9 and higher, \k<n>,
//                \k<name>, \k'n', \k'name', \<n>, \<name>, \'n', \'name';
//                lookarounds (?= ) (?! ) (?<= ) (?<! ), atomic groups (?> ),
//                comments (?# )
//   quantifiers  * + ? {n} {n,} {n,m}, the counts with any leading zeros,
//                each lazy with a `?` after it, comments and (?x)'s white
//                space between them passed over; after any item, a place
//                between units or a lookaround too
//   options      (?imnsx-imnsx) and (?imnsx-imnsx: ) as .NET reads them,
//                letters in either case, a `+` turning on those after it;
//                n is explicit capture; i folds letters by the one fold
//                (letter_case.h); x passes over tab, line feed, form feed,
//                carriage return and space, and # comments
// What .NET reads otherwise, or that the reader does not turn exactly (a
// class less another, balancing groups, conditionals, block names in \p{Is..},
// groups named by a number, a name given twice, nesting past the limit, and,
// in pattern_match.h, a pattern past its length limit or what the matcher
// cannot compile within its size however it is written) is an
// ArgumentException naming the construct and the pattern; so is what .NET
// itself refuses, in .NET's words.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "pattern_facts.h"

namespace engine {

// Each named group's name with its .NET number, looked up by name.
using GroupNames = std::map<std::string, size_t, std::less<>>;

struct PatternSyntax {
    std::u16string source;                               // in the matcher's syntax
    std::vector<uint32_t> groups;                        // by .NET number (0 the match): the matcher's number
    GroupNames names;
    bool caseless_references = false;                    // a backreference compares without regard to case
    // A callout may fail the way on past a repeat (\G's): the one before a
    // backreference without regard to case stands where the matcher makes
    // no repeat possessive, before a backreference.
    bool failing_callouts = false;
    // The matcher's number of an empty group that ends the pattern's first
    // group, which starts where the match does, or stands one unit after
    // its end (`opening_unit`); 0 for none.
    uint32_t opening_group = 0;
    bool opening_unit = false;
};

// How the constructs the matcher compiles long are written (\b, \B, \w, \s
// and their negations, ^ and $ under (?m), a letter without regard to case
// whose partners the matcher takes for more than one item): each in place,
// or, for a pattern whose compiled form would pass what the matcher holds,
// each once in a group of its own that every use calls, so that a pattern
// within the length limit (sheet_limits.h) compiles whatever it holds.
enum class Pieces { kInPlace, kShared };

// The matcher's numbered callout that stands for \G: it holds where the
// last match ended, which the matcher's own \G does not know after a
// match of no units.
constexpr uint32_t kLastEndCallout = 1;
// A step of a search's budget (pattern_match.h), written only where the
// matcher's work can repeat: after a quantifier that can give back or
// take more (but a repeat of one item met once an attempt not where it
// takes a few units at the most, nor where every unit it gives back fails
// at once, before the units it scans past a few dozen, unless it repeats
// a class of many members; elsewhere such a repeat is possessive, a step
// after it; and after the unit or set that follows a lazy one met once an
// attempt, where the rest of the pattern goes on), at the end of each
// alternative of a group and of a repeated group's body, and after every
// few items in a row (never between the halves of a pair), so that no way
// through the pattern does more than a few items' work between two; none
// right before a backreference whose own callout counts it.
constexpr uint32_t kStepCallout = 2;
// The string callouts: before a backreference, its group's number after
// kReferenceTag, or kCaselessReferenceTag where it compares without
// regard to case; before a counted repeat of one item, the steps of the
// units it takes at the least after kLeastUnitsTag, since it may scan them
// and fail in place, passing no callout; before a class of many members,
// the steps of comparing one unit with them, and before the first
// alternative of a group of many, the steps of trying them, the same way;
// and in place of kStepCallout, where a class of many members was tried
// since the last step, the steps each unit passed weighs after
// kWeightedStepTag.
constexpr char kReferenceTag = 'r', kCaselessReferenceTag = 'i', kLeastUnitsTag = 'n', kWeightedStepTag = 'w';

// Whether the steps are written: a bench leaves them out to measure what
// the budget costs; \G and a backreference without regard to case keep
// their callouts either way. Where the pattern is interpreted, a repeat of
// one item met once an attempt that gives back nothing it could use is
// charged the units it scans (kInterpreted): the JIT starts the next
// attempt past what such a repeat took, the interpreter scans them again
// from every place.
enum class Steps { kCounted, kInterpreted, kUncounted };

// `shown` is the pattern as a refusal names it; `facts` what the readings
// of this pattern have asked the matcher already, and their clock.
PatternSyntax read_pattern(const std::u16string& pattern, bool ignore_case, const std::string& shown,
                           PatternFacts& facts, Pieces pieces = Pieces::kInPlace, Steps steps = Steps::kCounted);

}  // namespace engine
