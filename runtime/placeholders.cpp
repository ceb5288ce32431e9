// PLACEHOLDERS until the runtime branches land (see placeholders.h). They do
// the least that lets the generated wrappers run against the stand-in; each
// is deleted when its real counterpart is merged.
#include "placeholders.h"

#include <map>
#include <mutex>

#include "../host/exchange_host.h"
#include "capsules.h"
#include "identifiers.h"
#include "markers.h"
#include "string_conversion.h"

// ---- object base -------------------------------------------------------------
void fn_release_clr_handle(ClrHandle handle, bool value_type) {
    // A null handle owns nothing on the .NET side, so an object that never received one passes
    // through here without a host call.
    if (!handle) return;
    PyObject *type, *value, *traceback;
    // Deallocation can run while an exception is already on its way to a caller. That exception is
    // set aside first, so that the test after the free call sees nothing but an error of the free
    // itself.
    PyErr_Fetch(&type, &value, &traceback);
    // Structs and class instances have separate free entry points, so value_type must match the
    // kind of the handle.
    if (value_type)
        ExchangeHost::get_instance().free_struct(handle);
    else
        ExchangeHost::get_instance().free_instance(handle);
    // A deallocator has no return value to signal failure with, so an error of the free call is
    // printed and cleared here. Then the exception saved above becomes current again.
    if (PyErr_Occurred()) PyErr_WriteUnraisable(nullptr);
    PyErr_Restore(type, value, traceback);
}

// Shared body of both tp_dealloc slots. The handle is released before tp_free, since it is read
// out of the memory that tp_free gives back.
static void dealloc(PyObject* self, bool value_type) {
    fn_release_clr_handle(fn_handle_of(self), value_type);
    Py_TYPE(self)->tp_free(self);
}
// The addresses of these two functions double as type tags: fn_is_this_module_clr_instance
// compares tp_dealloc with them to recognise wrappers and to tell classes from structs. A wrapper
// type that installs another deallocator is no longer recognised.
void wrapClrObject_tp_dealloc(PyObject* self) { dealloc(self, false); }
void wrapClrStruct_tp_dealloc(PyObject* self) { dealloc(self, true); }

// Fits the .NET hash code to the tp_hash contract, in which a result of -1 means that an exception
// is set.
static Py_hash_t hash_of(PyObject* self, bool value_type) {
    const ObjectHost& host = ObjectHost::get_instance();
    int32_t hash = value_type ? host.get_hash_code_of_stc(fn_handle_of(self)) : host.get_hash_code_of_obj(fn_handle_of(self));
    if (PyErr_Occurred()) return -1;
    // A genuine hash code of -1 is moved to -2, because Python would take -1 for a failure. Other
    // values, such as 7, pass unchanged.
    return hash == -1 ? -2 : hash;
}
Py_hash_t wrapClrObject_hash(PyObject* self) { return hash_of(self, false); }
Py_hash_t wrapClrStruct_hash(PyObject* self) { return hash_of(self, true); }

// Answers == and != with the .NET Equals of self; value_type describes self, while the kind of
// other is found out here.
static PyObject* compare(PyObject* self, PyObject* other, int op, bool value_type) {
    int kind = 0;
    // For an ordering operator or a foreign object, NotImplemented lets Python try the other
    // operand. After that == and != fall back to identity, and < and the like raise TypeError.
    if ((op != Py_EQ && op != Py_NE) || !fn_is_this_module_clr_instance(other, &kind)) Py_RETURN_NOTIMPLEMENTED;
    // Here kind is 0 for a class instance and 1 for a struct. The record borrows the handle of
    // other, which the caller keeps alive during the call.
    VariantArg arg{kind, 0, fn_handle_of(other)};
    const ObjectHost& host = ObjectHost::get_instance();
    int32_t equal = value_type ? host.equals_of_stc(fn_handle_of(self), &arg) : host.equals_of_obj(fn_handle_of(self), &arg);
    if (PyErr_Occurred()) return nullptr;
    // One expression serves both operators: with equal = 0 and Py_NE both sides are false, so the
    // result is True; with equal = 0 and Py_EQ the sides differ, so it is False.
    return PyBool_FromLong((equal != 0) == (op == Py_EQ));
}
PyObject* wrapClrObject_tp_richcompare(PyObject* s, PyObject* o, int op) { return compare(s, o, op, false); }
PyObject* wrapClrStruct_tp_richcompare(PyObject* s, PyObject* o, int op) { return compare(s, o, op, true); }

