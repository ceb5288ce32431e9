// Where a sheet's shape reaches follows from where it stands and from the
// grid: its distance from the sheet's corner is the room of the lines
// before its upper-left cell plus its offset in that cell, and its
// lower-right cell the line its far edge falls in. They are worked out at
// every read, so they follow a row height or column width changed after the
// shape was placed; a shape keeps its size in pixels. Setting the distance
// moves the shape, setting a lower-right cell sizes it to reach that cell.
// A shape no sheet holds (in a chart or a group) keeps what was set.
//
// A shape stands on its sheet: every road that places or sizes it refuses
// a place whose edges would fall before the sheet's first or past its last
// row or column, or a size below 0, as its corner cells are, so that what
// it reads back is a place the grid has; so does every road by which one
// comes into a sheet's list, and a chart's shape on its chart's sheet.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../engine/sheet_limits.h"
#include "../core/logged.h"
#include "../generic/lists.h"
#include "../root/anchored_moves.h"
#include "../root/cell_views.h"
#include "../root/line_occupants.h"
#include "../root/line_size_watches.h"
#include "../root/sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

using Shape = api::Drawing::Shape;

// One direction of the grid: rows (down) or columns (across), with the
// shape's properties that stand for it.
struct Axis {
    bool rows;
    const char* first_line;  // the upper-left cell's row or column
    const char* offset;      // the offset in that cell, in pixels
    const char* size;        // the shape's height or width, in pixels
    const char* scale;       // its height or width scale, in percent
    engine::Limit lines;
};
const Axis kDown{true, kept<Shape::get_UpperLeftRow>, kept<Shape::get_Top>, kept<Shape::get_Height>,
                 kept<Shape::get_HeightScale>, engine::limits::kRow};
const Axis kAcross{false, kept<Shape::get_UpperLeftColumn>, kept<Shape::get_Left>, kept<Shape::get_Width>,
                   kept<Shape::get_WidthScale>, engine::limits::kColumn};

// The sizes of a grid's lines, or of the lines an edit would give it.
struct Sizes {
    const engine::LineSizes& rows;
    const engine::LineSizes& columns;
    Sizes(const engine::Vevad& grid) : rows(grid.rows()), columns(grid.columns()) {}  // NOLINT: a grid's sizes
    Sizes(const engine::LineSizes& r, const engine::LineSizes& c) : rows(r), columns(c) {}
    int64_t pixels(const Axis& axis, int64_t count) const {
        return lines_in_pixels(axis.rows ? rows : columns, 0, int32_t(count));
    }
};

int64_t distance(const Sizes& grid, const Axis& axis, const ClrObject& shape) {
    return grid.pixels(axis, get_int(&shape, axis.first_line)) + get_int(&shape, axis.offset);
}

// The line the pixel `at` (from the sheet's corner) falls in: the last one
// that starts at or before it, the sheet's last line beyond its end.
int32_t line_at(const Sizes& grid, const Axis& axis, int64_t at) {
    int64_t low = 0, high = axis.lines.most;  // lines_in_pixels(0, low) <= at holds throughout
    while (low < high) {
        const int64_t mid = (low + high + 1) / 2;
        if (grid.pixels(axis, mid) <= at)
            low = mid;
        else
            high = mid - 1;
    }
    return int32_t(low);
}

bool on_axis(const Axis& axis, const char* property) {
    for (const char* own : {axis.first_line, axis.offset, axis.size})
        if (std::strcmp(own, property) == 0) return true;
    return false;
}

// Where a shape stands along one axis: its first line, its offset in that
// line and its size, in pixels.
struct Span {
    int64_t line, offset, size;
};
using PlaceRead = std::function<int64_t(const char* property)>;
Span span_of(const Axis& axis, const PlaceRead& read) { return {read(axis.first_line), read(axis.offset), read(axis.size)}; }

