// The cell grid of a sheet, answered from the engine: cells by position and
// by name, the data extent, structural edits, copies and merges.
#include "../adapter/engine_objects.h"
#include "sheet_members.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kVevad = api::Vevad::delegate;

std::vector<std::string> shown(std::initializer_list<int64_t> values) {
    std::vector<std::string> out;
    for (int64_t v : values) out.push_back(show_int(v));
    return out;
}

// Logs the call, finds the grid and runs the edit; false when it did not run.
template <class Args, class F>
bool edit(const char* member, ClrHandle self, Args&& args, F&& operation) {
    if (entered(kVevad, member, self, args)) return false;
    VevadObject* object = target<VevadObject>(self);
    if (!object) return false;
    bool done = false;
    answer_void([&] {
        operation(*object);
        done = true;
    });
    return done;
}

ClrHandle cell_handle(const VevadObject& grid, int32_t row, int32_t column) {
    return new_handle(new CellObject(grid.book, engine::Cell(grid.sheet, row, column)));
}

// ---- access ----------------------------------------------------------------
ClrHandle get_at(const char* member, ClrHandle self, int32_t row, int32_t column) {
    ClrHandle out = nullptr;
    edit(member, self, [&] { return shown({row, column}); }, [&](VevadObject& g) { out = cell_handle(g, row, column); });
    return out;
}
ClrHandle get_000(ClrHandle self, int32_t row, int32_t column) { return get_at(api::Vevad::Get_000::member, self, row, column); }
ClrHandle get_cell(ClrHandle self, int32_t row, int32_t column) { return get_at(api::Vevad::GetCell_000::member, self, row, column); }
ClrHandle get_001(ClrHandle self, const PyStringArg* name) {
    if (call_watched() && enter(kVevad, api::Vevad::Get_001::member, {show_handle(self), show(name)})) return nullptr;
    VevadObject* object = target<VevadObject>(self);
    std::string text;
    if (!object || !require_text(name, "cellName", text)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        return new_handle(new CellObject(object->book, engine::Cell(object->sheet, text)));
    });
}

template <int32_t (engine::Vevad::*Read)() const>
int32_t extent(ClrHandle self, const char* member) {
    if (call_watched() && enter(kVevad, member, {show_handle(self)})) return 0;
    VevadObject* object = target<VevadObject>(self);
    return object ? (object->grid().*Read)() : 0;
}
int32_t max_data_row(ClrHandle s) { return extent<&engine::Vevad::max_data_row>(s, api::Vevad::get_MaxDataRow::member); }
int32_t max_data_column(ClrHandle s) { return extent<&engine::Vevad::max_data_column>(s, api::Vevad::get_MaxDataColumn::member); }
int32_t max_row(ClrHandle s) { return extent<&engine::Vevad::max_row>(s, api::Vevad::get_MaxRow::member); }
int32_t max_column(ClrHandle s) { return extent<&engine::Vevad::max_column>(s, api::Vevad::get_MaxColumn::member); }
int32_t count(ClrHandle self) {
    if (call_watched() && enter(kVevad, api::Vevad::get_Count::member, {show_handle(self)})) return 0;
    VevadObject* object = target<VevadObject>(self);
    return object ? static_cast<int32_t>(object->grid().count()) : 0;
}

// ---- rows and columns --------------------------------------------------------
// Whole rows or columns inserted or deleted. With `update`, the references
// to them in the workbook's formulas move as well; without it, formulas
// keep their text. A count the grid refuses reaches it as given.
void edit_lines(VevadObject& g, bool rows, bool insert, int32_t at, int32_t total, bool update) {
    engine::Vevad& grid = g.grid();
    auto run = [&](const std::string* references_of) {
        if (rows)
            insert ? grid.insert_rows(at, total, references_of) : grid.delete_rows(at, total, references_of);
        else
            insert ? grid.insert_columns(at, total, references_of) : grid.delete_columns(at, total, references_of);
    };
    if (!update || total <= 0) return run(nullptr);
    const std::string name = g.sheet->name();
    const engine::LineEdit moved{rows, at, insert ? total : -total, 0, rows ? engine::kMaxColumn : engine::kMaxRow};
    engine::edit_updating_references(*g.sheet, moved, [&] { run(&name); });
}

