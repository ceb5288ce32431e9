// What the pattern reader takes of .NET's syntax, as data (regex_syntax.h
// lists it): the escapes, options and units, each with what the matcher
// beneath is written for it. The reader of items (pattern_items.h) reads
// the letters, the translating pass (regex_syntax.cpp) what each is
// written as, and the tests draw their patterns from the same tables
// (velto_standin.pattern_grammar), so that a construct the reader comes
// to take is drawn from the day it is taken.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// .NET's \w, and the joiners its \b counts as word units besides.
inline constexpr std::u16string_view kWordUnits = u"\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";
inline constexpr std::u16string_view kBoundaryUnits = u"\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}\\x{200c}\\x{200d}";
inline constexpr std::u16string_view kSpaceUnits = u"\\x{c}\\x{a}\\x{d}\\x{9}\\x{b}\\x{85}\\p{Z}";

// An escape that stands for a set of units: in a class and outside one.
struct SetEscape {
    char16_t letter;
    std::u16string_view units;  // as a class's members
    bool negated;
    bool shared;                // a class the matcher compiles long, written once where pieces are shared
};
inline constexpr SetEscape kSetEscapes[] = {
    {u'w', kWordUnits, false, true},  {u'W', kWordUnits, true, true},   {u'd', u"\\p{Nd}", false, false},
    {u'D', u"\\p{Nd}", true, false},  {u's', kSpaceUnits, false, true}, {u'S', kSpaceUnits, true, true},
};

// An escape that stands for one unit.
struct UnitEscape {
    char16_t letter;
    char16_t unit;
};
inline constexpr UnitEscape kUnitEscapes[] = {{u'a', 0x07}, {u'e', 0x1B}, {u'f', 0x0C}, {u'n', 0x0A},
                                              {u'r', 0x0D}, {u't', 0x09}, {u'v', 0x0B}};
// An escape that stands for the unit its hexadecimal digits give.
struct HexEscape {
    char16_t letter;
    size_t digits;
};
inline constexpr HexEscape kHexEscapes[] = {{u'x', 2}, {u'u', 4}};

// The escapes that stand for a place between units, outside a class: \b
// and \B by the word units on either side, the others each written as
// kAnchorEscapes writes it.
inline constexpr std::u16string_view kBoundaryEscapes = u"bB";

struct PatternOptions {
    bool ignore_case = false, multiline = false, single_line = false, spaced = false, explicit_capture = false;
};

// The inline options' letters, which .NET takes in either case.
struct OptionLetter {
    char16_t letter;
    bool PatternOptions::*option;
};
inline constexpr OptionLetter kOptionLetters[] = {{u'i', &PatternOptions::ignore_case},
                                                  {u'm', &PatternOptions::multiline},
                                                  {u'n', &PatternOptions::explicit_capture},
                                                  {u's', &PatternOptions::single_line},
                                                  {u'x', &PatternOptions::spaced}};

// What (?x) passes over as white space: not a vertical tab, which .NET
// keeps as itself.
inline constexpr std::u16string_view kSpacedBlanks = u" \t\n\f\r";

// The units that an option turns: the dot with (?s), ^ and $ with (?m),
// where ^ and $ stand at every line feed (after a final one too). Every
// unit is the matcher's \C, as it reads no pair as one character; the
// lookarounds of (?m) are written once where pieces are shared.
struct OptionalUnit {
    char16_t letter;
    bool PatternOptions::*option;
    std::u16string_view with, without;
    bool with_shared = false;
};
inline constexpr OptionalUnit kOptionalUnits[] = {
    {u'.', &PatternOptions::single_line, u"\\C", u"[^\\x{a}]"},
    {u'^', &PatternOptions::multiline, u"(?<![^\\x{a}])", u"(?:\\A)", true},
    {u'$', &PatternOptions::multiline, u"(?![^\\x{a}])", u"(?:\\Z)", true},
};

// An escape that stands for a place between units, outside a class.
struct AnchorEscape {
    char16_t letter;
    std::u16string_view matcher;
};
inline constexpr AnchorEscape kAnchorEscapes[] = {
    {u'A', u"(?:\\A)"},
    {u'z', u"(?:\\z)"},
    {u'Z', u"(?:\\Z)"},  // the matcher's \Z, like .NET's, also stands before a final line feed
    {u'G', u"(?:(?C1))"},  // the callout kLastEndCallout, as .NET's \G is not always the matcher's
};

// .NET's general categories, which \p{..} and \P{..} name.
inline constexpr std::u16string_view kCategories[] = {
    u"L",  u"Lu", u"Ll", u"Lt", u"Lm", u"Lo", u"M",  u"Mn", u"Mc", u"Me", u"N",  u"Nd", u"Nl",
    u"No", u"P",  u"Pc", u"Pd", u"Ps", u"Pe", u"Pi", u"Pf", u"Po", u"S",  u"Sm", u"Sc", u"Sk",
    u"So", u"Z",  u"Zs", u"Zl", u"Zp", u"C",  u"Cc", u"Cf", u"Cs", u"Co", u"Cn"};

template <class Entry, size_t N>
const Entry* find_entry(const Entry (&table)[N], char16_t letter) {
    for (const Entry& entry : table)
        if (entry.letter == letter) return &entry;
    return nullptr;
}

}  // namespace engine
