// A shape's size and place in points, inches and centimetres: views of its
// width, height, left and top in pixels (a pixel is 1/96 inch), so that
// every unit reads what was set through any of them, and what a factory
// gave the shape. Its two names of the locked aspect ratio are one flag. A
// size or offset set in another unit takes the shape no further than its
// sheet's last row or column, as the pixels do.
#include <cmath>
#include <string>

#include "../../engine/number_text.h"
#include "../core/unit_twins.h"
#include "../generic/lists.h"
#include "keys/zorvex_velto_drawing.h"
#include "shape_places.h"

using namespace standin;

namespace {

using Shape = api::Drawing::Shape;
using namespace units;
constexpr double kSameFlag = 1.0;

// The twin of a place in pixels: the pixels it would take are checked on
// the sheet before the twin sets them (a value no pixels hold the twin
// refuses itself).
template <class Get, class Set, class BaseGet, const double& per_unit>
struct PlaceTwin {
    using Twin = UnitTwin<Get, Set, BaseGet, per_unit>;
    template <class Value>
    static void set(ClrObject* shape, Value value) {
        const double pixels = double(value) * per_unit;
        if (std::isfinite(pixels) && std::fabs(pixels) <= 2147483647.0 &&
            !done([&] { check_on_sheet(*shape, kept<BaseGet>, std::lround(pixels), std::string(kept<Get>) + " " + engine::format_general(double(value))); }))
            return;
        Twin::set(shape, value);
    }
    static void add_to(std::vector<Behaviour>& out) {
        out.push_back(logged<Get, Twin::get>());
        out.push_back(logged<Set, set<typename TwinSetter<typename Set::type>::value>>());
    }
};

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        PlaceTwin<Shape::get_WidthPt, Shape::set_WidthPt, Shape::get_Width, kPixelsPerPoint>::add_to(entries);
        PlaceTwin<Shape::get_WidthInch, Shape::set_WidthInch, Shape::get_Width, kPixelsPerInch>::add_to(entries);
        PlaceTwin<Shape::get_WidthCM, Shape::set_WidthCM, Shape::get_Width, kPixelsPerCm>::add_to(entries);
        PlaceTwin<Shape::get_HeightPt, Shape::set_HeightPt, Shape::get_Height, kPixelsPerPoint>::add_to(entries);
        PlaceTwin<Shape::get_HeightInch, Shape::set_HeightInch, Shape::get_Height, kPixelsPerInch>::add_to(entries);
        PlaceTwin<Shape::get_HeightCM, Shape::set_HeightCM, Shape::get_Height, kPixelsPerCm>::add_to(entries);
        PlaceTwin<Shape::get_LeftInch, Shape::set_LeftInch, Shape::get_Left, kPixelsPerInch>::add_to(entries);
        PlaceTwin<Shape::get_LeftCM, Shape::set_LeftCM, Shape::get_Left, kPixelsPerCm>::add_to(entries);
        PlaceTwin<Shape::get_TopInch, Shape::set_TopInch, Shape::get_Top, kPixelsPerInch>::add_to(entries);
        PlaceTwin<Shape::get_TopCM, Shape::set_TopCM, Shape::get_Top, kPixelsPerCm>::add_to(entries);
        UnitTwin<Shape::get_IsAspectRatioLocked, Shape::set_IsAspectRatioLocked, Shape::get_IsLockAspectRatio, kSameFlag>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
