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
    int32_t (*is_assignable_record)(const VariantArg*) = nullptr;
    int32_t (*is_assignable_handle)(ClrHandle) = nullptr;
    int32_t (*type_of)(ClrHandle* out) = nullptr;
    int32_t (*cast_to)(const VariantArg*, ClrHandle* out) = nullptr;
    int32_t (*reinterpret)(ClrHandle, ClrHandle* out) = nullptr;
    int32_t (*cast_as)(const VariantArg*, ClrHandle* out) = nullptr;
};

// Members of the collection, list, array and array-list facades; each host
// binds the ones its facade has.
struct PyInteropListMembers {
    int32_t (*sq_length)(ClrHandle) = nullptr;
    int32_t (*sq_contains)(ClrHandle, const VariantArg*) = nullptr;
    int32_t (*count_of)(ClrHandle, const VariantArg*) = nullptr;
    int32_t (*sq_getitem)(ClrHandle, int32_t, ClrPyObject* out) = nullptr;
    ClrPyObject (*sq_getitem_nocheck)(ClrHandle, int32_t) = nullptr;
    int32_t (*sq_setitem)(ClrHandle, int32_t, const VariantArg*) = nullptr;
    int32_t (*sq_setitem_nocheck)(ClrHandle, int32_t, const VariantArg*) = nullptr;
    int32_t (*add)(ClrHandle, const VariantArg*) = nullptr;
    int32_t (*insert)(ClrHandle, int32_t, const VariantArg*) = nullptr;
    int32_t (*remove)(ClrHandle, const VariantArg*) = nullptr;
    int32_t (*remove_at)(ClrHandle, int32_t) = nullptr;
    int32_t (*pop)(ClrHandle, int32_t given, int32_t index, ClrPyObject* out) = nullptr;
    int32_t (*clear)(ClrHandle) = nullptr;
    int32_t (*sq_inplaceconcat)(ClrHandle, const VariantArg*) = nullptr;
    int32_t (*sq_inplacerepeat)(ClrHandle, int32_t) = nullptr;
    int32_t (*mp_set_items)(ClrHandle, const VariantArg*, int32_t start, int32_t count, int32_t step) = nullptr;
    int32_t (*mp_remove_items)(ClrHandle, int32_t start, int32_t count, int32_t step) = nullptr;
    int32_t (*reverse)(ClrHandle) = nullptr;
    int32_t (*sort)(ClrHandle, int32_t reverse) = nullptr;
    int32_t (*index_by)(ClrHandle, int32_t has_start, int32_t start, int32_t has_stop, int32_t stop,
                        const VariantArg*) = nullptr;
    int32_t (*ensure_capacity)(ClrHandle, int32_t) = nullptr;
    ClrHandle (*create_instance_from_py_list)(ClrPyObject) = nullptr;
    ClrHandle (*create_instance_from_py_sequence)(ClrPyObject) = nullptr;
    ClrHandle (*create_instance_from_py_iterable)(ClrPyObject) = nullptr;
};

// Members of the stream facade.
struct PyInteropStreamMembers {
    int32_t (*can_read)(ClrHandle) = nullptr;
    int32_t (*can_seek)(ClrHandle) = nullptr;
    int32_t (*can_write)(ClrHandle) = nullptr;
    int64_t (*length)(ClrHandle) = nullptr;
    int64_t (*position)(ClrHandle) = nullptr;
    int32_t (*close)(ClrHandle) = nullptr;
    int32_t (*flush)(ClrHandle) = nullptr;
    int32_t (*read)(ClrHandle, uint8_t*, int32_t) = nullptr;
    int64_t (*seek)(ClrHandle, int64_t, int32_t) = nullptr;
    int64_t (*set_length)(ClrHandle, int32_t use_position, int64_t) = nullptr;
    int32_t (*write)(ClrHandle, const uint8_t*, int32_t) = nullptr;
};

// One host class per interop facade. The entry points come first; binding
// stops at the first member the assembly lacks.
class PyInteropHost : public PyHostClassBase {
public:
    PyInteropListMembers list;
    PyInteropStreamMembers stream;
    int32_t (*move_next)(ClrHandle, ClrPyObject* out) = nullptr;
    int32_t (*get_enumerator)(ClrHandle, PyObjectOutArg* out) = nullptr;
    PyInteropCastMembers casts;

    enum Kind { Disposable, Iter, Iterable, ICol, IList, Array, ArrList, ColBase, RoColBase, Stream, KindCount };
    // The process-wide host of a facade, built on first use.
    static const PyInteropHost& get(Kind kind);

private:
    explicit PyInteropHost(Kind kind);
    template <typename F>
    bool bind(const char* member, F& slot) { return set_method_ptr(member, slot); }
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
