// The typed collection protocol, written once over the record of an element
// id: len(), length, in, append, remove, clear and contains.
#include "typed_list.h"

#include "../runtime/objects/disposed_objects.h"
#include "../runtime/objects/object_base.h"

namespace {

bool convert(const PyTypedElement& e, PyObject* value, ClrHandle* element) {
    *element = nullptr;
    return e.to_clr(value, element) != 0;
}

// The membership answer as a truth value, or -1. A negative answer is no
// count of anything: it must not reach the interpreter as a result.
int membership(const PyTypedElement& e, PyObject* self, PyObject* value) {
    ClrHandle element;
    if (!convert(e, value, &element)) return -1;
    int32_t answer = e.col().sq_contains(fn_handle_of(self), element);
    if (PyErr_Occurred()) return -1;
    if (answer < 0) {
        PyErr_Format(PyExc_RuntimeError, "the .NET collection answered %d to a membership test", static_cast<int>(answer));
        return -1;
    }
    return answer != 0;
}

}  // namespace

// A negative count is an error whether or not .NET raised one: every caller
// sizes lists and slices by it.
Py_ssize_t fn_gn_icol_sq_length(const PyTypedElement& e, PyObject* self) {
    if (fn_refuse_disposed(self)) return -1;
    int32_t length = e.col().sq_length(fn_handle_of(self));
    if (PyErr_Occurred()) return -1;
    if (length >= 0) return length;
    if (!PyErr_Occurred())
        PyErr_Format(PyExc_RuntimeError, "the .NET collection reported a negative length (%d)", static_cast<int>(length));
    return -1;
}

PyObject* fn_gn_icol_length(const PyTypedElement& e, PyObject* self) {
    if (fn_refuse_disposed(self)) return nullptr;
    Py_ssize_t length = fn_gn_icol_sq_length(e, self);
    return length < 0 ? nullptr : PyLong_FromSsize_t(length);
}

PyObject* fn_gn_icol_append(const PyTypedElement& e, PyObject* self, PyObject* value) {
    if (fn_refuse_disposed(self)) return nullptr;
    ClrHandle element;
    if (!convert(e, value, &element)) return nullptr;
    e.col().add(fn_handle_of(self), element);
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

PyObject* fn_gn_icol_remove(const PyTypedElement& e, PyObject* self, PyObject* value) {
    if (fn_refuse_disposed(self)) return nullptr;
    ClrHandle element;
    if (!convert(e, value, &element)) return nullptr;
    int32_t removed = e.col().remove(fn_handle_of(self), element);
    if (PyErr_Occurred()) return nullptr;
    if (!removed) {
        PyErr_SetString(PyExc_ValueError, "list.remove(x): x not in list");
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* fn_gn_icol_clear(const PyTypedElement& e, PyObject* self) {
    if (fn_refuse_disposed(self)) return nullptr;
    e.col().clear(fn_handle_of(self));
    if (PyErr_Occurred()) return nullptr;
    Py_RETURN_NONE;
}

int fn_gn_icol_sq_contains(const PyTypedElement& e, PyObject* self, PyObject* value) {
    if (fn_refuse_disposed(self)) return -1;
    return membership(e, self, value);
}

PyObject* fn_gn_icol_contains(const PyTypedElement& e, PyObject* self, PyObject* value) {
    if (fn_refuse_disposed(self)) return nullptr;
    int answer = membership(e, self, value);
    return answer < 0 ? nullptr : PyBool_FromLong(answer);
}
