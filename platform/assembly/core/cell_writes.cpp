// The checks of a written cell, registered at load and never changed.
#include "cell_writes.h"

#include <vector>

namespace standin {

namespace {

std::vector<CellWriteCheck>& checks() {
    static auto* held = new std::vector<CellWriteCheck>;
    return *held;
}

}  // namespace

void add_cell_write_check(CellWriteCheck check) { checks().push_back(check); }

void check_written(engine::Cell& cell, const engine::CellValue& before) {
    try {
        for (CellWriteCheck check : checks()) check(cell);
    } catch (...) {
        cell.set_value(before);
        throw;
    }
}

}  // namespace standin
