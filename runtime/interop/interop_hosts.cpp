// Binding of the interop facades, member by member in their fixed order.
#include "interop_hosts.h"

using namespace fixed::interop;

namespace {

namespace classes = fixed::classes;
const char* const kFacades[PyInteropHost::KindCount] = {
    classes::kDisposable, classes::kEnumerator,     classes::kEnumerable,     classes::kCollection,
    classes::kList,       classes::kArray,          classes::kArrayList,      classes::kCollectionBase,
    classes::kReadOnlyCollectionBase, classes::kStream};

}  // namespace

const PyInteropHost& PyInteropHost::get(Kind kind) {
    // One function-local static per facade: thread-safe one-time binding.
    switch (kind) {
#define ZVX_HOST_CASE(k) \
    case k: {            \
        static const PyInteropHost host(k); \
        return host;     \
    }
        ZVX_HOST_CASE(Disposable)
        ZVX_HOST_CASE(Iter)
        ZVX_HOST_CASE(Iterable)
        ZVX_HOST_CASE(ICol)
        ZVX_HOST_CASE(IList)
        ZVX_HOST_CASE(Array)
        ZVX_HOST_CASE(ArrList)
        ZVX_HOST_CASE(ColBase)
        ZVX_HOST_CASE(RoColBase)
        default:
        ZVX_HOST_CASE(Stream)
#undef ZVX_HOST_CASE
    }
}

PyInteropHost::PyInteropHost(Kind kind) : PyHostClassBase(kFacades[kind]) { bind_members(kind); }

bool PyInteropHost::bind_interface_casts() {
    return bind<IsAssignableRecord>(casts.is_assignable_record) && bind<TypeOf>(casts.type_of) &&
           bind<CastTo>(casts.cast_to) && bind<CastAs>(casts.cast_as);
}

bool PyInteropHost::bind_class_casts() {
    return bind<IsAssignableHandle>(casts.is_assignable_handle) && bind<TypeOf>(casts.type_of) &&
           bind<CastTo>(casts.cast_to) && bind<ReInterpretObj>(casts.reinterpret) &&
           bind<CastAs>(casts.cast_as);
}

bool PyInteropHost::bind_members(Kind kind) {
    PyInteropListMembers& l = list;
    PyInteropStreamMembers& s = stream;
    switch (kind) {
    case Disposable:
        return bind_interface_casts();
    case Iter:
        return bind<MoveNext>(move_next) && bind_interface_casts();
    case Iterable:
        return bind<GetEnumerator>(get_enumerator) &&
               bind<CreateInstanceFromPyIterable>(l.create_instance_from_py_iterable) && bind_interface_casts();
    case ICol:
        return bind<SqLength>(l.sq_length) && bind<SqContains>(l.sq_contains) && bind<CountOf>(l.count_of) &&
               bind<CreateInstanceFromPyList>(l.create_instance_from_py_list) &&
               bind<CreateInstanceFromPyIterable>(l.create_instance_from_py_iterable) && bind_interface_casts();
    case IList:
        return bind<SqGetItem>(l.sq_getitem) && bind<SqGetItemNoCheck>(l.sq_getitem_nocheck) &&
               bind<SqSetItem>(l.sq_setitem) && bind<SqSetItemNoCheck>(l.sq_setitem_nocheck) &&
               bind<Add>(l.add) && bind<Insert>(l.insert) && bind<Remove>(l.remove) &&
               bind<RemoveAt>(l.remove_at) && bind<Pop>(l.pop) && bind<Clear>(l.clear) &&
               bind<SqInplaceConcat>(l.sq_inplaceconcat) && bind<SqInplaceRepeat>(l.sq_inplacerepeat) &&
               bind<MpSetItems>(l.mp_set_items) && bind<MpRemoveItems>(l.mp_remove_items) &&
               bind<Reverse>(l.reverse) && bind<Sort>(l.sort) && bind<IndexBy>(l.index_by) &&
               bind<SqContains>(l.sq_contains) && bind<CountOf>(l.count_of) &&
               bind<CreateInstanceFromPyList>(l.create_instance_from_py_list) &&
               bind<CreateInstanceFromPySequence>(l.create_instance_from_py_sequence) && bind_interface_casts();
    case Array:
        return bind<SqLength>(l.sq_length) && bind<SqContains>(l.sq_contains) &&
               bind<SqGetItem>(l.sq_getitem) && bind<SqGetItemNoCheck>(l.sq_getitem_nocheck) &&
               bind<SqSetItem>(l.sq_setitem) && bind<SqSetItemNoChek>(l.sq_setitem_nocheck) &&
               bind<MpSetItems>(l.mp_set_items) && bind<Reverse>(l.reverse) && bind<Sort>(l.sort) &&
               bind<IndexBy>(l.index_by) && bind<CountOf>(l.count_of) &&
               bind<CreateInstanceFromPyList>(l.create_instance_from_py_list) &&
               bind<CreateInstanceFromPySequence>(l.create_instance_from_py_sequence) && bind_class_casts();
    case ArrList:
        return bind<SqLength>(l.sq_length) && bind<Add>(l.add) && bind<Remove>(l.remove) &&
               bind<Clear>(l.clear) && bind<SqContains>(l.sq_contains) && bind<SqGetItem>(l.sq_getitem) &&
               bind<SqGetItemNoCheck>(l.sq_getitem_nocheck) && bind<SqSetItem>(l.sq_setitem) &&
               bind<SqSetItemNoChek>(l.sq_setitem_nocheck) && bind<Insert>(l.insert) &&
               bind<RemoveAt>(l.remove_at) && bind<Pop>(l.pop) && bind<SqInplaceConcat>(l.sq_inplaceconcat) &&
               bind<SqInplaceRepeat>(l.sq_inplacerepeat) && bind<MpSetItems>(l.mp_set_items) &&
               bind<MpRemoveItems>(l.mp_remove_items) && bind<Reverse>(l.reverse) && bind<Sort>(l.sort) &&
               bind<IndexBy>(l.index_by) && bind<CountOf>(l.count_of) &&
               bind<EnsureCapacity>(l.ensure_capacity) &&
               bind<CreateInstanceFromPyList>(l.create_instance_from_py_list) &&
               bind<CreateInstanceFromPySequence>(l.create_instance_from_py_sequence) && bind_class_casts();
    case ColBase:
    case RoColBase:
        return bind<CreateInstanceFromPyList>(l.create_instance_from_py_list) &&
               bind<CreateInstanceFromPySequence>(l.create_instance_from_py_sequence) && bind_class_casts();
    case Stream:
    default:
        return bind<CanRead>(s.can_read) && bind<CanSeek>(s.can_seek) && bind<CanWrite>(s.can_write) &&
               bind<Length>(s.length) && bind<Position>(s.position) && bind<Close>(s.close) &&
               bind<Flush>(s.flush) && bind<Read>(s.read) && bind<Seek>(s.seek) &&
               bind<SetLength>(s.set_length) && bind<Write>(s.write) && bind_class_casts();
    }
}
