// What holds a shape, and the numbers and the stacking order of a sheet's
// shapes. Each shape a sheet's collection gains takes the next number of
// the sheet, so no two shapes there share one. Its place in the stacking
// order is its place in the collection that holds it, from 1 at the back:
// setting it moves the shape there, and bringing it to the front or the
// back moves it to the end or the start. A group's members stand in the
// group's order, which the stand-in does not change. A shape's type is its
// auto-shape type, and a new picture takes the size of its cells or of its
// image.
#include <algorithm>
#include <memory>
#include <optional>

#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"
#include "../root/cell_views.h"

using namespace standin;

namespace {

using api::Drawing::Shape;
constexpr const char* kShapes = api::Drawing::ShapeCollection::name;

uint64_t id_at(const ElementList& list, int32_t i) {
    const HeldHandle h = list.held_at(i);
    return h ? object_of(h.get())->id : 0;
}

// The highest number among these shapes and the members of their groups.
int64_t highest_number(const std::vector<uint64_t>& shapes) {
    int64_t highest = 0;
    for (uint64_t id : shapes) {
        highest = std::max(highest, stored_int(id, kept<Shape::get_Id>));
        std::vector<uint64_t> members;
        for (const ShapeIdentity& m : group_members_of(id)) members.push_back(m.first);
        if (!members.empty()) highest = std::max(highest, highest_number(members));
    }
    return highest;
}

// A shape's position among those its holder holds, and how many there are.
struct Order {
    int32_t at = -1;
    int32_t count = 0;
};

Order order_of(uint64_t shape, const ShapeHolder& holder) {
    if (holder.collection) {
        std::unique_ptr<ElementList> list = element_list_of(holder.collection, kShapes);
        return list ? Order{list->position_of(shape), list->count()} : Order{};
    }
    const std::vector<ShapeIdentity> members = group_members_of(holder.group);
    for (size_t i = 0; i < members.size(); ++i)
        if (members[i].first == shape) return {int32_t(i), int32_t(members.size())};
    return {};
}

[[noreturn]] void unordered() {
    engine::fail(engine::exception_types::kNotSupported, "The stand-in orders only the shapes of a sheet and of its groups.");
}

int32_t z_order(ClrObject* shape) {
    return answer(0, [&] {
        const Order order = order_of(shape->id, shape_holder(shape->id));
        if (order.at < 0) unordered();
        return order.at + 1;
    });
}

void move_to(const ClrObject& shape, int32_t position) {
    const ShapeHolder holder = shape_holder(shape.id);
    const Order order = order_of(shape.id, holder);
    if (order.at < 0) unordered();
    if (!holder.collection)
        engine::fail(engine::exception_types::kNotSupported, "The stand-in does not change the order of a group's members.");
    if (position < 1 || position > order.count)
        engine::fail(engine::exception_types::kArgumentOutOfRange,
                     "The position must be between 1 and the number of shapes. (Parameter 'value')");
    if (position - 1 == order.at) return;
    std::unique_ptr<ElementList> list = element_list_of(holder.collection, kShapes);
    const HeldHandle moved = list->held_at(order.at);
    if (!(list->erase(order.at) && list->insert(position - 1, moved.get()))) throw PythonErrorPending{};
}

void set_z_order(ClrObject* shape, int32_t position) {
    answer_void([&] { move_to(*shape, position); });
}

// Above zero to the front, below zero to the back.
void to_front_or_back(ClrObject* shape, int32_t orders) {
    answer_void([&] {
        const Order order = order_of(shape->id, shape_holder(shape->id));
        if (orders != 0) move_to(*shape, orders > 0 ? order.count : 1);
    });
}

int32_t shape_type(ClrObject* shape) { return int32_t(get_int(shape, kept<Shape::get_AutoShapeType>)); }

const std::vector<Behaviour> kEntries = {
    logged<Shape::get_ZOrderPosition, z_order>(),
    logged<Shape::set_ZOrderPosition, set_z_order>(),
    logged<Shape::ToFrontOrBack_000, to_front_or_back>(),
    logged<Shape::get_Type, shape_type>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

namespace standin {

// The admitting list or the group that holds a shape is found in one
// look-up of the lists' holder record, where walking every sheet's shapes
// made each read of a shape's place grow with all the shapes of the workbook.
ShapeHolder shape_holder(uint64_t shape) {
    if (const uint64_t collection = holder_of(shape))
        if (engine::WorksheetPtr sheet = sheet_of_shapes(collection)) return {collection, 0, sheet};
    if (const uint64_t group = group_of_shape(shape)) return {0, group, nullptr};
    return {};
}

void number_new_shape(const ClrObject& shape, uint64_t collection) {
    std::vector<uint64_t> shapes;
    if (std::unique_ptr<ElementList> list = element_list_of(shapes_behind(collection), kShapes))
        for (int32_t i = 0; i < list->count(); ++i)
            if (uint64_t id = id_at(*list, i); id != shape.id) shapes.push_back(id);
    set_int(&shape, kept<Shape::get_Id>, highest_number(shapes) + 1);
}

void size_new_picture(const ClrObject& picture, uint64_t collection, bool corners, bool scaled) {
    int64_t width = 0, height = 0;
    if (corners) {
        engine::WorksheetPtr sheet = sheet_of_shapes(shapes_behind(collection));
        if (!sheet) return;
        const int64_t r0 = get_int(&picture, kept<Shape::get_UpperLeftRow>), c0 = get_int(&picture, kept<Shape::get_UpperLeftColumn>);
        const int64_t r1 = get_int(&picture, kept<Shape::get_LowerRightRow>), c1 = get_int(&picture, kept<Shape::get_LowerRightColumn>);
        if (c1 > c0) width = lines_in_pixels(sheet->vevad(), false, int32_t(c0), int32_t(c1 - c0));
        if (r1 > r0) height = lines_in_pixels(sheet->vevad(), true, int32_t(r0), int32_t(r1 - r0));
    } else if (std::optional<ImageHeader> header = picture_header(picture)) {
        width = header->width;
        height = header->height;
        if (scaled) {
            width = width * get_int(&picture, kept<Shape::get_WidthScale>) / 100;
            height = height * get_int(&picture, kept<Shape::get_HeightScale>) / 100;
        }
    }
    // A size is kept in 32 bits; one below 0 (a scale below 0) is the
    // check's to refuse, not to be taken as no size at all.
    constexpr int64_t kLargest = 2147483647;
    width = std::clamp<int64_t>(width, -kLargest - 1, kLargest);
    height = std::clamp<int64_t>(height, -kLargest - 1, kLargest);
    std::vector<PlaceValue> places = {{kept<Shape::set_Width>, width}, {kept<Shape::set_Height>, height}};
    for (const char* own : {kept<Shape::get_UpperLeftRow>, kept<Shape::get_Top>, kept<Shape::get_UpperLeftColumn>, kept<Shape::get_Left>})
        places.push_back({own, get_int(&picture, own)});
    check_new_place(collection, places);
    set_int(&picture, kept<Shape::set_Width>, width);
    set_int(&picture, kept<Shape::set_Height>, height);
}

}  // namespace standin
