// Cell, row and column names ("B3", "B", "3") and the zero-based indices
// behind them. Every refusal is an ArgumentException that quotes the input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet_limits.h"

namespace engine {

constexpr int32_t kMaxRow = int32_t(limits::kRow.most);
constexpr int32_t kMaxColumn = int32_t(limits::kColumn.most);

struct CellPosition {
    int32_t row;
    int32_t column;
};

CellPosition cell_name_to_index(std::string_view cell_name);
// Refuses a name past a cell name's length where the script keeps it,
// quoting its head, as cell_name_to_index refuses one it cannot read.
void check_cell_name_length(const LentText& cell_name);
std::string cell_index_to_name(int32_t row, int32_t column);
int32_t column_name_to_index(std::string_view column_name);
std::string column_index_to_name(int32_t column);
int32_t row_name_to_index(std::string_view row_name);
std::string row_index_to_name(int32_t row);

// ArgumentOutOfRangeException unless the index lies on the sheet; `what`
// names the parameter in the message.
void check_row_index(int32_t row, const char* what = "Row index");
void check_column_index(int32_t column, const char* what = "Column index");

}  // namespace engine
