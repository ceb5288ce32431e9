/*
 * Converts between tick words, calendar days, spreadsheet serials and ISO text, with whole days as
 * the common ground. The two civil functions count days from 1970-01-01, and the epoch constants
 * shift those counts to 0001-01-01 for ticks or 1899-12-30 for serials. The extra day of the 1900
 * system is put in or taken out at each crossing between days and serials, so those places must
 * agree on the 1 March 1900 boundary. Out-of-range ticks and serials end in fail, while text or
 * written days that do not fit return nullopt.
 */
#include "date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "errors.h"
#include "number_text.h"

namespace engine {
namespace {

// Days between 0001-01-01 and 1970-01-01; between 0001-01-01 and
// 1899-12-30, from which the 1900 system counts from 1 March 1900 on;
// between 1899-12-30 and the 1904 system's day zero; the serials of
// 1 March 1900 and of the 29 February 1900 the 1900 system counts.
constexpr int64_t kUnixEpochDays = 719162;
constexpr int64_t kSerialEpochDays = 693593;
constexpr int64_t kDays1904 = 1462;
constexpr int64_t kFirstMarch1900 = 61;
constexpr int64_t kLeapDay1900 = 60;
constexpr int64_t kTicksPerDay = DateTime::kTicksPerDay;
constexpr int64_t kTicksPerSecond = DateTime::kTicksPerSecond;
// Ties these constants to the literals in the header: 693593 + 1462 is 695055 and 693593 + 1 is
// 693594. Changing one side alone stops the build.
static_assert((kSerialEpochDays + kDays1904) * kTicksPerDay == kFirstDay1904Ticks);
static_assert((kSerialEpochDays + 1) * kTicksPerDay == kDayZero1900Ticks);

// Proleptic Gregorian calendar, days relative to 1970-01-01.
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of its year.
    y -= m <= 2;
    // Rounds down for negative years too, since plain division truncates toward zero; yoe then
    // stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // March becomes month 0 and February month 11. The 153 and 5 reproduce the 31 and 30 day
    // pattern: for April, (153 * 1 + 2) / 5 is 31, the days of March before it.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01.
    return era * 146097 + int64_t(doe) - 719468;
}

// The inverse of days_from_civil, with the same March-based years and 400-year eras; a change to
// one needs the matching change in the other.
void civil_from_days(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: for doe 146096 it gives 145999 / 365 = 399, where without it the year would come out as
    // 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    y += m <= 2;
}

// Up to 1 March 1900 the 1900 system counts one day more than the calendar,
// its 29 February.
bool before_march_1900(double serial, bool date1904) { return !date1904 && serial < double(kFirstMarch1900); }

bool leap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table unchecked.
unsigned days_in_month(int64_t y, unsigned m) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// Reads exactly `width` digits at `pos`.
bool read_digits(std::string_view text, size_t& pos, size_t width, int64_t& out) {
    // On failure pos stays where it was, but out may hold part of a number, so callers must not
    // use it then.
    if (pos + width > text.size()) return false;
    out = 0;
    for (size_t i = 0; i < width; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    pos += width;
    return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

DateTime DateTime::from_word(uint64_t word) {
    if (int64_t(word & kTicksMask) > kMaxTicks)
        fail(exception_types::kArgumentOutOfRange,
             "Ticks " + std::to_string(word & kTicksMask) + " are beyond the last date 9999-12-31");
    DateTime value;
    value.word = word;
    return value;
}

DateTime DateTime::from_ticks(int64_t ticks, int32_t kind_bits) {
    // A negative count has to be refused before the cast below, where its high bits would land in
    // the kind.
    if (ticks < 0 || ticks > kMaxTicks)
        fail(exception_types::kArgumentOutOfRange,
             "Ticks " + std::to_string(ticks) + " are outside the dates 0001-01-01 to 9999-12-31");
    return from_word(uint64_t(ticks) | (uint64_t(kind_bits & 3) << 62));
}

namespace {
constexpr int64_t kUnixEpochTicks = kUnixEpochDays * DateTime::kTicksPerDay;  // where the system clock counts from
}  // namespace

DateTime utc_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // Ten ticks of 100 ns make a microsecond, so the last digit of the ticks is always 0.
    const int64_t ticks = std::chrono::duration_cast<std::chrono::microseconds>(since).count() * 10;
    return DateTime::from_ticks(kUnixEpochTicks + ticks, int32_t(DateTimeKind::Utc));
}

DateTime wall_clock_of(DateTime utc) {
    const int64_t ticks = utc.ticks();
    // Only the offset lookup drops the fraction of a second; the result is built from the full
    // ticks and keeps it.
    const std::time_t seconds = std::time_t((ticks - kUnixEpochTicks) / DateTime::kTicksPerSecond);
    std::tm local{};
    // If the local time cannot be found, the UTC ticks are returned unshifted, with the kind
    // unspecified.
    if (!localtime_r(&seconds, &local)) return DateTime::from_ticks(ticks);
    return DateTime::from_ticks(ticks + int64_t(local.tm_gmtoff) * DateTime::kTicksPerSecond);
}

namespace {

// The serial of the day that many days after 0001-01-01 began. Counted in
// whole days, so that the time of day adds its fraction to an exact number:
// a time on day zero is its fraction alone, as a time typed alone reads.
int64_t serial_of_days(int64_t days, bool date1904) {
    // 1900-01-01 first gives 2 and becomes 1; 28 February gives 60 and becomes 59; 1 March gives
    // 61 and stays. No day yields 60.
    const int64_t serial = days - kSerialEpochDays - (date1904 ? kDays1904 : 0);
    // Before 1 March 1900 the 1900 system is one day behind: it counts a 29 February.
    return before_march_1900(double(serial), date1904) ? serial - 1 : serial;
}

// "yyyy-mm-dd hh:mm:ss" with a seven-digit fraction when there is one; the
// day as given (day 0 of January 1900 included), the time from its ticks.
std::string written_date_time(int64_t y, unsigned m, unsigned d, int64_t time_ticks) {
    const int64_t seconds = time_ticks / kTicksPerSecond;
    const int64_t fraction = time_ticks % kTicksPerSecond;
    char buffer[64];
    int n = std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u %02lld:%02lld:%02lld", (long long)y, m, d,
                          (long long)(seconds / 3600), (long long)(seconds / 60 % 60), (long long)(seconds % 60));
    // Padded to seven digits, so half a second, 5000000 ticks, reads ".5000000" and a single tick
    // ".0000001".
    if (fraction != 0) std::snprintf(buffer + n, sizeof buffer - size_t(n), ".%07lld", (long long)fraction);
    return buffer;
}

}  // namespace

double date_time_to_serial(DateTime value, bool date1904) {
    // A time alone must not go through the epoch shift, which would make it a large negative
    // serial; 06:00 gives 0.25.
    if (value.ticks() < kTicksPerDay) return double(value.ticks()) / double(kTicksPerDay);
    const int64_t days = value.ticks() / kTicksPerDay;
    return double(serial_of_days(days, date1904)) + double(value.ticks() % kTicksPerDay) / double(kTicksPerDay);
}

DateTime serial_to_date_time(double serial, bool date1904) {
    // The range that spreadsheet serial numbers cover: 0100-01-01 to 9999-12-31.
    const double shift = date1904 ? double(kDays1904) : 0.0;
    // The comparison is written as a negation so that NaN, which fails every comparison, is
    // refused as well. Adding the shift lets one pair of bounds serve both systems.
    if (!(serial + shift > -657435.0 && serial + shift < 2958466.0) || (date1904 && serial < 0.0))
        fail(exception_types::kArgument, "The number " + std::to_string(serial) + " is no valid date serial number");
    // The whole span from 60 up to 61 is refused, times of day on that day included.
    if (!date1904 && serial >= double(kLeapDay1900) && serial < double(kFirstMarch1900))
        fail(exception_types::kArgument, "The serial number " + format_general(serial) +
                                             " is 29 February 1900, a day the 1900 date system counts and no "
                                             "date-time holds");
    // Serial 1 becomes 2, which is 1900-01-01 counted from 1899-12-30. Serial 0.25 becomes 06:00
    // on 1899-12-31, not a time on 0001-01-01, and converts back to 0.25.
    const double days = before_march_1900(serial, date1904) ? serial + 1.0 : serial + shift;
    // A fraction of a day is seldom exact in binary, so it is rounded to the nearest tick, not cut
    // off.
    const double ticks = std::round(days * double(kTicksPerDay)) + double(kSerialEpochDays * kTicksPerDay);
    return DateTime::from_ticks(int64_t(ticks));
}

void refuse_before_date_system(DateTime value, bool date1904) {
    fail(exception_types::kArgumentOutOfRange, "The date " + format_date_time(value).substr(0, 10) + " is before " +
                                                   format_date_time(serial_day_zero(date1904)).substr(0, 10) +
                                                   ", the first day of the " + (date1904 ? "1904" : "1900") +
                                                   " date system");
}

// The serial must not be negative, or the remainder could give a negative weekday. In the 1900
// system serial 1 gives 7 % 7 = 0, a Sunday, and serial 61 gives 67 % 7 = 4, a Thursday.
SerialDay serial_day(int64_t serial, bool date1904) {
    // 1904-01-01 was a Friday; the 1900 system takes 1900-01-01 for a Sunday.
    const int32_t weekday = int32_t((serial + (date1904 ? 5 : 6)) % 7);
    // Serials 0 and 60 are answered first because the calendar has no such days: the conversion
    // below would return 1899-12-31 and 1900-03-01.
    if (!date1904 && serial == 0) return {1900, 1, 0, weekday};
    if (!date1904 && serial == kLeapDay1900) return {1900, 2, 29, weekday};
    const int64_t day_zero = date1904 ? kDays1904 : before_march_1900(double(serial), false) ? 1 : 0;
    int64_t y;
    unsigned m, d;
    civil_from_days(kSerialEpochDays + day_zero + serial - kUnixEpochDays, y, m, d);
    return {int32_t(y), int32_t(m), int32_t(d), weekday};
}

std::optional<int64_t> serial_of_day(int64_t year, int64_t month, int64_t day, bool date1904) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return std::nullopt;
    // Must come before the month length check, which would refuse the day since 1900 is no leap
    // year.
    if (!date1904 && year == 1900 && month == 2 && day == 29) return kLeapDay1900;
    if (day > int64_t(days_in_month(year, unsigned(month)))) return std::nullopt;
    int64_t serial = days_from_civil(year, unsigned(month), unsigned(day)) + kUnixEpochDays - kSerialEpochDays -
                     (date1904 ? kDays1904 : 0);
    if (before_march_1900(double(serial), date1904)) --serial;
    // 1899-12-31 comes out as serial 0 and is refused in the 1900 system, while 0 is the valid
    // first day in the 1904 system.
    if (serial < (date1904 ? 0 : 1)) return std::nullopt;
    return serial;
}

