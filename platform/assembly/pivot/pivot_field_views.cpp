// What a pivot field of a built table tells of itself answers from the
// table: how many items it has and which came from the source, where it
// stands in its area, its name as the table finds it, its base index, and
// which of its items (or their details) are hidden, the same flags the
// items show. A field of no table the stand-in built keeps the generic
// answers.
#include <algorithm>

#include "pivot_state.h"
#include "keys/elements.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using api::Pivot::PivotField;
using api::Pivot::PivotItem;

// Runs `known` on the field's table and base index with the state locked,
// or answers `unknown()` for a field of no built table.
template <class R, class Known, class Unknown>
R field_view(ClrHandle self, R fallback, Known&& known, Unknown&& unknown) {
    ClrObject* field = require_object(self);
    if (!field) return fallback;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        size_t base = 0;
        if (Table* t = table_of_field(field->id, base)) return known(*t, base);
    }
    return unknown(field);
}

int32_t item_count(ClrHandle self) {
    if (announce(PivotField::delegate, PivotField::get_ItemCount::member, self)) return 0;
    return field_view(self, 0, [](Table& t, size_t base) { return static_cast<int32_t>(t.item_ids[base].size()); },
                      [](ClrObject* field) { return static_cast<int32_t>(get_int(field, "ItemCount")); });
}

// Where the field stands in the row, column or page area, else its first
// place in the data area; -1 where it stands in none.
int32_t position(ClrHandle self) {
    if (announce(PivotField::delegate, PivotField::get_Position::member, self)) return 0;
    return field_view(self, 0, [](Table& t, size_t base) {
        for (int32_t area : {kRowArea, kColumnArea, kPageArea, kDataArea}) {
            const std::vector<int32_t>& in = t.areas[area];
            auto at = std::find(in.begin(), in.end(), static_cast<int32_t>(base));
            if (at != in.end()) return static_cast<int32_t>(at - in.begin());
        }
        return -1;
    }, [](ClrObject* field) { return static_cast<int32_t>(get_int(field, "Position")); });
}

// The items that came from the source, without the calculated ones.
ClrHandle original_items(ClrHandle self) {
    if (announce(PivotField::delegate, PivotField::get_OriginalItems::member, self)) return nullptr;
    std::vector<uint64_t> items;
    bool known = field_view(self, false, [&](Table& t, size_t base) {
        for (uint64_t item : t.item_ids[base])
            if (!stored_int(item, "IsCalculatedItem")) items.push_back(item);
        return true;
    }, [](ClrObject*) { return false; });
    if (!known) return peek_object(self) ? empty_array(api::elements::String) : nullptr;
    return item_names_array(items);
}

// A renamed field is found by its new name, and no two fields of a table
// share a name.
void rename(ClrHandle self, const PyStringArg* value) {
    if (announce(PivotField::delegate, PivotField::set_Name::member, self, value)) return;
    answer_void([&] {
        field_view(self, 0, [&](Table& t, size_t base) {
            std::string name = required_name(value, "value");
            for (size_t i = 0; i < t.names.size(); ++i)
                if (i != base && t.names[i] == name)
                    engine::fail("System.ArgumentException", "The pivot table already has a field named '" + name + "'.");
            t.names[base] = name;
            store_text(t.field_ids[base], "Name", to_utf16(name));
            return 0;
        }, [&](ClrObject* field) { return set_string(field, "Name", value), 0; });
    });
}

// ---- hidden items and details -------------------------------------------------------------
uint64_t item_at(const Table& t, size_t base, int32_t index) {
    const std::vector<uint64_t>& items = t.item_ids[base];
    if (index < 0 || size_t(index) >= items.size())
        fail_out_of_range("index");
    return items[size_t(index)];
}

uint64_t item_named(const Table& t, size_t base, const PyStringArg* value) {
    std::string name = required(value, "itemValue");
    std::u16string units = to_utf16(name);
    for (uint64_t item : t.item_ids[base])
        if (stored_text(item, "Name") == units) return item;
    engine::fail("System.ArgumentException", "The field '" + t.names[base] + "' has no item named '" + name + "'.");
}

