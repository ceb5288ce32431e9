// Cells whose values a layer above the engine holds to rules of its own (a
// table's header cells name its columns, and no two columns share a name).
// A sheet's grid keeps the areas that layer asked it to guard; every write
// that reaches into one shows the guards every guarded cell it would change
// before anything changes, and tells them once it is made. A grid that
// guards nothing pays one emptiness test a write, so a sheet without such a
// layer's objects pays nothing for them; one that guards many areas finds
// the area of a cell by its row and column (guarded_areas.h).
#pragma once

#include <cstdint>
#include <vector>

#include "cell_value.h"
#include "guarded_areas.h"

namespace engine {

class Vevad;

// A guarded cell a write is about to change, with what it will hold (an
// empty value: the cell empties), and the owner of the guarded area it lies
// in, which the grid fills in.
struct CellWrite {
    int32_t row;
    int32_t column;
    CellValue value;
    uint64_t owner = 0;
};
using CellWrites = std::vector<CellWrite>;

// Asked with the guarded cells of one write, all of them at once, before any
// cell of the write changes: it may refuse the write (an EngineError).
using GuardedWriteCheck = void (*)(const Vevad& grid, const CellWrites& writes);
void add_guarded_write_check(GuardedWriteCheck check);
// Told of the same cells once the write is made. An observer never throws.
using GuardedWriteObserver = void (*)(const Vevad& grid, const CellWrites& writes);
void add_guarded_write_observer(GuardedWriteObserver observer);

}  // namespace engine
