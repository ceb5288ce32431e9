// Python errors to .NET: the pending error as the text of the exception
// .NET raises for it.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

extern "C" {
// The pending error's formatted text, as a str (*out_text, owned by the
// caller) and the record .NET reads (*out_string, over that str); 0, or -1
// when no error was pending or no text could be made. Clears the error.
int32_t fn_catch_and_clear_py_error(ClrPyObject* out_text, PyStringArg* out_string);
}
