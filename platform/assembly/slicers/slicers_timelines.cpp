// A sheet's slicers and timelines, made by their collections' add members
// over a field of a pivot table (or, for a slicer, a column of a table of
// the same sheet). Each is named after its field, the first free name of
// "Field", "Field 1", ...; a slicer's cache names its source and holds one
// selected item per item of the field (per distinct value of the column).
// Where an element stands is not kept: the stand-in draws no slicer.
#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../engine/cell_names.h"
#include "../../engine/utf8_text.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../pivot/pivot_fields.h"
#include "../root/sheet_collections.h"
#include "../tables/table_columns.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_pivot.h"
#include "keys/zorvex_velto_slicers.h"
#include "keys/zorvex_velto_tables.h"
#include "keys/zorvex_velto_timelines.h"

using namespace standin;

namespace {

using api::Slicers::Slicer;
using api::Slicers::SlicerCache;
using api::Slicers::SlicerCacheItem;
using api::Tables::ListColumn;
using api::Tables::ListObject;
using api::Timelines::Timeline;

// Weak references, so an entry in the map below keeps neither the workbook nor the sheet alive.
// Whoever reads a Place must lock both and cope with either being gone; a default Place locks to
// null just like an expired one.
struct Place {
    std::weak_ptr<engine::Workbook> book;
    std::weak_ptr<engine::Worksheet> sheet;
};

// The sheet of each collection.
struct Sheets {
    std::mutex mutex;
    // Keyed by the collection's object id. sheet_collection writes the entries, forget_place
    // erases them, and slicer_parent and table_column read them through place_of_id; each access
    // holds the mutex.
    std::map<uint64_t, Place> of;
};
Sheets& sheets() {
    // Allocated once and never deleted, so a release hook that runs while the process is shutting
    // down still finds a live mutex and map.
    static auto* held = new Sheets;
    return *held;
}

// A collection or slicer that goes takes its entry along.
void forget_place(uint64_t id) {
    std::lock_guard<std::mutex> lock(sheets().mutex);
    // The hook is handed ids of objects that may have no entry here; erasing an absent key does
    // nothing.
    sheets().of.erase(id);
}

// Returns a copy, so the caller works on it after the lock is gone. An unknown id gives an empty
// Place rather than an error, and callers find out when lock() yields null.
Place place_of_id(uint64_t id) {
    std::lock_guard<std::mutex> lock(sheets().mutex);
    auto found = sheets().of.find(id);
    return found == sheets().of.end() ? Place{} : found->second;
}

// Wraps the per-sheet getter for Key and notes which sheet the collection belongs to. Without this
// note a slicer in the collection has no parent sheet, and the collection refuses slicers over
// tables.
template <class Key>
ClrHandle sheet_collection(ClrHandle self) {
    ClrHandle made = per_sheet<Key>(self);
    auto* sheet = dynamic_cast<SheetObject*>(object_of(self));
    // The note is made only when self really is a sheet and the getter gave a collection;
    // otherwise the getter's result is passed on untouched, null included.
    if (ClrObject* collection = object_of(made); sheet && collection) {
        std::lock_guard<std::mutex> lock(sheets().mutex);
        // Each read of the property writes the entry again. The collection keeps one identity per
        // engine sheet, so this replaces the entry instead of adding another.
        sheets().of[collection->id] = {sheet->book, sheet->sheet};
    }
    return made;
}
ClrHandle sheet_slicers(ClrHandle self) { return sheet_collection<api::Worksheet::get_Slicers>(self); }
ClrHandle sheet_timelines(ClrHandle self) { return sheet_collection<api::Worksheet::get_Timelines>(self); }

// ---- where an element's field comes from ------------------------------------------------------
struct Field {
    // Names the new element: it becomes the caption as it stands, and free_name derives the
    // element's name from it.
    std::string name;
    // One text per future slicer item, in order. Where pivot_items is filled, items[i] and
    // pivot_items[i] describe the same item, so the two must be built and kept in step.
    std::vector<std::u16string> items;
    std::vector<uint64_t> pivot_items;  // the pivot table's items behind them; none for a table column
};

// Turns a failed require_text into an exception, which unwinds the whole add with the Python error
// already set. Call it only inside answer, as add_element does, so that the exception does not
// escape the entry point.
std::string text_or_fail(const PyStringArg* value, const char* parameter) {
    std::string out;
    if (!require_text(value, parameter, out)) throw PythonErrorPending{};
    return out;
}

// Marked noreturn because callers go on to dereference the pointer they have just tested.
[[noreturn]] void null_argument(const char* parameter) {
    engine::fail(engine::exception_types::kArgumentNull, std::string("Value cannot be null. (Parameter '") + parameter + "')");
}

// The first step of each pivot lookup. It rejects a null pivot before the name, index or field is
// looked at, and also hands back the table's id, which pivot_by_field needs to place a field
// object.
std::vector<PivotBaseField> fields_of(ClrHandle pivot, uint64_t& id) {
    ClrObject* table = object_of(pivot);
    if (!table) null_argument("pivot");
    std::vector<PivotBaseField> fields;
    if (!pivot_base_fields(table->id, fields))
        engine::fail(engine::exception_types::kInvalidOperation, "The pivot table has no source data.");
    id = table->id;
    return fields;
}

Field pivot_by_name(ClrHandle pivot, const PyStringArg* name) {
    uint64_t id = 0;
    std::vector<PivotBaseField> fields = fields_of(pivot, id);
    std::string wanted = text_or_fail(name, "baseFieldName");
    // Names are compared exactly, case included, and the first match wins. Moving the items out is
    // harmless because the vector is this call's own copy.
    for (PivotBaseField& f : fields)
        if (f.name == wanted) return {f.name, std::move(f.items), std::move(f.item_ids)};
    engine::fail(engine::exception_types::kArgument, "The pivot table has no field named '" + wanted + "'.");
}
Field pivot_by_index(ClrHandle pivot, int32_t index) {
    uint64_t id = 0;
    std::vector<PivotBaseField> fields = fields_of(pivot, id);
    // The sign is tested before the cast: -1 as a size_t would be a huge number. With three
    // fields, indexes 0 to 2 pass, and 3 and -1 are refused.
    if (index < 0 || size_t(index) >= fields.size())
        engine::fail(engine::exception_types::kArgumentOutOfRange,
                     "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'baseFieldIndex')");
    return {fields[size_t(index)].name, std::move(fields[size_t(index)].items), std::move(fields[size_t(index)].item_ids)};
}
Field pivot_by_field(ClrHandle pivot, ClrHandle field) {
    uint64_t id = 0;
    std::vector<PivotBaseField> fields = fields_of(pivot, id);
    ClrObject* object = object_of(field);
    if (!object) null_argument("baseField");
    // The index is used directly on the vector from fields_of, so pivot_field_index must count the
    // fields in the same order as pivot_base_fields lists them. A negative index means that the
    // field is not one of this table's.
    int32_t index = pivot_field_index(id, object->id);
    if (index < 0) engine::fail(engine::exception_types::kArgument, "The field belongs to another pivot table.");
    return {fields[size_t(index)].name, std::move(fields[size_t(index)].items), std::move(fields[size_t(index)].item_ids)};
}

// The position of an element in a collection, by identity; -1 when absent.
int32_t position_in(ClrHandle collection, const ClrObject& element) {
    std::unique_ptr<ElementList> list = element_list_of(collection);
    // This function takes over the caller's handle and frees it on each path, which is why callers
    // can pass the result of get_child straight in and must not free it themselves.
    free_handle(collection);
    if (!list) throw PythonErrorPending{};
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle at = list->handle_at(i);
        // Ids are compared, not handles, since two handles may stand for the same object. Each
        // element's handle is freed before the loop goes on or returns.
        const bool same = at && object_of(at)->id == element.id;
        if (at) free_handle(at);
        if (same) return i;
    }
    return -1;
}

