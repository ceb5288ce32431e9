// The cell grid of a sheet, answered from the engine: cells by position and
// by name, the data extent, structural edits, copies and merges.
#include <algorithm>
#include <optional>

#include "../../engine/cell_moves.h"
#include "../../engine/uncalculated_cells.h"
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "attachment_copies.h"
#include "cell_copies.h"
#include "line_size_watches.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// Runs the edit on the grid; false when it raised.
template <class F>
bool run(VevadObject* grid, F&& operation) {
    bool done = false;
    answer_void([&] {
        operation(*grid);
        done = true;
    });
    return done;
}

ClrHandle cell_handle(const VevadObject& grid, int32_t row, int32_t column) {
    return new_handle(new CellObject(grid.book, engine::Cell(grid.sheet, row, column)));
}

// ---- access ----------------------------------------------------------------
ClrHandle get_at(VevadObject* grid, int32_t row, int32_t column) {
    return answer<ClrHandle>(nullptr, [&] { return cell_handle(*grid, row, column); });
}
ClrHandle get_001(VevadObject* object, const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "cellName", text)) return nullptr;
    return answer<ClrHandle>(nullptr, [&] {
        return new_handle(new CellObject(object->book, engine::Cell(object->sheet, text)));
    });
}

template <int32_t (engine::Vevad::*Read)() const>
int32_t extent(VevadObject* object) {
    return (object->grid().*Read)();
}
int32_t count(VevadObject* object) { return static_cast<int32_t>(object->grid().count()); }

// ---- rows and columns --------------------------------------------------------
// Whole rows or columns inserted or deleted. With `update`, the references
// to them in the workbook's formulas and defined names move as well;
// without it, formulas and names keep their text. The forms without the
// flag update, as a spreadsheet's insert and delete do. A count the grid
// refuses reaches it as given.
void edit_lines(VevadObject& g, bool rows, bool insert, int32_t at, int32_t total, bool update) {
    engine::CellMoves moves(*g.sheet, update ? engine::References::Follow : engine::References::Stay);
    if (rows)
        insert ? moves.insert_rows(at, total) : moves.delete_rows(at, total);
    else
        insert ? moves.insert_columns(at, total) : moves.delete_columns(at, total);
}

