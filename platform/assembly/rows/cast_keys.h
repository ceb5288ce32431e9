// The typed keys of the cast entry points, which every delegate class of a
// kind has alike: a type's keys (keys/<module>.h) derive from the set of
// its kind, with itself as T, so that api::Cell::btp_CastTo is a key like
// any other. Each set declares add_casts, which registers the entry
// points of its kind (cast_entries.h) for the type.
#pragma once

#include <cstdint>
#include <vector>

#include "../binding/binding.h"

namespace standin {

// A cast key of the assembly (fixed::casts), owned by the type T.
template <class T, class Fixed>
struct CastKey : Fixed {
    using owner = T;
};

// `Keys` are the kind's fixed cast keys, which the module binds too.
template <class T, class Keys>
struct CastKeys {
    using btp_TypeOf = CastKey<T, typename Keys::TypeOf>;
    using btp_CastTo = CastKey<T, typename Keys::CastTo>;
    using btp_CastAs = CastKey<T, typename Keys::CastAs>;
    using btp_IsAssignable = CastKey<T, typename Keys::IsAssignable>;
};

template <class T, class Keys>
struct ReinterpretKey {
    using btp_ReInterpretObj = CastKey<T, typename Keys::ReInterpretObj>;
};

// A class's objects arrive as handles.
template <class T>
struct ClassCastKeys : CastKeys<T, fixed::casts::Class>, ReinterpretKey<T, fixed::casts::Class> {
    static void add_casts(std::vector<MemberEntry>& out);
};
// A value type's values arrive as values.
template <class T>
struct ValueCastKeys : CastKeys<T, fixed::casts::Struct>, ReinterpretKey<T, fixed::casts::Struct> {
    static void add_casts(std::vector<MemberEntry>& out);
};
// An interface has nothing to reinterpret.
template <class T>
struct InterfaceCastKeys : CastKeys<T, fixed::casts::Interface> {
    static void add_casts(std::vector<MemberEntry>& out);
};

// An enumeration whose values are V.
template <class T, class V>
struct EnumCastKeys : CastKeys<T, fixed::casts::Enum<V>>, ReinterpretKey<T, fixed::casts::Enum<V>> {
    using btp_AsUniEnum = CastKey<T, typename fixed::casts::Enum<V>::AsUniEnum>;
    using btp_GetType = CastKey<T, typename fixed::casts::Enum<V>::GetType>;
    static void add_casts(std::vector<MemberEntry>& out);
};

}  // namespace standin