// A column of a table of the slicers' sheet: its name, and the distinct
// values below its header.
Field table_column(uint64_t slicers, ClrHandle table_handle, int32_t index) {
    ClrObject* table = object_of(table_handle);
    if (!table) null_argument("table");
    // A table slicer needs the sheet twice: to check that the table is in the sheet's own list and
    // to read the column's cells. Both pointers are locked for the rest of the call, so neither
    // can go away midway.
    Place place = place_of_id(slicers);
    BookPtr book = place.book.lock();
    engine::WorksheetPtr sheet = place.sheet.lock();
    if (!book || !sheet) engine::fail(engine::exception_types::kNotSupported, "The stand-in makes slicers only in a sheet's own collection.");
    // A temporary sheet object on the stack, needed only to reach the sheet's list of tables
    // through get_child.
    SheetObject owner(book, sheet);
    if (position_in(get_child(&owner, kept<api::Worksheet::get_ListObjects>, api::Tables::ListObjectCollection::name), *table) < 0)
        engine::fail(engine::exception_types::kNotSupported, "The stand-in makes slicers only over a table of their own sheet.");
    ClrHandle columns = get_child(table, kept<ListObject::get_ListColumns>, api::Tables::ListColumnCollection::name);
    std::unique_ptr<ElementList> list = element_list_of(columns);
    free_handle(columns);
    if (!list) throw PythonErrorPending{};
    if (index < 0 || index >= list->count())
        engine::fail(engine::exception_types::kArgumentOutOfRange, "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter 'index')");
    ClrHandle column = list->handle_at(index);
    std::u16string name;
    if (column) {
        name = column_name(object_of(column)->id);  // its header cell's text
        free_handle(column);
    }
    // The third member stays empty, so fill_cache links no pivot items and these slicer items keep
    // their own selection flag.
    Field out{engine::utf16_to_utf8(name), {}, {}};
    // The index counts within the table, the cell lookup within the sheet. For a table starting at
    // column 2 and row 4 with a header row, index 1 reads sheet column 3 from row 5 down; without
    // the header it starts at row 4. The end row is included.
    const int32_t at = int32_t(get_int(table, kept<ListObject::get_StartColumn>)) + index;
    const int32_t first = int32_t(get_int(table, kept<ListObject::get_StartRow>)) + (get_int(table, kept<ListObject::get_ShowHeaderRow>) ? 1 : 0);
    for (int32_t row = first; row <= get_int(table, kept<ListObject::get_EndRow>); ++row) {
        std::u16string value = to_utf16(engine::Cell(sheet, row, at).string_value());
        // Blank cells give no item, and values keep the order in which they first appear: North,
        // South, blank, North becomes North, South. The comparison is on the cell's text, case
        // included. The search is linear, so cost grows with rows times distinct values.
        if (!value.empty() && std::find(out.items.begin(), out.items.end(), value) == out.items.end()) out.items.push_back(value);
    }
    return out;
}
// Turns a column object into its index in the table and leaves the rest to table_column, which
// checks the sheet and reads the values. A null column is reported before a null table.
Field table_by_column(uint64_t slicers, ClrHandle table, ClrHandle column) {
    ClrObject* object = object_of(column);
    if (!object) null_argument("listColumn");
    ClrObject* owner = object_of(table);
    if (!owner) null_argument("table");
    int32_t index = position_in(get_child(owner, kept<ListObject::get_ListColumns>, api::Tables::ListColumnCollection::name), *object);
    if (index < 0) engine::fail(engine::exception_types::kArgument, "The column belongs to another table.");
    return table_column(slicers, table, index);
}