void insert_rows_000(VevadObject* grid, int32_t row, int32_t total, bool update) {
    run(grid, [&](VevadObject& g) { edit_lines(g, true, true, row, total, update); });
}
// The options' reference flag (none: the defaults, which update nothing),
// and the styles of the row above or below the inserted ones, or none, as
// their copy format type says.
void insert_rows_001(VevadObject* grid, int32_t row, int32_t total, ClrHandle options) {
    run(grid, [&](VevadObject& g) {
             ClrObject* given = options ? require_object(options) : nullptr;
             if (options && !given) throw PythonErrorPending{};  // raised already
             const bool update = given && get_int(given, kept<api::InsertOptions::get_UpdateReference>);
             const int64_t format = given ? get_int(given, kept<api::InsertOptions::get_CopyFormatType>) : 0;
             if (format < 0 || format > 2)
                 engine::fail(engine::exception_types::kArgumentOutOfRange, "No CopyFormatType has the value " + std::to_string(format));
             edit_lines(g, true, true, row, total, update);
             const int32_t source = format == 0 ? row - 1 : row + total;  // the row above or below them
             if (format == 2 || total <= 0 || source < 0 || source > engine::kMaxRow) return;
             copy_line_styles(g.sheet, g.sheet, true, source, row, 1);
             for (int32_t made = 1; made < total; made *= 2)  // the rows made so far, copied on
                 copy_line_styles(g.sheet, g.sheet, true, row, row + made, std::min(made, total - made));
         });
}
void insert_rows_002(VevadObject* grid, int32_t row, int32_t total) {
    run(grid, [&](VevadObject& g) { edit_lines(g, true, true, row, total, true); });
}
void insert_row(VevadObject* grid, int32_t row) {
    run(grid, [&](VevadObject& g) { edit_lines(g, true, true, row, 1, true); });
}
bool delete_rows_000(VevadObject* grid, int32_t row, int32_t total) {
    return run(grid, [&](VevadObject& g) { edit_lines(g, true, false, row, total, true); });
}
bool delete_rows_001(VevadObject* grid, int32_t row, int32_t total, bool update) {
    return run(grid, [&](VevadObject& g) { edit_lines(g, true, false, row, total, update); });
}
void delete_row_000(VevadObject* grid, int32_t row) {
    run(grid, [&](VevadObject& g) { edit_lines(g, true, false, row, 1, true); });
}
void delete_row_001(VevadObject* grid, int32_t row, bool update) {
    run(grid, [&](VevadObject& g) { edit_lines(g, true, false, row, 1, update); });
}
void insert_columns_000(VevadObject* grid, int32_t column, int32_t total) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, true, column, total, true); });
}
void insert_columns_001(VevadObject* grid, int32_t column, int32_t total, bool update) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, true, column, total, update); });
}
void insert_column_000(VevadObject* grid, int32_t column, bool update) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, true, column, 1, update); });
}
void insert_column_001(VevadObject* grid, int32_t column) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, true, column, 1, true); });
}
void delete_column_000(VevadObject* grid, int32_t column, bool update) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, false, column, 1, update); });
}
void delete_column_001(VevadObject* grid, int32_t column) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, false, column, 1, true); });
}
void delete_columns(VevadObject* grid, int32_t column, int32_t total, bool update) {
    run(grid, [&](VevadObject& g) { edit_lines(g, false, false, column, total, update); });
}
// ---- copies from this or another grid ------------------------------------------
VevadObject* source_grid(ClrHandle source) {
    if (!source) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'sourceVevad')");
        return nullptr;
    }
    return target<VevadObject>(source);
}
// Whole rows (or columns) of this or another grid, with their sizes,
// styles, notes and links, and the shapes and charts anchored in them; the
// copied formulas' relative references go with the copy. Lines with
// conditional formats or validation rules are refused, as the rules would
// not come along, and so are lines whose shapes cannot be copied.
void copy_lines(VevadObject* grid, ClrHandle source, bool rows, int32_t from, int32_t to, int32_t number,
                const char* member) {
    run(grid, [&](VevadObject& g) {
        VevadObject* src = source_grid(source);
        if (!src) return;
        rows ? engine::check_row_index(from, "Source row") : engine::check_column_index(from, "Source column");
        const int32_t last = number > 0 ? engine::checked_offset(from, int64_t(number) - 1) : from;
        const engine::CellArea lines = rows ? engine::CellArea{from, 0, last, engine::kMaxColumn}
                                            : engine::CellArea{0, from, engine::kMaxRow, last};
        const int32_t by = engine::checked_offset(to, -int64_t(from));
        const int32_t down = rows ? by : 0, across = rows ? 0 : by;
        const CellCopy copy{*src->sheet, lines, *g.sheet, down, across};
        std::optional<AttachmentCopy> attachments;
        if (number > 0) {
            refuse_copying_rules(src->grid(), lines, g.grid(), rows ? to : 0, rows ? 0 : to, member);
            check_attachment_copies(copy, member);
            check_cells_between_books(*src->sheet, lines, *g.sheet, true, member);
            check_line_size_change(g.grid(), rows, [&](engine::LineSizes& sizes) {
                sizes.copy_from(rows ? src->grid().rows() : src->grid().columns(), from, to, number);
            });
            attachments.emplace(copy);
        }
        rows ? g.grid().copy_rows(src->grid(), from, to, number) : g.grid().copy_columns(src->grid(), from, to, number);
        copy_line_styles(src->sheet, g.sheet, rows, from, to, number);
        if (attachments) {
            bring_named_styles(*src->sheet, lines, g.sheet->workbook());
            attachments->place();
        }
    });
}
void copy_rows_000(VevadObject* grid, ClrHandle source, int32_t from, int32_t to, int32_t number) {
    copy_lines(grid, source, true, from, to, number, "Vevad.CopyRows");
}

// Every setting of a CopyOptions asks for what a copy of lines does not do
// (macros, names, neighbouring ranges, formulas turned into values, widths
// in characters, references moved to other sheets): one that is set is
// refused.
constexpr const char* kCopyOptions[] = {
    kept<api::CopyOptions::get_KeepMacros>, kept<api::CopyOptions::get_ExtendToAdjacentRange>,
    kept<api::CopyOptions::get_CopyNames>, kept<api::CopyOptions::get_CopyInvalidFormulasAsValues>,
    kept<api::CopyOptions::get_ColumnCharacterWidth>, kept<api::CopyOptions::get_ReferToSheetWithSameName>,
    kept<api::CopyOptions::get_ReferToDestinationSheet>};

