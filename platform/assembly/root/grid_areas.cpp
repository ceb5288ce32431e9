// The grid's members that take or give areas: ranges, clearing, inserting
// and moving areas, the used range, the merged areas, and the grid's rows
// and columns.
#include "../../engine/cell_moves.h"
#include "../core/logged.h"
#include "../adapter/engine_objects.h"
#include "../generic/facades.h"
#include "cell_copies.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// Runs the operation on the grid; the fallback answers when it raised.
template <class R, class F>
R on_grid(VevadObject* object, R fallback, F&& operation) {
    return answer<R>(fallback, [&] { return operation(*object); });
}

template <class F>
void edit(VevadObject* object, F&& operation) {
    on_grid(object, 0, [&](VevadObject& g) {
        operation(g);
        return 0;
    });
}

// The area argument, read before anything changes; an engine failure when
// the argument is no CellArea (its .NET exception is already raised).
engine::CellArea area_arg(const VariantArg* value) {
    std::optional<engine::CellArea> area = area_of(value);
    if (!area) throw PythonErrorPending{};
    return *area;
}

engine::ShiftType shift_of(int32_t value) {
    if (value < 0 || value > 4)
        engine::fail(engine::exception_types::kArgumentOutOfRange, "No ShiftType has the value " + std::to_string(value));
    return static_cast<engine::ShiftType>(value);
}

ClrHandle range_handle(const VevadObject& g, const engine::CellArea& area) {
    return new_handle(new RangeObject(g.book, engine::Range(g.sheet, area)));
}
// A range made on the grid is one of the ranges the grid keeps.
ClrHandle created_range(VevadObject& g, const engine::CellArea& area) {
    engine::Range range(g.sheet, area);
    g.grid().add_range(range.area());
    return new_handle(new RangeObject(g.book, std::move(range)));
}

std::string text_arg(const PyStringArg* value, const char* parameter) {
    std::optional<std::string> text = text_of(value);
    if (!text) engine::fail(engine::exception_types::kArgumentNull, std::string("Value cannot be null. (Parameter '") + parameter + "')");
    return *text;
}

// ---- ranges ----------------------------------------------------------------
ClrHandle create_range_000(VevadObject* object, const PyStringArg* upper_left, const PyStringArg* lower_right) {
    return on_grid<ClrHandle>(object, nullptr,
                              [&](VevadObject& g) {
                                  return created_range(g, engine::area_from_names(text_arg(upper_left, "upperLeftCell"),
                                                                                 text_arg(lower_right, "lowerRightCell")));
                              });
}
ClrHandle create_range_001(VevadObject* object, int32_t row, int32_t column, int32_t rows, int32_t columns) {
    return on_grid<ClrHandle>(object, nullptr, [&](VevadObject& g) {
        return created_range(g, engine::CellArea::of_size(row, column, rows, columns));
    });
}
ClrHandle create_range_002(VevadObject* object, const PyStringArg* address) {
    return on_grid<ClrHandle>(object, nullptr, [&](VevadObject& g) {
        return created_range(g, engine::parse_area(text_arg(address, "address")));
    });
}
// Whole columns when vertical, whole rows otherwise.
ClrHandle create_range_003(VevadObject* object, int32_t first, int32_t number, bool is_vertical) {
    return on_grid<ClrHandle>(object, nullptr, [&](VevadObject& g) {
                                  engine::CellArea area =
                                      is_vertical ? engine::CellArea::of_size(0, first, engine::kMaxRow + 1, number)
                                                  : engine::CellArea::of_size(first, 0, number, engine::kMaxColumn + 1);
                                  return created_range(g, area);
                              });
}
// The smallest range holding every value and merged area; none for an
// empty grid.
ClrHandle max_display_range(VevadObject* object) {
    return on_grid<ClrHandle>(object, nullptr, [&](VevadObject& g) -> ClrHandle {
        std::optional<engine::CellArea> used = g.grid().used_range();
        return used ? range_handle(g, *used) : nullptr;
    });
}
int32_t min_data_row(VevadObject* object) {
    return on_grid(object, 0, [](VevadObject& g) { return g.grid().min_data_row(); });
}
int32_t min_data_column(VevadObject* object) {
    return on_grid(object, 0, [](VevadObject& g) { return g.grid().min_data_column(); });
}

