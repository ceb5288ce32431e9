// _IColWrapper, _IListWrapper, _RoColBaseWrapper and _ColBaseWrapper: the
// collection and list protocol over the non-generic .NET interfaces.
#include "list_wrappers.h"


#include "../interop/interop_type_setup.h"
#include "list_slots.h"
#include "../objects/result_wrapping.h"

using ICol = PyListSlots<kPyListKindICol>;
using IList = PyListSlots<kPyListKindIList>;

Py_ssize_t wrpPye_bltp_icol_sq_length(PyObject* s) { return ICol::length(s); }
PyObject* wrpPye_bltp_icol_length(PyObject* s, void* c) { return ICol::length_property(s, c); }
PyObject* wrpPye_bltp_icol_sq_concat(PyObject* s, PyObject* o) { return ICol::concat(s, o); }
PyObject* wrpPye_bltp_icol_sq_repeat(PyObject* s, Py_ssize_t n) { return ICol::repeat(s, n); }
int wrpPye_bltp_icol_sq_contains(PyObject* s, PyObject* v) { return ICol::contains(s, v); }
PyObject* wrpPye_bltp_icol_count(PyObject* s, PyObject* v) { return ICol::count(s, v); }
PyObject* wrpPye_bltp_icol_copy(PyObject* s, PyObject* a) { return ICol::copy(s, a); }
PyObject* wrpPye_bltp_icol_contains(PyObject* s, PyObject* v) { return ICol::contains_method(s, v); }

PyObject* wrpPye_bltp_ilist_sq_concat(PyObject* s, PyObject* o) { return IList::concat(s, o); }
PyObject* wrpPye_bltp_ilist_sq_repeat(PyObject* s, Py_ssize_t n) { return IList::repeat(s, n); }
PyObject* wrpPye_bltp_ilist_sq_item(PyObject* s, Py_ssize_t i) { return IList::item(s, i); }
int wrpPye_bltp_ilist_sq_ssitem(PyObject* s, Py_ssize_t i, PyObject* v) { return IList::ass_item(s, i, v); }
int wrpPye_bltp_ilist_sq_contains(PyObject* s, PyObject* v) { return IList::contains(s, v); }
PyObject* wrpPye_bltp_ilist_sq_inplace_concat(PyObject* s, PyObject* o) { return IList::inplace_concat(s, o); }
PyObject* wrpPye_bltp_ilist_sq_inplace_repeat(PyObject* s, Py_ssize_t n) { return IList::inplace_repeat(s, n); }
PyObject* wrpPye_bltp_ilist_mp_subscript(PyObject* s, PyObject* k) { return IList::subscript(s, k); }
int wrpPye_bltp_ilist_mp_ssubscript(PyObject* s, PyObject* k, PyObject* v) { return IList::ass_subscript(s, k, v); }
PyObject* wrpPye_bltp_ilist_append(PyObject* s, PyObject* v) { return IList::append(s, v); }
PyObject* wrpPye_bltp_ilist_insert(PyObject* s, PyObject* a) { return IList::insert(s, a); }
PyObject* wrpPye_bltp_ilist_extend(PyObject* s, PyObject* v) { return IList::extend(s, v); }
PyObject* wrpPye_bltp_ilist_remove(PyObject* s, PyObject* v) { return IList::remove(s, v); }
PyObject* wrpPye_bltp_ilist_pop(PyObject* s, PyObject* a) { return IList::pop(s, a); }
PyObject* wrpPye_bltp_ilist_clear(PyObject* s, PyObject* a) { return IList::clear(s, a); }
PyObject* wrpPye_bltp_ilist_index_by(PyObject* s, PyObject* a) { return IList::index(s, a); }
PyObject* wrpPye_bltp_ilist_count(PyObject* s, PyObject* v) { return IList::count(s, v); }
PyObject* wrpPye_bltp_ilist_contains(PyObject* s, PyObject* v) { return IList::contains_method(s, v); }
PyObject* wrpPye_bltp_ilist_sort(PyObject* s, PyObject* a, PyObject* k) { return IList::sort(s, a, k); }
PyObject* wrpPye_bltp_ilist_reverse(PyObject* s, PyObject* a) { return IList::reverse(s, a); }
PyObject* wrpPye_bltp_ilist_copy(PyObject* s, PyObject* a) { return IList::copy(s, a); }

