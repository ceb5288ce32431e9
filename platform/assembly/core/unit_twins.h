// A property that is another property in another unit (a size in inches
// beside the same size in points): the base property keeps the one value,
// as the fallback behaviour keeps it (an integer or a double), and the twin
// reads and writes it through its own unit, so that no two views of the
// value disagree.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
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
// saying why ("not a number", "below 0", "out of range"), raised; the
// caller returns with nothing changed.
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

// Whether a property of type V holds `value` as it would read it: a double
// when it is finite, a whole number when its nearest one is within V.
template <class V>
bool unit_holds(double value) {
    if (!std::isfinite(value)) return false;
    if constexpr (std::is_integral_v<V>) {
        const double whole = std::round(value);
        return whole >= double(std::numeric_limits<V>::min()) && whole <= double(std::numeric_limits<V>::max());
    }
    return true;
}
// What a property of type V reads of `value`: a double as it is, a whole
// number as the nearest one within V, never wrapped (what a family takes
// every unit of it holds; this keeps a value kept by another road in V).
template <class V>
V unit_reads(double value) {
    if constexpr (std::is_integral_v<V>) {
        static_assert(sizeof(V) <= 4, "every whole number of the view is a double");
        if (std::isnan(value)) return V(0);
        const double lowest = double(std::numeric_limits<V>::min()), highest = double(std::numeric_limits<V>::max());
        return V(std::min(std::max(std::round(value), lowest), highest));
    } else {
        return value;
    }
}

// One unit of a family of sizes: the getter and setter that speak it, and
// how many of the base's units one of it is.
template <class Get, class Set, const double& per_unit>
struct In {
    using Getter = Get;
    using Setter = Set;
    using Value = typename TwinGetter<typename Get::type>::value;
    static constexpr double kPerUnit = per_unit;
};
// The base property in its own unit.
template <class Get, class Set>
using Own = In<Get, Set, units::kOwnUnit>;

// The value kept by the property whose getter is `BaseGet`, read in each of
// `Units`: a value is taken only within the span where every unit holds what
// it would read, and where that reading, set back in its unit, gives a base
// the span holds too. At the span's far ends a reading set back may come
// back a double past the base it was read of (the widest double of points,
// read in inches and set back, is past every double), so the span stops
// short of where one does.
template <class BaseGet, class... Units>
struct UnitViews {
    using Base = typename TwinGetter<typename BaseGet::type>::value;
    static constexpr bool kWhole = std::is_integral_v<Base>;

    // `base` as the base keeps it: the nearest whole one, where it is whole.
    static double kept_as(double base) { return kWhole ? std::round(base) : base; }
    static bool holds_all(double base) {
        static const double lowest = edge(-1), highest = edge(1);
        const double kept = kept_as(base);
        return kept >= lowest && kept <= highest;  // never NaN
    }

private:
    // Whether every unit holds what it would read of `base`, the base's own
    // among them.
    static bool reads_all(double base) {
        return unit_holds<Base>(base) && (unit_holds<typename Units::Value>(kept_as(base) / Units::kPerUnit) && ...);
    }
    // The base that `Unit`'s reading of `base` gives, set back in `Unit`.
    template <class Unit>
    static double set_back(double base) {
        return kept_as(double(unit_reads<typename Unit::Value>(base / Unit::kPerUnit)) * Unit::kPerUnit);
    }
    // The bases in their order, one step apart: the whole numbers, or the
    // doubles in the order of their bits, below 0 as far as above it.
    static double at(int64_t step) {
        if constexpr (kWhole) {
            return double(step);
        } else {
            const int64_t bits = step < 0 ? -step : step;
            double magnitude;
            std::memcpy(&magnitude, &bits, sizeof magnitude);
            return step < 0 ? -magnitude : magnitude;
        }
    }
    // Whether every unit's reading of `base`, set back, comes back no
    // further from 0 than `base` on its side `side` (1 or -1).
    static bool comes_back_within(double base, int side) { return ((side * set_back<Units>(base) <= side * base) && ...); }
    // The widest base on the side of 0 that `side` says: the last that every
    // unit reads, found by halving (what they read only narrows away from
    // 0), then stepped back to 0 while a unit's reading of it, set back,
    // comes back past it (a set back follows its base, so every base short
    // of the edge then comes back short of it too).
    static double edge(int side) {
        int64_t inside = 0, outside = kPastEveryBase;
        while (outside - inside > 1) {
            const int64_t middle = inside + (outside - inside) / 2;
            if (reads_all(at(side * middle))) inside = middle;
            else outside = middle;
        }
        while (inside > 0 && !comes_back_within(at(side * inside), side)) --inside;
        return at(side * inside);
    }
    // A step no base reaches on either side: infinity's bits, or the first
    // whole number past what a 32-bit base holds.
    static_assert(!kWhole || sizeof(Base) <= 4, "every whole base is a step short of 2^32");
    static constexpr int64_t kPastEveryBase = kWhole ? int64_t(1) << 32 : int64_t(0x7FF0000000000000);
};

