// The charts of a sheet: a list of charts that each sheet keeps while it
// lives, the chart members whose effect a script sees (its sheet, its place
// on the sheet's cells, which its shape holds, its data range and its
// series' references, which follow the cells, the axes a chart does not
// have) and its export to an image or a PDF, written to a path or through a
// Python stream. Everything else of a chart and of its frames, axes and
// options is the generic behaviour: what was set is kept, and every
// sub-object keeps its identity.
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/formula_references.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../core/list_members.h"
#include "../generic/lists.h"
#include "../root/sheet_members.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

constexpr const char* kSheet = api::Worksheet::delegate;
constexpr const char* kCharts = api::Charts::ChartCollection::delegate;
constexpr const char* kChart = api::Charts::Chart::delegate;
constexpr const char* kChartType = api::Charts::Chart::name;
constexpr const char* kChartShapeType = api::Drawing::ChartShape::name;


// The charts of one sheet, by identity; the prototypes are never handed
// out, each read makes a new handle of the same chart.
struct SheetCharts {
    std::weak_ptr<engine::Worksheet> sheet;
    std::vector<std::unique_ptr<ClrObject>> charts;
};

struct ChartOwner {
    std::weak_ptr<engine::Workbook> book;
    std::weak_ptr<engine::Worksheet> sheet;
};

struct Charts {
    std::mutex mutex;
    std::map<const engine::Worksheet*, SheetCharts> by_sheet;
    std::map<uint64_t, ChartOwner> owners;
};

Charts& charts() {
    static auto* c = new Charts;  // sheets may go in exit-time destructors
    return *c;
}

// A sheet that goes takes its chart list along (the charts' identities go
// with the sheet's).
void forget_charts(const void* place) {
    std::lock_guard<std::mutex> lock(charts().mutex);
    auto it = charts().by_sheet.find(static_cast<const engine::Worksheet*>(place));
    if (it == charts().by_sheet.end()) return;
    for (const auto& chart : it->second.charts) charts().owners.erase(chart->id);
    charts().by_sheet.erase(it);
}
size_t sheets_with_charts() {
    std::lock_guard<std::mutex> lock(charts().mutex);
    return charts().by_sheet.size();
}

// The chart list of a live sheet; a list left behind by a sheet that is gone
// (and whose address a new sheet now has) starts afresh.
SheetCharts& list_of(const engine::WorksheetPtr& sheet) {
    SheetCharts& list = charts().by_sheet[sheet.get()];
    if (list.sheet.lock() != sheet) {
        for (const auto& chart : list.charts) charts().owners.erase(chart->id);
        list.charts.clear();
        list.sheet = sheet;
    }
    return list;
}

// ---- the chart's place -------------------------------------------------------------------
// A chart's place is its shape's (Chart.ChartObject): the cells of its
// corners, its lower-right corner on the top left of its lower-right cell,
// and what the sheet's row heights and column widths make of them in
// pixels. Placing it anew sets the corners' offsets inside their cells to 0.
void check_corners(int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    if (r1 < 0 || c1 < 0 || r2 < r1 || c2 < c1)
        engine::fail("System.ArgumentOutOfRangeException", "The chart's corners do not make a placement on the sheet.");
}

// The shape's distance from the sheet's left and top edges and its size, in
// pixels.
void place_box(const ClrObject& shape, int64_t x, int64_t y, int64_t width, int64_t height) {
    for (const char* name : {"X", "LeftToCorner"}) set_int(&shape, name, x);
    for (const char* name : {"Y", "TopToCorner"}) set_int(&shape, name, y);
    set_int(&shape, "Width", width);
    set_int(&shape, "Height", height);
}

// `grid`: the chart's sheet's, or null for a chart that no sheet holds,
// which is measured in the standard sizes.
void place_chart(const ClrObject& chart, const engine::Vevad* grid, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    static const engine::Vevad* blank = new engine::Vevad;
    const engine::Vevad& g = grid ? *grid : *blank;
    ClrHandle handle = get_child(&chart, "ChartObject", kChartShapeType);
    const std::pair<const char*, int64_t> place[] = {
        {"UpperLeftRow", r1},  {"UpperLeftColumn", c1}, {"LowerRightRow", r2}, {"LowerRightColumn", c2},
        {"ActualLowerRightRow", r2}, {"UpperDeltaX", 0}, {"UpperDeltaY", 0}, {"LowerDeltaX", 0}, {"LowerDeltaY", 0},
        {"Left", 0}, {"Top", 0},
    };
    if (ClrObject* shape = object_of(handle)) {
        for (const auto& [name, value] : place) set_int(shape, name, value);
        place_box(*shape, lines_in_pixels(g, false, 0, c1), lines_in_pixels(g, true, 0, r1),
                  lines_in_pixels(g, false, c1, c2 - c1), lines_in_pixels(g, true, r1, r2 - r1));
    }
    free_handle(handle);
}