void insert_rows_000(ClrHandle s, int32_t row, int32_t total, bool update) {
    edit(api::Vevad::InsertRows_000::member, s, [&] { return Shown{show_int(row), show_int(total), show_bool(update)}; },
         [&](VevadObject& g) { edit_lines(g, true, true, row, total, update); });
}
void insert_rows_002(ClrHandle s, int32_t row, int32_t total) {
    edit(api::Vevad::InsertRows_002::member, s, [&] { return shown({row, total}); }, [&](VevadObject& g) { g.grid().insert_rows(row, total); });
}
void insert_row(ClrHandle s, int32_t row) {
    edit(api::Vevad::InsertRow_000::member, s, [&] { return shown({row}); }, [&](VevadObject& g) { g.grid().insert_rows(row, 1); });
}
bool delete_rows_000(ClrHandle s, int32_t row, int32_t total) {
    return edit(api::Vevad::DeleteRows_000::member, s, [&] { return shown({row, total}); }, [&](VevadObject& g) { g.grid().delete_rows(row, total); });
}
bool delete_rows_001(ClrHandle s, int32_t row, int32_t total, bool update) {
    return edit(api::Vevad::DeleteRows_001::member, s, [&] { return Shown{show_int(row), show_int(total), show_bool(update)}; },
                [&](VevadObject& g) { edit_lines(g, true, false, row, total, update); });
}
void delete_row_000(ClrHandle s, int32_t row) {
    edit(api::Vevad::DeleteRow_000::member, s, [&] { return shown({row}); }, [&](VevadObject& g) { g.grid().delete_rows(row, 1); });
}
void delete_row_001(ClrHandle s, int32_t row, bool update) {
    edit(api::Vevad::DeleteRow_001::member, s, [&] { return Shown{show_int(row), show_bool(update)}; },
         [&](VevadObject& g) { edit_lines(g, true, false, row, 1, update); });
}
void insert_columns_000(ClrHandle s, int32_t column, int32_t total) {
    edit(api::Vevad::InsertColumns_000::member, s, [&] { return shown({column, total}); },
         [&](VevadObject& g) { g.grid().insert_columns(column, total); });
}
void insert_columns_001(ClrHandle s, int32_t column, int32_t total, bool update) {
    edit(api::Vevad::InsertColumns_001::member, s, [&] { return Shown{show_int(column), show_int(total), show_bool(update)}; },
         [&](VevadObject& g) { edit_lines(g, false, true, column, total, update); });
}
void insert_column_000(ClrHandle s, int32_t column, bool update) {
    edit(api::Vevad::InsertColumn_000::member, s, [&] { return Shown{show_int(column), show_bool(update)}; },
         [&](VevadObject& g) { edit_lines(g, false, true, column, 1, update); });
}
void insert_column_001(ClrHandle s, int32_t column) {
    edit(api::Vevad::InsertColumn_001::member, s, [&] { return shown({column}); }, [&](VevadObject& g) { g.grid().insert_columns(column, 1); });
}
void delete_column_000(ClrHandle s, int32_t column, bool update) {
    edit(api::Vevad::DeleteColumn_000::member, s, [&] { return Shown{show_int(column), show_bool(update)}; },
         [&](VevadObject& g) { edit_lines(g, false, false, column, 1, update); });
}
void delete_column_001(ClrHandle s, int32_t column) {
    edit(api::Vevad::DeleteColumn_001::member, s, [&] { return shown({column}); }, [&](VevadObject& g) { g.grid().delete_columns(column, 1); });
}
void delete_columns(ClrHandle s, int32_t column, int32_t total, bool update) {
    edit(api::Vevad::DeleteColumns_000::member, s, [&] { return Shown{show_int(column), show_int(total), show_bool(update)}; },
         [&](VevadObject& g) { edit_lines(g, false, false, column, total, update); });
}
void delete_range(ClrHandle s, int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column,
                  int32_t shift) {
    edit(api::Vevad::DeleteRange_000::member, s, [&] { return shown({start_row, start_column, end_row, end_column, shift}); }, [&](VevadObject& g) {
        if (shift < 0 || shift > 4)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "No ShiftType has the value " + std::to_string(shift));
        g.grid().delete_range(engine::CellArea::create(start_row, start_column, end_row, end_column),
                              static_cast<engine::ShiftType>(shift));
    });
}

