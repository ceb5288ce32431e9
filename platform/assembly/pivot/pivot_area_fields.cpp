// The fields of a pivot table and the items of each field: placing a base
// field in the row, column, page or data area puts it at the end of that
// area, and each area's field collection, like each field's item
// collection, shows what it holds now.
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_pivot.h"
#include "pivot_fields.h"
#include "pivot_state.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using S = const PyStringArg*;

// ---- fields in areas ----------------------------------------------------------------
// The field collection of one area of one table; it enumerates the fields
// the area holds when the enumeration starts.
struct FieldsObject : ClrObject, Enumerable {
    // Holds only the table's id and the area, never a pointer into the state, so each use looks
    // the table up again and a table that has gone reads as an empty collection.
    FieldsObject(uint64_t table, int32_t area) : ClrObject(api::Pivot::PivotFieldCollection::name), table(table), area(area) {}
    uint64_t table;
    int32_t area;
    // Returns a copy made under the state mutex, which isn't recursive: never call this from code
    // that already holds it, such as a change run by on_area.
    std::vector<uint64_t> fields() const {
        std::lock_guard<std::mutex> lock(state().mutex);
        std::vector<uint64_t> out;
        auto found = state().tables.find(table);
        if (found == state().tables.end()) return out;
        const Table& t = found->second;
        // Base and data fields have ids of their own lists; the other areas list positions among
        // the base fields. With field_ids {11, 12, 13} and an area holding {2, 0}, the result is
        // {13, 11}.
        if (area == kBaseArea) return t.field_ids;
        if (area == kDataArea) return t.data_ids;
        auto in = t.areas.find(area);
        if (in != t.areas.end())
            for (int32_t i : in->second) out.push_back(t.field_ids[size_t(i)]);
        return out;
    }
    // The ids are copied once, here, so later changes to the area don't disturb a running
    // enumeration; a handle is made only when an element is asked for.
    std::shared_ptr<const ElementSource> enumerate() const override {
        struct Fields {
            std::vector<uint64_t> ids;
            int32_t size() const { return static_cast<int32_t>(ids.size()); }
            ClrHandle operator()(int32_t i) const { return handle_with(ids[size_t(i)], api::Pivot::PivotField::name); }
        };
        return std::make_shared<ElementsSource<Fields>>(Fields{fields()});
    }
};

ClrHandle fields_in(ClrObject* table, int32_t area) {
    // The area can come straight from a caller through GetFields and Fields, so it is checked
    // before a collection exists. The base area is let through separately because known_area is
    // not relied on to accept it.
    if (area != kBaseArea && !known_area(area)) {
        raise_exception(engine::exception_types::kArgument, "The field type is not an area of the pivot table.");
        return nullptr;
    }
    // The collection keeps the table, and what keeps the table, while it lives.
    auto* fields = new FieldsObject(table->id, area);
    fields->anchor = handle_anchor(table->id);
    return new_handle(fields);
}

// Fixes the area at compile time, giving each property getter a function that takes the table
// alone.
template <int32_t Area>
ClrHandle area_fields(ClrObject* table) { return fields_in(table, Area); }

// Takes out the first entry for the base field. One base field can stand in the data area more
// than once: with bases {2, 0, 2}, removing 2 drops the summary at position 0.
void take_out(Table& t, int32_t area, int32_t base) {
    std::vector<int32_t>& in = area_of_table(t, area);
    auto at = std::find(in.begin(), in.end(), base);
    // Nothing below handles a missing entry: the code relies on this call not returning, since
    // `at` would be the end iterator.
    if (at == in.end()) engine::fail(engine::exception_types::kArgument, "The field is not in this area of the pivot table.");
    // A position in the data area's list is also the position in data_ids, so the offset found
    // here names the summary to drop.
    if (area == kDataArea) drop_data_field(t, size_t(at - in.begin()));
    else in.erase(at);
}

// A data field given by its object leaves the data area itself, not the
// first summary of its base field.
void take_out_field(Table& t, int32_t area, ClrHandle field) {
    ClrObject* object = object_of(field);
    // Matching goes by id, so an alias handle finds the same data field. A handle that isn't live,
    // another area, or an object that is no data field gives a negative place and falls back to
    // the base field.
    const int32_t data = object && area == kDataArea ? data_place(t, object->id) : -1;
    if (data >= 0) drop_data_field(t, size_t(data));
    else take_out(t, area, base_by_field(t, field));
}

