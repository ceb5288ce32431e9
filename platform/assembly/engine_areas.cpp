// The grid's members that take or give areas: ranges, clearing, inserting
// and moving areas, the used range, the merged areas, and the grid's rows
// and columns.
#include "engine_objects.h"
#include "generic_elements.h"

using namespace standin;

namespace {

// Answers calls made on a grid handle by turning plain arguments (indexes, names, boxed areas)
// into engine areas and handing the work to the grid behind the handle. Each entry function goes
// through on_grid, directly or by way of edit, which logs the call, resolves the handle and runs a
// lambda on the grid. Results go back as plain values or as new handles built from the grid's book
// and sheet. The table at the end ties member names to these functions, and a static registrar
// hands it over at load time.
constexpr const char* kVevad = "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Vevad_968CBA03";

// Logs the call, finds the grid and answers from it; `fallback` when the
// call raised.
template <class R, class F>
R on_grid(const char* member, ClrHandle self, std::vector<std::string> args, R fallback, F&& operation) {
    // The receiver goes first, so the logged arguments begin with the handle and then follow the
    // member's own order.
    args.insert(args.begin(), show_handle(self));
    // With no watcher, enter is skipped and the call goes straight to the grid. When enter returns
    // true, the call ends here with the fallback, before the handle is resolved or anything
    // changes.
    if (call_watched() && enter(kVevad, member, std::move(args))) return fallback;
    VevadObject* object = target<VevadObject>(self);
    if (!object) return fallback;
    // Operations report failure by throwing, so helpers that throw, such as area_arg, shift_of and
    // text_arg, belong inside the lambda. Called while the argument list is being built, they
    // would throw outside answer.
    return answer<R>(fallback, [&] { return operation(*object); });
}

// The form of on_grid for members that return nothing. The 0 it passes as fallback and the 0 its
// lambda returns are both dropped, so a caller learns of a failure from the raised exception
// alone.
template <class F>
void edit(const char* member, ClrHandle self, std::vector<std::string> args, F&& operation) {
    on_grid(member, self, std::move(args), 0, [&](VevadObject& g) {
        operation(g);
        return 0;
    });
}

// The area argument, read before anything changes; an engine failure when
// the argument is no CellArea (its .NET exception is already raised).
engine::CellArea area_arg(const VariantArg* value) {
    std::optional<engine::CellArea> area = area_of(value);
    // Throwing this marker instead of calling engine::fail keeps the exception area_of has raised,
    // rather than putting a second one in its place.
    if (!area) throw PythonErrorPending{};
    return *area;
}

// Checks the number before the cast, since a cast alone would let through a value that names no
// shift: 0 to 4 pass, while -1 and 5 raise an out-of-range error.
engine::ShiftType shift_of(int32_t value) {
    if (value < 0 || value > 4)
        engine::fail(engine::exception_types::kArgumentOutOfRange, "No ShiftType has the value " + std::to_string(value));
    return static_cast<engine::ShiftType>(value);
}

// Wraps an area without adding it to the ranges the grid keeps, which lets a getter such as
// max_display_range hand out a range and leave the grid unchanged. Members that create ranges use
// created_range instead.
ClrHandle range_handle(const VevadObject& g, const engine::CellArea& area) {
    return new_handle(new RangeObject(g.book, engine::Range(g.sheet, area)));
}
// A range made on the grid is one of the ranges the grid keeps.
ClrHandle created_range(VevadObject& g, const engine::CellArea& area) {
    engine::Range range(g.sheet, area);
    // The area has to be read before the next line moves the range into its object; after that the
    // local range can no longer be relied on.
    g.grid().add_range(range.area());
    return new_handle(new RangeObject(g.book, std::move(range)));
}

// Refuses an absent text, naming the parameter in the message: "upperLeftCell" gives "Value cannot
// be null. (Parameter 'upperLeftCell')". What the text says is not checked here but left to the
// parser it is passed to.
std::string text_arg(const PyStringArg* value, const char* parameter) {
    std::optional<std::string> text = text_of(value);
    if (!text) engine::fail("System.ArgumentNullException", std::string("Value cannot be null. (Parameter '") + parameter + "')");
    return *text;
}

// ---- ranges ----------------------------------------------------------------
ClrHandle create_range_000(ClrHandle s, const PyStringArg* upper_left, const PyStringArg* lower_right) {
    return on_grid<ClrHandle>("call_000_CreateRange", s, {show(upper_left), show(lower_right)}, nullptr,
                              [&](VevadObject& g) {
                                  return created_range(g, engine::area_from_names(text_arg(upper_left, "upperLeftCell"),
                                                                                 text_arg(lower_right, "lowerRightCell")));
                              });
}
ClrHandle create_range_001(ClrHandle s, int32_t row, int32_t column, int32_t rows, int32_t columns) {
    return on_grid<ClrHandle>("call_001_CreateRange", s,
                              {show_int(row), show_int(column), show_int(rows), show_int(columns)}, nullptr,
                              [&](VevadObject& g) {
                                  // The last two numbers are counts, not end positions: row 2,
                                  // column 1, 3 rows and 2 columns cover rows 2 to 4 and columns 1
                                  // to 2.
                                  return created_range(g, engine::CellArea::of_size(row, column, rows, columns));
                              });
}
ClrHandle create_range_002(ClrHandle s, const PyStringArg* address) {
    return on_grid<ClrHandle>("call_002_CreateRange", s, {show(address)}, nullptr, [&](VevadObject& g) {
        return created_range(g, engine::parse_area(text_arg(address, "address")));
    });
}
// Whole columns when vertical, whole rows otherwise.
ClrHandle create_range_003(ClrHandle s, int32_t first, int32_t number, bool is_vertical) {
    return on_grid<ClrHandle>("call_003_CreateRange", s, {show_int(first), show_int(number), show_bool(is_vertical)},
                              nullptr, [&](VevadObject& g) {
                                  // Indexes start at 0 and kMaxRow and kMaxColumn are the last
                                  // ones, so one more gives the full count. With first 2 and
                                  // number 3, the vertical form covers columns 2 to 4 over the
                                  // full height, the other form rows 2 to 4 over the full width.
                                  engine::CellArea area =
                                      is_vertical ? engine::CellArea::of_size(0, first, engine::kMaxRow + 1, number)
                                                  : engine::CellArea::of_size(first, 0, number, engine::kMaxColumn + 1);
                                  return created_range(g, area);
                              });
}
// The smallest range holding every value and merged area; none for an
// empty grid.
ClrHandle max_display_range(ClrHandle s) {
    return on_grid<ClrHandle>("get_MaxDisplayRange", s, {}, nullptr, [&](VevadObject& g) -> ClrHandle {
        std::optional<engine::CellArea> used = g.grid().used_range();
        // An empty grid gives a null handle with no exception. A failed call gives null as well,
        // so the raised exception is what tells the two apart.
        return used ? range_handle(g, *used) : nullptr;
    });
}
int32_t min_data_row(ClrHandle s) {
    return on_grid("get_MinDataRow", s, {}, 0, [](VevadObject& g) { return g.grid().min_data_row(); });
}
int32_t min_data_column(ClrHandle s) {
    return on_grid("get_MinDataColumn", s, {}, 0, [](VevadObject& g) { return g.grid().min_data_column(); });
}

// ---- clearing, inserting, moving ------------------------------------------------
void clear_contents_000(ClrHandle s, const VariantArg* area) {
    // area_arg is evaluated before clear_contents runs, so an argument that is no area raises and
    // leaves the cells as they were.
    edit("call_000_ClearContents", s, {show(area)}, [&](VevadObject& g) { g.grid().clear_contents(area_arg(area)); });
}
void clear_contents_001(ClrHandle s, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    // Here the four numbers are two corners, both inside the area: 1, 0, 3, 2 covers rows 1 to 3
    // and columns 0 to 2. The same numbers given to of_size would mean 3 rows and 2 columns, and
    // so end at column 1.
    edit("call_001_ClearContents", s, {show_int(sr), show_int(sc), show_int(er), show_int(ec)},
         [&](VevadObject& g) { g.grid().clear_contents(engine::CellArea::create(sr, sc, er, ec)); });
}
void clear_range_000(ClrHandle s, const VariantArg* area) {
    edit("call_000_ClearRange", s, {show(area)}, [&](VevadObject& g) { g.grid().clear_range(area_arg(area)); });
}
void clear_range_001(ClrHandle s, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    edit("call_001_ClearRange", s, {show_int(sr), show_int(sc), show_int(er), show_int(ec)},
         [&](VevadObject& g) { g.grid().clear_range(engine::CellArea::create(sr, sc, er, ec)); });
}
void clear(ClrHandle s) {
    edit("call_000_Clear", s, {}, [](VevadObject& g) { g.grid().clear(); });
}
void clear_merged(ClrHandle s) {
    edit("call_000_ClearMergedVevad", s, {}, [](VevadObject& g) { g.grid().clear_merged_vevad(); });
}
// With `update`, the references to the shifted cells in the workbook's
// formulas move with them.
void insert_range_000(ClrHandle s, const VariantArg* area, int32_t number, int32_t shift, bool update) {
    edit("call_000_InsertRange", s, {show(area), show_int(number), show_int(shift), show_bool(update)},
         [&](VevadObject& g) {
             // The area and the shift are both checked before the grid is touched, so a bad value
             // in either one leaves cells and formulas alone.
             const engine::CellArea a = area_arg(area);
             const engine::ShiftType type = shift_of(shift);
             const bool down = type == engine::ShiftType::Down;
             // References are updated just for a positive count shifted down or right. Other
             // shifts, and a count of zero or less, take the plain insert even when update is set.
             if (!update || number <= 0 || (!down && type != engine::ShiftType::Right))
                 return g.grid().insert_range(a, number, type);
             // A local copy, because its address is passed to insert_range below and has to stay
             // valid until the edit is done.
             const std::string name = g.sheet->name();
             // Holds the direction, the first line moved, the count, then the span across it. For
             // rows 2 to 3, columns 1 to 4 and number 2, a shift down gives {true, 2, 2, 1, 4} and
             // a shift right gives {false, 1, 2, 2, 3}.
             const engine::LineEdit moved = down ? engine::LineEdit{true, a.start_row, number, a.start_column, a.end_column}
                                                 : engine::LineEdit{false, a.start_column, number, a.start_row, a.end_row};
             // The insertion is passed in as a callback, so edit_updating_references runs it as
             // part of its own work. Calling insert_range separately as well would shift the cells
             // twice.
             engine::edit_updating_references(*g.sheet, moved, [&] { g.grid().insert_range(a, number, type, &name); });
         });
}
void insert_range_001(ClrHandle s, const VariantArg* area, int32_t shift) {
    edit("call_001_InsertRange", s, {show(area), show_int(shift)},
         [&](VevadObject& g) { g.grid().insert_range(area_arg(area), shift_of(shift)); });
}
void insert_range_002(ClrHandle s, const VariantArg* area, int32_t number, int32_t shift) {
    // Does the same as the first overload with update false: the cells shift, and no reference
    // update is asked for.
    edit("call_002_InsertRange", s, {show(area), show_int(number), show_int(shift)},
         [&](VevadObject& g) { g.grid().insert_range(area_arg(area), number, shift_of(shift)); });
}
void move_range(ClrHandle s, const VariantArg* area, int32_t row, int32_t column) {
    edit("call_000_MoveRange", s, {show(area), show_int(row), show_int(column)},
         [&](VevadObject& g) { g.grid().move_range(area_arg(area), row, column); });
}
bool is_deleting_range_enabled(ClrHandle s, int32_t row, int32_t column, int32_t rows, int32_t columns) {
    // The fallback is false, so a call that fails never reads as permission to delete.
    return on_grid("call_000_IsDeletingRangeEnabled", s, {show_int(row), show_int(column), show_int(rows), show_int(columns)},
                   false, [&](VevadObject& g) {
                       return g.grid().is_deleting_range_enabled(engine::CellArea::of_size(row, column, rows, columns));
                   });
}
bool is_blank_column(ClrHandle s, int32_t column) {
    return on_grid("call_000_IsBlankColumn", s, {show_int(column)}, false,
                   [&](VevadObject& g) { return g.grid().is_blank_column(column); });
}

// ---- the ranges the grid keeps ----------------------------------------------------
ClrHandle ranges(ClrHandle s) {
    return on_grid<ClrHandle>("get_Ranges", s, {}, nullptr,
                              [](VevadObject& g) { return new_handle(new RangesObject(g.book, g.sheet)); });
}
void add_range(ClrHandle s, ClrHandle range) {
    edit("call_000_AddRange", s, {show_handle(range)}, [&](VevadObject& g) {
        // A null handle is caught first so that it gets an argument error naming the parameter,
        // before the handle is resolved as a range.
        if (!range) engine::fail("System.ArgumentNullException", "Value cannot be null. (Parameter 'rangeObject')");
        RangeObject* added = target<RangeObject>(range);
        if (!added) throw PythonErrorPending{};
        // Only the bare area is passed on below, without its sheet. Without this check, a range
        // from another sheet would be kept as the same cells of this one.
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
        // The empty element is added first so that wrapped_element has a place in the vector to
        // fill. If that fails, the throw drops the whole collection instead of returning part of
        // it.
        boxes.emplace_back();
        if (!wrapped_element(new_handle(new CellAreaObject(area)), boxes.back())) throw PythonErrorPending{};
    }
    return new_handle(new_collection(flavour, std::move(boxes)));
}
// The merged areas as a CellArea[], the typed array the member returns.
ClrHandle merged_array(const VevadObject& g) {
    auto data = std::make_shared<ArrayData>();
    // The element type is set apart from the items, so the array is typed even when there are no
    // merged areas. In that case the loop adds nothing and the caller gets an empty array, not
    // null.
    data->element = generic_element("FAC80651");
    for (const engine::CellArea& area : g.grid().merged_areas().areas()) {
        data->items.emplace_back();
        data->items.back().handle = new_handle(new CellAreaObject(area));
    }
    return new_array_handle(std::move(data));
}
ClrHandle get_merged_areas(ClrHandle s) {
    return on_grid<ClrHandle>("call_000_GetMergedAreas", s, {}, nullptr,
                              [](VevadObject& g) { return merged_array(g); });
}
void get_merged_vevad(ClrHandle s, CollectionOutRecord* out) {
    ClrHandle list = on_grid<ClrHandle>("get_MergedVevad", s, {}, nullptr,
                                        [](VevadObject& g) { return merged_collection(g, "arraylist"); });
    // The collection goes back through the out record rather than as a return value. After a
    // failure the list is null and the record is left as the caller set it.
    if (list) *out = CollectionOutRecord{0, 0, {list, 0}};
}

// ---- rows, columns and checked cells ------------------------------------------------
ClrHandle rows(ClrHandle s) {
    return on_grid<ClrHandle>("get_Rows", s, {}, nullptr,
                              [](VevadObject& g) { return new_handle(new RowsObject(g.book, g.sheet)); });
}
ClrHandle columns(ClrHandle s) {
    return on_grid<ClrHandle>("get_Columns", s, {}, nullptr,
                              [](VevadObject& g) { return new_handle(new ColumnsObject(g.book, g.sheet)); });
}
ClrHandle get_row(ClrHandle s, int32_t row) {
    // Makes a row object whether or not the row holds data; check_row is the member that tests for
    // a blank row first.
    return on_grid<ClrHandle>("call_000_GetRow", s, {show_int(row)}, nullptr,
                              [&](VevadObject& g) { return new_handle(new RowObject(g.book, g.sheet, row)); });
}
// The check members give nothing for a row, column or cell that holds no data.
ClrHandle check_row(ClrHandle s, int32_t row) {
    return on_grid<ClrHandle>("call_000_CheckRow", s, {show_int(row)}, nullptr, [&](VevadObject& g) -> ClrHandle {
        engine::Row line(g.sheet, row);
        // A blank row is a normal answer, null with no exception, and no row object is made for
        // it.
        return line.is_blank() ? nullptr : new_handle(new RowObject(g.book, g.sheet, row));
    });
}
ClrHandle check_column(ClrHandle s, int32_t column) {
    return on_grid<ClrHandle>("call_000_CheckColumn", s, {show_int(column)}, nullptr, [&](VevadObject& g) -> ClrHandle {
        engine::Column line(g.sheet, column);
        return g.grid().is_blank_column(column) ? nullptr : new_handle(new ColumnObject(g.book, g.sheet, column));
    });
}
ClrHandle check_cell(ClrHandle s, int32_t row, int32_t column) {
    return on_grid<ClrHandle>("call_000_CheckCell", s, {show_int(row), show_int(column)}, nullptr,
                              [&](VevadObject& g) -> ClrHandle {
                                  engine::Cell cell(g.sheet, row, column);
                                  // Asks the grid itself whether it has something at this
                                  // position, since a Cell can be built from a sheet and two
                                  // indexes alone.
                                  if (!g.grid().find(row, column)) return nullptr;
                                  return new_handle(new CellObject(g.book, cell));
                              });
}

// The cast drops the function's signature, so the compiler cannot notice a parameter list that
// does not fit the member. Check a new or changed entry by hand.
#define ZVX_ENTRY(member, fn) {kVevad, member, reinterpret_cast<void*>(fn)}
// Each name appears again as the member string its function passes on for logging, so change both
// together. The digits in a name such as call_001_ClearRange pick the overload, and the function
// suffixes follow them.
const MemberEntry kEntries[] = {
    ZVX_ENTRY("call_000_CreateRange", create_range_000),
    ZVX_ENTRY("call_001_CreateRange", create_range_001),
    ZVX_ENTRY("call_002_CreateRange", create_range_002),
    ZVX_ENTRY("call_003_CreateRange", create_range_003),
    ZVX_ENTRY("get_MaxDisplayRange", max_display_range),
    ZVX_ENTRY("get_MinDataRow", min_data_row),
    ZVX_ENTRY("get_MinDataColumn", min_data_column),
    ZVX_ENTRY("call_000_ClearContents", clear_contents_000),
    ZVX_ENTRY("call_001_ClearContents", clear_contents_001),
    ZVX_ENTRY("call_000_ClearRange", clear_range_000),
    ZVX_ENTRY("call_001_ClearRange", clear_range_001),
    ZVX_ENTRY("call_000_Clear", clear),
    ZVX_ENTRY("call_000_ClearMergedVevad", clear_merged),
    ZVX_ENTRY("call_000_GetMergedAreas", get_merged_areas),
    ZVX_ENTRY("get_MergedVevad", get_merged_vevad),
    ZVX_ENTRY("call_000_InsertRange", insert_range_000),
    ZVX_ENTRY("call_001_InsertRange", insert_range_001),
    ZVX_ENTRY("call_002_InsertRange", insert_range_002),
    ZVX_ENTRY("call_000_MoveRange", move_range),
    ZVX_ENTRY("call_000_IsDeletingRangeEnabled", is_deleting_range_enabled),
    ZVX_ENTRY("call_000_IsBlankColumn", is_blank_column),
    ZVX_ENTRY("get_Ranges", ranges),
    ZVX_ENTRY("call_000_AddRange", add_range),
    ZVX_ENTRY("get_Rows", rows),
    ZVX_ENTRY("get_Columns", columns),
    ZVX_ENTRY("call_000_GetRow", get_row),
    ZVX_ENTRY("call_000_CheckRow", check_row),
    ZVX_ENTRY("call_000_CheckColumn", check_column),
    ZVX_ENTRY("call_000_CheckCell", check_cell),
};
#undef ZVX_ENTRY

// Registration happens in the constructor of a static object, so nothing has to call it. Statics
// in one source file are initialised in order of definition, so the table has to stay above
// g_registrar.
struct Registrar {
    // The entry count comes from the array's size, so new entries are picked up without further
    // change. This works only while kEntries is a true array and not a pointer.
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
