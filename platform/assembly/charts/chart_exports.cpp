// A chart's export to a picture or a PDF: the engine lays out no chart, so
// once the arguments are found sound (the format, the size, the page and
// its alignment) the export is refused, naming the chart, and nothing is
// written to the path or the stream.
#include <string>

#include "../../engine/letter_case.h"
#include "../../engine/picture_files.h"
#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../core/logged.h"
#include "chart_lists.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"
#include "keys/zorvex_velto_rendering.h"

using namespace standin;

namespace {

using api::Drawing::Shape;

// A chart's picture would be of its size, at the screen's 96 dots an inch
// unless options ask for another resolution; its PDF page of its size or
// the one asked for.
enum class Format { Png, Jpeg, Tiff };
// The image type numbers that image_format accepts; it refuses every other number.
constexpr int32_t kImageJpeg = 5, kImagePng = 6, kImageTiff = 67;
// Serves twice: as the default resolution, and as the divisor that turns a chart's pixels into
// inches for both pictures and PDF pages.
constexpr double kScreenDpi = 96;

// Shared by image_format and format_of_path, so an unknown type number and an unknown file ending
// raise the same exception.
[[noreturn]] void refuse_format() {
    engine::fail(engine::exception_types::kNotSupported, "The stand-in renders charts as PNG, JPEG or TIFF only.");
}

struct Pixels {
    int32_t width, height;
};

// The size is kept on the chart's shape object, not on the chart, so it is read through a child
// handle. Without a live shape the size stays 0 by 0 and goes on to the callers' size checks.
Pixels chart_pixels(const ClrObject& chart) {
    ClrHandle handle = get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
    Pixels size{0, 0};
    if (ClrObject* shape = object_of(handle))
        size = {static_cast<int32_t>(get_int(shape, kept<Shape::get_Width>)),
                static_cast<int32_t>(get_int(shape, kept<Shape::get_Height>))};
    // Given back only after both reads, because `shape` is reached through this handle.
    free_handle(handle);
    return size;
}

// Every export whose arguments pass ends here. A missing or empty name gives "a chart" in the
// message instead of empty quotes.
[[noreturn]] void refuse_chart(const ClrObject& chart, const char* member) {
    std::u16string name;
    const bool named = get_text(&chart, kept<api::Charts::Chart::get_Name>, name) && !name.empty();
    engine::fail(engine::exception_types::kNotSupported,
                 std::string("The stand-in's ") + member + " does not print " +
                     (named ? "the chart '" + text_of(name) + "'" : std::string("a chart")) +
                     ": the engine lays out no chart or shape.");
}

// Scales the chart's pixels from 96 dots an inch to the resolution asked for: a chart 480 pixels
// wide at 192 gives 480 * 192 / 96 = 960. Each axis has its own resolution, so the proportions may
// change.
[[noreturn]] void picture(const ClrObject& chart, Format format, double x_dpi = kScreenDpi, double y_dpi = kScreenDpi,
                          int32_t quality = 0) {
    const Pixels at = chart_pixels(chart);
    const int32_t width = engine::picture_side(at.width * x_dpi / kScreenDpi);
    const int32_t height = engine::picture_side(at.height * y_dpi / kScreenDpi);
    // The JPEG test comes before the general one, so its error is the one raised where both would
    // refuse.
    if (format == Format::Jpeg) engine::check_jpeg(width, height, quality);
    engine::check_picture_size(width, height);
    refuse_chart(chart, "Chart.ToImage");
}

Format image_format(int32_t image_type) {
    if (image_type == kImagePng) return Format::Png;
    if (image_type == kImageJpeg) return Format::Jpeg;
    if (image_type == kImageTiff) return Format::Tiff;
    refuse_format();
}

// The ending alone decides, in either letter case: "Sales.PNG" is a PNG. The file itself is not
// opened.
Format format_of_path(const std::string& path) {
    const std::string lowered = engine::lower_ascii(path);
    auto ends = [&](std::string_view suffix) {
        // The length test must come first: for a path shorter than the suffix the unsigned
        // subtraction would wrap round. For "chart.jpeg" and ".jpeg" the comparison starts at 10 -
        // 5 = 5.
        return lowered.size() >= suffix.size() && lowered.compare(lowered.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (ends(".png")) return Format::Png;
    if (ends(".jpg") || ends(".jpeg")) return Format::Jpeg;
    if (ends(".tif") || ends(".tiff")) return Format::Tiff;
    refuse_format();
}

// What a chart's picture takes of image-or-print options: the image type,
// the resolution and a JPEG's quality; none: PNG at the screen's resolution.
using Drawn = api::Rendering::ImageOrPrintOptions;
// These are the four properties that picture_for_options reads; keep the two in step. It is
// defined above kEntries, which uses it while the file's globals are being initialised.
const std::vector<std::string> kPictureHonoured{kept<Drawn::get_ImageType>, kept<Drawn::get_HorizontalResolution>,
                                                kept<Drawn::get_VerticalResolution>, kept<Drawn::get_Quality>};

[[noreturn]] void picture_for_options(const ClrObject& chart, ClrHandle options) {
    using Options = api::Rendering::ImageOrPrintOptions;
    // Peeking is enough, since the options are only read during this call and nothing keeps them.
    const ClrObject* chosen = options ? peek_object(options) : nullptr;
    // picture does not return, so `chosen` is not null below this line.
    if (!chosen) picture(chart, Format::Png);
    const int64_t type = get_int(chosen, kept<Options::get_ImageType>);
    const int64_t x = get_int(chosen, kept<Options::get_HorizontalResolution>);
    const int64_t y = get_int(chosen, kept<Options::get_VerticalResolution>);
    // Type 0 means PNG here, although image_format would refuse it. A resolution of zero or less
    // falls back to 96 on its own axis: x 300 and y 0 make a 480 by 288 chart 1500 by 288.
    picture(chart, type == 0 ? Format::Png : image_format(static_cast<int32_t>(type)),
                   x > 0 ? static_cast<double>(x) : kScreenDpi, y > 0 ? static_cast<double>(y) : kScreenDpi,
                   static_cast<int32_t>(get_int(chosen, kept<Options::get_Quality>)));
}

// That the alignment places a chart on one side of its page.
void check_alignment(int32_t alignment, bool across) {
    // Center passes on both axes, while the other values belong to one: left (2) is accepted
    // across the page and refused up and down.
    const int32_t bottom = 0, center = 1, left = 2, right = 3, top = 4;
    if (alignment == center || alignment == (across ? left : bottom) || alignment == (across ? right : top)) return;
    engine::fail(engine::exception_types::kArgument,
                 std::string("The alignment does not place a chart ") + (across ? "across" : "up and down") + " its page.");
}

// A page of the chart's own size in points, or of the desired size in
// inches, on which the chart would be aligned as asked.
[[noreturn]] void document(const ClrObject& chart, const float* desired = nullptr, int32_t h = 1, int32_t v = 1) {
    const Pixels at = chart_pixels(chart);
    // The chart's own size is checked even when a desired page size replaces it below.
    engine::check_picture_size(at.width, at.height);
    engine::PdfPage page;
    // Pixels become points at 72 to the inch: 480 pixels are 5 inches, so 360 points.
    page.width = at.width * 72.0 / kScreenDpi;
    page.height = at.height * 72.0 / kScreenDpi;
    if (desired) {
        // Written as a negated test so that NaN is refused along with zero and negative sizes.
        if (!(desired[0] > 0) || !(desired[1] > 0))
            engine::fail(engine::exception_types::kArgumentOutOfRange, "The desired page size must be positive.");
        page.width = desired[0] * 72.0;
        page.height = desired[1] * 72.0;
    }
    // The default alignment 1 is center, which passes both tests, so callers that give no
    // alignment are not refused here.
    check_alignment(h, true);
    check_alignment(v, false);
    engine::check_pdf_page(page);
    refuse_chart(chart, "Chart.ToPdf");
}

// Each operation passed in ends in picture or document, which do not return, so the 0 only gives
// the lambda its result type.
template <class F>
void render(ClrObject* object, F&& operation) {
    answer(0, [&] {
        operation(*object);
        return 0;
    });
}

// A file name or a stream is required before anything is looked at, as a
// write would.
void named(const PyStringArg* file, const char* parameter = "fileName") {
    std::string path;
    // The path is read only to prove that it is there. Throwing stops the caller's lambda before
    // it looks at the chart.
    if (!require_path(file, parameter, path)) throw PythonErrorPending{};
}
void streamed(const VariantArg* stream) {
    if (!stream_of(stream)) throw PythonErrorPending{};
}

// With no type argument the format comes from the path, so the text is needed here and `named`,
// which drops it, would not do.
void to_image_000(ClrObject* object, const PyStringArg* file) {
    render(object, [&](ClrObject& chart) {
        std::string path;
        if (!require_text(file, "imageFile", path)) throw PythonErrorPending{};
        picture(chart, format_of_path(path));
    });
}
void to_image_001(ClrObject* object, const PyStringArg* file, int32_t type) {
    // The comma runs `named` first, so a missing file name is reported before an unknown image
    // type. The overloads below rely on the same order.
    render(object, [&](ClrObject& chart) { named(file), picture(chart, image_format(type)); });
}
void to_image_002(ClrObject* object, const PyStringArg* file, int64_t) {
    // The format is fixed, whatever the path ends in: "a.png" is still checked as a JPEG.
    render(object, [&](ClrObject& chart) { named(file), picture(chart, Format::Jpeg); });
}
void to_image_003(ClrObject* object, const VariantArg* stream, int64_t) {
    render(object, [&](ClrObject& chart) { streamed(stream), picture(chart, Format::Jpeg); });
}
void to_image_004(ClrObject* object, const VariantArg* stream, int32_t type) {
    render(object, [&](ClrObject& chart) { streamed(stream), picture(chart, image_format(type)); });
}
void to_image_005(ClrObject* object, const PyStringArg* file, ClrHandle options) {
    render(object, [&](ClrObject& chart) { named(file), picture_for_options(chart, options); });
}
void to_image_006(ClrObject* object, const VariantArg* stream, ClrHandle options) {
    render(object, [&](ClrObject& chart) { streamed(stream), picture_for_options(chart, options); });
}
void to_pdf_000(ClrObject* object, const PyStringArg* file) {
    render(object, [&](ClrObject& chart) { named(file), document(chart); });
}
void to_pdf_001(ClrObject* object, const PyStringArg* file, float width, float height, int32_t h, int32_t v) {
    // Passed as a pointer so that document can tell a page size that was asked for from none
    // (null), where the page takes the chart's size.
    const float desired[2] = {width, height};
    render(object, [&](ClrObject& chart) { named(file), document(chart, desired, h, v); });
}
void to_pdf_002(ClrObject* object, const VariantArg* stream) {
    render(object, [&](ClrObject& chart) { streamed(stream), document(chart); });
}
void to_pdf_003(ClrObject* object, const VariantArg* stream, float width, float height, int32_t h, int32_t v) {
    const float desired[2] = {width, height};
    render(object, [&](ClrObject& chart) { streamed(stream), document(chart, desired, h, v); });
}


// Must stay above g_registrar: globals of one file are initialised in the order they are defined,
// and the registrar's constructor reads this list.
const std::vector<Behaviour> kEntries = {
    logged<api::Charts::Chart::ToImage_000, to_image_000>(),
    logged<api::Charts::Chart::ToImage_001, to_image_001>(),
    logged<api::Charts::Chart::ToImage_002, to_image_002>(),
    logged<api::Charts::Chart::ToImage_003, to_image_003>(),
    logged<api::Charts::Chart::ToImage_004, to_image_004>(),
    logged<api::Charts::Chart::ToImage_005, to_image_005>(kPictureHonoured),
    logged<api::Charts::Chart::ToImage_006, to_image_006>(kPictureHonoured),
    logged<api::Charts::Chart::ToPdf_000, to_pdf_000>(),
    logged<api::Charts::Chart::ToPdf_001, to_pdf_001>(),
    logged<api::Charts::Chart::ToPdf_002, to_pdf_002>(),
    logged<api::Charts::Chart::ToPdf_003, to_pdf_003>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
