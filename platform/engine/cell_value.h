// The value a cell holds and how it reads back as each typed value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "date_time.h"

namespace engine {

// The values of the CellValueType enumeration.
enum class CellValueType : int32_t {
    IsUnknown = 0,
    IsNull = 1,
    IsNumeric = 2,
    IsDateTime = 4,
    IsString = 8,
    IsBool = 16,
    IsError = 32,
};
const char* cell_value_type_name(CellValueType type);

// An error literal such as "#DIV/0!".
struct ErrorValue {
    std::string code;
    bool operator==(const ErrorValue& other) const { return code == other.code; }
};

// std::monostate is the empty value.
using CellValue = std::variant<std::monostate, std::string, int32_t, int64_t, double, bool, DateTime, ErrorValue>;

CellValueType value_type(const CellValue& value);
inline bool is_empty(const CellValue& value) { return std::holds_alternative<std::monostate>(value); }

// The known error literals; null for any other text.
const char* error_literal(std::string_view text);

// What text becomes when the caller asks for conversion, as a spreadsheet
// converts what is typed into a cell: a number (also with group separators,
// the culture's currency symbol before or after it, a percentage as its
// fraction, negative in parentheses, a whole number and a proper fraction
// as "1 1/2"), TRUE or FALSE, a date-time (the ISO and the written forms,
// month names included; a date before the first day of the date system
// stays text, as a spreadsheet keeps it, and 29 February 1900 is the serial
// number 60, which no date-time holds), a time of day (a date-time on
// 0001-01-01, which a cell puts on serial 0 of its date system), hours past
// a day ("25:00") as the number of days they count, an error literal,
// otherwise the text itself. Without `values` numbers, TRUE, FALSE and error
// literals stay text; without `dates`, dates and times.
CellValue convert_text(const std::string& text, bool date1904 = false, bool values = true, bool dates = true);

// Typed reads. Numbers truncate toward zero into integers, booleans count as
// 1 and 0, date-times as serial numbers of the date system, numeric text is
// read as its number; anything else is an InvalidCastException naming the
// value.
int32_t read_int(const CellValue& value, bool date1904 = false);
double read_double(const CellValue& value, bool date1904 = false);
bool read_bool(const CellValue& value);
DateTime read_date_time(const CellValue& value, bool date1904 = false);
// How the cell shows the value: numbers in general format, TRUE/FALSE,
// date-times as yyyy-mm-dd hh:mm:ss of their serial's day in the date
// system (format_serial_date_time), errors as their literal, "" when empty.
std::string read_string(const CellValue& value, bool date1904 = false);

}  // namespace engine
