#include "value_classes.h"

#include "../core/identifiers.h"
#include "../core/imports.h"
#include "../core/interpreter_objects.h"

namespace {

constexpr int kCount = static_cast<int>(PyValueClass::Count);
constexpr const char* kDateTimeCapsule = "datetime.datetime_CAPI";

struct Source {
    const char* module;
    const char* name;
};
const Source kSources[kCount] = {
    {"decimal", "DecimalTuple"}, {"decimal", "Decimal"}, {"uuid", "UUID"}, {"datetime", "datetime_CAPI"}};

// Per class, four slots of the holder: the module's name and the class's
// name (as keys), the module and the class (None until taken).
enum Slot { kModuleKey, kNameKey, kModule, kValue, kSlots };

// The holder lives in the interpreter's own dictionary, which keeps the
// modules and classes alive exactly as long as the interpreter; the module
// keeps a borrowed pointer to the holder of the interpreter that ran last,
// known by its id (ids are never reused, addresses may be).
int64_t g_interpreter = -1;
PyObject* g_holder = nullptr;
PyObject* g_modules = nullptr;  // sys.modules of that interpreter
// Per class, the versions of sys.modules and of the module's namespace
// when its binding was last checked: while neither changed, neither did the
// binding, and the check costs two comparisons.
struct Checked {
    bool valid;
    PyObject* names_dict;  // the module's namespace
    uint64_t modules;
    uint64_t names;
};
Checked g_checked[kCount];
// The datetime interface read from the capsule held in g_holder.
PyObject* g_capsule = nullptr;
const void* g_datetime_interface = nullptr;

PyObject* new_holder() {
    PyObject* holder = PyList_New(kCount * kSlots);
    if (!holder) return nullptr;
    for (int i = 0; i < kCount; ++i) {
        PyObject* module_key = PyUnicode_InternFromString(kSources[i].module);
        PyObject* name_key = module_key ? PyUnicode_InternFromString(kSources[i].name) : nullptr;
        if (!name_key) {
            Py_XDECREF(module_key);
            Py_DECREF(holder);
            return nullptr;
        }
        PyList_SET_ITEM(holder, i * kSlots + kModuleKey, module_key);
        PyList_SET_ITEM(holder, i * kSlots + kNameKey, name_key);
        Py_INCREF(Py_None);
        PyList_SET_ITEM(holder, i * kSlots + kModule, Py_None);
        Py_INCREF(Py_None);
        PyList_SET_ITEM(holder, i * kSlots + kValue, Py_None);
    }
    return holder;
}

// The holder of the running interpreter, made on first use; null (no error
// pending) when there is none to be had, and the classes are then imported
// for every use.
PyObject* this_interpreter_holder() {
    PyInterpreterState* interpreter = fn_current_interpreter();
    int64_t id = PyInterpreterState_GetID(interpreter);
    if (id == g_interpreter && g_holder) return g_holder;
    g_holder = nullptr;
    for (Checked& checked : g_checked) checked.valid = false;
    g_capsule = nullptr;
    g_datetime_interface = nullptr;
    PyObject* state = PyInterpreterState_GetDict(interpreter);
    PyObject* key = state ? PyUnicode_FromString("zorvex.velto.value_classes") : nullptr;
    PyObject* holder = key ? PyDict_GetItemWithError(state, key) : nullptr;
    if (key && !holder && !PyErr_Occurred()) {
        holder = new_holder();
        if (holder && PyDict_SetItem(state, key, holder) < 0) Py_CLEAR(holder);
        Py_XDECREF(holder);  // the interpreter's dictionary keeps it
    }
    Py_XDECREF(key);
    if (!holder || !PyList_CheckExact(holder)) {
        PyErr_Clear();
        return nullptr;
    }
    g_interpreter = id;
    g_holder = holder;
    g_modules = PyImport_GetModuleDict();
    return holder;
}

PyObject* slot(PyObject* holder, int i, Slot which) { return PyList_GET_ITEM(holder, i * kSlots + which); }

// A dictionary's version, which the interpreter changes with every change
// of the dictionary (deprecated from 3.12 on, but kept up to date there).
uint64_t version_of(PyObject* dict) {
#if PY_VERSION_HEX >= 0x030C0000
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
    return reinterpret_cast<PyDictObject*>(dict)->ma_version_tag;
#if PY_VERSION_HEX >= 0x030C0000
#pragma GCC diagnostic pop
#endif
}

// The class taken earlier, when its module and binding still stand; null
// (no error pending) when it must be imported again.
PyObject* still_bound(PyObject* holder, int i) {
    PyObject* value = slot(holder, i, kValue);
    Checked& checked = g_checked[i];
    if (checked.valid && checked.modules == version_of(g_modules) && checked.names == version_of(checked.names_dict))
        return value;
    checked.valid = false;
    if (value == Py_None) return nullptr;
    PyObject* names = PyModule_GetDict(slot(holder, i, kModule));
    if (PyDict_GetItemWithError(g_modules, slot(holder, i, kModuleKey)) != slot(holder, i, kModule)) return nullptr;
    if (PyDict_GetItemWithError(names, slot(holder, i, kNameKey)) != value) return nullptr;
    checked = Checked{true, names, version_of(g_modules), version_of(names)};
    return value;
}

void set_slot(PyObject* holder, int i, Slot which, PyObject* value) {
    Py_INCREF(value);
    PyList_SetItem(holder, i * kSlots + which, value);  // steals; drops the old one
}

// Keeps what a fresh import gave, when it is what sys.modules and the
// module's namespace hold (a module of another kind, or one that makes the
// name up on request, is imported again at every use).
void remember(PyObject* holder, int i, PyObject* value) {
    PyObject* module = PyDict_GetItemWithError(g_modules, slot(holder, i, kModuleKey));
    bool keeps = module && PyModule_CheckExact(module) &&
                 PyDict_GetItemWithError(PyModule_GetDict(module), slot(holder, i, kNameKey)) == value;
    PyErr_Clear();
    if (!keeps) return;
    g_checked[i].valid = false;
    set_slot(holder, i, kModule, module);
    set_slot(holder, i, kValue, value);
}

// Built-in types whose instances answer __class__ with their type: for
// them an instance test against an ordinary class is the subtype test
// alone, without the attribute look-up the interpreter's test makes.
bool has_plain_class(PyTypeObject* type) {
    return type == &PyUnicode_Type || type == &PyFloat_Type || type == &PyLong_Type || type == &PyBool_Type ||
           type == &PyBytes_Type || type == &PyByteArray_Type || type == &PyList_Type || type == &PyTuple_Type ||
           type == &PyMemoryView_Type || type == Py_TYPE(Py_None);
}

PyObject* const* class_names[] = {&PyWrpIdTypeName_DecimalTuple, &PyWrpIdTypeName_Decimal, &PyWrpIdTypeName_Uuid};

}  // namespace

