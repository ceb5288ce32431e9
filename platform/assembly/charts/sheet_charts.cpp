// The charts of a sheet: a list of charts that each sheet keeps while it
// lives, the chart members whose effect a script sees (its sheet, its place
// on the sheet's cells, which its shape holds, its data range, which makes
// its series, and its series' references, which follow the cells, the axes
// a chart does not have) and its export to a picture or a PDF, written to a
// path or through a Python stream. Everything else of a chart and of its frames, axes and
// options is the fallback behaviour: what was set is kept, and every
// sub-object keeps its identity.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/formula_references.h"
#include "../../engine/picture_files.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../generic/lists.h"
#include "../root/anchored_copies.h"
#include "../root/cell_views.h"
#include "../root/kept_references.h"
#include "chart_places.h"
#include "series_ranges.h"
#include "keys/elements.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_rendering.h"

using namespace standin;

namespace {

constexpr const char* kChartType = api::Charts::Chart::name;
constexpr const char* kChartShapeType = api::Drawing::ChartShape::name;
// The range a chart's data was set to: its own methods read and set it.
constexpr PrivateSlot kDataRange("ChartDataRange");
using api::Drawing::Shape;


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

}  // namespace

namespace standin {

ChartPlace place_of_chart(uint64_t chart) {
    std::lock_guard<std::mutex> lock(charts().mutex);
    auto it = charts().owners.find(chart);
    if (it == charts().owners.end()) return {};
    return {it->second.book.lock(), it->second.sheet.lock()};
}

ChartPlace place_of_series_list(uint64_t collection) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> lock(charts().mutex);
        for (const auto& [id, owner] : charts().owners) ids.push_back(id);
    }
    for (uint64_t id : ids)
        if (stored_child(id, kept<api::Charts::Chart::get_NSeries>) == collection) return place_of_chart(id);
    return {};
}

}  // namespace standin

