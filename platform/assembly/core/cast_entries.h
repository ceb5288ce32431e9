// The cast and type entry points every delegate class has, one template per
// entry point and kind of type, over the type's keys (`T::delegate`, its
// .NET name `T::name` and the key of each entry point): the set of keys of
// a type's kind registers its casts (add_casts), and each template is
// checked against the entry point's signature where it is registered.
#pragma once

#include <string>
#include <vector>

#include "behaviour.h"
#include "cast_keys.h"

namespace standin {

// A generated member under its key, as register_members takes it.
template <class Key>
MemberEntry generated_entry(typename Key::type* function) {
    return {Key::owner::delegate, Key::member, reinterpret_cast<void*>(function)};
}

template <class T>
struct Casts {
    static int32_t type_of(ClrHandle* type) {
        if (announce(T::delegate, T::btp_TypeOf::member)) return 0;
        return cast_type_of(T::name, type);
    }
    static int32_t cast_to_type(const VariantArg* arg, ClrHandle* out) {
        if (announce(T::delegate, T::btp_CastTo::member, arg)) return 0;
        return cast_to(T::name, arg, out);
    }
    static int32_t reinterpret_object(ClrHandle object, ClrHandle* out) {
        if (announce(T::delegate, T::btp_ReInterpretObj::member, object)) return 0;
        return reinterpret(T::name, object, out);
    }
    static int32_t cast_object(ClrHandle object, ClrHandle* out) {
        if (announce(T::delegate, T::btp_CastAs::member, object)) return 0;
        return cast_as(T::name, object, out);
    }
    static int32_t cast_value(const VariantArg* arg, ClrHandle* out) {
        if (announce(T::delegate, T::btp_CastAs::member, arg)) return 0;
        return cast_as(T::name, arg ? arg->value : nullptr, out);
    }
    static int32_t object_assignable(ClrHandle object) {
        if (announce(T::delegate, T::btp_IsAssignable::member, object)) return 0;
        return assignable(T::name, object);
    }
    static int32_t value_assignable(const VariantArg* arg) {
        if (announce(T::delegate, T::btp_IsAssignable::member, arg)) return 0;
        return assignable(T::name, arg ? arg->value : nullptr);
    }

    // A class: its objects are cast by handle.
    static void add_class(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {generated_entry<typename T::btp_TypeOf>(type_of),
                               generated_entry<typename T::btp_CastTo>(cast_to_type),
                               generated_entry<typename T::btp_ReInterpretObj>(reinterpret_object),
                               generated_entry<typename T::btp_CastAs>(cast_object),
                               generated_entry<typename T::btp_IsAssignable>(object_assignable)});
    }
    // A struct: its values come as values.
    static void add_struct(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {generated_entry<typename T::btp_TypeOf>(type_of),
                               generated_entry<typename T::btp_CastTo>(cast_to_type),
                               generated_entry<typename T::btp_ReInterpretObj>(reinterpret_object),
                               generated_entry<typename T::btp_CastAs>(cast_value),
                               generated_entry<typename T::btp_IsAssignable>(value_assignable)});
    }
    // An interface: values as well, and nothing to reinterpret.
    static void add_interface(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {generated_entry<typename T::btp_TypeOf>(type_of),
                               generated_entry<typename T::btp_CastTo>(cast_to_type),
                               generated_entry<typename T::btp_CastAs>(cast_value),
                               generated_entry<typename T::btp_IsAssignable>(value_assignable)});
    }
};

// An enumeration whose values are V: the casts of a value answer nothing,
// its boxes are a System.Enum and its type a System.Type of its own.
template <class T, class V>
struct EnumCasts {
    static int32_t cast_to_value(const VariantArg* arg, V*) {
        if (announce(T::delegate, T::btp_CastTo::member, arg)) return 0;
        return 0;
    }
    static int32_t reinterpret_object(ClrHandle object, V*) {
        if (announce(T::delegate, T::btp_ReInterpretObj::member, object)) return 0;
        return 0;
    }
    static int32_t as_enum(V value, ClrHandle* out) {
        if (announce(T::delegate, T::btp_AsUniEnum::member, value)) return 0;
        *out = construct("System.Enum");
        return 1;
    }
    static int32_t cast_object(ClrHandle object, V*) {
        if (announce(T::delegate, T::btp_CastAs::member, object)) return 0;
        return 0;
    }
    static int32_t object_assignable(ClrHandle object) {
        if (announce(T::delegate, T::btp_IsAssignable::member, object)) return 0;
        return assignable(T::name, object);
    }
    static int32_t type_of_value(V value, ClrHandle* type) {
        if (announce(T::delegate, T::btp_GetType::member, value)) return 0;
        *type = construct(std::string("System.Type:") + T::name);
        return 1;
    }
    static void add(std::vector<MemberEntry>& out) {
        out.insert(out.end(), {generated_entry<typename T::btp_TypeOf>(Casts<T>::type_of),
                               generated_entry<typename T::btp_CastTo>(cast_to_value),
                               generated_entry<typename T::btp_ReInterpretObj>(reinterpret_object),
                               generated_entry<typename T::btp_AsUniEnum>(as_enum),
                               generated_entry<typename T::btp_CastAs>(cast_object),
                               generated_entry<typename T::btp_IsAssignable>(object_assignable),
                               generated_entry<typename T::btp_GetType>(type_of_value)});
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
