// Turning .NET handles into Python objects, and the registry that finds the
// wrapper type of a .NET object at run time.
#pragma once

#include <Python.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "../../abi/records.h"

// The process-wide registry of wrapper types: .NET full type name to Python
// type, and two caches from the .NET-side type identifier. The registry does
// not own the types: they are static type objects that live as long as the
// process.
class PyWrpTypesMap {
public:
    static PyWrpTypesMap& get_instance();

    // The name map is written only while modules initialise (under the
    // import lock) and read without a lock afterwards.
    void add(const std::u16string& name, PyTypeObject* type);
    bool find(const std::u16string& name, PyTypeObject** type) const;

    // Strong cache: identifiers of types found in the name map.
    bool find(int64_t type_id, PyTypeObject** type);
    void add(int64_t type_id, PyTypeObject* type);

    // Weak cache: also remembers that an identifier has no wrapper type
    // (a stored null, handed out by find_weak with result true).
    bool find_weak(int64_t type_id, PyTypeObject** type);
    void add_weak(int64_t type_id, PyTypeObject* type);

    void reserve(size_t count);

private:
    PyWrpTypesMap();
    PyWrpTypesMap(const PyWrpTypesMap&) = delete;
    PyWrpTypesMap& operator=(const PyWrpTypesMap&) = delete;

    std::unordered_map<std::u16string, PyTypeObject*> m_names;
    std::unordered_map<int64_t, PyTypeObject*> m_strong;
    std::unordered_map<int64_t, PyTypeObject*> m_weak;
    std::mutex m_strong_mutex;
    std::mutex m_weak_mutex;
};

// UTF-8 convenience for registration code.
void fn_register_wrapper_type(const char* dotnet_name, PyTypeObject* type);

// The wrapper type of the object's runtime type, or null. A lookup raises
// nothing of its own; a Python error is pending afterwards only when .NET
// raised while naming the type, and the caller must fail then.
PyTypeObject* get_py_type_object_by_obj(ClrHandle handle, int64_t type_id);
PyTypeObject* get_py_type_weak_object_by_arg(const PyObjectOutArg* arg);

// Each returns a new reference, or null with an exception set. Every one
// takes over the handle: on failure the handle has been released.
PyObject* fn_conv_clr_clsobj_to_py_clsobj(ClrHandle handle, PyTypeObject* type);
PyObject* fn_conv_clr_vlarr_to_py_vlarr(const VariantArg* arg, PyTypeObject* ref_type, PyTypeObject* value_type);
PyObject* fn_conv_clr_ifcimpl_to_py_ifcimpl_wps(const PyCollectionArg* arg, PyTypeObject* interface_type);
PyObject* fn_conv_clr_btpobj_to_py_btpobj(const PyCollectionArg* arg, PyTypeObject* declared_type);
PyObject* fn_conv_clr_absobj_to_py_absobj(const PyCollectionArg* arg, PyTypeObject* declared_type);

// An interface-typed result: the registered runtime type when it lists the
// interface among its implicit interfaces, else the interface type itself
// (a value-type instance, kind 1, boxed first). The shared core of the
// interface result converters.
PyObject* fn_wrap_interface_result(ClrHandle handle, int64_t type_id, int32_t kind, PyTypeObject* interface_type);

extern "C" {
// Callbacks for .NET: wrap a handle of a System.Object value.
ClrPyObject fn_write_py_tpo(ClrHandle handle, int64_t type_id);
// 1 with *out the wrapper; 0 when no wrapper type fits (handle released, *out
// untouched, no error); -1 with an error and *out null (handle released).
int32_t fn_try_write_py_tpo(ClrHandle handle, int64_t type_id, ClrPyObject* out);
}

// Copies the handle of an object already known to be a wrapper; 1.
int fn_py_unknown_to_clr_unknown(PyObject* obj, ClrHandle* out);
PyObject* fn_py_return_none();
