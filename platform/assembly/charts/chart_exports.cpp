// A chart's export to a picture or a PDF, written to a path or through a
// Python stream.
#include <algorithm>
#include <cctype>
#include <string>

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

std::string picture(const ClrObject& chart, Format format, double x_dpi = kScreenDpi, double y_dpi = kScreenDpi,
                    int32_t quality = 0) {
    const Pixels at = chart_pixels(chart);
    const int32_t width = engine::picture_side(at.width * x_dpi / kScreenDpi);
    const int32_t height = engine::picture_side(at.height * y_dpi / kScreenDpi);
    switch (format) {
        case Format::Png: return engine::white_png(width, height);
        case Format::Jpeg: return engine::white_jpeg(width, height, quality);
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

// What a chart's picture takes of image-or-print options: the image type,
// the resolution and a JPEG's quality; none: PNG at the screen's resolution.
using Drawn = api::Rendering::ImageOrPrintOptions;
const std::vector<std::string> kPictureHonoured{kept<Drawn::get_ImageType>, kept<Drawn::get_HorizontalResolution>,
                                                kept<Drawn::get_VerticalResolution>, kept<Drawn::get_Quality>};

std::string picture_for_options(const ClrObject& chart, ClrHandle options) {
    using Options = api::Rendering::ImageOrPrintOptions;
    const ClrObject* chosen = options ? peek_object(options) : nullptr;
    if (!chosen) return picture(chart, Format::Png);
    const int64_t type = get_int(chosen, kept<Options::get_ImageType>);
    const int64_t x = get_int(chosen, kept<Options::get_HorizontalResolution>);
    const int64_t y = get_int(chosen, kept<Options::get_VerticalResolution>);
    return picture(chart, type == 0 ? Format::Png : image_format(static_cast<int32_t>(type)),
                   x > 0 ? static_cast<double>(x) : kScreenDpi, y > 0 ? static_cast<double>(y) : kScreenDpi,
                   static_cast<int32_t>(get_int(chosen, kept<Options::get_Quality>)));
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
    answer(0, [&] {
        operation(*object);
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
