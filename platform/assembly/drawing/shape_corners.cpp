// A shape's corners are cells of the sheet: whichever road sets one (its
// own property or a factory's argument) takes only a row or column the
// sheet has, so that no shape is kept at a place no edit of the grid can
// reach. The lower-right corner's setters, which size the shape too, are
// in shape_extents.cpp.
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
void set_corner(ClrObject* shape, int32_t value) {
    if (done([&] { check_corner(kept<Key>, value); })) set_int(shape, kept<Key>, value);
}

struct Registrar {
    Registrar() {
        register_behaviour({
            logged<Shape::set_UpperLeftRow, set_corner<Shape::set_UpperLeftRow>>(),
            logged<Shape::set_UpperLeftColumn, set_corner<Shape::set_UpperLeftColumn>>(),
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