// ---- a slicer's items over a pivot field's ------------------------------------------------------
// An item of a slicer over a pivot field is a view of the field's item: it
// is selected while the pivot item is shown, and selecting it shows the item.
struct PivotItems {
    std::mutex mutex;
    // Several slicer items may lead to the same pivot item, as when two slicers are made over one
    // field.
    std::map<uint64_t, uint64_t> of;  // slicer cache item: its pivot item
};
PivotItems& pivot_items() {
    static auto* held = new PivotItems;
    return *held;
}
void show_pivot_item(uint64_t item, uint64_t pivot_item) {
    std::lock_guard<std::mutex> lock(pivot_items().mutex);
    pivot_items().of[item] = pivot_item;
}
// An item that goes, or the pivot item behind one, ends the view: the
// slicer's item keeps the selection last given through it.
void forget_pivot_item(uint64_t id) {
    std::lock_guard<std::mutex> lock(pivot_items().mutex);
    // The released id may be a slicer item, which is a key, or a pivot item, which is a value. The
    // key is erased directly; values need the full scan, since more than one entry may hold the
    // same pivot item.
    pivot_items().of.erase(id);
    for (auto it = pivot_items().of.begin(); it != pivot_items().of.end();)
        it = it->second == id ? pivot_items().of.erase(it) : std::next(it);
}
// Answers 0 for an item without a link, so 0 must not be a real pivot item's id.
uint64_t pivot_item_of(uint64_t item) {
    std::lock_guard<std::mutex> lock(pivot_items().mutex);
    auto found = pivot_items().of.find(item);
    return found == pivot_items().of.end() ? 0 : found->second;
}

