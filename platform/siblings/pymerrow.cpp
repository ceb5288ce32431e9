// Stand-in zorvex.pymerrow: the cast-result objects of _cast_to and _cast_as.
#include "sibling.h"

#include <structmember.h>

namespace {

struct CastOpResult {
    PyObject_HEAD
    int32_t status;
    PyObject* value;
};

void result_dealloc(PyObject* self) {
    Py_XDECREF(reinterpret_cast<CastOpResult*>(self)->value);
    Py_TYPE(self)->tp_free(self);
}

PyObject* result_repr(PyObject* self) {
    auto* r = reinterpret_cast<CastOpResult*>(self);
    return PyUnicode_FromFormat("CastOpResult(status=%d, value=%R)", r->status, r->value);
}

PyMemberDef result_members[] = {
    {const_cast<char*>("status"), T_INT, offsetof(CastOpResult, status), READONLY, nullptr},
    {const_cast<char*>("value"), T_OBJECT, offsetof(CastOpResult, value), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr}};

PyTypeObject CastOpResultType = [] {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "zorvex.pymerrow.CastOpResult";
    t.tp_basicsize = sizeof(CastOpResult);
    t.tp_dealloc = result_dealloc;
    t.tp_repr = result_repr;
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_members = result_members;
    return t;
}();

// A new cast result that keeps its own reference to the value.
ClrPyObject cast_op_result_new(int32_t status, ClrPyObject value) {
    auto* r = PyObject_New(CastOpResult, &CastOpResultType);
    if (!r) return nullptr;
    r->status = status;
    r->value = value ? static_cast<PyObject*>(value) : Py_None;
    Py_INCREF(r->value);
    return r;
}

void* api_slots[] = {reinterpret_cast<void*>(cast_op_result_new)};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "zorvex.pymerrow", nullptr, -1, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_pymerrow() {
    PyObject* module = sibling_create(&definition, "pymerrow");
    if (!module) return nullptr;
    if (sibling_add_type(module, "CastOpResult", &CastOpResultType) < 0 ||
        sibling_add_capsule(module, "pymerrow", "_C_APIF", api_slots) < 0) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