// Returns the Python string that the host creates for the .NET ToString. The reference placed in
// out belongs to this function until it is returned.
static PyObject* text_of(PyObject* self, bool value_type) {
    ClrPyObject out = nullptr;
    const ObjectHost& host = ObjectHost::get_instance();
    int32_t ok = value_type ? host.to_string_of_stc(fn_handle_of(self), &out) : host.to_string_of_obj(fn_handle_of(self), &out);
    // The host may have filled out before the error arose, so the reference is dropped rather than
    // leaked.
    if (PyErr_Occurred()) {
        Py_XDECREF(static_cast<PyObject*>(out));
        return nullptr;
    }
    // A failure status or a missing string without an exception still has to become one, because
    // returning null with no error set makes Python raise SystemError.
    if (!ok || !out) {
        PyErr_SetString(PyExc_RuntimeError, "the .NET call 'ToString' failed without raising an error");
        return nullptr;
    }
    return static_cast<PyObject*>(out);
}
PyObject* wrapClrObject_str(PyObject* self) { return text_of(self, false); }
PyObject* wrapClrStruct_str(PyObject* self) { return text_of(self, true); }

// Goes into tp_init of types that can't be constructed from Python. Wrapping a result doesn't meet
// this error, because fn_conv_clr_clsobj_to_py_clsobj calls tp_new directly and skips tp_init.
int wrapClrObject_tp_init_fault(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "type has no available constructor");
    return -1;
}

// Fetches a handle to the .NET type of the object and turns it into a Python object. The check in
// between keeps a null or stale handle from being wrapped after a failed call.
static PyObject* type_of(PyObject* self, bool value_type) {
    ClrHandle type = nullptr;
    const ObjectHost& host = ObjectHost::get_instance();
    int32_t ok = value_type ? host.get_stc_type(fn_handle_of(self), &type) : host.get_obj_type(fn_handle_of(self), &type);
    if (fn_clr_call_failed(ok != 0, "GetObjType")) return nullptr;
    return static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type));
}
PyObject* wrapClrObject_get_type(PyObject* self, PyObject*) { return type_of(self, false); }
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject*) { return type_of(self, true); }

// Compares the deallocator of the object's type with the two wrapper deallocators. On a match kind
// becomes 0 for a class instance or 1 for a struct; otherwise kind is left alone and no exception
// is set.
int fn_is_this_module_clr_instance(PyObject* obj, int* kind) {
    destructor dealloc = Py_TYPE(obj)->tp_dealloc;
    if (dealloc == wrapClrObject_tp_dealloc) { *kind = 0; return 1; }
    if (dealloc == wrapClrStruct_tp_dealloc) { *kind = 1; return 1; }
    return 0;
}

// ---- call check ------------------------------------------------------------------
bool fn_clr_call_failed(bool succeeded, const char* operation) {
    // A pending exception counts as failure even when the status reports success, and it is kept
    // because it says more than the generic text below.
    if (PyErr_Occurred()) return true;
    if (succeeded) return false;
    // Guarantees that a true result comes with an exception. For example, operation "GetObjType"
    // gives "the .NET call 'GetObjType' failed without raising an error".
    PyErr_Format(PyExc_RuntimeError, "the .NET call '%s' failed without raising an error", operation);
    return true;
}

