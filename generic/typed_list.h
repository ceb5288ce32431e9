// The typed list and collection protocols of one element type: the hosts of
// the two .NET facades, the record that tells the protocol functions which
// hosts and converters serve an element id, and the names under which the
// collection classes install them.
//
// Every step is written once, over the record (typed_list.cpp for the list,
// typed_collection.cpp for the collection); the generator stamps the per-id
// names from api/generic/collections.elements with the macros below.
#pragma once

#include <Python.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "../abi/records.h"
#include "../abi/fixed_entries.h"
#include "../runtime/objects/host_class.h"

// ---- the hosts -------------------------------------------------------------
// The 15 members of Zorvex.Skeinor.Generic.SiApiCntList_<N>, bound in this
// order; binding stops at the first member that is missing.
class PyGenericListHost : public PyHostClassBase {
public:
    static constexpr const char* kFacadePrefix = fixed::classes::kListFacade;
    int32_t sq_item(ClrHandle l, int32_t i, ClrHandle* e) const { return m_sq_item(l, i, e); }
    ClrHandle sq_item_nocheck(ClrHandle l, int32_t i) const { return m_sq_item_nocheck(l, i); }
    int32_t sq_ssitem(ClrHandle l, int32_t i, ClrHandle e) const { return m_sq_ssitem(l, i, e); }
    void sq_ssitem_nocheck(ClrHandle l, int32_t i, ClrHandle e) const { m_sq_ssitem_nocheck(l, i, e); }
    void insert(ClrHandle l, int32_t i, ClrHandle e) const { m_insert(l, i, e); }
    int32_t remove_at(ClrHandle l, int32_t i) const { return m_remove_at(l, i); }
    int32_t pop(ClrHandle l, int32_t argc, int32_t i, ClrHandle* e) const { return m_pop(l, argc, i, e); }
    int32_t sq_inplace_concat(ClrHandle l, const VariantArg* s) const { return m_sq_inplace_concat(l, s); }
    void sq_inplace_repeat(ClrHandle l, int32_t n) const { m_sq_inplace_repeat(l, n); }
    int32_t mp_subscript(ClrHandle l, const VariantArg* s, int32_t start, int32_t count, int32_t step) const {
        return m_mp_subscript(l, s, start, count, step);
    }
    void mp_remove(ClrHandle l, int32_t start, int32_t count, int32_t step) const { m_mp_remove(l, start, count, step); }
    void reverse(ClrHandle l) const { m_reverse(l); }
    void sort(ClrHandle l, int32_t reversed) const { m_sort(l, reversed); }
    int32_t index_by(ClrHandle l, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, ClrHandle e) const {
        return m_index_by(l, has_start, start, has_stop, stop, e);
    }
    int32_t count_of(ClrHandle l, ClrHandle e) const { return m_count_of(l, e); }

protected:
    explicit PyGenericListHost(const char* facade) : PyHostClassBase(facade) {
        (void)(bind_fixed<fixed::list::SqGetItem>(m_sq_item) &&
               bind_fixed<fixed::list::SqGetItemNoCheck>(m_sq_item_nocheck) &&
               bind_fixed<fixed::list::SqSetItem>(m_sq_ssitem) &&
               bind_fixed<fixed::list::SqSetItemNoChek>(m_sq_ssitem_nocheck) &&
               bind_fixed<fixed::list::Insert>(m_insert) &&
               bind_fixed<fixed::list::RemoveAt>(m_remove_at) &&
               bind_fixed<fixed::list::Pop>(m_pop) &&
               bind_fixed<fixed::list::SqInplaceConcat>(m_sq_inplace_concat) &&
               bind_fixed<fixed::list::SqInplaceRepeat>(m_sq_inplace_repeat) &&
               bind_fixed<fixed::list::MpSetItems>(m_mp_subscript) &&
               bind_fixed<fixed::list::MpRemoveItems>(m_mp_remove) &&
               bind_fixed<fixed::list::Reverse>(m_reverse) &&
               bind_fixed<fixed::list::Sort>(m_sort) &&
               bind_fixed<fixed::list::IndexBy>(m_index_by) &&
               bind_fixed<fixed::list::CountOf>(m_count_of));
    }

private:
    FixedSlot<fixed::list::SqGetItem> m_sq_item = nullptr;
    FixedSlot<fixed::list::SqGetItemNoCheck> m_sq_item_nocheck = nullptr;
    FixedSlot<fixed::list::SqSetItem> m_sq_ssitem = nullptr;
    FixedSlot<fixed::list::SqSetItemNoChek> m_sq_ssitem_nocheck = nullptr;
    FixedSlot<fixed::list::Insert> m_insert = nullptr;
    FixedSlot<fixed::list::RemoveAt> m_remove_at = nullptr;
    FixedSlot<fixed::list::Pop> m_pop = nullptr;
    FixedSlot<fixed::list::SqInplaceConcat> m_sq_inplace_concat = nullptr;
    FixedSlot<fixed::list::SqInplaceRepeat> m_sq_inplace_repeat = nullptr;
    FixedSlot<fixed::list::MpSetItems> m_mp_subscript = nullptr;
    FixedSlot<fixed::list::MpRemoveItems> m_mp_remove = nullptr;
    FixedSlot<fixed::list::Reverse> m_reverse = nullptr;
    FixedSlot<fixed::list::Sort> m_sort = nullptr;
    FixedSlot<fixed::list::IndexBy> m_index_by = nullptr;
    FixedSlot<fixed::list::CountOf> m_count_of = nullptr;
};

