// The series of a chart and the trend lines of a series, held for real: the
// collections' add members put new elements into the collection they were
// called on and answer the index of the first, a block of cells giving a
// series per column or row, and a series has one point for each value of
// its data reference ("1,2,3" has three, "B1:B12" twelve).
#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/lists.h"
#include "../root/table_references.h"
#include "chart_places.h"
#include "keys/zorvex_velto_charts.h"
#include "series_ranges.h"

using namespace standin;

namespace {

using api::Charts::ChartPointCollection;
using api::Charts::Series;
using api::Charts::SeriesCollection;
using api::Charts::Trendline;
using api::Charts::TrendlineCollection;

// The points of a series, one per index, made on first read.
constexpr PrivateSlot kPoint("Point");

void count_points(const ClrObject& series, const std::optional<std::string>& values) {
    ClrHandle points = get_child(&series, kept<Series::get_Points>, ChartPointCollection::name);
    if (ClrObject* p = object_of(points))
        set_int(p, kept<ChartPointCollection::get_Count>, values ? value_count(*values) : 0);
    free_handle(points);
}

void set_values(const ClrObject& series, const PyStringArg* values) {
    set_string(&series, kept<Series::set_Values>, values);
    count_points(series, text_of(values));
}

// The values a series plots are its points.
int32_t count_of_data_values(ClrObject* series) {
    return answer(0, [&] {
        ClrHandle points = get_child(series, kept<Series::get_Points>, ChartPointCollection::name);
        const ClrObject* p = object_of(points);
        const int64_t count = p ? get_int(p, kept<ChartPointCollection::get_Count>) : 0;
        free_handle(points);
        return static_cast<int32_t>(count);
    });
}

template <class F>
void with_text(const std::string& text, F&& use) {
    const std::u16string units = to_utf16(text);
    const PyStringArg arg{static_cast<int32_t>(units.size()), 2, units.data()};
    use(&arg);
}

void series_set_values(ClrObject* series, const PyStringArg* values) {
    answer_void([&] {
        check_reference_text(values, member_name<Series::set_Values>());
        set_values(*series, values);
    });
}

// A name that starts with '=' refers to the cell that holds it; any other
// is the name itself, brackets and all.
void series_set_name(ClrObject* series, const PyStringArg* name) {
    answer_void([&] {
        const std::optional<std::string> text = text_of(name);
        if (text && !text->empty() && text->front() == '=') engine::refuse_unread_formula(*text, member_name<Series::set_Name>());
        set_string(series, kept<Series::set_Name>, name);
    });
}

// The series of the data reference, labelled from the cells of the chart's
// book when asked to.
int32_t add_series(ClrHandle self, const PyStringArg* area, bool vertical, bool labels) {
    const std::optional<std::string> text = text_of(area);
    if (!text) return append_new_element(self, Series::name, [&](ClrObject& series) { set_values(series, area); });
    return answer(0, [&] {
        const ClrObject* collection = peek_object(self);
        const ChartPlace place = collection ? place_of_series_list(collection->id) : ChartPlace{};
        const engine::WorksheetPtr sheet = sheet_named_by(*text, place.book.get(), place.sheet);
        // Read before anything is added: a range that cannot be read adds nothing.
        const std::vector<SeriesPart> parts = series_parts(*text, vertical, labels, sheet.get());
        std::unique_ptr<ElementList> list = element_list_of(self);
        if (!list) throw PythonErrorPending{};
        return parts.empty() ? list->count() : append_series(*list, parts);
    });
}
int32_t series_add(ClrHandle self, const PyStringArg* area, bool vertical) { return add_series(self, area, vertical, false); }
int32_t series_add_labelled(ClrHandle self, const PyStringArg* area, bool vertical, bool labels) {
    return add_series(self, area, vertical, labels);
}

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
    std::string item = keyed_slot(kPoint, std::to_string(index));
    *element = get_child(points, item.c_str(), api::Charts::ChartPoint::name);
    return 0;
}

const std::vector<Behaviour> kEntries = {
    logged<Series::set_Values, series_set_values>(),
    logged<Series::get_CountOfDataValues, count_of_data_values>(),
    logged<Series::set_XValues, set_reference_text<Series::set_XValues>>(),
    logged<Series::set_BubbleSizes, set_reference_text<Series::set_BubbleSizes>>(),
    logged<Series::set_Name, series_set_name>(),
    logged<SeriesCollection::set_CategoryData, set_reference_text<SeriesCollection::set_CategoryData>>(),
    logged<SeriesCollection::set_SecondCategoryData, set_reference_text<SeriesCollection::set_SecondCategoryData>>(),
    logged<SeriesCollection::Add_000, series_add>(),
    logged<SeriesCollection::Add_001, series_add_labelled>(),
    logged<SeriesCollection::AddR1C1_000, series_add>(),
    logged<TrendlineCollection::Add_000, trendline_add_000>(),
    logged<TrendlineCollection::Add_001, add_trendline>(),
    logged<ChartPointCollection::btp_SqGetItem, point_item, 1>(),
};

}  // namespace

namespace standin {

void recount_points(uint64_t series) {
    ClrObject object(Series::name);
    object.id = series;
    const std::optional<std::u16string> values = stored_text(series, kept<Series::get_Values>);
    count_points(object, values ? std::optional<std::string>(text_of(*values)) : std::nullopt);
}

int32_t append_series(ElementList& list, const std::vector<SeriesPart>& parts) {
    int32_t first = list.count();
    for (const SeriesPart& part : parts)
        append_constructed(list, Series::name, [&](ClrObject* series) {
            with_text(part.values, [&](const PyStringArg* text) { set_values(*series, text); });
            if (!part.categories.empty())
                with_text(part.categories, [&](const PyStringArg* text) { set_string(series, kept<Series::set_XValues>, text); });
            if (part.name)
                with_text(*part.name, [&](const PyStringArg* text) { set_string(series, kept<Series::set_Name>, text); });
        });
    return first;
}

}  // namespace standin

namespace {

struct Registrar {
    Registrar() {
        register_behaviour(kEntries);
        // A series belongs to its chart: it stands in one chart's list, once.
        register_admission(api::Charts::SeriesCollection::name, nullptr);
    }
} g_registrar;

}  // namespace
