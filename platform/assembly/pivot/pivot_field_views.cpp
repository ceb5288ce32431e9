// What a pivot field of a built table tells of itself answers from the
// table: how many items it has and which came from the source, where it
// stands in its area, its name as the table finds it, a data field's
// caption, its base index, and which of its items (or their details) are
// hidden, the same flags the items show. A field of no table the stand-in
// built keeps the generic answers.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "../core/logged.h"
#include "pivot_captions.h"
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
R field_view(ClrObject* field, Known&& known, Unknown&& unknown) {
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        size_t base = 0;
        if (Table* t = table_of_field(field->id, base)) return known(*t, base);
    }
    return unknown(field);
}

int32_t item_count(ClrObject* field) {
    return field_view<int32_t>(field, [](Table& t, size_t base) { return static_cast<int32_t>(t.item_ids[base].size()); },
                               [](ClrObject* f) { return static_cast<int32_t>(get_int(f, kept<PivotField::get_ItemCount>)); });
}

// Where the field stands in the row, column or page area, else its first
// place in the data area; -1 where it stands in none.
int32_t position(ClrObject* field) {
    return field_view<int32_t>(field, [&](Table& t, size_t base) {
        if (int32_t data = data_place(t, field->id); data >= 0) return data;
        for (int32_t area : {kRowArea, kColumnArea, kPageArea, kDataArea}) {
            const std::vector<int32_t>& in = t.areas[area];
            auto at = std::find(in.begin(), in.end(), static_cast<int32_t>(base));
            if (at != in.end()) return static_cast<int32_t>(at - in.begin());
        }
        return -1;
    }, [](ClrObject* f) { return static_cast<int32_t>(get_int(f, kept<PivotField::get_Position>)); });
}

// The items that came from the source, without the calculated ones.
ClrHandle original_items(ClrObject* field) {
    std::vector<uint64_t> items;
    bool known = field_view<bool>(field, [&](Table& t, size_t base) {
        for (uint64_t item : t.item_ids[base])
            if (!stored_int(item, kept<PivotItem::get_IsCalculatedItem>)) items.push_back(item);
        return true;
    }, [](ClrObject*) { return false; });
    if (!known) return empty_array(api::elements::String);
    return item_names_array(items);
}

// A renamed field is found by its new name, and no two fields of a table
// share a name.
void rename(ClrObject* field, const PyStringArg* value) {
    answer_void([&] {
        field_view<int>(field, [&](Table& t, size_t base) {
            std::string name = required_name(value, "value");
            if (data_place(t, field->id) >= 0)  // a data field's name is its own
                return set_string(field, kept<PivotField::set_Name>, value), 0;
            for (size_t i = 0; i < t.names.size(); ++i)
                if (i != base && t.names[i] == name)
                    engine::fail(engine::exception_types::kArgument, "The pivot table already has a field named '" + name + "'.");
            CaptionChange change;  // the summaries of the field show its new name
            change.base = base;
            change.base_name = name;
            check_captions_apart(t, change);
            t.names[base] = name;
            store_text(t.field_ids[base], kept<PivotField::set_Name>, to_utf16(name));
            return 0;
        }, [&](ClrObject* f) { return set_string(f, kept<PivotField::set_Name>, value), 0; });
    });
}

// ---- a data field's caption ----------------------------------------------------------------
// A data field shows its caption, following its function and its base
// field's name until one is set; every other field keeps what was set.
ClrPyObject display_name(ClrObject* field) {
    return answer<ClrPyObject>(nullptr, [&] {
        std::optional<std::string> shown = field_view<std::optional<std::string>>(field, [&](Table& t, size_t) -> std::optional<std::string> {
            const int32_t place = data_place(t, field->id);
            if (place < 0) return std::nullopt;
            return shown_caption(t, size_t(place));
        }, [](ClrObject*) { return std::optional<std::string>(); });
        return shown ? py_text(*shown) : get_string(field, kept<PivotField::get_DisplayName>);
    });
}

// Runs `check` on the table and place of a data field before `set` keeps
// the value; a field elsewhere keeps it unchecked.
template <class Check, class Set>
void set_on_data_field(ClrObject* field, Check&& check, Set&& set) {
    answer_void([&] {
        field_view<int>(field, [&](Table& t, size_t) {
            if (const int32_t place = data_place(t, field->id); place >= 0) check(t, size_t(place));
            return 0;
        }, [](ClrObject*) { return 0; });
        set();
    });
}

