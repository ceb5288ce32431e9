// A date group item of a filter keeps the moment it was made from, and its
// smallest value is that moment cut down to the unit it groups by.
#include <cstdio>

#include "../core/logged.h"
#include "../core/behaviour.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kTypeName = api::DateTimeGroupItem::name;
// The grouping units, as DateTimeGroupingType numbers them.
enum Unit : int64_t { kDay = 0, kHour = 1, kMinute = 2, kMonth = 3, kSecond = 4, kYear = 5 };
using Item = api::DateTimeGroupItem;
// The order is shared by position: make_item fills its values array in it and min_value reads f[0]
// as the unit and f[1] to f[6] as year down to second, so a change here must be made in both.
const char* const kFields[] = {kept<Item::get_DateTimeGroupingType>, kept<Item::get_Year>, kept<Item::get_Month>,
                               kept<Item::get_Day>, kept<Item::get_Hour>, kept<Item::get_Minute>, kept<Item::get_Second>};

// The parts are stored as given, without a range check; an impossible date is reported only when
// min_value is asked for.
ClrHandle make_item(int32_t unit, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                    int32_t second) {
    ClrHandle made = construct(kTypeName);
    const int32_t values[] = {unit, year, month, day, hour, minute, second};
    for (size_t i = 0; i < 7; ++i) set_int(object_of(made), kFields[i], values[i]);
    return made;
}

void min_value(ClrObject* item, ClrDateTimeValue* out) {
    int64_t f[7];
    for (size_t i = 0; i < 7; ++i) f[i] = get_int(item, kFields[i]);
    int64_t unit = f[0];
    // The unit numbers do not follow size (month is 3, minute 2), so each step names its units
    // instead of comparing with less-than. 2024-05-17 13:45:30 grouped by month becomes 2024-05-01
    // 00:00:00, by hour 2024-05-17 13:00:00. A unit outside the enum is cut like an hour.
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
    // Parts already cut away cannot fail here: a day of 99 grouped by month was set to 1 before
    // parsing. On failure out is left unwritten.
    if (!moment) {
        raise_exception(engine::exception_types::kArgumentOutOfRange,
                        "Year, Month, and Day parameters describe an un-representable DateTime.");
        return;
    }
    out->ticks = static_cast<int64_t>(moment->word);
    out->offset = 0;
}

const std::vector<Behaviour> kEntries = {
    logged<api::DateTimeGroupItem::ctor_000, make_item>(),
    logged<api::DateTimeGroupItem::get_MinValue, min_value>(),
};

struct Registrar {
    // Runs during static initialization; kEntries must stay defined above g_registrar, since
    // objects in one source file are initialized in order of definition.
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