bool item_selected(ClrObject* item) {
    const uint64_t shown = pivot_item_of(item->id);
    if (!shown) return get_int(item, kept<SlicerCacheItem::get_Selected>) != 0;
    // The pivot table stores hidden and the slicer answers selected, so the flag is inverted:
    // hidden 0 reads as selected. Hiding the item through the pivot table therefore shows here at
    // once.
    return stored_int(shown, kept<api::Pivot::PivotItem::get_IsHidden>) == 0;
}
void select_item(ClrObject* item, bool selected) {
    if (const uint64_t shown = pivot_item_of(item->id)) store_int(shown, kept<api::Pivot::PivotItem::set_IsHidden>, selected ? 0 : 1);
    // The item's own flag is written even when a pivot item is linked. item_selected falls back on
    // it once the link has been forgotten.
    set_int(item, kept<SlicerCacheItem::set_Selected>, selected ? 1 : 0);
}

// ---- the elements ---------------------------------------------------------------------------
void set_text(const ClrObject& object, const char* property, const std::string& text) {
    std::u16string units = to_utf16(text);
    // The argument only points into units, which must therefore outlive the set_string call below.
    PyStringArg value{static_cast<int32_t>(units.size()), 2, units.data()};
    set_string(&object, property, &value);
}

// The first of "name", "name 1", "name 2", ... that no element has.
template <class Element>
std::string free_name(ElementList& list, const std::string& name) {
    std::vector<std::u16string> taken;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle at = list.handle_at(i);
        std::u16string text;
        if (at && get_text(object_of(at), kept<typename Element::get_Name>, text)) taken.push_back(text);
        if (at) free_handle(at);
    }
    // With "Region" and "Region 1" taken, the loop tries "Region", "Region 1" and then "Region 2",
    // which it returns. A gap is filled: if only "Region" and "Region 2" exist, the answer is
    // "Region 1". The list is finite, so the loop ends.
    std::string candidate = name;
    for (int n = 1; std::find(taken.begin(), taken.end(), to_utf16(candidate)) != taken.end(); ++n)
        candidate = name + " " + std::to_string(n);
    return candidate;
}

// The cell is checked as an area of one cell. Both overloads run only for the error they raise on
// a bad place; their results are dropped.
void check_place(int32_t row, int32_t column) { engine::validate_area({row, column, row, column}); }
void check_place(const PyStringArg* cell) { engine::cell_name_to_index(text_or_fail(cell, "destCellName")); }

// Fills the cache of a newly made slicer: its names first, then one item per entry of the field.
// Timelines do not come through here.
void fill_cache(const ClrObject& slicer, const Field& field) {
    ClrHandle cache_handle = get_child(&slicer, kept<Slicer::get_SlicerCache>, SlicerCache::name);
    const ClrObject& cache = *object_of(cache_handle);
    std::string source = field.name;
    // Only spaces are replaced, and only in the cache's name: a field "Sales Region" gives the
    // name "Slicer_Sales_Region" and the source name "Sales Region".
    for (char& c : source)
        if (c == ' ') c = '_';
    set_text(cache, kept<SlicerCache::get_Name>, "Slicer_" + source);
    set_text(cache, kept<SlicerCache::get_SourceName>, field.name);
    ClrHandle items = get_child(&cache, kept<SlicerCache::get_SlicerCacheItems>, api::Slicers::SlicerCacheItemCollection::name);
    // Freed only now because cache refers to the object behind this handle and was last used in
    // the line above.
    free_handle(cache_handle);
    std::unique_ptr<ElementList> list = element_list_of(items);
    free_handle(items);
    if (!list) throw PythonErrorPending{};
    for (size_t i = 0; i < field.items.size(); ++i)
        append_constructed(*list, SlicerCacheItem::name, [&](ClrObject* item) {
            store_text(item->id, kept<SlicerCacheItem::get_Value>, field.items[i]);
            // Written straight to the item's flag, not through select_item, so making a slicer
            // does not unhide pivot items. An item linked below to a hidden pivot item reads as
            // unselected from the start.
            set_int(item, kept<SlicerCacheItem::set_Selected>, 1);
            // The bound matters for table columns, whose pivot_items is empty while items is not.
            if (i < field.pivot_items.size()) show_pivot_item(item->id, field.pivot_items[i]);
        });
}

