// The charts of a sheet: a list of charts that each sheet keeps while it
// lives, and the chart members whose effect a script sees (its sheet, its
// place on the sheet's cells, which its shape holds, its data range, which
// makes its series, the axes a chart does not have). Everything else of a
// chart and of its frames, axes and options is the fallback behaviour: what
// was set is kept, and every sub-object keeps its identity.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../root/cell_views.h"
#include "../root/referenced_cells.h"
#include "chart_lists.h"
#include "../../engine/printed_pages.h"
#include "chart_places.h"
#include "series_ranges.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using api::Drawing::Shape;

// A sheet that goes takes its chart list along (the charts' identities go
// with the sheet's).
void forget_charts(const void* place) {
    std::lock_guard<std::mutex> lock(chart_lists().mutex);
    auto it = chart_lists().by_sheet.find(static_cast<const engine::Worksheet*>(place));
    if (it == chart_lists().by_sheet.end()) return;
    for (const auto& chart : it->second.charts) chart_lists().owners.erase(chart->id);
    chart_lists().by_sheet.erase(it);
}
size_t sheets_with_charts() {
    std::lock_guard<std::mutex> lock(chart_lists().mutex);
    return chart_lists().by_sheet.size();
}

// A chart's place is its shape's (Chart.ChartObject): the cells of its
// corners, its lower-right corner on the top left of its lower-right cell,
// and what the sheet's row heights and column widths make of them in
// pixels. Placing it anew sets the corners' offsets inside their cells to 0.
void check_corners(int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    if (!engine::on_sheet({r1, c1, r2, c2}) || r2 < r1 || c2 < c1)
        engine::fail(engine::exception_types::kArgumentOutOfRange, "The chart's corners do not make a placement on the sheet.");
}

// The shape's distance from the sheet's left and top edges and its size, in
// pixels.
void place_box(const ClrObject& shape, int64_t x, int64_t y, int64_t width, int64_t height) {
    for (const char* name : {kept<Shape::set_X>, kept<Shape::set_LeftToCorner>}) set_int(&shape, name, x);
    for (const char* name : {kept<Shape::set_Y>, kept<Shape::set_TopToCorner>}) set_int(&shape, name, y);
    set_int(&shape, kept<Shape::set_Width>, width);
    set_int(&shape, kept<Shape::set_Height>, height);
}

}  // namespace

namespace standin {

ChartLists& chart_lists() {
    static auto* c = new ChartLists;  // sheets may go in exit-time destructors
    return *c;
}

SheetCharts& chart_list_of(const engine::WorksheetPtr& sheet) {
    SheetCharts& list = chart_lists().by_sheet[sheet.get()];
    if (list.sheet.lock() != sheet) {
        for (const auto& chart : list.charts) chart_lists().owners.erase(chart->id);
        list.charts.clear();
        list.sheet = sheet;
    }
    return list;
}

ChartPlace place_of_chart(uint64_t chart) {
    std::lock_guard<std::mutex> lock(chart_lists().mutex);
    auto it = chart_lists().owners.find(chart);
    if (it == chart_lists().owners.end()) return {};
    return {it->second.book.lock(), it->second.sheet.lock()};
}

ChartPlace place_of_series_list(uint64_t collection) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        for (const auto& [id, owner] : chart_lists().owners) ids.push_back(id);
    }
    for (uint64_t id : ids)
        if (stored_child(id, kept<api::Charts::Chart::get_NSeries>) == collection) return place_of_chart(id);
    return {};
}

