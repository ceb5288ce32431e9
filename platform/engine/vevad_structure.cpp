// Inserting and deleting rows, columns and cell ranges.
//
// Both directions are one edit seen along an axis: lines (rows or columns)
// at and after `at` move by `count` within a band of the other axis. Whole
// rows and columns span the full band; merged areas that straddle the edit
// then grow or shrink. A range edit spans part of the band, and a merged area
// that it would cut apart is refused.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "errors.h"
#include "listeners.h"
#include "vevad.h"

namespace engine {
namespace {

enum class Axis { Rows, Columns };

struct Lines {
    Axis axis;
    int32_t at;         // first line affected
    int32_t count;      // > 0 insert, < 0 delete
    int32_t band_lo;    // the band of the other axis
    int32_t band_hi;
    bool whole;         // the band spans the sheet

    int32_t last_line() const { return axis == Axis::Rows ? kMaxRow : kMaxColumn; }
    int32_t deleted_end() const { return at - count; }  // one past the last deleted line
};

int32_t major(const CellKey& key, Axis axis) { return axis == Axis::Rows ? key.first : key.second; }
int32_t start_major(const CellArea& a, Axis axis) { return axis == Axis::Rows ? a.start_row : a.start_column; }
int32_t end_major(const CellArea& a, Axis axis) { return axis == Axis::Rows ? a.end_row : a.end_column; }
int32_t start_minor(const CellArea& a, Axis axis) { return axis == Axis::Rows ? a.start_column : a.start_row; }
int32_t end_minor(const CellArea& a, Axis axis) { return axis == Axis::Rows ? a.end_column : a.end_row; }

void set_major(CellArea& a, Axis axis, int32_t start, int32_t end) {
    if (axis == Axis::Rows) {
        a.start_row = start;
        a.end_row = end;
    } else {
        a.start_column = start;
        a.end_column = end;
    }
}

CellKey with_major(const CellKey& key, Axis axis, int32_t value) {
    return axis == Axis::Rows ? CellKey{value, key.second} : CellKey{key.first, value};
}

const char* line_word(Axis axis) { return axis == Axis::Rows ? "row" : "column"; }

std::string describe(const Lines& e) {
    const bool insert = e.count > 0;
    std::string what = std::string(insert ? "Inserting " : "Deleting ") + std::to_string(insert ? e.count : -e.count) +
                       " " + line_word(e.axis) + (std::abs(e.count) == 1 ? "" : "s");
    return what + " at " + line_word(e.axis) + " index " + std::to_string(e.at);
}

[[noreturn]] void refuse_merge(const Lines& e, const CellArea& merged) {
    fail(exception_types::kInvalidOperation,
         describe(e) + " would split the merged area " + area_name(merged));
}

LineEdit line_edit(const Lines& e) { return LineEdit{e.axis == Axis::Rows, e.at, e.count, e.band_lo, e.band_hi}; }

// The grid whose cells move, and the name of its sheet, whose references in
// the grid's formulas move with them.
struct Followed {
    const Vevad& grid;
    const std::string& sheet;
};

// The cells the edit moves or deletes: those at and after its first line
// within its band.
CellArea edited_area(const Lines& e) {
    return e.axis == Axis::Rows ? CellArea{e.at, e.band_lo, kMaxRow, e.band_hi}
                                : CellArea{e.band_lo, e.at, e.band_hi, kMaxColumn};
}

// What a line edit does to the cells, worked out and checked before any of
// them changes: the cells it moves (to their new key) or deletes (to
// nothing), in the grid's order, and the formulas whose references to the
// sheet it rewrites.
struct CellShift {
    std::vector<std::pair<CellMap::const_iterator, std::optional<CellKey>>> moved;
    std::vector<std::pair<CellMap::const_iterator, std::string>> rewritten;
};

// With `followed`, every formula's references to its sheet move as well,
// each rewritten text measured and named by the cell it is in before the
// edit. The walk pays for the cells the edit moves, and for the formulas
// only on a grid that may hold any.
CellShift shifted_cells(const CellMap& cells, const Lines& e, const Followed* followed) {
    CellShift out;
    const CellArea area = edited_area(e);
    for (auto it = next_in(cells, cells.lower_bound({area.start_row, area.start_column}), area); it != cells.end();
         it = next_in(cells, std::next(it), area)) {
        const CellKey& key = it->first;
        const int32_t m = major(key, e.axis);
        if (e.count < 0 && m < e.deleted_end()) {  // in the deleted lines
            out.moved.emplace_back(it, std::nullopt);
            continue;
        }
        const int64_t target = int64_t(m) + e.count;
        if (target > e.last_line())
            fail(exception_types::kInvalidOperation,
                 describe(e) + " would push cell " + cell_index_to_name(key.first, key.second) + " off the sheet");
        out.moved.emplace_back(it, with_major(key, e.axis, int32_t(target)));
    }
    if (!followed || !followed->grid.may_hold_formulas()) return out;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const CellData& cell = it->second;
        if (cell.formula.empty()) continue;
        std::string text = shift_references(cell.formula, line_edit(e), followed->sheet, true);
        if (text == cell.formula) continue;
        followed->grid.check_rewrite_held(text, it->first.first, it->first.second);
        out.rewritten.emplace_back(it, std::move(text));
    }
    return out;
}

// The planned shift made: nothing in it throws. The moved cells are taken
// out before any goes back, so that none lands on a cell yet to move.
void apply_shift(CellMap& cells, CellShift& shift) {
    for (auto& [cell, text] : shift.rewritten) cells.erase(cell, cell)->second.formula = std::move(text);
    std::vector<CellMap::node_type> taken;
    taken.reserve(shift.moved.size());
    for (auto& [cell, key] : shift.moved) {
        CellMap::node_type node = cells.extract(cell);
        if (!key) continue;
        node.key() = *key;
        taken.push_back(std::move(node));
    }
    for (CellMap::node_type& node : taken) cells.insert(cells.end(), std::move(node));
}

// The new place of a merged area, or nothing when the edit deletes it.
std::optional<CellArea> shifted_merge(const CellArea& a, const Lines& e) {
    const int32_t lo = start_minor(a, e.axis), hi = end_minor(a, e.axis);
    const int32_t s = start_major(a, e.axis), t = end_major(a, e.axis);
    if (hi < e.band_lo || lo > e.band_hi || t < e.at) return a;  // beside or before the edit
    if (lo < e.band_lo || hi > e.band_hi) refuse_merge(e, a);      // the band edge would cut it
    CellArea out = a;
    if (e.count > 0) {
        if (s >= e.at) {
            if (int64_t(t) + e.count > e.last_line()) refuse_merge(e, a);
            set_major(out, e.axis, s + e.count, t + e.count);
        } else {
            if (!e.whole || int64_t(t) + e.count > e.last_line()) refuse_merge(e, a);
            set_major(out, e.axis, s, t + e.count);  // the inserted lines widen it
        }
        return out;
    }
    const int32_t gone_lo = e.at, gone_hi = e.deleted_end() - 1;
    if (s >= gone_lo && t <= gone_hi) return std::nullopt;  // deleted with its lines
    if (s > gone_hi) {
        set_major(out, e.axis, s + e.count, t + e.count);
        return out;
    }
    if (!e.whole) refuse_merge(e, a);
    const int32_t overlap = std::min(t, gone_hi) - std::max(s, gone_lo) + 1;
    const int32_t new_start = std::min(s, gone_lo);
    set_major(out, e.axis, new_start, new_start + (t - s + 1 - overlap) - 1);
    if (out.single_cell()) return std::nullopt;
    return out;
}

// A count must not be negative, nor more lines than the sheet has: no edit
// moves a cell further, and the edits' arithmetic stays in range.
void check_count(int32_t count, int32_t last, const char* what) {
    if (count < 0)
        fail(exception_types::kArgumentOutOfRange,
             std::string("The number of ") + what + " must not be negative, not " + std::to_string(count));
    if (count > last + 1)
        fail(exception_types::kArgumentOutOfRange, std::string("The number of ") + what + " must not exceed the " +
                                                       std::to_string(last + 1) + " the sheet has, not " +
                                                       std::to_string(count));
}

void check_lines(Axis axis, int32_t at, int32_t count) {
    if (axis == Axis::Rows) {
        check_row_index(at);
        check_count(count, kMaxRow, "rows");
    } else {
        check_column_index(at);
        check_count(count, kMaxColumn, "columns");
    }
}

void check_deleted_lines_exist(Axis axis, int32_t at, int32_t count) {
    const int32_t last = axis == Axis::Rows ? kMaxRow : kMaxColumn;
    if (int64_t(at) + count - 1 > last)
        fail(exception_types::kArgumentOutOfRange,
             std::string("Cannot delete ") + std::to_string(count) + " " + line_word(axis) + "s from index " +
                 std::to_string(at) + ": the sheet ends at " + std::to_string(last));
}

// The edit worked out and checked whole, then made in place: what it does
// not move stays as it is.
struct LinesPlan {
    CellShift cells;
    MergedAreas merges;
};

LinesPlan plan_lines(const CellMap& cells, const MergedAreas& merges, const Lines& e, const Followed* followed) {
    LinesPlan plan{shifted_cells(cells, e, followed), MergedAreas()};
    for (const CellArea& a : merges.areas())
        if (auto moved = shifted_merge(a, e)) plan.merges.add_unchecked(*moved);
    return plan;
}

void apply_lines(GridState& state, const Lines& e, const Followed* followed = nullptr) {
    LinesPlan plan = plan_lines(state.cells, state.merges, e, followed);
    apply_shift(state.cells, plan.cells);
    std::swap(state.merges, plan.merges);
    if (e.whole) (e.axis == Axis::Rows ? state.rows : state.columns).shift(e.at, e.count);
}

Listeners<LineEditObserver> observers;

Listeners<LineEditCheck> checks;

// The edit made on `grid`, once everyone who keeps things by its cells let
// it, and they all told.
void edit_lines(const Vevad& grid, GridState& state, const Lines& e, const std::string* sheet = nullptr) {
    checks.tell(grid, line_edit(e));
    const std::optional<Followed> followed = sheet ? std::optional<Followed>(Followed{grid, *sheet}) : std::nullopt;
    apply_lines(state, e, followed ? &*followed : nullptr);
    observers.tell(grid, line_edit(e));
}

}  // namespace

