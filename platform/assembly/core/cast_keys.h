// The typed keys of the cast entry points, which every delegate class of a
// kind has alike: a type's keys (keys/<module>.h) derive from the set of
// its kind, with itself as T, so that api::Cell::btp_CastTo is a key like
// any other. Each set declares add_casts, which registers the entry
// points of its kind (cast_entries.h) for the type.
#pragma once

#include <cstdint>
#include <vector>

#include "behaviour.h"

namespace standin {

// `Source` is how an object to cast or test arrives, `Out` where a cast
// writes its result.
template <class T, class Source, class Out>
struct CastKeys {
    struct btp_TypeOf {
        using type = int32_t(ClrHandle*);
        using owner = T;
        static constexpr char member[] = "btp_TypeOf";
    };
    struct btp_CastTo {
        using type = int32_t(const VariantArg*, Out);
        using owner = T;
        static constexpr char member[] = "btp_CastTo";
    };
    struct btp_CastAs {
        using type = int32_t(Source, Out);
        using owner = T;
        static constexpr char member[] = "btp_CastAs";
    };
    struct btp_IsAssignable {
        using type = int32_t(Source);
        using owner = T;
        static constexpr char member[] = "btp_IsAssignable";
    };
};

template <class T, class Out>
struct ReinterpretKey {
    struct btp_ReInterpretObj {
        using type = int32_t(ClrHandle, Out);
        using owner = T;
        static constexpr char member[] = "btp_ReInterpretObj";
    };
};

// A class's objects arrive as handles.
template <class T>
struct ClassCastKeys : CastKeys<T, ClrHandle, ClrHandle*>, ReinterpretKey<T, ClrHandle*> {
    static void add_casts(std::vector<MemberEntry>& out);
};
// A value type's values arrive as values.
template <class T>
struct ValueCastKeys : CastKeys<T, const VariantArg*, ClrHandle*>, ReinterpretKey<T, ClrHandle*> {
    static void add_casts(std::vector<MemberEntry>& out);
};
// An interface has nothing to reinterpret.
template <class T>
struct InterfaceCastKeys : CastKeys<T, const VariantArg*, ClrHandle*> {
    static void add_casts(std::vector<MemberEntry>& out);
};

// An enumeration whose values are V.
template <class T, class V>
struct EnumCastKeys : CastKeys<T, ClrHandle, V*>, ReinterpretKey<T, V*> {
    struct btp_AsUniEnum {
        using type = int32_t(V, ClrHandle*);
        using owner = T;
        static constexpr char member[] = "btp_AsUniEnum";
    };
    struct btp_GetType {
        using type = int32_t(V, ClrHandle*);
        using owner = T;
        static constexpr char member[] = "btp_GetType";
    };
    static void add_casts(std::vector<MemberEntry>& out);
};

}  // namespace standin