void place_chart(const ClrObject& chart, const engine::Vevad* grid, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    static const engine::Vevad* blank = new engine::Vevad;
    const engine::Vevad& g = grid ? *grid : *blank;
    ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
    const std::pair<const char*, int64_t> place[] = {
        {kept<Shape::set_UpperLeftRow>, r1},  {kept<Shape::set_UpperLeftColumn>, c1},
        {kept<Shape::set_LowerRightRow>, r2}, {kept<Shape::set_LowerRightColumn>, c2},
        {kept<Shape::set_UpperDeltaX>, 0}, {kept<Shape::set_UpperDeltaY>, 0},
        {kept<Shape::set_LowerDeltaX>, 0}, {kept<Shape::set_LowerDeltaY>, 0}, {kept<Shape::set_Left>, 0}, {kept<Shape::set_Top>, 0},
    };
    if (ClrObject* shape = object_of(handle)) {
        for (const auto& [name, value] : place) set_int(shape, name, value);
        measure_chart(*shape, g);
    }
    free_handle(handle);
}

void measure_chart(const ClrObject& shape, const engine::Vevad& grid) {
    auto at = [&](const char* name) { return int32_t(get_int(&shape, name)); };
    const int32_t r1 = at(kept<Shape::get_UpperLeftRow>), c1 = at(kept<Shape::get_UpperLeftColumn>);
    const int32_t r2 = at(kept<Shape::get_LowerRightRow>), c2 = at(kept<Shape::get_LowerRightColumn>);
    set_int(&shape, kept<Shape::get_ActualLowerRightRow>, r2);
    place_box(shape, lines_in_pixels(grid, false, 0, c1), lines_in_pixels(grid, true, 0, r1),
              lines_in_pixels(grid, false, c1, c2 - c1), lines_in_pixels(grid, true, r1, r2 - r1));
}

}  // namespace standin

namespace {

// ---- the chart's data -------------------------------------------------------------------
// A data range replaces the chart's series with one per column (vertical)
// or per row of its cells, named and categorised by a header row and
// column that hold text.
// The series of a data range, read from the cells of the chart's place
// before anything of the chart changes; without an orientation, series run
// along the longer side of the cells.
std::vector<SeriesPart> parts_of(const PyStringArg* area, std::optional<bool> vertical, const ChartPlace& place) {
    const std::optional<std::string> text = text_of(area);
    if (!text) return {};
    const engine::WorksheetPtr sheet = sheet_named_by(*text, place.book.get(), place.sheet);
    if (!vertical) {
        const size_t down = series_parts(*text, true, false, sheet.get()).size();
        vertical = down <= series_parts(*text, false, false, sheet.get()).size();
    }
    return series_parts(*text, *vertical, true, sheet.get());
}

// The series collection's category data is theirs, or none.
void plot(const ClrObject& chart, const PyStringArg* area, const std::vector<SeriesPart>& parts) {
    set_string(&chart, kDataRange, area);
    ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_NSeries>, api::Charts::SeriesCollection::name);
    const ClrObject* collection = object_of(handle);
    std::unique_ptr<ElementList> list = collection ? element_list_of(object_of(handle)) : nullptr;
    const std::u16string categories = to_utf16(parts.empty() ? std::string() : parts[0].categories);
    const PyStringArg category_text{static_cast<int32_t>(categories.size()), 2, categories.data()};
    if (collection)
        set_string(collection, kept<api::Charts::SeriesCollection::set_CategoryData>, categories.empty() ? nullptr : &category_text);
    free_handle(handle);
    if (!list) return;
    while (list->count() > 0)
        if (!list->erase(list->count() - 1)) throw PythonErrorPending{};
    append_series(*list, parts);
}

int32_t add_chart(const ChartsObject& c, int32_t type, int32_t top, int32_t left, int32_t bottom, int32_t right,
                  const PyStringArg* data_range, std::optional<bool> vertical = std::nullopt) {
    check_corners(top, left, bottom, right);
    const std::vector<SeriesPart> parts = data_range ? parts_of(data_range, vertical, {c.book, c.sheet}) : std::vector<SeriesPart>{};
    auto chart = std::make_unique<ClrObject>(kChartType);
    tie_identity(chart->id, sheet_identity(c.sheet, &c.book));  // what is set on it goes with the sheet
    set_int(chart.get(), kept<api::Charts::Chart::set_Type>, type);
    place_chart(*chart, &c.sheet->vevad(), top, left, bottom, right);
    ClrObject* made = chart.get();
    int32_t at = 0;
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        SheetCharts& list = chart_list_of(c.sheet);
        chart_lists().owners[chart->id] = {c.book, c.sheet};
        list.charts.push_back(std::move(chart));
        at = static_cast<int32_t>(list.charts.size() - 1);
    }
    if (data_range) plot(*made, data_range, parts);
    return at;
}