int32_t add_chart(const ChartsObject& c, int32_t type, int32_t top, int32_t left, int32_t bottom, int32_t right,
                  const PyStringArg* data_range) {
    check_corners(top, left, bottom, right);
    auto chart = std::make_unique<ClrObject>(kChartType);
    tie_identity(chart->id, sheet_identity(c.sheet, &c.book));  // what is set on it goes with the sheet
    set_int(chart.get(), "Type", type);
    place_chart(*chart, &c.sheet->vevad(), top, left, bottom, right);
    if (data_range) set_string(chart.get(), "ChartDataRange", data_range);
    std::lock_guard<std::mutex> lock(charts().mutex);
    SheetCharts& list = list_of(c.sheet);
    charts().owners[chart->id] = {c.book, c.sheet};
    list.charts.push_back(std::move(chart));
    return static_cast<int32_t>(list.charts.size() - 1);
}

// New handles of the sheet's charts as they are now.
struct ChartElements {
    explicit ChartElements(const ChartsObject& c) {
        std::lock_guard<std::mutex> lock(charts().mutex);
        for (const auto& chart : list_of(c.sheet).charts) ids.push_back(chart->id);
    }
    int32_t size() const { return static_cast<int32_t>(ids.size()); }
    ClrHandle operator()(int32_t i) const {
        ClrObject prototype(kChartType);
        prototype.id = ids[i];
        return alias(&prototype);
    }
    std::vector<uint64_t> ids;
};

template <class T, class R, class F>
R on(const char* type, const char* member, ClrHandle self, std::vector<std::string> args, R fallback, F&& operation) {
    args.insert(args.begin(), show_handle(self));
    if (call_watched() && enter(type, member, std::move(args))) return fallback;
    T* object = target<T>(self);
    if (!object) return fallback;
    return answer(fallback, [&] { return operation(*object); });
}

// ---- Worksheet.Charts ---------------------------------------------------------
ClrHandle sheet_charts(ClrHandle self) {
    return on<SheetObject>(kSheet, api::Worksheet::get_Charts::member, self, {}, ClrHandle(nullptr), [](SheetObject& s) {
        return new_handle(new ChartsObject(s.book, s.sheet));
    });
}