void hide_at(ClrHandle self, int32_t index, bool hidden) {
    if (announce(PivotField::delegate, PivotField::HideItem_000::member, self, index, hidden)) return;
    on_field(self, 0, [&](Table& t, size_t base) { return store_int(item_at(t, base, index), "IsHidden", hidden), 0; });
}
void hide_named(ClrHandle self, const PyStringArg* value, bool hidden) {
    if (announce(PivotField::delegate, PivotField::HideItem_001::member, self, value, hidden)) return;
    on_field(self, 0, [&](Table& t, size_t base) { return store_int(item_named(t, base, value), "IsHidden", hidden), 0; });
}
bool is_hidden(ClrHandle self, int32_t index) {
    if (announce(PivotField::delegate, PivotField::IsHiddenItem_000::member, self, index)) return false;
    return on_field(self, false, [&](Table& t, size_t base) { return stored_int(item_at(t, base, index), "IsHidden") != 0; });
}
void hide_detail_at(ClrHandle self, int32_t index, bool hidden) {
    if (announce(PivotField::delegate, PivotField::HideItemDetail_000::member, self, index, hidden)) return;
    on_field(self, 0, [&](Table& t, size_t base) { return store_int(item_at(t, base, index), "IsHideDetail", hidden), 0; });
}
bool is_detail_hidden(ClrHandle self, int32_t index) {
    if (announce(PivotField::delegate, PivotField::IsHiddenItemDetail_000::member, self, index)) return false;
    return on_field(self, false, [&](Table& t, size_t base) { return stored_int(item_at(t, base, index), "IsHideDetail") != 0; });
}
void hide_details(ClrHandle self, bool hidden) {
    if (announce(PivotField::delegate, PivotField::HideDetail_000::member, self, hidden)) return;
    on_field(self, 0, [&](Table& t, size_t base) {
        for (uint64_t item : t.item_ids[base]) store_int(item, "IsHideDetail", hidden);
        return 0;
    });
}

// A base field stays at its column: its index is where the table keeps it.
void set_base_index(ClrHandle self, int32_t index) {
    if (announce(PivotField::delegate, PivotField::set_BaseIndex::member, self, index)) return;
    answer_void([&] {
        field_view(self, 0, [&](Table&, size_t base) {
            if (size_t(index) != base || index < 0)
                engine::fail("System.NotSupportedException", "The stand-in keeps each base field at its place among the fields of its table.");
            return 0;
        }, [&](ClrObject* field) { return set_int(field, "BaseIndex", index), 0; });
    });
}

// The number an item made from a number cell stands for; 0 for the others.
double double_value(ClrHandle self) {
    if (announce(PivotItem::delegate, PivotItem::GetDoubleValue_000::member, self)) return 0;
    ClrObject* item = require_object(self);
    return item ? get_double(item, "DoubleValue") : 0;
}

// An item's value as text is its name.
ClrPyObject string_value(ClrHandle self) {
    if (announce(PivotItem::delegate, PivotItem::GetStringValue_000::member, self)) return nullptr;
    ClrObject* item = require_object(self);
    return item ? get_string(item, "Name") : nullptr;
}

const Behaviour kEntries[] = {
    override<PivotField::get_ItemCount>(item_count),
    override<PivotField::get_Position>(position),
    override<PivotField::get_OriginalItems>(original_items),
    override<PivotField::set_Name>(rename),
    override<PivotField::HideItem_000>(hide_at),
    override<PivotField::HideItem_001>(hide_named),
    override<PivotField::IsHiddenItem_000>(is_hidden),
    override<PivotField::HideItemDetail_000>(hide_detail_at),
    override<PivotField::IsHiddenItemDetail_000>(is_detail_hidden),
    override<PivotField::HideDetail_000>(hide_details),
    override<PivotField::set_BaseIndex>(set_base_index),
    override<PivotItem::GetStringValue_000>(string_value),
    override<PivotItem::GetDoubleValue_000>(double_value),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
