// Where a sheet's shape reaches follows from where it stands and from the
// grid: its distance from the sheet's corner is the room of the lines
// before its upper-left cell plus its offset in that cell, and its
// lower-right cell the line its far edge falls in. They are worked out at
// every read, so they follow a row height or column width changed after the
// shape was placed; a shape keeps its size in pixels. Setting the distance
// moves the shape, setting a lower-right cell sizes it to reach that cell.
// A shape no sheet holds (in a chart or a group) keeps what was set.
#include <memory>
#include <string>

#include "../../engine/sheet_limits.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../root/cell_views.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

using Shape = api::Drawing::Shape;
constexpr const char* kShapes = api::Drawing::ShapeCollection::name;

engine::WorksheetPtr sheet_holding(uint64_t shape) {
    for (uint64_t id : sheet_shape_collections()) {
        std::unique_ptr<ElementList> list = element_list_of(id, kShapes);
        for (int32_t i = 0; list && i < list->count(); ++i) {
            ClrHandle h = list->handle_at(i);
            const bool found = h && object_of(h)->id == shape;
            if (h) free_handle(h);
            if (found) return sheet_of_shapes(id);
        }
    }
    return nullptr;
}

// One direction of the grid: rows (down) or columns (across), with the
// shape's properties that stand for it.
struct Axis {
    bool rows;
    const char* first_line;  // the upper-left cell's row or column
    const char* offset;      // the offset in that cell, in pixels
    const char* size;        // the shape's height or width, in pixels
    engine::Limit lines;
};
const Axis kDown{true, kept<Shape::get_UpperLeftRow>, kept<Shape::get_Top>, kept<Shape::get_Height>, engine::limits::kRow};
const Axis kAcross{false, kept<Shape::get_UpperLeftColumn>, kept<Shape::get_Left>, kept<Shape::get_Width>,
                   engine::limits::kColumn};

int64_t distance(const engine::Vevad& grid, const Axis& axis, const ClrObject& shape) {
    return lines_in_pixels(grid, axis.rows, 0, int32_t(get_int(&shape, axis.first_line))) + get_int(&shape, axis.offset);
}

// The line the pixel `at` (from the sheet's corner) falls in: the last one
// that starts at or before it, the sheet's last line beyond its end.
int32_t line_at(const engine::Vevad& grid, const Axis& axis, int64_t at) {
    int64_t low = 0, high = axis.lines.most;  // lines_in_pixels(0, low) <= at holds throughout
    while (low < high) {
        const int64_t mid = (low + high + 1) / 2;
        if (lines_in_pixels(grid, axis.rows, 0, int32_t(mid)) <= at)
            low = mid;
        else
            high = mid - 1;
    }
    return int32_t(low);
}

template <const Axis& A, class Stored>
int32_t get_distance(ClrObject* shape) {
    return answer(0, [&] {
        engine::WorksheetPtr sheet = sheet_holding(shape->id);
        if (!sheet) return int32_t(get_int(shape, kept<Stored>));
        return int32_t(distance(sheet->vevad(), A, *shape));
    });
}

// The shape moves so that its edge stands `value` pixels from the sheet's.
template <const Axis& A, class Stored>
void set_distance(ClrObject* shape, int32_t value) {
    answer_void([&] {
        engine::WorksheetPtr sheet = sheet_holding(shape->id);
        if (!sheet) return set_int(shape, kept<Stored>, value);
        if (value < 0)
            engine::fail(engine::exception_types::kArgumentOutOfRange,
                         "A shape stands at 0 pixels or more from the sheet's edge. (Parameter 'value')");
        const engine::Vevad& grid = sheet->vevad();
        const int32_t line = line_at(grid, A, value);
        set_int(shape, A.first_line, line);
        set_int(shape, A.offset, value - lines_in_pixels(grid, A.rows, 0, line));
    });
}

template <const Axis& A, class Stored>
int32_t get_far_line(ClrObject* shape) {
    return answer(0, [&] {
        engine::WorksheetPtr sheet = sheet_holding(shape->id);
        if (!sheet) return int32_t(get_int(shape, kept<Stored>));
        const engine::Vevad& grid = sheet->vevad();
        return line_at(grid, A, distance(grid, A, *shape) + get_int(shape, A.size));
    });
}

// The shape reaches to the start of that line, which it then falls in; a
// line before the shape's edge is refused with nothing changed.
template <const Axis& A, class Stored>
void set_far_line(ClrObject* shape, int32_t value) {
    answer_void([&] {
        check_corner(kept<Stored>, value);
        engine::WorksheetPtr sheet = sheet_holding(shape->id);
        if (sheet) {
            const engine::Vevad& grid = sheet->vevad();
            const int64_t size = lines_in_pixels(grid, A.rows, 0, value) - distance(grid, A, *shape);
            if (size < 0)
                engine::fail(engine::exception_types::kArgumentOutOfRange,
                             std::string("The shape's ") + kept<Stored> + " stands before its upper-left corner. (Parameter 'value')");
            set_int(shape, A.size, size);
        }
        set_int(shape, kept<Stored>, value);
    });
}

struct Registrar {
    Registrar() {
        register_behaviour({
            logged<Shape::get_X, get_distance<kAcross, Shape::get_X>>(),
            logged<Shape::set_X, set_distance<kAcross, Shape::get_X>>(),
            logged<Shape::get_Y, get_distance<kDown, Shape::get_Y>>(),
            logged<Shape::set_Y, set_distance<kDown, Shape::get_Y>>(),
            logged<Shape::get_LeftToCorner, get_distance<kAcross, Shape::get_LeftToCorner>>(),
            logged<Shape::set_LeftToCorner, set_distance<kAcross, Shape::get_LeftToCorner>>(),
            logged<Shape::get_TopToCorner, get_distance<kDown, Shape::get_TopToCorner>>(),
            logged<Shape::set_TopToCorner, set_distance<kDown, Shape::get_TopToCorner>>(),
            logged<Shape::get_LowerRightColumn, get_far_line<kAcross, Shape::get_LowerRightColumn>>(),
            logged<Shape::set_LowerRightColumn, set_far_line<kAcross, Shape::get_LowerRightColumn>>(),
            logged<Shape::get_LowerRightRow, get_far_line<kDown, Shape::get_LowerRightRow>>(),
            logged<Shape::set_LowerRightRow, set_far_line<kDown, Shape::get_LowerRightRow>>(),
        });
    }
} g_registrar;

}  // namespace
