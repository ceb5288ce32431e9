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

#define ZVX_PLACEHOLDER_TYPE(var, name)                                        \
    PyTypeObject var = {PyVarObject_HEAD_INIT(nullptr, 0) name, sizeof(PyObject)};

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
    if (PyObject_HasAttrString(obj, "readinto") || PyObject_HasAttrString(obj, "write")) {
        arg->kind = 2;
        arg->value = obj;
        return 1;
    }
    PyErr_Format(PyExc_TypeError, "can't build Stream value from '%s'", Py_TYPE(obj)->tp_name);
    return 0;
}
PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject*) {
    Py_INCREF(self);
    return self;
}
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject*) {
    ObjectHost::get_instance().dispose(fn_handle_of(self));
    if (PyErr_Occurred()) return nullptr;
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

ZVX_PLACEHOLDER_TYPED_LIST_DEF(85366E53)
