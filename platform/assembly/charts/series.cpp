// The series of a chart and the trend lines of a series, held for real: the
// collections' add members put a new element into the collection they were
// called on and answer its index, and a series has one point for each value
// of its data text ("1,2,3" has three).
#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_charts.h"

using namespace standin;

namespace {

constexpr const char* kSeriesType = "Zorvex.Velto.Charts.Series";
constexpr const char* kSeries = api::Charts::Series::delegate;
constexpr const char* kSeriesList = api::Charts::SeriesCollection::delegate;
constexpr const char* kTrendlines = api::Charts::TrendlineCollection::delegate;
constexpr const char* kPoints = api::Charts::ChartPointCollection::delegate;

int32_t value_count(const PyStringArg* text) {
    std::optional<std::string> values = text_of(text);
    if (!values || values->empty()) return 0;
    int32_t count = 1;
    for (char c : *values) count += c == ',';
    return count;
}

void set_values(const ClrObject& series, const PyStringArg* values) {
    set_string(&series, "Values", values);
    ClrHandle points = get_child(&series, "Points", "Zorvex.Velto.Charts.ChartPointCollection");
    if (ClrObject* p = object_of(points)) set_int(p, "Count", value_count(values));
    free_handle(points);
}

void series_set_values(ClrHandle self, const PyStringArg* values) {
    if (call_watched() && enter(kSeries, api::Charts::Series::set_Values::member, {show_handle(self), show(values)})) return;
    if (ClrObject* series = require_object(self)) set_values(*series, values);
}

int32_t add_series(ClrHandle self, const PyStringArg* area) {
    return append_new_element(self, kSeriesType, [&](ClrObject& series) { set_values(series, area); });
}
int32_t series_add_000(ClrHandle self, const PyStringArg* area, bool vertical) {
    if (call_watched() && enter(kSeriesList, api::Charts::SeriesCollection::Add_000::member, {show_handle(self), show(area), show_bool(vertical)})) return 0;
    return add_series(self, area);
}
int32_t series_add_001(ClrHandle self, const PyStringArg* area, bool vertical, bool labels) {
    if (call_watched() &&
        enter(kSeriesList, api::Charts::SeriesCollection::Add_001::member, {show_handle(self), show(area), show_bool(vertical), show_bool(labels)}))
        return 0;
    return add_series(self, area);
}
int32_t series_add_r1c1(ClrHandle self, const PyStringArg* area, bool vertical) {
    if (call_watched() && enter(kSeriesList, api::Charts::SeriesCollection::AddR1C1_000::member, {show_handle(self), show(area), show_bool(vertical)}))
        return 0;
    return add_series(self, area);
}

// A trend line's kind is chosen when it is added, and only then.
int32_t add_trendline(ClrHandle self, int32_t type, const PyStringArg* name) {
    return append_new_element(self, "Zorvex.Velto.Charts.Trendline", [&](ClrObject& line) {
        set_int(&line, "Type", type);
        set_string(&line, "Name", name);
    });
}
int32_t trendline_add_000(ClrHandle self, int32_t type) {
    if (call_watched() && enter(kTrendlines, api::Charts::TrendlineCollection::Add_000::member, {show_handle(self), show_int(type)})) return 0;
    return add_trendline(self, type, nullptr);
}
int32_t trendline_add_001(ClrHandle self, int32_t type, const PyStringArg* name) {
    if (call_watched() && enter(kTrendlines, api::Charts::TrendlineCollection::Add_001::member, {show_handle(self), show_int(type), show(name)})) return 0;
    return add_trendline(self, type, name);
}

// The wrapper hands negative indices on unchanged: they are checked here.
int32_t point_item(ClrHandle self, int32_t index, ClrHandle* element) {
    if (call_watched() && enter(kPoints, api::Charts::ChartPointCollection::btp_SqGetItem::member, {show_handle(self), show_int(index)})) return 1;
    int32_t steered = 0;
    if (take_answer(std::string(kPoints) + ".btp_SqGetItem", steered)) return steered;
    ClrObject* points = require_object(self);
    if (!points) return 1;
    if (index < 0 || index >= get_int(points, "Count")) return 2;
    std::string item = "Point[" + std::to_string(index) + "]";
    *element = get_child(points, item.c_str(), "Zorvex.Velto.Charts.ChartPoint");
    return 0;
}

const Behaviour kEntries[] = {
    override<api::Charts::Series::set_Values>(series_set_values),
    override<api::Charts::SeriesCollection::Add_000>(series_add_000),
    override<api::Charts::SeriesCollection::Add_001>(series_add_001),
    override<api::Charts::SeriesCollection::AddR1C1_000>(series_add_r1c1),
    override<api::Charts::TrendlineCollection::Add_000>(trendline_add_000),
    override<api::Charts::TrendlineCollection::Add_001>(trendline_add_001),
    override<api::Charts::ChartPointCollection::btp_SqGetItem>(point_item),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
