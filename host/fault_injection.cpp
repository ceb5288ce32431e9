#include "fault_injection.h"

#include <Python.h>

#include <cstdlib>
#include <string>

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

bool fn_init_fault_injected(int code, const char* name) {
#ifdef VELTO_FAULT_INJECTION
    const char* wanted = std::getenv("ZORVEX_VELTO_FAULT_INIT");
    if (!wanted || !name || std::string(wanted) != std::to_string(code) + ":" + name) return false;
    PyErr_Format(PyExc_RuntimeError, "injected initialization fault (%i) <%s>", code, name);
    return true;
#else
    (void)code;
    (void)name;
    return false;
#endif
}