void refuse_copy_options(ClrHandle options, const char* member) {
    const ClrObject* given = options ? require_object(options) : nullptr;
    if (options && !given) throw PythonErrorPending{};  // raised already
    for (const char* setting : kCopyOptions)
        if (given && get_int(given, setting))
            engine::fail(engine::exception_types::kNotSupported,
                         std::string(member) + ": the stand-in does not copy with CopyOptions." + setting + " set.");
}

// Lines pasted as the paste options say: all of them as a plain copy of
// lines does, or the part the paste type takes.
void paste_lines(VevadObject* grid, ClrHandle source, bool rows, int32_t from, int32_t to, int32_t number,
                 ClrHandle copy_options, ClrHandle paste_options, const char* member) {
    bool whole = true;
    const bool checked = run(grid, [&](VevadObject& g) {
        refuse_copy_options(copy_options, member);
        const int64_t type = paste_type_of(paste_options, member);
        VevadObject* src = source_grid(source);
        if (!src) throw PythonErrorPending{};  // raised already
        if (type == 0 || type == 1 || number == 0) return;
        whole = false;
        if (number < 0) engine::fail(engine::exception_types::kArgumentOutOfRange, "The number of lines must not be negative.");
        const engine::CellArea lines = rows ? engine::CellArea::of_size(from, 0, number, engine::kMaxColumn + 1)
                                            : engine::CellArea::of_size(0, from, engine::kMaxRow + 1, number);
        paste_part(engine::Range(src->sheet, lines),
                   engine::Range(g.sheet, rows ? lines.offset(int64_t(to) - from, 0) : lines.offset(0, int64_t(to) - from)),
                   type, member);
    });
    if (checked && whole) copy_lines(grid, source, rows, from, to, number, member);
}
void copy_rows_001(VevadObject* grid, ClrHandle source, int32_t from, int32_t to, int32_t number, ClrHandle copy_options) {
    paste_lines(grid, source, true, from, to, number, copy_options, nullptr, "Vevad.CopyRows");
}
void copy_rows_002(VevadObject* grid, ClrHandle source, int32_t from, int32_t to, int32_t number, ClrHandle copy_options,
                   ClrHandle paste_options) {
    paste_lines(grid, source, true, from, to, number, copy_options, paste_options, "Vevad.CopyRows");
}
void copy_columns_000(VevadObject* grid, ClrHandle source, int32_t from, int32_t to, int32_t number,
                      ClrHandle paste_options) {
    paste_lines(grid, source, false, from, to, number, nullptr, paste_options, "Vevad.CopyColumns");
}
void copy_row(VevadObject* grid, ClrHandle source, int32_t from, int32_t to) {
    copy_lines(grid, source, true, from, to, 1, "Vevad.CopyRow");
}
void copy_columns_001(VevadObject* grid, ClrHandle source, int32_t from, int32_t to, int32_t number) {
    copy_lines(grid, source, false, from, to, number, "Vevad.CopyColumns");
}
void copy_column(VevadObject* grid, ClrHandle source, int32_t from, int32_t to) {
    copy_lines(grid, source, false, from, to, 1, "Vevad.CopyColumn");
}

// ---- merging ---------------------------------------------------------------------
void merge_000(VevadObject* grid, int32_t r, int32_t c, int32_t rows, int32_t columns) {
    run(grid, [&](VevadObject& g) { g.grid().merge(r, c, rows, columns); });
}
void merge_001(VevadObject* grid, int32_t r, int32_t c, int32_t rows, int32_t columns, bool merge_conflict) {
    run(grid, [&](VevadObject& g) { g.grid().merge(r, c, rows, columns, true, merge_conflict); });
}
void merge_002(VevadObject* grid, int32_t r, int32_t c, int32_t rows, int32_t columns, bool check, bool merge_conflict) {
    run(grid, [&](VevadObject& g) { g.grid().merge(r, c, rows, columns, check, merge_conflict); });
}
void un_merge(VevadObject* grid, int32_t r, int32_t c, int32_t rows, int32_t columns) {
    run(grid, [&](VevadObject& g) { g.grid().un_merge(r, c, rows, columns); });
}

