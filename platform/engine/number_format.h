// Number formats: the codes of the built-in formats and the text a value
// shows through a format code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cell_value.h"

namespace engine {

// The code of a built-in number format, 0 to 49; nothing for an id that
// has no code of its own (the ids kept for other locales among them).
std::optional<std::string_view> builtin_number_format(int32_t id);

// Whether the format shows dates or times; a code the engine cannot read
// shows none.
bool is_date_time_format(std::string_view code);

// What a format shows numbers as: the values of the NumberCategoryType
// enumeration. Currencies and percentages are numbers; a code the engine
// cannot read counts as a number too.
enum class NumberCategory : int32_t { General = 0, Text = 1, Number = 2, Date = 3, Time = 4, Fraction = 5, Scientific = 6 };
NumberCategory number_category(std::string_view code);

// The value as the format shows it: numbers and date-times by the section
// their sign picks, text through the text section, booleans and errors as
// they read. Serial numbers are days of the date system (1904 when
// `date1904`); in the 1900 one, 60 shows the 29 February 1900 that the
// system counts. NotSupportedException, naming the code, for a format the
// engine does not render.
std::string format_value(const CellValue& value, std::string_view code, bool date1904 = false);

}  // namespace engine
