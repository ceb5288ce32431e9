// What a script gave an object's properties, as behaviour that checks
// settings asks it (value_store.cpp keeps the values).
#pragma once

#include "../binding/standin.h"

namespace standin {

// Whether a script gave the property an object or an array (not null, and
// not only the child a first read made); asking keeps nothing.
bool holds_given(const ClrObject* object, const char* property);

}  // namespace standin
