// The pivot tables the stand-in built, as the members of this folder share
// them: each table's base fields (the source's columns and the calculated
// fields added to it), the items of each field, what stands in each area,
// and the format conditions of its collection. What is kept for an identity
// goes when the identity is released. One mutex guards it all; the property
// store of the behaviours has its own, so it may be used inside.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/list_searches.h"
#include "../core/private_slots.h"
#include "../generic/facades.h"

namespace standin::pivot {


constexpr int32_t kBaseArea = -1;  // the base fields: no area of PivotFieldType
constexpr int32_t kRowArea = 1, kColumnArea = 2, kPageArea = 4, kDataArea = 8;

// The date word and the number an item was made from, which its methods
// read: the item describes no property of either.
constexpr PrivateSlot kItemDate("DateTimeValue");
constexpr PrivateSlot kItemNumber("DoubleValue");

struct Table {
    uint64_t id = 0;                    // of the pivot table object
    std::vector<std::string> names;     // of the base fields
    std::vector<std::string> formulas;  // of each base field; empty for a column of the source
    std::vector<uint64_t> field_ids;    // one object per base field
    std::map<int32_t, std::vector<int32_t>> areas;  // base indices in place order
    std::vector<std::vector<uint64_t>> item_ids;    // of each base field
    // One field object per place in the data area, beside its base index
    // there: each summary of a field is a field of its own.
    std::vector<uint64_t> data_ids;
    std::vector<Slot> data_source;
    bool null_source = true;
    int32_t source_type = 1;            // PivotTableSourceType
    bool calculated(size_t base) const { return base < formulas.size() && !formulas[base].empty(); }
};

// The areas a format condition was given, as (area, base index) pairs.
struct Condition {
    uint64_t table = 0;
    std::vector<std::pair<int32_t, int32_t>> areas;
};

struct State {
    std::mutex mutex;
    std::map<uint64_t, Table> tables;  // by pivot table identity
    std::map<uint64_t, std::pair<uint64_t, size_t>> fields;  // field identity: its table and base index
    std::map<uint64_t, std::vector<std::vector<Slot>>> pages;  // page fields, by identity
    // The sheet of each collection, by collection identity: weak, since the
    // collection goes with its sheet's workbook.
    std::map<uint64_t, std::pair<std::weak_ptr<engine::Workbook>, std::weak_ptr<engine::Worksheet>>> sheets;
    std::map<uint64_t, uint64_t> condition_lists;  // a table's format condition collection: the table
    std::map<uint64_t, Condition> conditions;      // by format condition identity
};
State& state();

ClrHandle handle_with(uint64_t id, const std::string& type_name);
void set_text(const ClrObject* object, const char* property, const std::string& text);
// The text of a string argument; a null one raises ArgumentNullException.
std::string required(const PyStringArg* text, const char* parameter);
// The same, refusing an empty text as well.
std::string required_name(const PyStringArg* text, const char* parameter);

bool known_area(int32_t area);
std::vector<int32_t>& area_of_table(Table& t, int32_t area);
// A base field of the table by name, by index or by its object.
int32_t base_by_name(const Table& t, const PyStringArg* name, const char* parameter = "fieldName");
int32_t base_by_index(const Table& t, int32_t index);
int32_t base_by_field(const Table& t, ClrHandle field, const char* parameter = "pivotField");
// Puts a base field at the end of an area: its position there.
int32_t place(Table& t, int32_t area, int32_t base);
// Takes the data field at `at` out of the data area; it lives on while a
// handle holds it.
void drop_data_field(Table& t, size_t at);
// Where the data field object stands in the data area; -1 for any other.
int32_t data_place(const Table& t, uint64_t field);

// A new pivot field object for a base field of `t`, tied to the table, and
// an item tied to its field: they go level by level with the table.
uint64_t new_field(Table& t, const std::string& name, const std::string& formula);
uint64_t new_item(uint64_t field, const std::string& name, size_t index, uint64_t date_word,
                  std::optional<double> number = std::nullopt);

// The names of these items, as the string array .NET gives.
ClrHandle item_names_array(const std::vector<uint64_t>& items);

// With the state locked: the table of a field object and its base index
// there; null for a field of no table the stand-in built.
Table* table_of_field(uint64_t field, size_t& base);

// Lets go of what a table no longer ties once the state is unlocked: the
// release of an identity runs hooks that lock the state.
void untie_when_unlocked(uint64_t id, uint64_t from);
void untie_deferred();

// Runs `f` on the table behind the object with the state locked; engine
// failures become their .NET exceptions.
template <class R, class F>
R on_table(ClrObject* object, R fallback, F&& f) {
    R done = answer(fallback, [&] {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto found = state().tables.find(object->id);
        if (found == state().tables.end()) engine::fail(engine::exception_types::kInvalidOperation, "The pivot table has no source data.");
        return f(found->second);
    });
    untie_deferred();
    return done;
}

// Runs `f` on the table and base index of the field, the state locked; a
// field of no table the stand-in built is refused.
template <class R, class F>
R on_field(ClrObject* object, R fallback, F&& f) {
    return answer(fallback, [&] {
        std::lock_guard<std::mutex> lock(state().mutex);
        size_t base = 0;
        Table* table = table_of_field(object->id, base);
        if (!table) engine::fail(engine::exception_types::kNotSupported, "The stand-in does this only for the fields of the pivot tables it built.");
        return f(*table, base);
    });
}

}  // namespace standin::pivot