void add_line_edit_observer(LineEditObserver observer) { observers.add(observer); }
void add_line_edit_check(LineEditCheck check) { checks.add(check); }

std::optional<LineEdit> Vevad::lines_edit(bool rows, bool insert, int32_t at, int32_t total) {
    const Axis axis = rows ? Axis::Rows : Axis::Columns;
    check_lines(axis, at, total);
    if (total == 0) return std::nullopt;
    if (!insert) check_deleted_lines_exist(axis, at, total);
    return LineEdit{rows, at, insert ? total : -total, 0, rows ? kMaxColumn : kMaxRow};
}

std::optional<LineEdit> Vevad::range_edit(const CellArea& area, int32_t shift_number, ShiftType shift_type,
                                          bool insert) {
    const bool rows = shift_type == (insert ? ShiftType::Down : ShiftType::Up);
    const bool columns = shift_type == (insert ? ShiftType::Right : ShiftType::Left);
    if (!rows && !columns) return std::nullopt;
    const int32_t count = insert ? shift_number : -(rows ? area.row_count() : area.column_count());
    if (count == 0) return std::nullopt;
    return rows ? LineEdit{true, area.start_row, count, area.start_column, area.end_column}
                : LineEdit{false, area.start_column, count, area.start_row, area.end_row};
}

