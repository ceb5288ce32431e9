// The manual page breaks of a sheet, held for real: each form of a break
// collection's Add puts a new break into the collection it was called on and
// answers its index. A bound the form does not give spans the whole sheet
// (a horizontal break from column 0 to the last column, a vertical one from
// row 0 to the last row). A collection copies and searches the breaks it
// holds as every held list does.
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// One direction: the element type and the names of its
// three bounds, the position first.
struct Direction {
    const char* element_type;
    const char* at;     // Row or Column
    const char* start;  // StartColumn or StartRow
    const char* end;    // EndColumn or EndRow
    int32_t last;       // the last index across
    bool rows;          // a horizontal break, at a row
};
using Across = api::HorizontalPageBreak;
using Down = api::VerticalPageBreak;
constexpr Direction kRows{Across::name,
                          kept<Across::get_Row>,
                          kept<Across::get_StartColumn>,
                          kept<Across::get_EndColumn>,
                          engine::kMaxColumn,
                          true};
constexpr Direction kColumns{Down::name,
                             kept<Down::get_Column>,
                             kept<Down::get_StartRow>,
                             kept<Down::get_EndRow>,
                             engine::kMaxRow,
                             false};

int32_t add_break(ClrHandle self, const Direction& d, int32_t at, int32_t start, int32_t end) {
    auto list = element_list_of(self);
    if (!list) return 0;
    return answer(0, [&] {
        if (d.rows) engine::check_row_index(at, "row");
        else engine::check_column_index(at, "column");
        if (start < 0 || end < start || end > d.last)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The break's bounds lie outside the sheet.");
        if (!engine::limits::kPageBreaks.holds(int64_t(list->count()) + 1))
            engine::fail(engine::exception_types::kInvalidOperation,
                         "A sheet holds at most " + std::to_string(engine::limits::kPageBreaks.most) +
                             " manual page breaks in each direction.");
        return append_constructed(*list, d.element_type, [&](ClrObject* made) {
            set_int(made, d.at, at);
            set_int(made, d.start, start);
            set_int(made, d.end, end);
        });
    });
}

// At a cell: a horizontal break above its row from its column on, a
// vertical one left of its column from its row on.
int32_t add_at_cell(ClrHandle self, const Direction& d, int32_t row, int32_t column) {
    return d.rows ? add_break(self, d, row, column, d.last) : add_break(self, d, column, row, d.last);
}

int32_t add_by_name(ClrHandle self, const Direction& d, const PyStringArg* cell_name) {
    std::string name;
    if (!require_text(cell_name, "cellName", name)) return 0;
    engine::CellPosition cell{};
    if (!done([&] { cell = engine::cell_name_to_index(name); })) return 0;
    return add_at_cell(self, d, cell.row, cell.column);
}

// The forms whose arguments mean the same in both directions.
template <const Direction& D>
int32_t add_across(ClrHandle self, int32_t at) {
    return add_break(self, D, at, 0, D.last);
}
template <const Direction& D>
int32_t add_cell(ClrHandle self, int32_t row, int32_t column) {
    return add_at_cell(self, D, row, column);
}
template <const Direction& D>
int32_t add_named(ClrHandle self, const PyStringArg* cell_name) {
    return add_by_name(self, D, cell_name);
}

// The three-bound form names the position first across rows, last down columns.
int32_t h_add_000(ClrHandle self, int32_t row, int32_t start_column, int32_t end_column) {
    return add_break(self, kRows, row, start_column, end_column);
}
int32_t v_add_000(ClrHandle self, int32_t start_row, int32_t end_row, int32_t column) {
    return add_break(self, kColumns, column, start_row, end_row);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::HorizontalPageBreakCollection::Add_000, h_add_000>(),
            logged<api::HorizontalPageBreakCollection::Add_001, add_across<kRows>>(),
            logged<api::HorizontalPageBreakCollection::Add_002, add_cell<kRows>>(),
            logged<api::HorizontalPageBreakCollection::Add_003, add_named<kRows>>(),
            logged<api::VerticalPageBreakCollection::Add_000, v_add_000>(),
            logged<api::VerticalPageBreakCollection::Add_001, add_across<kColumns>>(),
            logged<api::VerticalPageBreakCollection::Add_002, add_cell<kColumns>>(),
            logged<api::VerticalPageBreakCollection::Add_003, add_named<kColumns>>(),
        };
        Lists<api::HorizontalPageBreakCollection>::add_to(entries);
        Lists<api::VerticalPageBreakCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(api::HorizontalPageBreakCollection::name, nullptr);
        register_admission(api::VerticalPageBreakCollection::name, nullptr);
    }
} g_registrar;

}  // namespace
