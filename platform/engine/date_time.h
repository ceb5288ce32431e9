// The .NET date-time word: ticks of 100 ns since 0001-01-01 in bits 0 to 61,
// the kind (unspecified, UTC, local) in bits 62 and 63.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
    static constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
    static constexpr int64_t kMaxTicks = 3155378975999999999LL;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t kTicksPerSecond = 10000000LL;
    static constexpr int64_t kTicksPerDay = 864000000000LL;

    uint64_t word = 0;

    int64_t ticks() const { return int64_t(word & kTicksMask); }
    // Bits 62 and 63; 3 is the local kind with the daylight-saving flag.
    int32_t kind_bits() const { return int32_t(word >> 62); }
    bool operator==(const DateTime& other) const { return word == other.word; }

    // Refuses ticks beyond the last representable instant.
    static DateTime from_word(uint64_t word);
    static DateTime from_ticks(int64_t ticks, int32_t kind_bits = 0);
};

// The moment now in UTC (kind Utc), and a UTC moment on this machine's wall
// clock (kind Unspecified, as a local time reads without its zone).
DateTime utc_now();
DateTime wall_clock_of(DateTime utc);

// Spreadsheet serial numbers: days, the fraction the time. In the 1900
// system 1 is 1900-01-01 and 60 the 29 February 1900 that the system counts
// and the calendar never had, so from 61 on a serial counts from 1899-12-30
// and below 60 from 1899-12-31; in the 1904 system 0 is 1904-01-01. A
// date-time on 0001-01-01 is a time of day alone, as .NET writes one: its
// serial is the fraction of a day.
double date_time_to_serial(DateTime value, bool date1904 = false);
// ArgumentException for a serial outside 0100-01-01 to 9999-12-31 (in the
// 1904 system, before 1904-01-01), and for the 29 February 1900 that no
// date-time can hold.
DateTime serial_to_date_time(double serial, bool date1904 = false);
// Serial 0 of the system, the day a time without a date stands on:
// 1899-12-31 in the 1900 system, which counts from there up to its
// 29 February, and 1904-01-01 in the 1904 system. Read on every date a cell
// keeps, so it is a constant, not a conversion.
inline constexpr int64_t kDayZero1900Ticks = 693594LL * DateTime::kTicksPerDay;
inline constexpr int64_t kFirstDay1904Ticks = 695055LL * DateTime::kTicksPerDay;
inline DateTime serial_day_zero(bool date1904) {
    DateTime zero;
    zero.word = uint64_t(date1904 ? kFirstDay1904Ticks : kDayZero1900Ticks);
    return zero;
}
// A date-time from 1904-01-01 on, which both systems hold as it is: a cell
// need not read its date system to keep one.
inline bool every_date_system_holds(DateTime value) { return value.ticks() >= kFirstDay1904Ticks; }
// Whether date_time_in_system takes the date-time.
inline bool date_system_holds(DateTime value, bool date1904) {
    return value.ticks() < DateTime::kTicksPerDay || value.ticks() >= serial_day_zero(date1904).ticks();
}
// ArgumentOutOfRangeException for a date before the system's day zero.
[[noreturn]] void refuse_before_date_system(DateTime value, bool date1904);
// A date-time as a cell of the system keeps it: a time of day alone stands
// on the system's day zero. ArgumentOutOfRangeException for a date before
// that day, which the system has no serial for.
inline DateTime date_time_in_system(DateTime value, bool date1904) {
    if (value.ticks() < DateTime::kTicksPerDay) {  // a time alone: its day zero is far from the last date
        value.word += serial_day_zero(date1904).word;
        return value;
    }
    if (!date_system_holds(value, date1904)) refuse_before_date_system(value, date1904);
    return value;
}

// The calendar a spreadsheet shows a serial's day in, and the one road
// between its days and serials that the formatter and converted text both
// take: in the 1900 system serial 0 is day 0 of January 1900, 60 is
// 29 February 1900 and the weekdays before 1 March 1900 follow that count
// (serial 1 a Sunday), not the calendar's.
struct SerialDay {
    int32_t year, month, day;
    int32_t weekday;  // 0 is a Sunday
};
// For a serial from 0 to 2958465, the last day, 9999-12-31.
SerialDay serial_day(int64_t serial, bool date1904);
// The serial of a written day, 29 February 1900 included in the 1900
// system; nothing for a day the calendar does not have or one before the
// system's first day, 1 January 1900 or 1904.
std::optional<int64_t> serial_of_day(int64_t year, int64_t month, int64_t day, bool date1904);
// Whether a date-time holds the day of the serial: all but 29 February 1900.
bool date_time_holds_serial(int64_t serial, bool date1904);

// "yyyy-mm-dd hh:mm:ss" with a seven-digit fraction when there is one.
std::string format_date_time(DateTime value);
// The same as a cell of the system shows the date-time: its day is its
// serial's (serial_day), as a date format shows it, so a time alone on the
// 1900 system's day zero shows 1900-01-00; a date-time the system has no
// serial for shows its calendar day.
std::string format_serial_date_time(DateTime value, bool date1904);
// Reads what format_date_time writes, and a bare "yyyy-mm-dd"; the kind is
// unspecified. Nothing for any other text.
std::optional<DateTime> parse_date_time(std::string_view text);

}  // namespace engine
