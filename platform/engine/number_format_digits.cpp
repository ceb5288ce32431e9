// Rendering a number through a format section: its digits rounded to the
// placeholders, groups, percentages and thousands' scaling, exponents and
// fractions.
#include "format_codes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "number_text.h"

namespace engine::format_codes {
namespace {

// A decimal number as digits and the place of its point: 0.digits * 10^point.
// Read from fifteen significant digits, as a spreadsheet keeps numbers, and
// rounded half away from zero.
struct Decimal {
    std::string digits;
    int point = 0;

    // The value must be finite, since "inf" and "nan" hold no 'e' to find; render_number turns
    // those away first. The sign is dropped. 1234.5 prints as "1.23450000000000e+03", so digits
    // become "12345" and point is 3 + 1 = 4.
    explicit Decimal(double value) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
        const char* e = std::strchr(buffer, 'e');
        digits.assign(1, buffer[0]);
        digits.append(buffer + 2, size_t(e - (buffer + 2)));
        point = std::atoi(e + 1) + 1;
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        // Zero has one form only, no digits and point 0, which the callers test with
        // digits.empty().
        if (digits.empty()) point = 0;
    }
    void round_to(int decimals) {
        // keep is how many of the stored digits survive: 1234.5 at no decimals has point 4, keeps
        // four, and the '5' after them rounds it to 1235.
        const int keep = point + decimals;
        // With keep below 0 the first digit lies too far right to round up, as 0.004 at one
        // decimal. At 0 the first digit itself decides: 0.4 at no decimals becomes zero, while 0.5
        // goes on and carries into a new 1.
        if (keep < 0 || (keep == 0 && (digits.empty() || digits[0] < '5'))) {
            digits.clear();
            point = 0;
            return;
        }
        // Nothing is cut here, and the missing places are not stored: whole() and fraction()
        // supply their zeros.
        if (size_t(keep) >= digits.size()) return;
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        int at = keep - 1;
        // The carry turns nines into zeros until a smaller digit takes it. If it runs off the
        // front, a new 1 moves the point: 9.96 at one decimal goes from "99" to "00", then "100"
        // with point 2, trimmed to "1", which is 10.
        for (; up && at >= 0; --at) {
            if (digits[size_t(at)] != '9') {
                ++digits[size_t(at)];
                break;
            }
            digits[size_t(at)] = '0';
        }
        if (up && at < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        }
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }
    // The digits before the point, without leading zeros ("" for none).
    std::string whole() const {
        if (point <= 0) return "";
        std::string out = digits.substr(0, size_t(std::min<int>(point, int(digits.size()))));
        // Trailing zeros were trimmed from digits, so they are put back up to the point: "12" with
        // point 4 is 1200.
        out.append(size_t(point) - out.size(), '0');
        return out;
    }
    std::string fraction(int decimals) const {
        std::string out;
        for (int i = 0; i < decimals; ++i) {
            // A negative place is a zero between the point and the first digit: 0.05 is "5" with
            // point -1, so two decimals read "05".
            const int at = point + i;
            out += at >= 0 && size_t(at) < digits.size() ? digits[size_t(at)] : '0';
        }
        return out;
    }
};

// The parts of a number section and what they ask for.
struct Layout {
    int whole_digits = 0, fraction_digits = 0, exponent_digits = 0;
    bool grouped = false, scientific = false, engineering = false;
    int percents = 0, thousands = 0;
};

Layout lay_out(std::string_view code, const Section& section) {
    Layout layout;
    bool after_point = false, after_exponent = false;
    const auto& tokens = section.tokens;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        switch (token.kind) {
            case Kind::Digit:
                if (after_exponent) ++layout.exponent_digits;
                else if (after_point) ++layout.fraction_digits;
                else {
                    ++layout.whole_digits;
                    // Until the walk ends this only records that some whole placeholder is a #;
                    // the last step narrows it to real engineering notation.
                    layout.engineering = layout.engineering || token.text == "#";
                }
                break;
            case Kind::Point: after_point = true; break;
            case Kind::Exponent: after_exponent = layout.scientific = true; break;
            case Kind::Percent: ++layout.percents; break;
            case Kind::Group: {
                // A run of commas is read once: every comma of it has the
                // same token after the run, so the run groups or scales by
                // a thousand per comma, and the walk goes on past it.
                size_t next = i + 1;
                while (next < tokens.size() && tokens[next].kind == Kind::Group) ++next;
                // In "#,##0" a digit follows the comma, so the number is grouped; in "0.0,," none
                // does, so it is divided by a thousand twice. A comma between fraction digits does
                // neither.
                const bool digit_follows = next < tokens.size() && tokens[next].kind == Kind::Digit;
                if (digit_follows && !after_point && layout.whole_digits) layout.grouped = true;
                else if (!digit_follows && layout.whole_digits + layout.fraction_digits) layout.thousands += int(next - i);
                i = next - 1;
                break;
            }
            case Kind::Slash: unrendered(code, "fractions are not rendered");
            default: break;
        }
    }
    // The exponent moves in steps only with a # among at least two whole placeholders: "##0.0E+0"
    // steps by three, "000E+0" and "0.0E+0" do not.
    layout.engineering = layout.scientific && layout.engineering && layout.whole_digits > 1;
    return layout;
}

// The whole digits laid over the placeholders, right-aligned; the first
// placeholder takes the digits beyond the others.
struct WholePart {
    std::string digits;
    int placeholders;
    bool grouped;
    int next = 0;  // placeholders emitted so far