namespace {

// ---- the chart's place -------------------------------------------------------------------
// A chart's place is its shape's (Chart.ChartObject): the cells of its
// corners, its lower-right corner on the top left of its lower-right cell,
// and what the sheet's row heights and column widths make of them in
// pixels. Placing it anew sets the corners' offsets inside their cells to 0.
void check_corners(int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    if (r1 < 0 || c1 < 0 || r2 < r1 || c2 < c1)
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

// `grid`: the chart's sheet's, or null for a chart that no sheet holds,
// which is measured in the standard sizes.
void place_chart(const ClrObject& chart, const engine::Vevad* grid, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    static const engine::Vevad* blank = new engine::Vevad;
    const engine::Vevad& g = grid ? *grid : *blank;
    ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
    const std::pair<const char*, int64_t> place[] = {
        {kept<Shape::set_UpperLeftRow>, r1},  {kept<Shape::set_UpperLeftColumn>, c1},
        {kept<Shape::set_LowerRightRow>, r2}, {kept<Shape::set_LowerRightColumn>, c2},
        {kept<Shape::get_ActualLowerRightRow>, r2}, {kept<Shape::set_UpperDeltaX>, 0}, {kept<Shape::set_UpperDeltaY>, 0},
        {kept<Shape::set_LowerDeltaX>, 0}, {kept<Shape::set_LowerDeltaY>, 0}, {kept<Shape::set_Left>, 0}, {kept<Shape::set_Top>, 0},
    };
    if (ClrObject* shape = object_of(handle)) {
        for (const auto& [name, value] : place) set_int(shape, name, value);
        place_box(*shape, lines_in_pixels(g, false, 0, c1), lines_in_pixels(g, true, 0, r1),
                  lines_in_pixels(g, false, c1, c2 - c1), lines_in_pixels(g, true, r1, r2 - r1));
    }
    free_handle(handle);
}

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
        std::lock_guard<std::mutex> lock(charts().mutex);
        SheetCharts& list = list_of(c.sheet);
        charts().owners[chart->id] = {c.book, c.sheet};
        list.charts.push_back(std::move(chart));
        at = static_cast<int32_t>(list.charts.size() - 1);
    }
    if (data_range) plot(*made, data_range, parts);
    return at;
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
                                const int32_t at = add_chart(c, type, top / 20, left / 64, (top + height) / 20, (left + width) / 64, nullptr);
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
ClrHandle absent_axis(ClrObject*) { return nullptr; }

void move(ClrObject* object, int32_t r1, int32_t c1, int32_t r2, int32_t c2) {
    on(object, 0, [&](ClrObject& chart) {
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

// ---- export ---------------------------------------------------------------------------------
// A chart is drawn as a white picture of its size, at the screen's 96 dots
// an inch unless options ask for another resolution, or as a PDF page that
// shows its name and its frame.
enum class Format { Png, Jpeg, Tiff };
constexpr int32_t kImageJpeg = 5, kImagePng = 6, kImageTiff = 67;
constexpr double kScreenDpi = 96;

[[noreturn]] void refuse_format() {
    engine::fail(engine::exception_types::kNotSupported, "The stand-in renders charts as PNG, JPEG or TIFF only.");
}

struct Pixels {
    int32_t width, height;
};

Pixels chart_pixels(const ClrObject& chart) {
    ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
    Pixels size{0, 0};
    if (ClrObject* shape = object_of(handle))
        size = {static_cast<int32_t>(get_int(shape, kept<Shape::get_Width>)),
                static_cast<int32_t>(get_int(shape, kept<Shape::get_Height>))};
    free_handle(handle);
    return size;
}

std::string picture(const ClrObject& chart, Format format, double x_dpi = kScreenDpi, double y_dpi = kScreenDpi) {
    const Pixels at = chart_pixels(chart);
    const int32_t width = engine::picture_side(at.width * x_dpi / kScreenDpi);
    const int32_t height = engine::picture_side(at.height * y_dpi / kScreenDpi);
    switch (format) {
        case Format::Png: return engine::white_png(width, height);
        case Format::Jpeg: return engine::white_jpeg(width, height);
        case Format::Tiff: return engine::white_tiff(width, height, 1);
    }
    refuse_format();
}

Format image_format(int32_t image_type) {
    if (image_type == kImagePng) return Format::Png;
    if (image_type == kImageJpeg) return Format::Jpeg;
    if (image_type == kImageTiff) return Format::Tiff;
    refuse_format();
}

Format format_of_path(const std::string& path) {
    auto ends = [&](const char* suffix) {
        std::string s(suffix);
        if (path.size() < s.size()) return false;
        for (size_t i = 0; i < s.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - s.size() + i])) != s[i]) return false;
        return true;
    };
    if (ends(".png")) return Format::Png;
    if (ends(".jpg") || ends(".jpeg")) return Format::Jpeg;
    if (ends(".tif") || ends(".tiff")) return Format::Tiff;
    refuse_format();
}

// The image type and resolution of image-or-print options; none: PNG at
// the screen's resolution.
std::string picture_for_options(const ClrObject& chart, ClrHandle options) {
    using Options = api::Rendering::ImageOrPrintOptions;
    const ClrObject* chosen = options ? peek_object(options) : nullptr;
    if (!chosen) return picture(chart, Format::Png);
    const int64_t type = get_int(chosen, kept<Options::get_ImageType>);
    const int64_t x = get_int(chosen, kept<Options::get_HorizontalResolution>);
    const int64_t y = get_int(chosen, kept<Options::get_VerticalResolution>);
    return picture(chart, type == 0 ? Format::Png : image_format(static_cast<int32_t>(type)),
                   x > 0 ? static_cast<double>(x) : kScreenDpi, y > 0 ? static_cast<double>(y) : kScreenDpi);
}

// Where one side of the chart's frame starts on its page.
double aligned(int32_t alignment, bool across, double page, double frame) {
    using A = int32_t;
    const A bottom = 0, center = 1, left = 2, right = 3, top = 4;
    if (alignment == center) return (page - frame) / 2;
    if (alignment == (across ? left : bottom)) return 0;
    if (alignment == (across ? right : top)) return page - frame;
    engine::fail(engine::exception_types::kArgument,
                 std::string("The alignment does not place a chart ") + (across ? "across" : "up and down") + " its page.");
}

// The chart's own size in points; or a page of the desired size in inches,
// on which its frame, shrunk to fit where it must, is aligned as asked.
std::string document(const ClrObject& chart, const float* desired = nullptr, int32_t h = 1, int32_t v = 1) {
    const Pixels at = chart_pixels(chart);
    engine::check_picture_size(at.width, at.height);
    engine::PdfPage page;
    double width = at.width * 72.0 / kScreenDpi, height = at.height * 72.0 / kScreenDpi;
    page.width = width;
    page.height = height;
    if (desired) {
        if (!(desired[0] > 0) || !(desired[1] > 0))
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The desired page size must be positive.");
        page.width = desired[0] * 72.0;
        page.height = desired[1] * 72.0;
        const double fit = std::min({1.0, page.width / width, page.height / height});
        width *= fit;
        height *= fit;
    }
    const double frame[4] = {aligned(h, true, page.width, width), aligned(v, false, page.height, height), width, height};
    std::copy(frame, frame + 4, page.frame);
    std::u16string name;
    if (get_text(&chart, kept<api::Charts::Chart::get_Name>, name)) page.title = text_of(name);
    return engine::pdf_document({page});
}

template <class F>
void render(ClrObject* object, F&& operation) {
    on(object, 0, [&](ClrObject& chart) {
        operation(chart);
        return 0;
    });
}
void to_path(const PyStringArg* file, const std::string& bytes) { write_file(file, "fileName", bytes); }

void to_image_000(ClrObject* object, const PyStringArg* file) {
    render(object, [&](ClrObject& chart) {
        std::string path;
        if (!require_text(file, "imageFile", path)) throw PythonErrorPending{};
        to_path(file, picture(chart, format_of_path(path)));
    });
}
void to_image_001(ClrObject* object, const PyStringArg* file, int32_t type) {
    render(object, [&](ClrObject& chart) { to_path(file, picture(chart, image_format(type))); });
}
// The picture is white: its quality changes none of its pixels.
void to_image_002(ClrObject* object, const PyStringArg* file, int64_t) {
    render(object, [&](ClrObject& chart) { to_path(file, picture(chart, Format::Jpeg)); });
}
void to_image_003(ClrObject* object, const VariantArg* stream, int64_t) {
    render(object, [&](ClrObject& chart) { write_stream(stream, picture(chart, Format::Jpeg)); });
}
void to_image_004(ClrObject* object, const VariantArg* stream, int32_t type) {
    render(object, [&](ClrObject& chart) { write_stream(stream, picture(chart, image_format(type))); });
}
void to_image_005(ClrObject* object, const PyStringArg* file, ClrHandle options) {
    render(object, [&](ClrObject& chart) { to_path(file, picture_for_options(chart, options)); });
}
void to_image_006(ClrObject* object, const VariantArg* stream, ClrHandle options) {
    render(object, [&](ClrObject& chart) { write_stream(stream, picture_for_options(chart, options)); });
}
void to_pdf_000(ClrObject* object, const PyStringArg* file) {
    render(object, [&](ClrObject& chart) { to_path(file, document(chart)); });
}
void to_pdf_001(ClrObject* object, const PyStringArg* file, float width, float height, int32_t h, int32_t v) {
    const float desired[2] = {width, height};
    render(object, [&](ClrObject& chart) { to_path(file, document(chart, desired, h, v)); });
}
void to_pdf_002(ClrObject* object, const VariantArg* stream) {
    render(object, [&](ClrObject& chart) { write_stream(stream, document(chart)); });
}
void to_pdf_003(ClrObject* object, const VariantArg* stream, float width, float height, int32_t h, int32_t v) {
    const float desired[2] = {width, height};
    render(object, [&](ClrObject& chart) { write_stream(stream, document(chart, desired, h, v)); });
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
    logged<api::Charts::Chart::ToImage_000, to_image_000>(),
    logged<api::Charts::Chart::ToImage_001, to_image_001>(),
    logged<api::Charts::Chart::ToImage_002, to_image_002>(),
    logged<api::Charts::Chart::ToImage_003, to_image_003>(),
    logged<api::Charts::Chart::ToImage_004, to_image_004>(),
    logged<api::Charts::Chart::ToImage_005, to_image_005>(),
    logged<api::Charts::Chart::ToImage_006, to_image_006>(),
    logged<api::Charts::Chart::ToPdf_000, to_pdf_000>(),
    logged<api::Charts::Chart::ToPdf_001, to_pdf_001>(),
    logged<api::Charts::Chart::ToPdf_002, to_pdf_002>(),
    logged<api::Charts::Chart::ToPdf_003, to_pdf_003>(),
};

// ---- following the grid ----------------------------------------------------------------------
// The data references of a chart (its series' values, category values and
// bubble sizes, its series' category data, its data range) to an edited
// sheet move with the sheet's cells, and follow its new name, whenever
// formula references do: a range grows and shrinks with the lines inserted
// and deleted inside it, and one whose cells all go becomes #REF!. A
// reference without a sheet is to the chart's own. One that cannot be moved
// faithfully stays as it was.
// Every data reference of a chart: its data range, its series' category
// data, its series' values, category values and bubble sizes.
template <class Each>
void each_reference(uint64_t chart, Each&& each) {
    each(chart, kDataRange.name());
    const uint64_t id = stored_child(chart, kept<api::Charts::Chart::get_NSeries>);
    std::unique_ptr<ElementList> series = id ? element_list_of(id, api::Charts::SeriesCollection::name) : nullptr;
    if (!series) return;
    for (const char* property : {kept<api::Charts::SeriesCollection::get_CategoryData>, kept<api::Charts::SeriesCollection::get_SecondCategoryData>})
        each(id, property);
    for (uint64_t one : identities(*series))
        for (const char* property : {kept<api::Charts::Series::get_Values>, kept<api::Charts::Series::get_XValues>, kept<api::Charts::Series::get_BubbleSizes>})
            if (one) each(one, property);
}

void series_follow_edit(const engine::Worksheet& edited, const engine::ReferenceEdit& edit) {
    struct Held {
        uint64_t chart;
        bool on_sheet;  // the chart stands on the edited sheet
    };
    std::vector<Held> held;
    {
        std::lock_guard<std::mutex> lock(charts().mutex);
        for (const auto& [key, list] : charts().by_sheet) {
            engine::WorksheetPtr sheet = list.sheet.lock();
            const bool on_sheet = sheet.get() == &edited;
            if (!sheet || (!on_sheet && (!edited.workbook() || sheet->workbook() != edited.workbook()))) continue;
            for (const auto& chart : list.charts) held.push_back({chart->id, on_sheet});
        }
    }
    const std::string& sheet = edited.name();
    for (const Held& h : held)
        each_reference(h.chart, [&](uint64_t id, const char* property) {
            rewrite_reference(id, property, [&](const std::string& text) {
                return engine::edited_references(text, edit, sheet, h.on_sheet);
            });
        });
}

// ---- copied with the sheet -----------------------------------------------------------------
// The copy of a sheet holds copies of its charts (their series, their place)
// in place of its own; their data references that name the source sheet
// name the copy, the others stay as they are.
void charts_follow_copy(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const BookPtr book = placed_book(copy.workbook());
    engine::WorksheetPtr target = std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this());
    std::vector<uint64_t> from, replaced;
    {
        std::lock_guard<std::mutex> lock(charts().mutex);
        auto found = charts().by_sheet.find(&source);
        if (found != charts().by_sheet.end() && !found->second.sheet.expired())
            for (const auto& chart : found->second.charts) from.push_back(chart->id);
        auto own = charts().by_sheet.find(&copy);
        if (own != charts().by_sheet.end()) {
            for (const auto& chart : own->second.charts) {
                replaced.push_back(chart->id);
                charts().owners.erase(chart->id);
            }
            charts().by_sheet.erase(own);
        }
    }
    const uint64_t sheet = book ? sheet_identity(target, &book) : 0;
    for (uint64_t id : replaced) untie_identity(id, sheet);
    if (!book || from.empty()) return;
    std::vector<std::unique_ptr<ClrObject>> copies;
    for (uint64_t id : from) {
        auto chart = std::make_unique<ClrObject>(kChartType);
        chart->id = copy_tied_state(id);
        tie_identity(chart->id, sheet);
        each_reference(chart->id, retarget_copied_reference);
        copies.push_back(std::move(chart));
    }
    std::lock_guard<std::mutex> lock(charts().mutex);
    SheetCharts& list = list_of(target);
    for (auto& chart : copies) {
        charts().owners[chart->id] = {book, target};
        list.charts.push_back(std::move(chart));
    }
}

