/*
 * Computes where cells and areas stand after lines are inserted or deleted. moved_lines does the
 * arithmetic along the edit's axis; the callers first test the other axis against the edit's band
 * and leave alone what is not wholly inside it. A positive count inserts and a negative one
 * deletes, and an empty result means that nothing is left on the sheet.
 */
#include "line_moves.h"

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

// The lines [lo, hi] of the edit's axis after it, or nothing when all go.
std::optional<std::pair<int32_t, int32_t>> moved_lines(int32_t lo, int32_t hi, const LineEdit& e) {
    const int64_t last = e.rows ? kMaxRow : kMaxColumn;
    if (hi < e.at) return std::make_pair(lo, hi);
    if (e.count > 0) {
        // Inserting 3 lines at 4 turns [2, 5] into [2, 8]: the start stays and the end moves. An
        // end past the sheet is cut to its last line.
        const int64_t new_lo = lo >= e.at ? int64_t(lo) + e.count : lo;
        const int64_t new_hi = std::min<int64_t>(int64_t(hi) + e.count, last);
        if (new_lo > last) return std::nullopt;
        return std::make_pair(int32_t(new_lo), int32_t(new_hi));
    }
    // Deleting 3 lines at 4 removes 4 to 6. Then [5, 9] keeps 5 - 2 = 3 lines and becomes [4, 6],
    // while [2, 5] keeps two and becomes [2, 3]. A count of 0 removes none and changes nothing.
    const int32_t gone_lo = e.at, gone_hi = e.at - e.count - 1;
    if (lo > gone_hi) return std::make_pair(lo + e.count, hi + e.count);
    const int32_t kept = (hi - lo + 1) - (std::min(hi, gone_hi) - std::max(lo, gone_lo) + 1);
    if (kept <= 0) return std::nullopt;
    const int32_t new_lo = std::min(lo, gone_lo);
    return std::make_pair(new_lo, new_lo + kept - 1);
}

}  // namespace

std::optional<CellPosition> moved_cell(CellPosition cell, const LineEdit& edit) {
    const int32_t minor = edit.rows ? cell.column : cell.row;
    if (minor < edit.band_lo || minor > edit.band_hi) return cell;
    const int32_t line = edit.rows ? cell.row : cell.column;
    auto moved = moved_lines(line, line, edit);
    if (!moved) return std::nullopt;
    (edit.rows ? cell.row : cell.column) = moved->first;
    return cell;
}

std::string edit_words(const LineEdit& edit) {
    const char* line = edit.rows ? "row" : "column";
    // Widened before the sign is turned, since the lowest 32-bit value has no positive
    // counterpart.
    const int64_t count = edit.count > 0 ? int64_t(edit.count) : -int64_t(edit.count);
    return std::string(edit.count > 0 ? "Inserting " : "Deleting ") + std::to_string(count) + " " + line +
           (count == 1 ? "" : "s") + " at " + line + " index " + std::to_string(edit.at);
}

CellPosition resting_cell(CellPosition cell, const LineEdit& edit) {
    if (std::optional<CellPosition> moved = moved_cell(cell, edit)) return *moved;
    // After a deletion, the first line that followed it stands at edit.at; the limit keeps that on
    // the sheet.
    const int32_t last = edit.rows ? kMaxRow : kMaxColumn;
    (edit.rows ? cell.row : cell.column) = edit.count > 0 ? last : std::min(edit.at, last);
    return cell;
}

// A deletion can leave moved_cell empty too, hence the test of the count.
bool pushed_off(CellPosition cell, const LineEdit& edit) { return edit.count > 0 && !moved_cell(cell, edit); }

std::optional<CellArea> moved_area(const CellArea& area, const LineEdit& edit) {
    const int32_t lo = edit.rows ? area.start_column : area.start_row;
    const int32_t hi = edit.rows ? area.end_column : area.end_row;
    if (lo < edit.band_lo || hi > edit.band_hi) return area;
    CellArea out = area;
    auto moved = edit.rows ? moved_lines(area.start_row, area.end_row, edit)
                           : moved_lines(area.start_column, area.end_column, edit);
    if (!moved) return std::nullopt;
    (edit.rows ? out.start_row : out.start_column) = moved->first;
    (edit.rows ? out.end_row : out.end_column) = moved->second;
    return out;
}

bool cut_by_band(const CellArea& area, const LineEdit& edit) {
    const int32_t lo = edit.rows ? area.start_column : area.start_row;
    const int32_t hi = edit.rows ? area.end_column : area.end_row;
    const int32_t end = edit.rows ? area.end_row : area.end_column;
    // An area that ends before the edit, or lies wholly beside the band, has no cell that moves.
    if (end < edit.at || hi < edit.band_lo || lo > edit.band_hi) return false;
    return lo < edit.band_lo || hi > edit.band_hi;
}

}  // namespace engine
