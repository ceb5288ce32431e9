#include "number_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ascii_case.h"
#include "date_time.h"
#include "errors.h"
#include "number_text.h"
#include "utf8_text.h"

namespace engine {
namespace {

// ---- the built-in formats ---------------------------------------------------------------
// Ids 23 to 36 belong to other locales and have no code here.
constexpr std::string_view kBuiltin[50] = {
    "General", "0", "0.00", "#,##0", "#,##0.00",
    "$#,##0_);($#,##0)", "$#,##0_);[Red]($#,##0)", "$#,##0.00_);($#,##0.00)", "$#,##0.00_);[Red]($#,##0.00)",
    "0%", "0.00%", "0.00E+00", "# ?/?", "# ?\?/?\?",
    "m/d/yyyy", "d-mmm-yy", "d-mmm", "mmm-yy", "h:mm AM/PM", "h:mm:ss AM/PM", "h:mm", "h:mm:ss", "m/d/yyyy h:mm",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "#,##0_);(#,##0)", "#,##0_);[Red](#,##0)", "#,##0.00_);(#,##0.00)", "#,##0.00_);[Red](#,##0.00)",
    "_(* #,##0_);_(* (#,##0);_(* \"-\"_);_(@_)", "_($* #,##0_);_($* (#,##0);_($* \"-\"_);_(@_)",
    "_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"?\?_);_(@_)", "_($* #,##0.00_);_($* (#,##0.00);_($* \"-\"?\?_);_(@_)",
    "mm:ss", "[h]:mm:ss", "mm:ss.0", "##0.0E+0", "@"};

[[noreturn]] void unrendered(std::string_view code, const std::string& what) {
    fail(exception_types::kNotSupported,
         "The engine does not render the number format '" + std::string(code) + "': " + what + ".");
}

// ---- reading a code -----------------------------------------------------------------------
enum class Kind {
    Literal, Digit, Point, Group, Percent, Exponent, Slash, Text, General,
    Year, Month, Day, Hour, Minute, Second, SecondFraction, AmPm, ElapsedHour, ElapsedMinute, ElapsedSecond,
};

struct Token {
    Kind kind;
    std::string text;  // a literal's text, a digit's placeholder, an AM/PM marker as written
    int width = 1;     // the run of a date or time letter; the digits of a second's fraction
};

struct Section {
    std::vector<Token> tokens;
    bool dated = false;
};

bool is_date_kind(Kind kind) { return kind >= Kind::Year; }

// Splits at the ';' that stand outside quotes, escapes and brackets.
std::vector<std::string_view> split_sections(std::string_view code) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false, bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (quoted) quoted = c != '"';
        else if (bracket) bracket = c != ']';
        else if (c == '"') quoted = true;
        else if (c == '[') bracket = true;
        else if (c == '\\' || c == '_' || c == '*') i += utf8_character_size(code, i + 1);
        else if (c == ';') out.push_back(code.substr(start, i - start)), start = i + 1;
    }
    out.push_back(code.substr(start));
    return out;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool starts_with_word(std::string_view text, size_t at, std::string_view word) {
    return text.size() - at >= word.size() && equals_ignoring_case(text.substr(at, word.size()), word);
}

size_t run_of(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && ascii_lower(text[end]) == ascii_lower(text[at])) ++end;
    return end - at;
}

// What a bracket holds: a colour (ignored), a currency with its locale
// (its symbol is text) or an elapsed time; conditions are not rendered.
void read_bracket(std::string_view code, std::string_view inner, Section& section) {
    if (!inner.empty() && inner[0] == '$') {
        const size_t dash = inner.find('-');
        section.tokens.push_back({Kind::Literal, std::string(inner.substr(1, dash == std::string_view::npos ? std::string_view::npos : dash - 1))});
        return;
    }
    const char first = inner.empty() ? '\0' : ascii_lower(inner[0]);
    if ((first == 'h' || first == 'm' || first == 's') && run_of(inner, 0) == inner.size()) {
        const Kind kind = first == 'h' ? Kind::ElapsedHour : first == 'm' ? Kind::ElapsedMinute : Kind::ElapsedSecond;
        section.tokens.push_back({kind, "", int(inner.size())});
        return;
    }
    if (!inner.empty() && (inner[0] == '<' || inner[0] == '>' || inner[0] == '='))
        unrendered(code, "conditions in brackets are not rendered");
    static constexpr std::string_view kColours[] = {"black", "blue", "cyan", "green", "magenta", "red", "white", "yellow"};
    for (std::string_view colour : kColours)
        if (equals_ignoring_case(inner, colour)) return;
    if (starts_with_word(inner, 0, "color")) return;
    unrendered(code, "the bracket [" + std::string(inner) + "] is not known");
}

