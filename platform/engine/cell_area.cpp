#include "cell_area.h"

#include <algorithm>

#include "cell_names.h"
#include "errors.h"

namespace engine {
namespace {

bool all_of(std::string_view text, bool (*pred)(char)) {
    return !text.empty() && std::all_of(text.begin(), text.end(), pred);
}
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool digit(char c) { return c >= '0' && c <= '9'; }

CellArea ordered(int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    return CellArea{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
}

std::string numbers(const CellArea& a) {
    return "(" + std::to_string(a.start_row) + ", " + std::to_string(a.start_column) + ", " +
           std::to_string(a.end_row) + ", " + std::to_string(a.end_column) + ")";
}

}  // namespace

// Twice the sheet's height either way: what any two places near the sheet
// give, with room for the sums the edits make of them, far from overflow.
constexpr int64_t kReach = 2 * (int64_t(kMaxRow) + 1);

int32_t checked_span(int32_t first, int32_t last) {
    const int64_t span = int64_t(last) - first + 1;
    if (span < -kReach || span > kReach)
        fail(exception_types::kArgumentOutOfRange, "The lines from " + std::to_string(first) + " to " +
                                                       std::to_string(last) + " go beyond the sheet");
    return int32_t(span);
}

int32_t checked_offset(int32_t at, int64_t by) {
    const int64_t moved = int64_t(at) + by;
    if (moved < -kReach || moved > kReach)
        fail(exception_types::kArgumentOutOfRange, "Line " + std::to_string(at) + " offset by " + std::to_string(by) +
                                                       " lies beyond the sheet");
    return int32_t(moved);
}

CellArea CellArea::of_size(int32_t first_row, int32_t first_column, int32_t total_rows, int32_t total_columns) {
    if (total_rows < 1 || total_columns < 1)
        fail(exception_types::kArgumentOutOfRange, "An area needs at least one row and one column, not " +
                                                       std::to_string(total_rows) + " rows and " +
                                                       std::to_string(total_columns) + " columns");
    CellArea area{first_row, first_column, int32_t(int64_t(first_row) + total_rows - 1),
                  int32_t(int64_t(first_column) + total_columns - 1)};
    if (int64_t(first_row) + total_rows - 1 > kMaxRow || int64_t(first_column) + total_columns - 1 > kMaxColumn)
        fail(exception_types::kArgumentOutOfRange, "The area of " + std::to_string(total_rows) + " rows and " +
                                                       std::to_string(total_columns) + " columns at (" +
                                                       std::to_string(first_row) + ", " +
                                                       std::to_string(first_column) + ") goes beyond the sheet");
    validate_area(area);
    return area;
}

bool on_sheet(const CellArea& area) {
    return limits::kRow.holds(area.start_row) && limits::kRow.holds(area.end_row) &&
           limits::kColumn.holds(area.start_column) && limits::kColumn.holds(area.end_column);
}

void validate_area(const CellArea& area) {
    if (!on_sheet(area))
        fail(exception_types::kArgument, "The area " + numbers(area) + " goes beyond the sheet");
    if (area.start_row > area.end_row || area.start_column > area.end_column)
        fail(exception_types::kArgument, "The area " + numbers(area) + " ends before it starts");
}

std::string area_name(const CellArea& area) {
    validate_area(area);
    const std::string first = cell_index_to_name(area.start_row, area.start_column);
    if (area.single_cell()) return first;
    return first + ":" + cell_index_to_name(area.end_row, area.end_column);
}

CellArea parse_area(std::string_view address) {
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos) {
        const CellPosition p = cell_name_to_index(address);
        return CellArea{p.row, p.column, p.row, p.column};
    }
    const std::string_view first = address.substr(0, colon), second = address.substr(colon + 1);
    if (first.empty() || second.empty() || second.find(':') != std::string_view::npos)
        fail(exception_types::kArgument, "Invalid area '" + std::string(address) + "': expected two names around one ':'");
    if (all_of(first, letter) && all_of(second, letter))
        return ordered(0, column_name_to_index(first), kMaxRow, column_name_to_index(second));
    if (all_of(first, digit) && all_of(second, digit))
        return ordered(row_name_to_index(first), 0, row_name_to_index(second), kMaxColumn);
    return area_from_names(first, second);
}

void check_area_address_length(const LentText& address) {
    const int64_t most = limits::kAreaAddressLength.most;
    if (utf16_length(address, most) > most)
        fail(exception_types::kArgument, "Invalid area '" + quoted_head(address, most) + "': an area's address has at most " +
                                             std::to_string(most) + " characters");
}

CellArea area_from_names(std::string_view start_cell, std::string_view end_cell) {
    const CellPosition a = cell_name_to_index(start_cell), b = cell_name_to_index(end_cell);
    return ordered(a.row, a.column, b.row, b.column);
}

std::optional<CellArea> common_cells(const CellArea& a, const CellArea& b) {
    if (!a.intersects(b)) return std::nullopt;
    return CellArea{std::max(a.start_row, b.start_row), std::max(a.start_column, b.start_column),
                    std::min(a.end_row, b.end_row), std::min(a.end_column, b.end_column)};
}

}  // namespace engine
