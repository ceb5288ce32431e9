// A pivot field's grouping: each form of grouping gives the field settings
// of its own kind (date and time range, numeric range, custom groups) that
// keep what the grouping was given, and the field's group settings answer
// that object, whose class tells the kind. The table groups and ungroups a
// field of its own the same way; ungrouping gives the field settings of no
// grouping again.
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "pivot_state.h"
#include "keys/elements.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

using api::Pivot::PivotDateTimeRangeGroupSettings;
using api::Pivot::PivotDiscreteGroupSettings;
using api::Pivot::PivotField;
using api::Pivot::PivotFieldGroupSettings;
using api::Pivot::PivotNumbericRangeGroupSettings;
using api::Pivot::PivotTable;
constexpr int32_t kDateTimeRange = 1, kNumericRange = 2, kDiscrete = 3;  // PivotFieldGroupType

// Makes the settings, lets `fill` give them what the grouping was given and
// hands them to the field; false with the .NET exception or the reader's
// error pending when `fill` refused.
template <class Settings, class Fill>
bool group(ClrObject* field, int32_t kind, Fill&& fill) {
    ClrHandle settings = construct(Settings::name);
    ClrObject* object = object_of(settings);
    set_int(object, kept<PivotFieldGroupSettings::get_Type>, kind);
    bool filled = fill(object);
    if (filled) set_child(field, kept<PivotField::get_GroupSettings>, settings);
    free_handle(settings);
    return filled;
}

bool by_dates(ClrObject* field, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* groups, double interval) {
    using View = PivotDateTimeRangeGroupSettings;
    return group<View>(field, kDateTimeRange, [&](ClrObject* settings) {
        set_int(settings, kept<View::get_Start>, start);
        set_int(settings, kept<View::get_End>, end);
        set_double(settings, kept<View::get_Interval>, interval);
        std::shared_ptr<ArrayData> read;  // checked before anything is kept
        if (!read_typed_array(groups, api::elements::PivotGroupByType, read)) return false;
        set_array(settings, kept<View::get_GroupByTypes>, groups, api::elements::PivotGroupByType);
        return true;
    });
}
bool by_numbers(ClrObject* field, double start, double end, double interval) {
    using View = PivotNumbericRangeGroupSettings;
    return group<View>(field, kNumericRange, [&](ClrObject* settings) {
        set_double(settings, kept<View::get_Start>, start);
        set_double(settings, kept<View::get_End>, end);
        set_double(settings, kept<View::get_Interval>, interval);
        return true;
    });
}

bool group_by_dates(ClrObject* self, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* groups, double interval, bool) {
    return by_dates(self, start, end, groups, interval);
}
bool group_by_numbers(ClrObject* self, double start, double end, double interval, bool) {
    return by_numbers(self, start, end, interval);
}
bool group_by_items(ClrObject* self, const VariantArg* items, bool) {
    return group<PivotDiscreteGroupSettings>(self, kDiscrete, [&](ClrObject* settings) {
        std::shared_ptr<ArrayData> read;
        if (!read_typed_array(items, api::elements::CustomPiovtFieldGroupItem, read)) return false;
        set_array(settings, kept<PivotDiscreteGroupSettings::get_Items>, items, api::elements::CustomPiovtFieldGroupItem);
        return true;
    });
}

// The arrays the grouping was given (null when it was given none).
ClrHandle date_units(ClrObject* settings) { return get_array(settings, kept<PivotDateTimeRangeGroupSettings::get_GroupByTypes>); }
ClrHandle custom_items(ClrObject* settings) { return get_array(settings, kept<PivotDiscreteGroupSettings::get_Items>); }

void clear_grouping(ClrObject* field) {
    ClrHandle none = construct(PivotFieldGroupSettings::name);
    set_child(field, kept<PivotField::get_GroupSettings>, none);
    free_handle(none);
}

// Runs `act` on the field of the table that `find` names.
template <class Find, class Act>
void on_table_field(ClrObject* self, Find&& find, Act&& act) {
    uint64_t field = on_table(self, uint64_t{0}, [&](Table& t) { return t.field_ids[size_t(find(t))]; });
    if (!field) return;
    ClrHandle handle = handle_to(field, PivotField::name);
    act(object_of(handle));
    free_handle(handle);
}
auto by_index(int32_t index) {
    return [index](const Table& t) { return base_by_index(t, index); };
}
auto by_field(ClrHandle field) {
    return [field](const Table& t) { return base_by_field(t, field); };
}

void table_ungroup_index(ClrObject* self, int32_t index) { on_table_field(self, by_index(index), clear_grouping); }
void table_ungroup_field(ClrObject* self, ClrHandle field) { on_table_field(self, by_field(field), clear_grouping); }

// The table's grouping of one of its fields is that field's grouping.
void table_numbers_index(ClrObject* self, int32_t index, double start, double end, const VariantArg*, double interval) {
    on_table_field(self, by_index(index), [&](ClrObject* field) { by_numbers(field, start, end, interval); });
}
void table_numbers_field(ClrObject* self, ClrHandle of, double start, double end, const VariantArg*, double interval) {
    on_table_field(self, by_field(of), [&](ClrObject* field) { by_numbers(field, start, end, interval); });
}
void table_dates_index(ClrObject* self, int32_t index, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* list, int32_t interval) {
    on_table_field(self, by_index(index), [&](ClrObject* field) { by_dates(field, start, end, list, interval); });
}
void table_dates_field(ClrObject* self, ClrHandle of, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* list, int32_t interval) {
    on_table_field(self, by_field(of), [&](ClrObject* field) { by_dates(field, start, end, list, interval); });
}

// Choosing the groups from the values is the engine's pivot cache work,
// which the stand-in does not do.
template <class Arg>
void auto_group(ClrObject*, Arg) {
    raise_exception(engine::exception_types::kNotSupported, "The stand-in does not choose the groups of a field by itself: give them with set_manual_group_field or group_by.");
}

const std::vector<Behaviour> kEntries = {
    logged<PivotField::Ungroup_000, clear_grouping>(),
    logged<PivotTable::SetUngroup_000, table_ungroup_index>(),
    logged<PivotTable::SetUngroup_001, table_ungroup_field>(),
    logged<PivotTable::SetManualGroupField_000, table_numbers_index>(),
    logged<PivotTable::SetManualGroupField_001, table_numbers_field>(),
    logged<PivotTable::SetManualGroupField_002, table_dates_index>(),
    logged<PivotTable::SetManualGroupField_003, table_dates_field>(),
    logged<PivotTable::SetAutoGroupField_000, auto_group<int32_t>>(),
    logged<PivotTable::SetAutoGroupField_001, auto_group<ClrHandle>>(),
    logged<PivotField::GroupBy_001, group_by_dates>(),
    logged<PivotField::GroupBy_002, group_by_numbers>(),
    logged<PivotField::GroupBy_003, group_by_items>(),
    logged<PivotDateTimeRangeGroupSettings::get_GroupByTypes, date_units>(),
    logged<PivotDiscreteGroupSettings::get_Items, custom_items>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
