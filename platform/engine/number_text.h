// Numbers as text: how a cell shows them and how text becomes a number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The currency symbol of the culture the engine's workbooks take (en-US):
// what converted text may carry before or after a number.
inline constexpr std::string_view kCurrencySymbol = "$";

// Up to 15 significant digits, as a spreadsheet's general format shows them.
std::string format_general(double value);
// A number as a cell in the general format shows it: format_general's
// digits up to 11 before the point; from 12 on, in scientific notation of
// six significant digits, their trailing zeros dropped ("1.23457E+11",
// "1E+11"), however wide its column.
std::string format_general_shown(double value);
// The shortest text that reads back as the same double.
std::string format_round_trip(double value);

// A strict decimal number: optional sign, digits with an optional fraction,
// optional exponent. Integers without fraction or exponent come back as
// int32 when they fit, as int64 beyond, and as double beyond that.
using ParsedNumber = std::variant<int32_t, int64_t, double>;
std::optional<ParsedNumber> parse_number(std::string_view text);
// The same with the digits before the point in groups of three split by
// commas ("-1,234,567.5"); nothing without a comma or for groups of another size.
std::optional<ParsedNumber> parse_grouped_number(std::string_view text);
// A whole number, a blank and a proper fraction ("1 1/2", "-3 5/16"): its
// value, and how many digits the denominator was written with.
struct MixedFraction {
    double value;
    int32_t denominator_digits;
};
std::optional<MixedFraction> parse_mixed_fraction(std::string_view text);

}  // namespace engine