// The three adders differ only in how they find the base field. That lookup runs inside on_table
// because it needs the table, and the result is whatever place returns.
int32_t add_by_name(ClrObject* self, int32_t area, S name) {
    return on_table(self, 0, [&](Table& t) { return place(t, area, base_by_name(t, name)); });
}
int32_t add_by_index(ClrObject* self, int32_t area, int32_t index) {
    return on_table(self, 0, [&](Table& t) { return place(t, area, base_by_index(t, index)); });
}
int32_t add_by_field(ClrObject* self, int32_t area, ClrHandle field) {
    return on_table(self, 0, [&](Table& t) { return place(t, area, base_by_field(t, field)); });
}
void remove_by_name(ClrObject* self, int32_t area, S name) {
    // The comma expression gives the lambda an int to return, as take_out itself returns nothing.
    on_table(self, 0, [&](Table& t) { return take_out(t, area, base_by_name(t, name)), 0; });
}
void remove_by_index(ClrObject* self, int32_t area, int32_t index) {
    on_table(self, 0, [&](Table& t) { return take_out(t, area, base_by_index(t, index)), 0; });
}
void remove_by_field(ClrObject* self, int32_t area, ClrHandle field) {
    on_table(self, 0, [&](Table& t) { return take_out_field(t, area, field), 0; });
}

// ---- the field collections -------------------------------------------------------------
FieldsObject* fields_object(ClrObject* object) {
    // On a mismatch the exception is raised and null returned, so each caller has to test the
    // result and leave with its own default.
    auto* fields = dynamic_cast<FieldsObject*>(object);
    if (!fields) raise_exception(engine::exception_types::kNotSupported, "The stand-in holds fields only in the collections of a pivot table's areas.");
    return fields;
}

int32_t fields_count(ClrObject* self) {
    FieldsObject* f = fields_object(self);
    return f ? static_cast<int32_t>(f->fields().size()) : 0;
}

// The wrapper hands negative indices on unchanged: they are checked here.
int32_t fields_item(ClrObject* self, int32_t index, ClrHandle* element) {
    // Returns 0 with the element set, 1 when the object is no field collection and an exception
    // has been raised, and 2 for an index out of range; with three fields, -1 and 3 both give 2. A
    // steered answer comes before all of these.
    int32_t steered = 0;
    if (take_answer<api::Pivot::PivotFieldCollection::btp_SqGetItem>(steered)) return steered;
    FieldsObject* f = fields_object(self);
    if (!f) return 1;
    // One copy serves both the range check and the read, so a change on another thread can't make
    // the checked index stale.
    std::vector<uint64_t> ids = f->fields();
    if (index < 0 || size_t(index) >= ids.size()) return 2;
    *element = handle_with(ids[size_t(index)], api::Pivot::PivotField::name);
    return 0;
}

// Placing a field through an area's own collection, and emptying the area;
// the base fields are the source's columns and cannot be changed.
template <class F>
int32_t on_area(ClrObject* self, F&& f) {
    FieldsObject* fields = fields_object(self);
    if (!fields) return 0;
    const int32_t done = answer(0, [&] {
        // Refused before the lock is taken and before any change is tried, so add, move and clear
        // all share this one check.
        if (fields->area == kBaseArea)
            engine::fail(engine::exception_types::kNotSupported, "The base fields are the columns of the source data: they cannot be changed.");
        // The change runs entirely under this lock and gets the table by reference; it must not
        // call anything that locks the state again, such as fields().
        std::lock_guard<std::mutex> lock(state().mutex);
        auto found = state().tables.find(fields->table);
        if (found == state().tables.end()) engine::fail(engine::exception_types::kInvalidOperation, "The pivot table has no source data.");
        return f(found->second, fields->area);
    });
    // Called once the lambda has ended and its lock on the state is released.
    untie_deferred();
    return done;
}
int32_t fields_add_by_base(ClrObject* self, int32_t base) {
    return on_area(self, [&](Table& t, int32_t area) { return place(t, area, base_by_index(t, base)); });
}
int32_t fields_add(ClrObject* self, ClrHandle field) {
    return on_area(self, [&](Table& t, int32_t area) { return place(t, area, base_by_field(t, field)); });
}
// `to` is the position the field has afterwards. Moving 0 to 2 in {5, 6, 7, 8} gives {6, 7, 5, 8}.
void fields_move(ClrObject* self, int32_t from, int32_t to) {
    on_area(self, [&](Table& t, int32_t area) {
        std::vector<int32_t>& in = t.areas[area];
        // Both positions are checked before anything moves, so a refused move leaves the area as
        // it was. `to` must be below the current size, which keeps it a valid insert position once
        // the erase has shortened the list by one.
        for (int32_t index : {from, to})
            if (index < 0 || size_t(index) >= in.size())
                fail_out_of_range(nullptr);
        int32_t base = in[size_t(from)];
        in.erase(in.begin() + from);
        in.insert(in.begin() + to, base);
        // The data area has a second list, data_ids, whose entries pair with the base fields by
        // position. The same move is made there, or a summary would be captioned with another
        // field's name.
        if (area == kDataArea) {
            const uint64_t field = t.data_ids[size_t(from)];
            t.data_ids.erase(t.data_ids.begin() + from);
            t.data_ids.insert(t.data_ids.begin() + to, field);
        }
        return 0;
    });
}
// The area the collection holds; the base fields stand in none.
int32_t fields_type(ClrObject* self) {
    FieldsObject* f = fields_object(self);
    return f && f->area != kBaseArea ? f->area : 0;
}
void fields_clear(ClrObject* self) {
    on_area(self, [](Table& t, int32_t area) {
        // Data fields go one by one through drop_data_field, last first, so the places of those
        // still waiting don't shift. The loop ends because each drop shortens data_ids.
        if (area == kDataArea)
            while (!t.data_ids.empty()) drop_data_field(t, t.data_ids.size() - 1);
        return t.areas[area].clear(), 0;
    });
}

