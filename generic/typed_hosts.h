// Host classes of the typed containers: the entry points of the .NET facades
// Zorvex.Skeinor.Generic.SiApiEnumerable_<N>, SiApiEnumerator_<N> and
// SiApiArray_<N>, one singleton per element identifier, bound by name on
// first use. Binding stops at the first member the assembly lacks; the
// outcome is final for the process.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "../abi/fixed_entries.h"
#include "../runtime/objects/host_class.h"
#include "typed_elements.h"

// The facade class of one element identifier, e.g.
// "Zorvex.Skeinor.Generic.SiApiArray_CBE911FC" from fixed::classes::kArrayFacade.
template <class E>
struct PyGenericFacade {
    static const char* name(const char* prefix) {
        // One string per prefix and identifier, alive for the process.
        return (*new std::string(std::string(prefix) + E::id)).c_str();
    }
};

// The keys of the facades of one element type.
template <class E>
using PyGenericKeys = fixed::typed<typename E::Form::Value, typename E::Form::Pass, E::Form::fills>;

template <class E>
class PyHost_gn_Iterable : public PyHostClassBase {
    using Keys = PyGenericKeys<E>;

public:
    static const PyHost_gn_Iterable& get_instance() {
        static const PyHost_gn_Iterable host;
        return host;
    }
    int32_t get_enumerator(ClrHandle handle, PyObjectOutArg* out) const { return m_get_enumerator(handle, out); }

private:
    PyHost_gn_Iterable() : PyHostClassBase(PyGenericFacade<E>::name(fixed::classes::kEnumerableFacade)) {
        bind_fixed<typename Keys::GetEnumerator>(m_get_enumerator);
    }
    FixedSlot<typename Keys::GetEnumerator> m_get_enumerator = nullptr;
};

template <class E>
class PyHost_gn_Iter : public PyHostClassBase {
    using Value = typename E::Form::Value;
    using Keys = PyGenericKeys<E>;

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
    PyHost_gn_Iter() : PyHostClassBase(PyGenericFacade<E>::name(fixed::classes::kEnumeratorFacade)) {
        bind_fixed<typename Keys::MoveNext>(m_move_next) && bind_fixed<typename Keys::IterTypeOf>(m_type_of) &&
            bind_fixed<typename Keys::IterCastTo>(m_cast_to) && bind_fixed<typename Keys::IterCastAs>(m_cast_as) &&
            bind_fixed<typename Keys::IterIsAssignable>(m_is_assignable);
    }
    FixedSlot<typename Keys::MoveNext> m_move_next = nullptr;
    FixedSlot<typename Keys::IterTypeOf> m_type_of = nullptr;
    FixedSlot<typename Keys::IterCastTo> m_cast_to = nullptr;
    FixedSlot<typename Keys::IterCastAs> m_cast_as = nullptr;
    FixedSlot<typename Keys::IterIsAssignable> m_is_assignable = nullptr;
};

// The array facade. Element types whose arrays only travel as arguments
// bind btp_IsAssignable alone (full = false).
template <class E, bool full = E::has_array_type>
class PyHost_gn_Array : public PyHostClassBase {
    using Form = typename E::Form;
    using Value = typename Form::Value;
    using Pass = typename Form::Pass;
    using Keys = PyGenericKeys<E>;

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
    PyHost_gn_Array() : PyHostClassBase(PyGenericFacade<E>::name(fixed::classes::kArrayFacade)) {
        if (!full) {
            bind_fixed<typename Keys::ArrayIsAssignable>(m_is_assignable);
            return;
        }
        bind_fixed<typename Keys::SqLength>(m_sq_length) &&
            bind_fixed<typename Keys::SqContains>(m_sq_contains) &&
            bind_fixed<typename Keys::SqGetItem>(m_sq_item) &&
            bind_fixed<typename Keys::SqGetItemNoCheck>(m_sq_item_nocheck) &&
            bind_fixed<typename Keys::SqSetItem>(m_sq_ssitem) &&
            bind_fixed<typename Keys::SqSetItemNoChek>(m_sq_ssitem_nocheck) &&
            bind_fixed<typename Keys::MpSetItems>(m_mp_set_items) &&
            bind_fixed<typename Keys::Reverse>(m_reverse) &&
            bind_fixed<typename Keys::Sort>(m_sort) &&
            bind_fixed<typename Keys::IndexBy>(m_index_by) &&
            bind_fixed<typename Keys::CountOf>(m_count_of) &&
            bind_fixed<typename Keys::ArrayTypeOf>(m_type_of) &&
            bind_fixed<typename Keys::ArrayCastTo>(m_cast_to) &&
            bind_fixed<typename Keys::ArrayReInterpretObj>(m_reinterpret) &&
            bind_fixed<typename Keys::ArrayCastAs>(m_cast_as) &&
            bind_fixed<typename Keys::ArrayIsAssignable>(m_is_assignable);
    }
    FixedSlot<typename Keys::SqLength> m_sq_length = nullptr;
    FixedSlot<typename Keys::SqContains> m_sq_contains = nullptr;
    FixedSlot<typename Keys::SqGetItem> m_sq_item = nullptr;
    FixedSlot<typename Keys::SqGetItemNoCheck> m_sq_item_nocheck = nullptr;
    FixedSlot<typename Keys::SqSetItem> m_sq_ssitem = nullptr;
    FixedSlot<typename Keys::SqSetItemNoChek> m_sq_ssitem_nocheck = nullptr;
    FixedSlot<typename Keys::MpSetItems> m_mp_set_items = nullptr;
    FixedSlot<typename Keys::Reverse> m_reverse = nullptr;
    FixedSlot<typename Keys::Sort> m_sort = nullptr;
    FixedSlot<typename Keys::IndexBy> m_index_by = nullptr;
    FixedSlot<typename Keys::CountOf> m_count_of = nullptr;
    FixedSlot<typename Keys::ArrayTypeOf> m_type_of = nullptr;
    FixedSlot<typename Keys::ArrayCastTo> m_cast_to = nullptr;
    FixedSlot<typename Keys::ArrayReInterpretObj> m_reinterpret = nullptr;
    FixedSlot<typename Keys::ArrayCastAs> m_cast_as = nullptr;
    FixedSlot<typename Keys::ArrayIsAssignable> m_is_assignable = nullptr;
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
