// A number format code read into its sections and their tokens, which the
// renderers of numbers (number_format_digits.cpp) and of dates and times
// (number_format_dates.cpp) walk; reading it is format_codes.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::format_codes {

enum class Kind {
    Literal, Fill, Space, Digit, Point, Group, Percent, Exponent, Slash, Text, General,
    Year, Month, Day, Hour, Minute, Second, SecondFraction, AmPm, ElapsedHour, ElapsedMinute, ElapsedSecond,
};

struct Token {
    Kind kind;
    // A literal's text, a digit's placeholder, an AM/PM marker as written;
    // for a fill (*c) or a character's room (_c), what the cell's text shows
    // of it, and the character in `of`.
    std::string text;
    int width = 1;     // the run of a date or time letter; the digits of a second's fraction
    std::string of;
};

struct Section {
    std::vector<Token> tokens;
    bool dated = false;
};

inline bool is_date_kind(Kind kind) { return kind >= Kind::Year; }
// Whether the token shows its `text` as it stands.
inline bool is_literal_kind(Kind kind) { return kind == Kind::Literal || kind == Kind::Fill || kind == Kind::Space; }

// Refuses the code, saying what of it the engine does not render.
[[noreturn]] void unrendered(std::string_view code, const std::string& what);

// The first bracket of `code` that colours its text or chooses its section
// by a condition, as written ("[Red]", "[>100]"): what a sheet shows of the
// code beyond its text. Empty for none.
std::string drawn_bracket(std::string_view code);

// The first token of `code` that a page, printing the cell's text as one
// run, would not draw as a sheet lays it out, as written ("*-", "_)"), and
// what it does ("fills its cell with a repeated character"); empty for none
// and for a code the engine does not render, which its text refuses.
struct UndrawnToken {
    std::string written, does;
};
UndrawnToken undrawn_token(std::string_view code);

// The sections of `code` (at most four), each minute told from a month.
std::vector<Section> read_code(std::string_view code);

// A number, not negative, through a section without dates or times.
std::string render_number(std::string_view code, const Section& section, double value);
// A serial number of the date system (1904 when `date1904`) through a
// section that shows dates or times.
std::string render_date(std::string_view code, const Section& section, double serial, bool date1904);

}  // namespace engine::format_codes