// Makes the element once the field and the place are known good: a refused
// add leaves the collection as it was.
template <class Element, class Source, class Check>
int32_t add_element(ClrHandle self, Source&& source, Check&& check) {
    // Source finds the field from the collection's id, and check validates the place. Both report
    // trouble by throwing, which answer turns into the result 0 with the error raised.
    constexpr bool slicer = std::is_same_v<Element, Slicer>;
    ClrObject* collection = require_object(self);
    if (!collection) return 0;
    return answer(0, [&] {
        // The order is the guarantee: field, place and free name are all settled before
        // append_constructed touches the list.
        Field field = source(collection->id);
        check();
        std::unique_ptr<ElementList> list = element_list_of(self);
        if (!list) throw PythonErrorPending{};
        std::string name = free_name<Element>(*list, field.name);
        return append_constructed(*list, Element::name, [&](ClrObject* made) {
            set_text(*made, kept<typename Element::set_Name>, name);
            // The caption is the plain field name even when the name got a number: a second
            // element over "Region" is named "Region 1" and captioned "Region".
            set_text(*made, kept<typename Element::set_Caption>, field.name);
            if (!slicer) return;
            fill_cache(*made, field);
        });
    });
}

using S = const PyStringArg*;
using H = ClrHandle;

// Where is either one cell name or a row and a column, and the pack picks the matching
// check_place. The source lambdas below capture their arguments by reference, which holds because
// they run before the entry point returns.
template <class Source, class... Where>
int32_t add_slicer(H self, Source&& source, Where... where) {
    return add_element<Slicer>(self, source, [&] { check_place(where...); });
}
template <class Source, class... Where>
int32_t add_timeline(H self, Source&& source, Where... where) {
    return add_element<Timeline>(self, source, [&] { check_place(where...); });
}

// The last argument names the pivot field to filter by, not the slicer, whose own name comes from
// free_name.
int32_t slicer_0(H self, H pt, S cell, S name) {
    return add_slicer(self, [&](uint64_t) { return pivot_by_name(pt, name); }, cell);
}
int32_t slicer_1(H self, H pt, int32_t row, int32_t column, S name) {
    return add_slicer(self, [&](uint64_t) { return pivot_by_name(pt, name); }, row, column);
}
int32_t slicer_2(H self, H pt, int32_t row, int32_t column, int32_t index) {
    return add_slicer(self, [&](uint64_t) { return pivot_by_index(pt, index); }, row, column);
}
int32_t slicer_3(H self, H pt, S cell, int32_t index) {
    return add_slicer(self, [&](uint64_t) { return pivot_by_index(pt, index); }, cell);
}
int32_t slicer_4(H self, H pt, int32_t row, int32_t column, H field) {
    return add_slicer(self, [&](uint64_t) { return pivot_by_field(pt, field); }, row, column);
}
int32_t slicer_5(H self, H pt, S cell, H field) {
    return add_slicer(self, [&](uint64_t) { return pivot_by_field(pt, field); }, cell);
}
// Table sources use the id passed to the lambda, the slicer collection's, to find the sheet whose
// table and cells they read. Pivot sources ignore it.
int32_t slicer_6(H self, H table, int32_t index, S cell) {
    return add_slicer(self, [&](uint64_t id) { return table_column(id, table, index); }, cell);
}
int32_t slicer_7(H self, H table, H column, S cell) {
    return add_slicer(self, [&](uint64_t id) { return table_by_column(id, table, column); }, cell);
}
// Here column is the table's column object, so the sheet column of the destination is called at.
int32_t slicer_8(H self, H table, H column, int32_t row, int32_t at) {
    return add_slicer(self, [&](uint64_t id) { return table_by_column(id, table, column); }, row, at);
}

// The timeline forms reuse the pivot lookups. Of the field found, only the name is used: the items
// are dropped, as a timeline gets no cache.
int32_t timeline_0(H self, H pt, int32_t row, int32_t column, S name) {
    return add_timeline(self, [&](uint64_t) { return pivot_by_name(pt, name); }, row, column);
}
int32_t timeline_1(H self, H pt, S cell, S name) {
    return add_timeline(self, [&](uint64_t) { return pivot_by_name(pt, name); }, cell);
}
int32_t timeline_2(H self, H pt, int32_t row, int32_t column, int32_t index) {
    return add_timeline(self, [&](uint64_t) { return pivot_by_index(pt, index); }, row, column);
}
int32_t timeline_3(H self, H pt, S cell, int32_t index) {
    return add_timeline(self, [&](uint64_t) { return pivot_by_index(pt, index); }, cell);
}
int32_t timeline_4(H self, H pt, int32_t row, int32_t column, H field) {
    return add_timeline(self, [&](uint64_t) { return pivot_by_field(pt, field); }, row, column);
}
int32_t timeline_5(H self, H pt, S cell, H field) {
    return add_timeline(self, [&](uint64_t) { return pivot_by_field(pt, field); }, cell);
}

