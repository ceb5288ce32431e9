#include "fault_injection.h"

#include <Python.h>

#include <cstdlib>

bool fn_fault_injected(int step) {
#ifdef VELTO_FAULT_INJECTION
    const char* wanted = std::getenv("ZORVEX_VELTO_FAULT_STEP");
    if (!wanted || std::atoi(wanted) != step) return false;
    PyErr_Format(PyExc_RuntimeError, "injected start-up fault (%i)", step);
    return true;
#else
    (void)step;
    return false;
#endif
}
