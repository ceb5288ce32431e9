// Host classes of the typed containers: the entry points of the .NET facades
// Zorvex.Skeinor.Generic.SiApiEnumerable_<N>, SiApiEnumerator_<N> and
// SiApiArray_<N>, one singleton per element identifier, bound by name on
// first use. Binding stops at the first member the assembly lacks; the
// outcome is final for the process.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "../runtime/objects/host_class.h"
#include "typed_elements.h"

// The facade class of one element identifier, e.g.
// "Zorvex.Skeinor.Generic.SiApiArray_CBE911FC".
template <class E>
struct PyGenericFacade {
    static const char* name(const char* stem) {
        // One string per stem and identifier, alive for the process.
        return (*new std::string(std::string("Zorvex.Skeinor.Generic.") + stem + E::id)).c_str();
    }
};

template <class E>
class PyHost_gn_Iterable : public PyHostClassBase {
public:
    static const PyHost_gn_Iterable& get_instance() {
        static const PyHost_gn_Iterable host;
        return host;
    }
    int32_t get_enumerator(ClrHandle handle, PyObjectOutArg* out) const { return m_get_enumerator(handle, out); }

private:
    PyHost_gn_Iterable() : PyHostClassBase(PyGenericFacade<E>::name("SiApiEnumerable_")) {
        set_method_ptr("GetEnumerator", m_get_enumerator);
    }
    int32_t (*m_get_enumerator)(ClrHandle, PyObjectOutArg*) = nullptr;
};

template <class E>
class PyHost_gn_Iter : public PyHostClassBase {
    using Value = typename E::Form::Value;

public:
    static const PyHost_gn_Iter& get_instance() {
        static const PyHost_gn_Iter host;
        return host;
    }
    int32_t move_next(ClrHandle handle, Value* out) const { return m_move_next(handle, out); }
    int32_t btp_TypeOf(ClrHandle* out) const { return m_type_of(out); }
    int32_t btp_CastTo(const VariantArg* arg, ClrHandle* out) const { return m_cast_to(arg, out); }
    int32_t btp_CastAs(const VariantArg* arg, ClrHandle* out) const { return m_cast_as(arg, out); }
    int32_t btp_IsAssignable(const VariantArg* arg) const { return m_is_assignable(arg); }

private:
    PyHost_gn_Iter() : PyHostClassBase(PyGenericFacade<E>::name("SiApiEnumerator_")) {
        set_method_ptr("MoveNext", m_move_next) && set_method_ptr("btp_TypeOf", m_type_of) &&
            set_method_ptr("btp_CastTo", m_cast_to) && set_method_ptr("btp_CastAs", m_cast_as) &&
            set_method_ptr("btp_IsAssignable", m_is_assignable);
    }
    int32_t (*m_move_next)(ClrHandle, Value*) = nullptr;
    int32_t (*m_type_of)(ClrHandle*) = nullptr;
    int32_t (*m_cast_to)(const VariantArg*, ClrHandle*) = nullptr;
    int32_t (*m_cast_as)(const VariantArg*, ClrHandle*) = nullptr;
    int32_t (*m_is_assignable)(const VariantArg*) = nullptr;
};