    // Call this once per whole placeholder, from left to right, as next carries the position
    // between calls. With 1234567 over "#,##0", the first call writes places 6 to 3 as "1,234,"
    // and the other three write 5, 6 and 7.
    void emit(const std::string& placeholder, std::string& out) {
        const int place = placeholders - 1 - next++;
        // next has already been advanced, so 1 means the first placeholder.
        const int top = next == 1 ? std::max(int(digits.size()) - 1, place) : place;
        for (int q = top; q >= place; --q) {
            const bool real = q < int(digits.size());
            if (!real && placeholder == "#") continue;
            out += real ? digits[digits.size() - 1 - size_t(q)] : placeholder == "0" ? '0' : ' ';
            // The separator follows a digit with a multiple of three places to its right. Padding
            // zeros count as digits, so 12 through "0,000" gives "0,012", but a blank left by ?
            // takes no comma.
            if (grouped && q > 0 && q % 3 == 0 && (real || placeholder == "0")) out += ',';
        }
    }
};

// The fraction digits: a # drops a trailing zero, a ? makes it a space.
std::string fraction_shown(const std::string& digits, const std::vector<std::string>& placeholders) {
    std::string out = digits;
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] != '0' || placeholders[i] == "0") break;
        // The null character marks a dropped digit, which the loop below leaves out.
        out[i] = placeholders[i] == "?" ? ' ' : '\0';
    }
    std::string shown;
    for (char c : out)
        if (c) shown += c;
    return shown;
}

}  // namespace

// The digits come from the magnitude alone, so placeholders write no minus sign; only a General or
// Text token shows the sign of the value.
std::string render_number(std::string_view code, const Section& section, double value) {
    const Layout layout = lay_out(code, section);
    // Scaling comes before rounding, so the placeholders round what is shown: 0.256 through "0%"
    // becomes 25.6 and then 26%.
    const double scaled = value * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.thousands);
    // The scaling can overflow a finite value, so the test is made on the result.
    if (!std::isfinite(scaled)) return format_general(scaled);
    Decimal number(scaled);
    int exponent = 0;
    if (layout.scientific && !number.digits.empty()) {
        const int natural = number.point - 1;
        const int step = layout.engineering ? layout.whole_digits : 1;
        // Each try starts again from the scaled value, because shifting an already rounded
        // mantissa would round twice. It also sets exponent, so the last call decides both.
        auto place = [&](int e) {
            exponent = e;
            Decimal mantissa(scaled);
            mantissa.point -= exponent;
            mantissa.round_to(layout.fraction_digits);
            return mantissa;
        };
        // The mantissa fills the whole placeholders; rounding up may need one more.
        const int first = layout.engineering ? int(std::floor(double(natural) / step)) * step
                                             : natural - layout.whole_digits + 1;
        // For 12345 through "##0.0E+0" the natural exponent 4 goes down to 3, giving 12.3E+3. The
        // floor matters below one: 0.012 has -2, which goes down to -3, giving 12.0E-3.
        number = place(first);
        // 9.96 through "0.0E+0" first rounds to 10.0, one digit too many, so it is placed again
        // with exponent 1 and reads 1.0E+1.
        if (number.point > layout.whole_digits) number = place(first + step);
    } else {
        number.round_to(layout.fraction_digits);
    }
    WholePart whole{number.whole(), layout.whole_digits, layout.grouped};
    std::vector<std::string> fraction_places;
    bool after_point = false, after_exponent = false;
    for (const Token& token : section.tokens) {
        if (token.kind == Kind::Point) after_point = true;
        if (token.kind == Kind::Exponent) after_exponent = true;
        if (token.kind == Kind::Digit && after_point && !after_exponent) fraction_places.push_back(token.text);
    }
    // The fraction is worked out in one piece, since whether a zero shows depends on the digits to
    // its right; the first fraction placeholder then writes all of it.
    const std::string fraction = fraction_shown(number.fraction(layout.fraction_digits), fraction_places);
    std::string out;
    after_point = after_exponent = false;
    bool fraction_done = false, exponent_done = false;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
            case Kind::Literal:
            case Kind::Fill:
            case Kind::Space: out += token.text; break;
            case Kind::Digit:
                if (after_exponent) {
                    // The first exponent placeholder writes the whole exponent, padded to their
                    // count: 5 over "00" gives "05".
                    if (!exponent_done) {
                        std::string digits = std::to_string(std::abs(exponent));
                        if (int(digits.size()) < layout.exponent_digits)
                            digits.insert(0, size_t(layout.exponent_digits) - digits.size(), '0');
                        out += digits;
                        exponent_done = true;
                    }
                } else if (after_point) {
                    if (!fraction_done) out += fraction, fraction_done = true;
                } else {
                    whole.emit(token.text, out);
                }
                break;
            case Kind::Point:
                // Digits with no whole placeholder still show, before the point.
                if (!after_point && layout.whole_digits == 0 && !layout.scientific) out += number.whole();
                out += '.';
                after_point = true;
                break;
            case Kind::Percent: out += '%'; break;
            case Kind::Exponent:
                out += 'E';
                if (exponent < 0) out += '-';
                else if (token.text == "+") out += '+';
                after_exponent = true;
                break;
            case Kind::General:
            case Kind::Text: out += format_general_shown(scaled); break;
            // Group tokens write nothing here, as lay_out has already turned them into grouping or
            // scaling.
            default: break;
        }
    }
    return out;
}

}  // namespace engine::format_codes
