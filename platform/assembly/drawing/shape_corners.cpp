// A shape's corners are cells of the sheet: whichever road sets one (its
// own property or a factory's argument) takes only a row or column the
// sheet has, so that no shape is kept at a place no edit of the grid can
// reach; and its upper-left cell, its offsets in it and its size in pixels
// take it no further than the sheet's last row and column. The lower-right
// corner's setters, which size the shape too, are in shape_extents.cpp.
#include <cstring>

#include "../core/logged.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

using Shape = api::Drawing::Shape;

template <class Key>
constexpr bool named(const char* property) {
    return std::strcmp(property, kept<Key>) == 0;
}

template <class Key>
void set_place(ClrObject* shape, int32_t value) {
    if (done([&] {
            check_corner(kept<Key>, value);
            check_on_sheet(*shape, kept<Key>, value);
        }))
        set_int(shape, kept<Key>, value);
}

struct Registrar {
    Registrar() {
        register_behaviour({
            logged<Shape::set_UpperLeftRow, set_place<Shape::set_UpperLeftRow>>(),
            logged<Shape::set_UpperLeftColumn, set_place<Shape::set_UpperLeftColumn>>(),
            logged<Shape::set_Top, set_place<Shape::set_Top>>(),
            logged<Shape::set_Left, set_place<Shape::set_Left>>(),
            logged<Shape::set_Height, set_place<Shape::set_Height>>(),
            logged<Shape::set_Width, set_place<Shape::set_Width>>(),
        });
    }
} g_registrar;

}  // namespace

namespace standin {

void check_corner(const char* property, int64_t value) {
    const bool row = named<Shape::set_UpperLeftRow>(property) || named<Shape::set_LowerRightRow>(property);
    const bool column = named<Shape::set_UpperLeftColumn>(property) || named<Shape::set_LowerRightColumn>(property);
    if (row && !engine::limits::kRow.holds(value))
        engine::fail(engine::exception_types::kArgumentOutOfRange, engine::outside_limit(engine::limits::kRow, value, property));
    if (column && !engine::limits::kColumn.holds(value))
        engine::fail(engine::exception_types::kArgumentOutOfRange, engine::outside_limit(engine::limits::kColumn, value, property));
}

}  // namespace standin
