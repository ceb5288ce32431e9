/*
 * Carries a UUID across as its 16 bytes_le bytes, copied unchanged in both directions because .NET
 * stores a Guid in that same mixed-endian order. The checked converter tests the class first and
 * then uses the unchecked one, which the exported reader calls directly.
 */
#include "guid_conversion.h"

#include <cstring>

#include "../core/callback_lock.h"
#include "../core/identifiers.h"
#include "value_classes.h"

int fn_is_py_uuid(PyObject* object) { return fn_is_value_instance(object, PyValueClass::Uuid); }

int fn_conv_py_uuid_to_clr_guid_value(PyObject* uuid, ClrGuidValue* out) {
    PyObject* bytes = PyObject_GetAttr(uuid, PyWrpIdUuid_BytesLe);
    if (!bytes) return 0;
    // The attribute could be something else on an object that is not a UUID, so type and length
    // are verified before the copy.
    int done = PyBytes_Check(bytes) && PyBytes_GET_SIZE(bytes) == sizeof out->bytes;
    if (done)
        std::memcpy(out->bytes, PyBytes_AS_STRING(bytes), sizeof out->bytes);
    else
        PyErr_Format(PyExc_TypeError, "can't build Guid from '%s'", Py_TYPE(uuid)->tp_name);
    Py_DECREF(bytes);
    return done;
}

int fn_conv_py_uuid_to_clr_guid(PyObject* object, ClrGuidValue* out) {
    int found = fn_is_py_uuid(object);
    if (found < 0) return 0;
    if (!found) {
        PyErr_Format(PyExc_TypeError, "can't build Guid from '%s'", Py_TYPE(object)->tp_name);
        return 0;
    }
    return fn_conv_py_uuid_to_clr_guid_value(object, out);
}

PyObject* fn_conv_clr_guid_to_py_uuid(const ClrGuidValue* value) {
    PyObject* uuid_class = fn_value_class(PyValueClass::Uuid);
    if (!uuid_class) return nullptr;
    PyObject* result = nullptr;
    PyObject* bytes = PyBytes_FromStringAndSize(reinterpret_cast<const char*>(value->bytes), sizeof value->bytes);
    // The bytes go in by keyword, because the first positional parameter of UUID is a hex string.
    // Each step runs only if the previous one succeeded, and the releases below accept null.
    PyObject* keywords = bytes ? PyDict_New() : nullptr;
    PyObject* no_args = keywords ? PyTuple_New(0) : nullptr;
    if (no_args && PyDict_SetItem(keywords, PyWrpIdUuid_BytesLe, bytes) == 0)
        result = PyObject_Call(uuid_class, no_args, keywords);
    Py_XDECREF(no_args);
    Py_XDECREF(keywords);
    Py_XDECREF(bytes);
    Py_DECREF(uuid_class);
    return result;
}

extern "C" void fn_read_py_guid(ClrPyObject object, ClrGuidValue* out) {
    PyCallbackLock lock;
    *out = ClrGuidValue{};
    // There is no return value, so the caller learns of a failure from the pending Python error.
    if (!fn_conv_py_uuid_to_clr_guid_value(static_cast<PyObject*>(object), out)) *out = ClrGuidValue{};
}

extern "C" ClrPyObject fn_write_py_guid(const ClrGuidValue* value) {
    PyCallbackLock lock;
    return fn_conv_clr_guid_to_py_uuid(value);
}
