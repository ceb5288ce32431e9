// The typed list protocol of one element type (IList<T>): the slots, methods
// and validity queries that the generated classes of typed lists name.
//
// This is the future home of the typed containers. For now it holds only
// what the generated classes need to build and load: the protocol reports
// itself valid and every operation raises NotImplementedError, so a typed
// list can be obtained and passed back to .NET but not yet read or changed.
#pragma once

#include <Python.h>

#include <string>

#define ZVX_TYPED_LIST_DECL(N)                                                             \
    bool wrpPygn_bltp_##N##_ilist_is_not_valid(std::string& text);                         \
    bool wrpPygn_bltp_##N##_icol_is_not_valid(std::string& text);                          \
    bool wrpPygn_bltp_##N##_iterable_is_not_valid(std::string& text);                      \
    Py_ssize_t wrpPygn_bltp_##N##_icol_sq_length(PyObject* self);                          \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_concat(PyObject* self, PyObject* other);         \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_repeat(PyObject* self, Py_ssize_t count);        \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_item(PyObject* self, Py_ssize_t index);          \
    int wrpPygn_bltp_##N##_ilist_sq_ssitem(PyObject* self, Py_ssize_t i, PyObject* v);     \
    int wrpPygn_bltp_##N##_icol_sq_contains(PyObject* self, PyObject* value);              \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_concat(PyObject* self, PyObject* o);     \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_repeat(PyObject* self, Py_ssize_t n);    \
    PyObject* wrpPygn_bltp_##N##_ilist_mp_subscript(PyObject* self, PyObject* key);        \
    int wrpPygn_bltp_##N##_ilist_mp_ssubscript(PyObject* self, PyObject* k, PyObject* v);  \
    PyObject* wrpPygn_bltp_##N##_iterable_iter(PyObject* self);                            \
    PyObject* wrpPygn_bltp_##N##_icol_length(PyObject* self, void* closure);               \
    PyObject* wrpPygn_bltp_##N##_ilist_extend(PyObject* self, PyObject* arg);              \
    PyObject* wrpPygn_bltp_##N##_ilist_insert(PyObject* self, PyObject* args);             \
    PyObject* wrpPygn_bltp_##N##_ilist_pop(PyObject* self, PyObject* args);                \
    PyObject* wrpPygn_bltp_##N##_ilist_index(PyObject* self, PyObject* args);              \
    PyObject* wrpPygn_bltp_##N##_ilist_count(PyObject* self, PyObject* arg);               \
    PyObject* wrpPygn_bltp_##N##_ilist_sort(PyObject* self, PyObject* args, PyObject* kw); \
    PyObject* wrpPygn_bltp_##N##_ilist_reverse(PyObject* self, PyObject* ignored);         \
    PyObject* wrpPygn_bltp_##N##_ilist_copy(PyObject* self, PyObject* ignored);            \
    PyObject* wrpPygn_bltp_##N##_icol_append(PyObject* self, PyObject* arg);               \
    PyObject* wrpPygn_bltp_##N##_icol_remove(PyObject* self, PyObject* arg);               \
    PyObject* wrpPygn_bltp_##N##_icol_clear(PyObject* self, PyObject* ignored);            \
    PyObject* wrpPygn_bltp_##N##_icol_contains(PyObject* self, PyObject* arg);

// Worksheet, the element of WorksheetCollection.
ZVX_TYPED_LIST_DECL(85366E53)
// Range, the element of RangeCollection.
ZVX_TYPED_LIST_DECL(64F7D7B5)
// Column, the element of ColumnCollection.
ZVX_TYPED_LIST_DECL(BD541765)
// HtmlTableLoadOption, QueryTable and XmlMap, the elements of the HTML table
// choices, the query tables and the XML maps.
ZVX_TYPED_LIST_DECL(0579982B)
ZVX_TYPED_LIST_DECL(1FAE5656)
ZVX_TYPED_LIST_DECL(2EF75410)