// ---- what a slicer answers from what it was made of ------------------------------------------
// A slicer's sheet is the one whose list holds it now, by whatever road it
// came there; none for a slicer that no sheet's list holds.
ClrHandle slicer_parent(ClrObject* slicer) {
    // The holder is looked up on each call, so the answer follows a slicer that has left its list.
    // An id without an entry gives an empty Place and so a null parent.
    Place place = place_of_id(holder_of(slicer->id));
    BookPtr book = place.book.lock();
    engine::WorksheetPtr sheet = place.sheet.lock();
    return book && sheet ? new_handle(new SheetObject(book, sheet)) : nullptr;
}

// An item with no stored value answers None, which differs from an item whose value is an empty
// text.
ClrPyObject item_value(ClrObject* item) {
    std::optional<std::u16string> value = stored_text(item->id, kept<SlicerCacheItem::get_Value>);
    return value ? py_text(engine::utf16_to_utf8(*value)) : none();
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Slicers>(sheet_slicers),      override<api::Worksheet::get_Timelines>(sheet_timelines),
    logged<api::Slicers::SlicerCollection::Add_000, slicer_0>(),        logged<api::Slicers::SlicerCollection::Add_001, slicer_1>(),
    logged<api::Slicers::SlicerCollection::Add_002, slicer_2>(),        logged<api::Slicers::SlicerCollection::Add_003, slicer_3>(),
    logged<api::Slicers::SlicerCollection::Add_004, slicer_4>(),        logged<api::Slicers::SlicerCollection::Add_005, slicer_5>(),
    logged<api::Slicers::SlicerCollection::Add_006, slicer_6>(),        logged<api::Slicers::SlicerCollection::Add_007, slicer_7>(),
    logged<api::Slicers::SlicerCollection::Add_008, slicer_8>(),        logged<api::Timelines::TimelineCollection::Add_000, timeline_0>(),
    logged<api::Timelines::TimelineCollection::Add_001, timeline_1>(),    logged<api::Timelines::TimelineCollection::Add_002, timeline_2>(),
    logged<api::Timelines::TimelineCollection::Add_003, timeline_3>(),    logged<api::Timelines::TimelineCollection::Add_004, timeline_4>(),
    logged<api::Timelines::TimelineCollection::Add_005, timeline_5>(),    logged<Slicer::get_Parent, slicer_parent>(),
    logged<SlicerCacheItem::get_Value, item_value>(),    logged<SlicerCacheItem::get_Selected, item_selected>(),
    logged<SlicerCacheItem::set_Selected, select_item>(),
};

// Slicers and timelines filter the tables and pivot tables of their sheet,
// which a copy does not take: a sheet that holds one is not copied, and a
// sheet copied over loses its own.
const char* uncopied_filters(const engine::Worksheet& source) {
    if (sheet_elements<api::Worksheet::get_Slicers>(source, api::Slicers::SlicerCollection::name)) return "the slicers";
    if (sheet_elements<api::Worksheet::get_Timelines>(source, api::Timelines::TimelineCollection::name)) return "the timelines";
    return nullptr;
}
void clear_filters(const engine::Worksheet& target) {
    empty_sheet_elements<api::Worksheet::get_Slicers>(target, api::Slicers::SlicerCollection::name);
    empty_sheet_elements<api::Worksheet::get_Timelines>(target, api::Timelines::TimelineCollection::name);
}

struct Registrar {
    Registrar() {
        // kEntries must stay above g_registrar: within one source file, globals are initialised in
        // the order of their definitions, and this constructor reads the vector.
        register_behaviour(kEntries);
        add_release_hook(&forget_place);
        add_sheet_copier({&uncopied_filters, nullptr, &clear_filters});
        add_release_hook(&forget_pivot_item);
    }
} g_registrar;

}  // namespace
