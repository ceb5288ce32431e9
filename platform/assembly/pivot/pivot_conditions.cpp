// The format conditions of a pivot table. A condition added to the table's
// collection belongs to that table, and each area it is given names a field
// that stands in that area of the table now: by name or by the field
// object, the field is found and checked, and the condition keeps the area.
// Giving the condition the cells of its areas needs the table laid out on
// the sheet, which the stand-in does not do: that step is refused.
#include <algorithm>

#include "../core/logged.h"
#include "../generic/lists.h"
#include "pivot_state.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using api::Pivot::PivotFormatCondition;
using api::Pivot::PivotFormatConditionCollection;
using api::Pivot::PivotTable;

// The table's collection, the same object through every read; noted as the
// table's so that the conditions added to it know where they belong.
ClrHandle table_conditions(ClrObject* table) {
    ClrHandle list = get_child(table, kept<PivotTable::get_PivotFormatConditions>, PivotFormatConditionCollection::name);
    if (ClrObject* object = peek_object(list)) {
        std::lock_guard<std::mutex> lock(state().mutex);
        state().condition_lists[object->id] = table->id;
    }
    return list;
}

int32_t add_condition(ClrHandle self) {
    const uint64_t list = object_of(self)->id;
    return append_new_element(self, PivotFormatCondition::name, [&](ClrObject& condition) {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto owner = state().condition_lists.find(list);
        state().conditions[condition.id].table = owner == state().condition_lists.end() ? 0 : owner->second;
    });
}

// Runs `f` on the condition behind the handle and its table, the state
// locked; a condition of no table the stand-in built is refused.
template <class F>
void on_condition(ClrObject* object, F&& f) {
    answer_void([&] {
        std::lock_guard<std::mutex> lock(state().mutex);
        auto condition = state().conditions.find(object->id);
        auto table = condition == state().conditions.end() ? state().tables.end() : state().tables.find(condition->second.table);
        if (table == state().tables.end())
            engine::fail(engine::exception_types::kNotSupported, "The stand-in keeps the areas only of the format conditions added to the collection of a pivot table it built.");
        f(table->second, condition->second);
    });
}

const char* area_word(int32_t area) {
    return area == kDataArea ? "data" : area == kRowArea ? "row" : "column";
}

void keep_area(Table& t, Condition& condition, int32_t area, int32_t base) {
    const std::vector<int32_t>& in = t.areas[area];
    if (std::find(in.begin(), in.end(), base) == in.end())
        engine::fail(engine::exception_types::kArgument, "The field '" + t.names[size_t(base)] + "' is not a " + area_word(area) + " field of the pivot table.");
    condition.areas.emplace_back(area, base);
}

template <int32_t Area>
void by_name(ClrObject* self, const PyStringArg* name) {
    on_condition(self, [&](Table& t, Condition& c) { keep_area(t, c, Area, base_by_name(t, name)); });
}

template <int32_t Area>
void by_field(ClrObject* self, ClrHandle field) {
    const char* parameter = Area == kDataArea ? "dataField" : Area == kRowArea ? "rowField" : "columnField";
    on_condition(self, [&](Table& t, Condition& c) { keep_area(t, c, Area, base_by_field(t, field, parameter)); });
}

void set_areas(ClrObject* self) {
    on_condition(self, [&](Table&, Condition& c) {
        if (!c.areas.empty())
            engine::fail(engine::exception_types::kNotSupported, "The stand-in does not lay out pivot tables on the sheet: it cannot give a format condition the cells of its areas.");
    });
}

const std::vector<Behaviour> kEntries = {
    logged<PivotTable::get_PivotFormatConditions, table_conditions>(),
    logged<PivotFormatConditionCollection::Add_000, add_condition>(),
    logged<PivotFormatCondition::AddDataAreaCondition_000, by_name<kDataArea>>(),
    logged<PivotFormatCondition::AddDataAreaCondition_001, by_field<kDataArea>>(),
    logged<PivotFormatCondition::AddRowAreaCondition_000, by_name<kRowArea>>(),
    logged<PivotFormatCondition::AddRowAreaCondition_001, by_field<kRowArea>>(),
    logged<PivotFormatCondition::AddColumnAreaCondition_000, by_name<kColumnArea>>(),
    logged<PivotFormatCondition::AddColumnAreaCondition_001, by_field<kColumnArea>>(),
    logged<PivotFormatCondition::SetConditionalAreas_000, set_areas>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
