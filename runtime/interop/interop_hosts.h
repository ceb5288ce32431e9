// Host classes of the interop wrapper types: the entry points of the .NET
// facades in the host assembly, bound by name on first use.
#pragma once

#include <string>

#include "../../abi/records.h"
#include "../objects/host_class.h"

// Cast and assignability members. Interface-like facades take the candidate
// as a record (is_assignable_record); class-like facades take its handle
// (is_assignable_handle) and also re-type objects (reinterpret).
struct PyInteropCastMembers {
    FixedSlot<fixed::interop::IsAssignableRecord> is_assignable_record = nullptr;
    FixedSlot<fixed::interop::IsAssignableHandle> is_assignable_handle = nullptr;
    FixedSlot<fixed::interop::TypeOf> type_of = nullptr;
    FixedSlot<fixed::interop::CastTo> cast_to = nullptr;
    FixedSlot<fixed::interop::ReInterpretObj> reinterpret = nullptr;
    FixedSlot<fixed::interop::CastAs> cast_as = nullptr;
};

// Members of the collection, list, array and array-list facades; each host
// binds the ones its facade has.
struct PyInteropListMembers {
    FixedSlot<fixed::interop::SqLength> sq_length = nullptr;
    FixedSlot<fixed::interop::SqContains> sq_contains = nullptr;
    FixedSlot<fixed::interop::CountOf> count_of = nullptr;
    FixedSlot<fixed::interop::SqGetItem> sq_getitem = nullptr;
    FixedSlot<fixed::interop::SqGetItemNoCheck> sq_getitem_nocheck = nullptr;
    FixedSlot<fixed::interop::SqSetItem> sq_setitem = nullptr;
    FixedSlot<fixed::interop::SqSetItemNoCheck> sq_setitem_nocheck = nullptr;
    FixedSlot<fixed::interop::Add> add = nullptr;
    FixedSlot<fixed::interop::Insert> insert = nullptr;
    FixedSlot<fixed::interop::Remove> remove = nullptr;
    FixedSlot<fixed::interop::RemoveAt> remove_at = nullptr;
    FixedSlot<fixed::interop::Pop> pop = nullptr;
    FixedSlot<fixed::interop::Clear> clear = nullptr;
    FixedSlot<fixed::interop::SqInplaceConcat> sq_inplaceconcat = nullptr;
    FixedSlot<fixed::interop::SqInplaceRepeat> sq_inplacerepeat = nullptr;
    FixedSlot<fixed::interop::MpSetItems> mp_set_items = nullptr;
    FixedSlot<fixed::interop::MpRemoveItems> mp_remove_items = nullptr;
    FixedSlot<fixed::interop::Reverse> reverse = nullptr;
    FixedSlot<fixed::interop::Sort> sort = nullptr;
    FixedSlot<fixed::interop::IndexBy> index_by = nullptr;
    FixedSlot<fixed::interop::EnsureCapacity> ensure_capacity = nullptr;
    FixedSlot<fixed::interop::CreateInstanceFromPyList> create_instance_from_py_list = nullptr;
    FixedSlot<fixed::interop::CreateInstanceFromPySequence> create_instance_from_py_sequence = nullptr;
    FixedSlot<fixed::interop::CreateInstanceFromPyIterable> create_instance_from_py_iterable = nullptr;
};

// Members of the stream facade.
struct PyInteropStreamMembers {
    FixedSlot<fixed::interop::CanRead> can_read = nullptr;
    FixedSlot<fixed::interop::CanSeek> can_seek = nullptr;
    FixedSlot<fixed::interop::CanWrite> can_write = nullptr;
    FixedSlot<fixed::interop::Length> length = nullptr;
    FixedSlot<fixed::interop::Position> position = nullptr;
    FixedSlot<fixed::interop::Close> close = nullptr;
    FixedSlot<fixed::interop::Flush> flush = nullptr;
    FixedSlot<fixed::interop::Read> read = nullptr;
    FixedSlot<fixed::interop::Seek> seek = nullptr;
    FixedSlot<fixed::interop::SetLength> set_length = nullptr;
    FixedSlot<fixed::interop::Write> write = nullptr;
};

// One host class per interop facade. The entry points come first; binding
// stops at the first member the assembly lacks.
class PyInteropHost : public PyHostClassBase {
public:
    PyInteropListMembers list;
    PyInteropStreamMembers stream;
    FixedSlot<fixed::interop::MoveNext> move_next = nullptr;
    FixedSlot<fixed::interop::GetEnumerator> get_enumerator = nullptr;
    PyInteropCastMembers casts;

    enum Kind { Disposable, Iter, Iterable, ICol, IList, Array, ArrList, ColBase, RoColBase, Stream, KindCount };
    // The process-wide host of a facade, built on first use.
    static const PyInteropHost& get(Kind kind);

private:
    explicit PyInteropHost(Kind kind);
    template <class Key>
    bool bind(FixedSlot<Key>& slot) { return bind_fixed<Key>(slot); }
    bool bind_interface_casts();
    bool bind_class_casts();
    bool bind_members(Kind kind);
};

// Named singletons, as the wrapper code refers to them.
inline const PyInteropHost& PyHost_ph_Disposable() { return PyInteropHost::get(PyInteropHost::Disposable); }
inline const PyInteropHost& PyHost_ph_Iter() { return PyInteropHost::get(PyInteropHost::Iter); }
inline const PyInteropHost& PyHost_ph_Iterable() { return PyInteropHost::get(PyInteropHost::Iterable); }
inline const PyInteropHost& PyHost_ph_ICol() { return PyInteropHost::get(PyInteropHost::ICol); }
inline const PyInteropHost& PyHost_ph_IList() { return PyInteropHost::get(PyInteropHost::IList); }
inline const PyInteropHost& PyHost_ph_Array() { return PyInteropHost::get(PyInteropHost::Array); }
inline const PyInteropHost& PyHost_ph_ArrList() { return PyInteropHost::get(PyInteropHost::ArrList); }
inline const PyInteropHost& PyHost_ph_ColBase() { return PyInteropHost::get(PyInteropHost::ColBase); }
inline const PyInteropHost& PyHost_ph_RoColBase() { return PyInteropHost::get(PyInteropHost::RoColBase); }
inline const PyInteropHost& PyHost_ph_Stream() { return PyInteropHost::get(PyInteropHost::Stream); }
