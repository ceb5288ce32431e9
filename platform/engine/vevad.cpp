/*
 * Reads and changes one grid's cells, merged areas and line sizes, which sit together in state_.
 * The cells are in a map ordered by row, then column, and the writes here keep no entry that has
 * neither value nor formula, so the extents and blank tests only ask where entries exist. A write
 * of values runs in a fixed order: positions and values are checked, the guards are asked, the map
 * changes, the guards are told. Text replacement splits that order over two calls: plan_replace
 * checks and asks, replace writes and tells.
 */
#include "vevad.h"

#include <algorithm>
#include <set>

#include "capped_text.h"
#include "cell_bounds.h"
#include "errors.h"
#include "formula_syntax.h"
#include "workbook.h"

namespace engine {
namespace {

void check_cell(int32_t row, int32_t column) {
    check_row_index(row);
    check_column_index(column);
}

// formula() returns a reference, so a cell that is not there needs a string that outlives the
// call.
const std::string kNoFormula;

}  // namespace

// Each member of the state has to be swapped here: clear() swaps with a fresh state, and a member
// left out would survive the clearing.
void GridState::swap(GridState& other) noexcept {
    std::swap(cells, other.cells);
    std::swap(merges, other.merges);
    std::swap(rows, other.rows);
    std::swap(columns, other.columns);
}

// ---- access ---------------------------------------------------------------

const CellData* Vevad::find(int32_t row, int32_t column) const {
    check_cell(row, column);
    auto it = state_.cells.find({row, column});
    // The pointer leads into the map's own entry: it outlasts single writes to other cells, but
    // not the erasing of this one, which writing an empty value does.
    return it == state_.cells.end() ? nullptr : &it->second;
}

// A cell that holds only a formula gives the same empty value as a cell that is not there; find()
// tells them apart.
CellValue Vevad::value(int32_t row, int32_t column) const {
    const CellData* cell = find(row, column);
    return cell ? cell->value : CellValue();
}

bool Vevad::uses_1904_dates() const {
    const Workbook* book = sheet_ ? sheet_->workbook() : nullptr;
    return book && book->date1904();
}

void Vevad::check_dates_held(bool date1904) const {
    if (!date1904) return;  // the 1900 system holds every date a grid takes
    // The call is made for its refusal alone, and the placed date it returns is dropped. Map order
    // makes the first refused date the topmost one, and the leftmost within its row.
    for (const auto& [key, cell] : state_.cells)
        if (const DateTime* date = std::get_if<DateTime>(&cell.value)) date_time_in_system(*date, date1904);
}

// Inlined into both of its callers here: the unguarded write is the hot
// path, and a call with the value passed on would cost a move of it.
inline __attribute__((always_inline)) void Vevad::put(int32_t row, int32_t column, CellValue value) {
    check_cell(row, column);
    // Comes before the map is touched because it may refuse, and before the move because it may
    // change the value, which must be stored as placed.
    hold(value, row, column);
    const CellKey key{row, column};
    auto it = state_.cells.lower_bound(key);  // one search, also where a new cell goes
    // The search stops at the first key not below the wanted one. With cells (2,1) and (2,5), a
    // write to (2,3) stops at (2,5): the key differs, so the cell is new, and that position is the
    // hint for inserting it.
    if (it == state_.cells.end() || it->first != key) {
        if (!is_empty(value)) state_.cells.emplace_hint(it, key, CellData{std::move(value), std::string()});
        return;
    }
    if (is_empty(value)) {
        state_.cells.erase(it);
        return;
    }
    it->second.value = std::move(value);
    it->second.formula.clear();
}

void Vevad::set_value(int32_t row, int32_t column, CellValue value) {
    if (const GuardedArea* guarded = guarded_.at(row, column)) return put_guarded(row, column, std::move(value), guarded->owner);
    put(row, column, std::move(value));
}

void Vevad::put_guarded(int32_t row, int32_t column, CellValue value, uint64_t owner) {
    // The list is built while value still holds its content, since the guards see it twice and put
    // takes the value in between. They are told only if put did not refuse.
    const CellWrites writes{{row, column, value, owner}};
    ask_guards(writes);
    put(row, column, std::move(value));
    tell_guards(writes);
}

const std::string& Vevad::formula(int32_t row, int32_t column) const {
    const CellData* cell = find(row, column);
    return cell ? cell->formula : kNoFormula;
}

void Vevad::set_formula(int32_t row, int32_t column, const std::string& formula) {
    check_cell(row, column);
    if (!formula.empty() && formula.front() != '=')
        fail(exception_types::kArgument, "A formula starts with '=': '" + formula + "' in cell " +
                                             cell_index_to_name(row, column) + " does not");
    if (std::optional<std::string> fault = formula_fault(formula))
        refuse_formula(formula, cell_index_to_name(row, column), *fault);
    refuse_table_references(formula, "cell " + cell_index_to_name(row, column));
    // Noted before the map changes, so the grid never holds a formula from here while the flag
    // still says it has none.
    if (!formula.empty()) took_formulas();
    auto it = state_.cells.find({row, column});
    if (it == state_.cells.end()) {
        if (!formula.empty()) state_.cells.emplace(CellKey{row, column}, CellData{CellValue(), formula});
        return;
    }
    it->second.formula = formula;
    // Taking the formula from a cell without a value leaves nothing in it; an entry kept for it
    // would still count in the extents and make its row look used.
    if (it->second.empty()) state_.cells.erase(it);
}

void Vevad::took_formulas() noexcept {
    if (may_hold_formulas_) return;
    may_hold_formulas_ = true;
    if (const Workbook* book = sheet_ ? sheet_->workbook() : nullptr) book->worksheets().formulas_taken();
}

// ---- extent ---------------------------------------------------------------

int32_t Vevad::min_data_row() const { return state_.cells.empty() ? -1 : state_.cells.begin()->first.first; }

int32_t Vevad::max_data_row() const { return state_.cells.empty() ? -1 : state_.cells.rbegin()->first.first; }

// Keys are ordered by row first, so the first and last entries give the row extent, but columns
// follow no order across rows and the whole map has to be walked.
int32_t Vevad::min_data_column() const {
    int32_t best = -1;
    for (const auto& entry : state_.cells)
        if (best < 0 || entry.first.second < best) best = entry.first.second;
    return best;
}

int32_t Vevad::max_data_column() const {
    int32_t best = -1;
    for (const auto& entry : state_.cells) best = std::max(best, entry.first.second);
    return best;
}

// Data down to row 4 and a merged area ending at row 9 give 9; with neither, the -1 of the data
// extent remains.
int32_t Vevad::max_row() const {
    int32_t best = max_data_row();
    for (const CellArea& a : state_.merges.areas()) best = std::max(best, a.end_row);
    return best;
}

int32_t Vevad::max_column() const {
    int32_t best = max_data_column();
    for (const CellArea& a : state_.merges.areas()) best = std::max(best, a.end_column);
    return best;
}

std::optional<CellArea> Vevad::used_range() const {
    std::optional<CellArea> used;
    // Widens the result to take in one more area. Data in rows 2 to 4, columns 1 to 3, and a
    // merged area in row 0, columns 5 to 6, give rows 0 to 4, columns 1 to 6.
    auto include = [&](const CellArea& a) {
        if (!used) {
            used = a;
            return;
        }
        used->start_row = std::min(used->start_row, a.start_row);
        used->start_column = std::min(used->start_column, a.start_column);
        used->end_row = std::max(used->end_row, a.end_row);
        used->end_column = std::max(used->end_column, a.end_column);
    };
    // Without cells the four extents are -1, which must not enter the range as a position.
    if (!state_.cells.empty())
        include(CellArea{min_data_row(), min_data_column(), max_data_row(), max_data_column()});
    for (const CellArea& a : state_.merges.areas()) include(a);
    return used;
}

bool Vevad::is_blank_row(int32_t row) const {
    check_row_index(row);
    // (row, 0) is the lowest key the row can have, so the first entry from there on settles it. A
    // cell with only a formula makes the row not blank.
    auto it = state_.cells.lower_bound({row, 0});
    return it == state_.cells.end() || it->first.first != row;
}

bool Vevad::is_blank_column(int32_t column) const { return last_data_row(column) < 0; }

int32_t Vevad::last_data_row(int32_t column) const {
    check_column_index(column);
    // Walking from the end meets the lowest row first, so the first match is the answer; a column
    // without data costs a walk over the whole map.
    for (auto it = state_.cells.rbegin(); it != state_.cells.rend(); ++it)
        if (it->first.second == column) return it->first.first;
    return -1;
}

// ---- writing blocks -------------------------------------------------------

void Vevad::write_block(int32_t row, int32_t column, const ValueBlock& block) {
    size_t widest = 0;
    for (const auto& line : block) widest = std::max(widest, line.size());
    // The rectangle checked is as wide as the longest row, and its sizes are passed in 64 bits,
    // ahead of the int32_t casts below. Cells beyond the end of a shorter row are not written and
    // keep what they hold.
    check_block(row, column, int64_t(block.size()), int64_t(widest), "Writing");
    for (size_t r = 0; r < block.size(); ++r)
        for (size_t c = 0; c < block[r].size(); ++c) hold(block[r][c], row + int32_t(r), column + int32_t(c));
    const CellWrites guarded = guarded_.empty() ? CellWrites() : block_writes(row, column, block);
    ask_guards(guarded);
    // Everything that can refuse has been checked: the writes below go
    // straight into the grid, each row from one search of the map.
    CellMap& cells = state_.cells;
    for (size_t r = 0; r < block.size(); ++r) {
        const int32_t at_row = row + int32_t(r);
        // The iterator only moves forward along the row. With cells in columns 1 and 4, writing
        // three values from column 1 overwrites 1, steps to 4, then inserts 2 and 3 in front of
        // it.
        auto it = cells.lower_bound({at_row, column});
        for (size_t c = 0; c < block[r].size(); ++c) {
            const CellKey key{at_row, column + int32_t(c)};
            while (it != cells.end() && it->first < key) ++it;
            const bool present = it != cells.end() && it->first == key;
            if (is_empty(block[r][c])) {
                if (present) it = cells.erase(it);
                continue;
            }
            if (!present) it = cells.emplace_hint(it, key, CellData());
            it->second.value = block[r][c];
            hold(it->second.value, key.first, key.second);  // asked above: a time alone is only placed
            it->second.formula.clear();
            ++it;
        }
    }
    tell_guards(guarded);
}

void Vevad::import_array(const std::vector<CellValue>& values, int32_t first_row, int32_t first_column,
                         bool is_vertical) {
    ValueBlock block;
    // Down a column, each value becomes a row of its own: three values from (2,1) fill rows 2 to 4
    // of column 1. Otherwise they form one row.
    if (is_vertical) {
        for (const CellValue& v : values) block.push_back({v});
    } else {
        block.push_back(values);
    }
    write_block(first_row, first_column, block);
}

// ---- clearing -------------------------------------------------------------

void Vevad::clear_contents(const CellArea& area) {
    validate_area(area);
    // The empty map stands for the state after the edit, so the guards see each guarded cell of
    // the area as becoming empty.
    const CellWrites guarded = guarded_.empty() ? CellWrites() : state_writes(CellMap(), {area});
    ask_guards(guarded);
    erase_cells_in(state_.cells, area);
    tell_guards(guarded);
}

void Vevad::clear_range(const CellArea& area) {
    // Goes first because the guards may refuse it, and the merged areas must then still be there.
    clear_contents(area);
    state_.merges.remove_within(area);
}

void Vevad::clear() {
    // No cells are put in for the whole sheet, then the swap with a fresh state resets merged
    // areas and line sizes too. The ranges and the note that formulas may be held lie outside
    // GridState and stay.
    commit(CellMap(), {CellArea{0, 0, kMaxRow, kMaxColumn}}, [](GridState& state) {
        GridState empty;
        state.swap(empty);
    });
}

// ---- merging --------------------------------------------------------------

void Vevad::merge(int32_t first_row, int32_t first_column, int32_t total_rows, int32_t total_columns,
                  bool check_conflict, bool merge_conflict) {
    merge(CellArea::of_size(first_row, first_column, total_rows, total_columns), check_conflict, merge_conflict);
}

void Vevad::merge(const CellArea& area, bool check_conflict, bool merge_conflict) {
    // Only the merged areas change; cells under the new area keep their values and formulas.
    state_.merges.merge(area, check_conflict, merge_conflict);
}

void Vevad::un_merge(int32_t first_row, int32_t first_column, int32_t total_rows, int32_t total_columns) {
    un_merge(CellArea::of_size(first_row, first_column, total_rows, total_columns));
}

void Vevad::un_merge(const CellArea& area) { state_.merges.un_merge(area); }

// ---- the grid's collections -------------------------------------------------

std::vector<int32_t> Vevad::used_columns() const {
    // The set drops repeats and sorts: data in columns 3, 1 and 3 and a width set on column 2 give
    // 1, 2, 3.
    std::set<int32_t> used;
    for (const auto& entry : state_.cells) used.insert(entry.first.second);
    for (int32_t column : state_.columns.set_lines()) used.insert(column);
    return std::vector<int32_t>(used.begin(), used.end());
}

std::vector<int32_t> Vevad::used_rows() const {
    std::set<int32_t> used;
    for (const auto& entry : state_.cells) used.insert(entry.first.first);
    for (int32_t row : state_.rows.set_lines()) used.insert(row);
    return std::vector<int32_t>(used.begin(), used.end());
}

// ---- text replacement -----------------------------------------------------

// Every new text is measured while it is built, held to what a written one
// is (most_text_units), and the guarded cells among them are shown to the
// guards.
Vevad::ReplacePlan Vevad::plan_replace(const TextReplacer& replacer) const {
    ReplacePlan plan;
    const int64_t most = most_text_units();
    for (const auto& [key, cell] : state_.cells) {
        const std::string* text = std::get_if<std::string>(&cell.value);
        std::optional<std::string> out;
        try {
            if (text) out = replacer(*text, most);
        } catch (const TextPastCap& past) {
            // The exception carries only the length, so it is caught here, where the cell's
            // position is known and can be given with the refusal.
            refuse_text_length(past.length, key.first, key.second);
        }
        if (!out) continue;
        if (const GuardedArea* guarded = guarded_.at(key.first, key.second))
            plan.guarded.push_back({key.first, key.second, *out, guarded->owner});
        plan.texts.emplace_back(key, std::move(*out));
    }
    // Asked once for the whole plan, after the last text was measured, so a refusal at any cell
    // comes before the first change.
    ask_guards(plan.guarded);
    return plan;
}

int32_t Vevad::replace(ReplacePlan plan) {
    // Relies on each planned cell still being there and still holding text, so the grid must not
    // be edited between plan_replace and this call. Only the value is replaced; unlike a written
    // value, it leaves the cell's formula in place.
    for (auto& [key, text] : plan.texts) std::get<std::string>(state_.cells.find(key)->second.value) = std::move(text);
    tell_guards(plan.guarded);
    return int32_t(plan.texts.size());
}

}  // namespace engine
