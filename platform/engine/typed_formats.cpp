/*
 * Picks a format from the way the text was typed, once its conversion has settled that the value
 * is a number or a date-time. The first test that fits decides, so their order matters.
 */
#include "typed_formats.h"

#include <algorithm>
#include <string>

#include "ascii_case.h"
#include "date_text.h"
#include "number_text.h"

namespace engine {
namespace {

bool has_letter(std::string_view text) { return std::any_of(text.begin(), text.end(), is_letter); }

int32_t time_format(std::string_view time) {
    // The first and last colon differ only when there are two or more: 1:02:03 has seconds, 1:02
    // has none.
    const bool seconds = time.find(':') != time.rfind(':');
    const bool twelve_hours = has_letter(time);
    return twelve_hours ? (seconds ? 19 : 18) : (seconds ? 21 : 20);
}

}  // namespace

std::optional<int32_t> typed_number_format(std::string_view text, const CellValue& converted) {
    text = trim_spaces(text);
    const bool dated = std::holds_alternative<DateTime>(converted);
    if (!dated && !std::holds_alternative<double>(converted)) return std::nullopt;
    if (!dated) {  // a percentage, a fraction, hours past a day or the 29 February 1900 no date-time holds
        if (!text.empty() && text.back() == '%') return text.find('.') == std::string_view::npos ? 9 : 10;
        if (std::optional<MixedFraction> fraction = parse_mixed_fraction(text))
            return fraction->denominator_digits == 1 ? 12 : 13;
        if (parse_elapsed_time(text)) return 46;
        if (!parse_written_date(text)) return std::nullopt;
    }
    if (parse_time_of_day(text)) return time_format(text);
    // Asked before letters, so a date with both a named month and a time gets 22, not 15.
    if (text.find(':') != std::string_view::npos) return 22;
    return has_letter(text) ? 15 : 14;
}

}  // namespace engine
