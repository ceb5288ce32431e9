// The series of a chart and the trend lines of a series, held for real: the
// collections' add members put new elements into the collection they were
// called on and answer the index of the first, a block of cells giving a
// series per column or row, and a series has one point for each value of
// its data reference ("1,2,3" has three, "B1:B12" twelve).
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/lists.h"
#include "../root/referenced_cells.h"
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

void count_points(const ClrObject& series, int64_t count) {
    ClrHandle points = get_child(&series, kept<Series::get_Points>, ChartPointCollection::name);
    if (ClrObject* p = object_of(points)) set_int(p, kept<ChartPointCollection::get_Count>, count);
    free_handle(points);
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

// A text set on one of these properties, kept as the series reads it.
void keep_text(const ClrObject& object, const char* property, const std::optional<std::string>& text) {
    if (!text) return set_string(&object, property, nullptr);
    with_text(*text, [&](const PyStringArg* arg) { set_string(&object, property, arg); });
}

// The sheet a data text of a series collection names: through the chart
// that holds the collection; none where no chart does.
engine::WorksheetPtr sheet_of_text(uint64_t collection, const std::string& text) {
    const ChartPlace place = collection ? place_of_series_list(collection) : ChartPlace{};
    return sheet_named_by(text, place.book.get(), place.sheet);
}

// A data text given to a series or its collection (null: none), read as
// add reads it, or refused as the member named.
std::optional<SeriesData> read_data(const PyStringArg* value, uint64_t collection, const std::string& member) {
    check_reference_text(value, member);
    const std::optional<std::string> text = text_of(value);
    if (!text) return std::nullopt;
    return series_data(*text, sheet_of_text(collection, *text).get());
}

std::optional<std::string> text_in(const std::optional<SeriesData>& data) {
    return data ? std::optional<std::string>(data->text) : std::nullopt;
}

void series_set_values(ClrObject* series, const PyStringArg* values) {
    answer_void([&] {
        const std::optional<SeriesData> data = read_data(values, holder_of(series->id), member_name<Series::set_Values>());
        keep_text(*series, kept<Series::set_Values>, text_in(data));
        count_points(*series, data ? data->count : 0);
    });
}

// The x values and bubble sizes of a series.
template <class Key>
void series_set_data(ClrObject* series, const PyStringArg* value) {
    answer_void([&] {
        keep_text(*series, kept<Key>, text_in(read_data(value, holder_of(series->id), member_name<Key>())));
    });
}

// The category data of a collection is the x values of every series in it,
// those added later included.
std::optional<std::string> category_data_of(uint64_t collection) {
    const std::optional<std::u16string> text = stored_text(collection, kept<SeriesCollection::get_CategoryData>);
    return text ? std::optional<std::string>(text_of(*text)) : std::nullopt;
}

void set_category_data(ClrObject* collection, const PyStringArg* value) {
    answer_void([&] {
        const std::optional<std::string> text =
            text_in(read_data(value, collection->id, member_name<SeriesCollection::set_CategoryData>()));
        keep_text(*collection, kept<SeriesCollection::set_CategoryData>, text);
        const std::unique_ptr<ElementList> list = element_list_of(collection);
        for (uint64_t id : list ? identities(*list) : std::vector<uint64_t>{}) {
            ClrObject series(Series::name);
            series.id = id;
            if (id) keep_text(series, kept<Series::set_XValues>, text);
        }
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
// book when asked to; a series with no categories of its own takes the
// collection's category data.
int32_t add_series(ClrHandle self, const PyStringArg* area, bool vertical, bool labels) {
    const ClrObject* collection = peek_object(self);
    const uint64_t id = collection ? collection->id : 0;
    const std::optional<std::string> text = text_of(area);
    if (!text)
        return append_new_element(self, Series::name, [&](ClrObject& series) {
            keep_text(series, kept<Series::set_Values>, std::nullopt);
            count_points(series, 0);
            if (const std::optional<std::string> categories = category_data_of(id))
                keep_text(series, kept<Series::set_XValues>, categories);
        });
    return answer(0, [&] {
        // Read before anything is added: a range that cannot be read adds nothing.
        std::vector<SeriesPart> parts = series_parts(*text, vertical, labels, sheet_of_text(id, *text).get());
        const std::optional<std::string> categories = category_data_of(id);
        for (SeriesPart& part : parts)
            if (part.categories.empty() && categories) part.categories = *categories;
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
    logged<Series::set_XValues, series_set_data<Series::set_XValues>>(),
    logged<Series::set_BubbleSizes, series_set_data<Series::set_BubbleSizes>>(),
    logged<Series::set_Name, series_set_name>(),
    logged<SeriesCollection::set_CategoryData, set_category_data>(),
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
    const std::string text = values ? text_of(*values) : std::string();
    // Only whole lines read their sheet, which takes a search of the charts.
    const engine::WorksheetPtr sheet = names_whole_lines(text) ? sheet_of_text(holder_of(series), text) : nullptr;
    count_points(object, value_count(text, sheet.get()));
}

int32_t append_series(ElementList& list, const std::vector<SeriesPart>& parts) {
    int32_t first = list.count();
    for (const SeriesPart& part : parts)
        append_constructed(list, Series::name, [&](ClrObject* series) {
            keep_text(*series, kept<Series::set_Values>, part.values);
            count_points(*series, part.count);
            if (!part.categories.empty()) keep_text(*series, kept<Series::set_XValues>, part.categories);
            if (part.name) keep_text(*series, kept<Series::set_Name>, *part.name);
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