// ---- ChartCollection --------------------------------------------------------------
int32_t add_000(ClrHandle self, int32_t type, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::Add_000::member, self, {show_int(type), show_int(r1), show_int(c1), show_int(r2), show_int(c2)},
                            0, [&](ChartsObject& c) { return add_chart(c, type, r1, c1, r2, c2, nullptr); });
}
int32_t add_001(ClrHandle self, int32_t type, const PyStringArg* range, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::Add_001::member, self,
                            {show_int(type), show(range), show_int(r1), show_int(c1), show_int(r2), show_int(c2)}, 0,
                            [&](ChartsObject& c) { return add_chart(c, type, r1, c1, r2, c2, range); });
}
// A chart made from a template: the stand-in reads no template, so it takes
// the bytes only as a sign that there is one.
int32_t add_002(ClrHandle self, const PyBytesArg* data, const PyStringArg* range, bool vertical, int32_t r1, int32_t c1,
                int32_t r2, int32_t c2) {
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::Add_002::member, self,
                            {show(data), show(range), show_bool(vertical), show_int(r1), show_int(c1), show_int(r2), show_int(c2)}, 0,
                            [&](ChartsObject& c) {
                                if (!data || data->length < 0) engine::fail("System.ArgumentNullException", "Value cannot be null. (Parameter 'data')");
                                return add_chart(c, 0, r1, c1, r2, c2, range);
                            });
}
int32_t add_003(ClrHandle self, int32_t type, const PyStringArg* range, bool vertical, int32_t r1, int32_t c1, int32_t r2,
                int32_t c2) {
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::Add_003::member, self,
                            {show_int(type), show(range), show_bool(vertical), show_int(r1), show_int(c1), show_int(r2), show_int(c2)}, 0,
                            [&](ChartsObject& c) { return add_chart(c, type, r1, c1, r2, c2, range); });
}
// Left, top, width and height are in pixels, which the chart's shape keeps;
// its corners are the cells they fall in at 20 pixels a row and 64 a column,
// with the rest as the offsets of its upper-left corner.
int32_t add_floating(ClrHandle self, int32_t type, int32_t left, int32_t top, int32_t width, int32_t height) {
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::AddFloatingChart_000::member, self,
                            {show_int(type), show_int(left), show_int(top), show_int(width), show_int(height)}, 0,
                            [&](ChartsObject& c) {
                                const int32_t at = add_chart(c, type, top / 20, left / 64, (top + height) / 20, (left + width) / 64, nullptr);
                                ClrHandle chart = ChartElements(c)(at);
                                ClrHandle shape = get_child(object_of(chart), "ChartObject", kChartShapeType);
                                place_box(*object_of(shape), left, top, width, height);
                                set_int(object_of(shape), "Left", left % 64);
                                set_int(object_of(shape), "Top", top % 20);
                                free_handle(shape);
                                free_handle(chart);
                                return at;
                            });
}
ClrHandle get_by_index(ClrHandle self, int32_t index) {
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::Get_000::member, self, {show_int(index)}, ClrHandle(nullptr), [&](ChartsObject& c) {
        ChartElements elements(c);
        if (index < 0 || index >= elements.size())
            engine::fail("System.ArgumentOutOfRangeException", "Index was out of range. (Parameter 'index')");
        return elements(index);
    });
}
// An unknown name gives no chart, not an exception.
ClrHandle get_by_name(ClrHandle self, const PyStringArg* name) {
    std::string wanted;
    return on<ChartsObject>(kCharts, api::Charts::ChartCollection::Get_001::member, self, {show(name)}, ClrHandle(nullptr), [&](ChartsObject& c) {
        if (!require_text(name, "name", wanted)) throw PythonErrorPending{};
        ChartElements elements(c);
        std::u16string units = to_utf16(wanted);
        for (int32_t i = 0; i < elements.size(); ++i) {
            ClrHandle chart = elements(i);
            std::u16string name;
            if (get_text(object_of(chart), "Name", name) && name == units) return chart;
            free_handle(chart);
        }
        return ClrHandle(nullptr);
    });
}
// ---- Chart --------------------------------------------------------------------------------
ClrHandle chart_sheet(ClrHandle self) {
    return on<ClrObject>(kChart, api::Charts::Chart::get_Worksheet::member, self, {}, ClrHandle(nullptr), [](ClrObject& chart) {
        ChartOwner owner;
        {
            std::lock_guard<std::mutex> lock(charts().mutex);
            auto it = charts().owners.find(chart.id);
            if (it != charts().owners.end()) owner = it->second;
        }
        auto book = owner.book.lock();
        auto sheet = owner.sheet.lock();
        return book && sheet ? new_handle(new SheetObject(book, sheet)) : ClrHandle(nullptr);
    });
}

// The stand-in draws no secondary or series axes: a chart has none.
ClrHandle absent_axis(const char* member, ClrHandle self) {
    return on<ClrObject>(kChart, member, self, {}, ClrHandle(nullptr), [](ClrObject&) { return ClrHandle(nullptr); });
}
ClrHandle second_value_axis(ClrHandle self) { return absent_axis(api::Charts::Chart::get_SecondValueAxis::member, self); }
ClrHandle second_category_axis(ClrHandle self) { return absent_axis(api::Charts::Chart::get_SecondCategoryAxis::member, self); }
ClrHandle series_axis(ClrHandle self) { return absent_axis(api::Charts::Chart::get_SeriesAxis::member, self); }

void move(ClrHandle self, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    on<ClrObject>(kChart, api::Charts::Chart::Move_000::member, self, {show_int(r1), show_int(c1), show_int(r2), show_int(c2)}, 0, [&](ClrObject& chart) {
        check_corners(r1, c1, r2, c2);
        std::shared_ptr<engine::Worksheet> sheet;
        {
            std::lock_guard<std::mutex> lock(charts().mutex);
            auto it = charts().owners.find(chart.id);
            if (it != charts().owners.end()) sheet = it->second.sheet.lock();
        }
        place_chart(chart, sheet ? &sheet->vevad() : nullptr, r1, c1, r2, c2);
        return 0;
    });
}