// ---- copied with cells -------------------------------------------------------------------
// A copy of cells takes the charts whose upper-left cell it copies, placed
// as far from the copy's first cell; a copy that would stand off the sheet
// is refused. The copies plot what their sources plot: on another sheet, a
// data reference without a sheet names the source's; in another workbook it
// would name that workbook's sheets, so a copy there is refused.
struct AnchoredChart {
    uint64_t id;
    int32_t corners[4];  // upper-left row and column, lower-right row and column
};

std::vector<AnchoredChart> charts_in(const engine::Worksheet& sheet, const engine::CellArea& area) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard<std::mutex> lock(charts().mutex);
        auto found = charts().by_sheet.find(&sheet);
        if (found != charts().by_sheet.end() && found->second.sheet.lock().get() == &sheet)
            for (const auto& chart : found->second.charts) ids.push_back(chart->id);
    }
    std::vector<AnchoredChart> out;
    for (uint64_t id : ids) {
        ClrObject chart(kChartType);
        chart.id = id;
        ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
        if (const ClrObject* shape = object_of(handle)) {
            const AnchoredChart a{id, {int32_t(get_int(shape, kept<Shape::get_UpperLeftRow>)), int32_t(get_int(shape, kept<Shape::get_UpperLeftColumn>)),
                                       int32_t(get_int(shape, kept<Shape::get_LowerRightRow>)), int32_t(get_int(shape, kept<Shape::get_LowerRightColumn>))}};
            if (area.contains(a.corners[0], a.corners[1])) out.push_back(a);
        }
        free_handle(handle);
    }
    return out;
}