std::optional<LineEdit> Vevad::checked_range_edit(const CellArea& area, int32_t shift_number, ShiftType shift_type,
                                                  bool insert) {
    validate_area(area);
    if (insert) {
        check_count(shift_number, shift_type == ShiftType::Right ? kMaxColumn : kMaxRow, "lines to shift");
        if (shift_type != ShiftType::Down && shift_type != ShiftType::Right)
            fail(exception_types::kArgument, "Inserting a range shifts cells down or right, not with shift type " +
                                                 std::to_string(int32_t(shift_type)));
    } else if (shift_type != ShiftType::Up && shift_type != ShiftType::Left) {
        fail(exception_types::kArgument, "Deleting a range shifts cells up or left (or not at all), not with "
                                         "shift type " + std::to_string(int32_t(shift_type)));
    }
    return range_edit(area, shift_number, shift_type, insert);
}

void Vevad::move_lines(const LineEdit& e, const std::string* references_of) {
    const int32_t last_across = e.rows ? kMaxColumn : kMaxRow;
    edit_lines(*this, state_, Lines{e.rows ? Axis::Rows : Axis::Columns, e.at, e.count, e.band_lo, e.band_hi,
                                    e.band_lo == 0 && e.band_hi == last_across},
               references_of);
}

bool Vevad::is_deleting_range_enabled(const CellArea& area) const {
    validate_area(area);
    try {
        // Only planned and asked: the plan is checked whole, and what is kept
        // beside the grid is asked as the delete would ask it, before
        // anything would move.
        const Lines e{Axis::Rows, area.start_row, -area.row_count(), area.start_column, area.end_column,
                      area.start_column == 0 && area.end_column == kMaxColumn};
        plan_lines(state_.cells, state_.merges, e, nullptr);
        checks.tell(*this, line_edit(e));
    } catch (const EngineError&) {
        return false;
    }
    return true;
}

}  // namespace engine
