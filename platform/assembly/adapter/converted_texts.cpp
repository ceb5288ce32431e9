#include "converted_texts.h"

#include "../../engine/sheet_limits.h"

namespace standin {

std::optional<ConvertedText> converted_text(const PyStringArg* value, bool date1904) {
    if (!value || value->length < 0) return std::nullopt;
    const engine::LentText text = lent(value);
    size_t first = 0, end = text.size;
    while (first < end && text[first] == U' ') ++first;
    while (end > first && text[end - 1] == U' ') --end;
    const engine::LentText typed = text.part(first, end);
    const int64_t most = engine::limits::kCellTextLength.most;
    if (engine::utf16_length(typed, most) > most) return std::nullopt;
    std::string read = engine::utf8_of(typed);
    engine::CellValue converted = engine::convert_text(read, date1904);
    if (std::holds_alternative<std::string>(converted)) return std::nullopt;
    return ConvertedText{std::move(converted), std::move(read)};
}

}  // namespace standin
