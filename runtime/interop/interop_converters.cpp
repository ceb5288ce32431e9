// Argument converters of the parameters whose .NET type is one of the
// interop interfaces or classes: wrapped .NET objects by handle, fitting
// Python objects handed over unchanged (kinds 2 and 3).
#include <Python.h>

#include "../objects/handle_args.h"
#include "../core/identifiers.h"
#include "../core/imports.h"
#include "interop_types.h"
#include "interop_validity.h"
#include "../core/markers.h"
#include "../objects/object_base.h"

namespace {

using Kind = PyInteropHost::Kind;

void set(VariantArg* out, int32_t kind, void* value) {
    out->kind = kind;
    out->value = value;
}

int refuse(const char* format, PyObject* object) {
    PyErr_Format(PyExc_TypeError, format, Py_TYPE(object)->tp_name);
    return 0;
}

bool has_sequence_length(PyObject* object) {
    PySequenceMethods* sequence = Py_TYPE(object)->tp_as_sequence;
    return sequence && sequence->sq_length;
}

// The .NET-object steps shared by the interface converters: 1 accepted,
// 0 not a .NET object of the interface, -1 failed with an error.
int interface_object(PyObject* object, VariantArg* out, Kind kind) {
    PyTypeObject* interface_type = fn_interop_type_of(kind);
    if (object == Py_None) {
        set(out, 0, nullptr);
        return 1;
    }
    if (Py_TYPE(object) == interface_type) {
        set(out, 0, fn_handle_of(object));
        return 1;
    }
    destructor dealloc = Py_TYPE(object)->tp_dealloc;
    bool object_wrapper = dealloc == wrapClrObject_tp_dealloc;
    bool value_wrapper = dealloc == wrapClrStruct_tp_dealloc;
    if ((object_wrapper || value_wrapper) && fn_contains_additional_ifc_markattr(object, interface_type)) {
        set(out, value_wrapper ? 1 : 0, fn_handle_of(object));
        return 1;
    }
    if (!fn_conv_py_obj_to_clr_gen_not_null_handle(object, out)) return 0;
    if (fn_interop_invalidate(kind)) return -1;
    int32_t assignable = PyInteropHost::get(kind).casts.is_assignable_record(out);
    // A refusal replaces whatever the assignability call left behind.
    if (!assignable) return 2;
    return PyErr_Occurred() ? -1 : 1;
}

// The steps shared by the class converters (arrays, array lists,
// collection bases, streams): 1 accepted, 0 not a .NET object, -1 failed,
// 2 a .NET object .NET does not accept.
int class_object(PyObject* object, VariantArg* out, Kind kind) {
    if (object == Py_None) {
        set(out, 0, nullptr);
        return 1;
    }
    if (PyObject_TypeCheck(object, fn_interop_type_of(kind))) {
        set(out, 0, fn_handle_of(object));
        return 1;
    }
    ClrHandle handle = nullptr;
    if (!fn_conv_py_obj_to_clr_refobj_not_null_handle(object, &handle)) return 0;
    if (fn_interop_invalidate(kind)) return -1;
    int32_t assignable = PyInteropHost::get(kind).casts.is_assignable_handle(handle);
    if (!assignable) return 2;
    if (PyErr_Occurred()) return -1;
    set(out, 0, handle);
    return 1;
}

// Python lists as kind 2, other sized sequences as kind 3.
bool list_or_sequence(PyObject* object, VariantArg* out) {
    if (PyList_Check(object)) {
        set(out, 2, object);
        return true;
    }
    if (PySequence_Check(object) && has_sequence_length(object)) {
        set(out, 3, object);
        return true;
    }
    return false;
}

// Python objects that fit an interface are handed over unchanged, as kind 2.
bool as_is_if(bool fits, PyObject* object, VariantArg* out) {
    if (fits) set(out, 2, object);
    return fits;
}

bool no_python_object(PyObject*, VariantArg*) { return false; }

bool python_iterator(PyObject* object, VariantArg* out) { return as_is_if(PyIter_Check(object), object, out); }

bool python_iterable(PyObject* object, VariantArg* out) { return as_is_if(PyShlObject_HasIter(object), object, out); }

bool python_collection(PyObject* object, VariantArg* out) {
    return as_is_if(PyShlObject_HasLength(object) && PyShlObject_HasIter(object), object, out);
}

// A .NET object of the interface first; only what is no .NET object at all
// may then pass as the Python object `python_object` takes.
int interface_converter(PyObject* object, VariantArg* out, Kind kind,
                        bool (*python_object)(PyObject*, VariantArg*), const char* message) {
    int state = interface_object(object, out, kind);
    if (state == 1) return 1;
    if (state == 0 && python_object(object, out)) return 1;
    return state < 0 ? 0 : refuse(message, object);
}

int class_converter(PyObject* object, VariantArg* out, Kind kind, const char* message) {
    int state = class_object(object, out, kind);
    if (state == 1) return 1;
    if (state < 0) return 0;
    if (state == 0 && list_or_sequence(object, out)) return 1;
    return refuse(message, object);
}

// 1 an instance, 0 not, -1 failed.
int instance_of(PyObject* object, const char* module_name, PyObject* class_name) {
    PyObject* type = PyShImport_ImportType(module_name, class_name);
    if (!type) return -1;
    int state = PyObject_IsInstance(object, type);
    Py_DECREF(type);
    return state;
}

}  // namespace

