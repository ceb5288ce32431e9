// The geometry of shapes: a shape's geometry is a custom geometry whose
// paths are the shape's own, the collections of guides, paths, segments and
// points add real elements and answer the generic list's members from them,
// and a path's drawing commands add the segments they draw.
#include <cmath>
#include <limits>

#include "list_members.h"

using namespace standin;

namespace {

#define ZVX_DELEGATE(name, last) constexpr char name[] = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpCs_" last
ZVX_DELEGATE(kShape, "Shape_225A181B");
ZVX_DELEGATE(kGuides, "ShapeGui_EE827B2F");
ZVX_DELEGATE(kPath, "ShapePat_C79EA650");
ZVX_DELEGATE(kPaths, "ShapePat_69C8EF31");
ZVX_DELEGATE(kSegments, "ShapeSeg_C257DB44");
ZVX_DELEGATE(kPoints, "ShapePat_C598E089");
#undef ZVX_DELEGATE
constexpr char kGuideNames[] = "shape guides";
constexpr char kPathNames[] = "shape paths";
constexpr char kSegmentNames[] = "path segments";
constexpr char kPointNames[] = "path points";

const std::string kDrawing = "Zorvex.Velto.Drawing.";

enum PathKind : int32_t { kLineTo = 0, kCubicBezierTo = 1, kMoveTo = 2, kClose = 3, kArcTo = 6 };

template <class Fill>
int32_t add_element(ElementList& list, const std::string& type, Fill&& fill) {
    return append_constructed(list, kDrawing + type, fill);
}

// The list behind a child collection of `owner`, made on first read.
std::unique_ptr<ElementList> child_list(ClrObject* owner, const char* property, const std::string& type) {
    ClrHandle child = get_child(owner, property, (kDrawing + type).c_str());
    std::unique_ptr<ElementList> list = element_list_of(object_of(child));
    free_handle(child);
    if (!list) engine::fail("System.InvalidOperationException", std::string("The ") + property + " list is missing.");
    return list;
}

// A point of a segment: the coordinate rounded to the nearest integer,
// which a value past the 32-bit range (or no number at all) cannot be.
int32_t coordinate(float value) {
    if (!std::isfinite(value) || std::fabs(double(value)) > double(std::numeric_limits<int32_t>::max()))
        engine::fail("System.OverflowException", "The coordinate " + std::to_string(value) + " does not fit a point.");
    return static_cast<int32_t>(std::lround(double(value)));
}

int32_t add_guide(ClrHandle self, const PyStringArg* name, double value) {
    return list_members::on_elements(kGuides, "call_000_Add", self, [&] { return Shown{show(name), show_double(value)}; },
                                     0, [&](ElementList& list) {
                                         return add_element(list, "ShapeGuide", [&](ClrObject* guide) {
                                             set_string(guide, "Name", name);
                                             set_double(guide, "Value", value);
                                         });
                                     });
}

int32_t add_path(ClrHandle self) {
    return list_members::on_elements(kPaths, "call_000_Add", self, no_args, 0, [&](ElementList& list) {
        return add_element(list, "ShapePath", [](ClrObject*) {});
    });
}

int32_t add_segment(ClrHandle self, int32_t type) {
    return list_members::on_elements(kSegments, "call_000_Add", self, [&] { return Shown{show_int(type)}; }, 0,
                                     [&](ElementList& list) {
                                         return add_element(list, "ShapeSegmentPath",
                                                            [&](ClrObject* segment) { set_int(segment, "Type", type); });
                                     });
}

int32_t add_point(ClrHandle self, int32_t x, int32_t y) {
    return list_members::on_elements(kPoints, "call_000_Add", self, [&] { return Shown{show_int(x), show_int(y)}; }, 0,
                                     [&](ElementList& list) {
                                         return add_element(list, "ShapePathPoint", [&](ClrObject* point) {
                                             set_int(point, "X", x);
                                             set_int(point, "Y", y);
                                         });
                                     });
}

// One drawing command: a segment of `kind` through the given points, added
// to the path's segment list. Every coordinate is checked before anything
// is added, so a refused command leaves the path as it was.
void draw(const char* member, ClrHandle self, int32_t kind, std::vector<float> values) {
    if (entered(kPath, member, self, [&] {
            Shown shown;
            for (float v : values) shown.push_back(show_double(v));
            return shown;
        }))
        return;
    ClrObject* path = require_object(self);
    if (!path) return;
    answer_void([&] {
        std::vector<int32_t> at;
        for (float v : values) at.push_back(coordinate(v));
        std::unique_ptr<ElementList> segments = child_list(path, "PathSegementList", "ShapeSegmentPathCollection");
        add_element(*segments, "ShapeSegmentPath", [&](ClrObject* segment) {
            set_int(segment, "Type", kind);
            std::unique_ptr<ElementList> points = child_list(segment, "Points", "ShapePathPointCollection");
            for (size_t i = 0; i + 1 < at.size(); i += 2)
                add_element(*points, "ShapePathPoint", [&](ClrObject* point) {
                    set_int(point, "X", at[i]);
                    set_int(point, "Y", at[i + 1]);
                });
        });
    });
}

void move_to(ClrHandle self, float x, float y) { draw("call_000_MoveTo", self, kMoveTo, {x, y}); }
void line_to(ClrHandle self, float x, float y) { draw("call_000_LineTo", self, kLineTo, {x, y}); }
void cubic_bezier_to(ClrHandle self, float x1, float y1, float x2, float y2, float x, float y) {
    draw("call_000_CubicBezierTo", self, kCubicBezierTo, {x1, y1, x2, y2, x, y});
}
// The radii and the two angles travel as the segment's two points.
void arc_to(ClrHandle self, float w, float h, float start, float sweep) {
    draw("call_000_ArcTo", self, kArcTo, {w, h, start, sweep});
}
void close(ClrHandle self) { draw("call_000_Close", self, kClose, {}); }

// Every shape's geometry is a custom one; the shape's paths are its paths.
ClrHandle shape_geometry_of(ClrObject* shape) {
    return get_child(shape, "Geometry", (kDrawing + "CustomGeometry").c_str());
}

ClrHandle shape_geometry(ClrHandle self) {
    if (entered(kShape, "get_Geometry", self, no_args)) return nullptr;
    ClrObject* shape = require_object(self);
    return shape ? shape_geometry_of(shape) : nullptr;
}

ClrHandle shape_paths(ClrHandle self) {
    if (entered(kShape, "get_Paths", self, no_args)) return nullptr;
    ClrObject* shape = require_object(self);
    if (!shape) return nullptr;
    ClrHandle geometry = shape_geometry_of(shape);
    ClrHandle paths = get_child(object_of(geometry), "Paths", (kDrawing + "ShapePathCollection").c_str());
    free_handle(geometry);
    return paths;
}

#define ZVX_FN(f) reinterpret_cast<void*>(f)
struct Registrar {
    Registrar() {
        std::vector<MemberEntry> entries = {
            {kShape, "get_Geometry", ZVX_FN(shape_geometry)},
            {kShape, "get_Paths", ZVX_FN(shape_paths)},
            {kGuides, "call_000_Add", ZVX_FN(add_guide)},
            {kPaths, "call_000_Add", ZVX_FN(add_path)},
            {kSegments, "call_000_Add", ZVX_FN(add_segment)},
            {kPoints, "call_000_Add", ZVX_FN(add_point)},
            {kPath, "call_000_MoveTo", ZVX_FN(move_to)},
            {kPath, "call_000_LineTo", ZVX_FN(line_to)},
            {kPath, "call_000_CubicBezierTo", ZVX_FN(cubic_bezier_to)},
            {kPath, "call_000_ArcTo", ZVX_FN(arc_to)},
            {kPath, "call_000_Close", ZVX_FN(close)},
        };
        list_members::Family<kGuides, kGuideNames>::add_entries(entries);
        list_members::Family<kPaths, kPathNames>::add_entries(entries);
        list_members::Family<kSegments, kSegmentNames>::add_entries(entries);
        list_members::Family<kPoints, kPointNames>::add_entries(entries);
        register_behaviour(entries.data(), entries.size());
    }
} g_registrar;
#undef ZVX_FN

}  // namespace
