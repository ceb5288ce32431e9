/*
 * Converts between calendar or duration fields and 64-bit tick counts by integer arithmetic alone.
 * Dates go through a day number counted from 1 January of year 1, with cumulative month tables for
 * common and leap years. The kind travels in the top two bits of the word, above the largest valid
 * tick count. Durations are brought to one sign before their range is checked, and digits below a
 * microsecond are dropped on the way to the fields.
 */
#include "datetime_builders.h"

const int32_t DateTimeArgBuilder::m_days_to_month365[13] = {0,   31,  59,  90,  120, 151, 181,
                                                             212, 243, 273, 304, 334, 365};
const int32_t DateTimeArgBuilder::m_days_to_month366[13] = {0,   31,  60,  91,  121, 152, 182,
                                                             213, 244, 274, 305, 335, 366};

namespace {
constexpr uint64_t kTicksMask = (uint64_t(1) << 62) - 1;
constexpr int64_t kDaysPer400Years = 146097;
constexpr int64_t kDaysPer100Years = 36524;
constexpr int64_t kDaysPer4Years = 1461;
constexpr int64_t kDaysPerYear = 365;
}  // namespace

bool DateTimeArgBuilder::is_leap_year(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t DateTimeArgBuilder::add_shift(int64_t ticks) const {
    // The kind is OR-ed in, so ticks must be non-negative and below 2^62. Kinds 2 and 3 set bit 63
    // and make the word negative.
    return static_cast<int64_t>(static_cast<uint64_t>(ticks) | (static_cast<uint64_t>(kind & 3) << 62));
}

void DateTimeArgBuilder::from_ticks(int64_t word) {
    uint64_t bits = static_cast<uint64_t>(word);
    kind = static_cast<int32_t>(bits >> 62);
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    int64_t n = ticks / kTicksPerDay;
    int64_t y400 = n / kDaysPer400Years;
    n -= y400 * kDaysPer400Years;
    int64_t y100 = n / kDaysPer100Years;
    // Day 146096 divides into four whole centuries, which would give year 401; held at 3, it comes
    // out as 31 December 400.
    if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
    n -= y100 * kDaysPer100Years;
    int64_t y4 = n / kDaysPer4Years;
    n -= y4 * kDaysPer4Years;
    int64_t y1 = n / kDaysPerYear;
    // Day 1460 gives 1460 / 365 = 4; held at 3, the rest is 365, which is 31 December of year 4.
    if (y1 == 4) y1 = 3;  // the last day of a leap year
    n -= y1 * kDaysPerYear;
    year = static_cast<int32_t>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    const int32_t* days = is_leap_year(year) ? m_days_to_month366 : m_days_to_month365;
    int32_t m = 1;
    while (n >= days[m]) ++m;
    month = m;
    day = static_cast<int32_t>(n - days[m - 1] + 1);
    hour = static_cast<int32_t>(ticks / kTicksPerHour % 24);
    minute = static_cast<int32_t>(ticks / kTicksPerMinute % 60);
    second = static_cast<int32_t>(ticks / kTicksPerSecond % 60);
    microsecond = static_cast<int32_t>(ticks / kTicksPerMicrosecond % 1000000);
}

bool DateTimeArgBuilder::is_valid_date() const {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
    const int32_t* days = is_leap_year(year) ? m_days_to_month366 : m_days_to_month365;
    // The month was checked above because it indexes the table. February of a leap year gives 60 -
    // 31 = 29 days.
    return day >= 1 && day <= days[month] - days[month - 1];
}

int64_t DateTimeArgBuilder::local_ticks() const {
    const int32_t* days = is_leap_year(year) ? m_days_to_month366 : m_days_to_month365;
    int64_t y = year - 1;
    // Adds the leap days of the years before this one. For 2000-03-01, y is 1999: 729635 + 499 -
    // 19 + 4 + 60 + 0 = 730179.
    int64_t day_number = y * 365 + y / 4 - y / 100 + y / 400 + days[month - 1] + day - 1;
    int64_t leap_second_safe = second == 60 ? 59 : second;
    return day_number * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
           leap_second_safe * kTicksPerSecond + microsecond * kTicksPerMicrosecond;
}

bool DateTimeArgBuilder::to_ticks_non_kind(int64_t* out) const {
    if (!is_valid_date()) return false;
    *out = local_ticks();
    return *out <= kMaxDateTimeTicks;
}

bool DateTimeArgBuilder::to_ticks(int64_t* out) const {
    if (!to_ticks_non_kind(out)) return false;
    *out = add_shift(*out);
    return true;
}

bool DateTimeArgBuilder::to_utc_ticks(int64_t offset, int64_t* out) const {
    int64_t local = 0;
    if (!to_ticks_non_kind(&local)) return false;
    int64_t utc = local - offset;
    // A value near either end can leave the range: 01:00 on the first day at +02:00 is one hour
    // before tick 0.
    if (utc < 0 || utc > kMaxDateTimeTicks) return false;
    *out = add_shift(utc);
    return true;
}

void DateTimeArgBuilder::to_time_ticks(int64_t offset, int64_t* out) const {
    // The remainder keeps the offset under one day and the added day keeps the sum non-negative.
    // 01:00 at +02:00 gives (1 - 2 + 24) % 24 = 23:00.
    int64_t wrapped = (local_ticks() - offset % kTicksPerDay + kTicksPerDay) % kTicksPerDay;
    *out = add_shift(wrapped);
}

void TimeSpanArgBuilder::from_ticks(int64_t ticks) {
    days = static_cast<int32_t>(ticks / kTicksPerDay);
    // Division truncates towards zero, so the parts of a negative span are all zero or negative:
    // -15000000 ticks become 0 days, -1 second and -500000 microseconds.
    seconds = static_cast<int32_t>(ticks / kTicksPerSecond - int64_t(days) * 86400);
    microseconds = static_cast<int32_t>(ticks / kTicksPerMicrosecond - ticks / kTicksPerSecond * 1000000);
}

void TimeSpanArgBuilder::normalize() {
    days += 1;
    // Python stores -0.5 s as -1 day, 86399 s, 500000 us; this turns it into 0, 0 and -500000.
    int64_t rest = int64_t(seconds) * 1000000 + microseconds - int64_t(86400) * 1000000;
    seconds = static_cast<int32_t>(rest / 1000000);
    microseconds = static_cast<int32_t>(rest % 1000000);
}

bool TimeSpanArgBuilder::total_microseconds(int64_t* out) const {
    TimeSpanArgBuilder span = *this;
    // Without this, a span just inside the lower limit would have its seconds rounded down past
    // -max_seconds and be refused. The copy leaves the caller's fields alone.
    if (span.days < 0) span.normalize();
    int64_t total_seconds = int64_t(span.days) * 86400 + span.seconds;
    constexpr int64_t max_seconds = kMaxTimeSpanMicroseconds / 1000000;
    // Checked in seconds first, since the multiplication below could overflow for the largest day
    // counts.
    if (total_seconds > max_seconds || total_seconds < -max_seconds) return false;
    int64_t total = total_seconds * 1000000 + span.microseconds;
    if (total > kMaxTimeSpanMicroseconds || total < -kMaxTimeSpanMicroseconds) return false;
    *out = total;
    return true;
}

bool TimeSpanArgBuilder::is_overflow() const {
    int64_t total = 0;
    return !total_microseconds(&total);
}

bool TimeSpanArgBuilder::to_ticks(int64_t* out) const {
    int64_t total = 0;
    if (!total_microseconds(&total)) return false;
    *out = total * kTicksPerMicrosecond;
    return true;
}
