// What the interop wrappers use of the object base, the handle and result
// conversions and the value converters.
//
// PLACEHOLDER until the object-base and conversion branches are merged: the
// definitions in interop_neighbours.cpp are minimal stand-ins under the final
// names; after the merge this header includes the real headers instead and
// the .cpp goes away.
#pragma once

#include <Python.h>

#include "abi/records.h"
#include "object_base.h"

// Shared slots of every wrapped reference object.
void wrapClrObject_tp_dealloc(PyClrObject* self);
void wrapClrStruct_tp_dealloc(PyClrObject* self);
Py_hash_t wrapClrObject_hash(PyClrObject* self);
PyObject* wrapClrObject_tp_richcompare(PyObject* self, PyObject* other, int op);
int wrapClrObject_tp_init_fault(PyObject* self, PyObject* args, PyObject* kwds);
PyObject* wrapClrObject_get_type(PyObject* self, PyObject* ignored);

// Handle conversions.
int fn_conv_py_obj_to_clr_refobj_not_null_handle(PyObject* object, ClrHandle* out);
int fn_conv_py_obj_to_clr_gen_not_null_handle(PyObject* object, VariantArg* out);
int fn_conv_py_obj_to_clr_gen_handle(PyObject* object, VariantArg* out);

// Result wrapping.
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl(PyObjectOutArg* result, PyTypeObject* declared);

// Value converters.
int fn_conv_py_variant_to_clr_variant(PyObject* object, VariantArg* out);
int fn_conv_py_long_to_clr_int32(PyObject* object, int32_t* out);
int fn_conv_py_long_to_clr_int64(PyObject* object, int64_t* out);

// Memory lent to Python code.
extern PyTypeObject PyShlBufferView_Type;
PyObject* fn_create_shlbuffer_view(void* data, Py_ssize_t length, int32_t read_only);
