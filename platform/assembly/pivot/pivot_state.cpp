// What the pivot members share of the tables the stand-in built: finding a
// base field, placing it in an area, making field and item objects.
#include "pivot_state.h"

#include <algorithm>

#include "../core/behaviour.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_pivot.h"
#include "keys/elements.h"
#include "pivot_captions.h"

namespace standin::pivot {

namespace {
// Keeps the shared record of pivot tables and resolves the field, area or name a member was given
// to a position in it. A base field is known by its index, its place in the table's parallel lists
// of names, formulas, objects and items, and the areas hold those indices. Each place in the data
// area has its own copy of the field object, listed in step with the index there. Releasing an
// identity runs a hook that locks the state, so unties asked for under that lock wait in a
// per-thread list until it is let go.
constexpr int32_t kAreas[] = {kRowArea, kColumnArea, kPageArea, kDataArea};

// What is kept for an identity that goes: a table with its fields' places,
// the sheet of a collection, the page fields, a format condition and the
// table of a condition collection.
void forget(uint64_t id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto table = s.tables.find(id);
    // The field entries go first, while the table still lists their identities. An id of another
    // kind finds no table, and the erasures below do nothing where the key is absent.
    if (table != s.tables.end()) {
        for (uint64_t field : table->second.field_ids) s.fields.erase(field);
        for (uint64_t field : table->second.data_ids) s.fields.erase(field);
        s.tables.erase(table);
    }
    s.fields.erase(id);
    s.pages.erase(id);
    s.sheets.erase(id);
    s.condition_lists.erase(id);
    s.conditions.erase(id);
}

}  // namespace

State& state() {
    // Made on first use, which also registers the hook, once. The state is not deleted, so a
    // release late in the process still finds it.
    static auto* s = [] {
        auto* made = new State;
        add_release_hook(&forget);
        return made;
    }();
    return *s;
}

ClrHandle handle_with(uint64_t id, const std::string& type_name) {
    auto* object = new ClrObject(type_name);
    object->id = id;
    return new_handle(object);
}

void set_text(const ClrObject* object, const char* property, const std::string& text) {
    std::u16string units = to_utf16(text);
    // The length counts UTF-16 units, so U+1F600 counts 2. The argument points into `units`, which
    // must outlive the call below.
    PyStringArg value{static_cast<int32_t>(units.size()), 2, units.data()};
    set_string(object, property, &value);
}

std::string required(const PyStringArg* text, const char* parameter) {
    std::string out;
    if (!require_text(text, parameter, out)) throw PythonErrorPending{};
    return out;
}

std::string required_name(const PyStringArg* text, const char* parameter) {
    std::string out = required(text, parameter);
    if (out.empty())
        engine::fail(engine::exception_types::kArgument, std::string("The value cannot be an empty string. (Parameter '") + parameter + "')");
    return out;
}

bool known_area(int32_t area) { return std::find(std::begin(kAreas), std::end(kAreas), area) != std::end(kAreas); }

std::vector<int32_t>& area_of_table(Table& t, int32_t area) {
    // Checked before the lookup, since `[]` would add an empty area under an unknown key. A
    // combined value such as 3 is refused, and so is kBaseArea.
    if (!known_area(area)) engine::fail(engine::exception_types::kArgument, "The field type is not an area of the pivot table.");
    return t.areas[area];
}

int32_t base_by_name(const Table& t, const PyStringArg* name, const char* parameter) {
    std::string text = required(name, parameter);
    // An exact match, and the first of equal names wins: "Sales" in {"Region", "Sales", "Sales"}
    // gives 1.
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == text) return static_cast<int32_t>(i);
    engine::fail(engine::exception_types::kArgument, "The pivot table has no field named '" + text + "'.");
}

int32_t base_by_index(const Table& t, int32_t index) {
    if (index < 0 || size_t(index) >= t.names.size())
        fail_out_of_range("baseFieldIndex");
    return index;
}

int32_t base_by_field(const Table& t, ClrHandle field, const char* parameter) {
    ClrObject* object = object_of(field);
    if (!object) engine::fail(engine::exception_types::kArgumentNull, std::string("Value cannot be null. (Parameter '") + parameter + "')");
    auto at = std::find(t.field_ids.begin(), t.field_ids.end(), object->id);
    if (at != t.field_ids.end()) return static_cast<int32_t>(at - t.field_ids.begin());
    const int32_t data = data_place(t, object->id);  // a data field stands for its base field
    if (data < 0) engine::fail(engine::exception_types::kArgument, "The field belongs to another pivot table.");
    // With data area {2, 0}, the second data field has place 1 and so base index 0.
    return t.areas.at(kDataArea)[size_t(data)];
}

int32_t data_place(const Table& t, uint64_t field) {
    auto at = std::find(t.data_ids.begin(), t.data_ids.end(), field);
    return at == t.data_ids.end() ? -1 : static_cast<int32_t>(at - t.data_ids.begin());
}

