// The module's element readers as .NET calls them, and taking the Python
// error a reader left off the interpreter.
#pragma once

#include <cstdint>
#include <string>

#include "elements.h"

namespace standin {

typedef int32_t (*ListReader)(ClrPyObject list, int32_t index, void* out);
typedef int32_t (*SequenceReader)(ClrPyObject sequence, int32_t index, ClrPyObject* keep, void* out);

// The reader at that position of the generic callback table, null for none.
const void* reader(int position);

// Takes the pending Python error off the interpreter, as .NET does; its
// formatted text.
std::string clear_python_error();

}  // namespace standin
