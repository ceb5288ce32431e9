// A shape's size and place in points, inches and centimetres: views of its
// width, height, left and top in pixels (a pixel is 1/96 inch), so that
// every unit reads what was set through any of them, and what a factory
// gave the shape. Its two names of the locked aspect ratio are one flag.
#include "../core/unit_twins.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using Shape = api::Drawing::Shape;
using namespace units;
constexpr double kSameFlag = 1.0;

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries;
        UnitTwin<Shape::get_WidthPt, Shape::set_WidthPt, Shape::get_Width, kPixelsPerPoint>::add_to(entries);
        UnitTwin<Shape::get_WidthInch, Shape::set_WidthInch, Shape::get_Width, kPixelsPerInch>::add_to(entries);
        UnitTwin<Shape::get_WidthCM, Shape::set_WidthCM, Shape::get_Width, kPixelsPerCm>::add_to(entries);
        UnitTwin<Shape::get_HeightPt, Shape::set_HeightPt, Shape::get_Height, kPixelsPerPoint>::add_to(entries);
        UnitTwin<Shape::get_HeightInch, Shape::set_HeightInch, Shape::get_Height, kPixelsPerInch>::add_to(entries);
        UnitTwin<Shape::get_HeightCM, Shape::set_HeightCM, Shape::get_Height, kPixelsPerCm>::add_to(entries);
        UnitTwin<Shape::get_LeftInch, Shape::set_LeftInch, Shape::get_Left, kPixelsPerInch>::add_to(entries);
        UnitTwin<Shape::get_LeftCM, Shape::set_LeftCM, Shape::get_Left, kPixelsPerCm>::add_to(entries);
        UnitTwin<Shape::get_TopInch, Shape::set_TopInch, Shape::get_Top, kPixelsPerInch>::add_to(entries);
        UnitTwin<Shape::get_TopCM, Shape::set_TopCM, Shape::get_Top, kPixelsPerCm>::add_to(entries);
        UnitTwin<Shape::get_IsAspectRatioLocked, Shape::set_IsAspectRatioLocked, Shape::get_IsLockAspectRatio, kSameFlag>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
