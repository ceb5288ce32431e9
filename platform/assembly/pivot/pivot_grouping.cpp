// A pivot field's grouping: each form of grouping gives the field settings
// of its own kind (date and time range, numeric range, custom groups) that
// keep what the grouping was given, and the field's group settings answer
// that object, whose class tells the kind. The table groups and ungroups a
// field of its own the same way; ungrouping gives the field settings of no
// grouping again.
#include "../adapter/engine_objects.h"
#include "pivot_state.h"
#include "keys/elements.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;
using namespace standin::pivot;

namespace {

constexpr const char* kField = api::Pivot::PivotField::delegate;
constexpr const char* kDateTimeView = api::Pivot::PivotDateTimeRangeGroupSettings::delegate;
constexpr const char* kDiscreteView = api::Pivot::PivotDiscreteGroupSettings::delegate;
constexpr int32_t kDateTimeRange = 1, kNumericRange = 2, kDiscrete = 3;  // PivotFieldGroupType

// Makes the settings, lets `fill` give them what the grouping was given and
// hands them to the field; false with the .NET exception or the reader's
// error pending when `fill` refused.
template <class Fill>
bool group(ClrHandle self, const char* settings_type, int32_t kind, Fill&& fill) {
    ClrObject* field = require_object(self);
    if (!field) return false;
    ClrHandle settings = construct(std::string("Zorvex.Velto.Pivot.") + settings_type);
    ClrObject* object = object_of(settings);
    set_int(object, "Type", kind);
    bool filled = fill(object);
    if (filled) set_child(field, "GroupSettings", settings);
    free_handle(settings);
    return filled;
}

bool by_dates(ClrHandle field, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* groups, double interval) {
    return group(field, "PivotDateTimeRangeGroupSettings", kDateTimeRange, [&](ClrObject* settings) {
        set_int(settings, "Start", start);
        set_int(settings, "End", end);
        set_double(settings, "Interval", interval);
        std::shared_ptr<ArrayData> read;  // checked before anything is kept
        if (!read_typed_array(groups, api::elements::PivotGroupByType, read)) return false;
        set_array(settings, "GroupByTypes", groups, api::elements::PivotGroupByType);
        return true;
    });
}
bool by_numbers(ClrHandle field, double start, double end, double interval) {
    return group(field, "PivotNumbericRangeGroupSettings", kNumericRange, [&](ClrObject* settings) {
        set_double(settings, "Start", start);
        set_double(settings, "End", end);
        set_double(settings, "Interval", interval);
        return true;
    });
}

bool group_by_dates(ClrHandle self, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* groups,
                    double interval, bool first_as_new_field) {
    if (announce(kField, api::Pivot::PivotField::GroupBy_001::member, self, start, end, as_collection(groups), interval, first_as_new_field))
        return false;
    return by_dates(self, start, end, groups, interval);
}
bool group_by_numbers(ClrHandle self, double start, double end, double interval, bool new_field) {
    if (announce(kField, api::Pivot::PivotField::GroupBy_002::member, self, start, end, interval, new_field)) return false;
    return by_numbers(self, start, end, interval);
}
bool group_by_items(ClrHandle self, const VariantArg* items, bool new_field) {
    if (announce(kField, api::Pivot::PivotField::GroupBy_003::member, self, as_collection(items), new_field)) return false;
    return group(self, "PivotDiscreteGroupSettings", kDiscrete, [&](ClrObject* settings) {
        std::shared_ptr<ArrayData> read;
        if (!read_typed_array(items, api::elements::CustomPiovtFieldGroupItem, read)) return false;
        set_array(settings, "Items", items, api::elements::CustomPiovtFieldGroupItem);
        return true;
    });
}

// The arrays the grouping was given (null when it was given none).
ClrHandle date_units(ClrHandle self) {
    if (announce(kDateTimeView, api::Pivot::PivotDateTimeRangeGroupSettings::get_GroupByTypes::member, self)) return nullptr;
    ClrObject* settings = require_object(self);
    return settings ? get_array(settings, "GroupByTypes") : nullptr;
}
ClrHandle custom_items(ClrHandle self) {
    if (announce(kDiscreteView, api::Pivot::PivotDiscreteGroupSettings::get_Items::member, self)) return nullptr;
    ClrObject* settings = require_object(self);
    return settings ? get_array(settings, "Items") : nullptr;
}

void clear_grouping(ClrObject* field) {
    ClrHandle none = construct(kPivot + "PivotFieldGroupSettings");
    set_child(field, "GroupSettings", none);
    free_handle(none);
}

void ungroup(ClrHandle self) {
    if (announce(kField, api::Pivot::PivotField::Ungroup_000::member, self)) return;
    if (ClrObject* field = require_object(self)) clear_grouping(field);
}

// Runs `act` on the field of the table that `find` names.
template <class Find, class Act>
void on_table_field(ClrHandle self, Find&& find, Act&& act) {
    uint64_t field = on_table(self, uint64_t{0}, [&](Table& t) { return t.field_ids[size_t(find(t))]; });
    if (!field) return;
    ClrHandle handle = handle_to(field, kPivot + "PivotField");
    act(handle);
    free_handle(handle);
}
auto by_index(int32_t index) {
    return [index](const Table& t) { return base_by_index(t, index); };
}
auto by_field(ClrHandle field) {
    return [field](const Table& t) { return base_by_field(t, field); };
}

using api::Pivot::PivotTable;
void clear_grouping_of(ClrHandle field) { clear_grouping(object_of(field)); }

void table_ungroup_index(ClrHandle self, int32_t index) {
    if (announce(PivotTable::delegate, PivotTable::SetUngroup_000::member, self, index)) return;
    on_table_field(self, by_index(index), clear_grouping_of);
}
void table_ungroup_field(ClrHandle self, ClrHandle field) {
    if (announce(PivotTable::delegate, PivotTable::SetUngroup_001::member, self, field)) return;
    on_table_field(self, by_field(field), clear_grouping_of);
}

// The table's grouping of one of its fields is that field's grouping.
void table_numbers_index(ClrHandle self, int32_t index, double start, double end, const VariantArg* list, double interval) {
    if (announce(PivotTable::delegate, PivotTable::SetManualGroupField_000::member, self, index, start, end, as_collection(list), interval)) return;
    on_table_field(self, by_index(index), [&](ClrHandle field) { by_numbers(field, start, end, interval); });
}
void table_numbers_field(ClrHandle self, ClrHandle of, double start, double end, const VariantArg* list, double interval) {
    if (announce(PivotTable::delegate, PivotTable::SetManualGroupField_001::member, self, of, start, end, as_collection(list), interval)) return;
    on_table_field(self, by_field(of), [&](ClrHandle field) { by_numbers(field, start, end, interval); });
}
void table_dates_index(ClrHandle self, int32_t index, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* list, int32_t interval) {
    if (announce(PivotTable::delegate, PivotTable::SetManualGroupField_002::member, self, index, start, end, as_collection(list), interval)) return;
    on_table_field(self, by_index(index), [&](ClrHandle field) { by_dates(field, start, end, list, interval); });
}
void table_dates_field(ClrHandle self, ClrHandle of, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* list, int32_t interval) {
    if (announce(PivotTable::delegate, PivotTable::SetManualGroupField_003::member, self, of, start, end, as_collection(list), interval)) return;
    on_table_field(self, by_field(of), [&](ClrHandle field) { by_dates(field, start, end, list, interval); });
}

// Choosing the groups from the values is the engine's pivot cache work,
// which the stand-in does not do.
template <class Key, class Arg>
void auto_group(ClrHandle self, Arg arg) {
    if (announce(PivotTable::delegate, Key::member, self, arg)) return;
    if (require_object(self))
        raise_exception("System.NotSupportedException", "The stand-in does not choose the groups of a field by itself: give them with set_manual_group_field or group_by.");
}

const Behaviour kEntries[] = {
    override<api::Pivot::PivotField::Ungroup_000>(ungroup),
    override<PivotTable::SetUngroup_000>(table_ungroup_index),
    override<PivotTable::SetUngroup_001>(table_ungroup_field),
    override<PivotTable::SetManualGroupField_000>(table_numbers_index),
    override<PivotTable::SetManualGroupField_001>(table_numbers_field),
    override<PivotTable::SetManualGroupField_002>(table_dates_index),
    override<PivotTable::SetManualGroupField_003>(table_dates_field),
    override<PivotTable::SetAutoGroupField_000>(auto_group<PivotTable::SetAutoGroupField_000, int32_t>),
    override<PivotTable::SetAutoGroupField_001>(auto_group<PivotTable::SetAutoGroupField_001, ClrHandle>),
    override<api::Pivot::PivotField::GroupBy_001>(group_by_dates),
    override<api::Pivot::PivotField::GroupBy_002>(group_by_numbers),
    override<api::Pivot::PivotField::GroupBy_003>(group_by_items),
    override<api::Pivot::PivotDateTimeRangeGroupSettings::get_GroupByTypes>(date_units),
    override<api::Pivot::PivotDiscreteGroupSettings::get_Items>(custom_items),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