// ---- clearing, inserting, moving ------------------------------------------------
void clear_contents_000(VevadObject* object, const VariantArg* area) {
    edit(object, [&](VevadObject& g) { g.grid().clear_contents(area_arg(area)); });
}
void clear_contents_001(VevadObject* object, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    edit(object, [&](VevadObject& g) { g.grid().clear_contents(engine::CellArea::create(sr, sc, er, ec)); });
}
void clear_range_000(VevadObject* object, const VariantArg* area) {
    edit(object, [&](VevadObject& g) { g.grid().clear_range(area_arg(area)); });
}
void clear_range_001(VevadObject* object, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    edit(object, [&](VevadObject& g) { g.grid().clear_range(engine::CellArea::create(sr, sc, er, ec)); });
}
// The comments and links of the cells go with them.
void clear(VevadObject* object) {
    edit(object, [](VevadObject& g) {
        g.grid().clear();
        drop_cell_notes(g.grid());
    });
}
void clear_merged(VevadObject* object) {
    edit(object, [](VevadObject& g) { g.grid().clear_merged_vevad(); });
}
// Cells of an area shifted in (or out) with the shift type. With `update`,
// the references to the shifted cells in the workbook's formulas, names and
// what else keeps references move with them; a reference that reaches past
// the edge of the shifted cells refuses the shift rather than guess.
void shift_cells(VevadObject& g, const engine::CellArea& a, int32_t number, engine::ShiftType type, bool insert,
                 bool update) {
    engine::CellMoves moves(*g.sheet, update ? engine::References::Follow : engine::References::Stay);
    insert ? moves.insert_range(a, number, type) : moves.delete_range(a, type);
}
void insert_range_000(VevadObject* object, const VariantArg* area, int32_t number, int32_t shift, bool update) {
    edit(object, [&](VevadObject& g) { shift_cells(g, area_arg(area), number, shift_of(shift), true, update); });
}
void insert_range_001(VevadObject* object, const VariantArg* area, int32_t shift) {
    edit(object, [&](VevadObject& g) {
        engine::CellMoves(*g.sheet, engine::References::Follow).insert_range(area_arg(area), shift_of(shift));
    });
}
void insert_range_002(VevadObject* object, const VariantArg* area, int32_t number, int32_t shift) {
    edit(object, [&](VevadObject& g) { shift_cells(g, area_arg(area), number, shift_of(shift), true, true); });
}
void delete_range(VevadObject* object, int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column,
                  int32_t shift) {
    edit(object, [&](VevadObject& g) {
        shift_cells(g, engine::CellArea::create(start_row, start_column, end_row, end_column), 0, shift_of(shift),
                    false, true);
    });
}
// The references to the moved cells go with them, as a cut and paste does.
void move_range(VevadObject* object, const VariantArg* area, int32_t row, int32_t column) {
    edit(object, [&](VevadObject& g) {
        engine::Range(g.sheet, area_arg(area)).move_to(row, column);
    });
}
// As delete_range would answer for the shift up: the grid takes it, and the
// references to the shifted cells can follow.
bool is_deleting_range_enabled(VevadObject* object, int32_t row, int32_t column, int32_t rows, int32_t columns) {
    return on_grid(object, false, [&](VevadObject& g) {
        const engine::CellArea area = engine::CellArea::of_size(row, column, rows, columns);
        if (!g.grid().is_deleting_range_enabled(area)) return false;
        std::optional<engine::LineEdit> e = engine::Vevad::range_edit(area, 0, engine::ShiftType::Up, false);
        return !e || engine::references_can_follow(*g.sheet, engine::ReferenceEdit::of_lines(*e));
    });
}
bool is_blank_column(VevadObject* object, int32_t column) {
    return on_grid(object, false,
                   [&](VevadObject& g) { return g.grid().is_blank_column(column); });
}

// ---- the ranges the grid keeps ----------------------------------------------------
ClrHandle ranges(VevadObject* object) {
    return on_grid<ClrHandle>(object, nullptr,
                              [](VevadObject& g) { return new_handle(new RangesObject(g.book, g.sheet)); });
}
void add_range(VevadObject* object, ClrHandle range) {
    edit(object, [&](VevadObject& g) {
        if (!range) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'rangeObject')");
        RangeObject* added = target<RangeObject>(range);
        if (!added) throw PythonErrorPending{};
        if (added->range.worksheet() != g.sheet)
            engine::fail(engine::exception_types::kArgument, "The range belongs to another worksheet.");
        g.grid().add_range(added->range.area());
    });
}

// ---- merged areas ------------------------------------------------------------------
// Each merged area as a boxed CellArea, in the order the grid keeps them,
// in a new collection of that flavour.
ClrHandle merged_collection(const VevadObject& g, const char* flavour) {
    std::vector<Element> boxes;
    for (const engine::CellArea& area : g.grid().merged_areas().areas()) {
        boxes.emplace_back();
        if (!wrapped_element(new_handle(new CellAreaObject(area)), boxes.back())) throw PythonErrorPending{};
    }
    return new_handle(new_collection(flavour, std::move(boxes)));
}
// The merged areas as a CellArea[], the typed array the member returns.
ClrHandle merged_array(const VevadObject& g) {
    auto data = std::make_shared<ArrayData>();
    data->element = generic_element(api::elements::CellArea);
    for (const engine::CellArea& area : g.grid().merged_areas().areas()) {
        data->items.emplace_back();
        data->items.back().handle = new_handle(new CellAreaObject(area));
    }
    return new_array_handle(std::move(data));
}
ClrHandle get_merged_areas(VevadObject* object) {
    return on_grid<ClrHandle>(object, nullptr,
                              [](VevadObject& g) { return merged_array(g); });
}
void get_merged_vevad(VevadObject* object, CollectionOutRecord* out) {
    ClrHandle list = on_grid<ClrHandle>(object, nullptr, [](VevadObject& g) { return merged_collection(g, "arraylist"); });
    if (list) *out = CollectionOutRecord{0, 0, {list, 0}};
}

