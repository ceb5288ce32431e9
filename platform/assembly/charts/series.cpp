// The series of a chart and the trend lines of a series, held for real: the
// collections' add members put a new element into the collection they were
// called on and answer its index, and a series has one point for each value
// of its data text ("1,2,3" has three).
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_charts.h"

using namespace standin;

namespace {

using api::Charts::ChartPointCollection;
using api::Charts::Series;
using api::Charts::SeriesCollection;
using api::Charts::Trendline;
using api::Charts::TrendlineCollection;

int32_t value_count(const PyStringArg* text) {
    std::optional<std::string> values = text_of(text);
    if (!values || values->empty()) return 0;
    int32_t count = 1;
    for (char c : *values) count += c == ',';
    return count;
}

void set_values(const ClrObject& series, const PyStringArg* values) {
    set_string(&series, kept<Series::set_Values>, values);
    ClrHandle points = get_child(&series, kept<Series::get_Points>, ChartPointCollection::name);
    if (ClrObject* p = object_of(points)) set_int(p, kept<ChartPointCollection::get_Count>, value_count(values));
    free_handle(points);
}

void series_set_values(ClrObject* series, const PyStringArg* values) { set_values(*series, values); }

int32_t add_series(ClrHandle self, const PyStringArg* area) {
    return append_new_element(self, Series::name, [&](ClrObject& series) { set_values(series, area); });
}
int32_t series_add(ClrHandle self, const PyStringArg* area, bool) { return add_series(self, area); }
int32_t series_add_labelled(ClrHandle self, const PyStringArg* area, bool, bool) { return add_series(self, area); }

// A trend line's kind is chosen when it is added, and only then.
int32_t add_trendline(ClrHandle self, int32_t type, const PyStringArg* name) {
    return append_new_element(self, Trendline::name, [&](ClrObject& line) {
        set_int(&line, kept<Trendline::get_Type>, type);
        set_string(&line, kept<Trendline::set_Name>, name);
    });
}
int32_t trendline_add_000(ClrHandle self, int32_t type) { return add_trendline(self, type, nullptr); }

// The wrapper hands negative indices on unchanged: they are checked here.
// Refused or steered, an indexer answers its status, not the row's null.
int32_t point_item(ClrObject* points, int32_t index, ClrHandle* element) {
    int32_t steered = 0;
    if (take_answer<ChartPointCollection::btp_SqGetItem>(steered)) return steered;
    if (index < 0 || index >= get_int(points, kept<ChartPointCollection::get_Count>)) return 2;
    std::string item = "Point[" + std::to_string(index) + "]";
    *element = get_child(points, item.c_str(), api::Charts::ChartPoint::name);
    return 0;
}

const Behaviour kEntries[] = {
    logged<Series::set_Values, series_set_values>(),
    logged<SeriesCollection::Add_000, series_add>(),
    logged<SeriesCollection::Add_001, series_add_labelled>(),
    logged<SeriesCollection::AddR1C1_000, series_add>(),
    logged<TrendlineCollection::Add_000, trendline_add_000>(),
    logged<TrendlineCollection::Add_001, add_trendline>(),
    logged<ChartPointCollection::btp_SqGetItem, point_item, 1>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
