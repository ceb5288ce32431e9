// _ArrayWrapper and _ArrListWrapper: the list protocol over .NET arrays
// (fixed size) and array lists (with capacity reservation).
#include "list_wrappers.h"
#include "../interop/interop_type_setup.h"
#include "list_slots.h"
#include "../objects/result_wrapping.h"

namespace {

using Array = PyListSlots<kPyListKindArray>;
using ArrList = PyListSlots<kPyListKindArrList>;

// The constructor arguments are dropped here; the two functions differ just in which host member
// set they name.
PyObject* array_new(PyTypeObject* t, PyObject*, PyObject*) { return fn_interop_tp_new(t, PyInteropHost::Array); }
PyObject* arrlist_new(PyTypeObject* t, PyObject*, PyObject*) { return fn_interop_tp_new(t, PyInteropHost::ArrList); }

// With no setter in the third field, assigning to length raises AttributeError. The row of nulls
// ends the table.
PyGetSetDef g_array_getset[] = {{"length", Array::length_property, nullptr, nullptr, nullptr},
                                {nullptr, nullptr, nullptr, nullptr, nullptr}};
PyGetSetDef g_arrlist_getset[] = {{"length", ArrList::length_property, nullptr, nullptr, nullptr},
                                  {nullptr, nullptr, nullptr, nullptr, nullptr}};

// The slots go by position. Both in-place slots are null, so Python carries out a += b through
// concat and binds the name to the result, which suits an array that can't grow.
PySequenceMethods g_array_sequence = {Array::length, Array::concat,   Array::repeat,   Array::item,
                                      nullptr,       Array::ass_item, nullptr,         Array::contains,
                                      nullptr,       nullptr};
// Here the in-place slots are filled, so += and *= change the existing list.
PySequenceMethods g_arrlist_sequence = {ArrList::length,         ArrList::concat,        ArrList::repeat,
                                        ArrList::item,           nullptr,                ArrList::ass_item,
                                        nullptr,                 ArrList::contains,      ArrList::inplace_concat,
                                        ArrList::inplace_repeat};
// Python tries the mapping slots first for x[key], so subscript has to deal with integers as well
// as slices.
PyMappingMethods g_array_mapping = {Array::length, Array::subscript, Array::ass_subscript};
PyMappingMethods g_arrlist_mapping = {ArrList::length, ArrList::subscript, ArrList::ass_subscript};

// The detour through void (*)() keeps compilers from warning about mismatched function types. It
// is valid just because the table rows also set METH_KEYWORDS, which makes Python call with three
// arguments.
PyCFunction with_keywords(PyCFunctionWithKeywords f) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

// An array has a fixed size, so the methods that add or remove elements are absent.
const PyMethodDef kArrayOwn[] = {
    {"index", Array::index, METH_VARARGS, nullptr},
    {"count", Array::count, METH_O, nullptr},
    {"contains", Array::contains_method, METH_O, nullptr},
    {"sort", with_keywords(Array::sort), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"reverse", Array::reverse, METH_NOARGS, nullptr},
    {"copy", Array::copy, METH_NOARGS, nullptr},
};

const PyMethodDef kArrListOwn[] = {
    {"append", ArrList::append, METH_O, nullptr},
    {"insert", ArrList::insert, METH_VARARGS, nullptr},
    {"extend", ArrList::extend, METH_O, nullptr},
    {"remove", ArrList::remove, METH_O, nullptr},
    {"pop", ArrList::pop, METH_VARARGS, nullptr},
    {"clear", ArrList::clear, METH_NOARGS, nullptr},
    {"index", ArrList::index, METH_VARARGS, nullptr},
    {"count", ArrList::count, METH_O, nullptr},
    {"contains", ArrList::contains_method, METH_O, nullptr},
    {"sort", with_keywords(ArrList::sort), METH_VARARGS | METH_KEYWORDS, nullptr},
    {"reverse", ArrList::reverse, METH_NOARGS, nullptr},
    {"copy", ArrList::copy, METH_NOARGS, nullptr},
};

// The numbers 6 and 12 are the row counts of the two tables above; a new row needs a new number
// here.
PyInteropMethodTable<6> g_array_methods(kArrayOwn, PyInteropHost::Array);
PyInteropMethodTable<12> g_arrlist_methods(kArrListOwn, PyInteropHost::ArrList);

}  // namespace

// Filled in during static initialisation. The method table it points to must be defined earlier in
// this file, because objects of one file are initialised from top to bottom.
PyTypeObject wrpPye_tyds_array = [] {
    PyTypeObject type = fn_interop_type_base("zorvex.velto._skeinor._interop._ArrayWrapper");
    // The typed arrays of the generic module derive from it.
    type.tp_flags |= Py_TPFLAGS_BASETYPE;
    type.tp_new = array_new;
    type.tp_iter = wrpPye_bltp_iterable_iter;
    // The type stores just the address, so the table has to be a global that lives as long as the
    // type.
    type.tp_methods = g_array_methods.defs;
    type.tp_getset = g_array_getset;
    type.tp_as_sequence = &g_array_sequence;
    type.tp_as_mapping = &g_array_mapping;
    return type;
}();

PyTypeObject wrpPye_tyds_arrlist = [] {
    PyTypeObject type = fn_interop_type_base("zorvex.velto._skeinor._interop._ArrListWrapper");
    type.tp_new = arrlist_new;
    type.tp_iter = wrpPye_bltp_iterable_iter;
    type.tp_methods = g_arrlist_methods.defs;
    type.tp_getset = g_arrlist_getset;
    type.tp_as_sequence = &g_arrlist_sequence;
    type.tp_as_mapping = &g_arrlist_mapping;
    return type;
}();

