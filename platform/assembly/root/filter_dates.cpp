// A date group item of a filter keeps the moment it was made from, and its
// smallest value is that moment cut down to the unit it groups by.
#include <cstdio>

#include "../core/behaviour.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kDelegate = api::DateTimeGroupItem::delegate;
constexpr const char* kTypeName = "Zorvex.Velto.DateTimeGroupItem";
// The grouping units, as DateTimeGroupingType numbers them.
enum Unit : int64_t { kDay = 0, kHour = 1, kMinute = 2, kMonth = 3, kSecond = 4, kYear = 5 };
const char* const kFields[] = {"DateTimeGroupingType", "Year", "Month", "Day", "Hour", "Minute", "Second"};

ClrHandle make_item(int32_t unit, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second) {
    if (call_watched() && enter(kDelegate, api::DateTimeGroupItem::ctor_000::member,
                                {show_int(unit), show_int(year), show_int(month), show_int(day), show_int(hour),
                                 show_int(minute), show_int(second)}))
        return nullptr;
    ClrHandle made = construct(kTypeName);
    const int32_t values[] = {unit, year, month, day, hour, minute, second};
    for (size_t i = 0; i < 7; ++i) set_int(object_of(made), kFields[i], values[i]);
    return made;
}

void min_value(ClrHandle self, ClrDateTimeValue* out) {
    if (call_watched() && enter(kDelegate, api::DateTimeGroupItem::get_MinValue::member, {show_handle(self)})) return;
    ClrObject* item = require_object(self);
    if (!item) return;
    int64_t f[7];
    for (size_t i = 0; i < 7; ++i) f[i] = get_int(item, kFields[i]);
    int64_t unit = f[0];
    if (unit == kYear) f[2] = 1;
    if (unit == kYear || unit == kMonth) f[3] = 1;
    if (unit == kYear || unit == kMonth || unit == kDay) f[4] = 0;
    if (unit != kSecond && unit != kMinute) f[5] = 0;
    if (unit != kSecond) f[6] = 0;
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", static_cast<long long>(f[1]),
                  static_cast<long long>(f[2]), static_cast<long long>(f[3]), static_cast<long long>(f[4]),
                  static_cast<long long>(f[5]), static_cast<long long>(f[6]));
    std::optional<engine::DateTime> moment = engine::parse_date_time(text);
    if (!moment) {
        raise_exception("System.ArgumentOutOfRangeException",
                        "Year, Month, and Day parameters describe an un-representable DateTime.");
        return;
    }
    out->ticks = static_cast<int64_t>(moment->word);
    out->offset = 0;
}

const Behaviour kEntries[] = {
    override<api::DateTimeGroupItem::ctor_000>(make_item),
    override<api::DateTimeGroupItem::get_MinValue>(min_value),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
