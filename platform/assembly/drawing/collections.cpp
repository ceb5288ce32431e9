// The pictures, OLE objects and check boxes of a sheet, each kind a view of
// the sheet's shapes: `Add` puts a new shape of the kind at the end of the
// shape collection and answers its position in the view. A
// picture added from a stream or a file holds the bytes it was read from.
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "sheet_shapes.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

using api::Drawing::Shape;

ClrHandle sheet_pictures(ClrHandle self) { return per_sheet_kind<api::Worksheet::get_Pictures>(self, api::Drawing::Picture::name); }
ClrHandle sheet_ole_objects(ClrHandle self) {
    return per_sheet_kind<api::Worksheet::get_OleObjects>(self, api::Drawing::OleObject::name);
}
ClrHandle sheet_check_boxes(ClrHandle self) {
    return per_sheet_kind<api::Worksheet::get_CheckBoxes>(self, api::Drawing::CheckBox::name);
}

// How a new picture takes its size.
enum class Sized { Given, ByCorners, ByImage, ByScale };

// Makes the object, lets `fill` give it what it was made from, and appends it
// to the collection: its position, or -1 with the .NET exception raised.
template <class Fill>
int32_t append_new(ClrObject* collection, const char* type_name, int32_t drawing_type, const std::vector<PlaceValue>& placed, Fill&& fill,
                   Sized sized = Sized::Given) {
    return answer(-1, [&] {
        auto list = element_list_of(collection);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds only to a collection it holds.");
        check_new_place(collection->id, placed);
        return append_constructed(*list, type_name, [&](ClrObject* object) {
            for (const PlaceValue& p : placed) set_int(object, p.property, p.value);
            set_int(object, kept<Shape::get_MsoDrawingType>, drawing_type);
            set_int(object, kept<Shape::set_Placement>, 1);  // PlacementType.MOVE: it moves with its cells
            if (!fill(object)) throw PythonErrorPending{};
            if (sized != Sized::Given) size_new_picture(*object, collection->id, sized == Sized::ByCorners, sized == Sized::ByScale);
            number_new_shape(*object, collection->id);
        });
    });
}

bool from_stream(ClrObject* picture, const VariantArg* stream) {
    std::vector<uint8_t> bytes;
    if (!read_picture(stream, bytes)) return false;
    PyBytesArg data{0, static_cast<int32_t>(bytes.size()), bytes.data()};
    set_bytes(picture, kept<api::Drawing::Picture::set_Data>, &data);
    return true;
}

bool from_file(ClrObject* picture, const PyStringArg* file_name) {
    std::string path;
    if (!require_path(file_name, "fileName", path)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) engine::fail(engine::exception_types::kFileNotFound, "Could not find file '" + path + "'.");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PyBytesArg data{0, static_cast<int32_t>(bytes.size()), bytes.data()};
    set_bytes(picture, kept<api::Drawing::Picture::set_Data>, &data);
    return true;
}

constexpr const char* kPicture = api::Drawing::Picture::name;
constexpr int32_t kPictureDrawing = 8;