// ---- the items of a field ----------------------------------------------------------------
// The items of the field with this identity as they stand now; none for a
// field of no table the stand-in built.
std::vector<uint64_t> items_of_field(uint64_t field) {
    // table_of_field fills in `base`, the field's position in its table, which picks its list in
    // item_ids. The list is returned by value so that callers can use it after the lock is gone.
    std::lock_guard<std::mutex> lock(state().mutex);
    size_t base = 0;
    Table* t = table_of_field(field, base);
    return t ? t->item_ids[base] : std::vector<uint64_t>{};
}

// The item collection of one field: it shows the field's items as they
// stand at each call, calculated items added later among them.
struct ItemsObject : ClrObject, Enumerable {
    explicit ItemsObject(uint64_t field) : ClrObject(api::Pivot::PivotItemCollection::name), field(field) {}
    uint64_t field;
    std::vector<uint64_t> ids() const { return items_of_field(field); }
    // Unlike ids(), which reads afresh at each call, an enumeration walks the copy taken here, so
    // a swap made meanwhile doesn't change its order.
    std::shared_ptr<const ElementSource> enumerate() const override {
        struct Items {
            std::vector<uint64_t> ids;
            int32_t size() const { return static_cast<int32_t>(ids.size()); }
            ClrHandle operator()(int32_t i) const { return handle_with(ids[size_t(i)], api::Pivot::PivotItem::name); }
        };
        return std::make_shared<ElementsSource<Items>>(Items{ids()});
    }
};

// Each call builds a new collection object, anchored to the field it was asked from.
ClrHandle pivot_items(ClrObject* field) {
    auto* items = new ItemsObject(field->id);
    items->anchor = handle_anchor(field->id);
    return new_handle(items);
}

// The names of the items, as the string array .NET gives.
ClrHandle item_names(ClrObject* field) { return item_names_array(items_of_field(field->id)); }

ItemsObject* items_object(ClrObject* object) {
    auto* items = dynamic_cast<ItemsObject*>(object);
    if (!items) raise_exception(engine::exception_types::kNotSupported, "The stand-in holds items only in the collections of a pivot field.");
    return items;
}

int32_t items_count(ClrObject* self) {
    ItemsObject* i = items_object(self);
    return i ? static_cast<int32_t>(i->ids().size()) : 0;
}

// Uses the same result codes as fields_item: 0 with the element set, 1 after a raised exception, 2
// for an index outside the items.
int32_t items_item(ClrObject* self, int32_t index, ClrHandle* element) {
    int32_t steered = 0;
    if (take_answer<api::Pivot::PivotItemCollection::btp_SqGetItem>(steered)) return steered;
    ItemsObject* i = items_object(self);
    if (!i) return 1;
    std::vector<uint64_t> ids = i->ids();
    if (index < 0 || size_t(index) >= ids.size()) return 2;
    *element = handle_with(ids[size_t(index)], api::Pivot::PivotItem::name);
    return 0;
}

// Reordering the items of a field: the collection's positions and each
// item's index follow.
template <class F>
void reorder(ClrObject* self, int32_t first, int32_t second, F&& change) {
    ItemsObject* items = items_object(self);
    if (!items) return;
    answer_void([&] {
        // The item list is changed in place through the table, because ids() would take this same
        // mutex again.
        std::lock_guard<std::mutex> lock(state().mutex);
        size_t base = 0;
        Table* t = table_of_field(items->field, base);
        if (!t) engine::fail(engine::exception_types::kNotSupported, "The stand-in does this only for the fields of the pivot tables it built.");
        std::vector<uint64_t>& ids = t->item_ids[base];
        // Both positions are checked before `change` runs, so the callbacks can index without
        // checks of their own.
        for (int32_t index : {first, second})
            if (index < 0 || size_t(index) >= ids.size())
                fail_out_of_range(nullptr);
        change(ids, size_t(first), size_t(second));
        // Every index is written again, not just the two given, because a move shifts all the
        // items between its ends.
        for (size_t i = 0; i < ids.size(); ++i) store_int(ids[i], kept<api::Pivot::PivotItem::set_Index>, static_cast<int64_t>(i));
    });
}
void swap_items(ClrObject* self, int32_t first, int32_t second) {
    reorder(self, first, second, [](std::vector<uint64_t>& ids, size_t a, size_t b) {
        std::swap(ids[a], ids[b]);
    });
}
// `dest` is the item's final position: moving 3 to 1 in {A, B, C, D} gives {A, D, B, C}. The id is
// copied first because the erase removes it from the list.
void change_order(ClrObject* self, int32_t source, int32_t dest) {
    reorder(self, source, dest, [](std::vector<uint64_t>& ids, size_t from, size_t to) {
        uint64_t moved = ids[from];
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(from));
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(to), moved);
    });
}