Section read_section(std::string_view code, std::string_view text) {
    Section section;
    auto literal = [&](std::string piece) {
        if (!section.tokens.empty() && section.tokens.back().kind == Kind::Literal) section.tokens.back().text += piece;
        else section.tokens.push_back({Kind::Literal, std::move(piece)});
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const char lower = ascii_lower(c);
        if (c == '"') {
            const size_t end = text.find('"', i + 1);
            literal(std::string(text.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1)));
            i = end == std::string_view::npos ? text.size() : end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The character after it is a whole UTF-8 character, never a byte of one.
            const size_t next = utf8_character_size(text, i + 1);
            if (c == '\\') literal(std::string(text.substr(i + 1, next)));
            if (c == '_') literal(" ");  // the room of the next character
            i += 1 + std::max<size_t>(next, 1);  // a fill character repeats to the cell's width, which text has not
        } else if (c == '[') {
            const size_t end = text.find(']', i);
            if (end == std::string_view::npos) unrendered(code, "a bracket is not closed");
            read_bracket(code, text.substr(i + 1, end - i - 1), section);
            i = end + 1;
        } else if (c == '0' || c == '#' || c == '?') {
            section.tokens.push_back({Kind::Digit, std::string(1, c)});
            ++i;
        } else if (c == '.') {
            const bool after_second = !section.tokens.empty() && section.tokens.back().kind == Kind::Second;
            size_t zeros = 0;
            while (after_second && i + 1 + zeros < text.size() && text[i + 1 + zeros] == '0') ++zeros;
            if (zeros) section.tokens.push_back({Kind::SecondFraction, "", int(std::min<size_t>(zeros, 3))});
            else section.tokens.push_back({Kind::Point, "."});
            i += 1 + zeros;
        } else if (c == ',') {
            section.tokens.push_back({Kind::Group, ","});
            ++i;
        } else if (c == '%') {
            section.tokens.push_back({Kind::Percent, "%"});
            ++i;
        } else if (lower == 'e' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            section.tokens.push_back({Kind::Exponent, std::string(1, text[i + 1])});
            i += 2;
        } else if (c == '/' && !section.tokens.empty() && section.tokens.back().kind == Kind::Digit) {
            section.tokens.push_back({Kind::Slash, "/"});
            ++i;
        } else if (c == '@') {
            section.tokens.push_back({Kind::Text, "@"});
            ++i;
        } else if (starts_with_word(text, i, "general")) {
            section.tokens.push_back({Kind::General, ""});
            i += 7;
        } else if (starts_with_word(text, i, "am/pm")) {
            section.tokens.push_back({Kind::AmPm, "AM/PM"});
            i += 5;
        } else if (starts_with_word(text, i, "a/p")) {
            section.tokens.push_back({Kind::AmPm, std::string(text.substr(i, 3))});
            i += 3;
        } else if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 's') {
            const size_t run = run_of(text, i);
            const Kind kind = lower == 'y' ? Kind::Year : lower == 'm' ? Kind::Month : lower == 'd' ? Kind::Day
                              : lower == 'h' ? Kind::Hour : Kind::Second;
            section.tokens.push_back({kind, "", int(run)});
            i += run;
        } else if (std::string_view("$-+/():!^&'~{}<>= ").find(c) != std::string_view::npos ||
                   static_cast<unsigned char>(c) >= 0x80) {
            literal(std::string(1, c));
            ++i;
        } else {
            unrendered(code, std::string("the character '") + c + "' has no meaning in it");
        }
    }
    for (const Token& token : section.tokens) section.dated = section.dated || is_date_kind(token.kind);
    return section;
}

