// get_type() of wrapped objects: the runtime System.Type of the object, as
// the reflection sibling wraps it.
#include "../../host/exchange_host.h"
#include "../core/call_check.h"
#include "../core/capsules.h"
#include "object_base.h"

namespace {

using TypeEntry = int32_t (ObjectHost::*)(ClrHandle, ClrHandle*) const;

PyObject* type_through(TypeEntry entry, const char* operation, PyObject* self) {
    ClrHandle type = nullptr;
    int32_t ok = (ObjectHost::get_instance().*entry)(fn_handle_of(self), &type);
    if (fn_clr_call_failed(ok != 0, operation)) {
        fn_release_clr_handle(type);
        return nullptr;
    }
    if (!wrpPyl_convcaps_clr_to_py_C08ECFAB_Type) {
        fn_release_clr_handle(type);
        PyErr_SetString(PyExc_RuntimeError, "the System.Type conversion of zorvex.pymirror is not available");
        return nullptr;
    }
    // The sibling's converter takes the Type handle over.
    PyObject* result = static_cast<PyObject*>(wrpPyl_convcaps_clr_to_py_C08ECFAB_Type(type));
    if (result && PyErr_Occurred()) Py_CLEAR(result);
    if (!result && !PyErr_Occurred())
        PyErr_SetString(PyExc_RuntimeError, "zorvex.pymirror could not wrap the System.Type");
    return result;
}

}  // namespace

PyObject* wrapClrObject_get_type(PyObject* self, PyObject*) {
    return type_through(&ObjectHost::get_obj_type, fixed::object::GetObjType::member, self);
}

PyObject* wrapClrStruct_get_type(PyObject* self, PyObject*) {
    return type_through(&ObjectHost::get_stc_type, fixed::object::GetStcType::member, self);
}
