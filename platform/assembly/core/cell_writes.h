// What a family above the grid checks when a script writes a cell: a value
// that the family's own state cannot take there (a table's header naming a
// column as another is named) is refused, and the cell keeps what it held.
#pragma once

#include "../../engine/views.h"

namespace standin {

// Refuses (engine::EngineError) the value the cell holds now.
using CellWriteCheck = void (*)(const engine::Cell& cell);
void add_cell_write_check(CellWriteCheck check);

// Every check over the cell as written; a refusal puts `before` back and
// goes on up.
void check_written(engine::Cell& cell, const engine::CellValue& before);

}  // namespace standin