// An m after an hour or before a second counts minutes, not months.
void find_minutes(Section& section) {
    auto date_token = [&](size_t from, int step) -> Token* {
        for (size_t i = from; i < section.tokens.size(); i += size_t(step))
            if (is_date_kind(section.tokens[i].kind) && section.tokens[i].kind != Kind::SecondFraction) return &section.tokens[i];
        return nullptr;
    };
    for (size_t i = 0; i < section.tokens.size(); ++i) {
        if (section.tokens[i].kind != Kind::Month) continue;
        const Token* before = i ? date_token(i - 1, -1) : nullptr;
        const Token* after = date_token(i + 1, 1);
        if ((before && (before->kind == Kind::Hour || before->kind == Kind::ElapsedHour)) ||
            (after && (after->kind == Kind::Second || after->kind == Kind::ElapsedSecond)))
            section.tokens[i].kind = Kind::Minute;
    }
}

std::vector<Section> read_code(std::string_view code) {
    std::vector<Section> sections;
    for (std::string_view text : split_sections(code)) {
        sections.push_back(read_section(code, text));
        find_minutes(sections.back());
    }
    if (sections.size() > 4) unrendered(code, "it has more than four sections");
    return sections;
}

// ---- digits -----------------------------------------------------------------------------------
// A decimal number as digits and the place of its point: 0.digits * 10^point.
// Read from fifteen significant digits, as a spreadsheet keeps numbers, and
// rounded half away from zero.
struct Decimal {
    std::string digits;
    int point = 0;

    explicit Decimal(double value) {
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
        const char* e = std::strchr(buffer, 'e');
        digits.assign(1, buffer[0]);
        digits.append(buffer + 2, size_t(e - (buffer + 2)));
        point = std::atoi(e + 1) + 1;
        while (!digits.empty() && digits.back() == '0') digits.pop_back();
        if (digits.empty()) point = 0;
    }
    void round_to(int decimals) {
        const int keep = point + decimals;
        if (keep < 0 || (keep == 0 && (digits.empty() || digits[0] < '5'))) {
            digits.clear();
            point = 0;
            return;
        }
        if (size_t(keep) >= digits.size()) return;
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        int at = keep - 1;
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
        out.append(size_t(point) - out.size(), '0');
        return out;
    }
    std::string fraction(int decimals) const {
        std::string out;
        for (int i = 0; i < decimals; ++i) {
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
                    layout.engineering = layout.engineering || token.text == "#";
                }
                break;
            case Kind::Point: after_point = true; break;
            case Kind::Exponent: after_exponent = layout.scientific = true; break;
            case Kind::Percent: ++layout.percents; break;
            case Kind::Group: {
                size_t next = i + 1;
                while (next < tokens.size() && tokens[next].kind == Kind::Group) ++next;
                const bool digit_follows = next < tokens.size() && tokens[next].kind == Kind::Digit;
                if (digit_follows && !after_point && layout.whole_digits) layout.grouped = true;
                else if (!digit_follows && layout.whole_digits + layout.fraction_digits) ++layout.thousands;
                break;
            }
            case Kind::Slash: unrendered(code, "fractions are not rendered");
            default: break;
        }
    }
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

    void emit(const std::string& placeholder, std::string& out) {
        const int place = placeholders - 1 - next++;
        const int top = next == 1 ? std::max(int(digits.size()) - 1, place) : place;
        for (int q = top; q >= place; --q) {
            const bool real = q < int(digits.size());
            if (!real && placeholder == "#") continue;
            out += real ? digits[digits.size() - 1 - size_t(q)] : placeholder == "0" ? '0' : ' ';
            if (grouped && q > 0 && q % 3 == 0 && (real || placeholder == "0")) out += ',';
        }
    }
};

// The fraction digits: a # drops a trailing zero, a ? makes it a space.
std::string fraction_shown(const std::string& digits, const std::vector<std::string>& placeholders) {
    std::string out = digits;
    for (size_t i = out.size(); i-- > 0;) {
        if (out[i] != '0' || placeholders[i] == "0") break;
        out[i] = placeholders[i] == "?" ? ' ' : '\0';
    }
    std::string shown;
    for (char c : out)
        if (c) shown += c;
    return shown;
}