// The 8 members of Zorvex.Skeinor.Generic.SiApiCntCollection_<N>. The last
// three have no caller here but must bind all the same.
class PyGenericColHost : public PyHostClassBase {
public:
    static constexpr const char* kFacadePrefix = fixed::classes::kCollectionFacade;
    int32_t sq_length(ClrHandle c) const { return m_sq_length(c); }
    void add(ClrHandle c, ClrHandle e) const { m_add(c, e); }
    int32_t remove(ClrHandle c, ClrHandle e) const { return m_remove(c, e); }
    void clear(ClrHandle c) const { m_clear(c); }
    int32_t sq_inplace_concat(ClrHandle c, const VariantArg* s) const { return m_sq_inplace_concat(c, s); }
    void sq_inplace_repeat(ClrHandle c, int32_t n) const { m_sq_inplace_repeat(c, n); }
    int32_t sq_contains(ClrHandle c, ClrHandle e) const { return m_sq_contains(c, e); }
    int32_t count_of(ClrHandle c, ClrHandle e) const { return m_count_of(c, e); }

protected:
    explicit PyGenericColHost(const char* facade) : PyHostClassBase(facade) {
        if (bind_fixed<fixed::collection::SqLength>(m_sq_length) &&
            bind_fixed<fixed::collection::Add>(m_add) &&
            bind_fixed<fixed::collection::Remove>(m_remove) &&
            bind_fixed<fixed::collection::Clear>(m_clear) &&
            bind_fixed<fixed::collection::SqInplaceConcat>(m_sq_inplace_concat) &&
            bind_fixed<fixed::collection::SqInplaceRepeat>(m_sq_inplace_repeat) &&
            bind_fixed<fixed::collection::SqContains>(m_sq_contains))
            bind_fixed<fixed::collection::CountOf>(m_count_of);
    }

private:
    FixedSlot<fixed::collection::SqLength> m_sq_length = nullptr;
    FixedSlot<fixed::collection::Add> m_add = nullptr;
    FixedSlot<fixed::collection::Remove> m_remove = nullptr;
    FixedSlot<fixed::collection::Clear> m_clear = nullptr;
    FixedSlot<fixed::collection::SqInplaceConcat> m_sq_inplace_concat = nullptr;
    FixedSlot<fixed::collection::SqInplaceRepeat> m_sq_inplace_repeat = nullptr;
    FixedSlot<fixed::collection::SqContains> m_sq_contains = nullptr;
    FixedSlot<fixed::collection::CountOf> m_count_of = nullptr;
};

// One lazy singleton per element id over either facade.
template <class Base, uint32_t N>
class PyGenericHost : public Base {
public:
    static const PyGenericHost& get_instance() {
        static const PyGenericHost instance;
        return instance;
    }

private:
    PyGenericHost() : Base(facade_name()) {}
    // Made once and kept for the life of the process: the host borrows it.
    static const char* facade_name() {
        static const std::string name = [] {
            char id[9];
            std::snprintf(id, sizeof id, "%08X", static_cast<unsigned>(N));
            return std::string(Base::kFacadePrefix) + id;
        }();
        return name.c_str();
    }
};

// Whether a host bound all its members; on failure its text goes to `text`.
template <class Host>
bool fn_generic_host_is_not_valid(std::string& text) {
    const Host& host = Host::get_instance();
    if (host.is_not_valid()) text = host.error_msg();
    return host.is_not_valid();
}

// ---- what the protocol functions of one element id use -----------------------
struct PyTypedElement {
    const char* name;  // the element class's simple name
    const PyGenericListHost& (*list)();
    const PyGenericColHost& (*col)();
    int (*to_clr)(PyObject* value, void* element);  // "O&" converter: lends the handle
    PyObject* (*to_py)(ClrHandle element);          // takes the handle over in every case
    PyTypeObject* type;                              // the element class
};