// ---- copies from this or another grid ------------------------------------------
VevadObject* source_grid(ClrHandle source) {
    if (!source) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'sourceVevad')");
        return nullptr;
    }
    return target<VevadObject>(source);
}
void copy_rows_000(ClrHandle s, ClrHandle source, int32_t from, int32_t to, int32_t number) {
    edit(api::Vevad::CopyRows_000::member, s, [&] { return Shown{show_handle(source), show_int(from), show_int(to), show_int(number)}; },
         [&](VevadObject& g) {
             if (VevadObject* src = source_grid(source)) {
                 g.grid().copy_rows(src->grid(), from, to, number);
                 copy_line_styles(src->sheet, g.sheet, true, from, to, number);
             }
         });
}
void copy_row(ClrHandle s, ClrHandle source, int32_t from, int32_t to) {
    edit(api::Vevad::CopyRow_000::member, s, [&] { return Shown{show_handle(source), show_int(from), show_int(to)}; }, [&](VevadObject& g) {
        if (VevadObject* src = source_grid(source)) {
            g.grid().copy_rows(src->grid(), from, to, 1);
            copy_line_styles(src->sheet, g.sheet, true, from, to, 1);
        }
    });
}
void copy_columns_001(ClrHandle s, ClrHandle source, int32_t from, int32_t to, int32_t number) {
    edit(api::Vevad::CopyColumns_001::member, s, [&] { return Shown{show_handle(source), show_int(from), show_int(to), show_int(number)}; },
         [&](VevadObject& g) {
             if (VevadObject* src = source_grid(source)) {
                 g.grid().copy_columns(src->grid(), from, to, number);
                 copy_line_styles(src->sheet, g.sheet, false, from, to, number);
             }
         });
}
void copy_column(ClrHandle s, ClrHandle source, int32_t from, int32_t to) {
    edit(api::Vevad::CopyColumn_000::member, s, [&] { return Shown{show_handle(source), show_int(from), show_int(to)}; }, [&](VevadObject& g) {
        if (VevadObject* src = source_grid(source)) {
            g.grid().copy_columns(src->grid(), from, to, 1);
            copy_line_styles(src->sheet, g.sheet, false, from, to, 1);
        }
    });
}

// ---- merging ---------------------------------------------------------------------
void merge_000(ClrHandle s, int32_t r, int32_t c, int32_t rows, int32_t columns) {
    edit(api::Vevad::Merge_000::member, s, [&] { return shown({r, c, rows, columns}); }, [&](VevadObject& g) { g.grid().merge(r, c, rows, columns); });
}
void merge_001(ClrHandle s, int32_t r, int32_t c, int32_t rows, int32_t columns, bool merge_conflict) {
    edit(api::Vevad::Merge_001::member, s, [&] { return Shown{show_int(r), show_int(c), show_int(rows), show_int(columns), show_bool(merge_conflict)}; },
         [&](VevadObject& g) { g.grid().merge(r, c, rows, columns, true, merge_conflict); });
}
void merge_002(ClrHandle s, int32_t r, int32_t c, int32_t rows, int32_t columns, bool check, bool merge_conflict) {
    edit(api::Vevad::Merge_002::member, s, [&] { return Shown{show_int(r), show_int(c), show_int(rows), show_int(columns), show_bool(check), show_bool(merge_conflict)}; },
         [&](VevadObject& g) { g.grid().merge(r, c, rows, columns, check, merge_conflict); });
}
void un_merge(ClrHandle s, int32_t r, int32_t c, int32_t rows, int32_t columns) {
    edit(api::Vevad::UnMerge_000::member, s, [&] { return shown({r, c, rows, columns}); },
         [&](VevadObject& g) { g.grid().un_merge(r, c, rows, columns); });
}

const Behaviour kEntries[] = {
    override<api::Vevad::Get_000>(get_000),
    override<api::Vevad::Get_001>(get_001),
    override<api::Vevad::GetCell_000>(get_cell),
    override<api::Vevad::get_MaxDataRow>(max_data_row),
    override<api::Vevad::get_MaxDataColumn>(max_data_column),
    override<api::Vevad::get_MaxRow>(max_row),
    override<api::Vevad::get_MaxColumn>(max_column),
    override<api::Vevad::get_Count>(count),
    override<api::Vevad::InsertRows_000>(insert_rows_000),
    override<api::Vevad::InsertRows_002>(insert_rows_002),
    override<api::Vevad::InsertRow_000>(insert_row),
    override<api::Vevad::DeleteRows_000>(delete_rows_000),
    override<api::Vevad::DeleteRows_001>(delete_rows_001),
    override<api::Vevad::DeleteRow_000>(delete_row_000),
    override<api::Vevad::DeleteRow_001>(delete_row_001),
    override<api::Vevad::InsertColumns_000>(insert_columns_000),
    override<api::Vevad::InsertColumns_001>(insert_columns_001),
    override<api::Vevad::InsertColumn_000>(insert_column_000),
    override<api::Vevad::InsertColumn_001>(insert_column_001),
    override<api::Vevad::DeleteColumn_000>(delete_column_000),
    override<api::Vevad::DeleteColumn_001>(delete_column_001),
    override<api::Vevad::DeleteColumns_000>(delete_columns),
    override<api::Vevad::DeleteRange_000>(delete_range),
    override<api::Vevad::CopyRows_000>(copy_rows_000),
    override<api::Vevad::CopyRow_000>(copy_row),
    override<api::Vevad::CopyColumns_001>(copy_columns_001),
    override<api::Vevad::CopyColumn_000>(copy_column),
    override<api::Vevad::Merge_000>(merge_000),
    override<api::Vevad::Merge_001>(merge_001),
    override<api::Vevad::Merge_002>(merge_002),
    override<api::Vevad::UnMerge_000>(un_merge),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
