// uuid.UUID to and from .NET Guid (16 bytes in the order of bytes_le).
#pragma once

#include <Python.h>

#include "../../abi/records.h"

int fn_conv_py_uuid_to_clr_guid(PyObject* object, ClrGuidValue* out);
int fn_conv_py_uuid_to_clr_guid_value(PyObject* uuid, ClrGuidValue* out);
// 1 when the object is a uuid.UUID, 0 when not, -1 with an error.
int fn_is_py_uuid(PyObject* object);
PyObject* fn_conv_clr_guid_to_py_uuid(const ClrGuidValue* value);

extern "C" {
// Read table: the record is all zeros and an error is set on failure.
void fn_read_py_guid(ClrPyObject object, ClrGuidValue* out);
// Write table.
ClrPyObject fn_write_py_guid(const ClrGuidValue* value);
}
