// The collections of tables, table styles, slicers, timelines and ODS cell
// fields hold real elements: their add members put a new element in and
// answer its position, and the searches and copies answer from what the
// collection holds. A table made over a cell area gets one column per
// column of the area, named after its header cell; its values go into its
// grid, it takes a new area, and it leaves its sheet as a plain range. No
// two tables of a sheet share a cell, and no two of a workbook a name.
#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../engine/ascii_case.h"
#include "../../engine/cell_names.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_values.h"
#include "keys/zorvex_velto.h"
#include "../core/list_keys.h"
#include "../core/logged.h"
#include "../generic/admission.h"
#include "../generic/lists.h"
#include "../core/list_members.h"
#include "table_columns.h"
#include "keys/zorvex_velto_ods.h"
#include "keys/zorvex_velto_slicers.h"
#include "keys/zorvex_velto_tables.h"
#include "keys/zorvex_velto_timelines.h"

using namespace standin;

namespace {

using api::Tables::ListColumn;
using api::Tables::ListObject;
using api::Tables::ListObjectCollection;

// ---- tables -------------------------------------------------------------------------
// The sheet of each sheet's table collection, and of each table the sheet
// it was made on, whose list alone takes it back and whose workbook holds
// its name. Where a table stands now is the list that holds it, which the
// lists' holder record knows: its writes find their sheet from there.
struct Place {
    BookPtr::weak_type book;
    std::weak_ptr<engine::Worksheet> sheet;
};
struct Places {
    std::mutex mutex;
    std::map<uint64_t, Place> of;
};
Places& places() {
    static auto* held = new Places;
    return *held;
}
void note_place(uint64_t id, const Place& place) {
    std::lock_guard<std::mutex> lock(places().mutex);
    places().of[id] = place;
}
Place place_of(uint64_t id) {
    std::lock_guard<std::mutex> lock(places().mutex);
    auto found = places().of.find(id);
    return found == places().of.end() ? Place{} : found->second;
}
// A table or collection that goes takes its place along.
void forget_place(uint64_t id) {
    std::lock_guard<std::mutex> lock(places().mutex);
    places().of.erase(id);
}

// The sheet's one collection, a child of the sheet as before.
ClrHandle sheet_tables(ClrObject* object) {
    ClrHandle made = get_child(object, kept<api::Worksheet::get_ListObjects>, ListObjectCollection::name);
    auto* sheet = dynamic_cast<const SheetObject*>(object);
    if (const ClrObject* collection = peek_object(made); sheet && collection)
        note_place(collection->id, {sheet->book, sheet->sheet});
    return made;
}

// The sheet's collection that holds the table, 0 for none.
uint64_t collection_of(uint64_t table) {
    const uint64_t holder = holder_of_type(table, ListObjectCollection::name);
    return holder && !place_of(holder).sheet.expired() ? holder : 0;
}

// The sheet whose collection holds the table; refused for a table of no
// sheet's collection.
engine::WorksheetPtr sheet_of(const ClrObject& table) {
    const uint64_t collection = collection_of(table.id);
    engine::WorksheetPtr sheet = collection ? place_of(collection).sheet.lock() : nullptr;
    if (!sheet) engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps tables only in a sheet's own collection.");
    return sheet;
}

engine::CellArea area_of_table(uint64_t table) {
    auto at = [&](const char* property) { return int32_t(stored_int(table, property)); };
    return engine::CellArea::create(at(kept<ListObject::get_StartRow>), at(kept<ListObject::get_StartColumn>),
                                    at(kept<ListObject::get_EndRow>), at(kept<ListObject::get_EndColumn>));
}

// A column's name is the text of its header cell. A blank header, or a
// table without a header row, gives the name a spreadsheet gives, written
// into the header cell where the table shows one.
void name_columns(uint64_t table, const ElementList& columns, const engine::WorksheetPtr& sheet,
                  const engine::CellArea& area, bool headers) {
    std::vector<std::u16string> names(size_t(area.column_count()));
    ColumnNames defaults;
    for (int32_t c = area.start_column; sheet && headers && c <= area.end_column; ++c)
        defaults.take(names[size_t(c - area.start_column)] = to_utf16(engine::Cell(sheet, area.start_row, c).string_value()));
    OwnHeaderWrites own;  // each name given is one no other column has
    for (size_t k = 0; k < names.size(); ++k) {
        if (!names[k].empty()) continue;
        names[k] = defaults.at_position(int32_t(k) + 1);
        if (sheet && headers) sheet->vevad().set_value(area.start_row, area.start_column + int32_t(k), text_of(names[k]));
    }
    for (int32_t k = 0; k < columns.count(); ++k) {
        ClrHandle column = columns.handle_at(k);
        if (!column) continue;
        store_text(peek_object(column)->id, kept<ListColumn::set_Name>, names[size_t(k)]);
        free_handle(column);
    }
    link_columns(table, columns);
}

// The table takes the area, and one column per column of it, named from
// the header row; the columns it had go. A header row that would name two
// columns alike is refused first.
void lay_out(ClrObject& table, const engine::WorksheetPtr& sheet, const engine::CellArea& area, bool headers) {
    if (sheet && headers) check_header_texts(sheet->vevad(), area);
    const std::pair<const char*, int32_t> place[] = {
        {kept<ListObject::get_StartRow>, area.start_row}, {kept<ListObject::get_StartColumn>, area.start_column},
        {kept<ListObject::get_EndRow>, area.end_row}, {kept<ListObject::get_EndColumn>, area.end_column}};
    for (const auto& [name, value] : place) set_int(&table, name, value);
    set_int(&table, kept<ListObject::set_ShowHeaderRow>, headers);
    ClrHandle columns = get_child(&table, kept<ListObject::get_ListColumns>, api::Tables::ListColumnCollection::name);
    std::unique_ptr<ElementList> list = element_list_of(columns);
    if (list) {
        list->erase_last(list->count());
        for (int32_t c = area.start_column; c <= area.end_column; ++c)
            append_new_element(columns, ListColumn::name, [](ClrObject&) {});
        name_columns(table.id, *list, sheet, area, headers);
    }
    free_handle(columns);
}

// ---- names and places ----------------------------------------------------------------
// The table lists of the collection and of every sheet of its workbook,
// each once.
using TableLists = std::vector<std::unique_ptr<ElementList>>;
TableLists lists_beside(uint64_t collection, const BookPtr& book) {
    std::vector<uint64_t> ids;
    auto take = [&](uint64_t id) {
        if (id && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    take(collection);
    for (int32_t i = 0; book && i < book->worksheets().count(); ++i) {
        const uint64_t sheet = kept_sheet_identity(book->worksheets().get(i)->vevad());
        take(sheet ? stored_child(sheet, kept<api::Worksheet::get_ListObjects>) : 0);
    }
    TableLists out;
    for (uint64_t id : ids)
        if (std::unique_ptr<ElementList> tables = element_list_of(id, ListObjectCollection::name)) out.push_back(std::move(tables));
    return out;
}

std::string name_of(uint64_t table) {
    std::optional<std::u16string> units = stored_text(table, kept<ListObject::get_DisplayName>);
    return units ? text_of(*units) : std::string();
}

const KeyIndex kNames = text_in_any_case(kept<ListObject::get_DisplayName>);

// A table's name is the workbook's: no other table has it, in any case.
void check_name_free(const ElementList& tables, uint64_t self, const std::string& name) {
    if (!elements_named(tables, kNames, to_utf16(name), self).empty())
        engine::fail(engine::exception_types::kArgument, "A table named '" + name + "' is already in the workbook.");
}
void check_name_free(const TableLists& lists, uint64_t self, const std::string& name) {
    for (const auto& tables : lists) check_name_free(*tables, self, name);
}

// The lowest TableN that no list has, each list asked from where the
// others left it.
std::string unused_table_name(const TableLists& lists) {
    const std::string prefix = folded(std::string("Table"));
    int32_t n = 1;
    for (bool moved = true; moved;) {
        moved = false;
        for (const auto& tables : lists) {
            const int32_t free = free_numbered_key(*tables, kNames, prefix, n);
            moved = moved || free != n;
            n = free;
        }
    }
    return "Table" + std::to_string(n);
}

// Where tables are found by their area: at levels of ever coarser parts of
// the sheet (bands of rows by bands of columns), each table under the parts
// of the finest level at which it covers a few, and under that level.
constexpr int32_t kLevels = 7, kFewParts = 4, kMostLooked = 64;
struct Parts {
    int32_t top, bottom, left, right;
    int64_t count() const { return int64_t(bottom - top + 1) * (right - left + 1); }
};
Parts parts_at(int32_t level, const engine::CellArea& area) {
    const int32_t rows = 16 << (3 * level), columns = 4 << (3 * level);
    return {area.start_row / rows, area.end_row / rows, area.start_column / columns, area.end_column / columns};
}
std::string part_key(int32_t level, int32_t row, int32_t column) {
    return std::to_string(level) + ":" + std::to_string(row) + "," + std::to_string(column);
}
std::vector<std::string> parts_of(const engine::CellArea& area) {
    int32_t level = 0;
    while (level < kLevels - 1 && parts_at(level, area).count() > kFewParts) ++level;
    const Parts p = parts_at(level, area);
    std::vector<std::string> out{std::to_string(level)};
    for (int32_t r = p.top; r <= p.bottom; ++r)
        for (int32_t c = p.left; c <= p.right; ++c) out.push_back(part_key(level, r, c));
    return out;
}
const KeyIndex kAreas{[](uint64_t table) { return parts_of(area_of_table(table)); }};

// A table of the list, `self` aside, that has a cell of the area; 0 for none.
// At a level where the area covers many parts, every table of that level
// is looked at instead.
uint64_t table_over(const ElementList& list, uint64_t self, const engine::CellArea& area) {
    std::vector<uint64_t> near;
    auto take = [&](const std::string& key) {
        for (uint64_t table : elements_keyed(list, kAreas, key)) near.push_back(table);
    };
    for (int32_t level = 0; level < kLevels; ++level) {
        const Parts p = parts_at(level, area);
        if (p.count() > kMostLooked) {
            take(std::to_string(level));
            continue;
        }
        for (int32_t r = p.top; r <= p.bottom; ++r)
            for (int32_t c = p.left; c <= p.right; ++c) take(part_key(level, r, c));
    }
    for (uint64_t table : near)
        if (table && table != self && area_of_table(table).intersects(area)) return table;
    return 0;
}
void check_area_free(const ElementList& list, uint64_t self, const engine::CellArea& area) {
    if (const uint64_t table = table_over(list, self, area))
        engine::fail(engine::exception_types::kArgument,
                     "The table's area " + engine::area_name(area) + " overlaps the table '" + name_of(table) + "'.");
}

// The area may hold no cell of another table of the collection.
void check_free_area(uint64_t collection, uint64_t self, const engine::CellArea& area) {
    if (std::unique_ptr<ElementList> tables = collection ? element_list_of(collection, ListObjectCollection::name) : nullptr)
        check_area_free(*tables, self, area);
}

// A table put back takes its names from its header row as the row reads
// now, written while the table stood in no list: texts that would give two
// of its columns one name are refused, as a write of them would be.
void check_header_kept(uint64_t collection, uint64_t table, const engine::CellArea& area) {
    const engine::WorksheetPtr on = place_of(collection).sheet.lock();
    if (on && stored_int(table, kept<ListObject::get_ShowHeaderRow>)) check_header_texts(on->vevad(), area);
}

// Every road into a sheet's tables: the table stands on the collection's
// sheet, its name is free in the workbook and its area in the sheet, as for
// a table added.
void admit_table(const ElementList& list, uint64_t collection, const ClrObject& table, int32_t) {
    const engine::WorksheetPtr sheet = place_of(table.id).sheet.lock();
    if (sheet && sheet != place_of(collection).sheet.lock())
        engine::fail(engine::exception_types::kInvalidOperation,
                     "The table '" + name_of(table.id) + "' stands on another sheet; add a new one to this sheet instead.");
    const std::string name = name_of(table.id);
    if (!name.empty()) {
        check_name_free(list, table.id, name);
        check_name_free(lists_beside(0, place_of(table.id).book.lock()), table.id, name);
    }
    const engine::CellArea area = area_of_table(table.id);
    check_area_free(list, table.id, area);
    check_header_kept(collection, table.id, area);
}

// Whatever road a table takes into its sheet's list or out of it, the sheet
// guards the header rows of the tables the list holds, and no others.
// A table that comes in names its columns from its header row, as its own
// put does (its admission found no two of the row's texts alike).
void follow_list(uint64_t collection, uint64_t table, bool entered) {
    const engine::WorksheetPtr on = place_of(collection).sheet.lock();
    if (!on) return;
    if (!entered) return unguard_header_row(on->vevad(), table);
    guard_header_row(on->vevad(), table, area_of_table(table));
    if (stored_int(table, kept<ListObject::get_ShowHeaderRow>)) name_table_columns(table);
}

void check_area(int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column) {
    if (start_row < 0 || start_column < 0 || end_row < start_row || end_column < start_column ||
        end_row > engine::kMaxRow || end_column > engine::kMaxColumn)
        engine::fail(engine::exception_types::kArgument, "The table's area is no cell area.");
}

int32_t add_table(ClrHandle self, int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column,
                  bool has_headers) {
    const ClrObject* collection = require_object(self);
    if (!collection) return 0;
    return answer(0, [&] {
        check_area(start_row, start_column, end_row, end_column);
        const Place place = place_of(collection->id);
        const engine::CellArea area = engine::CellArea::create(start_row, start_column, end_row, end_column);
        check_free_area(collection->id, 0, area);
        const std::string name = unused_table_name(lists_beside(collection->id, place.book.lock()));
        // Its coming into the list guards its header row.
        return append_new_element(self, ListObject::name, [&](ClrObject& table) {
            note_place(table.id, place);
            lay_out(table, place.sheet.lock(), area, has_headers);
            store_text(table.id, kept<ListObject::get_DisplayName>, to_utf16(name));
        });
    });
}
int32_t tables_add_001(ClrHandle self, const PyStringArg* start, const PyStringArg* end, bool headers) {
    std::string first, last;
    if (!require_text(start, "startCell", first) || !require_text(end, "endCell", last)) return 0;
    return answer(0, [&] {
        engine::CellPosition a = engine::cell_name_to_index(first), b = engine::cell_name_to_index(last);
        return add_table(self, a.row, a.column, b.row, b.column, headers);
    });
}

// ---- what a table does to its area and grid -----------------------------------------

// A header text names its column: a name another column has is refused.
void check_header(const ClrObject& table, int32_t position, const engine::CellValue& header) {
    const std::string text = engine::read_string(header);
    ClrHandle columns = get_child(&table, kept<ListObject::get_ListColumns>, api::Tables::ListColumnCollection::name);
    std::unique_ptr<ElementList> list = element_list_of(columns);
    free_handle(columns);
    const std::vector<uint64_t> held = list ? identities(*list) : std::vector<uint64_t>{};
    if (text.empty() || position >= int32_t(held.size()) || !held[size_t(position)]) return;
    ClrObject column(ListColumn::name);
    column.id = held[size_t(position)];
    check_key_text(column, kept<ListColumn::get_Name>, to_utf16(text));
}

// A value put at an offset from the table's first cell, which must lie in
// the table; a header cell renames its column.
void put_value(ClrObject& table, int32_t row_offset, int32_t column_offset, const VariantArg* value) {
    engine::WorksheetPtr sheet = sheet_of(table);
    const engine::CellArea area = area_of_table(table.id);
    if (row_offset < 0 || column_offset < 0 || row_offset >= area.row_count() || column_offset >= area.column_count())
        engine::fail(engine::exception_types::kArgumentOutOfRange, "The cell is outside the table.");
    // A text is measured where the script keeps it, as a cell's own write
    // measures it, before it is copied.
    engine::LentText given;
    if (lent_string(value, given))
        engine::Cell(sheet, area.start_row + row_offset, area.start_column + column_offset).check_held(given, false);
    engine::CellValue cell = cell_value_of(value);
    const bool headers = get_int(&table, kept<ListObject::get_ShowHeaderRow>) != 0;
    if (headers && row_offset == 0) check_header(table, column_offset, cell);
    OwnHeaderWrites own;  // checked above against the names the table keeps
    sheet->vevad().set_value(area.start_row + row_offset, area.start_column + column_offset, std::move(cell));
    if (headers && row_offset == 0) lay_out(table, sheet, area, headers);
}
void put_cell_value_000(ClrObject* table, int32_t row_offset, int32_t column_offset, const VariantArg* value) {
    answer_void([&] { put_value(*table, row_offset, column_offset, value); });
}
// A totals-row label is a value in the stand-in, which keeps no totals row.
void put_cell_value_001(ClrObject* table, int32_t row_offset, int32_t column_offset, const VariantArg* value, bool) {
    put_cell_value_000(table, row_offset, column_offset, value);
}

void resize(ClrObject* table, int32_t start_row, int32_t start_column, int32_t end_row, int32_t end_column, bool headers) {
    answer_void([&] {
        check_area(start_row, start_column, end_row, end_column);
        const engine::CellArea area = engine::CellArea::create(start_row, start_column, end_row, end_column);
        engine::WorksheetPtr sheet = sheet_of(*table);
        check_free_area(collection_of(table->id), table->id, area);
        lay_out(*table, sheet, area, headers);
        guard_header_rows(sheet->vevad());
    });
}

// A name given is checked against every table of the workbook.
void set_display_name(ClrObject* table, const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "value", text)) return;
    answer_void([&] {
        const Place place = place_of(table->id);
        check_name_free(lists_beside(collection_of(table->id), place.book.lock()), table->id, text);
        check_key_text(*table, kept<ListObject::get_DisplayName>, to_utf16(text));
        set_string(table, kept<ListObject::get_DisplayName>, name);
    });
}

void update_column_name(ClrObject* table) {
    answer_void([&] { lay_out(*table, sheet_of(*table), area_of_table(table->id), get_int(table, kept<ListObject::get_ShowHeaderRow>) != 0); });
}

// The table leaves its sheet's collection; its cells keep their values.
void to_range(ClrObject& table) {
    sheet_of(table);  // refused where no sheet's collection holds it
    std::unique_ptr<ElementList> list = element_list_of(collection_of(table.id), ListObjectCollection::name);
    if (!list) throw PythonErrorPending{};
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle at = list->handle_at(i);
        const bool same = at && object_of(at)->id == table.id;
        if (at) free_handle(at);
        if (same) {
            list->erase(i);  // the sheet guards its header row no more
            return;
        }
    }
    engine::fail(engine::exception_types::kInvalidOperation, "The table is no longer on its sheet.");
}
void convert_to_range_000(ClrObject* table) {
    answer_void([&] { to_range(*table); });
}
// The options' last row would leave the rows below it out of the range;
// the stand-in converts whole tables only.
void convert_to_range_001(ClrObject* table, ClrHandle options) {
    const ClrObject* settings = options ? peek_object(options) : nullptr;
    answer_void([&] {
        if (settings && get_int(settings, kept<api::Tables::TableToRangeOptions::get_LastRow>))
            engine::fail(engine::exception_types::kNotSupported, "The stand-in does not do TableToRangeOptions.LastRow.");
        to_range(*table);
    });
}