// The size of its shape in pixels.
void actual_size(ClrHandle self, ShlSizeObject* out) {
    on<ClrObject>(kChart, api::Charts::Chart::get_ActualChartSize::member, self, {}, 0, [&](ClrObject& chart) {
        ClrHandle shape = get_child(&chart, "ChartObject", kChartShapeType);
        if (ClrObject* object = object_of(shape)) {
            out->width = static_cast<int32_t>(get_int(object, "Width"));
            out->height = static_cast<int32_t>(get_int(object, "Height"));
        }
        free_handle(shape);
        return 0;
    });
}

ClrPyObject data_range(ClrHandle self) {
    return on<ClrObject>(kChart, api::Charts::Chart::GetChartDataRange_000::member, self, {}, ClrPyObject(nullptr),
                         [](ClrObject& chart) { return get_string(&chart, "ChartDataRange"); });
}
void set_data_range(ClrHandle self, const PyStringArg* area, bool vertical) {
    on<ClrObject>(kChart, api::Charts::Chart::SetChartDataRange_000::member, self, {show(area), show_bool(vertical)}, 0, [&](ClrObject& chart) {
        set_string(&chart, "ChartDataRange", area);
        return 0;
    });
}

// ---- export ---------------------------------------------------------------------------------
// Small payloads that readers of the formats recognise by their first bytes.
enum class Format { Png, Jpeg, Pdf };

std::string payload(Format format) {
    switch (format) {
        case Format::Png:
            return std::string("\x89PNG\r\n\x1a\n", 8) + "stand-in chart";
        case Format::Jpeg:
            return std::string("\xff\xd8\xff\xe0", 4) + "stand-in chart" + std::string("\xff\xd9", 2);
        case Format::Pdf:
            return "%PDF-1.4\n% stand-in chart\n%%EOF\n";
    }
    return {};
}

Format image_format(int32_t image_type) {
    if (image_type == 6) return Format::Png;
    if (image_type == 5) return Format::Jpeg;
    engine::fail("System.NotSupportedException", "The stand-in renders charts as PNG or JPEG only.");
}

Format format_of_path(const std::string& path) {
    auto ends = [&](const char* suffix) {
        std::string s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".png")) return Format::Png;
    if (ends(".jpg") || ends(".jpeg")) return Format::Jpeg;
    engine::fail("System.NotSupportedException", "The stand-in renders charts as PNG or JPEG only.");
}

void write_path(const PyStringArg* file, Format format) { write_file(file, "fileName", payload(format)); }

void write_stream(const VariantArg* stream, Format format) { standin::write_stream(stream, payload(format)); }

template <class F>
void render(const char* member, ClrHandle self, std::vector<std::string> args, F&& operation) {
    on<ClrObject>(kChart, member, self, std::move(args), 0, [&](ClrObject&) {
        operation();
        return 0;
    });
}