void check_chart_copies(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                        int32_t rows, int32_t columns, const char* member) {
    const std::vector<AnchoredChart> anchored = charts_in(source, area);
    if (!anchored.empty() && source.workbook() != target.workbook())
        engine::fail(engine::exception_types::kNotSupported,
                     std::string(member) + ": the stand-in does not copy a chart with the cells into another workbook, "
                                           "where its data would name that workbook's sheets; nothing was copied.");
    for (const AnchoredChart& a : anchored)
        if (int64_t(a.corners[2]) + rows > engine::kMaxRow || int64_t(a.corners[3]) + columns > engine::kMaxColumn)
            engine::fail(engine::exception_types::kArgumentOutOfRange,
                         std::string(member) + ": a chart copied with the cells would stand off the sheet; nothing was copied.");
}

// "A1:B4" as "Sheet1!A1:B4"; a list of values, or a reference that names a
// sheet, as it is.
std::string qualified(const std::string& text, const std::string& sheet) {
    const std::optional<std::vector<engine::ReferredArea>> areas = engine::referred_areas(text);
    if (!areas || areas->size() != 1 || !(*areas)[0].sheet.empty()) return text;
    const size_t at = !text.empty() && text[0] == '=' ? 1 : 0;
    return text.substr(0, at) + engine::quoted_sheet_name(sheet) + "!" + text.substr(at);
}

