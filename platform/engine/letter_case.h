// Letters in any case, as .NET's ordinal comparison without regard to case
// takes them: each code point by its simple uppercase mapping (no mapping
// that makes one letter two, no normalisation: "ß" stays "ß", "ſ" is "S").
// Names that the engine keeps unique (sheets, defined names, tables and
// their columns, named styles) compare so. A byte that is no part of a
// well-formed sequence stays as it is, and so does a kept lone surrogate.
#pragma once

#include <string>
#include <string_view>

namespace engine {

char32_t simple_upper(char32_t cp);
char32_t simple_lower(char32_t cp);

// The text with every letter in upper case: one key for every text that
// same_in_any_case takes for the same.
std::string upper_case(std::string_view text);
// The text with every letter in lower case, for what is shown so.
std::string lower_case(std::string_view text);
bool same_in_any_case(std::string_view a, std::string_view b);
// The same fold over UTF-16 units: a pair folded as its character, a lone
// half kept as itself, and every unit at its place (a letter whose mapping
// would change its number of units stays as it is), so that a key found in
// the folded units stands at the same units of the text.
std::u16string upper_case(std::u16string_view units);

// Every UTF-16 unit that same_in_any_case takes for `unit`, `unit` among
// them, in ascending order: what a pattern matched without regard to case
// lets stand for the unit. The units of a case-less character give only
// the unit itself. The classes are made with the table of cases, at build
// time, so that no first use pays for them.
std::u16string same_letter_units(char16_t unit);
// The low halves that, after `high`, make a character same_in_any_case takes
// for the one `high` and `low` make, `low` among them, in ascending order.
// Every letter beyond the first 65,536 code points has its other case under
// the same high half, so a pair's partners differ in their low half alone.
std::u16string same_letter_lows(char16_t high, char16_t low);
// The units that have another unit in the same case class, in ascending
// order: the only ones a range of units can gain partners by.
std::u16string_view units_with_partners();

// ASCII letters only in lower case, every other byte as it is: for names
// looked up in ASCII tables (file extensions), and for a text whose byte
// positions must stay those of the original.
std::string lower_ascii(std::string_view text);

}  // namespace engine
