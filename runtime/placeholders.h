// PLACEHOLDERS until the runtime branches land. Every declaration here is a
// runtime function or record that its owner has not delivered yet; each goes
// away, with its body in placeholders.cpp, as soon as the real one is merged.
// Generated code only ever names the real functions.
#pragma once

#include <Python.h>

#include <string>

#include "abi/records.h"
#include "object_base.h"
#include "result_wrapping.h"

// -- interop wrappers (interop) --
extern PyTypeObject wrpPye_tyds_IterableWrapper;
extern PyTypeObject wrpPye_tyds_IColWrapper;
extern PyTypeObject wrpPye_tyds_IDisposableWrapper;
extern PyTypeObject wrpPye_tyds_IListWrapper;
extern PyTypeObject wrpPye_tyds_ColBaseWrapper;
int wrpPye_conv_py_to_clr_stream(PyObject* obj, void* out);
PyObject* wrpPye_bltp_idisposable_enter(PyObject* self, PyObject* ignored);
PyObject* wrpPye_bltp_idisposable_exit(PyObject* self, PyObject* args);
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

ZVX_PLACEHOLDER_TYPED_LIST_DECL(85366E53)