// ---- handle arguments ------------------------------------------------------------------
static PyObject* host_marker_of(PyObject* obj) {
    // The lookup covers the dictionary of the exact type and not its bases, so a derived wrapper
    // type needs a marker of its own. The result is a borrowed reference, or null when there is no
    // marker.
    PyObject* dict = Py_TYPE(obj)->tp_dict;
    return dict ? PyDict_GetItem(dict, PyWrpIdMarkattr_ZorvexClrHost) : nullptr;
}
// Accepts class instances alone: the marker must be None and the deallocator must be the one for
// classes. A refusal sets no exception, so the caller can try another overload or must raise its
// own error.
int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, ClrHandle* out) {
    int kind = 0;
    if (host_marker_of(obj) != Py_None || !fn_is_this_module_clr_instance(obj, &kind) || kind != 0) return 0;
    *out = fn_handle_of(obj);
    return 1;
}
// Accepts classes and structs alike, as long as the type carries a marker. Like the function
// above, it refuses without an exception.
int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out) {
    PyObject* marker = host_marker_of(obj);
    int kind = 0;
    if (!marker || !fn_is_this_module_clr_instance(obj, &kind)) return 0;
    // The kind written to the record follows the marker, Ellipsis for a struct, and not the local
    // kind, which is there just to receive the answer of the recognition test.
    out->kind = marker == Py_Ellipsis ? 1 : 0;
    out->value = fn_handle_of(obj);
    return 1;
}
// The nullable form: None becomes a null value of kind 0, and everything else goes through the
// strict converter.
int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out) {
    if (obj == Py_None) {
        out->kind = 0;
        out->value = nullptr;
        return 1;
    }
    return fn_conv_py_obj_to_clr_gen_not_null_handle(obj, out);
}

// ---- result wrapping ------------------------------------------------------------------
PyObject* fn_conv_clr_clsobj_to_py_clsobj(ClrHandle handle, PyTypeObject* type) {
    // A null .NET reference becomes None, so callers needn't test the handle before wrapping.
    if (!handle) Py_RETURN_NONE;
    // The object is made by tp_new alone, with null for args and kwargs, because the .NET instance
    // already exists. A tp_new used here must cope with those nulls.
    PyObject* object = type->tp_new(type, nullptr, nullptr);
    if (!object) {
        // This function owns the handle from the moment it is called. With no object to carry it,
        // it is freed here, and the deallocator of the type tells whether it is a struct.
        fn_release_clr_handle(handle, type->tp_dealloc == wrapClrStruct_tp_dealloc);
        return nullptr;
    }
    // From here on the handle belongs to the object, and its deallocator frees it.
    fn_set_handle_of(object, handle);
    return object;
}

// The class of the wrapper is the one the caller names in type; the handle in result changes owner
// just as in the function above.
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(const PyObjectOutArg* result, PyTypeObject* type) {
    return fn_conv_clr_clsobj_to_py_clsobj(result->handle, type);
}

// The instance carries no data of its own; the entries live in the table behind names().
PyWrpTypesMap& PyWrpTypesMap::get_instance() {
    static PyWrpTypesMap map;
    return map;
}
// Being a local static, the table is built at its first use. Registration from the static
// initialisers of other source files therefore finds it ready whatever their order.
static std::map<std::u16string, PyTypeObject*>& names() {
    static std::map<std::u16string, PyTypeObject*> table;
    return table;
}
// Adding a name a second time replaces the earlier type. The pointer is stored without taking a
// reference, so the type has to outlive the table.
void PyWrpTypesMap::add(const std::u16string& name, PyTypeObject* type) { names()[name] = type; }
PyTypeObject* PyWrpTypesMap::find(const std::u16string& name) const {
    auto it = names().find(name);
    return it == names().end() ? nullptr : it->second;
}

// ---- descriptors ----------------------------------------------------------------------
#define ZVX_PLACEHOLDER_TYPE(var, name)                                        \
    PyTypeObject var = {PyVarObject_HEAD_INIT(nullptr, 0) name, sizeof(PyObject)};
// These types hold a name and the size of a bare PyObject, and the remaining fields start at zero.
// PyType_Ready has to run on one before Python can use it as a type.
ZVX_PLACEHOLDER_TYPE(_FieldDescrType, "zorvex.velto._FieldDescrType")
ZVX_PLACEHOLDER_TYPE(_MixMethodDescrType, "zorvex.velto._MixMethodDescrType")
ZVX_PLACEHOLDER_TYPE(_InstanceMethodDescrType, "zorvex.velto._InstanceMethodDescrType")
ZVX_PLACEHOLDER_TYPE(_StaticMethodDescrType, "zorvex.velto._StaticMethodDescrType")
ZVX_PLACEHOLDER_TYPE(_MethodObjectType, "zorvex.velto._MethodObjectType")