// Both lists lose the same place, or later data fields would pair with the wrong base index: {3,
// 5, 3} without place 1 leaves {3, 3}, and the identities lose their second. `at` must be a valid
// place.
void drop_data_field(Table& t, size_t at) {
    std::vector<int32_t>& in = t.areas[kDataArea];
    in.erase(in.begin() + static_cast<std::ptrdiff_t>(at));
    const uint64_t field = t.data_ids[at];
    t.data_ids.erase(t.data_ids.begin() + static_cast<std::ptrdiff_t>(at));
    untie_when_unlocked(field, t.id);
}

namespace {
thread_local std::vector<std::pair<uint64_t, uint64_t>> g_unties;
}  // namespace

void untie_when_unlocked(uint64_t id, uint64_t from) { g_unties.emplace_back(id, from); }

void untie_deferred() {
    std::vector<std::pair<uint64_t, uint64_t>> now;
    // Swapped out first, so an untie queued by a release hook cannot disturb the loop; it waits
    // for the next call.
    now.swap(g_unties);
    for (const auto& [id, from] : now) untie_identity(id, from);
}

// A field stands once in the row, column and page areas together; the data
// area takes a field again for each summary of it. A calculated field sums
// other fields: it has no items to lay out in rows, columns or pages.
int32_t place(Table& t, int32_t area, int32_t base) {
    std::vector<int32_t>& in = area_of_table(t, area);
    if (area != kDataArea) {
        if (t.calculated(size_t(base)))
            engine::fail(engine::exception_types::kArgument, "The calculated field '" + t.names[size_t(base)] + "' can only stand in the data area.");
        // The target area is cleared of the field too, so placing it again moves it to the end: 0
        // placed in rows {0, 2, 1} gives {2, 1, 0} and returns 2.
        for (int32_t other : {kRowArea, kColumnArea, kPageArea}) {
            auto& there = t.areas[other];
            there.erase(std::remove(there.begin(), there.end(), base), there.end());
        }
    }
    in.push_back(base);
    if (area == kDataArea) {
        // Its own name, summary function and number format, starting from
        // the base field's.
        const uint64_t field = copy_state(t.field_ids[size_t(base)]);
        tie_identity(field, t.id);
        t.data_ids.push_back(field);
        state().fields[field] = {t.id, size_t(base)};
        number_caption(t, t.data_ids.size() - 1);
    }
    return static_cast<int32_t>(in.size()) - 1;
}

uint64_t new_field(Table& t, const std::string& name, const std::string& formula) {
    ClrObject field(api::Pivot::PivotField::name);
    set_text(&field, kept<api::Pivot::PivotField::set_Name>, name);
    // Read before the name is appended, so the size is the new field's index: after four fields it
    // is 4. The four lists below must grow together.
    set_int(&field, kept<api::Pivot::PivotField::set_BaseIndex>, static_cast<int64_t>(t.names.size()));
    set_int(&field, kept<api::Pivot::PivotField::get_IsCalculatedField>, formula.empty() ? 0 : 1);
    t.names.push_back(name);
    t.formulas.push_back(formula);
    t.field_ids.push_back(field.id);
    t.item_ids.emplace_back();
    tie_identity(field.id, t.id);
    // The caller still has to enter the field in `State::fields`; until then table_of_field finds
    // no table for it.
    return field.id;
}

uint64_t new_item(uint64_t field, const std::string& name, size_t index, uint64_t date_word, std::optional<double> number) {
    ClrObject item(api::Pivot::PivotItem::name);
    tie_identity(item.id, field);
    set_text(&item, kept<api::Pivot::PivotItem::set_Name>, name);
    set_int(&item, kept<api::Pivot::PivotItem::set_Index>, static_cast<int64_t>(index));
    set_int(&item, kItemDate, static_cast<int64_t>(date_word));
    // The slot stays unset for a value that was no number, which keeps the text "5" apart from the
    // number 5.
    if (number) set_double(&item, kItemNumber, *number);
    return item.id;
}

ClrHandle item_names_array(const std::vector<uint64_t>& items) {
    ClrHandle array = new_typed_array(*generic_element(api::elements::String), items.size());
    auto& slots = static_cast<TypedArray*>(object_of(array))->data->items;
    for (size_t i = 0; i < items.size(); ++i) {
        std::optional<std::u16string> name = stored_text(items[i], kept<api::Pivot::PivotItem::get_Name>);
        // An item without a stored name gives a null entry, while an empty name stays an empty
        // string.
        slots[i].null_text = !name;
        if (name) slots[i].text = std::move(*name);
    }
    return array;
}

Table* table_of_field(uint64_t field, size_t& base) {
    auto owner = state().fields.find(field);
    if (owner == state().fields.end()) return nullptr;
    auto table = state().tables.find(owner->second.first);
    if (table == state().tables.end()) return nullptr;
    // Set only on success. The returned pointer leads into the map, so it holds only while the
    // lock is kept and the table stays there.
    base = owner->second.second;
    return &table->second;
}

}  // namespace standin::pivot