// How far the sheet's lines reach, and whether the shape's edge lies
// within them and its far edge at their end at most. A size below 0 would
// put the far edge before the near one, on the sheet or before its start:
// it stands nowhere, as a far edge past the end does.
struct Reach {
    int64_t room;
    bool near_on, far_on;
};
Reach reach_of(const Sizes& grid, const Axis& axis, const Span& span) {
    const int64_t room = grid.pixels(axis, axis.lines.most + 1);
    if (!axis.lines.holds(span.line)) return {room, false, false};
    const int64_t near = grid.pixels(axis, span.line) + span.offset;
    const bool near_on = near >= 0 && near <= room;
    return {room, near_on, near_on && span.size >= 0 && near + span.size <= room};
}

// `named` names the value refused; where it is empty, the offset or the
// size that takes the shape off the sheet.
void check_span(const Sizes& grid, const Axis& axis, const Span& span, std::string named) {
    const Reach reach = reach_of(grid, axis, span);
    if (reach.far_on) return;
    if (named.empty())
        named = reach.near_on ? axis.size + (" " + std::to_string(span.size)) : axis.offset + (" " + std::to_string(span.offset));
    engine::fail(engine::exception_types::kArgumentOutOfRange,
                 "The shape's " + named + " would take it off the sheet, whose " + (axis.rows ? "rows" : "columns") +
                     " span 0 to " + std::to_string(reach.room) + " pixels. (Parameter 'value')");
}

PlaceRead read_of(const std::vector<PlaceValue>& places) {
    return [&places](const char* property) {
        for (const PlaceValue& p : places)
            if (std::strcmp(p.property, property) == 0) return p.value;
        return int64_t(0);
    };
}

std::atomic<bool> g_admitted{false};

// The sheet a shape is placed on: the one that holds it, or for a chart's
// shape, the one its chart stands on.
engine::WorksheetPtr sheet_under(const ClrObject& shape) {
    if (engine::WorksheetPtr sheet = shape_holder(shape.id).sheet) return sheet;
    return shape.type_name == api::Drawing::ChartShape::name ? chart_shape_sheet(shape.id) : nullptr;
}

// Whether a shape placed as `read` says stands on a grid of these sizes.
bool stands(const Sizes& grid, const PlaceRead& read) {
    for (const Axis* axis : {&kDown, &kAcross})
        if (!reach_of(grid, *axis, span_of(*axis, read)).far_on) return false;
    return true;
}

template <const Axis& A, class Stored>
int32_t get_distance(ClrObject* shape) {
    return answer(0, [&] {
        engine::WorksheetPtr sheet = shape_holder(shape->id).sheet;
        if (!sheet) return int32_t(get_int(shape, kept<Stored>));
        return int32_t(distance(sheet->vevad(), A, *shape));
    });
}

// The shape moves so that its edge stands `value` pixels from the sheet's;
// a chart's shape keeps the distance it was given, on its sheet too.
template <const Axis& A, class Stored>
void set_distance(ClrObject* shape, int32_t value) {
    answer_void([&] {
        const bool held = bool(shape_holder(shape->id).sheet);
        engine::WorksheetPtr sheet = sheet_under(*shape);
        if (!sheet) return set_int(shape, kept<Stored>, value);
        if (value < 0)
            engine::fail(engine::exception_types::kArgumentOutOfRange,
                         "A shape stands at 0 pixels or more from the sheet's edge. (Parameter 'value')");
        const engine::Vevad& grid = sheet->vevad();
        const int32_t line = line_at(grid, A, value);
        const int64_t offset = value - lines_in_pixels(grid, A.rows, 0, line);
        check_span(grid, A, {line, offset, get_int(shape, A.size)}, std::string(kept<Stored>) + " " + std::to_string(value));
        if (!held) return set_int(shape, kept<Stored>, value);
        set_int(shape, A.first_line, line);
        set_int(shape, A.offset, offset);
    });
}

