// A host class whose dictionary holds one descriptor of each kind. Every
// function reports what it was called with, None standing for null.
#include "../../../runtime/objects/descriptors.h"
#include "probe.h"

namespace {

PyObject* or_none(PyObject* obj) { return obj ? obj : Py_None; }

PyObject* report(const char* name, PyObject* self, PyObject* arg, PyObject* kwargs = nullptr) {
    return Py_BuildValue("sOOO", name, or_none(self), or_none(arg), or_none(kwargs));
}

PyObject* fn_who(PyObject* self, PyObject* arg) { return report("who", self, arg); }
PyObject* fn_one(PyObject* self, PyObject* arg) { return report("one", self, arg); }
PyObject* fn_many(PyObject* self, PyObject* args, PyObject* kwargs) { return report("many", self, args, kwargs); }
PyObject* fn_pos(PyObject* self, PyObject* args) { return report("pos", self, args); }
PyObject* fn_static(PyObject* self, PyObject* arg) { return report("static", self, arg); }
PyObject* fn_static_one(PyObject* self, PyObject* arg) { return report("static_one", self, arg); }
PyObject* fn_mix_static(PyObject* self, PyObject* arg) { return report("mix_static", self, arg); }
PyObject* fn_mix_instance(PyObject* self, PyObject* arg) { return report("mix_instance", self, arg); }
PyObject* fn_fails(PyObject*, PyObject*) {
    PyErr_SetString(PyExc_LookupError, "the method failed");
    return nullptr;
}

long long g_answer = 42;

PyObject* get_answer(PyObject* self, void* closure) {
    return Py_BuildValue("OL", or_none(self), *static_cast<long long*>(closure));
}

PyMethodDef m_who = {"who", fn_who, METH_NOARGS, "who it is"};
PyMethodDef m_one = {"one", fn_one, METH_O, nullptr};
PyMethodDef m_many = {"many", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(fn_many)),
                      METH_VARARGS | METH_KEYWORDS, ""};
PyMethodDef m_pos = {"pos", fn_pos, METH_VARARGS, nullptr};
PyMethodDef m_static = {"st", fn_static, METH_NOARGS | METH_STATIC, nullptr};
PyMethodDef m_static_one = {"st1", fn_static_one, METH_O | METH_STATIC, nullptr};
PyMethodDef m_mix_static = {"mix", fn_mix_static, METH_NOARGS | METH_STATIC, "static doc"};
PyMethodDef m_mix_instance = {"mix", fn_mix_instance, METH_NOARGS, "instance doc"};
PyMethodDef m_fails = {"fails", fn_fails, METH_NOARGS, nullptr};
PyGetSetDef p_answer = {"answer", get_answer, nullptr, "the answer", &g_answer};

PyTypeObject DescrHost = [] {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "_velto_probe.DescrHost";
    t.tp_basicsize = sizeof(PyObject);
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    t.tp_new = PyType_GenericNew;
    return t;
}();

PyTypeObject* host() { return &DescrHost; }

bool store(const char* name, PyObject* descriptor) {
    if (!descriptor) return false;
    int status = PyDict_SetItemString(DescrHost.tp_dict, name, descriptor);
    Py_DECREF(descriptor);
    return status == 0;
}

PyObject* probe_descriptor_types(PyObject*, PyObject*) {
    return Py_BuildValue("OOOOO", &PyShFieldDescrType, &PyShInstanceMethodDescrType, &PyShStaticMethodDescrType,
                         &PyShMixMethodDescrType, &PyShCMethodType);
}

// A free-standing method object of the "who" or "many" function.
PyObject* probe_new_method(PyObject*, PyObject* args) {
    const char* which;
    PyObject* self;
    if (!PyArg_ParseTuple(args, "sO", &which, &self)) return nullptr;
    PyMethodDef* method = which[0] == 'w' ? &m_who : which[0] == 'm' ? &m_many : &m_one;
    return PyShCMethod_New(host(), method, self == Py_None ? nullptr : self);
}

// A module given what the root module-init gives zorvex.velto.
PyObject* probe_add_descriptor_types(PyObject*, PyObject*) {
    PyObject* module = PyModule_New("probe_root");
    if (module && fn_add_descriptor_types(module) < 0) Py_CLEAR(module);
    return module;
}

PyMethodDef descriptor_methods[] = {
    {"add_descriptor_types", probe_add_descriptor_types, METH_NOARGS, nullptr},
    {"descriptor_types", probe_descriptor_types, METH_NOARGS, nullptr},
    {"new_method", probe_new_method, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr}};

}  // namespace

int probe_add_descriptors(PyObject* module) {
    if (fn_ready_descriptor_types() < 0 || PyType_Ready(&DescrHost) < 0) return -1;
    if (!store("answer", PyShDescr_NewStaticField(host(), &p_answer)) ||
        !store("who", PyShDescr_NewInstanceMethod(host(), &m_who)) ||
        !store("one", PyShDescr_NewInstanceMethod(host(), &m_one)) ||
        !store("many", PyShDescr_NewInstanceMethod(host(), &m_many)) ||
        !store("pos", PyShDescr_NewInstanceMethod(host(), &m_pos)) ||
        !store("fails", PyShDescr_NewInstanceMethod(host(), &m_fails)) ||
        !store("st", PyShDescr_NewStaticMethod(host(), &m_static)) ||
        !store("st1", PyShDescr_NewStaticMethod(host(), &m_static_one)) ||
        !store("mix", PyShDescr_NewMixedMethod(host(), &m_mix_static, &m_mix_instance)))
        return -1;
    PyType_Modified(&DescrHost);
    Py_INCREF(&DescrHost);
    if (PyModule_AddObject(module, "DescrHost", reinterpret_cast<PyObject*>(&DescrHost)) < 0) {
        Py_DECREF(&DescrHost);
        return -1;
    }
    return probe_add_functions(module, descriptor_methods);
}