// A data field's caption is its name among the table's data fields.
void set_display_name(ClrObject* field, const PyStringArg* value) {
    set_on_data_field(field, [&](Table& t, size_t place) {
        CaptionChange change;
        change.place = place;
        change.sets_caption = true;
        change.caption = text_of(value);
        check_captions_apart(t, change);
    }, [&] { set_string(field, kept<PivotField::set_DisplayName>, value); });
}

// Another summary renames a data field that shows its summary.
void set_function(ClrObject* field, int32_t function) {
    set_on_data_field(field, [&](Table& t, size_t place) {
        CaptionChange change;
        change.place = place;
        change.function = function;
        check_captions_apart(t, change);
    }, [&] { set_int(field, kept<PivotField::set_Function>, function); });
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
        if (stored_text(item, kept<PivotItem::get_Name>) == units) return item;
    engine::fail(engine::exception_types::kArgument, "The field '" + t.names[base] + "' has no item named '" + name + "'.");
}

void hide_at(ClrObject* field, int32_t index, bool hidden) {
    on_field(field, 0, [&](Table& t, size_t base) { return store_int(item_at(t, base, index), kept<PivotItem::set_IsHidden>, hidden), 0; });
}
void hide_named(ClrObject* field, const PyStringArg* value, bool hidden) {
    on_field(field, 0, [&](Table& t, size_t base) { return store_int(item_named(t, base, value), kept<PivotItem::set_IsHidden>, hidden), 0; });
}
bool is_hidden(ClrObject* field, int32_t index) {
    return on_field(field, false, [&](Table& t, size_t base) { return stored_int(item_at(t, base, index), kept<PivotItem::get_IsHidden>) != 0; });
}
void hide_detail_at(ClrObject* field, int32_t index, bool hidden) {
    on_field(field, 0, [&](Table& t, size_t base) { return store_int(item_at(t, base, index), kept<PivotItem::set_IsHideDetail>, hidden), 0; });
}
bool is_detail_hidden(ClrObject* field, int32_t index) {
    return on_field(field, false, [&](Table& t, size_t base) { return stored_int(item_at(t, base, index), kept<PivotItem::get_IsHideDetail>) != 0; });
}
void hide_details(ClrObject* field, bool hidden) {
    on_field(field, 0, [&](Table& t, size_t base) {
        for (uint64_t item : t.item_ids[base]) store_int(item, kept<PivotItem::set_IsHideDetail>, hidden);
        return 0;
    });
}

// A base field stays at its column: its index is where the table keeps it.
void set_base_index(ClrObject* field, int32_t index) {
    answer_void([&] {
        field_view<int>(field, [&](Table&, size_t base) {
            if (size_t(index) != base || index < 0)
                engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps each base field at its place among the fields of its table.");
            return 0;
        }, [&](ClrObject* f) { return set_int(f, kept<PivotField::set_BaseIndex>, index), 0; });
    });
}

// The number an item made from a number cell stands for; 0 for the others.
double double_value(ClrObject* item) {
    return get_double(item, kItemNumber);
}

// An item's value as text is its name.
ClrPyObject string_value(ClrObject* item) {
    return get_string(item, kept<PivotItem::get_Name>);
}

const std::vector<Behaviour> kEntries = {
    logged<PivotField::get_ItemCount, item_count>(),
    logged<PivotField::get_Position, position>(),
    logged<PivotField::get_OriginalItems, original_items>(),
    logged<PivotField::set_Name, rename>(),
    logged<PivotField::get_DisplayName, display_name>(),
    logged<PivotField::set_DisplayName, set_display_name>(),
    logged<PivotField::set_Function, set_function>(),
    logged<PivotField::HideItem_000, hide_at>(),
    logged<PivotField::HideItem_001, hide_named>(),
    logged<PivotField::IsHiddenItem_000, is_hidden>(),
    logged<PivotField::HideItemDetail_000, hide_detail_at>(),
    logged<PivotField::IsHiddenItemDetail_000, is_detail_hidden>(),
    logged<PivotField::HideDetail_000, hide_details>(),
    logged<PivotField::set_BaseIndex, set_base_index>(),
    logged<PivotItem::GetStringValue_000, string_value>(),
    logged<PivotItem::GetDoubleValue_000, double_value>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
