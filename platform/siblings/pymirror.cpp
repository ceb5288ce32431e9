// Stand-in zorvex.pymirror: Python objects for .NET Object, Type and Enum
// handles. Each object owns its handle and releases it through the host
// assembly, as the real sibling does through its own .NET binding.
#include <dlfcn.h>

#include "sibling.h"

namespace {

struct Mirror {
    PyObject_HEAD
    ClrHandle handle;
};

void release_handle(ClrHandle handle) {
    using free_fn = int32_t (*)(ClrHandle);
    static free_fn release = reinterpret_cast<free_fn>(dlsym(RTLD_DEFAULT, "standin_free_handle"));
    if (release && handle) release(handle);
}

void mirror_dealloc(PyObject* self) {
    release_handle(reinterpret_cast<Mirror*>(self)->handle);
    Py_TYPE(self)->tp_free(self);
}

PyObject* mirror_repr(PyObject* self) {
    return PyUnicode_FromFormat("<%s %p>", Py_TYPE(self)->tp_name, reinterpret_cast<Mirror*>(self)->handle);
}

PyTypeObject make_type(const char* name) {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = name;
    t.tp_basicsize = sizeof(Mirror);
    t.tp_flags = Py_TPFLAGS_DEFAULT;
    t.tp_dealloc = mirror_dealloc;
    t.tp_repr = mirror_repr;
    return t;
}

PyTypeObject ObjectType = make_type("zorvex.pymirror.Object");
PyTypeObject TypeType = make_type("zorvex.pymirror.Type");
PyTypeObject EnumType = make_type("zorvex.pymirror.Enum");

template <PyTypeObject* T>
ClrPyObject to_py(ClrHandle handle) {
    auto* self = PyObject_New(Mirror, T);
    if (self) self->handle = handle;
    return self;
}

// Lends the handle of a mirror object for one call; 0 for anything else.
template <PyTypeObject* T>
int32_t to_clr(ClrPyObject object, ClrHandle* out) {
    auto* py = static_cast<PyObject*>(object);
    if (!PyObject_TypeCheck(py, T)) return 0;
    *out = reinterpret_cast<Mirror*>(py)->handle;
    return 1;
}

void* object_slots[] = {nullptr, reinterpret_cast<void*>(to_py<&ObjectType>), reinterpret_cast<void*>(to_clr<&ObjectType>)};
void* type_slots[] = {nullptr, reinterpret_cast<void*>(to_py<&TypeType>), reinterpret_cast<void*>(to_clr<&TypeType>)};
void* enum_slots[] = {nullptr, reinterpret_cast<void*>(to_py<&EnumType>)};

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "zorvex.pymirror", nullptr, -1, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_pymirror() {
    PyObject* module = sibling_create(&definition, "pymirror");
    if (!module) return nullptr;
    PyTypeObject* types[] = {&ObjectType, &TypeType, &EnumType};
    const char* names[] = {"Object", "Type", "Enum"};
    for (int i = 0; i < 3; ++i)
        if (sibling_add_type(module, names[i], types[i]) < 0) goto fail;
    if (sibling_add_capsule(module, "pymirror", "_C_APIT_Object", object_slots) < 0 ||
        sibling_add_capsule(module, "pymirror", "_C_APIT_Type", type_slots) < 0 ||
        sibling_add_capsule(module, "pymirror", "_C_APIT_Enum", enum_slots) < 0)
        goto fail;
    return module;
fail:
    Py_DECREF(module);
    return nullptr;
}
