// The cast and type entry points every delegate class has, one template per
// entry point and kind of type, over the type's keys (`T::delegate`, its
// .NET name `T::name` and the key of each entry point): the set of keys of
// a type's kind registers its casts (add_casts), and each template is
// checked against the entry point's signature where it is registered.
#pragma once

#include <cstddef>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "behaviour.h"
#include "../rows/cast_keys.h"

namespace standin {

// A generated member under its key, as register_members takes it.
template <class Key>
MemberEntry generated_entry(typename Key::type* function) {
    return {Key::owner::delegate, Key::member, reinterpret_cast<void*>(function)};
}

// A cast entry point of `Key`: the call logged under its key, the `Shown`
// leading arguments shown (the object or value to cast or test; a type has
// none, and an out slot is never shown), then `Work`.
template <class Key, auto Work, size_t Shown, class Signature = typename Key::type>
struct CastEntry;
template <class Key, auto Work, size_t Shown, class... A>
struct CastEntry<Key, Work, Shown, int32_t(A...)> {
    template <size_t... I>
    static bool refused(std::index_sequence<I...>, const std::tuple<A...>& a) {
        return announce(Key::owner::delegate, Key::member, std::get<I>(a)...);
    }
    static int32_t call(A... a) {
        if (refused(std::make_index_sequence<Shown>(), std::tuple<A...>(a...))) return 0;
        return Work(a...);
    }
};
template <class Key, auto Work, size_t Shown = 1>
MemberEntry cast_entry() {
    return generated_entry<Key>(&CastEntry<Key, Work, Shown>::call);
}

template <class T>
struct Casts {
    static int32_t type_of(ClrHandle* type) { return cast_type_of(T::name, type); }
    static int32_t cast_to_type(const VariantArg* arg, ClrHandle* out) { return cast_to(T::name, arg, out); }
    static int32_t reinterpret_object(ClrHandle object, ClrHandle* out) { return reinterpret(T::name, object, out); }
    static int32_t cast_object(ClrHandle object, ClrHandle* out) { return cast_as(T::name, object, out); }
    static int32_t cast_value(const VariantArg* arg, ClrHandle* out) { return cast_as(T::name, arg ? arg->value : nullptr, out); }
    static int32_t object_assignable(ClrHandle object) { return assignable(T::name, object); }
    static int32_t value_assignable(const VariantArg* arg) { return assignable(T::name, arg ? arg->value : nullptr); }

    // A class: its objects are cast by handle.
    static void add_class(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {cast_entry<typename T::btp_TypeOf, type_of, 0>(),
                               cast_entry<typename T::btp_CastTo, cast_to_type>(),
                               cast_entry<typename T::btp_ReInterpretObj, reinterpret_object>(),
                               cast_entry<typename T::btp_CastAs, cast_object>(),
                               cast_entry<typename T::btp_IsAssignable, object_assignable>()});
    }
    // A struct: its values come as values.
    static void add_struct(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {cast_entry<typename T::btp_TypeOf, type_of, 0>(),
                               cast_entry<typename T::btp_CastTo, cast_to_type>(),
                               cast_entry<typename T::btp_ReInterpretObj, reinterpret_object>(),
                               cast_entry<typename T::btp_CastAs, cast_value>(),
                               cast_entry<typename T::btp_IsAssignable, value_assignable>()});
    }
    // An interface: values as well, and nothing to reinterpret.
    static void add_interface(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {cast_entry<typename T::btp_TypeOf, type_of, 0>(),
                               cast_entry<typename T::btp_CastTo, cast_to_type>(),
                               cast_entry<typename T::btp_CastAs, cast_value>(),
                               cast_entry<typename T::btp_IsAssignable, value_assignable>()});
    }
};

// An enumeration whose values are V: the casts of a value answer nothing,
// its boxes are a System.Enum and its type a System.Type of its own.
template <class T, class V>
struct EnumCasts {
    static int32_t cast_to_value(const VariantArg*, V*) { return 0; }
    static int32_t reinterpret_object(ClrHandle, V*) { return 0; }
    static int32_t as_enum(V, ClrHandle* out) {
        *out = construct("System.Enum");
        return 1;
    }
    static int32_t cast_object(ClrHandle, V*) { return 0; }
    static int32_t type_of_value(V, ClrHandle* type) {
        *type = construct(std::string("System.Type:") + T::name);
        return 1;
    }
    static void add(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {cast_entry<typename T::btp_TypeOf, Casts<T>::type_of, 0>(),
                               cast_entry<typename T::btp_CastTo, cast_to_value>(),
                               cast_entry<typename T::btp_ReInterpretObj, reinterpret_object>(),
                               cast_entry<typename T::btp_AsUniEnum, as_enum>(),
                               cast_entry<typename T::btp_CastAs, cast_object>(),
                               cast_entry<typename T::btp_IsAssignable, Casts<T>::object_assignable>(),
                               cast_entry<typename T::btp_GetType, type_of_value>()});
    }
};

template <class T>
void ClassCastKeys<T>::add_casts(std::vector<MemberEntry>& out) {
    Casts<T>::add_class(out);
}
template <class T>
void ValueCastKeys<T>::add_casts(std::vector<MemberEntry>& out) {
    Casts<T>::add_struct(out);
}
template <class T>
void InterfaceCastKeys<T>::add_casts(std::vector<MemberEntry>& out) {
    Casts<T>::add_interface(out);
}
template <class T, class V>
void EnumCastKeys<T, V>::add_casts(std::vector<MemberEntry>& out) {
    EnumCasts<T, V>::add(out);
}

}  // namespace standin