std::string render_number(std::string_view code, const Section& section, double value) {
    const Layout layout = lay_out(code, section);
    const double scaled = value * std::pow(100.0, layout.percents) / std::pow(1000.0, layout.thousands);
    if (!std::isfinite(scaled)) return format_general(scaled);
    Decimal number(scaled);
    int exponent = 0;
    if (layout.scientific && !number.digits.empty()) {
        const int natural = number.point - 1;
        const int step = layout.engineering ? layout.whole_digits : 1;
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
        number = place(first);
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
    const std::string fraction = fraction_shown(number.fraction(layout.fraction_digits), fraction_places);
    std::string out;
    after_point = after_exponent = false;
    bool fraction_done = false, exponent_done = false;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
            case Kind::Literal: out += token.text; break;
            case Kind::Digit:
                if (after_exponent) {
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
            case Kind::Text: out += format_general(scaled); break;
            default: break;
        }
    }
    return out;
}

// ---- dates and times -----------------------------------------------------------------------
constexpr const char* kMonths[] = {"January", "February", "March", "April", "May", "June", "July",
                                   "August", "September", "October", "November", "December"};
constexpr const char* kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

std::string padded(int64_t value, int width) {
    std::string digits = std::to_string(value);
    if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
    return digits;
}

// The calendar fields of a serial's day; weekday 0 is a Monday.
struct Day {
    int year, month, day, weekday;
};
Day day_of(int64_t days, bool date1904) {
    // The 29 February 1900 of the 1900 system, which no date-time holds: the
    // day after the 28th.
    constexpr int64_t kLeapDay1900 = 60;
    if (!date1904 && days == kLeapDay1900) {
        Day before = day_of(kLeapDay1900 - 1, false);
        return {before.year, before.month, before.day + 1, (before.weekday + 1) % 7};
    }
    const DateTime date = serial_to_date_time(double(days), date1904);
    const std::string written = format_date_time(date);  // "yyyy-mm-dd ..."
    return {std::atoi(written.substr(0, 4).c_str()), std::atoi(written.substr(5, 2).c_str()),
            std::atoi(written.substr(8, 2).c_str()), int(date.ticks() / DateTime::kTicksPerDay % 7)};  // 0001-01-01 was a Monday
}

std::string render_date(std::string_view code, const Section& section, double serial, bool date1904) {
    if (serial < 0) unrendered(code, "a negative number shows no date or time");
    if (serial >= 2958466) unrendered(code, "the number is beyond the last date, 9999-12-31");
    int fraction_digits = 0;
    bool twelve_hours = false;
    for (const Token& token : section.tokens) {
        if (token.kind == Kind::SecondFraction) fraction_digits = std::max(fraction_digits, token.width);
        if (token.kind == Kind::AmPm) twelve_hours = true;
    }
    // Rounded to the smallest part shown; the larger parts are then whole.
    const int64_t per_second = int64_t(std::pow(10, fraction_digits));
    const int64_t per_day = 86400 * per_second;
    const int64_t units = std::llround(serial * double(per_day));
    const int64_t days = units / per_day, rest = units % per_day;
    const auto [year, month, day, weekday] = day_of(days, date1904);
    const int64_t seconds = rest / per_second, hour = seconds / 3600, minute = seconds / 60 % 60, second = seconds % 60;
    const int64_t all_seconds = units / per_second;
    std::string out;
    for (const Token& token : section.tokens) {
        const int w = token.width;
        switch (token.kind) {
            case Kind::Literal: out += token.text; break;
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
                if (twelve_hours) shown = hour % 12 == 0 ? 12 : hour % 12;
                out += padded(shown, std::min(w, 2));
                break;
            }
            case Kind::Minute: out += padded(minute, std::min(w, 2)); break;
            case Kind::Second: out += padded(second, std::min(w, 2)); break;
            case Kind::SecondFraction: out += "." + padded(rest % per_second, fraction_digits).substr(0, size_t(w)); break;
            case Kind::ElapsedHour: out += padded(all_seconds / 3600, w); break;
            case Kind::ElapsedMinute: out += padded(all_seconds / 60, w); break;
            case Kind::ElapsedSecond: out += padded(all_seconds, w); break;
            case Kind::AmPm: {
                const bool pm = hour >= 12;
                if (token.text.size() == 5) out += pm ? "PM" : "AM";
                else out += pm ? token.text[2] : token.text[0];
                break;
            }
            case Kind::General: out += format_general(serial); break;
            case Kind::Point:
            case Kind::Group:
            case Kind::Percent: out += token.text; break;
            default: unrendered(code, "digits and dates are not mixed");
        }
    }
    return out;
}

