// The entry points of the typed-container facades, one template per member
// over the element kind; register_generic_element<E>() binds those of one
// element identifier under its facade class names.
#pragma once

#include <algorithm>
#include <string>
#include <type_traits>

#include "../binding/call_log.h"
#include "../binding/registry.h"
#include "elements.h"

namespace standin {

// ---- the native forms, as the module's typed containers pass them -----------
// Value: an element handed back; Pass: an element handed in; Arg: the out
// record an element reader fills.
template <ElementKind K>
struct KindForm {
    using Value = ClrHandle;
    using Pass = ClrHandle;
    using Arg = ClrHandle;
    static constexpr bool fills = false;
};
template <> struct KindForm<ElementKind::Value> { using Value = ClrHandle; using Pass = const VariantArg*; using Arg = VariantArg; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::ObjArray> : KindForm<ElementKind::Value> {};
template <> struct KindForm<ElementKind::FloatArray> : KindForm<ElementKind::Value> {};
template <> struct KindForm<ElementKind::Interface> { using Value = PyObjectOutArg; using Pass = const VariantArg*; using Arg = VariantArg; static constexpr bool fills = true; };
template <> struct KindForm<ElementKind::Enum> { using Value = int32_t; using Pass = int32_t; using Arg = int32_t; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::Int32> : KindForm<ElementKind::Enum> {};
template <> struct KindForm<ElementKind::Bool> { using Value = uint8_t; using Pass = bool; using Arg = uint8_t; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::Float32> { using Value = float; using Pass = float; using Arg = float; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::Float64> { using Value = double; using Pass = double; using Arg = double; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::String> { using Value = ClrPyObject; using Pass = const PyStringArg*; using Arg = PyStringArg; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::Object> { using Value = ClrPyObject; using Pass = const VariantArg*; using Arg = VariantArg; static constexpr bool fills = false; };
template <> struct KindForm<ElementKind::Color> { using Value = ShlColorObject; using Pass = const ShlColorObject*; using Arg = ShlColorObject; static constexpr bool fills = true; };

// The kind-specific steps, written once in slots.cpp. Each returns
// false when it raised a .NET exception or a Python error is pending.
bool slot_from_handle(const GenericElement& e, ClrHandle handle, Slot& out);
bool slot_from_record(const GenericElement& e, const VariantArg* record, Slot& out);
bool slot_from_string(const PyStringArg* text, Slot& out);
bool slot_to_handle(const Slot& slot, ClrHandle* out);
bool slot_to_python(const GenericElement& e, const Slot& slot, ClrPyObject* out);
bool slots_equal(const GenericElement& e, const Slot& a, const Slot& b, bool& equal);
// Sorts in place; false with InvalidOperationException when two elements
// cannot be compared.
bool sort_slots(const GenericElement& e, std::vector<Slot>& items, bool reverse);
std::string show_slot(const GenericElement& e, const Slot& slot);
std::string show_array(const ArrayData& data);

template <ElementKind K>
bool slot_from_pass(const GenericElement& e, typename KindForm<K>::Pass p, Slot& out) {
    if constexpr (K == ElementKind::Class) return slot_from_handle(e, p, out);
    else if constexpr (K == ElementKind::Enum || K == ElementKind::Int32 || K == ElementKind::Bool) {
        out.integer = p;
        return true;
    } else if constexpr (K == ElementKind::Float32 || K == ElementKind::Float64) {
        out.real = p;
        return true;
    } else if constexpr (K == ElementKind::String) return slot_from_string(p, out);
    else if constexpr (K == ElementKind::Color) {
        out.color = *p;
        return true;
    } else return slot_from_record(e, p, out);
}

template <ElementKind K>
bool slot_from_arg(const GenericElement& e, typename KindForm<K>::Arg& a, Slot& out) {
    if constexpr (K == ElementKind::Class || K == ElementKind::Enum || K == ElementKind::Int32 ||
                  K == ElementKind::Float32 || K == ElementKind::Float64)
        return slot_from_pass<K>(e, a, out);
    else if constexpr (K == ElementKind::Bool) {
        out.integer = a != 0;
        return true;
    } else return slot_from_pass<K>(e, &a, out);
}

template <ElementKind K>
bool slot_to_value(const GenericElement& e, const Slot& slot, typename KindForm<K>::Value* out) {
    if constexpr (K == ElementKind::Enum || K == ElementKind::Int32) *out = static_cast<int32_t>(slot.integer);
    else if constexpr (K == ElementKind::Bool) *out = static_cast<uint8_t>(slot.integer);
    else if constexpr (K == ElementKind::Float32) *out = static_cast<float>(slot.real);
    else if constexpr (K == ElementKind::Float64) *out = slot.real;
    else if constexpr (K == ElementKind::Color) *out = slot.color;
    else if constexpr (K == ElementKind::String || K == ElementKind::Object) return slot_to_python(e, slot, out);
    else if constexpr (K == ElementKind::Interface) {
        if (!slot_to_handle(slot, &out->handle)) return false;
        ClrObject* object = object_of(out->handle);
        out->type_id = object ? type_id_of(object->type_name) : 0;
    } else return slot_to_handle(slot, out);
    return true;
}

// ---- the shared steps of the entry points --------------------------------------
// A facade class of the element: a prefix of fixed::classes and its id.
std::string facade_name(const char* prefix, const GenericElement& e);
// Logs the call; the array behind the handle, or null with the exception
// raised (also when the member was told to throw).
ArrayData* enter_array(const GenericElement& e, const char* member, ClrHandle handle,
                       std::vector<std::string> args = {});
bool index_in_range(const ArrayData& data, int64_t index);
bool raise_index_out_of_range();
ClrHandle new_array_handle(std::shared_ptr<ArrayData> data);
// The facades' own steps, after the facade logged the call under its key's
// member (fixed_refused).
int32_t get_enumerator(const GenericElement& e, ClrHandle handle, PyObjectOutArg* out);
// 0 with the current slot, 1 at the end, 2 with an exception raised.
int32_t advance(const GenericElement& e, ClrHandle handle, Slot& current);
int32_t enumerator_cast(const GenericElement& e, const VariantArg* arg, ClrHandle* out, bool raise);
int32_t enumerator_is_assignable(const GenericElement& e, const VariantArg* arg);
int32_t type_object(ClrHandle* out);
// 1 when the handle is an array of this element type.
int32_t array_is_assignable(const GenericElement& e, ClrHandle handle);
// `failed` answers a failed cast: btp_ReInterpretObj reports it as 0, the casts as -1.
int32_t array_cast(const GenericElement& e, ClrHandle handle, ClrHandle* out, bool raise, int32_t failed);
// These log through enter_array, under the member they are given.
int32_t array_set_items(const GenericElement& e, const char* member, ClrHandle handle, const VariantArg* source,
                        int32_t start, int32_t count, int32_t step);
int32_t array_index_of(const GenericElement& e, const char* member, ClrHandle handle, int32_t has_start, int32_t start,
                       int32_t has_stop, int32_t stop, Slot& value, bool count_only);
void array_reorder(const GenericElement& e, const char* member, ClrHandle handle, bool sort, bool reverse);

template <const GenericElement& E>
struct Facades {
    static constexpr ElementKind K = E.kind;
    using F = KindForm<K>;
    using Value = typename F::Value;
    using Pass = typename F::Pass;
    using Keys = fixed::typed<Value, Pass, F::fills>;

    // The facade classes' .NET names, built once.
    template <const char* Prefix>
    static const char* named() {
        static const std::string name = facade_name(Prefix, E);
        return name.c_str();
    }
    static const char* enumerable() { return named<fixed::classes::kEnumerableFacade>(); }
    static const char* enumerator() { return named<fixed::classes::kEnumeratorFacade>(); }
    static const char* array() { return named<fixed::classes::kArrayFacade>(); }
    // An enumerator cast's argument as the log shows it: its kind, then what it refers to.
    template <class Key>
    static bool value_refused(const VariantArg* a) {
        return fixed_refused<Key>(enumerator(), int64_t(a->kind), static_cast<ClrHandle>(a->value));
    }

    static int32_t GetEnumerator(ClrHandle h, PyObjectOutArg* out) {
        if (fixed_refused<typename Keys::GetEnumerator>(enumerable(), h)) return -1;
        return get_enumerator(E, h, out);
    }
    static int32_t MoveNext(ClrHandle h, Value* out) {
        if (fixed_refused<typename Keys::MoveNext>(enumerator(), h)) return 2;
        Slot current;
        int32_t status = advance(E, h, current);
        if (status != 0) return status;
        return slot_to_value<K>(E, current, out) ? 0 : 2;
    }
    static int32_t IterTypeOf(ClrHandle* out) {
        if (fixed_refused<typename Keys::IterTypeOf>(enumerator())) return 0;
        return type_object(out);
    }
    static int32_t IterCastTo(const VariantArg* a, ClrHandle* out) {
        if (value_refused<typename Keys::IterCastTo>(a)) return -1;
        return enumerator_cast(E, a, out, true);
    }
    static int32_t IterCastAs(const VariantArg* a, ClrHandle* out) {
        if (value_refused<typename Keys::IterCastAs>(a)) return -1;
        return enumerator_cast(E, a, out, false);
    }
    static int32_t IterIsAssignable(const VariantArg* a) {
        if (value_refused<typename Keys::IterIsAssignable>(a)) return 0;
        return enumerator_is_assignable(E, a);
    }

    static int32_t SqLength(ClrHandle h) {
        ArrayData* d = enter_array(E, Keys::SqLength::member, h);
        return d ? static_cast<int32_t>(d->items.size()) : -1;
    }
    static int32_t SqContains(ClrHandle h, Pass p) {
        Slot value;
        if (!slot_from_pass<K>(E, p, value)) return 0;
        return array_index_of(E, Keys::SqContains::member, h, 0, 0, 0, 0, value, false) >= 0 ? 1 : 0;
    }
    static int32_t SqGetItem(ClrHandle h, int32_t i, Value* out) {
        ArrayData* d = enter_array(E, Keys::SqGetItem::member, h, {std::to_string(i)});
        if (!d) return 1;
        if (!index_in_range(*d, i)) return 2;
        Slot copy = d->items[static_cast<size_t>(i)];
        return slot_to_value<K>(E, copy, out) ? 0 : 1;
    }
    static bool get_unchecked(ClrHandle h, int32_t i, Value* out) {
        ArrayData* d = enter_array(E, Keys::SqGetItemNoCheck::member, h, {std::to_string(i)});
        if (!d) return false;
        if (!index_in_range(*d, i)) return raise_index_out_of_range();
        Slot copy = d->items[static_cast<size_t>(i)];
        return slot_to_value<K>(E, copy, out);
    }
    static Value SqGetItemNoCheck(ClrHandle h, int32_t i) {
        Value out{};
        get_unchecked(h, i, &out);
        return out;
    }
    static void SqGetItemNoCheckInto(ClrHandle h, int32_t i, Value* out) { get_unchecked(h, i, out); }
    static int32_t store(const char* member, ClrHandle h, int32_t i, Pass p, bool checked) {
        ArrayData* d = enter_array(E, member, h, {std::to_string(i)});
        if (!d) return 1;
        if (!index_in_range(*d, i)) return checked ? 2 : (raise_index_out_of_range(), 1);
        Slot value;
        if (!slot_from_pass<K>(E, p, value)) return 1;
        d->items[static_cast<size_t>(i)] = value;
        ++d->version;
        return 0;
    }
    static int32_t SqSetItem(ClrHandle h, int32_t i, Pass p) { return store(Keys::SqSetItem::member, h, i, p, true); }
    static void SqSetItemNoChek(ClrHandle h, int32_t i, Pass p) { store(Keys::SqSetItemNoChek::member, h, i, p, false); }
    static int32_t MpSetItems(ClrHandle h, const VariantArg* source, int32_t start, int32_t count, int32_t step) {
        return array_set_items(E, Keys::MpSetItems::member, h, source, start, count, step);
    }
    static void Reverse(ClrHandle h) { array_reorder(E, Keys::Reverse::member, h, false, true); }
    static void Sort(ClrHandle h, int32_t reverse) { array_reorder(E, Keys::Sort::member, h, true, reverse != 0); }
    static int32_t IndexBy(ClrHandle h, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop, Pass p) {
        Slot value;
        if (!slot_from_pass<K>(E, p, value)) return -1;
        return array_index_of(E, Keys::IndexBy::member, h, has_start, start, has_stop, stop, value, false);
    }
    static int32_t CountOf(ClrHandle h, Pass p) {
        Slot value;
        if (!slot_from_pass<K>(E, p, value)) return 0;
        return array_index_of(E, Keys::CountOf::member, h, 0, 0, 0, 0, value, true);
    }
    static int32_t ArrayTypeOf(ClrHandle* out) {
        if (fixed_refused<typename Keys::ArrayTypeOf>(array())) return 0;
        return type_object(out);
    }
    static int32_t ArrayCastTo(const VariantArg* a, ClrHandle* out) {
        ClrHandle h = a ? static_cast<ClrHandle>(a->value) : nullptr;
        if (fixed_refused<typename Keys::ArrayCastTo>(array(), h)) return -1;
        return array_cast(E, h, out, true, -1);
    }
    static int32_t ArrayReinterpret(ClrHandle h, ClrHandle* out) {
        if (fixed_refused<typename Keys::ArrayReInterpretObj>(array(), h)) return 0;
        return array_cast(E, h, out, true, 0);
    }
    static int32_t ArrayCastAs(ClrHandle h, ClrHandle* out) {
        if (fixed_refused<typename Keys::ArrayCastAs>(array(), h)) return -1;
        return array_cast(E, h, out, false, -1);
    }
    static int32_t ArrayIsAssignable(ClrHandle h) {
        if (fixed_refused<typename Keys::ArrayIsAssignable>(array(), h)) return 0;
        return array_is_assignable(E, h);
    }

    static void add() {
        std::vector<MemberEntry> members;
        if (E.iterated) {
            members.push_back(fixed_entry<typename Keys::GetEnumerator>(enumerable(), &GetEnumerator));
            members.push_back(fixed_entry<typename Keys::MoveNext>(enumerator(), &MoveNext));
            members.push_back(fixed_entry<typename Keys::IterTypeOf>(enumerator(), &IterTypeOf));
            members.push_back(fixed_entry<typename Keys::IterCastTo>(enumerator(), &IterCastTo));
            members.push_back(fixed_entry<typename Keys::IterCastAs>(enumerator(), &IterCastAs));
            members.push_back(fixed_entry<typename Keys::IterIsAssignable>(enumerator(), &IterIsAssignable));
        }
        const char* arr = array();
        members.push_back(fixed_entry<typename Keys::ArrayIsAssignable>(arr, &ArrayIsAssignable));
        if (E.array) {
            members.push_back(fixed_entry<typename Keys::SqLength>(arr, &SqLength));
            members.push_back(fixed_entry<typename Keys::SqContains>(arr, &SqContains));
            members.push_back(fixed_entry<typename Keys::SqGetItem>(arr, &SqGetItem));
            if constexpr (F::fills)
                members.push_back(fixed_entry<typename Keys::SqGetItemNoCheck>(arr, &SqGetItemNoCheckInto));
            else
                members.push_back(fixed_entry<typename Keys::SqGetItemNoCheck>(arr, &SqGetItemNoCheck));
            members.push_back(fixed_entry<typename Keys::SqSetItem>(arr, &SqSetItem));
            members.push_back(fixed_entry<typename Keys::SqSetItemNoChek>(arr, &SqSetItemNoChek));
            members.push_back(fixed_entry<typename Keys::MpSetItems>(arr, &MpSetItems));
            members.push_back(fixed_entry<typename Keys::Reverse>(arr, &Reverse));
            members.push_back(fixed_entry<typename Keys::Sort>(arr, &Sort));
            members.push_back(fixed_entry<typename Keys::IndexBy>(arr, &IndexBy));
            members.push_back(fixed_entry<typename Keys::CountOf>(arr, &CountOf));
            members.push_back(fixed_entry<typename Keys::ArrayTypeOf>(arr, &ArrayTypeOf));
            members.push_back(fixed_entry<typename Keys::ArrayCastTo>(arr, &ArrayCastTo));
            members.push_back(fixed_entry<typename Keys::ArrayReInterpretObj>(arr, &ArrayReinterpret));
            members.push_back(fixed_entry<typename Keys::ArrayCastAs>(arr, &ArrayCastAs));
        }
        add_generic_element(E, members.data(), members.size());
    }
};

template <const GenericElement& E>
void register_generic_element() {
    Facades<E>::add();
}

}  // namespace standin
