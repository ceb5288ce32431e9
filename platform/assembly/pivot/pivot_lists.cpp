// The filters and formats of a pivot table hold real elements: their add
// members put a new element in and answer its position (the format
// conditions' add is in pivot_conditions.cpp), formatting an area adds the
// format it answers, a format keeps the style it is given, the searches and
// copies answer from what the collection holds, and a pivot table's filters
// of one field are cleared together.
#include <vector>

#include "../core/list_members.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;

namespace {

using api::Pivot::PivotFilter;
using api::Pivot::PivotTableFormat;
using api::Pivot::PivotTableFormatCollection;

int32_t filters_add(ClrHandle self, int32_t field_index, int32_t type) {
    return append_new_element(self, PivotFilter::name, [&](ClrObject& filter) {
        set_int(&filter, kept<PivotFilter::get_FieldIndex>, field_index);
        set_int(&filter, kept<PivotFilter::get_FilterType>, type);
    });
}
void filters_clear(ElementList& list, int32_t field_index) {
    for (int32_t i = list.count() - 1; i >= 0; --i) {
        ClrHandle filter = list.handle_at(i);
        bool of_field = get_int(object_of(filter), kept<PivotFilter::get_FieldIndex>) == field_index;
        free_handle(filter);
        if (of_field && !list.erase(i)) throw PythonErrorPending{};
    }
}
template <const char* Type>
int32_t add_plain(ClrHandle self) {
    return append_new_element(self, Type, [](ClrObject&) {});
}
// A format area's style is its own: the format describes none.
constexpr PrivateSlot kFormatStyle("Style");
ClrHandle format_area(ElementList& list, int32_t, int32_t, int32_t, int32_t, bool, bool, ClrHandle style) {
    int32_t at = append_constructed(list, PivotTableFormat::name, [&](ClrObject* format) { set_child(format, kFormatStyle, style); });
    return list.handle_at(at);
}
ClrHandle format_style(ClrObject* format) { return get_child(format, kFormatStyle, api::Style::name); }
void set_format_style(ClrObject* format, ClrHandle style) { set_child(format, kFormatStyle, style); }

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::Pivot::PivotFilterCollection::Add_000, filters_add>(),
            logged<api::Pivot::PivotFilterCollection::ClearFilter_000, filters_clear>(),
            logged<PivotTableFormatCollection::Add_000, add_plain<PivotTableFormat::name>>(),
            logged<PivotTableFormatCollection::FormatArea_000, format_area>(),
            logged<PivotTableFormat::GetStyle_000, format_style>(),
            logged<PivotTableFormat::SetStyle_000, set_format_style>(),
        };
        Lists<api::Pivot::PivotFilterCollection>::add_to(entries);
        Lists<api::Pivot::PivotTableFormatCollection>::add_to(entries);
        Lists<api::Pivot::PivotAreaFilterCollection>::add_to(entries);
        Lists<api::Pivot::PivotFormatConditionCollection>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
