// The cell watches of a sheet. A watch's row, column and cell name are one
// place: it keeps the row and column, its name is read from them, and every
// road that places a watch (its add, each of the three setters, each road of
// the list protocol into the list) holds it to a cell of the sheet by one
// check, so that no view of it can name another cell than the others do.
#include <memory>
#include <string>
#include <vector>

#include "../../engine/cell_names.h"
#include "../adapter/engine_objects.h"
#include "../core/list_keys.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "followed_areas.h"
#include "sheet_collections.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Watch = api::CellWatch;
constexpr const char* kWatchType = Watch::name;
constexpr const char* kRow = kept<Watch::get_Row>;
constexpr const char* kColumn = kept<Watch::get_Column>;

// The one check of a watch's place.
void check_on_sheet(int64_t row, int64_t column) {
    if (row < 0 || row > engine::kMaxRow || column < 0 || column > engine::kMaxColumn)
        engine::fail(engine::exception_types::kArgumentOutOfRange,
                     "A cell watch watches a cell of the sheet: row " + std::to_string(row) + " and column " +
                         std::to_string(column) + " lie outside rows 0 to " + std::to_string(engine::kMaxRow) +
                         " and columns 0 to " + std::to_string(engine::kMaxColumn) + ".");
}

// Every road that stores a place has checked it.
engine::CellPosition place_of(uint64_t watch) {
    return engine::CellPosition{static_cast<int32_t>(stored_int(watch, kRow)),
                                static_cast<int32_t>(stored_int(watch, kColumn))};
}

void store_place(uint64_t watch, int32_t row, int32_t column) {
    store_int(watch, kRow, row);
    store_int(watch, kColumn, column);
}

// A watch comes into a list only on a cell of the sheet, whatever road
// brings it and whatever state it brings.
void admit_watch(const ElementList&, uint64_t, const ClrObject& watch, int32_t) {
    check_on_sheet(stored_int(watch.id, kRow), stored_int(watch.id, kColumn));
}

// A watch moved by a setter keeps to its sheet and to the list's key, as an
// added one does; refused, it stays where it was.
void move_watch(const ClrObject& watch, int32_t row, int32_t column) {
    check_on_sheet(row, column);
    check_key_numbers(watch, {{kRow, row}, {kColumn, column}});
    store_place(watch.id, row, column);
}
void set_row(ClrObject* watch, int32_t row) {
    answer_void([&] { move_watch(*watch, row, place_of(watch->id).column); });
}
void set_column(ClrObject* watch, int32_t column) {
    answer_void([&] { move_watch(*watch, place_of(watch->id).row, column); });
}
// The name is read as an added watch's name is: a cell's A1 name, or refused.
void set_cell_name(ClrObject* watch, const PyStringArg* value) {
    std::string name;
    if (!require_text(value, "value", name)) return;
    answer_void([&] {
        const engine::CellPosition at = engine::cell_name_to_index(name);
        move_watch(*watch, at.row, at.column);
    });
}
ClrPyObject cell_name(ClrObject* watch) {
    return answer<ClrPyObject>(nullptr, [&] {
        const engine::CellPosition at = place_of(watch->id);
        return py_text(engine::cell_index_to_name(at.row, at.column));
    });
}

// A watch stays on its cell as the grid's lines and cells move, and goes
// with it; one that went reads the cell it watched.
std::vector<engine::CellArea> watched_cell(uint64_t watch) {
    const engine::CellPosition at = place_of(watch);
    return {engine::CellArea{at.row, at.column, at.row, at.column}};
}
void watch_cell(uint64_t watch, const std::vector<engine::CellArea>& areas) {
    if (!areas.empty()) store_place(watch, areas.front().start_row, areas.front().start_column);
}
const AreaFamily kCellWatches{api::Worksheet::get_CellWatches::member, api::CellWatchCollection::name, "a cell watch",
                              watched_cell, watch_cell};

// The sheet's watches are found by its grid, as the road above finds them.
ClrHandle sheet_watches(ClrHandle self) { return per_sheet<api::Worksheet::get_CellWatches>(self); }

// The list's admission holds the new watch to the sheet.
int32_t add_watch(ElementList& list, int32_t row, int32_t column) {
    const uint64_t watch = new_identity(kWatchType);
    store_place(watch, row, column);
    return append_new_identity(list, watch, kWatchType);
}
int32_t watches_add_place(ClrHandle self, int32_t row, int32_t column) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    return list ? answer(0, [&] { return add_watch(*list, row, column); }) : 0;
}
int32_t watches_add_name(ClrHandle self, const PyStringArg* cell_name) {
    std::unique_ptr<ElementList> list = element_list_of(self);
    std::string name;
    if (!list || !require_text(cell_name, "cellName", name)) return 0;
    return answer(0, [&] {
        const engine::CellPosition at = engine::cell_name_to_index(name);
        return add_watch(*list, at.row, at.column);
    });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            override<api::Worksheet::get_CellWatches>(sheet_watches),
            logged<api::CellWatchCollection::Add_000, watches_add_place>(),
            logged<api::CellWatchCollection::Add_001, watches_add_name>(),
            logged<Watch::set_Row, set_row>(),
            logged<Watch::set_Column, set_column>(),
            logged<Watch::set_CellName, set_cell_name>(),
            logged<Watch::get_CellName, cell_name>(),
        };
        Lists<api::CellWatchCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(api::CellWatchCollection::name, admit_watch);
        follow_cells(kCellWatches);
    }
} g_registrar;

}  // namespace
