#include "generated_support.h"

#include <string>

#include "../runtime/core/entered_modules.h"
#include "../host/fault_injection.h"

void fn_raise_host_state(const PyHostState& state) {
    PyErr_SetString(PyExc_TypeError, state.text.c_str());
    if (state.referenced_type_not_initialized)
        PyShlErr_ChainFormat(PyExc_TypeError, "one or more refereced type is not initialized");
}

PyHostState fn_aggregate_host_state(const PyHostClassBase& host,
                                    std::initializer_list<bool (*)(std::string&)> dependencies) {
    PyHostState state;
    if (host.is_not_valid()) {
        state.not_valid = true;
        state.text = host.error_msg();
        return state;
    }
    for (auto is_not_valid : dependencies) {
        if (is_not_valid(state.text)) {
            state.not_valid = state.referenced_type_not_initialized = true;
            break;
        }
    }
    return state;
}

PyObject* fn_cast_refused() { return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr)); }

PyObject* fn_cast_from_refused(PyObject*, PyObject*) { return fn_cast_refused(); }

PyObject* fn_refuse_reinterpret(PyObject* obj) {
    PyErr_Format(PyExc_TypeError, "_reinterpret_obj() expects a .Net Object argument, got a %.100s object",
                 Py_TYPE(obj)->tp_name);
    return nullptr;
}

int fn_store_constructed(PyObject* self, ClrHandle handle, const char* operation, bool value_type) {
    if (fn_clr_call_failed(handle != nullptr, operation)) {
        fn_release_clr_handle(handle, value_type);
        return -1;
    }
    ClrHandle previous = fn_handle_of(self);
    fn_set_handle_of(self, handle);
    fn_release_clr_handle(previous, value_type);
    return 0;
}

PyObject* fn_take_finished_result(ClrPyObject result, const char* operation) {
    PyObject* object = static_cast<PyObject*>(result);
    if (fn_clr_call_failed(object != nullptr, operation)) {
        Py_XDECREF(object);
        return nullptr;
    }
    return object;
}

PyObject* fn_take_finished_out(ClrPyObject value) {
    PyObject* object = static_cast<PyObject*>(value);
    if (!object) Py_RETURN_NONE;
    return object;
}

void fn_discard_out_record(const PyObjectOutArg& record) { fn_release_clr_handle(record.handle); }

// A Python object in the record (kind 2) is lent by .NET, which keeps its
// own reference, as on success: nothing of it is the caller's to release.
void fn_discard_collection_record(const PyCollectionArg& record) {
    if (record.kind != 2) fn_release_clr_handle(record.result.handle, record.kind == 1);
}

PyObject* fn_make_class_cast_result(int32_t status, ClrHandle out, PyTypeObject* type, const char* operation) {
    if (PyErr_Occurred()) {
        fn_release_clr_handle(out);
        return nullptr;
    }
    // -1 is .NET's failure; without an error to show for it, the out slot
    // holds nothing worth wrapping.
    if (status == -1 || status == 0) fn_release_clr_handle(out);
    if (status == -1) return fn_clr_call_failed(false, operation), nullptr;
    if (status == 0) return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));
    PyObject* value = fn_conv_clr_clsobj_to_py_clsobj(out, type);
    if (!value) return nullptr;
    PyObject* result = static_cast<PyObject*>(PyShCastOpResult_New(status, value));
    Py_DECREF(value);
    return result;
}

PyObject* fn_make_enum_cast_result(int32_t status, long value, PyObject* (*to_member)(long), const char* operation) {
    if (PyErr_Occurred()) return nullptr;
    if (status == -1) return fn_clr_call_failed(false, operation), nullptr;
    if (status == 0) return static_cast<PyObject*>(PyShCastOpResult_New(0, nullptr));
    PyObject* member = to_member(value);
    if (!member) return nullptr;
    PyObject* result = static_cast<PyObject*>(PyShCastOpResult_New(status, member));
    Py_DECREF(member);
    return result;
}

int fn_refuse_argument(const char* type_name, PyObject* obj) {
    PyErr_Clear();
    PyErr_Format(PyExc_TypeError, "can't build %s value from '%s'", type_name, Py_TYPE(obj)->tp_name);
    return 0;
}

