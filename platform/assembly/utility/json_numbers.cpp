#include "json_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>
#include <optional>

#include "json_refusals.h"

namespace standin {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool in_number(char c) { return is_digit(c) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The double nearest the number. from_chars gives none for a number that
// rounds to zero or to infinity; strtod gives that zero, with its sign, or
// infinity, read in the C locale whatever locale the script has set, so
// that the point is a point.
double nearest_double(std::string_view word) {
    double value = 0;
    const auto [_, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc()) {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
        value = strtod_l(std::string(word).c_str(), nullptr, c_locale);
    }
    return value;
}

// Whether the whole number `word` is the double `value` to its last digit.
bool written_exactly(std::string_view word, double value) {
    char digits[320];  // the largest double has 309 digits
    const auto [end, _] = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, 0);
    return std::string_view(digits, end - digits) == (word.front() == '-' ? word.substr(1) : word);
}

// How a number JSON's grammar takes is written; none for any other word.
struct NumberShape {
    size_t whole_digits = 0;
    bool exponent = false;
};

std::optional<NumberShape> number_shape(std::string_view word) {
    size_t at = !word.empty() && word.front() == '-' ? 1 : 0;
    const auto digits = [&] {
        const size_t from = at;
        while (at < word.size() && is_digit(word[at])) ++at;
        return at - from;
    };
    NumberShape shape;
    shape.whole_digits = digits();
    const bool leading_zero = shape.whole_digits > 1 && word[at - shape.whole_digits] == '0';
    if (shape.whole_digits == 0 || leading_zero) return std::nullopt;
    if (at < word.size() && word[at] == '.') {
        ++at;
        if (digits() == 0) return std::nullopt;
    }
    if (at < word.size() && (word[at] == 'e' || word[at] == 'E')) {
        shape.exponent = true;
        if (++at < word.size() && (word[at] == '+' || word[at] == '-')) ++at;
        if (digits() == 0) return std::nullopt;
    }
    if (at != word.size()) return std::nullopt;
    return shape;
}

// The reader refuses an exponent past 308 less the fraction's digits, and
// more whole digits than the largest double has, whatever the value.
bool reader_may_refuse(const NumberShape& shape) { return shape.exponent || shape.whole_digits > 308; }

}  // namespace

JsonNumber read_json_number(std::string_view word) {
    if (word.find_first_of(".eE") != std::string_view::npos) {
        const double value = nearest_double(word);
        if (!std::isfinite(value)) return NumberRefusal::kBeyond;
        return value;
    }
    int64_t whole = 0;
    const auto [_, error] = std::from_chars(word.data(), word.data() + word.size(), whole);
    if (error == std::errc()) return whole;
    const double value = nearest_double(word);
    if (!std::isfinite(value)) return NumberRefusal::kBeyond;
    if (!written_exactly(word, value)) return NumberRefusal::kInexact;
    return value;
}

std::string reader_numbers(const std::string& text) {
    std::string out = text;
    for (size_t at = 0; at < out.size(); ++at) {
        if (out[at] == '"') {
            for (++at; at < out.size() && out[at] != '"'; ++at)
                if (out[at] == '\\') ++at;
            continue;
        }
        if (!in_number(out[at])) continue;
        size_t end = at;
        while (end < out.size() && in_number(out[end])) ++end;
        // A run that starts inside a word ("true1e400") is no number of its own.
        const std::optional<NumberShape> shape =
            word_start(out, at) == at ? number_shape(std::string_view(out).substr(at, end - at)) : std::nullopt;
        if (shape && reader_may_refuse(*shape)) out.replace(at, end - at, "0e" + std::string(end - at - 2, '0'));
        at = end - 1;
    }
    return out;
}

std::string json_double_text(double value) {
    char text[32];
    const auto [end, _] = std::to_chars(text, text + sizeof text, value);
    std::string out(text, end);
    if (out.find_first_of(".e") == std::string::npos) out += ".0";
    return out;
}

}  // namespace standin
