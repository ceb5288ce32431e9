// Native date and time arithmetic between the fields of Python's datetime
// values and .NET ticks (100 ns units); no Python calls.
#pragma once

#include <cstdint>

constexpr int64_t kTicksPerMicrosecond = 10;
constexpr int64_t kTicksPerSecond = 10000000;
constexpr int64_t kTicksPerMinute = 600000000;
constexpr int64_t kTicksPerHour = 36000000000;
constexpr int64_t kTicksPerDay = 864000000000;
constexpr int64_t kMaxDateTimeTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
constexpr int64_t kMaxTimeSpanMicroseconds = 922337203685477580;

class DateTimeArgBuilder {
public:
    DateTimeArgBuilder() = default;
    explicit DateTimeArgBuilder(int64_t word) { from_ticks(word); }

    // Splits a DateTime word (kind in bits 62 and 63) into the fields.
    void from_ticks(int64_t word);
    // The word of the fields with their kind; false for an invalid date or
    // ticks beyond the DateTime range (then the ticks are written bare).
    bool to_ticks(int64_t* out) const;
    // The fields taken as local time at the given UTC offset, as UTC ticks.
    bool to_utc_ticks(int64_t offset, int64_t* out) const;
    // A time of day shifted by the offset and wrapped into one day.
    void to_time_ticks(int64_t offset, int64_t* out) const;
    bool to_ticks_non_kind(int64_t* out) const;
    static bool is_leap_year(int32_t year);
    int64_t add_shift(int64_t ticks) const;

    int32_t kind = 0;
    int32_t year = 1;
    int32_t month = 1;
    int32_t day = 1;
    int32_t hour = 0;
    int32_t minute = 0;
    int32_t second = 0;
    int32_t microsecond = 0;

    static const int32_t m_days_to_month365[13];
    static const int32_t m_days_to_month366[13];

private:
    bool is_valid_date() const;
    int64_t local_ticks() const;
};

class TimeSpanArgBuilder {
public:
    TimeSpanArgBuilder() = default;
    explicit TimeSpanArgBuilder(int64_t ticks) { from_ticks(ticks); }

    void from_ticks(int64_t ticks);
    // The ticks of the fields; false when the span is outside TimeSpan.
    bool to_ticks(int64_t* out) const;
    bool is_overflow() const;

    int32_t days = 0;
    int32_t seconds = 0;
    int32_t microseconds = 0;

private:
    void normalize();
    // Whole microseconds of the span, the fields normalised first.
    bool total_microseconds(int64_t* out) const;
};
