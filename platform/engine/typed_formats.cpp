#include "typed_formats.h"

#include <string>

#include "date_text.h"

namespace engine {
namespace {

bool has_letter(std::string_view text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

int32_t time_format(std::string_view time) {
    const bool seconds = time.find(':') != time.rfind(':');
    const bool twelve_hours = has_letter(time);
    return twelve_hours ? (seconds ? 19 : 18) : (seconds ? 21 : 20);
}

}  // namespace

std::optional<int32_t> typed_number_format(std::string_view text, const CellValue& converted) {
    text = trimmed(text);
    if (std::holds_alternative<double>(converted) && !text.empty() && text.back() == '%')
        return text.find('.') == std::string_view::npos ? 9 : 10;
    if (!std::holds_alternative<DateTime>(converted)) return std::nullopt;
    if (parse_time_of_day(text)) return time_format(text);
    if (text.find(':') != std::string_view::npos) return 22;
    return has_letter(text) ? 15 : 14;
}

}  // namespace engine
