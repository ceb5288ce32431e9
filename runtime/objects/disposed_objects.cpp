#include "disposed_objects.h"

#include <unordered_set>

std::size_t g_disposed_wrapper_count = 0;

namespace {

// Guarded by the GIL, like every wrapper it holds.
std::unordered_set<PyObject*>& disposed() {
    static auto* set = new std::unordered_set<PyObject*>();
    return *set;
}

}  // namespace

bool fn_is_disposed(PyObject* self) { return g_disposed_wrapper_count != 0 && disposed().count(self) != 0; }

bool fn_refuse_disposed_slow(PyObject* self) {
    if (!disposed().count(self)) return false;
    PyErr_Format(PyExc_RuntimeError,
                 "Proxy error(System.ObjectDisposedException): Cannot access a disposed object.\n"
                 "Object name: '%s'.",
                 Py_TYPE(self)->tp_name);
    return true;
}

void fn_mark_disposed(PyObject* self) {
    if (disposed().insert(self).second) ++g_disposed_wrapper_count;
}

void fn_forget_disposed_slow(PyObject* self) {
    if (disposed().erase(self)) --g_disposed_wrapper_count;
}
