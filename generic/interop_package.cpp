// The module zorvex.velto._skeinor._interop: the interop wrapper types,
// those of runtime/interop/ and the list and array wrappers of
// runtime/protocol/. It stands above both, and binds each type to its host
// kind for the layers below, which find a kind's type only through
// fn_interop_type_of.
#include "interop_package.h"

#include "../runtime/core/errors.h"
#include "../runtime/core/identifiers.h"
#include "../runtime/core/markers.h"
#include "../runtime/interop/buffer_view.h"
#include "../runtime/interop/interop_types.h"
#include "../runtime/protocol/list_wrappers.h"

namespace {

constexpr const char* kInteropName = "zorvex.velto._skeinor._interop";

PyMethodDef g_no_methods[] = {{nullptr, nullptr, 0, nullptr}};

PyModuleDef wrpPye_mlds_FFFFFF_interop_wrappers = {PyModuleDef_HEAD_INIT, kInteropName, nullptr, -1, g_no_methods,
                                                   nullptr, nullptr, nullptr, nullptr};

struct InteropEntry {
    const char* attribute;
    PyTypeObject* type;
    int kind;  // a PyInteropHost::Kind, -1 for a type of no host kind
    int interface_count;  // -1: no markers at all
    PyTypeObject* interfaces[3];
};

const InteropEntry* interop_entries(size_t* count) {
    static const InteropEntry entries[] = {
        {"_IDisposableWrapper", &wrpPye_tyds_idisposable, PyInteropHost::Disposable, 0, {}},
        {"_IterWrapper", &wrpPye_tyds_iter, PyInteropHost::Iter, 0, {}},
        {"_IterableWrapper", &wrpPye_tyds_iterable, PyInteropHost::Iterable, 0, {}},
        {"_IColWrapper", &wrpPye_tyds_icollection, PyInteropHost::ICol, 1, {&wrpPye_tyds_iterable}},
        {"_IListWrapper", &wrpPye_tyds_ilist, PyInteropHost::IList, 2, {&wrpPye_tyds_iterable, &wrpPye_tyds_icollection}},
        {"_RoColBaseWrapper", &wrpPye_tyds_rocolbase, PyInteropHost::RoColBase, 2, {&wrpPye_tyds_iterable, &wrpPye_tyds_icollection}},
        {"_ColBaseWrapper", &wrpPye_tyds_colbase, PyInteropHost::ColBase, 3,
         {&wrpPye_tyds_iterable, &wrpPye_tyds_icollection, &wrpPye_tyds_ilist}},
        {"_ArrayWrapper", &wrpPye_tyds_array, PyInteropHost::Array, 3, {&wrpPye_tyds_iterable, &wrpPye_tyds_icollection, &wrpPye_tyds_ilist}},
        {"_ArrListWrapper", &wrpPye_tyds_arrlist, PyInteropHost::ArrList, 3,
         {&wrpPye_tyds_iterable, &wrpPye_tyds_icollection, &wrpPye_tyds_ilist}},
        {"_ShlBufferView", &PyShlBufferView_Type, -1, -1, {}},
        {"_StreamWrapper", &wrpPye_tyds_stream, PyInteropHost::Stream, 1, {&wrpPye_tyds_idisposable}},
    };
    *count = sizeof entries / sizeof entries[0];
    return entries;
}

// Readies, marks and adds one type; false with the numbered error raised.
bool add_interop_type(PyObject* module, const InteropEntry& entry) {
    const char* name = entry.type->tp_name;
    if (PyType_Ready(entry.type) < 0) return PyShlErr_TypeInitializationInternalError(-1015, name), false;
    if (entry.interface_count >= 0) {
        if (entry.interface_count > 0) {
            if (!fn_set_any_ifcs_markattr(entry.type, PyWrpIdMarkattr_AdditionalInterfaces, entry.interface_count,
                                          entry.interfaces))
                return PyShlErr_TypeInitializationInternalError(-1017, name), false;
            if (!fn_set_any_ifcs_markattr(entry.type, PyWrpIdMarkattr_ImplicitInterfaces, entry.interface_count,
                                          entry.interfaces))
                return PyShlErr_TypeInitializationInternalError(-1018, name), false;
        }
        if (!fn_set_obj_type_host_markattr(entry.type))
            return PyShlErr_TypeInitializationInternalError(-1016, name), false;
        if (!fn_set_castable_type_markattr(entry.type, Py_None))
            return PyShlErr_TypeInitializationInternalError(-1021, name), false;
    }
    if (entry.kind >= 0) fn_interop_bind_type(static_cast<PyInteropHost::Kind>(entry.kind), entry.type);
    Py_INCREF(entry.type);
    if (PyModule_AddObject(module, entry.attribute, reinterpret_cast<PyObject*>(entry.type)) < 0) {
        Py_DECREF(entry.type);
        PyShlErr_TypeInitializationInternalError(-1014, kInteropName, name);
        return false;
    }
    return true;
}

}  // namespace

PyObject* wrpPye_mlit_FFFFFFFF_interop_wrappers() {
    PyObject* module = PyModule_Create2(&wrpPye_mlds_FFFFFF_interop_wrappers, 1013);
    if (!module) {
        PyShlErr_ModuleInitializationInternalError(-1003, kInteropName);
        return nullptr;
    }
    size_t count = 0;
    const InteropEntry* entries = interop_entries(&count);
    for (size_t i = 0; i < count; ++i)
        if (!add_interop_type(module, entries[i])) {
            Py_DECREF(module);
            return nullptr;
        }
    return module;
}
