// A rectangle of cells, inclusive at both ends, zero-based.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lent_text.h"

namespace engine {

// The lines from `first` to `last`, inclusive, or the place `at` moved by
// `by`, worked out in 64 bits: a value outside what a sheet can address is
// refused (ArgumentOutOfRangeException) rather than wrapped, so that counts
// and offsets from a caller never overflow on their way to the grid.
int32_t checked_span(int32_t first, int32_t last);
int32_t checked_offset(int32_t at, int64_t by);

struct CellArea {
    int32_t start_row = 0;
    int32_t start_column = 0;
    int32_t end_row = 0;
    int32_t end_column = 0;

    static CellArea create(int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column) {
        return CellArea{start_row, start_column, end_row, end_column};
    }
    // From a first cell and a size, as the grid's merge and range calls give it.
    static CellArea of_size(int32_t first_row, int32_t first_column, int32_t total_rows, int32_t total_columns);

    int32_t row_count() const { return checked_span(start_row, end_row); }
    int32_t column_count() const { return checked_span(start_column, end_column); }
    bool contains(int32_t row, int32_t column) const {
        return row >= start_row && row <= end_row && column >= start_column && column <= end_column;
    }
    bool contains(const CellArea& other) const {
        return other.start_row >= start_row && other.end_row <= end_row && other.start_column >= start_column &&
               other.end_column <= end_column;
    }
    bool intersects(const CellArea& other) const {
        return other.start_row <= end_row && other.end_row >= start_row && other.start_column <= end_column &&
               other.end_column >= start_column;
    }
    bool single_cell() const { return start_row == end_row && start_column == end_column; }
    CellArea offset(int64_t rows, int64_t columns) const {
        return CellArea{checked_offset(start_row, rows), checked_offset(start_column, columns),
                        checked_offset(end_row, rows), checked_offset(end_column, columns)};
    }
    bool operator==(const CellArea& other) const {
        return start_row == other.start_row && start_column == other.start_column && end_row == other.end_row &&
               end_column == other.end_column;
    }
    bool operator!=(const CellArea& other) const { return !(*this == other); }
};

// The cells that stand in both areas, as one area; none where they do not meet.
std::optional<CellArea> common_cells(const CellArea& a, const CellArea& b);

// Whether every corner of the area is a cell of the sheet.
bool on_sheet(const CellArea& area);
// ArgumentException unless the area lies on the sheet with its start before its end.
void validate_area(const CellArea& area);

// "B2:C3", or "B2" for one cell. The area must be valid.
std::string area_name(const CellArea& area);
// Reads "B2:C3", "C3:B2" (put in order), "B2", whole columns "B:D" and whole rows "2:5".
CellArea parse_area(std::string_view address);
// Refuses an address past an area's length where the script keeps it,
// quoting its head, as parse_area refuses one it cannot read.
void check_area_address_length(const LentText& address);
// The area from two cell names, in order.
CellArea area_from_names(std::string_view start_cell, std::string_view end_cell);

}  // namespace engine