void to_image_000(ClrHandle self, const PyStringArg* file) {
    render(api::Charts::Chart::ToImage_000::member, self, {show(file)}, [&] {
        std::string path;
        if (!require_text(file, "imageFile", path)) throw PythonErrorPending{};
        write_path(file, format_of_path(path));
    });
}
void to_image_001(ClrHandle self, const PyStringArg* file, int32_t type) {
    render(api::Charts::Chart::ToImage_001::member, self, {show(file), show_int(type)}, [&] { write_path(file, image_format(type)); });
}
void to_image_002(ClrHandle self, const PyStringArg* file, int64_t quality) {
    render(api::Charts::Chart::ToImage_002::member, self, {show(file), show_int(quality)}, [&] { write_path(file, Format::Jpeg); });
}
void to_image_003(ClrHandle self, const VariantArg* stream, int64_t quality) {
    render(api::Charts::Chart::ToImage_003::member, self, {show_collection(stream), show_int(quality)}, [&] { write_stream(stream, Format::Jpeg); });
}
void to_image_004(ClrHandle self, const VariantArg* stream, int32_t type) {
    render(api::Charts::Chart::ToImage_004::member, self, {show_collection(stream), show_int(type)}, [&] { write_stream(stream, image_format(type)); });
}
// The options' image type is not read: the stand-in renders them as PNG.
void to_image_005(ClrHandle self, const PyStringArg* file, ClrHandle options) {
    render(api::Charts::Chart::ToImage_005::member, self, {show(file), show_handle(options)}, [&] { write_path(file, Format::Png); });
}
void to_image_006(ClrHandle self, const VariantArg* stream, ClrHandle options) {
    render(api::Charts::Chart::ToImage_006::member, self, {show_collection(stream), show_handle(options)}, [&] { write_stream(stream, Format::Png); });
}
void to_pdf_000(ClrHandle self, const PyStringArg* file) {
    render(api::Charts::Chart::ToPdf_000::member, self, {show(file)}, [&] { write_path(file, Format::Pdf); });
}
void to_pdf_001(ClrHandle self, const PyStringArg* file, float width, float height, int32_t h, int32_t v) {
    render(api::Charts::Chart::ToPdf_001::member, self, {show(file), show_double(width), show_double(height), show_int(h), show_int(v)},
           [&] { write_path(file, Format::Pdf); });
}
void to_pdf_002(ClrHandle self, const VariantArg* stream) {
    render(api::Charts::Chart::ToPdf_002::member, self, {show_collection(stream)}, [&] { write_stream(stream, Format::Pdf); });
}
void to_pdf_003(ClrHandle self, const VariantArg* stream, float width, float height, int32_t h, int32_t v) {
    render(api::Charts::Chart::ToPdf_003::member, self, {show_collection(stream), show_double(width), show_double(height), show_int(h), show_int(v)},
           [&] { write_stream(stream, Format::Pdf); });
}

const Behaviour kEntries[] = {
    override<api::Worksheet::get_Charts>(sheet_charts),
    override<api::Charts::ChartCollection::Add_000>(add_000),
    override<api::Charts::ChartCollection::Add_001>(add_001),
    override<api::Charts::ChartCollection::Add_002>(add_002),
    override<api::Charts::ChartCollection::Add_003>(add_003),
    override<api::Charts::ChartCollection::AddFloatingChart_000>(add_floating),
    override<api::Charts::ChartCollection::Get_000>(get_by_index),
    override<api::Charts::ChartCollection::Get_001>(get_by_name),
    override<api::Charts::Chart::get_Worksheet>(chart_sheet),
    override<api::Charts::Chart::get_SecondValueAxis>(second_value_axis),
    override<api::Charts::Chart::get_SecondCategoryAxis>(second_category_axis),
    override<api::Charts::Chart::get_SeriesAxis>(series_axis),
    override<api::Charts::Chart::Move_000>(move),
    override<api::Charts::Chart::get_ActualChartSize>(actual_size),
    override<api::Charts::Chart::GetChartDataRange_000>(data_range),
    override<api::Charts::Chart::SetChartDataRange_000>(set_data_range),
    override<api::Charts::Chart::ToImage_000>(to_image_000),
    override<api::Charts::Chart::ToImage_001>(to_image_001),
    override<api::Charts::Chart::ToImage_002>(to_image_002),
    override<api::Charts::Chart::ToImage_003>(to_image_003),
    override<api::Charts::Chart::ToImage_004>(to_image_004),
    override<api::Charts::Chart::ToImage_005>(to_image_005),
    override<api::Charts::Chart::ToImage_006>(to_image_006),
    override<api::Charts::Chart::ToPdf_000>(to_pdf_000),
    override<api::Charts::Chart::ToPdf_001>(to_pdf_001),
    override<api::Charts::Chart::ToPdf_002>(to_pdf_002),
    override<api::Charts::Chart::ToPdf_003>(to_pdf_003),
};

// ---- following the grid ----------------------------------------------------------------------
// The data references of a chart (its series' values, category values and
// bubble sizes, its series' category data, its data range) to an edited
// sheet move with the sheet's cells, as formula references do: a range
// grows and shrinks with the lines inserted and deleted inside it, and one
// whose cells all go becomes #REF!. A reference without a sheet is to the
// chart's own. One that cannot be moved faithfully stays as it was.
void move_references(uint64_t id, const char* property, const engine::LineEdit& edit, const std::string& sheet, bool on_sheet) {
    std::optional<std::u16string> units = stored_text(id, property);
    if (!units || units->empty()) return;
    PyStringArg arg{static_cast<int32_t>(units->size()), 2, units->data()};
    std::optional<std::string> text = text_of(&arg);
    if (!text) return;
    try {
        const std::string moved = engine::shift_references(*text, edit, sheet, on_sheet);
        if (moved != *text) store_text(id, property, to_utf16(moved));
    } catch (const engine::EngineError&) {
    }
}