int fn_flag_enum_value(PyObject* obj, uint32_t members, int32_t* out) {
    int overflow = 0;
    long long value = PyLong_AsLongLongAndOverflow(obj, &overflow);
    if (value == -1 && PyErr_Occurred()) return 0;
    if (!overflow && value < 0 && value >= INT32_MIN) value &= static_cast<long long>(members);
    if (overflow || value < 0 || value > 0xFFFFFFFFLL) {
        // The number itself, not the flag's own text.
        PyObject* number = PyNumber_Long(obj);
        if (number) PyErr_Format(PyExc_OverflowError, "value '%S' is out of the INT32 range", number);
        Py_XDECREF(number);
        return 0;
    }
    *out = static_cast<int32_t>(static_cast<uint32_t>(value));
    return 1;
}

bool fn_has_static_field(PyTypeObject* type, PyGetSetDef* property) {
    PyObject* present = PyDict_GetItemString(type->tp_dict, property->name);
    return present && Py_TYPE(present) == &PyShFieldDescrType &&
           reinterpret_cast<PyShFieldDescrObject*>(present)->property == property;
}

int fn_refuse_property_delete(const char* property, const char* type_name) {
    PyErr_Format(PyExc_TypeError, "the property '%s' of '%s' objects cannot be deleted", property, type_name);
    return -1;
}

PyObject* fn_enum_member_of(PyObject* enum_class, PyObject* value) {
    if (!value) return nullptr;
    // Emptied as the sub-interpreter that built the class ended; only code
    // that runs on in its last moments, or holds on to its module, gets here.
    if (!enum_class) {
        Py_DECREF(value);
        PyErr_SetString(PyExc_RuntimeError, "the enumeration class went with the interpreter that built it");
        return nullptr;
    }
    PyObject* member = PyObject_CallFunctionObjArgs(enum_class, value, nullptr);
    Py_DECREF(value);
    return member;
}

PyObject* fn_build_enum_class(const char* name, const char* module_name, bool flag, bool unsigned_values,
                              const PyEnumMemberDef* members, Py_ssize_t count, PyMethodDef* helpers) {
    PyObject* base = PyShImport_ImportType("enum", flag ? PyWrpIdTypeName_IntFlag : PyWrpIdTypeName_IntEnum);
    if (!base) return nullptr;
    PyObject* pairs = PyTuple_New(count);
    if (!pairs) {
        Py_DECREF(base);
        return nullptr;
    }
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* value = unsigned_values ? PyLong_FromUnsignedLongLong(static_cast<unsigned long long>(members[i].value))
                                          : PyLong_FromLongLong(members[i].value);
        PyObject* pair = value ? Py_BuildValue("(sN)", members[i].name, value) : nullptr;
        if (!pair) {
            Py_DECREF(pairs);
            Py_DECREF(base);
            return nullptr;
        }
        PyTuple_SET_ITEM(pairs, i, pair);
    }
    PyObject* cls = PyObject_CallFunction(base, "sO", name, pairs);
    Py_DECREF(pairs);
    Py_DECREF(base);
    if (!cls) return nullptr;
    auto* type = reinterpret_cast<PyTypeObject*>(cls);
    if (!fn_set_castable_type_markattr(type, Py_Ellipsis)) {
        PyShlErr_TypeInitializationInternalError(-1021, name);
        Py_DECREF(cls);
        return nullptr;
    }
    for (PyMethodDef* def = helpers; def->ml_name; ++def) {
        PyObject* descr = (def->ml_flags & METH_STATIC) ? PyShDescr_NewStaticMethod(type, def)
                                                         : PyShDescr_NewInstanceMethod(type, def);
        if (!descr) {
            Py_DECREF(cls);
            return nullptr;
        }
        int rc = PyObject_SetAttrString(cls, def->ml_name, descr);
        Py_DECREF(descr);
        if (rc < 0) {
            PyShlErr_TypeInitializationInternalError(-1020, name, def->ml_name);
            Py_DECREF(cls);
            return nullptr;
        }
    }
    // The functional form cannot know its module from native code; members
    // pickle by module and qualified name, so give the class its module.
    PyObject* module = PyUnicode_FromString(module_name);
    if (!module || PyObject_SetAttrString(cls, "__module__", module) < 0) {
        Py_XDECREF(module);
        PyShlErr_TypeInitializationInternalError(-1020, name, "__module__");
        Py_DECREF(cls);
        return nullptr;
    }
    Py_DECREF(module);
    return cls;
}

bool fn_add_child_module(PyObject* parent, PyObject* child, const char* attribute) {
    const char* parent_name = PyModule_GetDef(parent)->m_name;
    const char* child_name = PyModule_GetDef(child)->m_name;
    if (fn_init_fault_injected(-1002, child_name) || !fn_enter_module(child_name, child) ||
        PyModule_AddObject(parent, attribute, child) < 0) {
        Py_DECREF(child);
        PyShlErr_ModuleInitializationInternalError(-1002, parent_name, child_name);
        return false;
    }
    return true;
}

