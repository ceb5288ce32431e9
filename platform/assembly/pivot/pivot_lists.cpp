// The filters and formats of a pivot table hold real elements: their add
// members put a new element in and answer its position (the format
// conditions' add is in pivot_conditions.cpp), formatting an area adds the
// format it answers, a format keeps the style it is given, the searches and
// copies answer from what the collection holds, and a pivot table's filters
// of one field are cleared together.
#include <vector>

#include "../core/list_members.h"
#include "../generic/lists.h"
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
using api::Pivot::PivotTableFormat;
using api::Pivot::PivotTableFormatCollection;

ClrHandle format_area(ClrHandle self, int32_t axis, int32_t position, int32_t subtotal, int32_t selection, bool grand_row,
                      bool grand_column, ClrHandle style) {
    if (announce(PivotTableFormatCollection::delegate, PivotTableFormatCollection::FormatArea_000::member, self, axis, position,
                 subtotal, selection, grand_row, grand_column, style))
        return nullptr;
    auto list = element_list_of(self);
    if (!list) return nullptr;
    int32_t at = answer(-1, [&] {
        return append_constructed(*list, kPivotFormat, [&](ClrObject* format) { set_child(format, "Style", style); });
    });
    return at < 0 ? nullptr : list->handle_at(at);
}
ClrHandle format_style(ClrHandle self) {
    if (announce(PivotTableFormat::delegate, PivotTableFormat::GetStyle_000::member, self)) return nullptr;
    ClrObject* format = require_object(self);
    return format ? get_child(format, "Style", "Zorvex.Velto.Style") : nullptr;
}
void set_format_style(ClrHandle self, ClrHandle style) {
    if (announce(PivotTableFormat::delegate, PivotTableFormat::SetStyle_000::member, self, style)) return;
    if (ClrObject* format = require_object(self)) set_child(format, "Style", style);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            override<api::Pivot::PivotFilterCollection::Add_000>(filters_add),
            override<api::Pivot::PivotFilterCollection::ClearFilter_000>(filters_clear),
            override<api::Pivot::PivotTableFormatCollection::Add_000>((add_plain<api::Pivot::PivotTableFormatCollection, kPivotFormat>)),
            override<PivotTableFormatCollection::FormatArea_000>(format_area),
            override<PivotTableFormat::GetStyle_000>(format_style),
            override<PivotTableFormat::SetStyle_000>(set_format_style),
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
