// A property of a value type (a CellArea, the one described) that the
// stand-in only keeps: what was set is copied out of its box, so that a
// later change of that box stays there as it would in .NET, and each read
// is a new box of the kept value.
#pragma once

#include "behaviour.h"

namespace standin {

// Raises and keeps nothing for a value that is no box of the type.
void set_boxed(const ClrObject* object, const char* property, const VariantArg* value);
// A new box of what was set; null while nothing was.
ClrHandle get_boxed(const ClrObject* object, const char* property);
bool boxed_kept(const ClrObject* object, const char* property);

}  // namespace standin