void series_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    struct Held {
        uint64_t chart;
        std::string sheet;  // the edited sheet's name
        bool on_sheet;      // the chart stands on it
    };
    std::vector<Held> held;
    {
        std::lock_guard<std::mutex> lock(charts().mutex);
        for (const auto& [key, list] : charts().by_sheet) {
            engine::WorksheetPtr sheet = list.sheet.lock();
            engine::WorksheetPtr edited = sheet && &sheet->vevad() == &grid ? sheet : nullptr;
            if (const engine::Workbook* book = sheet && !edited ? sheet->workbook() : nullptr)
                for (int32_t i = 0; i < book->worksheets().count() && !edited; ++i)
                    if (engine::WorksheetPtr other = book->worksheets().get(i); &other->vevad() == &grid) edited = other;
            if (!edited) continue;
            for (const auto& chart : list.charts) held.push_back({chart->id, edited->name(), edited == sheet});
        }
    }
    for (const Held& h : held) {
        move_references(h.chart, "ChartDataRange", edit, h.sheet, h.on_sheet);
        const uint64_t id = stored_child(h.chart, "NSeries");
        std::unique_ptr<ElementList> series = id ? element_list_of(id, "Zorvex.Velto.Charts.SeriesCollection") : nullptr;
        if (!series) continue;
        for (const char* property : {"CategoryData", "SecondCategoryData"}) move_references(id, property, edit, h.sheet, h.on_sheet);
        for (uint64_t one : identities(*series))
            for (const char* property : {"Values", "XValues", "BubbleSizes"})
                if (one) move_references(one, property, edit, h.sheet, h.on_sheet);
    }
}

struct Followers {
    Followers() { engine::add_line_edit_observer(series_follow_edit); }
} g_followers;

// ---- the sheet's charts as a typed list --------------------------------------------
// Charts are made by the collection's add members, so none can be stored or
// inserted; removing one deletes it from the sheet, and they can be reordered.
class ChartList : public ElementList {
public:
    explicit ChartList(ChartsObject& o) : object(o) {}
    std::string element_id() const override { return api::elements::Chart; }
    int32_t count() const override {
        std::lock_guard<std::mutex> lock(charts().mutex);
        return static_cast<int32_t>(list_of(object.sheet).charts.size());
    }
    ClrHandle handle_at(int32_t i) const override { return ChartElements(object)(i); }
    bool put(int32_t, ClrHandle) override { return refuse(); }
    bool insert(int32_t, ClrHandle) override { return refuse(); }
    bool erase(int32_t i) override {
        uint64_t gone;
        {
            std::lock_guard<std::mutex> lock(charts().mutex);
            auto& list = list_of(object.sheet).charts;
            gone = list[size_t(i)]->id;
            charts().owners.erase(gone);
            list.erase(list.begin() + i);
        }
        untie_identity(gone, sheet_identity(object.sheet, nullptr));
        return true;
    }
    bool arrange(const std::vector<int32_t>& order) override {
        std::lock_guard<std::mutex> lock(charts().mutex);
        auto& list = list_of(object.sheet).charts;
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
        raise_exception("System.NotSupportedException",
                        "A chart is placed on a sheet by the chart collection's add members; it cannot be stored.");
        return false;
    }
    ChartsObject& object;
};

struct Registrar {
    Registrar() {
        register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]);
        static std::vector<Behaviour> lists;
        Lists<api::Charts::ChartCollection>::add_to(lists);
        register_behaviour(lists);
        register_element_list_adapter([](ClrObject* o) -> std::unique_ptr<ElementList> {
            if (auto* c = dynamic_cast<ChartsObject*>(o)) return std::make_unique<ChartList>(*c);
            return nullptr;
        });
        add_place_keeper({&forget_charts, &sheets_with_charts});
    }
} g_registrar;

}  // namespace
