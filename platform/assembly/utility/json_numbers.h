// JSON numbers both ways, so that a number comes back as it went: the export
// writes each as the shortest text that reads back to it, and the import
// reads each from its text, a whole number as that number and any other by
// the double nearest it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace standin {

// What a number's text reads as: the whole number, the double, or why no
// cell holds it.
enum class NumberRefusal { kBeyond, kInexact };
using JsonNumber = std::variant<int64_t, double, NumberRefusal>;

// `word` is a number JSON's grammar takes. A whole number within 64 bits is
// that number, one past them a double only where the double is that number
// exactly (kInexact where none is); a fraction or exponent is the double
// nearest it, zero or a subnormal where it is too small and kBeyond where it
// passes a double's range.
JsonNumber read_json_number(std::string_view word);

// The text with each number the reader refuses as too big, for all that its
// value may be small (0e309, or a few hundred digits and an exponent that
// brings them back), written as a number of the same length that the reader
// takes, so that the places in it stay those of the text: each such number
// is then read from the text itself by read_json_number. What is no number
// in JSON's grammar stays as it was, for the reader to refuse.
std::string reader_numbers(const std::string& text);

// A double as the shortest text that reads back to it, with a point where it
// would read as a whole number, so that it comes back a double: -0.0 keeps
// its sign.
std::string json_double_text(double value);

}  // namespace standin
