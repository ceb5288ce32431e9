// What a picture is made of answers from its data: the kind of image and
// its own size (in pixels, inches and centimetres) are read from the
// header of the bytes it holds, so that new data changes them too. Data no
// header here describes is of no known kind and has no size.
#include <optional>
#include <string>

#include "../core/logged.h"
#include "../core/unit_twins.h"
#include "image_headers.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using api::Drawing::OleObject;
using api::Drawing::Picture;
using namespace units;

template <class DataKey>
std::optional<ImageHeader> header_of(const ClrObject* shape) {
    std::optional<std::string> bytes = stored_bytes(shape, kept<DataKey>);
    if (!bytes) return std::nullopt;
    return read_image_header(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
}

template <class DataKey>
int32_t image_type(ClrObject* shape) {
    std::optional<ImageHeader> header = header_of<DataKey>(shape);
    return header ? header->type : 0;  // ImageType.UNKNOWN
}

int32_t original_width(ClrObject* picture) {
    std::optional<ImageHeader> header = header_of<Picture::get_Data>(picture);
    return header ? header->width : 0;
}
int32_t original_height(ClrObject* picture) {
    std::optional<ImageHeader> header = header_of<Picture::get_Data>(picture);
    return header ? header->height : 0;
}
template <int32_t (*Pixels)(ClrObject*), const double& kPerUnit>
double in_unit(ClrObject* picture) {
    return Pixels(picture) / kPerUnit;
}

const std::vector<Behaviour> kEntries = {
    logged<Picture::get_ImageType, image_type<Picture::get_Data>>(),
    logged<OleObject::get_ImageType, image_type<OleObject::get_ImageData>>(),
    logged<Picture::get_OriginalWidth, original_width>(),
    logged<Picture::get_OriginalHeight, original_height>(),
    logged<Picture::get_OriginalWidthInch, in_unit<original_width, kPixelsPerInch>>(),
    logged<Picture::get_OriginalHeightInch, in_unit<original_height, kPixelsPerInch>>(),
    logged<Picture::get_OriginalWidthCM, in_unit<original_width, kPixelsPerCm>>(),
    logged<Picture::get_OriginalHeightCM, in_unit<original_height, kPixelsPerCm>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

namespace standin {

std::optional<ImageHeader> picture_header(const ClrObject& picture) { return header_of<Picture::get_Data>(&picture); }

}  // namespace standin
