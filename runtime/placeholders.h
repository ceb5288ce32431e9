// PLACEHOLDERS until the runtime branches land. Every declaration here is a
// runtime function or record that its owner has not delivered yet; each goes
// away, with its body in placeholders.cpp, as soon as the real one is merged.
// Generated code only ever names the real functions.
#pragma once

#include <Python.h>

#include <string>

#include "abi/records.h"
#include "object_base.h"

extern "C" {
// -- records (core) --
struct PyObjectOutArg {
    // Ownership moves with the record: fn_conv_clr_ifcimpl_to_py_ifcimpl puts the handle into a
    // wrapper or frees it. Null stands for a null reference and becomes None.
    void* handle = nullptr;
    int64_t type_id = 0;
};
// The two 32-bit fields fill eight bytes together, so on a 64-bit platform result follows at
// offset 8 without padding. Changing the order or width of fields moves everything after them.
struct PyCollectionArg {
    int32_t kind = 0;
    int32_t reserved = 0;
    PyObjectOutArg result;
};
}

// -- object base (core) --
inline void fn_set_handle_of(PyObject* object, ClrHandle handle) {
    // The object must have the layout of PyClrObject. An earlier handle is overwritten without
    // being freed, so this is meant for a freshly made object, which then owns the new handle.
    reinterpret_cast<PyClrObject*>(object)->handle = handle;
}
// Besides freeing, this slot identifies a class wrapper, as its counterpart
// wrapClrStruct_tp_dealloc does a struct wrapper. Code that fills in a type must choose the right
// one of the two.
void wrapClrObject_tp_dealloc(PyObject* self);
Py_hash_t wrapClrObject_hash(PyObject* self);
// Handles == and != alone; other operators and objects that aren't wrappers yield NotImplemented.
PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrObject_str(PyObject* self);
// Reports TypeError whatever the arguments are.
int wrapClrObject_tp_init_fault(PyObject* self, PyObject* args, PyObject* kwargs);
void wrapClrStruct_tp_dealloc(PyObject* self);
Py_hash_t wrapClrStruct_hash(PyObject* self);
PyObject* wrapClrStruct_tp_richcompare(PyObject* self, PyObject* other, int op);
PyObject* wrapClrStruct_str(PyObject* self);
// The second parameter is there for the METH_NOARGS calling convention, which passes null.
PyObject* wrapClrObject_get_type(PyObject* self, PyObject* ignored);
PyObject* wrapClrStruct_get_type(PyObject* self, PyObject* ignored);
// kind is written just when the result is 1, so a caller must not read it after a 0 unless it set
// a value itself.
int fn_is_this_module_clr_instance(PyObject* obj, int* kind);
// The default suits class instances. Whoever frees a struct handle has to pass true, because the
// host frees the two kinds through different calls.
void fn_release_clr_handle(ClrHandle handle, bool value_type = false);

// -- the test after every entry point call (core) --
bool fn_clr_call_failed(bool succeeded, const char* operation);
// For entry points that report no status, where the pending exception is the one sign of failure.
inline bool fn_clr_error_pending() { return PyErr_Occurred() != nullptr; }

// -- handle arguments (core) --
typedef int (*PyArgConverter)(PyObject* obj, void* data);
// These handle converters return 0 without an exception, unlike the value converters further down.
// A caller that gets 0 has to raise the error itself.
int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* obj, ClrHandle* out);
int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* obj, VariantArg* out);
int fn_conv_py_obj_to_clr_gen_handle(PyObject* obj, VariantArg* out);

// -- result wrapping and the registry (core) --
PyObject* fn_conv_clr_clsobj_to_py_clsobj(ClrHandle handle, PyTypeObject* type);
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(const PyObjectOutArg* result, PyTypeObject* type);
class PyWrpTypesMap {
public:
    // One registry serves the whole process. It takes no lock, so calls to add and find must not
    // overlap.
    static PyWrpTypesMap& get_instance();
    void add(const std::u16string& name, PyTypeObject* type);
    // A name that was not added gives null without a Python exception.
    PyTypeObject* find(const std::u16string& name) const;
};

// -- descriptors (core) --
extern PyTypeObject _FieldDescrType;
extern PyTypeObject _MixMethodDescrType;
extern PyTypeObject _InstanceMethodDescrType;
extern PyTypeObject _StaticMethodDescrType;
extern PyTypeObject _MethodObjectType;
// The result is a new reference. method is kept by address, so it belongs in static storage.
PyObject* PyShDescr_NewStaticMethod(PyTypeObject* type, PyMethodDef* method);
PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* type, PyMethodDef* method);
PyObject* PyShDescr_NewStaticField(PyTypeObject* type, PyGetSetDef* getset);