// ---- styles --------------------------------------------------------------------------
int32_t add_style(ClrHandle self, const PyStringArg* name) {
    std::string text;
    if (!require_text(name, "name", text)) return 0;
    return append_new_element(self, api::Tables::TableStyle::name,
                              [&](ClrObject& style) { set_string(&style, kept<api::Tables::TableStyle::get_Name>, name); });
}
int32_t elements_add(ClrHandle self, int32_t type) {
    return append_new_element(self, api::Tables::TableStyleElement::name,
                              [&](ClrObject& element) { set_int(&element, kept<api::Tables::TableStyleElement::get_Type>, type); });
}

// A table stands on the cells of its sheet, kept by its place: the stand-in
// makes none as a copy, so a sheet that holds one is not copied, and a
// sheet copied over loses its own, its header rows unguarded.
std::unique_ptr<ElementList> kept_tables(const engine::Worksheet& sheet) {
    const uint64_t id = kept_sheet_identity(sheet.vevad());
    const uint64_t tables = id ? stored_child(id, kept<api::Worksheet::get_ListObjects>) : 0;
    return tables ? element_list_of(tables, ListObjectCollection::name) : nullptr;
}
const char* uncopied_tables(const engine::Worksheet& source) {
    std::unique_ptr<ElementList> list = kept_tables(source);
    return list && list->count() ? "the tables" : nullptr;
}
void clear_tables(const engine::Worksheet& target) {
    if (std::unique_ptr<ElementList> list = kept_tables(target)) empty_list(*list);  // each header row unguarded
}

