/*
 * Classifies cell values, converts typed text into them and reads them back as integers, numbers,
 * booleans, date-times or strings. The functions that inspect a value switch on the variant's
 * index, so their case numbers follow the order of the alternatives in CellValue and must change
 * with it. convert_text tries its readings in a fixed order and falls back to the text. The typed
 * reads return a value or throw through cannot_read or truncate_to_int, whose messages show the
 * value by way of read_string.
 */
#include "cell_value.h"

#include <cmath>
#include <limits>
#include <type_traits>

#include "ascii_case.h"
#include "date_text.h"
#include "errors.h"
#include "number_text.h"

namespace engine {
namespace {

const char* const kErrorLiterals[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};

// The message carries both the value and its type, as in "The value 'abc' (IS_STRING) cannot be
// read as an integer".
[[noreturn]] void cannot_read(const CellValue& value, const char* as) {
    fail(exception_types::kInvalidCast, "The value '" + read_string(value) + "' (" +
                                            cell_value_type_name(value_type(value)) + ") cannot be read as " + as);
}

int32_t truncate_to_int(double d, const CellValue& value) {
    // The limits are one wider than the type because truncation drops the fraction: 2147483647.9
    // becomes 2147483647, while 2147483648 is refused. The test must come before the cast, which
    // is undefined in C++ for NaN and for values that do not fit.
    if (std::isnan(d) || d <= double(std::numeric_limits<int32_t>::min()) - 1.0 ||
        d >= double(std::numeric_limits<int32_t>::max()) + 1.0)
        fail(exception_types::kOverflow, "The value '" + read_string(value) + "' is outside the 32-bit integer range");
    return int32_t(d);  // truncates toward zero
}

double number_of(const ParsedNumber& number) {
    return std::visit([](auto v) { return double(v); }, number);
}

std::optional<ParsedNumber> plain_or_grouped(std::string_view text) {
    if (auto number = parse_number(text)) return number;
    return parse_grouped_number(text);
}

ParsedNumber negated(const ParsedNumber& number) {
    return std::visit([](auto v) { return ParsedNumber(-v); }, number);
}

// The culture's currency symbol before the number (after its sign, if any)
// or after it: "$1,234.50", "-$5", "5$".
std::optional<ParsedNumber> amount(std::string_view text) {
    const std::string_view symbol = kCurrencySymbol;
    // The size comparison comes first so that the subtraction after it cannot wrap around when the
    // text is shorter than the symbol.
    if (text.size() > symbol.size() && text.substr(text.size() - symbol.size()) == symbol)
        return plain_or_grouped(trim_spaces(text.substr(0, text.size() - symbol.size())));
    const bool sign = !text.empty() && (text[0] == '-' || text[0] == '+');
    // The flag also serves as an offset of 0 or 1: in "-$5" the symbol is looked for at position 1
    // and the number starts at position 2.
    if (text.substr(sign, symbol.size()) != symbol) return std::nullopt;
    std::optional<ParsedNumber> number = plain_or_grouped(trim_spaces(text.substr(sign + symbol.size())));
    if (!number || !sign) return number;
    return text[0] == '-' ? negated(*number) : *number;
}

// A number as typed into a cell: plain, grouped or with the currency
// symbol; a percentage as its fraction; in parentheses, negative.
std::optional<CellValue> typed_number(std::string_view text, bool in_parentheses = false) {
    const bool signed_text = !text.empty() && (text[0] == '-' || text[0] == '+');
    if (in_parentheses && signed_text) return std::nullopt;  // "(-5)" is no number
    if (auto number = plain_or_grouped(text)) return std::visit([](auto v) { return CellValue(v); }, *number);
    if (auto number = amount(text)) return std::visit([](auto v) { return CellValue(v); }, *number);
    // Dividing by 100.0 makes a percentage a double in each case: "12%" is 0.12 and "200%" is 2.0,
    // not the integer 2.
    if (text.size() > 1 && text.back() == '%')
        if (auto number = plain_or_grouped(trim_spaces(text.substr(0, text.size() - 1))))
            return number_of(*number) / 100.0;
    // The inner text goes through the same steps, so "(5)" is -5 and "(12%)" is -0.12. The flag
    // passed along stops a second pair of parentheses from being unwrapped and refuses a sign
    // inside the first.
    if (!in_parentheses && text.size() > 2 && text.front() == '(' && text.back() == ')')
        if (std::optional<CellValue> inner = typed_number(trim_spaces(text.substr(1, text.size() - 2)), true))
            return std::visit(
                [](auto v) -> CellValue {
                    // The visitor must compile for each alternative of CellValue, and a string has
                    // no minus. A bool has one, but negating it would yield an integer, so it is
                    // kept out explicitly.
                    if constexpr (std::is_arithmetic_v<decltype(v)> && !std::is_same_v<decltype(v), bool>) return -v;
                    else return v;
                },
                *inner);
    return std::nullopt;
}

// A written day as a cell keeps it: a date-time, or the serial number of the
// 29 February 1900 that no date-time holds; nothing for a day the calendar
// or the date system does not have.
std::optional<CellValue> written_date_value(std::string_view text, bool date1904) {
    const std::optional<WrittenDate> written = parse_written_date(text);
    if (!written) return std::nullopt;
    const std::optional<int64_t> serial = serial_of_day(written->year, written->month, written->day, date1904);
    if (!serial) return std::nullopt;
    // A day that no date-time holds stays a number with the time as its fraction: noon on 29
    // February 1900 becomes 60.5.
    if (!date_time_holds_serial(*serial, date1904))
        return double(*serial) + double(written->time) / double(DateTime::kTicksPerDay);
    // The whole serial number gives the day and the time is added in ticks, so the time is not
    // rounded by passing through a double.
    return DateTime::from_ticks(serial_to_date_time(double(*serial), date1904).ticks() + written->time);
}

}  // namespace

const char* cell_value_type_name(CellValueType type) {
    switch (type) {
        case CellValueType::IsUnknown: return "IS_UNKNOWN";
        case CellValueType::IsNull: return "IS_NULL";
        case CellValueType::IsNumeric: return "IS_NUMERIC";
        case CellValueType::IsDateTime: return "IS_DATE_TIME";
        case CellValueType::IsString: return "IS_STRING";
        case CellValueType::IsBool: return "IS_BOOL";
        case CellValueType::IsError: return "IS_ERROR";
    }
    // Reached only by a number cast to the enumeration that matches none of its values.
    return "IS_UNKNOWN";
}

CellValueType value_type(const CellValue& value) {
    switch (value.index()) {
        case 0: return CellValueType::IsNull;
        case 1: return CellValueType::IsString;
        // The three number alternatives share one type, so callers that need the width must look
        // at the index.
        case 2:
        case 3:
        case 4: return CellValueType::IsNumeric;
        case 5: return CellValueType::IsBool;
        case 6: return CellValueType::IsDateTime;
        case 7: return CellValueType::IsError;
    }
    // A variant left valueless by an exception during assignment has no index that matches a case.
    return CellValueType::IsUnknown;
}

const char* error_literal(std::string_view text) {
    for (const char* literal : kErrorLiterals)
        if (equals_ignoring_case(text, literal)) return literal;
    return nullptr;
}

CellValue convert_text(const std::string& text, bool date1904, bool values, bool dates) {
    const std::string_view trimmed = trim_spaces(text);
    if (values) {
        // Numbers are tried before dates, so text that could be read as either becomes a number.
        if (std::optional<CellValue> number = typed_number(trimmed)) return *number;
        if (std::optional<MixedFraction> fraction = parse_mixed_fraction(trimmed)) return fraction->value;
        if (equals_ignoring_case(trimmed, "TRUE")) return true;
        if (equals_ignoring_case(trimmed, "FALSE")) return false;
    }
    if (dates) {
        if (std::optional<CellValue> date = written_date_value(trimmed, date1904)) return *date;
        if (auto time = parse_time_of_day(trimmed)) return DateTime::from_ticks(*time);
        // Hours past a day are a duration: the number of days, which no date-time stands for.
        if (auto elapsed = parse_elapsed_time(trimmed)) return double(*elapsed) / double(DateTime::kTicksPerDay);
    }
    if (values)
        if (const char* literal = error_literal(trimmed)) return ErrorValue{literal};
    // The untrimmed argument is returned, so text that converts to nothing keeps its surrounding
    // spaces.
    return text;
}

int32_t read_int(const CellValue& value, bool date1904) {
    switch (value.index()) {
        case 0: return 0;
        case 1:
            // Stored text goes through parse_number alone, without the grouping, currency,
            // percentage and parentheses steps that convert_text applies.
            if (auto number = parse_number(trim_spaces(std::get<std::string>(value))))
                return truncate_to_int(number_of(*number), value);
            break;
        case 2: return std::get<int32_t>(value);
        // Only magnitudes above 2^53 can be rounded by the cast to double, and those lie far
        // outside the 32-bit range, so the range test stays exact.
        case 3: return truncate_to_int(double(std::get<int64_t>(value)), value);
        case 4: return truncate_to_int(std::get<double>(value), value);
        case 5: return std::get<bool>(value) ? 1 : 0;
        case 6: return truncate_to_int(date_time_to_serial(std::get<DateTime>(value), date1904), value);
    }
    // Text that is no number and error values end here; the call throws, so no return follows.
    cannot_read(value, "an integer");
}

double read_double(const CellValue& value, bool date1904) {
    switch (value.index()) {
        case 0: return 0.0;
        case 1:
            if (auto number = parse_number(trim_spaces(std::get<std::string>(value)))) return number_of(*number);
            break;
        case 2: return std::get<int32_t>(value);
        // Whole numbers above 2^53 may come back rounded to the nearest double.
        case 3: return double(std::get<int64_t>(value));
        case 4: return std::get<double>(value);
        case 5: return std::get<bool>(value) ? 1.0 : 0.0;
        case 6: return date_time_to_serial(std::get<DateTime>(value), date1904);
    }
    cannot_read(value, "a number");
}

bool read_bool(const CellValue& value) {
    switch (value.index()) {
        case 0: return false;
        case 1: {
            // Only the two words count: the text "1" is refused, although the number 1 reads as
            // true.
            const std::string_view text = trim_spaces(std::get<std::string>(value));
            if (equals_ignoring_case(text, "TRUE")) return true;
            if (equals_ignoring_case(text, "FALSE")) return false;
            break;
        }
        case 2: return std::get<int32_t>(value) != 0;
        case 3: return std::get<int64_t>(value) != 0;
        // NaN differs from zero, so it reads as true.
        case 4: return std::get<double>(value) != 0.0;
        case 5: return std::get<bool>(value);
    }
    // Date-times are refused along with errors, although read_int and read_double accept them as
    // serial numbers.
    cannot_read(value, "a boolean");
}

DateTime read_date_time(const CellValue& value, bool date1904) {
    switch (value.index()) {
        case 1:
            if (auto date = parse_date_time(trim_spaces(std::get<std::string>(value)))) return *date;
            break;
        case 2:
        case 3:
        // read_double needs no date system here, since only the number alternatives reach it; the
        // system matters when the serial number becomes a date.
        case 4: return serial_to_date_time(read_double(value), date1904);
        case 6: return std::get<DateTime>(value);
    }
    // Empty values and booleans are refused too, unlike in the other typed reads, which give them
    // a default or a 0 or 1.
    cannot_read(value, "a date-time");
}

std::string read_string(const CellValue& value, bool date1904) {
    switch (value.index()) {
        case 0: return std::string();
        case 1: return std::get<std::string>(value);
        case 2: return std::to_string(std::get<int32_t>(value));
        case 3: return std::to_string(std::get<int64_t>(value));
        case 4: return format_general(std::get<double>(value));
        case 5: return std::get<bool>(value) ? "TRUE" : "FALSE";
        case 6: return format_serial_date_time(std::get<DateTime>(value), date1904);
        case 7: return std::get<ErrorValue>(value).code;
    }
    return std::string();
}

}  // namespace engine