namespace {

template <int K>
PyObject* tp_new_of(PyTypeObject* type, PyObject*, PyObject*) {
    return fn_interop_tp_new(type, PyInteropHost::Kind(K));
}

PyGetSetDef g_length_getset[] = {{"length", wrpPye_bltp_icol_length, nullptr, nullptr, nullptr},
                                 {nullptr, nullptr, nullptr, nullptr, nullptr}};

PySequenceMethods g_icol_sequence = {wrpPye_bltp_icol_sq_length, wrpPye_bltp_icol_sq_concat,
                                     wrpPye_bltp_icol_sq_repeat, nullptr, nullptr, nullptr, nullptr,
                                     wrpPye_bltp_icol_sq_contains, nullptr, nullptr};

PySequenceMethods g_ilist_sequence = {wrpPye_bltp_icol_sq_length,       wrpPye_bltp_ilist_sq_concat,
                                      wrpPye_bltp_ilist_sq_repeat,      wrpPye_bltp_ilist_sq_item,
                                      nullptr,                          wrpPye_bltp_ilist_sq_ssitem,
                                      nullptr,                          wrpPye_bltp_ilist_sq_contains,
                                      wrpPye_bltp_ilist_sq_inplace_concat, wrpPye_bltp_ilist_sq_inplace_repeat};

PyMappingMethods g_ilist_mapping = {wrpPye_bltp_icol_sq_length, wrpPye_bltp_ilist_mp_subscript,
                                    wrpPye_bltp_ilist_mp_ssubscript};

const PyMethodDef kICollectionOwn[] = {
    {"count", wrpPye_bltp_icol_count, METH_O, nullptr},
    {"copy", wrpPye_bltp_icol_copy, METH_NOARGS, nullptr},
    {"contains", wrpPye_bltp_icol_contains, METH_O, nullptr},
};

const PyMethodDef kIListOwn[] = {
    {"append", wrpPye_bltp_ilist_append, METH_O, nullptr},
    {"insert", wrpPye_bltp_ilist_insert, METH_VARARGS, nullptr},
    {"extend", wrpPye_bltp_ilist_extend, METH_O, nullptr},
    {"remove", wrpPye_bltp_ilist_remove, METH_O, nullptr},
    {"pop", wrpPye_bltp_ilist_pop, METH_VARARGS, nullptr},
    {"clear", wrpPye_bltp_ilist_clear, METH_NOARGS, nullptr},
    {"index", wrpPye_bltp_ilist_index_by, METH_VARARGS, nullptr},
    {"count", wrpPye_bltp_ilist_count, METH_O, nullptr},
    {"contains", wrpPye_bltp_ilist_contains, METH_O, nullptr},
    {"sort", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(wrpPye_bltp_ilist_sort)),
     METH_VARARGS | METH_KEYWORDS, nullptr},
    {"reverse", wrpPye_bltp_ilist_reverse, METH_NOARGS, nullptr},
    {"copy", wrpPye_bltp_ilist_copy, METH_NOARGS, nullptr},
};

PyInteropMethodTable<3> g_icol_methods(kICollectionOwn, PyInteropHost::ICol);
PyInteropMethodTable<3> g_rocolbase_methods(kICollectionOwn, PyInteropHost::RoColBase);
PyInteropMethodTable<12> g_ilist_methods(kIListOwn, PyInteropHost::IList);
PyInteropMethodTable<12> g_colbase_methods(kIListOwn, PyInteropHost::ColBase);

PyTypeObject collection_type(const char* name, PyInteropHost::Kind kind, newfunc tp_new, PyMethodDef* methods,
                             bool list) {
    PyTypeObject type = fn_interop_type_base(name);
    type.tp_new = tp_new;
    type.tp_iter = wrpPye_bltp_iterable_iter;
    type.tp_methods = methods;
    type.tp_getset = g_length_getset;
    type.tp_as_sequence = list ? &g_ilist_sequence : &g_icol_sequence;
    if (list) type.tp_as_mapping = &g_ilist_mapping;
    (void)kind;
    return type;
}

}  // namespace

PyTypeObject wrpPye_tyds_icollection =
    collection_type("zorvex.velto._skeinor._interop._IColWrapper", PyInteropHost::ICol,
                    tp_new_of<PyInteropHost::ICol>, g_icol_methods.defs, false);
PyTypeObject wrpPye_tyds_ilist =
    collection_type("zorvex.velto._skeinor._interop._IListWrapper", PyInteropHost::IList,
                    tp_new_of<PyInteropHost::IList>, g_ilist_methods.defs, true);
PyTypeObject wrpPye_tyds_rocolbase =
    collection_type("zorvex.velto._skeinor._interop._RoColBaseWrapper", PyInteropHost::RoColBase,
                    tp_new_of<PyInteropHost::RoColBase>, g_rocolbase_methods.defs, false);
PyTypeObject wrpPye_tyds_colbase =
    collection_type("zorvex.velto._skeinor._interop._ColBaseWrapper", PyInteropHost::ColBase,
                    tp_new_of<PyInteropHost::ColBase>, g_colbase_methods.defs, true);