bool date_time_holds_serial(int64_t serial, bool date1904) { return date1904 || serial != kLeapDay1900; }

std::string format_date_time(DateTime value) {
    const int64_t ticks = value.ticks();
    int64_t y;
    unsigned m, d;
    civil_from_days(ticks / kTicksPerDay - kUnixEpochDays, y, m, d);
    return written_date_time(y, m, d, ticks % kTicksPerDay);
}

std::string format_serial_date_time(DateTime value, bool date1904) {
    const int64_t serial = serial_of_days(value.ticks() / kTicksPerDay, date1904);
    // serial_day takes no negative serial, so those dates keep their calendar day. From serial 0
    // on the system's own day is shown: 06:00 on 1899-12-31 reads 1900-01-00 06:00:00.
    if (value.ticks() < kTicksPerDay || serial < 0) return format_date_time(value);
    const SerialDay day = serial_day(serial, date1904);
    return written_date_time(day.year, unsigned(day.month), unsigned(day.day), value.ticks() % kTicksPerDay);
}

std::optional<DateTime> parse_date_time(std::string_view text) {
    size_t pos = 0;
    int64_t y, mo, d, h = 0, mi = 0, s = 0, fraction = 0;
    if (!read_digits(text, pos, 4, y) || !expect(text, pos, '-') || !read_digits(text, pos, 2, mo) ||
        !expect(text, pos, '-') || !read_digits(text, pos, 2, d))
        return std::nullopt;
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > int64_t(days_in_month(y, unsigned(mo)))) return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        ++pos;
        if (!read_digits(text, pos, 2, h) || !expect(text, pos, ':') || !read_digits(text, pos, 2, mi) ||
            !expect(text, pos, ':') || !read_digits(text, pos, 2, s))
            return std::nullopt;
        if (h > 23 || mi > 59 || s > 59) return std::nullopt;
        if (pos < text.size()) {
            if (!expect(text, pos, '.')) return std::nullopt;
            // All the remaining text is taken as the fraction, so anything trailing makes
            // read_digits fail. Seven digits is the limit because a tick is the seventh decimal.
            size_t digits = text.size() - pos;
            if (digits < 1 || digits > 7 || !read_digits(text, pos, digits, fraction)) return std::nullopt;
            // Scales a short fraction to ticks: ".25" is read as 25 and becomes 2500000.
            for (size_t i = digits; i < 7; ++i) fraction *= 10;
        }
    }
    const int64_t days = days_from_civil(y, unsigned(mo), unsigned(d)) + kUnixEpochDays;
    const int64_t ticks = days * kTicksPerDay + ((h * 60 + mi) * 60 + s) * kTicksPerSecond + fraction;
    DateTime value;
    // Stored without from_word because the checks above bound the ticks: the latest text accepted,
    // 9999-12-31 23:59:59.9999999, is exactly kMaxTicks.
    value.word = uint64_t(ticks);
    return value;
}

}  // namespace engine
