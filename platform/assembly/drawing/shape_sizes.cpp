// A shape's size in points, inches and centimetres: views of its width and
// height in pixels (a pixel is 1/96 inch), so that every unit reads what
// was set through any of them, and what a factory gave the shape.
#include <cmath>

#include "../core/behaviour.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

constexpr const char* kShape = api::Drawing::Shape::delegate;
using Shape = api::Drawing::Shape;

// Pixels in one unit of each kind.
constexpr double kPerPoint = 96.0 / 72.0;
constexpr double kPerInch = 96.0;
constexpr double kPerCm = 96.0 / 2.54;

template <const char* property, const double& per_unit>
struct Size {
    static double get(ClrHandle self, const char* member) {
        if (announce(kShape, member, self)) return 0.0;
        ClrObject* shape = require_object(self);
        return shape ? double(get_int(shape, property)) / per_unit : 0.0;
    }
    // Kept in whole pixels, as the pixel members read it.
    static void set(ClrHandle self, double value, const char* member) {
        if (announce(kShape, member, self, value)) return;
        ClrObject* shape = require_object(self);
        if (!shape) return;
        if (!std::isfinite(value) || std::fabs(value * per_unit) > 2147483647.0)
            return raise_exception("System.ArgumentOutOfRangeException", "The size is out of range. (Parameter 'value')");
        set_int(shape, property, static_cast<int64_t>(std::lround(value * per_unit)));
    }
};

constexpr char kWidth[] = "Width";
constexpr char kHeight[] = "Height";

template <class Get, class Set, const char* property, const double& per_unit>
void add(std::vector<Behaviour>& out) {
    out.push_back(override<Get>([](ClrHandle s) { return Size<property, per_unit>::get(s, Get::member); }));
    out.push_back(override<Set>([](ClrHandle s, double v) { Size<property, per_unit>::set(s, v, Set::member); }));
}

struct Registrar {
    Registrar() {
        static std::vector<Behaviour> entries;
        add<Shape::get_WidthPt, Shape::set_WidthPt, kWidth, kPerPoint>(entries);
        add<Shape::get_WidthInch, Shape::set_WidthInch, kWidth, kPerInch>(entries);
        add<Shape::get_WidthCM, Shape::set_WidthCM, kWidth, kPerCm>(entries);
        add<Shape::get_HeightPt, Shape::set_HeightPt, kHeight, kPerPoint>(entries);
        add<Shape::get_HeightInch, Shape::set_HeightInch, kHeight, kPerInch>(entries);
        add<Shape::get_HeightCM, Shape::set_HeightCM, kHeight, kPerCm>(entries);
        register_behaviour(entries.data(), entries.size());
    }
} g_registrar;

}  // namespace
