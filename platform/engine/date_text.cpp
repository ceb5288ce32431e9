#include "date_text.h"

#include <cstdio>

#include "ascii_case.h"

namespace engine {
namespace {

constexpr int64_t kTicksPerSecond = DateTime::kTicksPerSecond;
constexpr const char* kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                   "july",    "august",   "september", "october", "november", "december"};

// One to `most` digits at `pos`.
bool read_number(std::string_view text, size_t& pos, size_t most, int64_t& out, size_t* width = nullptr) {
    size_t start = pos;
    out = 0;
    while (pos < text.size() && pos - start < most && text[pos] >= '0' && text[pos] <= '9') out = out * 10 + (text[pos++] - '0');
    if (width) *width = pos - start;
    return pos > start && (pos >= text.size() || text[pos] < '0' || text[pos] > '9');
}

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
            pos = end;
            return true;
        }
    }
    return false;
}

int64_t full_year(int64_t year, size_t width) {
    if (width != 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool read_year(std::string_view text, size_t& pos, int64_t& y) {
    size_t width = 0;
    if (!read_number(text, pos, 4, y, &width) || (width != 2 && width != 4)) return false;
    y = full_year(y, width);
    return true;
}

// "Jan 31, 2024", "January 31 2024", "Jan-31-2024": the month named first;
// "Jan 2024", "January-2024": its first day.
bool read_month_first(std::string_view text, size_t& pos, int64_t& y, int64_t& m, int64_t& d) {
    if (!read_month_name(text, pos, m)) return false;
    const char separator = pos < text.size() ? text[pos] : '\0';
    if (separator != ' ' && separator != '-') return false;
    ++pos;
    size_t width = 0;
    if (!read_number(text, pos, 4, d, &width) || width == 3) return false;
    if (width == 4) {
        y = d;
        d = 1;
        return true;
    }
    if (separator == ' ') take(text, pos, ',');
    return take(text, pos, separator) && read_year(text, pos, y);
}

// The date part, up to the end or the blank before a time.
bool read_date(std::string_view text, size_t& pos, int64_t& y, int64_t& m, int64_t& d) {
    if (pos < text.size() && is_letter(text[pos])) return read_month_first(text, pos, y, m, d);
    size_t width = 0;
    int64_t first;
    if (!read_number(text, pos, 4, first, &width)) return false;
    if (width == 4) {  // yyyy-mm-dd or yyyy/m/d
        y = first;
        const char separator = pos < text.size() ? text[pos] : '\0';
        if (separator != '-' && separator != '/') return false;
        ++pos;
        return read_number(text, pos, 2, m) && take(text, pos, separator) && read_number(text, pos, 2, d);
    }
    if (width > 2) return false;
    const size_t after_day = pos;
    if (take(text, pos, '/') && pos < text.size() && !is_letter(text[pos])) {  // m/d/yyyy or m/d/yy
        m = first;
        return read_number(text, pos, 2, d) && take(text, pos, '/') && read_year(text, pos, y);
    }
    pos = after_day;
    // d-Mon-yyyy, d Mon yyyy, d/Mon/yyyy: the day first, the month named.
    d = first;
    const char separator = pos < text.size() ? text[pos] : '\0';
    if (separator != '-' && separator != ' ' && separator != '/') return false;
    ++pos;
    return read_month_name(text, pos, m) && take(text, pos, separator) && read_year(text, pos, y);
}

}  // namespace

std::optional<int64_t> parse_time_of_day(std::string_view text) {
    size_t pos = 0, width = 0;
    int64_t h, mi, s = 0, fraction = 0;
    if (!read_number(text, pos, 2, h) || !take(text, pos, ':') || !read_number(text, pos, 2, mi, &width) || width != 2)
        return std::nullopt;
    if (take(text, pos, ':')) {
        if (!read_number(text, pos, 2, s, &width) || width != 2) return std::nullopt;
        if (take(text, pos, '.')) {
            if (!read_number(text, pos, 7, fraction, &width)) return std::nullopt;
            for (size_t i = width; i < 7; ++i) fraction *= 10;
        }
    }
    if (pos < text.size()) {
        const std::string_view rest = text.substr(pos);
        const bool am = equals_ignoring_case(rest, " AM"), pm = equals_ignoring_case(rest, " PM");
        if ((!am && !pm) || h < 1 || h > 12) return std::nullopt;
        h = h % 12 + (pm ? 12 : 0);
    }
    if (h > 23 || mi > 59 || s > 59) return std::nullopt;
    return ((h * 60 + mi) * 60 + s) * kTicksPerSecond + fraction;
}

std::optional<DateTime> parse_written_date_time(std::string_view text) {
    size_t pos = 0;
    int64_t y = 0, m = 0, d = 0;
    if (!read_date(text, pos, y, m, d)) return std::nullopt;
    int64_t time = 0;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T') return std::nullopt;
        std::optional<int64_t> of_day = parse_time_of_day(text.substr(pos + 1));
        if (!of_day) return std::nullopt;
        time = *of_day;
    }
    char iso[16];
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", int(y), int(m), int(d));
    std::optional<DateTime> day = parse_date_time(iso);  // refuses a day the month does not have
    if (!day) return std::nullopt;
    return DateTime::from_ticks(day->ticks() + time);
}

}  // namespace engine
