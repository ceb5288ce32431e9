/*
 * Gives callers a cell, a range, a row or a column as a small handle: a shared sheet pointer plus
 * a position, with no cell data of its own. Reads and writes go through the sheet to its Vevad at
 * the moment of the call, so two handles on one place see the same value. Constructors refuse a
 * null sheet, so methods use sheet_ without testing it. Scans rely on CellMap being ordered by row
 * and then column: they jump in with lower_bound and stop at the first key past what they need.
 * Work on many cells is counted before it starts.
 */
#include "views.h"

#include <algorithm>

#include "cell_bounds.h"
#include "cell_moves.h"
#include "errors.h"
#include "workbook.h"

namespace engine {
namespace {

// Called from the constructors' initialiser lists, so a null pointer is refused before a body runs
// or a method reaches through sheet_.
WorksheetPtr checked(WorksheetPtr sheet) {
    if (!sheet) fail(exception_types::kArgument, "No worksheet was given");
    return sheet;
}

// Both parts carry a dollar sign, and indices count from 0: row 2, column 1 gives "$B$3".
std::string absolute(int32_t row, int32_t column) {
    return "$" + column_index_to_name(column) + "$" + row_index_to_name(row);
}

}  // namespace

// ---- Cell ---------------------------------------------------------------------

Cell::Cell(WorksheetPtr sheet, int32_t row, int32_t column) : sheet_(checked(std::move(sheet))), row_(row), column_(column) {
    check_row_index(row);
    check_column_index(column);
}

Cell::Cell(WorksheetPtr sheet, const std::string& cell_name) : sheet_(checked(std::move(sheet))) {
    const CellPosition p = cell_name_to_index(cell_name);
    row_ = p.row;
    column_ = p.column;
}

std::string Cell::name() const { return cell_index_to_name(row_, column_); }
CellValue Cell::value() const { return vevad().value(row_, column_); }
void Cell::set_value(const CellValue& value) { vevad().set_value(row_, column_, value); }
// The typed writes hand the grid a value made in place: a write is a hot
// path, and a copy of the value on the way costs as much as the write.
void Cell::put_bool(bool value) { vevad().set_value(row_, column_, value); }
void Cell::put_int(int32_t value) { vevad().set_value(row_, column_, value); }
void Cell::put_double(double value) { vevad().set_value(row_, column_, value); }
void Cell::put_null() { vevad().set_value(row_, column_, CellValue()); }

void Cell::put_string(const std::string& value, bool is_converted) {
    vevad().set_value(row_, column_, is_converted ? convert_text(value, vevad().uses_1904_dates()) : CellValue(value));
}

// Read in place: the typed reads are the hot ones, and a copy of the value
// would cost more than the read.
int32_t Cell::int_value() const {
    // A null from find means the grid holds nothing at this position; the typed reads answer it
    // with their own zero: 0 here, 0.0 for a double, an empty string for text.
    const CellData* held = vevad().find(row_, column_);
    if (!held) return 0;
    return read_int(held->value, std::holds_alternative<DateTime>(held->value) && vevad().uses_1904_dates());
}
double Cell::double_value() const {
    const CellData* held = vevad().find(row_, column_);
    if (!held) return 0.0;
    return read_double(held->value, std::holds_alternative<DateTime>(held->value) && vevad().uses_1904_dates());
}
std::string Cell::string_value() const {
    const CellData* held = vevad().find(row_, column_);
    if (!held) return std::string();
    return read_string(held->value, std::holds_alternative<DateTime>(held->value) && vevad().uses_1904_dates());
}

// Straight into the grid's value: the date path is a hot one, and a copy of
// the value on the way would cost more than keeping it in its date system.
void Cell::put_date_time(uint64_t date_time_word) { vevad().set_value(row_, column_, DateTime::from_word(date_time_word)); }

const std::string& Cell::formula() const { return vevad().formula(row_, column_); }
void Cell::set_formula(const std::string& formula) {
    // The check comes before the write, so a formula it refuses by throwing leaves the cell's
    // present content in place.
    vevad().check_formula_held(formula, row_, column_);
    vevad().set_formula(row_, column_, formula);
}

bool Cell::is_merged() const { return vevad().merged_areas().containing(row_, column_).has_value(); }

std::optional<Range> Cell::merged_range() const {
    // The area found may start above or left of this cell; the Range returned covers the whole
    // merged area on the same sheet.
    if (auto area = vevad().merged_areas().containing(row_, column_)) return Range(sheet_, *area);
    return std::nullopt;
}

// ---- Range --------------------------------------------------------------------

Range::Range(WorksheetPtr sheet, const CellArea& area) : sheet_(checked(std::move(sheet))), area_(area) {
    validate_area(area);
}

Range::Range(WorksheetPtr sheet, const std::string& address)
    : sheet_(checked(std::move(sheet))), area_(parse_area(address)) {}

std::string Range::refers_to() const {
    std::string target = absolute(area_.start_row, area_.start_column);
    if (!area_.single_cell()) target += ":" + absolute(area_.end_row, area_.end_column);
    return "=" + quoted_sheet_name(sheet_->name()) + "!" + target;
}

Cell Range::get(int32_t row_offset, int32_t column_offset) const {
    // The sum is made in 64 bits and clamped, as a large offset would overflow int32_t. Row 5 plus
    // 2147483647 is 2147483652, which becomes 2147483647: still off the sheet, so the Cell
    // constructor refuses it instead of seeing a wrapped index that might look valid.
    return Cell(sheet_, int32_t(std::clamp<int64_t>(int64_t(area_.start_row) + row_offset, INT32_MIN, INT32_MAX)),
                int32_t(std::clamp<int64_t>(int64_t(area_.start_column) + column_offset, INT32_MIN, INT32_MAX)));
}

Range Range::offset(int32_t row_offset, int32_t column_offset) const {
    const int64_t r = int64_t(area_.start_row) + row_offset, c = int64_t(area_.start_column) + column_offset;
    // Unlike get, the whole range must fit, so the far corner is tested as well as the first cell.
    // With three rows, a new start r needs r + 2 to be at most kMaxRow. Once this passes, the sums
    // are known to fit int32_t for area_.offset.
    if (r < 0 || c < 0 || r + row_count() - 1 > kMaxRow || c + column_count() - 1 > kMaxColumn)
        fail(exception_types::kArgumentOutOfRange, "Offsetting " + address() + " by (" + std::to_string(row_offset) +
                                                       ", " + std::to_string(column_offset) + ") leaves the sheet");
    return Range(sheet_, area_.offset(row_offset, column_offset));
}

Range Range::entire_row() const { return Range(sheet_, CellArea{area_.start_row, 0, area_.end_row, kMaxColumn}); }
Range Range::entire_column() const {
    return Range(sheet_, CellArea{0, area_.start_column, kMaxRow, area_.end_column});
}

std::vector<std::vector<CellValue>> Range::values() const {
    check_cells_per_call("Reading");
    const size_t rows = static_cast<size_t>(row_count()), columns = static_cast<size_t>(column_count());
    std::vector<std::vector<CellValue>> out(rows, std::vector<CellValue>(columns));
    // Row by row, from the range's first column: cells of the same rows
    // outside the range are never visited.
    const CellMap& cells = sheet_->vevad().cells();
    for (int32_t row = area_.start_row; row <= area_.end_row; ++row) {
        std::vector<CellValue>& line = out[size_t(row - area_.start_row)];
        // Only stored cells are visited; the other places keep the empty CellValue that out was
        // filled with. For B2:C3 the first row and column are both 1, so a value at C3, key (2,
        // 2), lands in out[1][1].
        for (auto it = cells.lower_bound({row, area_.start_column});
             it != cells.end() && it->first.first == row && it->first.second <= area_.end_column; ++it)
            line[size_t(it->first.second - area_.start_column)] = it->second.value;
    }
    return out;
}

void Range::set_value(const CellValue& value) {
    check_cells_per_call("Setting one value into");
    // The block has the range's exact shape and goes to the grid in one write_block call rather
    // than cell by cell.
    ValueBlock block(static_cast<size_t>(row_count()), std::vector<CellValue>(static_cast<size_t>(column_count()), value));
    sheet_->vevad().write_block(area_.start_row, area_.start_column, block);
}

void Range::check_held(const LentText& text) const {
    check_cells_per_call("Setting one value into");
    sheet_->vevad().check_lent_held(text, area_.start_row, area_.start_column, false);
}

void Range::check_cells_per_call(const char* doing) const {
    // One factor is widened first so the product can't overflow: 1,000,000 rows by 10,000 columns
    // is 10,000,000,000, beyond int32_t. The engine:: prefix is needed because this member hides
    // the free function of the same name.
    engine::check_cells_per_call(int64_t(row_count()) * column_count(), doing, address());
}

bool Range::is_blank() const {
    const CellMap& cells = sheet_->vevad().cells();
    // The scan starts at column 0 of the first row and runs through whole rows, so contains has to
    // filter out cells beside the range. A stored entry is enough to end it; the entry's value is
    // not looked at.
    for (auto it = cells.lower_bound({area_.start_row, 0}); it != cells.end() && it->first.first <= area_.end_row; ++it)
        if (area_.contains(it->first.first, it->first.second)) return false;
    return true;
}

bool Range::is_intersect(const Range& other) const { return sheet_ == other.sheet_ && area_.intersects(other.area_); }

std::optional<Range> Range::intersect(const Range& other) const {
    // Disjoint areas must leave here, since the corners computed below would then have a start
    // past their end. For A1:C3 and B2:D5 the later start is (1, 1) and the earlier end (2, 2),
    // which is B2:C3.
    if (!is_intersect(other)) return std::nullopt;
    return Range(sheet_, CellArea{std::max(area_.start_row, other.area_.start_row),
                                  std::max(area_.start_column, other.area_.start_column),
                                  std::min(area_.end_row, other.area_.end_row),
                                  std::min(area_.end_column, other.area_.end_column)});
}

void Range::copy(const Range& source) {
    // Only this range's first cell is passed on; the extent copied is that of source.area_.
    sheet_->vevad().copy_range(source.sheet_->vevad(), source.area_, area_.start_row, area_.start_column);
}

void Range::move_to(int32_t destination_row, int32_t destination_column) {
    // The cells move first and area_ follows, so if move_range throws, the range still names its
    // old place. The shift is a difference: from first row 1 to destination row 4, area_ goes down
    // by 3.
    CellMoves(*sheet_, References::Follow).move_range(area_, destination_row, destination_column);
    area_ = area_.offset(destination_row - area_.start_row, destination_column - area_.start_column);
}

// ---- Row and Column -------------------------------------------------------------

Row::Row(WorksheetPtr sheet, int32_t index) : sheet_(checked(std::move(sheet))), index_(index) { check_row_index(index); }

std::optional<Cell> Row::first_data_cell() const {
    const CellMap& cells = sheet_->vevad().cells();
    auto it = cells.lower_bound({index_, 0});
    // lower_bound passes over an empty row to the next stored cell, so the row of the key found
    // has to be compared.
    if (it == cells.end() || it->first.first != index_) return std::nullopt;
    return Cell(sheet_, index_, it->first.second);
}

std::optional<Cell> Row::last_data_cell() const {
    const CellMap& cells = sheet_->vevad().cells();
    // Looks up the start of the next row and steps back one entry. With cells at (3, 1) and (3,
    // 4), row 3 searches for (4, 0) and steps back to (3, 4). If nothing lies before that point
    // there is no entry to step to, and an entry of an earlier row means this row is empty.
    auto it = cells.lower_bound({index_ + 1, 0});
    if (it == cells.begin()) return std::nullopt;
    --it;
    if (it->first.first != index_) return std::nullopt;
    return Cell(sheet_, index_, it->first.second);
}

Column::Column(WorksheetPtr sheet, int32_t index) : sheet_(checked(std::move(sheet))), index_(index) {
    check_column_index(index);
}

}  // namespace engine
