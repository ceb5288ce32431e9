// A shape's size and place in points, inches and centimetres: views of its
// width, height, left and top in pixels (a pixel is 1/96 inch), so that
// every unit reads what was set through any of them, and what a factory
// gave the shape. Its two names of the locked aspect ratio are one flag. A
// size or offset set in another unit takes the shape no further than its
// sheet's last row or column, as the pixels do, and a size or scale below 0
// is refused on a sheet however little below 0 it is.
#include <cmath>
#include <string>
#include <type_traits>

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
// refuses itself). A size below 0 stands nowhere however little below 0
// it is, so it is checked, and kept off a sheet, as a pixel below 0 at
// least, where rounding would take it as no size at all. The sheet is
// what refuses a value below 0, naming the span it would leave, so the twin
// is declared to take one: a shape no sheet holds keeps it, to be refused
// on the way onto one.
template <class Get, class Set, class BaseGet, const double& per_unit>
struct PlaceTwin {
    using Twin = UnitTwin<Get, Set, BaseGet, per_unit, Below0::kTaken>;
    static constexpr bool kSize = std::is_same_v<BaseGet, Shape::get_Width> || std::is_same_v<BaseGet, Shape::get_Height>;
    template <class Value>
    static void set(ClrObject* shape, Value value) {
        const double pixels = double(value) * per_unit;
        if (!std::isfinite(pixels) || std::fabs(pixels) > 2147483647.0) return Twin::set(shape, value);
        const int64_t whole = std::lround(pixels);
        const bool below_rounded_away = kSize && value < 0 && whole == 0;
        const int64_t checked = below_rounded_away ? -1 : whole;
        if (!done([&] { check_on_sheet(*shape, kept<BaseGet>, checked, std::string(kept<Get>) + " " + engine::format_general(double(value))); }))
            return;
        if (below_rounded_away) return set_int(shape, kept<BaseGet>, checked);
        Twin::set(shape, value);
    }
    static void add_to(std::vector<Behaviour>& out) {
        out.push_back(logged<Get, Twin::get>());
        out.push_back(logged<Set, set<typename TwinSetter<typename Set::type>::value>>());
    }
};

// A scale below 0 would size the shape below 0 along its axis: refused as
// that size is on the sheet the shape stands on, and kept off one, as a
// size below 0 is.
template <class Key, class Size>
void set_scale(ClrObject* shape, int32_t value) {
    if (value < 0 && !done([&] { check_on_sheet(*shape, kept<Size>, -1, std::string(kept<Key>) + " " + std::to_string(value)); }))
        return;
    set_int(shape, kept<Key>, value);
}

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
        entries.push_back(logged<Shape::set_WidthScale, set_scale<Shape::set_WidthScale, Shape::get_Width>>());
        entries.push_back(logged<Shape::set_HeightScale, set_scale<Shape::set_HeightScale, Shape::get_Height>>());
        UnitTwin<Shape::get_IsAspectRatioLocked, Shape::set_IsAspectRatioLocked, Shape::get_IsLockAspectRatio, kSameFlag>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