// ---- choosing a section ------------------------------------------------------------------
// One section serves every number, a minus sign before the negative ones;
// two split off the negatives, three the zero, and a fourth is for text.
std::string render(std::string_view code, const std::vector<Section>& sections, double value, bool date1904) {
    if (!std::isfinite(value)) return format_general(value);
    size_t at = 0;
    const size_t numeric = std::min<size_t>(sections.size(), 3);
    if (value < 0 && numeric >= 2) at = 1;
    else if (value == 0 && numeric >= 3) at = 2;
    const Section& section = sections[at];
    const bool signed_here = at == 0 && value < 0;
    const double shown = at == 0 && !signed_here ? value : std::fabs(value);
    if (section.dated) {
        if (signed_here) unrendered(code, "a negative number shows no date or time");
        return render_date(code, section, shown, date1904);
    }
    const std::string text = render_number(code, section, shown);
    return signed_here ? "-" + text : text;
}

std::string render_text(const std::vector<Section>& sections, const std::string& text) {
    const Section* section = sections.size() >= 4 ? &sections[3] : nullptr;
    if (!section)
        for (const Token& token : sections[0].tokens)
            if (token.kind == Kind::Text) section = &sections[0];
    if (!section) return text;
    std::string out;
    for (const Token& token : section->tokens) {
        if (token.kind == Kind::Literal) out += token.text;
        else if (token.kind == Kind::Text) out += text;
    }
    return out;
}

}  // namespace

std::optional<std::string_view> builtin_number_format(int32_t id) {
    if (id < 0 || id >= 50 || kBuiltin[id].empty()) return std::nullopt;
    return kBuiltin[id];
}

bool is_date_time_format(std::string_view code) {
    try {
        return read_code(code)[0].dated;
    } catch (const EngineError&) {
        return false;
    }
}

NumberCategory number_category(std::string_view code) {
    std::vector<Section> sections;
    try {
        sections = read_code(code);
    } catch (const EngineError&) {
        return NumberCategory::Number;
    }
    // The first section, which positive numbers show through, tells.
    const std::vector<Token>& tokens = sections[0].tokens;
    bool digits = false, text = false, general = false, dated = false, exponent = false, slash = false;
    for (const Token& token : tokens) {
        digits = digits || token.kind == Kind::Digit;
        text = text || token.kind == Kind::Text;
        general = general || token.kind == Kind::General;
        dated = dated || token.kind == Kind::Year || token.kind == Kind::Month || token.kind == Kind::Day;
        exponent = exponent || token.kind == Kind::Exponent;
        slash = slash || token.kind == Kind::Slash;
    }
    if (sections[0].dated) return dated ? NumberCategory::Date : NumberCategory::Time;
    if (exponent) return NumberCategory::Scientific;
    if (slash) return NumberCategory::Fraction;
    if (digits) return NumberCategory::Number;
    if (text) return NumberCategory::Text;
    return general ? NumberCategory::General : NumberCategory::Number;
}

std::string format_value(const CellValue& value, std::string_view code, bool date1904) {
    const std::vector<Section> sections = read_code(code);
    const bool general = sections.size() == 1 && sections[0].tokens.size() == 1 && sections[0].tokens[0].kind == Kind::General;
    switch (value_type(value)) {
        case CellValueType::IsNumeric:
            return general ? read_string(value) : render(code, sections, read_double(value), date1904);
        case CellValueType::IsDateTime:
            return general ? read_string(value)
                           : render(code, sections, date_time_to_serial(read_date_time(value), date1904), date1904);
        case CellValueType::IsString: return render_text(sections, read_string(value));
        default: return read_string(value);
    }
}

}  // namespace engine
