// The filters and formats of a pivot table hold real elements: their add
// members put a new element in and answer its position (the format
// conditions' add is in pivot_conditions.cpp), the searches and
// copies answer from what the collection holds, and a pivot table's filters
// of one field are cleared together.
#include <vector>

#include "../core/list_members.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;

namespace {

constexpr const char* kPivotFilters = api::Pivot::PivotFilterCollection::delegate;

int32_t filters_add(ClrHandle self, int32_t field_index, int32_t type) {
    if (announce(kPivotFilters, api::Pivot::PivotFilterCollection::Add_000::member, self, field_index, type)) return 0;
    return append_new_element(self, "Zorvex.Velto.Pivot.PivotFilter", [&](ClrObject& filter) {
        set_int(&filter, "FieldIndex", field_index);
        set_int(&filter, "FilterType", type);
    });
}
void filters_clear(ClrHandle self, int32_t field_index) {
    Lists<api::Pivot::PivotFilterCollection>::over(api::Pivot::PivotFilterCollection::ClearFilter_000::member, self, [&](ElementList& list) {
        for (int32_t i = list.count() - 1; i >= 0; --i) {
            ClrHandle filter = list.handle_at(i);
            bool of_field = get_int(object_of(filter), "FieldIndex") == field_index;
            free_handle(filter);
            if (of_field && !list.erase(i)) throw PythonErrorPending{};
        }
        return true;
    }, field_index);
}
template <class T, const char* Type>
int32_t add_plain(ClrHandle self) {
    if (announce(T::delegate, T::Add_000::member, self)) return 0;
    return append_new_element(self, Type, [](ClrObject&) {});
}
constexpr char kPivotFormat[] = "Zorvex.Velto.Pivot.PivotTableFormat";

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            override<api::Pivot::PivotFilterCollection::Add_000>(filters_add),
            override<api::Pivot::PivotFilterCollection::ClearFilter_000>(filters_clear),
            override<api::Pivot::PivotTableFormatCollection::Add_000>((add_plain<api::Pivot::PivotTableFormatCollection, kPivotFormat>)),
        };
        Lists<api::Pivot::PivotFilterCollection>::add_to(entries);
        Lists<api::Pivot::PivotTableFormatCollection>::add_to(entries);
        Lists<api::Pivot::PivotAreaFilterCollection>::add_to(entries);
        Lists<api::Pivot::PivotFormatConditionCollection>::add_to(entries);
        static std::vector<Behaviour> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;

}  // namespace