template <const Axis& A, class Stored>
int32_t get_far_line(ClrObject* shape) {
    return answer(0, [&] {
        engine::WorksheetPtr sheet = shape_holder(shape->id).sheet;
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
        engine::WorksheetPtr sheet = shape_holder(shape->id).sheet;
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

// The lines each of the sheet's shapes covers, from its upper-left cell's
// to the one its far edge falls in, as its LowerRightRow or
// LowerRightColumn reads them.
void shape_lines(const engine::Worksheet& sheet, bool rows, std::vector<LineSpan>& spans) {
    if (!g_admitted.load(std::memory_order_relaxed)) return;
    const uint64_t id = kept_sheet_collection<api::Worksheet::get_Shapes>(sheet.vevad());
    std::unique_ptr<ElementList> shapes = id ? element_list_of(id, api::Drawing::ShapeCollection::name) : nullptr;
    if (!shapes) return;
    const Axis& axis = rows ? kDown : kAcross;
    const Sizes grid(sheet.vevad());
    for (int32_t i = 0; i < shapes->count(); ++i) {
        const HeldHandle handle = shapes->held_at(i);
        const ClrObject* shape = handle ? object_of(handle.get()) : nullptr;
        if (!shape) continue;
        const int32_t first = int32_t(get_int(shape, axis.first_line));
        const int32_t last = line_at(grid, axis, distance(grid, axis, *shape) + get_int(shape, axis.size));
        spans.push_back({first, std::max(first, last)});
    }
}

struct Registrar {
    Registrar() {
        add_line_occupant({true, shape_lines});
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

namespace standin {

void check_on_sheet(const ClrObject& shape, const char* property, int64_t value, const std::string& given) {
    engine::WorksheetPtr sheet = sheet_under(shape);
    if (!sheet) return;
    const PlaceRead read = [&](const char* p) { return std::strcmp(p, property) == 0 ? value : get_int(&shape, p); };
    const std::string named = given.empty() ? std::string(property) + " " + std::to_string(value) : given;
    for (const Axis* axis : {&kDown, &kAcross})
        if (on_axis(*axis, property)) check_span(sheet->vevad(), *axis, span_of(*axis, read), named);
}

void check_new_place(uint64_t collection, const std::vector<PlaceValue>& places) {
    for (const PlaceValue& p : places) check_corner(p.property, p.value);
    engine::WorksheetPtr sheet = sheet_of_shapes(shapes_behind(collection));
    if (!sheet) return;
    for (const Axis* axis : {&kDown, &kAcross}) check_span(sheet->vevad(), *axis, span_of(*axis, read_of(places)), {});
}

bool stands_on(const engine::Vevad& grid, const std::vector<PlaceValue>& places) { return stands(grid, read_of(places)); }

bool stands_at(const ClrObject& shape, engine::CellPosition corner, const engine::LineSizes& rows,
               const engine::LineSizes& columns) {
    return stands(Sizes(rows, columns), [&](const char* p) {
        if (std::strcmp(p, kDown.first_line) == 0) return int64_t(corner.row);
        if (std::strcmp(p, kAcross.first_line) == 0) return int64_t(corner.column);
        return get_int(&shape, p);
    });
}

void admit_shape(const ElementList&, uint64_t collection, const ClrObject& shape, int32_t) {
    check_entering(collection, shape.id);
    g_admitted.store(true, std::memory_order_relaxed);
    wake_line_size_watches();
}

bool shapes_ever_admitted() { return g_admitted.load(std::memory_order_relaxed); }

void check_entering(uint64_t collection, uint64_t shape) {
    engine::WorksheetPtr sheet = sheet_of_shapes(shapes_behind(collection));
    if (!sheet) return;
    const PlaceRead read = [shape](const char* p) { return stored_int(shape, p); };
    for (const Axis* axis : {&kDown, &kAcross}) {
        Span span = span_of(*axis, read);
        // A scale below 0, kept while no sheet held the shape, sizes it below
        // 0 along its axis: refused as it is when set on a sheet.
        std::string named;
        if (const int64_t scale = read(axis->scale); scale < 0) {
            span.size = std::min<int64_t>(span.size, -1);
            named = std::string(axis->scale) + " " + std::to_string(scale);
        }
        check_span(sheet->vevad(), *axis, span, named);
    }
}

}  // namespace standin