// The getter `Get` and setter `Set` of the twin of the property whose getter
// is `BaseGet`, one of whose units is `per_unit` base units, whether it may
// be set below 0, and the family whose every unit must hold what it sets
// (by default the twin's own and the base's).
template <class Get, class Set, class BaseGet, const double& per_unit, Below0 below_0 = Below0::kRefused,
          class Views = UnitViews<BaseGet, In<Get, Set, per_unit>>>
struct UnitTwin {
    using Value = typename TwinGetter<typename Get::type>::value;
    static constexpr bool kWhole = Views::kWhole;

    // What a new object reads, given in either unit, is the one value: the
    // table of defaults names it in both (api/defaults.tab).
    static constexpr double kInitialsApart = Get::initial * per_unit - BaseGet::initial;
    static_assert(kInitialsApart < 1e-9 && kInitialsApart > -1e-9, "a twin's default is not its base's in its unit");

    static Value get(ClrObject* object) {
        const double base = kWhole ? double(get_int_or(object, kept<BaseGet>, BaseGet::initial))
                                   : get_double_or(object, kept<BaseGet>, BaseGet::initial);
        return unit_reads<Value>(base / per_unit);
    }
    // A base kept in whole units takes the nearest one, so a size below 0
    // is refused as it was given, however little below 0, before rounding
    // could take it as no size at all. The twin's default keeps the base's
    // own rather than its product in the base's unit, which may differ from
    // it in the last digit (0.7 inches are 1.7779999999999998 centimetres),
    // so that what a new object reads, set again in either unit, is no
    // change to the outputs that refuse one.
    static void set(ClrObject* object, typename TwinSetter<typename Set::type>::value value) {
        const double given = double(value);
        if (std::isnan(given)) return refuse_size(Set::owner::name, kept<Set>, given, "not a number");
        if (below_0 == Below0::kRefused && given < 0) return refuse_size(Set::owner::name, kept<Set>, given, "below 0");
        const double base = given == Get::initial ? BaseGet::initial : given * per_unit;
        if (!Views::holds_all(base)) return refuse_size(Set::owner::name, kept<Set>, given, "out of range");
        if constexpr (kWhole) set_int(object, kept<BaseGet>, static_cast<int64_t>(Views::kept_as(base)));
        else set_double(object, kept<BaseGet>, base);
    }
    static void add_to(std::vector<Behaviour>& out) {
        out.push_back(logged<Get, get>());
        out.push_back(logged<Set, set>());
    }
};

// Every unit of one value, registered together: a value set in any of them
// is taken only where each of them holds it, the base's own among them.
template <class BaseGet, Below0 below_0, class... Units>
struct SizeFamily {
    using Views = UnitViews<BaseGet, Units...>;
    static void add_to(std::vector<Behaviour>& out) {
        (UnitTwin<typename Units::Getter, typename Units::Setter, BaseGet, Units::kPerUnit, below_0, Views>::add_to(out), ...);
    }
};

}  // namespace standin
