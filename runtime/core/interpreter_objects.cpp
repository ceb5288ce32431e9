#include "interpreter_objects.h"
#include "root_module.h"

#include <algorithm>
#include <cstdint>
#include <vector>


namespace {

// From 3.9 on, each interpreter collects only the reference cycles among its
// own objects, and every enumeration class is one (its members point back at
// it). Were the slots still to hold them when their interpreter ends, they
// would outlive its last collection; released later by the next start, in
// another interpreter, nothing would ever collect them, and every ended
// sub-interpreter would leave its classes and all they reach behind. So the
// slots are emptied while that interpreter runs its last collection: it
// clears its own dictionary just before, which drops the record kept there.
//
// Only when the interpreter's single-phase cache dropped its copy of the
// module's namespace by then (it does up to 3.12): the next import, in any
// interpreter, starts the module again and fills the slots afresh. Where the
// cache keeps the copy (3.13), later imports take the module from it without
// a start, classes and all, and still need the slots.
constexpr const char* kRecord = "zorvex.velto.interpreter_objects";

int64_t g_owner = -1;          // the interpreter whose objects the slots hold
PyObject* g_record = nullptr;  // its record; that interpreter's dictionary owns it

std::vector<PyObject**>& kept_slots() {
    static std::vector<PyObject**> slots;
    return slots;
}

void release_with(PyObject* record) {
    // A later start, in another interpreter, has filled the slots since.
    if (record != g_record) return;
    g_owner = -1;
    g_record = nullptr;
    PyModuleDef* root = fn_root_module_definition();
    if (root && root->m_base.m_copy) return;
    for (PyObject** slot : kept_slots()) Py_CLEAR(*slot);
}

// The running interpreter's record, made when the slots change hands. Where
// none can be kept (the main interpreter, whose objects go with the process,
// or one without a dictionary), the slots keep what they hold until the
// next start.
bool own_record() {
    PyInterpreterState* interpreter = fn_current_interpreter();
    int64_t id = PyInterpreterState_GetID(interpreter);
    if (id == g_owner) return true;
    // The record of the slots' last interpreter no longer speaks for them.
    g_owner = -1;
    g_record = nullptr;
    PyObject* state = interpreter == PyInterpreterState_Main() ? nullptr : PyInterpreterState_GetDict(interpreter);
    PyObject* record = state ? PyCapsule_New(&g_owner, kRecord, release_with) : nullptr;
    int stored = record ? PyDict_SetItemString(state, kRecord, record) : 0;
    Py_XDECREF(record);
    if ((state && !record) || stored < 0) return false;
    g_owner = id;
    g_record = record;
    return true;
}

}  // namespace

PyInterpreterState* fn_current_interpreter() {
#if PY_VERSION_HEX >= 0x03090000
    return PyInterpreterState_Get();
#else
    return PyThreadState_Get()->interp;
#endif
}

bool fn_keep_for_interpreter(PyObject*& slot, PyObject* value) {
    if (!own_record()) return false;
    std::vector<PyObject**>& slots = kept_slots();
    if (std::find(slots.begin(), slots.end(), &slot) == slots.end()) slots.push_back(&slot);
    Py_INCREF(value);
    Py_XSETREF(slot, value);
    return true;
}
