// The geometry of shapes: a shape's geometry is a custom geometry whose
// paths are the shape's own, the collections of guides, paths, segments and
// points add real elements and answer the generic list's members from them,
// and a path's drawing commands add the segments they draw.
#include <cmath>
#include <limits>

#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

constexpr char kGuideNames[] = "shape guides";
constexpr char kPathNames[] = "shape paths";
constexpr char kSegmentNames[] = "path segments";
constexpr char kPointNames[] = "path points";
// The name a guide was added with, which the guide describes no property of.
constexpr PrivateSlot kGuideName("Name");

enum PathKind : int32_t { kLineTo = 0, kCubicBezierTo = 1, kMoveTo = 2, kClose = 3, kArcTo = 6 };

template <class Fill>
int32_t add_element(ElementList& list, const char* type, Fill&& fill) {
    return append_constructed(list, type, fill);
}

// The list behind a child collection of `owner`, made on first read.
std::unique_ptr<ElementList> child_list(ClrObject* owner, const char* property, const char* type) {
    ClrHandle child = get_child(owner, property, type);
    std::unique_ptr<ElementList> list = element_list_of(object_of(child));
    free_handle(child);
    if (!list) engine::fail(engine::exception_types::kInvalidOperation, std::string("The ") + property + " list is missing.");
    return list;
}

// A point of a segment: the coordinate rounded to the nearest integer,
// which a value past the 32-bit range (or no number at all) cannot be.
int32_t coordinate(float value) {
    if (!std::isfinite(value) || std::fabs(double(value)) > double(std::numeric_limits<int32_t>::max()))
        engine::fail(engine::exception_types::kOverflow, "The coordinate " + std::to_string(value) + " does not fit a point.");
    return static_cast<int32_t>(std::lround(double(value)));
}

int32_t add_guide(ElementList& list, const PyStringArg* name, double value) {
    return add_element(list, api::Drawing::ShapeGuide::name, [&](ClrObject* guide) {
        set_string(guide, kGuideName, name);
        set_double(guide, kept<api::Drawing::ShapeGuide::set_Value>, value);
    });
}

int32_t add_path(ElementList& list) { return add_element(list, api::Drawing::ShapePath::name, [](ClrObject*) {}); }

int32_t add_segment(ElementList& list, int32_t type) {
    return add_element(list, api::Drawing::ShapeSegmentPath::name,
                       [&](ClrObject* segment) { set_int(segment, kept<api::Drawing::ShapeSegmentPath::get_Type>, type); });
}

int32_t add_point(ElementList& list, int32_t x, int32_t y) {
    return add_element(list, api::Drawing::ShapePathPoint::name, [&](ClrObject* point) {
        set_int(point, kept<api::Drawing::ShapePathPoint::set_X>, x);
        set_int(point, kept<api::Drawing::ShapePathPoint::set_Y>, y);
    });
}

// One drawing command: a segment of `kind` through the given points, added
// to the path's segment list. Every coordinate is checked before anything
// is added, so a refused command leaves the path as it was.
void draw(ClrObject* path, int32_t kind, std::vector<float> values) {
    answer_void([&] {
        std::vector<int32_t> at;
        for (float v : values) at.push_back(coordinate(v));
        std::unique_ptr<ElementList> segments = child_list(path, kept<api::Drawing::ShapePath::get_PathSegementList>, api::Drawing::ShapeSegmentPathCollection::name);
        add_element(*segments, api::Drawing::ShapeSegmentPath::name, [&](ClrObject* segment) {
            set_int(segment, kept<api::Drawing::ShapeSegmentPath::get_Type>, kind);
            std::unique_ptr<ElementList> points =
                child_list(segment, kept<api::Drawing::ShapeSegmentPath::get_Points>, api::Drawing::ShapePathPointCollection::name);
            for (size_t i = 0; i + 1 < at.size(); i += 2)
                add_element(*points, api::Drawing::ShapePathPoint::name, [&](ClrObject* point) {
                    set_int(point, kept<api::Drawing::ShapePathPoint::set_X>, at[i]);
                    set_int(point, kept<api::Drawing::ShapePathPoint::set_Y>, at[i + 1]);
                });
        });
    });
}

void move_to(ClrObject* path, float x, float y) { draw(path, kMoveTo, {x, y}); }
void line_to(ClrObject* path, float x, float y) { draw(path, kLineTo, {x, y}); }
void cubic_bezier_to(ClrObject* path, float x1, float y1, float x2, float y2, float x, float y) {
    draw(path, kCubicBezierTo, {x1, y1, x2, y2, x, y});
}
// The radii and the two angles travel as the segment's two points.
void arc_to(ClrObject* path, float w, float h, float start, float sweep) { draw(path, kArcTo, {w, h, start, sweep}); }
void close(ClrObject* path) { draw(path, kClose, {}); }

// Every shape's geometry is a custom one; the shape's paths are its paths.
ClrHandle shape_geometry_of(ClrObject* shape) {
    return get_child(shape, kept<api::Drawing::Shape::get_Geometry>, api::Drawing::CustomGeometry::name);
}

ClrHandle shape_paths(ClrObject* shape) {
    ClrHandle geometry = shape_geometry_of(shape);
    ClrHandle paths = get_child(object_of(geometry), kept<api::Drawing::CustomGeometry::get_Paths>, api::Drawing::ShapePathCollection::name);
    free_handle(geometry);
    return paths;
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::Drawing::Shape::get_Geometry, shape_geometry_of>(),
            logged<api::Drawing::Shape::get_Paths, shape_paths>(),
            logged<api::Drawing::ShapeGuideCollection::Add_000, add_guide>(),
            logged<api::Drawing::ShapePathCollection::Add_000, add_path>(),
            logged<api::Drawing::ShapeSegmentPathCollection::Add_000, add_segment>(),
            logged<api::Drawing::ShapePathPointCollection::Add_000, add_point>(),
            logged<api::Drawing::ShapePath::MoveTo_000, move_to>(),
            logged<api::Drawing::ShapePath::LineTo_000, line_to>(),
            logged<api::Drawing::ShapePath::CubicBezierTo_000, cubic_bezier_to>(),
            logged<api::Drawing::ShapePath::ArcTo_000, arc_to>(),
            logged<api::Drawing::ShapePath::Close_000, close>(),
        };
        list_members::Family<api::Drawing::ShapeGuideCollection, kGuideNames>::add_entries(entries);
        list_members::Family<api::Drawing::ShapePathCollection, kPathNames>::add_entries(entries);
        list_members::Family<api::Drawing::ShapeSegmentPathCollection, kSegmentNames>::add_entries(entries);
        list_members::Family<api::Drawing::ShapePathPointCollection, kPointNames>::add_entries(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
