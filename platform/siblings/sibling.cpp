#include "sibling.h"

#include <structmember.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct VersionObject {
    PyObject_HEAD
    int32_t major, minor, patch, sub;
    PyObject* view;
};

void version_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    Py_XDECREF(reinterpret_cast<VersionObject*>(self)->view);
    PyObject_Free(self);
    Py_DECREF(type);
}

PyObject* version_str(PyObject* self) {
    PyObject* view = reinterpret_cast<VersionObject*>(self)->view;
    Py_INCREF(view);
    return view;
}

PyMemberDef version_members[] = {
    {const_cast<char*>("major"), T_INT, offsetof(VersionObject, major), READONLY, nullptr},
    {const_cast<char*>("minor"), T_INT, offsetof(VersionObject, minor), READONLY, nullptr},
    {const_cast<char*>("patch"), T_INT, offsetof(VersionObject, patch), READONLY, nullptr},
    {const_cast<char*>("sub"), T_INT, offsetof(VersionObject, sub), READONLY, nullptr},
    {const_cast<char*>("view"), T_OBJECT, offsetof(VersionObject, view), READONLY, nullptr},
    {nullptr, 0, 0, 0, nullptr}};

PyObject* make_version_type(const char* name) {
    static std::string names[8];
    static int used = 0;
    std::string& type_name = names[used++ % 8];
    type_name = std::string("zorvex.") + name + "._ModuleVersionType";
    PyType_Slot slots[] = {{Py_tp_dealloc, reinterpret_cast<void*>(version_dealloc)},
                           {Py_tp_str, reinterpret_cast<void*>(version_str)},
                           {Py_tp_members, version_members},
                           {0, nullptr}};
    PyType_Spec spec = {type_name.c_str(), sizeof(VersionObject), 0, Py_TPFLAGS_DEFAULT, slots};
    return PyType_FromSpec(&spec);
}

std::string env_of(const char* prefix, const char* name) {
    const char* value = std::getenv((std::string(prefix) + name).c_str());
    return value ? value : "";
}

int add_version(PyObject* module, PyObject* type, const char* attr, std::string text) {
    if (text == "none") return 0;
    VersionObject* v = PyObject_New(VersionObject, reinterpret_cast<PyTypeObject*>(type));
    if (!v) return -1;
    Py_INCREF(type);
    v->major = v->minor = v->patch = v->sub = 0;
    std::sscanf(text.c_str(), "%d.%d.%d.%d", &v->major, &v->minor, &v->patch, &v->sub);
    v->view = PyUnicode_FromString(text.c_str());
    if (!v->view) {
        Py_DECREF(v);
        return -1;
    }
    return PyModule_AddObject(module, attr, reinterpret_cast<PyObject*>(v));
}

}  // namespace

bool sibling_broken(const char* name, const char* what) {
    std::string list = "," + env_of("ZVX_STANDIN_BREAK_", name) + ",";
    return list.find(std::string(",") + what + ",") != std::string::npos;
}

int sibling_add_versions(PyObject* module, const char* name) {
    PyObject* type = make_version_type(name);
    if (!type) return -1;
    std::string version = env_of("ZVX_STANDIN_VERSION_", name);
    std::string threshold = env_of("ZVX_STANDIN_THRESHOLD_", name);
    int status = add_version(module, type, "VERSION", version.empty() ? "24.11.0.0" : version);
    if (status == 0)
        status = add_version(module, type, "_BACKWARD_COMPATIBILITY_THRESHOLD",
                             threshold.empty() ? "22.6.0.0" : threshold);
    if (status == 0) status = PyModule_AddObject(module, "_ModuleVersionType", type);
    if (status < 0) Py_DECREF(type);
    return status;
}

int sibling_add_capsule(PyObject* module, const char* name, const char* attr, void** slots) {
    if (sibling_broken(name, (std::string("capsule:") + attr).c_str())) return 0;
    static std::string capsule_names[16];
    static int used = 0;
    std::string& full = capsule_names[used++ % 16];
    full = std::string("zorvex.") + name + "." + attr;
    PyObject* capsule = PyCapsule_New(slots, full.c_str(), nullptr);
    if (!capsule) return -1;
    if (PyModule_AddObject(module, attr, capsule) < 0) {
        Py_DECREF(capsule);
        return -1;
    }
    return 0;
}

int sibling_add_type(PyObject* module, const char* name, PyTypeObject* type) {
    if (PyType_Ready(type) < 0) return -1;
    Py_INCREF(type);
    if (PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) < 0) {
        Py_DECREF(type);
        return -1;
    }
    return 0;
}

PyObject* sibling_create(PyModuleDef* definition, const char* name) {
    if (sibling_broken(name, "import")) {
        PyErr_Format(PyExc_ImportError, "the stand-in zorvex.%s was told to fail", name);
        return nullptr;
    }
    PyObject* module = PyModule_Create(definition);
    if (module && sibling_add_versions(module, name) < 0) Py_CLEAR(module);
    return module;
}