// -- value conversion (conv) --
int fn_conv_py_string_to_clr_string(PyObject* obj, void* out);
int fn_conv_py_string_to_clr_char(PyObject* obj, void* out);
int fn_conv_py_long_to_clr_int32(PyObject* obj, void* out);
int fn_conv_py_bool_to_clr_bool(PyObject* obj, void* out);
int fn_conv_py_float_to_clr_double(PyObject* obj, void* out);
int fn_conv_py_variant_to_clr_variant(PyObject* obj, void* out);
// Gives a string of length 1 for each UTF-16 unit, so the halves of a surrogate pair converted
// separately don't join into one character.
PyObject* fn_conv_clr_char_to_py_string(char16_t value);

// -- interop wrappers (interop) --
extern PyTypeObject wrpPye_tyds_IterableWrapper;
extern PyTypeObject wrpPye_tyds_IColWrapper;
extern PyTypeObject wrpPye_tyds_IDisposableWrapper;
extern PyTypeObject wrpPye_tyds_IListWrapper;
extern PyTypeObject wrpPye_tyds_ColBaseWrapper;
// out must point at a VariantArg. None is accepted and gives a null stream.
int wrpPye_conv_py_to_clr_stream(PyObject* obj, void* out);
PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject* ignored);
// The exception details in args don't influence the dispose call, and the None returned on success
// lets that exception continue.
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject* args);
// False means that no objection was found, in which case text stays as it was.
bool wrpPye_bltp_idisposable_is_not_valid(std::string& text);
bool wrpPye_bltp_iterable_is_not_valid(std::string& text);
PyObject* wrpPye_bltp_iterable_iter(PyObject* self);

// -- typed containers (generic): the list protocol of one element type --
#define ZVX_PLACEHOLDER_TYPED_LIST_DECL(N)                                            \
    bool wrpPygn_bltp_##N##_ilist_is_not_valid(std::string& text);                   \
    bool wrpPygn_bltp_##N##_icol_is_not_valid(std::string& text);                    \
    bool wrpPygn_bltp_##N##_iterable_is_not_valid(std::string& text);                \
    Py_ssize_t wrpPygn_bltp_##N##_icol_sq_length(PyObject* self);                     \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_concat(PyObject* self, PyObject* other);    \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_repeat(PyObject* self, Py_ssize_t count);   \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_item(PyObject* self, Py_ssize_t index);     \
    int wrpPygn_bltp_##N##_ilist_sq_ssitem(PyObject* self, Py_ssize_t i, PyObject* v); \
    int wrpPygn_bltp_##N##_icol_sq_contains(PyObject* self, PyObject* value);         \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_concat(PyObject* self, PyObject* o); \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t n); \
    PyObject* wrpPygn_bltp_##N##_ilist_mp_subscript(PyObject* self, PyObject* key);   \
    int wrpPygn_bltp_##N##_ilist_mp_ssubscript(PyObject* self, PyObject* k, PyObject* v); \
    PyObject* wrpPygn_bltp_##N##_iterable_iter(PyObject* self);                       \
    PyObject* wrpPygn_bltp_##N##_icol_length(PyObject* self, void* closure);          \
    PyObject* wrpPygn_bltp_##N##_ilist_extend(PyObject* self, PyObject* arg);         \
    PyObject* wrpPygn_bltp_##N##_ilist_insert(PyObject* self, PyObject* args);        \
    PyObject* wrpPygn_bltp_##N##_ilist_pop(PyObject* self, PyObject* args);           \
    PyObject* wrpPygn_bltp_##N##_ilist_index(PyObject* self, PyObject* args);         \
    PyObject* wrpPygn_bltp_##N##_ilist_count(PyObject* self, PyObject* arg);          \
    PyObject* wrpPygn_bltp_##N##_ilist_sort(PyObject* self, PyObject* args, PyObject* kw); \
    PyObject* wrpPygn_bltp_##N##_ilist_reverse(PyObject* self, PyObject* ignored);    \
    PyObject* wrpPygn_bltp_##N##_ilist_copy(PyObject* self, PyObject* ignored);       \
    PyObject* wrpPygn_bltp_##N##_icol_append(PyObject* self, PyObject* arg);          \
    PyObject* wrpPygn_bltp_##N##_icol_remove(PyObject* self, PyObject* arg);          \
    PyObject* wrpPygn_bltp_##N##_icol_clear(PyObject* self, PyObject* ignored);       \
    PyObject* wrpPygn_bltp_##N##_icol_contains(PyObject* self, PyObject* arg);

// Each use declares the full set of list functions under one identifier, so a new element type
// takes one line here and one in placeholders.cpp.
ZVX_PLACEHOLDER_TYPED_LIST_DECL(85366E53)
ZVX_PLACEHOLDER_TYPED_LIST_DECL(64F7D7B5)
ZVX_PLACEHOLDER_TYPED_LIST_DECL(BD541765)