// The date of an item made from a date cell, the word as the cell keeps it;
// .NET's smallest date for any other item.
void item_date_time(ClrObject* item, int64_t* out) {
    *out = get_int(item, kItemDate);
}


// Has to stay above g_registrar: objects in one source file are initialised in order of
// declaration, and the registrar reads this table in its constructor.
const std::vector<Behaviour> kEntries = {
    logged<api::Pivot::PivotTable::AddFieldToArea_000, add_by_name>(),
    logged<api::Pivot::PivotTable::AddFieldToArea_001, add_by_index>(),
    logged<api::Pivot::PivotTable::AddFieldToArea_002, add_by_field>(),
    logged<api::Pivot::PivotTable::RemoveField_000, remove_by_name>(),
    logged<api::Pivot::PivotTable::RemoveField_001, remove_by_index>(),
    logged<api::Pivot::PivotTable::RemoveField_002, remove_by_field>(),
    logged<api::Pivot::PivotTable::get_RowFields, area_fields<1>>(),
    logged<api::Pivot::PivotTable::get_ColumnFields, area_fields<2>>(),
    logged<api::Pivot::PivotTable::get_PageFields, area_fields<4>>(),
    logged<api::Pivot::PivotTable::get_DataFields, area_fields<8>>(),
    logged<api::Pivot::PivotTable::get_BaseFields, area_fields<kBaseArea>>(),
    logged<api::Pivot::PivotTable::GetFields_000, fields_in>(),
    logged<api::Pivot::PivotTable::Fields_000, fields_in>(),
    logged<api::Pivot::PivotFieldCollection::get_Count, fields_count>(),
    logged<api::Pivot::PivotFieldCollection::btp_SqGetItem, fields_item, 1>(),
    logged<api::Pivot::PivotFieldCollection::AddByBaseIndex_000, fields_add_by_base>(),
    logged<api::Pivot::PivotFieldCollection::Clear_000, fields_clear>(),
    logged<api::Pivot::PivotFieldCollection::Add_000, fields_add>(),
    logged<api::Pivot::PivotFieldCollection::Move_000, fields_move>(),
    logged<api::Pivot::PivotFieldCollection::get_Type, fields_type>(),
    logged<api::Pivot::PivotItemCollection::SwapItem_000, swap_items>(),
    logged<api::Pivot::PivotItemCollection::ChangeitemsOrder_000, change_order>(),
    logged<api::Pivot::PivotField::get_PivotItems, pivot_items>(),
    logged<api::Pivot::PivotField::get_Items, item_names>(),
    logged<api::Pivot::PivotItemCollection::get_Count, items_count>(),
    logged<api::Pivot::PivotItemCollection::btp_SqGetItem, items_item, 1>(),
    logged<api::Pivot::PivotItem::GetDateTimeValue_000, item_date_time>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

// Returns false for an unknown table and leaves `out` untouched; otherwise `out` is replaced with
// one entry for each base field, in table order.
bool standin::pivot_base_fields(uint64_t table, std::vector<PivotBaseField>& out) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().tables.find(table);
    if (found == state().tables.end()) return false;
    const Table& t = found->second;
    out.clear();
    for (size_t i = 0; i < t.names.size(); ++i) {
        PivotBaseField field{t.names[i], {}, {}};
        // A field past the end of item_ids is still listed, with no items.
        if (i < t.item_ids.size()) {
            // An item without a stored name still adds an entry, so items and item_ids stay the
            // same length and pair by position.
            for (uint64_t item : t.item_ids[i]) field.items.push_back(stored_text(item, kept<api::Pivot::PivotItem::get_Name>).value_or(u""));
            field.item_ids = t.item_ids[i];
        }
        out.push_back(std::move(field));
    }
    return true;
}

// Gives the field's position among the base fields, or -1 if it is unknown or belongs to another
// table. A calculated field added to a table of three columns is recorded at 3.
int32_t standin::pivot_field_index(uint64_t table, uint64_t field) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto found = state().fields.find(field);
    return found != state().fields.end() && found->second.first == table ? static_cast<int32_t>(found->second.second) : -1;
}
