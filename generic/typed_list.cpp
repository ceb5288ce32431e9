// The least of the typed list protocol (see typed_list.h).
#include "typed_list.h"

namespace {
PyObject* not_yet() {
    PyErr_SetString(PyExc_NotImplementedError, "the typed list protocol arrives with the typed containers");
    return nullptr;
}
}  // namespace

#define ZVX_TYPED_LIST_DEF(N)                                                                             \
    bool wrpPygn_bltp_##N##_ilist_is_not_valid(std::string&) { return false; }                            \
    bool wrpPygn_bltp_##N##_icol_is_not_valid(std::string&) { return false; }                             \
    bool wrpPygn_bltp_##N##_iterable_is_not_valid(std::string&) { return false; }                         \
    Py_ssize_t wrpPygn_bltp_##N##_icol_sq_length(PyObject*) { return not_yet(), -1; }                     \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_concat(PyObject*, PyObject*) { return not_yet(); }              \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_repeat(PyObject*, Py_ssize_t) { return not_yet(); }             \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_item(PyObject*, Py_ssize_t) { return not_yet(); }               \
    int wrpPygn_bltp_##N##_ilist_sq_ssitem(PyObject*, Py_ssize_t, PyObject*) { return not_yet(), -1; }    \
    int wrpPygn_bltp_##N##_icol_sq_contains(PyObject*, PyObject*) { return not_yet(), -1; }               \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_concat(PyObject*, PyObject*) { return not_yet(); }      \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_repeat(PyObject*, Py_ssize_t) { return not_yet(); }     \
    PyObject* wrpPygn_bltp_##N##_ilist_mp_subscript(PyObject*, PyObject*) { return not_yet(); }           \
    int wrpPygn_bltp_##N##_ilist_mp_ssubscript(PyObject*, PyObject*, PyObject*) { return not_yet(), -1; } \
    PyObject* wrpPygn_bltp_##N##_iterable_iter(PyObject*) { return not_yet(); }                           \
    PyObject* wrpPygn_bltp_##N##_icol_length(PyObject*, void*) { return not_yet(); }                      \
    PyObject* wrpPygn_bltp_##N##_ilist_extend(PyObject*, PyObject*) { return not_yet(); }                 \
    PyObject* wrpPygn_bltp_##N##_ilist_insert(PyObject*, PyObject*) { return not_yet(); }                 \
    PyObject* wrpPygn_bltp_##N##_ilist_pop(PyObject*, PyObject*) { return not_yet(); }                    \
    PyObject* wrpPygn_bltp_##N##_ilist_index(PyObject*, PyObject*) { return not_yet(); }                  \
    PyObject* wrpPygn_bltp_##N##_ilist_count(PyObject*, PyObject*) { return not_yet(); }                  \
    PyObject* wrpPygn_bltp_##N##_ilist_sort(PyObject*, PyObject*, PyObject*) { return not_yet(); }        \
    PyObject* wrpPygn_bltp_##N##_ilist_reverse(PyObject*, PyObject*) { return not_yet(); }                \
    PyObject* wrpPygn_bltp_##N##_ilist_copy(PyObject*, PyObject*) { return not_yet(); }                   \
    PyObject* wrpPygn_bltp_##N##_icol_append(PyObject*, PyObject*) { return not_yet(); }                  \
    PyObject* wrpPygn_bltp_##N##_icol_remove(PyObject*, PyObject*) { return not_yet(); }                  \
    PyObject* wrpPygn_bltp_##N##_icol_clear(PyObject*, PyObject*) { return not_yet(); }                   \
    PyObject* wrpPygn_bltp_##N##_icol_contains(PyObject*, PyObject*) { return not_yet(); }

ZVX_TYPED_LIST_DEF(85366E53)
ZVX_TYPED_LIST_DEF(64F7D7B5)
ZVX_TYPED_LIST_DEF(BD541765)
ZVX_TYPED_LIST_DEF(0579982B)
ZVX_TYPED_LIST_DEF(1FAE5656)
ZVX_TYPED_LIST_DEF(2EF75410)