// The hosts and the validity queries of one element id (every row of the table).
#define ZVX_GENERIC_HOSTS(N)                                                                         \
    using PyHost_gn_IList_##N = PyGenericHost<PyGenericListHost, 0x##N##u>;                          \
    using PyHost_gn_ICol_##N = PyGenericHost<PyGenericColHost, 0x##N##u>;                            \
    bool wrpPygn_bltp_##N##_ilist_is_not_valid(std::string& text) {                                  \
        return fn_generic_host_is_not_valid<PyHost_gn_IList_##N>(text);                              \
    }                                                                                                \
    bool wrpPygn_bltp_##N##_icol_is_not_valid(std::string& text) {                                   \
        return fn_generic_host_is_not_valid<PyHost_gn_ICol_##N>(text);                               \
    }

#define ZVX_GENERIC_HOSTS_DECL(N)                                         \
    bool wrpPygn_bltp_##N##_ilist_is_not_valid(std::string& text);        \
    bool wrpPygn_bltp_##N##_icol_is_not_valid(std::string& text);

// The protocol functions that a collection class of element id N installs.
#define ZVX_TYPED_LIST_DECL(N)                                                             \
    ZVX_GENERIC_HOSTS_DECL(N)                                                              \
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

// ---- the steps, written once ---------------------------------------------------
// List protocol (typed_list.cpp).
PyObject* fn_gn_ilist_sq_item(const PyTypedElement& e, PyObject* self, Py_ssize_t index);
PyObject* fn_gn_ilist_mp_subscript(const PyTypedElement& e, PyObject* self, PyObject* key);
PyObject* fn_gn_ilist_sq_repeat(const PyTypedElement& e, PyObject* self, Py_ssize_t count);
PyObject* fn_gn_ilist_copy(const PyTypedElement& e, PyObject* self);
int fn_gn_ilist_sq_ssitem(const PyTypedElement& e, PyObject* self, Py_ssize_t index, PyObject* value);
int fn_gn_ilist_mp_ssubscript(const PyTypedElement& e, PyObject* self, PyObject* key, PyObject* value);
PyObject* fn_gn_ilist_insert(const PyTypedElement& e, PyObject* self, PyObject* args);
PyObject* fn_gn_ilist_pop(const PyTypedElement& e, PyObject* self, PyObject* args);
PyObject* fn_gn_ilist_index(const PyTypedElement& e, PyObject* self, PyObject* args);
PyObject* fn_gn_ilist_count(const PyTypedElement& e, PyObject* self, PyObject* value);
PyObject* fn_gn_ilist_sort(const PyTypedElement& e, PyObject* self, PyObject* args, PyObject* kwargs);
PyObject* fn_gn_ilist_reverse(const PyTypedElement& e, PyObject* self);
PyObject* fn_gn_ilist_sq_concat(const PyTypedElement& e, PyObject* self, PyObject* other);
PyObject* fn_gn_ilist_extend(const PyTypedElement& e, PyObject* self, PyObject* other);
PyObject* fn_gn_ilist_sq_inplace_concat(const PyTypedElement& e, PyObject* self, PyObject* other);
PyObject* fn_gn_ilist_sq_inplace_repeat(const PyTypedElement& e, PyObject* self, Py_ssize_t count);
// Collection protocol (typed_collection.cpp).
Py_ssize_t fn_gn_icol_sq_length(const PyTypedElement& e, PyObject* self);
PyObject* fn_gn_icol_length(const PyTypedElement& e, PyObject* self);
PyObject* fn_gn_icol_append(const PyTypedElement& e, PyObject* self, PyObject* value);
PyObject* fn_gn_icol_remove(const PyTypedElement& e, PyObject* self, PyObject* value);
PyObject* fn_gn_icol_clear(const PyTypedElement& e, PyObject* self);
int fn_gn_icol_sq_contains(const PyTypedElement& e, PyObject* self, PyObject* value);
PyObject* fn_gn_icol_contains(const PyTypedElement& e, PyObject* self, PyObject* value);