// The array facade. Element types whose arrays only travel as arguments
// bind btp_IsAssignable alone (full = false).
template <class E, bool full = E::has_array_type>
class PyHost_gn_Array : public PyHostClassBase {
    using Form = typename E::Form;
    using Value = typename Form::Value;
    using Pass = typename Form::Pass;
    using NoCheck = std::conditional_t<Form::fills, void (*)(ClrHandle, int32_t, Value*), Value (*)(ClrHandle, int32_t)>;

public:
    static const PyHost_gn_Array& get_instance() {
        static const PyHost_gn_Array host;
        return host;
    }
    int32_t sq_length(ClrHandle h) const { return m_sq_length(h); }
    int32_t sq_contains(ClrHandle h, Pass e) const { return m_sq_contains(h, e); }
    int32_t sq_item(ClrHandle h, int32_t i, Value* out) const { return m_sq_item(h, i, out); }
    // The element at an index known to be in range; a failure shows only as
    // a pending error.
    void sq_item_nocheck(ClrHandle h, int32_t i, Value* out) const {
        if constexpr (Form::fills) m_sq_item_nocheck(h, i, out);
        else *out = m_sq_item_nocheck(h, i);
    }
    int32_t sq_ssitem(ClrHandle h, int32_t i, Pass e) const { return m_sq_ssitem(h, i, e); }
    void sq_ssitem_nocheck(ClrHandle h, int32_t i, Pass e) const { m_sq_ssitem_nocheck(h, i, e); }
    // Bound to "MpSetItems": assigns a slice from another .NET array.
    int32_t mp_subscript(ClrHandle h, const VariantArg* source, int32_t start, int32_t count, int32_t step) const {
        return m_mp_set_items(h, source, start, count, step);
    }
    void reverse(ClrHandle h) const { m_reverse(h); }
    void sort(ClrHandle h, int32_t reverse) const { m_sort(h, reverse); }
    int32_t index_by(ClrHandle h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, Pass e) const {
        return m_index_by(h, has_start, start, has_stop, stop, e);
    }
    int32_t count_of(ClrHandle h, Pass e) const { return m_count_of(h, e); }
    int32_t btp_TypeOf(ClrHandle* out) const { return m_type_of(out); }
    int32_t btp_CastTo(const VariantArg* arg, ClrHandle* out) const { return m_cast_to(arg, out); }
    int32_t btp_ReInterpretObj(ClrHandle h, ClrHandle* out) const { return m_reinterpret(h, out); }
    int32_t btp_CastAs(ClrHandle h, ClrHandle* out) const { return m_cast_as(h, out); }
    int32_t btp_IsAssignable(ClrHandle h) const { return m_is_assignable(h); }

private:
    PyHost_gn_Array() : PyHostClassBase(PyGenericFacade<E>::name("SiApiArray_")) {
        if (!full) {
            set_method_ptr("btp_IsAssignable", m_is_assignable);
            return;
        }
        // "SqSetItemNoChek" is the member's name in the assembly.
        set_method_ptr("SqLength", m_sq_length) && set_method_ptr("SqContains", m_sq_contains) &&
            set_method_ptr("SqGetItem", m_sq_item) && set_method_ptr("SqGetItemNoCheck", m_sq_item_nocheck) &&
            set_method_ptr("SqSetItem", m_sq_ssitem) && set_method_ptr("SqSetItemNoChek", m_sq_ssitem_nocheck) &&
            set_method_ptr("MpSetItems", m_mp_set_items) && set_method_ptr("Reverse", m_reverse) &&
            set_method_ptr("Sort", m_sort) && set_method_ptr("IndexBy", m_index_by) &&
            set_method_ptr("CountOf", m_count_of) && set_method_ptr("btp_TypeOf", m_type_of) &&
            set_method_ptr("btp_CastTo", m_cast_to) && set_method_ptr("btp_ReInterpretObj", m_reinterpret) &&
            set_method_ptr("btp_CastAs", m_cast_as) && set_method_ptr("btp_IsAssignable", m_is_assignable);
    }
    int32_t (*m_sq_length)(ClrHandle) = nullptr;
    int32_t (*m_sq_contains)(ClrHandle, Pass) = nullptr;
    int32_t (*m_sq_item)(ClrHandle, int32_t, Value*) = nullptr;
    NoCheck m_sq_item_nocheck = nullptr;
    int32_t (*m_sq_ssitem)(ClrHandle, int32_t, Pass) = nullptr;
    void (*m_sq_ssitem_nocheck)(ClrHandle, int32_t, Pass) = nullptr;
    int32_t (*m_mp_set_items)(ClrHandle, const VariantArg*, int32_t, int32_t, int32_t) = nullptr;
    void (*m_reverse)(ClrHandle) = nullptr;
    void (*m_sort)(ClrHandle, int32_t) = nullptr;
    int32_t (*m_index_by)(ClrHandle, int32_t, int32_t, int32_t, int32_t, Pass) = nullptr;
    int32_t (*m_count_of)(ClrHandle, Pass) = nullptr;
    int32_t (*m_type_of)(ClrHandle*) = nullptr;
    int32_t (*m_cast_to)(const VariantArg*, ClrHandle*) = nullptr;
    int32_t (*m_reinterpret)(ClrHandle, ClrHandle*) = nullptr;
    int32_t (*m_cast_as)(ClrHandle, ClrHandle*) = nullptr;
    int32_t (*m_is_assignable)(ClrHandle) = nullptr;
};

// The validity of one typed container type, built once: its own host
// first, then the types it relies on (which set the referenced flag).
template <class Host, class... Dependencies>
PyHostState fn_generic_host_state(Dependencies... dependencies) {
    PyHostState state;
    const auto& host = Host::get_instance();
    if (host.is_not_valid()) {
        state.not_valid = true;
        state.text = host.error_msg();
        return state;
    }
    // The first dependency that is not valid decides; the rest are not asked.
    if ((dependencies(state.text) || ...)) {
        state.not_valid = true;
        state.referenced_type_not_initialized = true;
    }
    return state;
}
