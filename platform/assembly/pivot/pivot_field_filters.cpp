// The filters of a pivot field are those of its table's filter collection
// that name the field's base index: the field lists them as an array or an
// array list and finds the first of a type, so a filter added through the
// table is there through the field too.
#include "../core/logged.h"
#include "../generic/lists.h"
#include "pivot_state.h"
#include "keys/elements.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using api::Pivot::PivotField;
using api::Pivot::PivotFilter;

// New handles of the filters of the field behind the handle, in the order
// of the table's collection; false with the .NET exception raised.
bool filters_of(ClrObject* field, std::vector<ClrHandle>& out) {
    uint64_t table_id = 0;
    size_t base = 0;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        Table* t = table_of_field(field->id, base);
        if (!t) {
            raise_exception(engine::exception_types::kNotSupported, "The stand-in does this only for the fields of the pivot tables it built.");
            return false;
        }
        table_id = t->id;
    }
    ClrHandle table = handle_to(table_id, api::Pivot::PivotTable::name);
    ClrHandle filters = get_child(object_of(table), kept<api::Pivot::PivotTable::get_PivotFilters>, api::Pivot::PivotFilterCollection::name);
    free_handle(table);
    auto list = element_list_of(filters);
    free_handle(filters);
    if (!list) return false;
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle filter = list->handle_at(i);
        if (filter && get_int(peek_object(filter), kept<PivotFilter::get_FieldIndex>) == static_cast<int64_t>(base)) out.push_back(filter);
        else if (filter) free_handle(filter);
    }
    return true;
}

void release(std::vector<ClrHandle>& handles, size_t from = 0) {
    for (size_t i = from; i < handles.size(); ++i) free_handle(handles[i]);
}

ClrHandle filter_by_type(ClrObject* self, int32_t type) {
    std::vector<ClrHandle> filters;
    if (!filters_of(self, filters)) return nullptr;
    ClrHandle found = nullptr;
    for (ClrHandle& filter : filters)
        if (!found && get_int(peek_object(filter), kept<PivotFilter::get_FilterType>) == type) std::swap(found, filter);
    release(filters);
    return found;  // null where the field has no filter of that type
}

ClrHandle filter_array(ClrObject* self) {
    std::vector<ClrHandle> filters;
    if (!filters_of(self, filters)) return nullptr;
    ClrHandle array = new_typed_array(*generic_element(api::elements::PivotFilter), filters.size());
    auto& slots = static_cast<TypedArray*>(object_of(array))->data->items;
    for (size_t i = 0; i < filters.size(); ++i) slots[i].handle = filters[i];  // the array owns them now
    return array;
}

void filter_list(ClrObject* self, CollectionOutRecord* out) {
    std::vector<ClrHandle> filters;
    if (!filters_of(self, filters)) return;
    std::vector<Element> elements(filters.size());
    for (size_t i = 0; i < filters.size(); ++i) {
        if (!wrapped_element(filters[i], elements[i])) {  // takes the handle, released on failure too
            release(filters, i + 1);
            return;
        }
    }
    *out = CollectionOutRecord{0, 0, {new_handle(new_collection("arraylist", std::move(elements))), 0}};
}

const std::vector<Behaviour> kEntries = {
    logged<PivotField::GetPivotFilterByType_000, filter_by_type>(),
    logged<PivotField::GetFilters_000, filter_array>(),
    logged<PivotField::GetPivotFilters_000, filter_list>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
