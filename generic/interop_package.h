// The module zorvex.velto._skeinor._interop with the interop wrapper types.
#pragma once

#include <Python.h>

// A new module with every interop type readied, marked and added; null with
// the numbered error raised.
PyObject* wrpPye_mlit_FFFFFFFF_interop_wrappers();
