// The fixed entry points: the members that every typed list and collection
// facade (one pair per element id), every typed array and enumerator facade,
// every interop class and the exchange and object hosts have under the same
// name and signature, rather than per described type. Each is one key,
// its member name in the host assembly and its native function type, and
// each class that holds them is named once: the module binds its slots
// through the keys and the stand-ins register their functions through them,
// so a renamed member or a changed signature fails to compile on both sides. The names are the assembly's own, typos
// included ("SqSetItemNoChek").
#pragma once

#include <cstdint>
#include <type_traits>

#include "records.h"

namespace fixed {

// ---- the classes that hold them, by their full names ----------------------------
// A typed facade is one class per element id, its prefix and the id
// ("Zorvex.Skeinor.Generic.SiApiCntList_CBE911FC").
namespace classes {
inline constexpr char kListFacade[] = "Zorvex.Skeinor.Generic.SiApiCntList_";
inline constexpr char kCollectionFacade[] = "Zorvex.Skeinor.Generic.SiApiCntCollection_";
inline constexpr char kEnumerableFacade[] = "Zorvex.Skeinor.Generic.SiApiEnumerable_";
inline constexpr char kEnumeratorFacade[] = "Zorvex.Skeinor.Generic.SiApiEnumerator_";
inline constexpr char kArrayFacade[] = "Zorvex.Skeinor.Generic.SiApiArray_";

inline constexpr char kDisposable[] = "Zorvex.Skeinor.Interop.SiApiDisposable";
inline constexpr char kEnumerator[] = "Zorvex.Skeinor.Interop.SiApiEnumerator";
inline constexpr char kEnumerable[] = "Zorvex.Skeinor.Interop.SiApiEnumerable";
inline constexpr char kCollection[] = "Zorvex.Skeinor.Interop.SiApiCntCollection";
inline constexpr char kList[] = "Zorvex.Skeinor.Interop.SiApiCntList";
inline constexpr char kArray[] = "Zorvex.Skeinor.Interop.SiApiArray";
inline constexpr char kArrayList[] = "Zorvex.Skeinor.Interop.SiApiArrayList";
inline constexpr char kCollectionBase[] = "Zorvex.Skeinor.Interop.SiApiCollectionBase";
inline constexpr char kReadOnlyCollectionBase[] = "Zorvex.Skeinor.Interop.SiApiReadOnlyCollectionBase";
inline constexpr char kStream[] = "Zorvex.Skeinor.Interop.SiApiStream";

inline constexpr char kExchangeHost[] = "Zorvex.Skeinor.Interop.ExchangeHost";
inline constexpr char kObjectHost[] = "Zorvex.Skeinor.Interop.ObjectHost";
}  // namespace classes

#define ZVX_FIXED_ENTRY(Key, Member, ...)             \
    struct Key {                                      \
        static constexpr const char* member = Member; \
        using type = __VA_ARGS__;                     \
    }

// ---- Zorvex.Skeinor.Generic.SiApiCntList_<N>, in binding order ------------------
namespace list {
ZVX_FIXED_ENTRY(SqGetItem, "SqGetItem", int32_t(ClrHandle list, int32_t index, ClrHandle* element));
ZVX_FIXED_ENTRY(SqGetItemNoCheck, "SqGetItemNoCheck", ClrHandle(ClrHandle list, int32_t index));
ZVX_FIXED_ENTRY(SqSetItem, "SqSetItem", int32_t(ClrHandle list, int32_t index, ClrHandle element));
ZVX_FIXED_ENTRY(SqSetItemNoChek, "SqSetItemNoChek", void(ClrHandle list, int32_t index, ClrHandle element));
ZVX_FIXED_ENTRY(Insert, "Insert", void(ClrHandle list, int32_t index, ClrHandle element));
ZVX_FIXED_ENTRY(RemoveAt, "RemoveAt", int32_t(ClrHandle list, int32_t index));
ZVX_FIXED_ENTRY(Pop, "Pop", int32_t(ClrHandle list, int32_t given, int32_t index, ClrHandle* element));
ZVX_FIXED_ENTRY(SqInplaceConcat, "SqInplaceConcat", int32_t(ClrHandle list, const VariantArg* source));
ZVX_FIXED_ENTRY(SqInplaceRepeat, "SqInplaceRepeat", void(ClrHandle list, int32_t times));
ZVX_FIXED_ENTRY(MpSetItems, "MpSetItems",
                int32_t(ClrHandle list, const VariantArg* source, int32_t start, int32_t count, int32_t step));
ZVX_FIXED_ENTRY(MpRemoveItems, "MpRemoveItems", void(ClrHandle list, int32_t start, int32_t count, int32_t step));
ZVX_FIXED_ENTRY(Reverse, "Reverse", void(ClrHandle list));
ZVX_FIXED_ENTRY(Sort, "Sort", void(ClrHandle list, int32_t reversed));
ZVX_FIXED_ENTRY(IndexBy, "IndexBy",
                int32_t(ClrHandle list, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                        ClrHandle element));
ZVX_FIXED_ENTRY(CountOf, "CountOf", int32_t(ClrHandle list, ClrHandle element));
}  // namespace list

// ---- Zorvex.Skeinor.Generic.SiApiCntCollection_<N>, in binding order ------------
namespace collection {
ZVX_FIXED_ENTRY(SqLength, "SqLength", int32_t(ClrHandle collection));
ZVX_FIXED_ENTRY(Add, "Add", void(ClrHandle collection, ClrHandle element));
ZVX_FIXED_ENTRY(Remove, "Remove", int32_t(ClrHandle collection, ClrHandle element));
ZVX_FIXED_ENTRY(Clear, "Clear", void(ClrHandle collection));
ZVX_FIXED_ENTRY(SqInplaceConcat, "SqInplaceConcat", int32_t(ClrHandle collection, const VariantArg* source));
ZVX_FIXED_ENTRY(SqInplaceRepeat, "SqInplaceRepeat", void(ClrHandle collection, int32_t times));
ZVX_FIXED_ENTRY(SqContains, "SqContains", int32_t(ClrHandle collection, ClrHandle element));
ZVX_FIXED_ENTRY(CountOf, "CountOf", int32_t(ClrHandle collection, ClrHandle element));
}  // namespace collection

// ---- Zorvex.Skeinor.Generic.SiApiEnumerable_<N>, SiApiEnumerator_<N>, SiApiArray_<N> --
// Over the native forms of one element kind: Value, what an element is read
// into; Pass, how one is handed over; fills, whether SqGetItemNoCheck fills
// an out parameter rather than returning the element.
template <typename Value, typename Pass, bool fills>
struct typed {
    ZVX_FIXED_ENTRY(GetEnumerator, "GetEnumerator", int32_t(ClrHandle enumerable, PyObjectOutArg* out));
    ZVX_FIXED_ENTRY(MoveNext, "MoveNext", int32_t(ClrHandle enumerator, Value* out));
    ZVX_FIXED_ENTRY(IterTypeOf, "btp_TypeOf", int32_t(ClrHandle* type));
    ZVX_FIXED_ENTRY(IterCastTo, "btp_CastTo", int32_t(const VariantArg* value, ClrHandle* out));
    ZVX_FIXED_ENTRY(IterCastAs, "btp_CastAs", int32_t(const VariantArg* value, ClrHandle* out));
    ZVX_FIXED_ENTRY(IterIsAssignable, "btp_IsAssignable", int32_t(const VariantArg* value));
    ZVX_FIXED_ENTRY(SqLength, "SqLength", int32_t(ClrHandle array));
    ZVX_FIXED_ENTRY(SqContains, "SqContains", int32_t(ClrHandle array, Pass element));
    ZVX_FIXED_ENTRY(SqGetItem, "SqGetItem", int32_t(ClrHandle array, int32_t index, Value* out));
    ZVX_FIXED_ENTRY(SqGetItemNoCheck, "SqGetItemNoCheck",
                    std::conditional_t<fills, void(ClrHandle array, int32_t index, Value* out),
                                       Value(ClrHandle array, int32_t index)>);
    ZVX_FIXED_ENTRY(SqSetItem, "SqSetItem", int32_t(ClrHandle array, int32_t index, Pass element));
    ZVX_FIXED_ENTRY(SqSetItemNoChek, "SqSetItemNoChek", void(ClrHandle array, int32_t index, Pass element));
    ZVX_FIXED_ENTRY(MpSetItems, "MpSetItems",
                    int32_t(ClrHandle array, const VariantArg* source, int32_t start, int32_t count, int32_t step));
    ZVX_FIXED_ENTRY(Reverse, "Reverse", void(ClrHandle array));
    ZVX_FIXED_ENTRY(Sort, "Sort", void(ClrHandle array, int32_t reversed));
    ZVX_FIXED_ENTRY(IndexBy, "IndexBy",
                    int32_t(ClrHandle array, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                            Pass element));
    ZVX_FIXED_ENTRY(CountOf, "CountOf", int32_t(ClrHandle array, Pass element));
    ZVX_FIXED_ENTRY(ArrayTypeOf, "btp_TypeOf", int32_t(ClrHandle* type));
    ZVX_FIXED_ENTRY(ArrayCastTo, "btp_CastTo", int32_t(const VariantArg* value, ClrHandle* out));
    ZVX_FIXED_ENTRY(ArrayReInterpretObj, "btp_ReInterpretObj", int32_t(ClrHandle object, ClrHandle* out));
    ZVX_FIXED_ENTRY(ArrayCastAs, "btp_CastAs", int32_t(ClrHandle object, ClrHandle* out));
    ZVX_FIXED_ENTRY(ArrayIsAssignable, "btp_IsAssignable", int32_t(ClrHandle object));
};

// ---- the interop classes -----------------------------------------------------------
// Elements travel as Python objects .NET keeps (VariantArg in, ClrPyObject out).
namespace interop {
// The collection, list, array and array-list members; each class has the
// ones of its kind.
ZVX_FIXED_ENTRY(SqLength, "SqLength", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(SqContains, "SqContains", int32_t(ClrHandle self, const VariantArg* value));
ZVX_FIXED_ENTRY(CountOf, "CountOf", int32_t(ClrHandle self, const VariantArg* value));
ZVX_FIXED_ENTRY(SqGetItem, "SqGetItem", int32_t(ClrHandle self, int32_t index, ClrPyObject* out));
ZVX_FIXED_ENTRY(SqGetItemNoCheck, "SqGetItemNoCheck", ClrPyObject(ClrHandle self, int32_t index));
ZVX_FIXED_ENTRY(SqSetItem, "SqSetItem", int32_t(ClrHandle self, int32_t index, const VariantArg* value));
// IList spells it out; the array, array-list and collection-base classes use the short form.
ZVX_FIXED_ENTRY(SqSetItemNoCheck, "SqSetItemNoCheck", int32_t(ClrHandle self, int32_t index, const VariantArg* value));
ZVX_FIXED_ENTRY(SqSetItemNoChek, "SqSetItemNoChek", int32_t(ClrHandle self, int32_t index, const VariantArg* value));
ZVX_FIXED_ENTRY(Add, "Add", int32_t(ClrHandle self, const VariantArg* value));
ZVX_FIXED_ENTRY(Insert, "Insert", int32_t(ClrHandle self, int32_t index, const VariantArg* value));
ZVX_FIXED_ENTRY(Remove, "Remove", int32_t(ClrHandle self, const VariantArg* value));
ZVX_FIXED_ENTRY(RemoveAt, "RemoveAt", int32_t(ClrHandle self, int32_t index));
ZVX_FIXED_ENTRY(Pop, "Pop", int32_t(ClrHandle self, int32_t given, int32_t index, ClrPyObject* out));
ZVX_FIXED_ENTRY(Clear, "Clear", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(SqInplaceConcat, "SqInplaceConcat", int32_t(ClrHandle self, const VariantArg* source));
ZVX_FIXED_ENTRY(SqInplaceRepeat, "SqInplaceRepeat", int32_t(ClrHandle self, int32_t times));
ZVX_FIXED_ENTRY(MpSetItems, "MpSetItems",
                int32_t(ClrHandle self, const VariantArg* source, int32_t start, int32_t count, int32_t step));
ZVX_FIXED_ENTRY(MpRemoveItems, "MpRemoveItems", int32_t(ClrHandle self, int32_t start, int32_t count, int32_t step));
ZVX_FIXED_ENTRY(Reverse, "Reverse", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(Sort, "Sort", int32_t(ClrHandle self, int32_t reverse));
ZVX_FIXED_ENTRY(IndexBy, "IndexBy",
                int32_t(ClrHandle self, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                        const VariantArg* value));
ZVX_FIXED_ENTRY(EnsureCapacity, "EnsureCapacity", int32_t(ClrHandle self, int32_t capacity));
ZVX_FIXED_ENTRY(CreateInstanceFromPyList, "CreateInstanceFromPyList", ClrHandle(ClrPyObject list));
ZVX_FIXED_ENTRY(CreateInstanceFromPySequence, "CreateInstanceFromPySequence", ClrHandle(ClrPyObject sequence));
ZVX_FIXED_ENTRY(CreateInstanceFromPyIterable, "CreateInstanceFromPyIterable", ClrHandle(ClrPyObject iterable));
// The enumerable and the enumerator.
ZVX_FIXED_ENTRY(GetEnumerator, "GetEnumerator", int32_t(ClrHandle self, PyObjectOutArg* out));
ZVX_FIXED_ENTRY(MoveNext, "MoveNext", int32_t(ClrHandle self, ClrPyObject* out));
// The stream.
ZVX_FIXED_ENTRY(CanRead, "CanRead", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(CanSeek, "CanSeek", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(CanWrite, "CanWrite", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(Length, "Length", int64_t(ClrHandle self));
ZVX_FIXED_ENTRY(Position, "Position", int64_t(ClrHandle self));
ZVX_FIXED_ENTRY(Close, "Close", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(Flush, "Flush", int32_t(ClrHandle self));
ZVX_FIXED_ENTRY(Read, "Read", int32_t(ClrHandle self, uint8_t* buffer, int32_t count));
ZVX_FIXED_ENTRY(Seek, "Seek", int64_t(ClrHandle self, int64_t offset, int32_t origin));
ZVX_FIXED_ENTRY(SetLength, "SetLength", int64_t(ClrHandle self, int32_t use_position, int64_t length));
ZVX_FIXED_ENTRY(Write, "Write", int32_t(ClrHandle self, const uint8_t* buffer, int32_t count));
// The casts. Interface-like classes take the candidate as a record, class-like
// ones its handle, and re-type objects too.
ZVX_FIXED_ENTRY(IsAssignableRecord, "btp_IsAssignable", int32_t(const VariantArg* candidate));
ZVX_FIXED_ENTRY(IsAssignableHandle, "btp_IsAssignable", int32_t(ClrHandle candidate));
ZVX_FIXED_ENTRY(TypeOf, "btp_TypeOf", int32_t(ClrHandle* type));
ZVX_FIXED_ENTRY(CastTo, "btp_CastTo", int32_t(const VariantArg* value, ClrHandle* out));
ZVX_FIXED_ENTRY(ReInterpretObj, "btp_ReInterpretObj", int32_t(ClrHandle object, ClrHandle* out));
ZVX_FIXED_ENTRY(CastAs, "btp_CastAs", int32_t(const VariantArg* value, ClrHandle* out));
}  // namespace interop

// ---- Zorvex.Skeinor.Interop.ExchangeHost and ObjectHost --------------------------
// What every wrapped type needs: the callbacks handed over at start-up, the
// release of handles, and what System.Object answers.
namespace exchange {
ZVX_FIXED_ENTRY(GetTypeName, "GetTypeName", ShlU16String*(ClrHandle object));
ZVX_FIXED_ENTRY(SetExceptionCallback, "SetExceptionCallback", int32_t(ClrExceptionCallback callback));
ZVX_FIXED_ENTRY(SetCatchAndClearErrorCallback, "SetCatchAndClearErrorCallback",
                int32_t(ClrCatchAndClearCallback callback));
ZVX_FIXED_ENTRY(SetU16StrBuilderCallback, "SetU16StrBuilderCallback", int32_t(ClrU16BufferBuilder callback));
ZVX_FIXED_ENTRY(SetPyUnraisableStrBuilderCallback, "SetPyUnraisableStrBuilderCallback",
                int32_t(ClrPyStrBuilder callback));
ZVX_FIXED_ENTRY(SetPyStrBuilderCallback, "SetPyStrBuilderCallback", int32_t(ClrPyStrBuilder callback));
ZVX_FIXED_ENTRY(SetPyBytesBuilderCallback, "SetPyBytesBuilderCallback", int32_t(ClrPyBytesBuilder callback));
ZVX_FIXED_ENTRY(SetPyObjApiCallbacks, "SetPyObjApiCallbacks", int32_t(const PyObjApiCallbacks* table));
// The tables of tables, each found by its position (records.h).
ZVX_FIXED_ENTRY(SetPyStaticCallbacks, "SetPyStaticCallbacks", int32_t(const void* const* tables));
ZVX_FIXED_ENTRY(SetPyGenericCallbacks, "SetPyGenericCallbacks", int32_t(const void* const* tables));
ZVX_FIXED_ENTRY(FreePendingArgs, "FreePendingArgs", int32_t(VariantArg* args, int32_t count));
// Releases a handle, of a reference object or of a value alike.
ZVX_FIXED_ENTRY(FreeInstance, "FreeInstance", int32_t(ClrHandle handle));
ZVX_FIXED_ENTRY(InitServices, "InitServices", int32_t());
ZVX_FIXED_ENTRY(BoxStcTarget, "BoxStcTarget", ClrHandle(ClrHandle value));
}  // namespace exchange

namespace object {
ZVX_FIXED_ENTRY(ToStringOfObj, "ToStringOfObj", int32_t(ClrHandle object, ClrPyObject* out));
ZVX_FIXED_ENTRY(ToStringOfStc, "ToStringOfStc", int32_t(ClrHandle value, ClrPyObject* out));
ZVX_FIXED_ENTRY(GetHashOfObj, "GetHashOfObj", int32_t(ClrHandle object));
ZVX_FIXED_ENTRY(GetHashOfStc, "GetHashOfStc", int32_t(ClrHandle value));
ZVX_FIXED_ENTRY(IsEqualsOfObj, "IsEqualsOfObj", int32_t(ClrHandle object, const VariantArg* other));
ZVX_FIXED_ENTRY(IsEqualsOfStc, "IsEqualsOfStc", int32_t(ClrHandle value, const VariantArg* other));
ZVX_FIXED_ENTRY(IsTypeOf, "IsTypeOf", int32_t(ClrHandle object, const VariantArg* type));
ZVX_FIXED_ENTRY(GetTypeName, "GetTypeName", int32_t(const VariantArg* value, void** out));
ZVX_FIXED_ENTRY(GetObjType, "GetObjType", int32_t(ClrHandle object, ClrHandle* out));
ZVX_FIXED_ENTRY(GetStcType, "GetStcType", int32_t(ClrHandle value, ClrHandle* out));
ZVX_FIXED_ENTRY(Dispose, "Dispose", int32_t(ClrHandle object));
}  // namespace object

// ---- the cast entry points of every described type's delegate class --------------
// Bound after the type's own entry points, in this order, by its kind.
// `Candidate` is how an object to cast or test arrives, `Out` where a cast
// writes its result: classes take handles, value types and interfaces
// records; an enumeration writes its value.
namespace casts {
template <class Candidate, class Out>
struct Of {
    ZVX_FIXED_ENTRY(TypeOf, "btp_TypeOf", int32_t(ClrHandle* type));
    ZVX_FIXED_ENTRY(CastTo, "btp_CastTo", int32_t(const VariantArg* value, Out out));
    ZVX_FIXED_ENTRY(ReInterpretObj, "btp_ReInterpretObj", int32_t(ClrHandle object, Out out));
    ZVX_FIXED_ENTRY(CastAs, "btp_CastAs", int32_t(Candidate candidate, Out out));
    ZVX_FIXED_ENTRY(IsAssignable, "btp_IsAssignable", int32_t(Candidate candidate));
};
using Class = Of<ClrHandle, ClrHandle*>;
using Struct = Of<const VariantArg*, ClrHandle*>;
// An interface has nothing to re-type: it binds all but ReInterpretObj.
using Interface = Of<const VariantArg*, ClrHandle*>;
// An enumeration over its 32-bit or unsigned 8-bit values.
template <class Value>
struct Enum : Of<ClrHandle, Value*> {
    ZVX_FIXED_ENTRY(AsUniEnum, "btp_AsUniEnum", int32_t(Value value, ClrHandle* out));
    ZVX_FIXED_ENTRY(GetType, "btp_GetType", int32_t(Value value, ClrHandle* type));
};
}  // namespace casts

#undef ZVX_FIXED_ENTRY

}  // namespace fixed

// The slot the module binds a fixed entry point into.
template <class Key>
using FixedSlot = typename Key::type*;
