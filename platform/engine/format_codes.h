// A number format code read into its sections and their tokens, which the
// renderers of numbers (number_format_digits.cpp) and of dates and times
// (number_format_dates.cpp) walk; reading it is format_codes.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::format_codes {

enum class Kind {
    Literal, Digit, Point, Group, Percent, Exponent, Slash, Text, General,
    Year, Month, Day, Hour, Minute, Second, SecondFraction, AmPm, ElapsedHour, ElapsedMinute, ElapsedSecond,
};

struct Token {
    Kind kind;
    std::string text;  // a literal's text, a digit's placeholder, an AM/PM marker as written
    int width = 1;     // the run of a date or time letter; the digits of a second's fraction
};

struct Section {
    std::vector<Token> tokens;
    bool dated = false;
};

inline bool is_date_kind(Kind kind) { return kind >= Kind::Year; }

// Refuses the code, saying what of it the engine does not render.
[[noreturn]] void unrendered(std::string_view code, const std::string& what);

// The first bracket of `code` that colours its text or chooses its section
// by a condition, as written ("[Red]", "[>100]"): what a sheet shows of the
// code beyond its text. Empty for none.
std::string drawn_bracket(std::string_view code);

// The sections of `code` (at most four), each minute told from a month.
std::vector<Section> read_code(std::string_view code);

// A number, not negative, through a section without dates or times.
std::string render_number(std::string_view code, const Section& section, double value);
// A serial number of the date system (1904 when `date1904`) through a
// section that shows dates or times.
std::string render_date(std::string_view code, const Section& section, double serial, bool date1904);

}  // namespace engine::format_codes