// New handles of the sheet's charts as they are now.
struct ChartElements {
    explicit ChartElements(const ChartsObject& c) {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        for (const auto& chart : chart_list_of(c.sheet).charts) ids.push_back(chart->id);
    }
    int32_t size() const { return static_cast<int32_t>(ids.size()); }
    ClrHandle operator()(int32_t i) const {
        ClrObject prototype(kChartType);
        prototype.id = ids[i];
        return alias(&prototype);
    }
    std::vector<uint64_t> ids;
};

// An engine failure becomes its .NET exception, and `fallback` the answer.
template <class T, class R, class F>
R on(T* object, R fallback, F&& operation) {
    return answer(fallback, [&] { return operation(*object); });
}

// ---- Worksheet.Charts ---------------------------------------------------------
ClrHandle sheet_charts(SheetObject* object) {
    return on(object, ClrHandle(nullptr), [](SheetObject& s) {
        return new_handle(new ChartsObject(s.book, s.sheet));
    });
}

// ---- ChartCollection --------------------------------------------------------------
int32_t add_000(ChartsObject* object, int32_t type, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    return on(object, 0, [&](ChartsObject& c) { return add_chart(c, type, r1, c1, r2, c2, nullptr); });
}
int32_t add_001(ChartsObject* object, int32_t type, const PyStringArg* range, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    return on(object, 0,
                            [&](ChartsObject& c) { return add_chart(c, type, r1, c1, r2, c2, range); });
}
// A chart made from a template: the stand-in reads no template, so it takes
// the bytes only as a sign that there is one.
int32_t add_002(ChartsObject* object, const PyBytesArg* data, const PyStringArg* range, bool vertical, int32_t r1, int32_t c1,
                int32_t r2, int32_t c2) {
    return on(object, 0,
                            [&](ChartsObject& c) {
                                if (!data || data->length < 0) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'data')");
                                return add_chart(c, 0, r1, c1, r2, c2, range, vertical);
                            });
}
int32_t add_003(ChartsObject* object, int32_t type, const PyStringArg* range, bool vertical, int32_t r1, int32_t c1, int32_t r2,
                int32_t c2) {
    return on(object, 0,
                            [&](ChartsObject& c) { return add_chart(c, type, r1, c1, r2, c2, range, vertical); });
}
// Left, top, width and height are in pixels, which the chart's shape keeps;
// its corners are the cells they fall in at 20 pixels a row and 64 a column,
// with the rest as the offsets of its upper-left corner.
int32_t add_floating(ChartsObject* object, int32_t type, int32_t left, int32_t top, int32_t width, int32_t height) {
    return on(object, 0,
                            [&](ChartsObject& c) {
                                // Summed in 64 bits: the far edges of a box near the end of 32 bits
                                // lie far beyond the sheet, which the corners refuse.
                                auto line = [](int64_t pixels, int64_t per_line) {
                                    return int32_t(std::clamp<int64_t>(pixels / per_line, INT32_MIN, INT32_MAX));
                                };
                                const int32_t at = add_chart(c, type, line(top, 20), line(left, 64), line(int64_t(top) + height, 20),
                                                             line(int64_t(left) + width, 64), nullptr);
                                ClrHandle chart = ChartElements(c)(at);
                                ClrHandle shape = get_child(object_of(chart), kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
                                place_box(*object_of(shape), left, top, width, height);
                                set_int(object_of(shape), kept<Shape::set_Left>, left % 64);
                                set_int(object_of(shape), kept<Shape::set_Top>, top % 20);
                                free_handle(shape);
                                free_handle(chart);
                                return at;
                            });
}
ClrHandle get_by_index(ChartsObject* object, int32_t index) {
    return on(object, ClrHandle(nullptr), [&](ChartsObject& c) {
        ChartElements elements(c);
        if (index < 0 || index >= elements.size())
            engine::fail(engine::exception_types::kArgumentOutOfRange, "Index was out of range. (Parameter 'index')");
        return elements(index);
    });
}
// An unknown name gives no chart, not an exception.
ClrHandle get_by_name(ChartsObject* object, const PyStringArg* name) {
    std::string wanted;
    return on(object, ClrHandle(nullptr), [&](ChartsObject& c) {
        if (!require_text(name, "name", wanted)) throw PythonErrorPending{};
        ChartElements elements(c);
        std::u16string units = to_utf16(wanted);
        for (int32_t i = 0; i < elements.size(); ++i) {
            ClrHandle chart = elements(i);
            std::u16string name;
            if (get_text(object_of(chart), kept<api::Charts::Chart::get_Name>, name) && name == units) return chart;
            free_handle(chart);
        }
        return ClrHandle(nullptr);
    });
}
// ---- Chart --------------------------------------------------------------------------------
ClrHandle chart_sheet(ClrObject* object) {
    return on(object, ClrHandle(nullptr), [](ClrObject& chart) {
        ChartOwner owner;
        {
            std::lock_guard<std::mutex> lock(chart_lists().mutex);
            auto it = chart_lists().owners.find(chart.id);
            if (it != chart_lists().owners.end()) owner = it->second;
        }
        auto book = owner.book.lock();
        auto sheet = owner.sheet.lock();
        return book && sheet ? new_handle(new SheetObject(book, sheet)) : ClrHandle(nullptr);
    });
}

// The stand-in draws no secondary or series axes: a chart has none.
ClrHandle absent_axis(ClrObject*) { return nullptr; }

void move(ClrObject* object, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    on(object, 0, [&](ClrObject& chart) {
        check_corners(r1, c1, r2, c2);
        std::shared_ptr<engine::Worksheet> sheet;
        {
            std::lock_guard<std::mutex> lock(chart_lists().mutex);
            auto it = chart_lists().owners.find(chart.id);
            if (it != chart_lists().owners.end()) sheet = it->second.sheet.lock();
        }
        place_chart(chart, sheet ? &sheet->vevad() : nullptr, r1, c1, r2, c2);
        return 0;
    });
}

// The size of its shape in pixels.
void actual_size(ClrObject* object, ShlSizeObject* out) {
    on(object, 0, [&](ClrObject& chart) {
        ClrHandle shape = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
        if (ClrObject* object = object_of(shape)) {
            out->width = static_cast<int32_t>(get_int(object, kept<Shape::get_Width>));
            out->height = static_cast<int32_t>(get_int(object, kept<Shape::get_Height>));
        }
        free_handle(shape);
        return 0;
    });
}

ClrPyObject data_range(ClrObject* object) {
    return on(object, ClrPyObject(nullptr),
                         [](ClrObject& chart) { return get_string(&chart, kDataRange); });
}
void set_data_range(ClrObject* object, const PyStringArg* area, bool vertical) {
    on(object, 0, [&](ClrObject& chart) {
        plot(chart, area, parts_of(area, vertical, place_of_chart(chart.id)));
        return 0;
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::Worksheet::get_Charts, sheet_charts>(),
    logged<api::Charts::ChartCollection::Add_000, add_000>(),
    logged<api::Charts::ChartCollection::Add_001, add_001>(),
    logged<api::Charts::ChartCollection::Add_002, add_002>(),
    logged<api::Charts::ChartCollection::Add_003, add_003>(),
    logged<api::Charts::ChartCollection::AddFloatingChart_000, add_floating>(),
    logged<api::Charts::ChartCollection::Get_000, get_by_index>(),
    logged<api::Charts::ChartCollection::Get_001, get_by_name>(),
    logged<api::Charts::Chart::get_Worksheet, chart_sheet>(),
    logged<api::Charts::Chart::get_SecondValueAxis, absent_axis>(),
    logged<api::Charts::Chart::get_SecondCategoryAxis, absent_axis>(),
    logged<api::Charts::Chart::get_SeriesAxis, absent_axis>(),
    logged<api::Charts::Chart::Move_000, move>(),
    logged<api::Charts::Chart::get_ActualChartSize, actual_size>(),
    logged<api::Charts::Chart::GetChartDataRange_000, data_range>(),
    logged<api::Charts::Chart::SetChartDataRange_000, set_data_range>(),
};

// ---- the sheet's charts as a typed list --------------------------------------------
// Charts are made by the collection's add members, so none can be stored or
// inserted; removing one deletes it from the sheet, and they can be reordered.
class ChartList : public ElementList {
public:
    explicit ChartList(ChartsObject& o) : object(o) {}
    std::string element_id() const override { return api::elements::Chart; }
    int32_t count() const override {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        return static_cast<int32_t>(chart_list_of(object.sheet).charts.size());
    }
    ClrHandle handle_at(int32_t i) const override { return ChartElements(object)(i); }
    bool put(int32_t, ClrHandle) override { return refuse(); }
    bool insert(int32_t, ClrHandle) override { return refuse(); }
    bool erase(int32_t i) override {
        uint64_t gone;
        {
            std::lock_guard<std::mutex> lock(chart_lists().mutex);
            auto& list = chart_list_of(object.sheet).charts;
            gone = list[size_t(i)]->id;
            chart_lists().owners.erase(gone);
            list.erase(list.begin() + i);
        }
        untie_identity(gone, sheet_identity(object.sheet, nullptr));
        return true;
    }
    bool arrange(const std::vector<int32_t>& order) override {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        auto& list = chart_list_of(object.sheet).charts;
        std::vector<std::unique_ptr<ClrObject>> arranged;
        for (int32_t k : order) arranged.push_back(std::move(list[size_t(k)]));
        list.swap(arranged);
        return true;
    }
    std::string sort_key(int32_t i) const override {
        char key[32];
        std::snprintf(key, sizeof key, "%020llu", static_cast<unsigned long long>(ChartElements(object).ids[size_t(i)]));
        return key;
    }

private:
    static bool refuse() {
        raise_exception(engine::exception_types::kNotSupported,
                        "A chart is placed on a sheet by the chart collection's add members; it cannot be stored.");
        return false;
    }
    ChartsObject& object;
};

// A chart prints with its sheet: the list of a sheet that went, whose
// address this one took, is not this sheet's.
std::string charts_drawn(const engine::Worksheet& sheet) {
    std::lock_guard<std::mutex> lock(chart_lists().mutex);
    const auto it = chart_lists().by_sheet.find(&sheet);
    const bool drawn = it != chart_lists().by_sheet.end() && it->second.sheet.lock().get() == &sheet && !it->second.charts.empty();
    return drawn ? "a chart" : "";
}

struct Registrar {
    Registrar() {
        engine::add_drawing_reader(charts_drawn);
        std::vector<Behaviour> entries(kEntries);
        Lists<api::Charts::ChartCollection>::add_to(entries);
        Lists<api::Charts::ChartCollection>::add_capacity_to(entries);
        register_behaviour(entries);
        register_element_list_adapter([](ClrObject* o) -> std::unique_ptr<ElementList> {
            if (auto* c = dynamic_cast<ChartsObject*>(o)) return std::make_unique<ChartList>(*c);
            return nullptr;
        });
        add_place_keeper({&forget_charts, &sheets_with_charts});
    }
} g_registrar;

}  // namespace