int32_t picture_by_corners(ClrObject* collection, int32_t r0, int32_t c0, int32_t r1, int32_t c1, const VariantArg* stream) {
    return append_new(collection, kPicture, kPictureDrawing,
                      {{kept<Shape::set_UpperLeftRow>, r0}, {kept<Shape::set_UpperLeftColumn>, c0}, {kept<Shape::set_LowerRightRow>, r1}, {kept<Shape::set_LowerRightColumn>, c1}},
                      [&](ClrObject* p) { return from_stream(p, stream); }, Sized::ByCorners);
}
int32_t picture_file_by_corners(ClrObject* collection, int32_t r0, int32_t c0, int32_t r1, int32_t c1, const PyStringArg* file) {
    return append_new(collection, kPicture, kPictureDrawing,
                      {{kept<Shape::set_UpperLeftRow>, r0}, {kept<Shape::set_UpperLeftColumn>, c0}, {kept<Shape::set_LowerRightRow>, r1}, {kept<Shape::set_LowerRightColumn>, c1}},
                      [&](ClrObject* p) { return from_file(p, file); }, Sized::ByCorners);
}
int32_t picture_at(ClrObject* collection, int32_t row, int32_t column, const VariantArg* stream) {
    return append_new(collection, kPicture, kPictureDrawing, {{kept<Shape::set_UpperLeftRow>, row}, {kept<Shape::set_UpperLeftColumn>, column}},
                      [&](ClrObject* p) { return from_stream(p, stream); }, Sized::ByImage);
}
int32_t picture_file_at(ClrObject* collection, int32_t row, int32_t column, const PyStringArg* file) {
    return append_new(collection, kPicture, kPictureDrawing, {{kept<Shape::set_UpperLeftRow>, row}, {kept<Shape::set_UpperLeftColumn>, column}},
                      [&](ClrObject* p) { return from_file(p, file); }, Sized::ByImage);
}
int32_t picture_scaled(ClrObject* collection, int32_t row, int32_t column, const VariantArg* stream, int32_t width, int32_t height) {
    return append_new(collection, kPicture, kPictureDrawing,
                      {{kept<Shape::set_UpperLeftRow>, row}, {kept<Shape::set_UpperLeftColumn>, column}, {kept<Shape::set_WidthScale>, width}, {kept<Shape::set_HeightScale>, height}},
                      [&](ClrObject* p) { return from_stream(p, stream); }, Sized::ByScale);
}
int32_t picture_file_scaled(ClrObject* collection, int32_t row, int32_t column, const PyStringArg* file, int32_t width, int32_t height) {
    return append_new(collection, kPicture, kPictureDrawing,
                      {{kept<Shape::set_UpperLeftRow>, row}, {kept<Shape::set_UpperLeftColumn>, column}, {kept<Shape::set_WidthScale>, width}, {kept<Shape::set_HeightScale>, height}},
                      [&](ClrObject* p) { return from_file(p, file); }, Sized::ByScale);
}

int32_t ole_object_add(ClrObject* collection, int32_t row, int32_t column, int32_t height, int32_t width, const PyBytesArg* image) {
    return append_new(collection, api::Drawing::OleObject::name, 24,
                      {{kept<Shape::set_UpperLeftRow>, row}, {kept<Shape::set_UpperLeftColumn>, column}, {kept<Shape::set_Height>, height}, {kept<Shape::set_Width>, width}},
                      [&](ClrObject* o) {
                          set_bytes(o, kept<api::Drawing::OleObject::set_ImageData>, image);
                          return true;
                      });
}

int32_t check_box_add(ClrObject* collection, int32_t row, int32_t column, int32_t height, int32_t width) {
    return append_new(collection, api::Drawing::CheckBox::name, 11,
                      {{kept<Shape::set_UpperLeftRow>, row}, {kept<Shape::set_UpperLeftColumn>, column}, {kept<Shape::set_Height>, height}, {kept<Shape::set_Width>, width}},
                      [](ClrObject*) { return true; });
}

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Pictures>(sheet_pictures),
    override<api::Worksheet::get_OleObjects>(sheet_ole_objects),
    override<api::Worksheet::get_CheckBoxes>(sheet_check_boxes),
    logged<api::Drawing::PictureCollection::Add_000, picture_by_corners, -1>(),
    logged<api::Drawing::PictureCollection::Add_001, picture_file_by_corners, -1>(),
    logged<api::Drawing::PictureCollection::Add_002, picture_at, -1>(),
    logged<api::Drawing::PictureCollection::Add_003, picture_file_at, -1>(),
    logged<api::Drawing::PictureCollection::Add_004, picture_scaled, -1>(),
    logged<api::Drawing::PictureCollection::Add_005, picture_file_scaled, -1>(),
    logged<api::Drawing::OleObjectCollection::Add_000, ole_object_add, -1>(),
    logged<api::Drawing::CheckBoxCollection::Add_000, check_box_add, -1>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
