// Filling an array argument the way .NET's CopyTo does when the array is a
// Python list: every argument checked first, then each element wrapped for
// Python and written into the list through the list callbacks.
#pragma once

#include <cstdint>
#include <functional>

#include "../binding/standin.h"

namespace standin {

// Copies `count` elements, from position `index` of a source of `size`
// elements, into the array from `array_index`. `element(i)` gives a new
// handle for source element i; the module's wrapper takes it over.
//
// Bad positions, a null array or one too short fail with the engine error
// of the .NET exception (ArgumentOutOfRange, Argument, ArgumentNull) before
// anything is written; a failed callback throws PythonErrorPending. Either
// way the list is as it was and no handle is left behind.
void copy_into_array(const VariantArg* array, int32_t size, int32_t index, int32_t array_index, int32_t count,
                     const std::function<ClrHandle(int32_t)>& element);

}  // namespace standin
