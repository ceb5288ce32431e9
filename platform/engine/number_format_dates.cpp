// Rendering a serial number of a date system through a format section:
// years, months, days and their names, hours, minutes, seconds and their
// fractions, elapsed times and AM/PM.
#include "format_codes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "date_time.h"
#include "number_text.h"

namespace engine::format_codes {
namespace {

constexpr const char* kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Zeros are added on the left up to the width and a longer number is never cut: 7 at width 2 gives
// "07", 123 at width 2 stays "123".
std::string padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
    return digits;
}

}  // namespace

std::string render_date(std::string_view code, const Section& section, double serial, bool date1904) {
    if (serial < 0) unrendered(code, "a negative number shows no date or time");
    if (serial >= 2958466) unrendered(code, "the number is beyond the last date, 9999-12-31");
    // The whole section is read once before anything is written, because an hour token may stand
    // before the AM/PM that makes it a twelve-hour one, and the rounding needs the widest
    // fraction.
    int fraction_digits = 0;
    bool twelve_hours = false;
    for (const Token& token : section.tokens) {
        if (token.kind == Kind::SecondFraction) fraction_digits = std::max(fraction_digits, token.width);
        if (token.kind == Kind::AmPm) twelve_hours = true;
    }
    // Rounded to the smallest part shown; the larger parts are then whole.
    const int64_t per_second = int64_t(std::pow(10, fraction_digits));
    const int64_t per_day = 86400 * per_second;
    // Rounding the whole serial at once lets a carry reach the date: 0.999999 is 86399.91 seconds,
    // so without fractions it becomes 86400 units, which is day 1 at 00:00:00, not day 0 at
    // 23:59:60.
    const int64_t units = std::llround(serial * double(per_day));
    const int64_t days = units / per_day, rest = units % per_day;
    // The tables are indexed from these, so month must run from 1 and weekday from 0 for Sunday.
    const auto [year, month, day, weekday] = serial_day(days, date1904);
    const int64_t seconds = rest / per_second, hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    // Elapsed times count from serial 0 with the days included: 1.5 gives 129600 seconds, which is
    // 36 elapsed hours, while the plain hour is 12.
    const int64_t all_seconds = units / per_second;
    std::string out;
    for (const Token& token : section.tokens) {
        const int w = token.width;
        switch (token.kind) {
            case Kind::Literal:
            case Kind::Fill:
            case Kind::Space: out += token.text; break;
            // One or two letters show the year's last two digits, so 2005 gives "05"; more show at
            // least four digits.
            case Kind::Year: out += w <= 2 ? padded(year % 100, 2) : padded(year, 4); break;
            case Kind::Month:
                if (w <= 2) out += padded(month, w);
                else if (w == 3) out += std::string(kMonths[month - 1]).substr(0, 3);
                else if (w == 4) out += kMonths[month - 1];
                else out += kMonths[month - 1][0];
                break;
            case Kind::Day:
                if (w <= 2) out += padded(day, w);
                else if (w == 3) out += std::string(kDays[weekday]).substr(0, 3);
                else out += kDays[weekday];
                break;
            case Kind::Hour: {
                int64_t shown = hour;
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                if (twelve_hours) shown = hour % 12 == 0 ? 12 : hour % 12;
                out += padded(shown, std::min(w, 2));
                break;
            }
            case Kind::Minute: out += padded(minute, std::min(w, 2)); break;
            case Kind::Second: out += padded(second, std::min(w, 2)); break;
            // Padding to the widest fraction first keeps leading zeros; a narrower token then cuts
            // digits without rounding again, so 250 thousandths show as ".250" at width 3 and ".2"
            // at width 1.
            case Kind::SecondFraction: out += "." + padded(rest % per_second, fraction_digits).substr(0, size_t(w)); break;
            case Kind::ElapsedHour: out += padded(all_seconds / 3600, w); break;
            case Kind::ElapsedMinute: out += padded(all_seconds / 60, w); break;
            case Kind::ElapsedSecond: out += padded(all_seconds, w); break;
            case Kind::AmPm: {
                const bool pm = hour >= 12;
                // A token text of five characters writes two letters; otherwise its first or third
                // character is copied, which keeps the case the code was written in.
                if (token.text.size() == 5) out += pm ? "PM" : "AM";
                else out += pm ? token.text[2] : token.text[0];
                break;
            }
            // This shows the serial as passed in, not the rounded units.
            case Kind::General: out += format_general(serial); break;
            case Kind::Point:
            case Kind::Group:
            case Kind::Percent: out += token.text; break;
            default: unrendered(code, "digits and dates are not mixed");
        }
    }
    return out;
}

}  // namespace engine::format_codes
