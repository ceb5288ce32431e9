// Descriptors and the method object for classes that cannot use static
// method and property tables: enumerations, built at run time as enum
// subclasses, and static classes, whose static properties are read on the
// class itself.
#pragma once

#include <Python.h>

// "zorvex.velto._FieldDescrType", "._InstanceMethodDescrType",
// "._StaticMethodDescrType", "._MixMethodDescrType", "._MethodObjectType".
extern PyTypeObject PyShFieldDescrType;
extern PyTypeObject PyShInstanceMethodDescrType;
extern PyTypeObject PyShStaticMethodDescrType;
extern PyTypeObject PyShMixMethodDescrType;
extern PyTypeObject PyShCMethodType;

struct PyShFieldDescrObject {
    PyObject_HEAD
    PyTypeObject* owner;    // strong
    PyGetSetDef* property;  // static storage
};

struct PyShInstanceMethodDescrObject {
    PyObject_HEAD
    PyTypeObject* owner;
    PyMethodDef* method;
};

struct PyShStaticMethodDescrObject {
    PyObject_HEAD
    PyTypeObject* owner;
    PyMethodDef* method;
    PyObject* method_object;  // made once, handed out on every read
};

struct PyShMixMethodDescrObject {
    PyObject_HEAD
    PyTypeObject* owner;
    PyObject* static_method_object;
    PyMethodDef* instance_method;
};

// Which call routine a method object uses; chosen when it is made.
enum PyShCMethodRoutine : int {
    kNoArgsBound,
    kOneArgBound,
    kGeneralBound,
    kNoArgsUnbound,
    kOneArgUnbound,
    kGeneralUnbound,
};

struct PyShCMethodObject {
    PyObject_HEAD
    PyMethodDef* method;
    PyObject* self;  // strong; null for static and unbound methods
    PyObject* weakrefs;
    PyTypeObject* owner;
    PyShCMethodRoutine routine;
};

// Constructors for generated code: a new reference, or null with an error.
// The definitions must outlive the objects.
PyObject* PyShDescr_NewStaticField(PyTypeObject* owner, PyGetSetDef* property);
PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* owner, PyMethodDef* method);
PyObject* PyShDescr_NewStaticMethod(PyTypeObject* owner, PyMethodDef* method);
PyObject* PyShDescr_NewMixedMethod(PyTypeObject* owner, PyMethodDef* static_method, PyMethodDef* instance_method);
PyObject* PyShCMethod_New(PyTypeObject* owner, PyMethodDef* method, PyObject* self);

// Readies all five types; -1 with an error.
int fn_ready_descriptor_types();
// What the root module-init does: adds _FieldDescrType and _MixMethodDescrType
// to the module and readies the other three; -1 with the -1015 type
// initialisation error.
int fn_add_descriptor_types(PyObject* module);