// ---- the last data row, formulas to values ----------------------------------------
// The index of the last row holding data in the column, -1 when it holds none.
int32_t get_last_data_row(VevadObject* grid, int32_t column) {
    int32_t out = -1;
    run(grid, [&](VevadObject& g) { out = g.grid().last_data_row(column); });
    return out;
}

// Each formula gives way to the value its cell holds. The stand-in
// calculates no formulas, so a formula whose cell holds no value (one never
// given a value with it) has nothing to become: the call is then refused
// before any cell changes, rather than leaving an empty cell that only
// looks calculated.
void remove_formulas(VevadObject* grid) {
    run(grid, [&](VevadObject& g) {
        if (const engine::CellMap::value_type* cell = engine::first_uncalculated(g.grid(), kWholeSheet))
            engine::fail(engine::exception_types::kNotSupported,
                         "The stand-in calculates no formulas: the formula of " +
                             engine::cell_index_to_name(cell->first.first, cell->first.second) + " holds no value to keep.");
        std::vector<std::pair<engine::CellKey, engine::CellValue>> values;
        for (const auto& [key, data] : g.grid().cells())
            if (!data.formula.empty()) values.push_back({key, data.value});
        for (auto& [key, value] : values) g.grid().set_value(key.first, key.second, std::move(value));
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Vevad::Get_000, get_at>(),
    logged<api::Vevad::Get_001, get_001>(),
    logged<api::Vevad::GetCell_000, get_at>(),
    logged<api::Vevad::get_MaxDataRow, extent<&engine::Vevad::max_data_row>>(),
    logged<api::Vevad::get_MaxDataColumn, extent<&engine::Vevad::max_data_column>>(),
    logged<api::Vevad::get_MaxRow, extent<&engine::Vevad::max_row>>(),
    logged<api::Vevad::get_MaxColumn, extent<&engine::Vevad::max_column>>(),
    logged<api::Vevad::get_Count, count>(),
    logged<api::Vevad::InsertRows_000, insert_rows_000>(),
    logged<api::Vevad::InsertRows_001, insert_rows_001>(
        {kept<api::InsertOptions::get_CopyFormatType>, kept<api::InsertOptions::get_UpdateReference>}),
    logged<api::Vevad::InsertRows_002, insert_rows_002>(),
    logged<api::Vevad::InsertRow_000, insert_row>(),
    logged<api::Vevad::DeleteRows_000, delete_rows_000>(),
    logged<api::Vevad::DeleteRows_001, delete_rows_001>(),
    logged<api::Vevad::DeleteRow_000, delete_row_000>(),
    logged<api::Vevad::DeleteRow_001, delete_row_001>(),
    logged<api::Vevad::InsertColumns_000, insert_columns_000>(),
    logged<api::Vevad::InsertColumns_001, insert_columns_001>(),
    logged<api::Vevad::InsertColumn_000, insert_column_000>(),
    logged<api::Vevad::InsertColumn_001, insert_column_001>(),
    logged<api::Vevad::DeleteColumn_000, delete_column_000>(),
    logged<api::Vevad::DeleteColumn_001, delete_column_001>(),
    logged<api::Vevad::DeleteColumns_000, delete_columns>(),
    logged<api::Vevad::CopyRows_000, copy_rows_000>(),
    logged<api::Vevad::CopyRows_001, copy_rows_001>(copy_options_read()),
    logged<api::Vevad::CopyRows_002, copy_rows_002>(copy_and_paste_options_read()),
    logged<api::Vevad::CopyColumns_000, copy_columns_000>(paste_options_read()),
    logged<api::Vevad::CopyRow_000, copy_row>(),
    logged<api::Vevad::CopyColumns_001, copy_columns_001>(),
    logged<api::Vevad::CopyColumn_000, copy_column>(),
    logged<api::Vevad::Merge_000, merge_000>(),
    logged<api::Vevad::Merge_001, merge_001>(),
    logged<api::Vevad::Merge_002, merge_002>(),
    logged<api::Vevad::UnMerge_000, un_merge>(),
    logged<api::Vevad::GetLastDataRow_000, get_last_data_row, -1>(),
    logged<api::Vevad::RemoveFormulas_000, remove_formulas>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
