// A pivot field's grouping: each form of grouping gives the field settings
// of its own kind (date and time range, numeric range, custom groups) that
// keep what the grouping was given, and the field's group settings answer
// that object, whose class tells the kind.
#include "engine_objects.h"

using namespace standin;

namespace {

#define ZVX_PIVOT "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Pivot."
constexpr const char* kField = ZVX_PIVOT "WrpCs_PivotFie_FF503923";
constexpr const char* kDateTimeView = ZVX_PIVOT "WrpCs_PivotDat_F9CF2A40";
constexpr const char* kDiscreteView = ZVX_PIVOT "WrpCs_PivotDis_CCE77658";
#undef ZVX_PIVOT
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

bool group_by_dates(ClrHandle self, ClrDateTimeArg start, ClrDateTimeArg end, const VariantArg* groups,
                    double interval, bool first_as_new_field) {
    if (announce(kField, "call_001_GroupBy", self, start, end, as_collection(groups), interval, first_as_new_field))
        return false;
    return group(self, "PivotDateTimeRangeGroupSettings", kDateTimeRange, [&](ClrObject* settings) {
        set_int(settings, "Start", start);
        set_int(settings, "End", end);
        set_double(settings, "Interval", interval);
        std::shared_ptr<ArrayData> read;  // checked before anything is kept
        if (!read_typed_array(groups, "4124538C", read)) return false;
        set_array(settings, "GroupByTypes", groups, "4124538C");
        return true;
    });
}
bool group_by_numbers(ClrHandle self, double start, double end, double interval, bool new_field) {
    if (announce(kField, "call_002_GroupBy", self, start, end, interval, new_field)) return false;
    return group(self, "PivotNumbericRangeGroupSettings", kNumericRange, [&](ClrObject* settings) {
        set_double(settings, "Start", start);
        set_double(settings, "End", end);
        set_double(settings, "Interval", interval);
        return true;
    });
}
bool group_by_items(ClrHandle self, const VariantArg* items, bool new_field) {
    if (announce(kField, "call_003_GroupBy", self, as_collection(items), new_field)) return false;
    return group(self, "PivotDiscreteGroupSettings", kDiscrete, [&](ClrObject* settings) {
        std::shared_ptr<ArrayData> read;
        if (!read_typed_array(items, "F6CE60FD", read)) return false;
        set_array(settings, "Items", items, "F6CE60FD");
        return true;
    });
}

// The arrays the grouping was given (null when it was given none).
ClrHandle date_units(ClrHandle self) {
    if (announce(kDateTimeView, "get_GroupByTypes", self)) return nullptr;
    ClrObject* settings = require_object(self);
    return settings ? get_array(settings, "GroupByTypes") : nullptr;
}
ClrHandle custom_items(ClrHandle self) {
    if (announce(kDiscreteView, "get_Items", self)) return nullptr;
    ClrObject* settings = require_object(self);
    return settings ? get_array(settings, "Items") : nullptr;
}

#define ZVX_FN(f) reinterpret_cast<void*>(f)
const MemberEntry kEntries[] = {
    {kField, "call_001_GroupBy", ZVX_FN(group_by_dates)},
    {kField, "call_002_GroupBy", ZVX_FN(group_by_numbers)},
    {kField, "call_003_GroupBy", ZVX_FN(group_by_items)},
    {kDateTimeView, "get_GroupByTypes", ZVX_FN(date_units)},
    {kDiscreteView, "get_Items", ZVX_FN(custom_items)},
};
#undef ZVX_FN

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