void copy_charts(const engine::Worksheet& source, const engine::CellArea& area, const engine::Worksheet& target,
                 int32_t rows, int32_t columns) {
    const std::vector<AnchoredChart> from = charts_in(source, area);  // read first: the target may be the source
    const BookPtr book = placed_book(target.workbook());
    if (from.empty() || !book) return;
    engine::WorksheetPtr sheet = std::const_pointer_cast<engine::Worksheet>(target.shared_from_this());
    const uint64_t sheet_id = sheet_identity(sheet, &book);
    for (const AnchoredChart& a : from) {
        auto chart = std::make_unique<ClrObject>(kChartType);
        chart->id = copy_tied_state(a.id);
        tie_identity(chart->id, sheet_id);
        place_chart(*chart, &target.vevad(), a.corners[0] + rows, a.corners[1] + columns, a.corners[2] + rows, a.corners[3] + columns);
        if (&target != &source)
            each_reference(chart->id, [&](uint64_t id, const char* property) {
                rewrite_reference(id, property, [&](const std::string& text) { return qualified(text, source.name()); });
            });
        std::lock_guard<std::mutex> lock(charts().mutex);
        charts().owners[chart->id] = {book, sheet};
        list_of(sheet).charts.push_back(std::move(chart));
    }
}

struct Followers {
    Followers() {
        engine::add_reference_edit_observer(series_follow_edit);
        add_sheet_copier({nullptr, &charts_follow_copy});
        add_anchored_copier({check_chart_copies, copy_charts});
    }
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
        raise_exception(engine::exception_types::kNotSupported,
                        "A chart is placed on a sheet by the chart collection's add members; it cannot be stored.");
        return false;
    }
    ChartsObject& object;
};

struct Registrar {
    Registrar() {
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
