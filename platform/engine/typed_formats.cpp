#include "typed_formats.h"

#include <algorithm>
#include <string>

#include "ascii_case.h"
#include "date_text.h"

namespace engine {
namespace {

bool has_letter(std::string_view text) { return std::any_of(text.begin(), text.end(), is_letter); }

int32_t time_format(std::string_view time) {
    const bool seconds = time.find(':') != time.rfind(':');
    const bool twelve_hours = has_letter(time);
    return twelve_hours ? (seconds ? 19 : 18) : (seconds ? 21 : 20);
}

}  // namespace

std::optional<int32_t> typed_number_format(std::string_view text, const CellValue& converted) {
    text = trim_spaces(text);
    if (std::holds_alternative<double>(converted) && !text.empty() && text.back() == '%')
        return text.find('.') == std::string_view::npos ? 9 : 10;
    if (!std::holds_alternative<DateTime>(converted)) return std::nullopt;
    if (parse_time_of_day(text)) return time_format(text);
    if (text.find(':') != std::string_view::npos) return 22;
    return has_letter(text) ? 15 : 14;
}

}  // namespace engine
