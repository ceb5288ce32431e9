// _velto_baseline: the cheapest C extension calls of the same shapes as the
// wrapper calls the benchmark measures, so that the figures show the cost of
// the module's own call path on top of the interpreter's.
#include <Python.h>

#include <cstdint>

namespace {

struct Grid {
    PyObject_HEAD
    int32_t last;
};

PyObject* grid_get(PyObject* self, PyObject* args) {
    int row, column;
    if (!PyArg_ParseTuple(args, "ii", &row, &column)) return nullptr;
    reinterpret_cast<Grid*>(self)->last = row ^ column;
    Py_INCREF(self);
    return self;
}

PyObject* grid_put_value(PyObject* self, PyObject* args) {
    int value;
    if (!PyArg_ParseTuple(args, "i", &value)) return nullptr;
    reinterpret_cast<Grid*>(self)->last = value;
    Py_RETURN_NONE;
}

PyObject* grid_int_value(PyObject* self, void*) { return PyLong_FromLong(reinterpret_cast<Grid*>(self)->last); }

PyObject* grid_iter(PyObject*) {
    PyObject* range = PyObject_CallFunction(reinterpret_cast<PyObject*>(&PyRange_Type), "i", 10000);
    if (!range) return nullptr;
    PyObject* it = PyObject_GetIter(range);
    Py_DECREF(range);
    return it;
}

PyMethodDef grid_methods[] = {
    {"get", grid_get, METH_VARARGS, nullptr},
    {"put_value", grid_put_value, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

PyGetSetDef grid_getset[] = {{const_cast<char*>("int_value"), grid_int_value, nullptr, nullptr, nullptr},
                             {nullptr, nullptr, nullptr, nullptr, nullptr}};

PyTypeObject GridType = [] {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "_velto_baseline.Grid";
    t.tp_basicsize = sizeof(Grid);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_new = PyType_GenericNew;
    t.tp_methods = grid_methods;
    t.tp_getset = grid_getset;
    t.tp_iter = grid_iter;
    return t;
}();

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "_velto_baseline", nullptr, -1, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit__velto_baseline() {
    if (PyType_Ready(&GridType) < 0) return nullptr;
    PyObject* module = PyModule_Create(&definition);
    if (!module) return nullptr;
    Py_INCREF(&GridType);
    if (PyModule_AddObject(module, "Grid", reinterpret_cast<PyObject*>(&GridType)) < 0) {
        Py_DECREF(&GridType);
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}
