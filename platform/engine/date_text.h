// Dates and times as people write them, beside the ISO form that
// parse_date_time reads: what a cell's converted text becomes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "date_time.h"

namespace engine {

// "h:mm", "h:mm:ss" or "h:mm:ss.f", with an optional " AM" or " PM" (any
// case): the ticks since midnight. Nothing for any other text.
std::optional<int64_t> parse_time_of_day(std::string_view text);

// "25:00", "100:30:15": hours past a day, up to 9999, as h:mm, h:mm:ss or
// h:mm:ss.f without AM or PM; the ticks they count. Nothing for a time
// within a day or any other text.
std::optional<int64_t> parse_elapsed_time(std::string_view text);

// A day as it was written, the ticks of its time of day beside it; the
// fields are not yet held to the calendar (serial_of_day does that).
struct WrittenDate {
    int64_t year = 0, month = 0, day = 0;
    int64_t time = 0;
};
// A date as "yyyy-mm-dd", "yyyy/m/d", "m/d/yyyy" or "m/d/yy", or with the
// month named (its full name or first three letters, in any case), the day
// first ("31-Jan-2024", "31 January 2024", "31/Jan/24") or the month first
// ("Jan 31, 2024", "January 31 2024", "Jan-31-2024", or "Jan 2024" for the
// month's first day); two-digit years 00 to
// 29 are 2000 to 2029, 30 to 99 are 1930 to 1999. A blank or a "T" and a
// time of day may follow. Nothing for any other text.
std::optional<WrittenDate> parse_written_date(std::string_view text);

}  // namespace engine
