// Objects of one interpreter that the module's globals keep (the
// enumeration classes its start builds), released when that interpreter
// ends rather than by the next start in another one.
#pragma once

#include <Python.h>

// The running interpreter.
PyInterpreterState* fn_current_interpreter();

// Puts `value` into `slot` with a reference of the slot's own, releasing
// what the slot held. When the running interpreter is a sub-interpreter, the
// slot is emptied as it ends, if no later start has filled it again and the
// interpreter's cache of the module has gone with it. False with the error
// pending.
bool fn_keep_for_interpreter(PyObject*& slot, PyObject* value);