int wrpPye_conv_py_to_clr_idisposable(PyObject* object, VariantArg* out) {
    return interface_converter(object, out, PyInteropHost::Disposable, no_python_object,
                               "can't build IDisposable value from '%s'");
}

int wrpPye_conv_py_to_clr_iter(PyObject* object, VariantArg* out) {
    return interface_converter(object, out, PyInteropHost::Iter, python_iterator,
                               "can't build IEnumerator value from '%s'");
}

int wrpPye_conv_py_to_clr_iterable(PyObject* object, VariantArg* out) {
    return interface_converter(object, out, PyInteropHost::Iterable, python_iterable,
                               "can't build IEnumerable value from '%s'");
}

int wrpPye_conv_py_to_clr_icollection(PyObject* object, VariantArg* out) {
    return interface_converter(object, out, PyInteropHost::ICol, python_collection,
                               "can't build List value from '%s'");
}

int wrpPye_conv_py_to_clr_ilist(PyObject* object, VariantArg* out) {
    return interface_converter(object, out, PyInteropHost::IList, list_or_sequence,
                               "can't build List value from '%s'");
}

int wrpPye_conv_py_to_clr_array(PyObject* object, VariantArg* out) {
    return class_converter(object, out, PyInteropHost::Array, "can't build Array value from '%s'");
}

int wrpPye_conv_py_to_clr_arrlist(PyObject* object, VariantArg* out) {
    return class_converter(object, out, PyInteropHost::ArrList, "can't build ArrayList value from '%s'");
}

int wrpPye_conv_py_to_clr_colbase(PyObject* object, VariantArg* out) {
    return class_converter(object, out, PyInteropHost::ColBase, "can't build CollectionBase value from '%s'");
}

int wrpPye_conv_py_to_clr_rocolbase(PyObject* object, VariantArg* out) {
    return class_converter(object, out, PyInteropHost::RoColBase,
                           "can't build ReadOnlyCollectionBase value from '%s'");
}

int wrpPye_conv_py_to_clr_stream(PyObject* object, VariantArg* out) {
    const char* message = "can't build Stream from '%s'";
    int state = class_object(object, out, PyInteropHost::Stream);
    if (state == 1) return 1;
    if (state < 0) return 0;
    if (state == 2) return refuse(message, object);
    // The sibling package is imported only for values that are neither raw
    // nor buffered io streams.
    struct Candidate {
        const char* module_name;
        PyObject* class_name;
    } candidates[] = {{"io", PyWrpIdTypeName_RawIOBase},
                      {"io", PyWrpIdTypeName_BufferedIOBase},
                      {"zorvex.pybase", PyWrpIdTypeName_BytesAsStream}};
    for (const Candidate& candidate : candidates) {
        int is_instance = instance_of(object, candidate.module_name, candidate.class_name);
        if (is_instance < 0) return 0;
        if (is_instance) {
            set(out, 2, object);
            return 1;
        }
    }
    return refuse(message, object);
}