PyObject* fn_value_class(PyValueClass which) {
    int i = static_cast<int>(which);
    PyObject* holder = this_interpreter_holder();
    PyObject* value = holder ? still_bound(holder, i) : nullptr;
    if (value) {
        Py_INCREF(value);
        return value;
    }
    value = PyShImport_ImportType(kSources[i].module, *class_names[i]);
    if (value && holder) remember(holder, i, value);
    return value;
}

const void* fn_datetime_interface() {
    constexpr int i = static_cast<int>(PyValueClass::DateTimeCapsule);
    PyObject* holder = this_interpreter_holder();
    PyObject* capsule = holder ? still_bound(holder, i) : nullptr;
    if (capsule && capsule == g_capsule) return g_datetime_interface;
    // The capsule import gives its own errors; what it found is kept when
    // the module's namespace holds that very capsule.
    const void* found = PyCapsule_Import(kDateTimeCapsule, 0);
    if (!found || !holder) return found;
    PyObject* module = PyDict_GetItemWithError(g_modules, slot(holder, i, kModuleKey));
    capsule = module && PyModule_CheckExact(module)
                  ? PyDict_GetItemWithError(PyModule_GetDict(module), slot(holder, i, kNameKey))
                  : nullptr;
    PyErr_Clear();
    if (capsule && PyCapsule_IsValid(capsule, kDateTimeCapsule) &&
        PyCapsule_GetPointer(capsule, kDateTimeCapsule) == found) {
        remember(holder, i, capsule);
        g_capsule = capsule;
        g_datetime_interface = found;
    }
    return found;
}

PyObject* fn_value_class_taken(PyValueClass which) {
    PyObject* holder = this_interpreter_holder();
    return holder ? still_bound(holder, static_cast<int>(which)) : nullptr;
}

const void* fn_datetime_interface_taken() {
    PyObject* capsule = fn_value_class_taken(PyValueClass::DateTimeCapsule);
    return capsule && capsule == g_capsule ? g_datetime_interface : nullptr;
}

int fn_is_value_instance(PyObject* object, PyValueClass which) {
    PyObject* type = fn_value_class(which);
    if (!type) return -1;
    int found = PyType_CheckExact(type) && has_plain_class(Py_TYPE(object))
                    ? PyType_IsSubtype(Py_TYPE(object), reinterpret_cast<PyTypeObject*>(type))
                    : PyObject_IsInstance(object, type);
    Py_DECREF(type);
    return found;
}