// The per-id record and functions of a collection class over element id N,
// whose element class has the converters TO and FROM and the type object TYPE.
#define ZVX_TYPED_LIST_DEF(N, NAME, TO, FROM, TYPE)                                                                     \
    static const PyGenericListHost& zvx_list_host_##N() { return PyHost_gn_IList_##N::get_instance(); }                 \
    static const PyGenericColHost& zvx_col_host_##N() { return PyHost_gn_ICol_##N::get_instance(); }                    \
    static const PyTypedElement kZvxElement_##N = {NAME, zvx_list_host_##N, zvx_col_host_##N, TO, FROM, &TYPE};         \
    Py_ssize_t wrpPygn_bltp_##N##_icol_sq_length(PyObject* s) { return fn_gn_icol_sq_length(kZvxElement_##N, s); }     \
    PyObject* wrpPygn_bltp_##N##_icol_length(PyObject* s, void*) { return fn_gn_icol_length(kZvxElement_##N, s); }     \
    PyObject* wrpPygn_bltp_##N##_icol_append(PyObject* s, PyObject* v) { return fn_gn_icol_append(kZvxElement_##N, s, v); } \
    PyObject* wrpPygn_bltp_##N##_icol_remove(PyObject* s, PyObject* v) { return fn_gn_icol_remove(kZvxElement_##N, s, v); } \
    PyObject* wrpPygn_bltp_##N##_icol_clear(PyObject* s, PyObject*) { return fn_gn_icol_clear(kZvxElement_##N, s); }   \
    int wrpPygn_bltp_##N##_icol_sq_contains(PyObject* s, PyObject* v) { return fn_gn_icol_sq_contains(kZvxElement_##N, s, v); } \
    PyObject* wrpPygn_bltp_##N##_icol_contains(PyObject* s, PyObject* v) { return fn_gn_icol_contains(kZvxElement_##N, s, v); } \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_item(PyObject* s, Py_ssize_t i) { return fn_gn_ilist_sq_item(kZvxElement_##N, s, i); } \
    PyObject* wrpPygn_bltp_##N##_ilist_mp_subscript(PyObject* s, PyObject* k) {                                         \
        return fn_gn_ilist_mp_subscript(kZvxElement_##N, s, k);                                                         \
    }                                                                                                                   \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_repeat(PyObject* s, Py_ssize_t n) { return fn_gn_ilist_sq_repeat(kZvxElement_##N, s, n); } \
    PyObject* wrpPygn_bltp_##N##_ilist_copy(PyObject* s, PyObject*) { return fn_gn_ilist_copy(kZvxElement_##N, s); }   \
    int wrpPygn_bltp_##N##_ilist_sq_ssitem(PyObject* s, Py_ssize_t i, PyObject* v) {                                    \
        return fn_gn_ilist_sq_ssitem(kZvxElement_##N, s, i, v);                                                         \
    }                                                                                                                   \
    int wrpPygn_bltp_##N##_ilist_mp_ssubscript(PyObject* s, PyObject* k, PyObject* v) {                                 \
        return fn_gn_ilist_mp_ssubscript(kZvxElement_##N, s, k, v);                                                     \
    }                                                                                                                   \
    PyObject* wrpPygn_bltp_##N##_ilist_insert(PyObject* s, PyObject* a) { return fn_gn_ilist_insert(kZvxElement_##N, s, a); } \
    PyObject* wrpPygn_bltp_##N##_ilist_pop(PyObject* s, PyObject* a) { return fn_gn_ilist_pop(kZvxElement_##N, s, a); } \
    PyObject* wrpPygn_bltp_##N##_ilist_index(PyObject* s, PyObject* a) { return fn_gn_ilist_index(kZvxElement_##N, s, a); } \
    PyObject* wrpPygn_bltp_##N##_ilist_count(PyObject* s, PyObject* v) { return fn_gn_ilist_count(kZvxElement_##N, s, v); } \
    PyObject* wrpPygn_bltp_##N##_ilist_sort(PyObject* s, PyObject* a, PyObject* k) {                                    \
        return fn_gn_ilist_sort(kZvxElement_##N, s, a, k);                                                              \
    }                                                                                                                   \
    PyObject* wrpPygn_bltp_##N##_ilist_reverse(PyObject* s, PyObject*) { return fn_gn_ilist_reverse(kZvxElement_##N, s); } \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_concat(PyObject* s, PyObject* o) { return fn_gn_ilist_sq_concat(kZvxElement_##N, s, o); } \
    PyObject* wrpPygn_bltp_##N##_ilist_extend(PyObject* s, PyObject* o) { return fn_gn_ilist_extend(kZvxElement_##N, s, o); } \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_concat(PyObject* s, PyObject* o) {                                    \
        return fn_gn_ilist_sq_inplace_concat(kZvxElement_##N, s, o);                                                    \
    }                                                                                                                   \
    PyObject* wrpPygn_bltp_##N##_ilist_sq_inplace_repeat(PyObject* s, Py_ssize_t n) {                                   \
        return fn_gn_ilist_sq_inplace_repeat(kZvxElement_##N, s, n);                                                    \
    }