PyObject* PyShDescr_NewStaticMethod(PyTypeObject*, PyMethodDef* method) {
    // The function object keeps the pointer to method instead of copying it, so the definition
    // must stay in memory as long as the function does.
    PyObject* function = PyCFunction_New(method, nullptr);
    if (!function) return nullptr;
    PyObject* descr = PyStaticMethod_New(function);
    // The staticmethod holds its own reference to the function. Ours is dropped whether or not the
    // wrapping succeeded, so the failure path leaks nothing.
    Py_DECREF(function);
    return descr;
}
PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* type, PyMethodDef* method) {
    return PyDescr_NewMethod(type, method);
}
PyObject* PyShDescr_NewStaticField(PyTypeObject* type, PyGetSetDef* getset) {
    // Read once at installation: enough to exercise the getter until the
    // real descriptor arrives.
    (void)type;
    (void)getset;
    Py_RETURN_NONE;
}

// ---- value conversion ------------------------------------------------------------------
int fn_conv_py_string_to_clr_string(PyObject* obj, void* out) {
    auto* arg = static_cast<PyStringArg*>(out);
    if (obj == Py_None) {
        // The length of -1 marks a null string, since a real string can't have a negative length.
        arg->length = -1;
        arg->kind = 0;
        arg->data = nullptr;
        return 1;
    }
    if (!PyUnicode_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "can't build String from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    return fn_conv_py_string_to_clr_string_value(obj, arg);
}
int fn_conv_py_string_to_clr_char(PyObject* obj, void* out) {
    // The order of the tests matters: the character is read once the object is known to be a
    // string of length one. U+1F600 has length 1 in Python but needs two UTF-16 units, so the last
    // test refuses it.
    if (!PyUnicode_Check(obj) || PyUnicode_GetLength(obj) != 1 || PyUnicode_READ_CHAR(obj, 0) > 0xFFFF) {
        PyErr_SetString(PyExc_TypeError, "string must contain one UTF-16 code unit");
        return 0;
    }
    *static_cast<char16_t*>(out) = static_cast<char16_t>(PyUnicode_READ_CHAR(obj, 0));
    return 1;
}
int fn_conv_py_long_to_clr_int32(PyObject* obj, void* out) {
    // bool derives from int in Python, so True would pass the first test and has to be excluded by
    // name.
    if (!PyLong_Check(obj) || PyBool_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "integer argument expected, got '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    long value = PyLong_AsLong(obj);
    // PyLong_AsLong returns -1 both for the number -1 and for a failure; the pending exception
    // tells them apart.
    if (value == -1 && PyErr_Occurred()) return 0;
    // Takes effect where long has 64 bits, for example on 2147483648. Where long has 32 bits,
    // PyLong_AsLong has already raised OverflowError for that number.
    if (value < INT32_MIN || value > INT32_MAX) {
        PyErr_Format(PyExc_OverflowError, "value '%li' is out of the INT32 range", value);
        return 0;
    }
    *static_cast<int32_t*>(out) = static_cast<int32_t>(value);
    return 1;
}
int fn_conv_py_bool_to_clr_bool(PyObject* obj, void* out) {
    // No truth testing takes place: 0, 1 and None are refused, and just True and False pass.
    if (!PyBool_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "can't build bool from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    *static_cast<bool*>(out) = obj == Py_True;
    return 1;
}
int fn_conv_py_float_to_clr_double(PyObject* obj, void* out) {
    // Integers are not widened: 3.0 passes, while 3 raises TypeError.
    if (!PyFloat_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "numeric argument expected, got '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    *static_cast<double*>(out) = PyFloat_AsDouble(obj);
    return 1;
}
// Tags a Python object with a kind for an Object parameter. Strings, bools, ints and floats are
// passed as borrowed Python objects, so the caller must keep obj alive until the .NET call is
// over.
int fn_conv_py_variant_to_clr_variant(PyObject* obj, void* out) {
    auto* arg = static_cast<VariantArg*>(out);
    int kind = 0;
    if (obj == Py_None) {
        arg->kind = 0;
        arg->value = nullptr;
    } else if (fn_is_this_module_clr_instance(obj, &kind)) {
        // Shifted by one because 0 already means null in this record: a class instance gets 1 and
        // a struct 2. The handle converters above use 0 and 1 instead, so the two numberings must
        // not be mixed.
        arg->kind = kind + 1;
        arg->value = fn_handle_of(obj);
    } else if (PyUnicode_Check(obj)) {
        arg->kind = 3;
        arg->value = obj;
    } else if (PyBool_Check(obj)) {
        // Tested before PyLong_Check, because a bool is also an int and True would otherwise get
        // kind 6.
        arg->kind = 5;
        arg->value = obj;
    } else if (PyLong_Check(obj)) {
        // No range check happens here; an int of any size is handed over as the Python object.
        arg->kind = 6;
        arg->value = obj;
    } else if (PyFloat_Check(obj)) {
        arg->kind = 7;
        arg->value = obj;
    } else {
        PyErr_Format(PyExc_TypeError, "can't build Object from '%s'", Py_TYPE(obj)->tp_name);
        return 0;
    }
    return 1;
}
PyObject* fn_conv_clr_char_to_py_string(char16_t value) {
    // Widened to four bytes to match the kind passed below. A lone surrogate such as U+D800
    // becomes a string of length 1 rather than an error.
    Py_UCS4 c = value;
    return PyUnicode_FromKindAndData(PyUnicode_4BYTE_KIND, &c, 1);
}

// ---- interop wrappers ------------------------------------------------------------------
ZVX_PLACEHOLDER_TYPE(wrpPye_tyds_IterableWrapper, "zorvex.velto._skeinor._interop._IterableWrapper")
ZVX_PLACEHOLDER_TYPE(wrpPye_tyds_IColWrapper, "zorvex.velto._skeinor._interop._IColWrapper")
ZVX_PLACEHOLDER_TYPE(wrpPye_tyds_IDisposableWrapper, "zorvex.velto._skeinor._interop._IDisposableWrapper")
ZVX_PLACEHOLDER_TYPE(wrpPye_tyds_IListWrapper, "zorvex.velto._skeinor._interop._IListWrapper")
ZVX_PLACEHOLDER_TYPE(wrpPye_tyds_ColBaseWrapper, "zorvex.velto._skeinor._interop._ColBaseWrapper")

int wrpPye_conv_py_to_clr_stream(PyObject* obj, void* out) {
    auto* arg = static_cast<VariantArg*>(out);
    if (obj == Py_None) {
        arg->kind = 0;
        arg->value = nullptr;
        return 1;
    }
    // Judges by methods and not by type: io.BytesIO passes, a path given as str does not. One of
    // the two attributes is enough, and the record borrows the object.
    if (PyObject_HasAttrString(obj, "readinto") || PyObject_HasAttrString(obj, "write")) {
        arg->kind = 2;
        arg->value = obj;
        return 1;
    }
    PyErr_Format(PyExc_TypeError, "can't build Stream value from '%s'", Py_TYPE(obj)->tp_name);
    return 0;
}
PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject*) {
    // The with statement receives a new reference, hence the increment before self is returned.
    Py_INCREF(self);
    return self;
}
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject*) {
    // Disposing doesn't give up the handle. It stays in the object and is freed by the deallocator
    // later.
    ObjectHost::get_instance().dispose(fn_handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    // None counts as false for the with statement, so an exception raised in its body goes on
    // after the dispose.
    Py_RETURN_NONE;
}
bool wrpPye_bltp_idisposable_is_not_valid(std::string&) { return false; }
bool wrpPye_bltp_iterable_is_not_valid(std::string&) { return false; }
PyObject* wrpPye_bltp_iterable_iter(PyObject*) {
    PyErr_SetString(PyExc_NotImplementedError, "iteration arrives with the interop wrappers");
    return nullptr;
}

// ---- typed containers ---------------------------------------------------------------------
static PyObject* not_yet() {
    // Returns null so that slots yielding an object can return the call directly. Slots yielding a
    // number use the comma operator to raise the error and then return -1.
    PyErr_SetString(PyExc_NotImplementedError, "the typed list protocol arrives with the typed containers");
    return nullptr;
}
#define ZVX_PLACEHOLDER_TYPED_LIST_DEF(N)                                                                     \
    bool wrpPygn_bltp_##N##_ilist_is_not_valid(std::string&) { return false; }                               \
    bool wrpPygn_bltp_##N##_icol_is_not_valid(std::string&) { return false; }                                \
    bool wrpPygn_bltp_##N##_iterable_is_not_valid(std::string&) { return false; }                            \
    Py_ssize_t wrpPygn_bltp_##N##_icol_sq_length(PyObject*) { return not_yet(), -1; }                        \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_concat(PyObject*, PyObject*) { return not_yet(); }                 \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_repeat(PyObject*, Py_ssize_t) { return not_yet(); }                \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_item(PyObject*, Py_ssize_t) { return not_yet(); }                  \
    int wrpPygn_bltp_##N##_ilist_sq_ssitem(PyObject*, Py_ssize_t, PyObject*) { return not_yet(), -1; }       \
    int wrpPygn_bltp_##N##_icol_sq_contains(PyObject*, PyObject*) { return not_yet(), -1; }                  \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_concat(PyObject*, PyObject*) { return not_yet(); }         \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_repeat(PyObject*, Py_ssize_t) { return not_yet(); }        \
    PyObject* wrpPygn_bltp_##N##_ilist_mp_subscript(PyObject*, PyObject*) { return not_yet(); }              \
    int wrpPygn_bltp_##N##_ilist_mp_ssubscript(PyObject*, PyObject*, PyObject*) { return not_yet(), -1; }    \
    PyObject* wrpPygn_bltp_##N##_iterable_iter(PyObject*) { return not_yet(); }                              \
    PyObject* wrpPygn_bltp_##N##_icol_length(PyObject*, void*) { return not_yet(); }                         \
    PyObject* wrpPygn_bltp_##N##_ilist_extend(PyObject*, PyObject*) { return not_yet(); }                    \
    PyObject* wrpPygn_bltp_##N##_ilist_insert(PyObject*, PyObject*) { return not_yet(); }                    \
    PyObject* wrpPygn_bltp_##N##_ilist_pop(PyObject*, PyObject*) { return not_yet(); }                       \
    PyObject* wrpPygn_bltp_##N##_ilist_index(PyObject*, PyObject*) { return not_yet(); }                     \
    PyObject* wrpPygn_bltp_##N##_ilist_count(PyObject*, PyObject*) { return not_yet(); }                     \
    PyObject* wrpPygn_bltp_##N##_ilist_sort(PyObject*, PyObject*, PyObject*) { return not_yet(); }           \
    PyObject* wrpPygn_bltp_##N##_ilist_reverse(PyObject*, PyObject*) { return not_yet(); }                   \
    PyObject* wrpPygn_bltp_##N##_ilist_copy(PyObject*, PyObject*) { return not_yet(); }                      \
    PyObject* wrpPygn_bltp_##N##_icol_append(PyObject*, PyObject*) { return not_yet(); }                     \
    PyObject* wrpPygn_bltp_##N##_icol_remove(PyObject*, PyObject*) { return not_yet(); }                     \
    PyObject* wrpPygn_bltp_##N##_icol_clear(PyObject*, PyObject*) { return not_yet(); }                      \
    PyObject* wrpPygn_bltp_##N##_icol_contains(PyObject*, PyObject*) { return not_yet(); }

// The identifiers here must be the same as those given to ZVX_PLACEHOLDER_TYPED_LIST_DECL in the
// header, or a declared function would have no body at link time.
ZVX_PLACEHOLDER_TYPED_LIST_DEF(85366E53)
ZVX_PLACEHOLDER_TYPED_LIST_DEF(64F7D7B5)
ZVX_PLACEHOLDER_TYPED_LIST_DEF(BD541765)
