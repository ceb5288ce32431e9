// What the typed array files share among themselves: telling a typed array
// from any other object, the inner element of a jagged array, and the
// lookups the tests steer and read the arrays through.
#pragma once

#include <cstdint>
#include <string>

#include "elements.h"

namespace standin {

// The object as an array of `element` (null: of any element), or null.
TypedArray* typed_array_of(ClrObject* object, const GenericElement* element);
// The element of the inner arrays of a jagged array.
const GenericElement& inner_element(const GenericElement& e);
// The registered element whose list reader stands at `position`, null for none.
const GenericElement* generic_element_at(int position);
// What MpSetItems answers from now on; INT32_MIN: assign for real.
void set_items_answer(int32_t answer);

inline void raise(const char* type, const std::string& message) { raise_exception(type, message.c_str()); }

}  // namespace standin
