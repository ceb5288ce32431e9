// The interop wrapper types of zorvex.velto._skeinor._interop and the
// functions that other wrapper types share with them.
#pragma once

#include <Python.h>

#include "../../abi/records.h"
#include "interop_hosts.h"

// The interop types defined here; the list and array wrappers stand above,
// in runtime/protocol/list_wrappers.h.
extern PyTypeObject wrpPye_tyds_idisposable;
extern PyTypeObject wrpPye_tyds_iter;
extern PyTypeObject wrpPye_tyds_iterable;
extern PyTypeObject wrpPye_tyds_stream;

// The wrapper type of a host kind. The types of this folder are bound from
// the start; the list and array wrappers when the interop module is built
// (generic/interop_package.cpp), before any wrapper of theirs is made.
PyTypeObject* fn_interop_type_of(PyInteropHost::Kind kind);
void fn_interop_bind_type(PyInteropHost::Kind kind, PyTypeObject* type);

// Allocation shared by the interop types: the type's gate, then a wrapper
// with a null handle (and, for streams, an open state).
PyObject* fn_interop_tp_new(PyTypeObject* type, PyInteropHost::Kind kind);

// Context manager and iteration shared with generated classes.
PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject* ignored);
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject* args);
PyObject* wrpPye_bltp_iter_iter(PyObject* self);
PyObject* wrpPye_bltp_iter_iternext(PyObject* self);
PyObject* wrpPye_bltp_iterable_iter(PyObject* self);
int PyShlObject_HasIter(PyObject* object);
int PyShlObject_HasLength(PyObject* object);

// Argument converters ("O&"): 1 accepted, 0 refused with an error set.
int wrpPye_conv_py_to_clr_idisposable(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_iter(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_iterable(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_icollection(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_ilist(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_array(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_arrlist(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_colbase(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_rocolbase(PyObject* object, VariantArg* out);
int wrpPye_conv_py_to_clr_stream(PyObject* object, VariantArg* out);

// Wrapper-making callbacks of the list table.
extern "C" {
ClrPyObject fn_clbk_olist_write_clr_ilist(ClrHandle handle);
ClrPyObject fn_clbk_olist_write_clr_arrlist(ClrHandle handle);
ClrPyObject fn_clbk_olist_write_clr_array(ClrHandle handle);
}

// The method records of get_type and the six cast helpers of a host kind.
#define ZVX_INTEROP_CAST_METHOD_COUNT 7
void fn_interop_cast_methods(PyInteropHost::Kind kind, PyMethodDef* out);