bool fn_ready_type(PyTypeObject* type) {
    if (!fn_init_fault_injected(-1015, type->tp_name) && PyType_Ready(type) == 0) return true;
    PyShlErr_TypeInitializationInternalError(-1015, type->tp_name);
    return false;
}

bool fn_register_type(PyObject* module, const char* module_name, const PyTypeRegistration& entry) {
    fn_register_wrapper_type(entry.registry_key, entry.type);
    const char* dotted = entry.type->tp_name;
    if (entry.interface_count) {
        bool ok = true;
        const auto& i = entry.interfaces;
        switch (entry.interface_count) {
            case 1: ok = fn_set_additional_ifcs_markattr(entry.type, 1, i[0]); break;
            case 2: ok = fn_set_additional_ifcs_markattr(entry.type, 2, i[0], i[1]); break;
            case 3: ok = fn_set_additional_ifcs_markattr(entry.type, 3, i[0], i[1], i[2]); break;
            default: ok = fn_set_additional_ifcs_markattr(entry.type, 4, i[0], i[1], i[2], i[3]); break;
        }
        if (!ok || fn_init_fault_injected(-1017, dotted)) return PyShlErr_TypeInitializationInternalError(-1017, dotted), false;
        switch (entry.interface_count) {
            case 1: ok = fn_set_implicit_ifcs_markattr(entry.type, 1, i[0]); break;
            case 2: ok = fn_set_implicit_ifcs_markattr(entry.type, 2, i[0], i[1]); break;
            case 3: ok = fn_set_implicit_ifcs_markattr(entry.type, 3, i[0], i[1], i[2]); break;
            default: ok = fn_set_implicit_ifcs_markattr(entry.type, 4, i[0], i[1], i[2], i[3]); break;
        }
        if (!ok || fn_init_fault_injected(-1018, dotted)) return PyShlErr_TypeInitializationInternalError(-1018, dotted), false;
    }
    bool marked = entry.value_type ? fn_set_stc_type_host_markattr(entry.type) : fn_set_obj_type_host_markattr(entry.type);
    if (!marked || fn_init_fault_injected(-1016, dotted)) return PyShlErr_TypeInitializationInternalError(-1016, dotted), false;
    if (!fn_set_castable_type_markattr(entry.type, Py_None) || fn_init_fault_injected(-1021, dotted))
        return PyShlErr_TypeInitializationInternalError(-1021, dotted), false;
    Py_INCREF(entry.type);
    if (fn_init_fault_injected(-1014, dotted) || PyModule_AddObject(module, entry.name, reinterpret_cast<PyObject*>(entry.type)) < 0) {
        Py_DECREF(entry.type);
        PyShlErr_TypeInitializationInternalError(-1014, module_name, dotted);
        return false;
    }
    return true;
}

bool fn_add_enum(PyObject* module, const char* module_name, const char* dotted_name, const char* name,
                 PyObject* enum_class) {
    if (enum_class && fn_init_fault_injected(-1013, dotted_name)) Py_CLEAR(enum_class);
    if (!enum_class) {
        PyShlErr_TypeInitializationInternalError(-1013, dotted_name);
        return false;
    }
    if (fn_init_fault_injected(-1014, dotted_name) || PyModule_AddObject(module, name, enum_class) < 0) {
        Py_DECREF(enum_class);
        PyShlErr_TypeInitializationInternalError(-1014, module_name, dotted_name);
        return false;
    }
    return true;
}

bool fn_finish_module(PyObject* module, const char* module_name, const char* package, bool is_package) {
    PyObject* text = PyUnicode_FromString(package);
    if (!text || fn_init_fault_injected(-1022, (std::string(module_name) + ".__package__").c_str()) || PyModule_AddObject(module, "__package__", text) < 0) {
        Py_XDECREF(text);
        PyShlErr_ModuleInitializationInternalError(-1022, module_name);
        return false;
    }
    if (is_package) {
        PyObject* path = PyList_New(0);
        if (!path || fn_init_fault_injected(-1022, (std::string(module_name) + ".__path__").c_str()) || PyModule_AddObject(module, "__path__", path) < 0) {
            Py_XDECREF(path);
            PyShlErr_ModuleInitializationInternalError(-1022, module_name);
            return false;
        }
    }
    return true;
}
