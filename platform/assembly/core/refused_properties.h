// A property whose effect a spreadsheet shows somewhere the engine does not
// show it (api/generic/properties.tab classes it refused): its setter takes
// only what a new object reads, so that a script never reads back a value
// whose effect is missing everywhere else. The generated setter row of such
// a property and a hand-written one go through the same check.
#pragma once

#include <type_traits>

#include "behaviour.h"

namespace standin {

// Raises NotSupportedException naming the property by the type that
// declares it (its .NET full name) and answers false; nothing is changed.
bool refuse_away_from_default(const char* type_name, const char* property);

// Whether a number set is what a new object of the object's type reads
// (api/defaults.tab, the enumeration's first member, what a constructor set).
bool number_at_default(const ClrObject* object, const char* property, double value);

// Whether the value given to the setter is what a new object reads: a number
// as above, a text or an object only as none; any other value is away.
template <class V>
bool at_default(const ClrObject* object, const char* property, const V& value) {
    if constexpr (std::is_arithmetic_v<V>) return number_at_default(object, property, static_cast<double>(value));
    else if constexpr (std::is_same_v<V, const PyStringArg*>) return !value || value->length < 0;
    else if constexpr (std::is_same_v<V, ClrHandle>) return value == nullptr;
    else return false;
}

// The check every setter of a refused property runs before it keeps anything.
template <class Key, class V>
bool refused_setter_takes(const ClrObject* object, const V& value) {
    if constexpr (!Key::refused) return true;
    else return at_default(object, Key::net_name, value) || refuse_away_from_default(Key::owner::name, Key::net_name);
}

}  // namespace standin
