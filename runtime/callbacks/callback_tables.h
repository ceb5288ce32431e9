// The tables of callbacks through which .NET uses Python objects.
#pragma once

#include "../../abi/records.h"

extern "C" {
extern const PyObjApiCallbacks m_py_obj_api_callbacks;
const void* const* get_all_py_wrapper_callbacks();
}

// Marks the interpreter as gone: from then on the object table touches
// nothing in Python, so a .NET shutdown at process exit stays harmless.
void fn_mark_interpreter_finalized();
