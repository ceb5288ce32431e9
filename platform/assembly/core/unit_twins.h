// A property that is another property in another unit (a size in inches
// beside the same size in points): the base property keeps the one value,
// as the fallback behaviour keeps it (an integer or a double), and the twin
// reads and writes it through its own unit, so that no two views of the
// value disagree.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "behaviour.h"
#include "logged.h"

namespace standin {

// How many of the base's units one of the twin's is.
namespace units {
inline constexpr double kPixelsPerPoint = 96.0 / 72.0;
inline constexpr double kPixelsPerInch = 96.0;
inline constexpr double kPixelsPerCm = 96.0 / 2.54;
inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kPointsPerCm = 72.0 / 2.54;
inline constexpr double kPointsPerPixel = 72.0 / 96.0;
inline constexpr double kCmPerInch = 2.54;
// The base's own unit: the base property registered as a twin of itself,
// so that what the twins refuse it refuses too.
inline constexpr double kOwnUnit = 1.0;
}  // namespace units

// Whether a setting may be below 0, which its twins declare where they
// register: a size may not (a note's box, a slicer, a window's width, a
// page's margins), a place may (a window's left edge on a screen left of
// the first). Nothing declared is a size.
enum class Below0 { kRefused, kTaken };

// The one refusal of a size that its property `owner`.`property` cannot
// hold, as `value` in the unit it was given in: ArgumentOutOfRangeException
// saying why ("below 0", "out of range"), raised; the caller returns with
// nothing changed.
void refuse_size(const char* owner, const char* property, double value, const char* why);

template <class F>
struct TwinGetter;
template <class R>
struct TwinGetter<R(ClrHandle)> {
    using value = R;
};
template <class F>
struct TwinSetter;
template <class V>
struct TwinSetter<void(ClrHandle, V)> {
    using value = V;
};

// The getter `Get` and setter `Set` of the twin of the property whose getter
// is `BaseGet`, one of whose units is `per_unit` base units, and whether
// it may be set below 0.
template <class Get, class Set, class BaseGet, const double& per_unit, Below0 below_0 = Below0::kRefused>
struct UnitTwin {
    using Value = typename TwinGetter<typename Get::type>::value;
    static constexpr bool kWhole = std::is_integral_v<typename TwinGetter<typename BaseGet::type>::value>;

    // What a new object reads, given in either unit, is the one value: the
    // table of defaults names it in both (api/defaults.tab).
    static constexpr double kInitialsApart = Get::initial * per_unit - BaseGet::initial;
    static_assert(kInitialsApart < 1e-9 && kInitialsApart > -1e-9, "a twin's default is not its base's in its unit");

    static Value get(ClrObject* object) {
        const double base = kWhole ? double(get_int_or(object, kept<BaseGet>, BaseGet::initial))
                                   : get_double_or(object, kept<BaseGet>, BaseGet::initial);
        if constexpr (std::is_integral_v<Value>) return Value(std::lround(base / per_unit));
        else return base / per_unit;
    }
    // A base kept in whole units takes the nearest one, so a size below 0
    // is refused as it was given, however little below 0, before rounding
    // could take it as no size at all. The twin's default keeps the base's
    // own rather than its product in the base's unit, which may differ from
    // it in the last digit (0.7 inches are 1.7779999999999998 centimetres),
    // so that what a new object reads, set again in either unit, is no
    // change to the outputs that refuse one.
    static void set(ClrObject* object, typename TwinSetter<typename Set::type>::value value) {
        if (below_0 == Below0::kRefused && double(value) < 0)
            return refuse_size(Set::owner::name, kept<Set>, double(value), "below 0");
        const double base = double(value) == Get::initial ? BaseGet::initial : double(value) * per_unit;
        if constexpr (kWhole) {
            if (!std::isfinite(base) || std::fabs(base) > 2147483647.0)
                return refuse_size(Set::owner::name, kept<Set>, double(value), "out of range");
            set_int(object, kept<BaseGet>, static_cast<int64_t>(std::lround(base)));
        } else {
            set_double(object, kept<BaseGet>, base);
        }
    }
    static void add_to(std::vector<Behaviour>& out) {
        out.push_back(logged<Get, get>());
        out.push_back(logged<Set, set>());
    }
};

// The base property as a twin of itself in its own unit, so that it refuses
// what its twins refuse.
template <class Get, class Set, Below0 below_0 = Below0::kRefused>
using OwnUnit = UnitTwin<Get, Set, Get, units::kOwnUnit, below_0>;

}  // namespace standin
