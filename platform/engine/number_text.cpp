/*
 * Turns doubles into text at several precisions and reads numbers back from text. Reading goes in
 * two steps: scan_number accepts or refuses the whole text by its grammar, and only then do the C
 * library's functions convert it. Grouped numbers lose their commas and go through parse_number,
 * so both share one grammar and one choice of result type, while mixed fractions are read by digit
 * runs of their own. No state is kept between calls.
 */
#include "number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ascii_case.h"

namespace engine {
namespace {

std::string non_finite(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Scans the grammar of parse_number; tells whether a fraction or exponent was seen.
bool scan_number(std::string_view text, bool& integral) {
    // Digits on either side of the point suffice, so "5." and ".5" pass while "." and "1e" fail.
    // Blanks are not skipped, and integral means something only when the result is true.
    size_t pos = 0, n = text.size();
    integral = true;
    if (pos < n && (text[pos] == '+' || text[pos] == '-')) ++pos;
    size_t digits = 0;
    while (pos < n && text[pos] >= '0' && text[pos] <= '9') ++pos, ++digits;
    if (pos < n && text[pos] == '.') {
        integral = false;
        ++pos;
        while (pos < n && text[pos] >= '0' && text[pos] <= '9') ++pos, ++digits;
    }
    if (digits == 0) return false;
    if (pos < n && (text[pos] == 'e' || text[pos] == 'E')) {
        integral = false;
        ++pos;
        if (pos < n && (text[pos] == '+' || text[pos] == '-')) ++pos;
        size_t exponent_digits = 0;
        while (pos < n && text[pos] >= '0' && text[pos] <= '9') ++pos, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    return pos == n;
}

}  // namespace

std::string format_general(double value) {
    if (!std::isfinite(value)) return non_finite(value);
    // Negative zero equals 0 as well, so it shows without a sign.
    if (value == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string format_general_shown(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 1e11) return format_general(value);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6G", value);
    return buffer;
}

std::string format_round_trip(double value) {
    if (!std::isfinite(value)) return non_finite(value);
    char buffer[64];
    // Seventeen significant digits identify every double, so the last try always reads back. 0.1
    // stops at 15, while the sum of 0.1 and 0.2 needs all 17.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*G", precision, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    return buffer;
}

std::optional<ParsedNumber> parse_number(std::string_view text) {
    bool integral;
    if (!scan_number(text, integral)) return std::nullopt;
    // A string_view need not end in a null character, which strtoll and strtod rely on.
    const std::string copy(text);
    if (integral) {
        // strtoll sets errno only on failure, so an old value must be cleared. An integer beyond
        // int64, such as 9223372036854775808, falls through to the double below.
        errno = 0;
        long long v = std::strtoll(copy.c_str(), nullptr, 10);
        if (errno != ERANGE) {
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return ParsedNumber(int32_t(v));
            return ParsedNumber(int64_t(v));
        }
    }
    errno = 0;
    double d = std::strtod(copy.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(d)) return std::nullopt;  // too large to be a number: stays text
    return ParsedNumber(d);
}

std::optional<MixedFraction> parse_mixed_fraction(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    size_t pos = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    int64_t whole, numerator, denominator;
    // The length is tested before the character is read, and the test itself steps past the
    // separator.
    if (!read_digit_run(text, pos, 15, whole) || pos >= text.size() || text[pos++] != ' ') return std::nullopt;
    if (!read_digit_run(text, pos, 9, numerator) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
    const size_t under = pos;
    if (!read_digit_run(text, pos, 9, denominator) || pos != text.size()) return std::nullopt;
    // This refuses "1 3/2" and keeps the division below from meeting a zero.
    if (denominator == 0 || numerator >= denominator) return std::nullopt;
    const double value = double(whole) + double(numerator) / double(denominator);
    // The sign covers the sum: "-3 5/16" is -3.3125, not -2.6875.
    return MixedFraction{negative ? -value : value, int32_t(text.size() - under)};
}

std::optional<ParsedNumber> parse_grouped_number(std::string_view text) {
    size_t pos = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    std::string plain(text.substr(0, pos));
    size_t group = 0, groups = 0;
    // The walk ends at the point or exponent; the rest is copied unchanged, so parse_number
    // refuses a comma there.
    for (; pos < text.size() && text[pos] != '.' && text[pos] != 'e' && text[pos] != 'E'; ++pos) {
        const char c = text[pos];
        if (c == ',') {
            // The first group holds one to three digits, every later one three.
            if (group == 0 || group > 3 || (groups > 0 && group != 3)) return std::nullopt;
            ++groups;
            group = 0;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        plain += c;
        ++group;
    }
    // No comma closes the last group, so its length is checked here: "1,23" fails, as does "1234"
    // without a comma.
    if (groups == 0 || group != 3) return std::nullopt;
    plain += text.substr(pos);
    return parse_number(plain);
}

}  // namespace engine
