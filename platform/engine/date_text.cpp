/*
 * Parses written dates, times of day and elapsed times into calendar fields and ticks. The readers
 * share a cursor, pos, and move it past what they have read, so a caller that tries another form
 * must first put it back. parse_written_date reads the date part and hands the rest to
 * parse_time_of_day, and both time parsers build on read_clock. Dates are checked for their form
 * only: a month or day number out of range is passed on as read.
 */
#include "date_text.h"

#include "ascii_case.h"

namespace engine {
namespace {

constexpr int64_t kTicksPerSecond = DateTime::kTicksPerSecond;
constexpr const char* kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

// The cursor moves only on a match, so a failed call can be followed by a test for something else
// at the same place.
bool take(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// A month's full name or its first three letters, in any case, as a whole word.
bool read_month_name(std::string_view text, size_t& pos, int64_t& month) {
    size_t end = pos;
    while (end < text.size() && is_letter(text[end])) ++end;
    const std::string_view word = text.substr(pos, end - pos);
    for (int i = 0; i < 12; ++i) {
        const std::string_view name = kMonths[i];
        if (equals_ignoring_case(word, name) || equals_ignoring_case(word, name.substr(0, 3))) {
            month = i + 1;
            // The cursor is moved only once a name has matched. The word is compared whole, so
            // "Janu" matches nothing.
            pos = end;
            return true;
        }
    }
    return false;
}

int64_t full_year(int64_t year, size_t width) {
    // The number of digits decides, not the value: "29" becomes 2029 and "30" becomes 1930, while
    // "0029" stays the year 29.
    if (width != 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool read_year(std::string_view text, size_t& pos, int64_t& y) {
    size_t width = 0;
    if (!read_digit_run(text, pos, 4, y, &width) || (width != 2 && width != 4)) return false;
    y = full_year(y, width);
    return true;
}

// "Jan 31, 2024", "January 31 2024", "Jan-31-2024": the month named first;
// "Jan 2024", "January-2024": its first day.
bool read_month_first(std::string_view text, size_t& pos, int64_t& y, int64_t& m, int64_t& d) {
    if (!read_month_name(text, pos, m)) return false;
    // A zero character stands for the end of the text and fails the separator test below.
    const char separator = pos < text.size() ? text[pos] : '\0';
    if (separator != ' ' && separator != '-') return false;
    ++pos;
    size_t width = 0;
    // The number after the month may be a day or a year, and its width tells which: one or two
    // digits are a day, four a year, and three are refused.
    if (!read_digit_run(text, pos, 4, d, &width) || width == 3) return false;
    if (width == 4) {
        y = d;
        d = 1;
        return true;
    }
    // A comma is allowed only where blanks separate the parts; the blank after it is still
    // required.
    if (separator == ' ') take(text, pos, ',');
    // The separator met first must be met again, so "Jan-31 2024" is refused.
    return take(text, pos, separator) && read_year(text, pos, y);
}

// The date part, up to the end or the blank before a time.
bool read_date(std::string_view text, size_t& pos, int64_t& y, int64_t& m, int64_t& d) {
    if (pos < text.size() && is_letter(text[pos])) return read_month_first(text, pos, y, m, d);
    size_t width = 0;
    int64_t first;
    if (!read_digit_run(text, pos, 4, first, &width)) return false;
    if (width == 4) {  // yyyy-mm-dd or yyyy/m/d
        y = first;
        const char separator = pos < text.size() ? text[pos] : '\0';
        if (separator != '-' && separator != '/') return false;
        ++pos;
        return read_digit_run(text, pos, 2, m) && take(text, pos, separator) && read_digit_run(text, pos, 2, d);
    }
    if (width > 2) return false;
    // "31/Jan/2024" starts like m/d/yyyy. When a letter follows the slash, the cursor returns to
    // the slash and the text is read again with the day first.
    const size_t after_day = pos;
    if (take(text, pos, '/') && pos < text.size() && !is_letter(text[pos])) {  // m/d/yyyy or m/d/yy
        m = first;
        return read_digit_run(text, pos, 2, d) && take(text, pos, '/') && read_year(text, pos, y);
    }
    pos = after_day;
    // d-Mon-yyyy, d Mon yyyy, d/Mon/yyyy: the day first, the month named.
    d = first;
    const char separator = pos < text.size() ? text[pos] : '\0';
    if (separator != '-' && separator != ' ' && separator != '/') return false;
    ++pos;
    return read_month_name(text, pos, m) && take(text, pos, separator) && read_year(text, pos, y);
}

// "h:mm", "h:mm:ss" or "h:mm:ss.f", the hours of up to `hour_digits`
// digits and not held to a day: the ticks they count; `pos` is left where
// they end.
std::optional<int64_t> read_clock(std::string_view text, size_t& pos, size_t hour_digits) {
    size_t width = 0;
    int64_t h, mi, s = 0, fraction = 0;
    if (!read_digit_run(text, pos, hour_digits, h) || !take(text, pos, ':') || !read_digit_run(text, pos, 2, mi, &width) ||
        width != 2)
        return std::nullopt;
    if (take(text, pos, ':')) {
        if (!read_digit_run(text, pos, 2, s, &width) || width != 2) return std::nullopt;
        if (take(text, pos, '.')) {
            if (!read_digit_run(text, pos, 7, fraction, &width)) return std::nullopt;
            // The fraction is padded to seven digits so that it counts ticks: ".5" is read as 5
            // with width 1 and becomes 5000000.
            for (size_t i = width; i < 7; ++i) fraction *= 10;
        }
    }
    // Minutes and seconds are limited here; the hours are left to the callers, whose limits
    // differ.
    if (mi > 59 || s > 59) return std::nullopt;
    return (h * 3600 + mi * 60 + s) * kTicksPerSecond + fraction;
}

}  // namespace

std::optional<int64_t> parse_time_of_day(std::string_view text) {
    size_t pos = 0;
    std::optional<int64_t> ticks = read_clock(text, pos, 2);
    if (!ticks) return std::nullopt;
    constexpr int64_t kTicksPerHour = 3600 * kTicksPerSecond;
    if (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        // The mark must be all that is left, after exactly one blank: "1:30PM" is refused.
        const bool am = equals_ignoring_case(rest, " AM"), pm = equals_ignoring_case(rest, " PM");
        const int64_t h = *ticks / kTicksPerHour;
        // With a mark the hour must be 1 to 12, so "0:30 AM" and "13:00 PM" are refused. The
        // remainder by 12 then turns 12 into 0 before the afternoon's 12 hours are added: "12:30
        // AM" is 0:30, "12:30 PM" stays 12:30 and "1:00 PM" is 13:00.
        if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
        *ticks += ((h % 12 + (pm ? 12 : 0)) - h) * kTicksPerHour;
    }
    // Two digits allow hours up to 99, so "24:00" gets this far and is refused.
    if (*ticks >= DateTime::kTicksPerDay) return std::nullopt;
    return ticks;
}

std::optional<int64_t> parse_elapsed_time(std::string_view text) {
    size_t pos = 0;
    std::optional<int64_t> ticks = read_clock(text, pos, 4);
    // A full day is the least accepted, so no text is read by both time parsers: "23:59" is a time
    // of day, "24:00" and "25:00" are durations.
    if (!ticks || pos < text.size() || *ticks < DateTime::kTicksPerDay) return std::nullopt;
    return ticks;
}

std::optional<WrittenDate> parse_written_date(std::string_view text) {
    size_t pos = 0;
    WrittenDate written;
    if (!read_date(text, pos, written.year, written.month, written.day)) return std::nullopt;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        // One separator is skipped. If nothing follows it, the time is empty and the whole text is
        // refused rather than read as a bare date.
        std::optional<int64_t> of_day = parse_time_of_day(text.substr(pos + 1));
        if (!of_day) return std::nullopt;
        written.time = *of_day;
    }
    return written;
}

}  // namespace engine