// ---- rows, columns and checked cells ------------------------------------------------
ClrHandle rows(VevadObject* object) {
    return on_grid<ClrHandle>(object, nullptr,
                              [](VevadObject& g) { return new_handle(new RowsObject(g.book, g.sheet)); });
}
ClrHandle columns(VevadObject* object) {
    return on_grid<ClrHandle>(object, nullptr,
                              [](VevadObject& g) { return new_handle(new ColumnsObject(g.book, g.sheet)); });
}
ClrHandle get_row(VevadObject* object, int32_t row) {
    return on_grid<ClrHandle>(object, nullptr,
                              [&](VevadObject& g) { return new_handle(new RowObject(g.book, g.sheet, row)); });
}
// The check members give nothing for a cell that holds no data, or a row or
// column that holds neither data nor settings of its own.
ClrHandle check_row(VevadObject* object, int32_t row) {
    return on_grid<ClrHandle>(object, nullptr, [&](VevadObject& g) -> ClrHandle {
        engine::Row line(g.sheet, row);
        return line.is_blank() && !g.grid().rows().has_own(row) ? nullptr : new_handle(new RowObject(g.book, g.sheet, row));
    });
}
ClrHandle check_column(VevadObject* object, int32_t column) {
    return on_grid<ClrHandle>(object, nullptr, [&](VevadObject& g) -> ClrHandle {
        engine::Column line(g.sheet, column);
        return g.grid().is_blank_column(column) && !g.grid().columns().has_own(column)
                   ? nullptr
                   : new_handle(new ColumnObject(g.book, g.sheet, column));
    });
}
ClrHandle check_cell(VevadObject* object, int32_t row, int32_t column) {
    return on_grid<ClrHandle>(object, nullptr,
                              [&](VevadObject& g) -> ClrHandle {
                                  engine::Cell cell(g.sheet, row, column);
                                  if (!g.grid().find(row, column)) return nullptr;
                                  return new_handle(new CellObject(g.book, cell));
                              });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Vevad::CreateRange_000, create_range_000>(),
    logged<api::Vevad::CreateRange_001, create_range_001>(),
    logged<api::Vevad::CreateRange_002, create_range_002>(),
    logged<api::Vevad::CreateRange_003, create_range_003>(),
    logged<api::Vevad::get_MaxDisplayRange, max_display_range>(),
    logged<api::Vevad::get_MinDataRow, min_data_row>(),
    logged<api::Vevad::get_MinDataColumn, min_data_column>(),
    logged<api::Vevad::ClearContents_000, clear_contents_000>(),
    logged<api::Vevad::ClearContents_001, clear_contents_001>(),
    logged<api::Vevad::ClearRange_000, clear_range_000>(),
    logged<api::Vevad::ClearRange_001, clear_range_001>(),
    logged<api::Vevad::Clear_000, clear>(),
    logged<api::Vevad::ClearMergedVevad_000, clear_merged>(),
    logged<api::Vevad::GetMergedAreas_000, get_merged_areas>(),
    logged<api::Vevad::get_MergedVevad, get_merged_vevad>(),
    logged<api::Vevad::InsertRange_000, insert_range_000>(),
    logged<api::Vevad::InsertRange_001, insert_range_001>(),
    logged<api::Vevad::InsertRange_002, insert_range_002>(),
    logged<api::Vevad::MoveRange_000, move_range>(),
    logged<api::Vevad::DeleteRange_000, delete_range>(),
    logged<api::Vevad::IsDeletingRangeEnabled_000, is_deleting_range_enabled>(),
    logged<api::Vevad::IsBlankColumn_000, is_blank_column>(),
    logged<api::Vevad::get_Ranges, ranges>(),
    logged<api::Vevad::AddRange_000, add_range>(),
    logged<api::Vevad::get_Rows, rows>(),
    logged<api::Vevad::get_Columns, columns>(),
    logged<api::Vevad::GetRow_000, get_row>(),
    logged<api::Vevad::CheckRow_000, check_row>(),
    logged<api::Vevad::CheckColumn_000, check_column>(),
    logged<api::Vevad::CheckCell_000, check_cell>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
