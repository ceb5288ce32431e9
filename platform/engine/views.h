// Cell, Range, Row and Column: what the .NET objects of those names stand
// for, a place on one worksheet. They hold the sheet, not the workbook, and
// name a position: after rows are inserted a Cell still names the same
// address, not the value that moved away from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "workbook.h"

namespace engine {

class Range;

class Cell {
public:
    // ArgumentOutOfRangeException for a position off the sheet.
    Cell(WorksheetPtr sheet, int32_t row, int32_t column);
    Cell(WorksheetPtr sheet, const std::string& cell_name);

    const WorksheetPtr& worksheet() const { return sheet_; }
    int32_t row() const { return row_; }
    int32_t column() const { return column_; }
    std::string name() const;

    CellValue value() const;
    CellValueType type() const { return value_type(value()); }
    // The Value setter and put_value(object): any value; empty clears it.
    void set_value(const CellValue& value);
    void put_bool(bool value);
    void put_int(int32_t value);
    void put_double(double value);
    // With is_converted, numeric, boolean, date and error text become those
    // values (convert_text); a time of day stands on serial 0 of the date system.
    void put_string(const std::string& value, bool is_converted = false);
    void put_date_time(uint64_t date_time_word);
    // put_value(null string): the cell becomes empty.
    void put_null();

    // Date-times and serial numbers convert through the workbook's date
    // system, which is read only where a date converts.
    int32_t int_value() const;
    double double_value() const;
    float float_value() const { return float(double_value()); }
    bool bool_value() const { return read_bool(value()); }
    std::string string_value() const;
    DateTime date_time_value() const { return read_date_time(value(), vevad().uses_1904_dates()); }
    bool is_numeric_value() const { return type() == CellValueType::IsNumeric; }
    bool is_error_value() const { return type() == CellValueType::IsError; }

    const std::string& formula() const;
    bool is_formula() const { return !formula().empty(); }
    void set_formula(const std::string& formula);
    // A text or formula as a script hands it, measured before it is copied
    // (Vevad::check_lent_held).
    void check_held(const LentText& text, bool formula) const { vevad().check_lent_held(text, row_, column_, formula); }

    bool is_merged() const;
    std::optional<Range> merged_range() const;

    bool operator==(const Cell& other) const {
        return sheet_ == other.sheet_ && row_ == other.row_ && column_ == other.column_;
    }

private:
    Vevad& vevad() const { return sheet_->vevad(); }
    WorksheetPtr sheet_;
    int32_t row_;
    int32_t column_;
};

class Range {
public:
    Range(WorksheetPtr sheet, const CellArea& area);
    Range(WorksheetPtr sheet, const std::string& address);

    const WorksheetPtr& worksheet() const { return sheet_; }
    const CellArea& area() const { return area_; }
    int32_t first_row() const { return area_.start_row; }
    int32_t first_column() const { return area_.start_column; }
    int32_t row_count() const { return area_.row_count(); }
    int32_t column_count() const { return area_.column_count(); }
    int32_t cell_count() const { return row_count() * column_count(); }
    // "A1:C3" (or "A1"), and the sheet-qualified, absolute "=Sheet1!$A$1:$C$3".
    std::string address() const { return area_name(area_); }
    std::string refers_to() const;

    // A cell by offset from the first cell; the offset may lead outside the
    // range but not off the sheet.
    Cell get(int32_t row_offset, int32_t column_offset) const;
    Range offset(int32_t row_offset, int32_t column_offset) const;
    Range entire_row() const;
    Range entire_column() const;

    // One value for a one-cell range; for more cells the values row by row.
    // Both refuse a range of more cells than one call may build
    // (limits::kCellsPerCall), before anything is allocated.
    std::vector<std::vector<CellValue>> values() const;
    // Every cell of the range takes the value.
    void set_value(const CellValue& value);
    // A text as a script hands it for every cell, measured before it is
    // copied into each, once the cells one call writes are counted
    // (Vevad::check_lent_held, for the first cell, which a write refuses first).
    void check_held(const LentText& text) const;
    bool is_blank() const;
    void clear_contents() { sheet_->vevad().clear_contents(area_); }

    void merge() { sheet_->vevad().merge(area_); }
    void un_merge() { sheet_->vevad().un_merge(area_); }
    bool is_intersect(const Range& other) const;
    std::optional<Range> intersect(const Range& other) const;

    // The source's cells into this range, from its first cell.
    void copy(const Range& source);
    // Moves the cells, and the workbook's references to them with them; the
    // range then names the new place.
    void move_to(int32_t destination_row, int32_t destination_column);

private:
    void check_cells_per_call(const char* doing) const;

    WorksheetPtr sheet_;
    CellArea area_;
};

class Row {
public:
    Row(WorksheetPtr sheet, int32_t index);
    int32_t index() const { return index_; }
    double height() const { return sheet_->vevad().rows().size(index_); }
    void set_height(double points) { sheet_->vevad().rows().set_size(index_, points); }
    bool is_hidden() const { return sheet_->vevad().rows().hidden(index_); }
    void set_hidden(bool hidden) { sheet_->vevad().rows().set_hidden(index_, hidden); }
    bool is_blank() const { return sheet_->vevad().is_blank_row(index_); }
    uint8_t group_level() const { return sheet_->vevad().rows().group_level(index_); }
    void set_group_level(uint8_t level) { sheet_->vevad().rows().set_group_level(index_, level); }
    bool is_collapsed() const { return sheet_->vevad().rows().collapsed(index_); }
    void set_collapsed(bool collapsed) { sheet_->vevad().rows().set_collapsed(index_, collapsed); }
    bool is_height_matched() const { return sheet_->vevad().rows().height_matched(index_); }
    void set_height_matched(bool matched) { sheet_->vevad().rows().set_height_matched(index_, matched); }
    Cell get_cell(int32_t column) const { return Cell(sheet_, index_, column); }
    // The first and last cells of the row that hold data.
    std::optional<Cell> first_data_cell() const;
    std::optional<Cell> last_data_cell() const;

private:
    WorksheetPtr sheet_;
    int32_t index_;
};

class Column {
public:
    Column(WorksheetPtr sheet, int32_t index);
    int32_t index() const { return index_; }
    double width() const { return sheet_->vevad().columns().size(index_); }
    void set_width(double characters) { sheet_->vevad().columns().set_size(index_, characters); }
    bool is_hidden() const { return sheet_->vevad().columns().hidden(index_); }
    void set_hidden(bool hidden) { sheet_->vevad().columns().set_hidden(index_, hidden); }
    uint8_t group_level() const { return sheet_->vevad().columns().group_level(index_); }
    void set_group_level(uint8_t level) { sheet_->vevad().columns().set_group_level(index_, level); }
    bool is_collapsed() const { return sheet_->vevad().columns().collapsed(index_); }
    void set_collapsed(bool collapsed) { sheet_->vevad().columns().set_collapsed(index_, collapsed); }

private:
    WorksheetPtr sheet_;
    int32_t index_;
};

}  // namespace engine