struct Registrar {
    Registrar() {
        add_sheet_copier({&uncopied_tables, nullptr, &clear_tables});
        std::vector<Behaviour> entries = {
            logged<ListObjectCollection::Add_000, add_table>(),
            logged<ListObjectCollection::Add_001, tables_add_001>(),
            logged<api::Tables::TableStyleCollection::AddTableStyle_000, add_style>(),
            logged<api::Tables::TableStyleCollection::AddPivotTableStyle_000, add_style>(),
            logged<api::Tables::TableStyleElementCollection::Add_000, elements_add>(),
            logged<api::Worksheet::get_ListObjects, sheet_tables>(),
            logged<ListObject::PutCellValue_000, put_cell_value_000>(),
            logged<ListObject::PutCellValue_001, put_cell_value_001>(),
            logged<ListObject::Resize_000, resize>(),
            logged<ListObject::UpdateColumnName_000, update_column_name>(),
            logged<ListObject::set_DisplayName, set_display_name>(),
            logged<ListObject::ConvertToRange_000, convert_to_range_000>(),
            logged<ListObject::ConvertToRange_001, convert_to_range_001>(
                {kept<api::Tables::TableToRangeOptions::get_LastRow>}),
        };
        Lists<api::Tables::ListObjectCollection>::add_to(entries);
        Lists<api::Tables::ListColumnCollection>::add_to(entries);
        Lists<api::Tables::TableStyleCollection>::add_to(entries);
        Lists<api::Tables::TableStyleElementCollection>::add_to(entries);
        Lists<api::Timelines::TimelineCollection>::add_to(entries);
        Lists<api::Slicers::SlicerCollection>::add_to(entries);
        Lists<api::Slicers::SlicerCacheItemCollection>::add_to(entries);
        Lists<api::Ods::OdsCellFieldCollection>::add_to(entries);
        register_behaviour(entries);
        add_release_hook(&forget_place);
        register_admission(ListObjectCollection::name, admit_table);
        register_membership(ListObjectCollection::name, follow_list);
    }
} g_registrar;

}  // namespace

namespace {

// The sheet of a table that its sheet's collection still holds.
engine::WorksheetPtr sheet_holding(uint64_t table) {
    const uint64_t collection = collection_of(table);
    return collection ? place_of(collection).sheet.lock() : nullptr;
}

void name_again(uint64_t table) {
    const engine::WorksheetPtr sheet = sheet_holding(table);
    ClrObject held(ListObject::name);
    held.id = table;
    ClrHandle columns = get_child(&held, kept<ListObject::get_ListColumns>, api::Tables::ListColumnCollection::name);
    std::unique_ptr<ElementList> list = element_list_of(columns);
    free_handle(columns);
    if (list && sheet) name_columns(table, *list, sheet, area_of_table(table), true);
}

}  // namespace

engine::WorksheetPtr standin::table_sheet(uint64_t table) { return sheet_holding(table); }

engine::CellArea standin::table_area(uint64_t table) { return area_of_table(table); }

void standin::name_table_columns(uint64_t table) { name_again(table); }

// How many tables and table collections the stand-in keeps a place for.
extern "C" __attribute__((visibility("default"))) int64_t standin_table_places() {
    std::lock_guard<std::mutex> lock(places().mutex);
    return static_cast<int64_t>(places().of.size());
}
