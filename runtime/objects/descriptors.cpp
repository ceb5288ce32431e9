// Static-property, instance-method, static-method and mixed descriptors.
#include "descriptors.h"

#include "../core/errors.h"
#include "../core/imports.h"

namespace {

PyObject* doc_text(const char* doc) {
    if (doc && *doc) return PyUnicode_FromString(doc);
    Py_RETURN_NONE;
}

// A read on the class passes no object; the owner must then be a type. A
// direct __get__(obj) call passes no owner: the object's type stands in.
PyTypeObject* owner_type(const char* name, PyObject* obj, PyObject* owner) {
    if (!owner && obj) owner = reinterpret_cast<PyObject*>(Py_TYPE(obj));
    if (owner && PyType_Check(owner)) return reinterpret_cast<PyTypeObject*>(owner);
    PyErr_Format(PyExc_TypeError, "descriptor '%s' needs a type, not '%s', as arg 2", name,
                 owner ? Py_TYPE(owner)->tp_name : "NoneType");
    return nullptr;
}

PyObject* bind_to(PyTypeObject* owner, PyMethodDef* method, PyObject* obj) {
    if (!PyObject_TypeCheck(obj, owner)) {
        PyErr_Format(PyExc_TypeError, "descriptor '%s' for '%.100s' objects doesn't apply to a '%.100s' object",
                     method->ml_name, owner->tp_name, Py_TYPE(obj)->tp_name);
        return nullptr;
    }
    return PyShCMethod_New(owner, method, obj);
}

PyObject* new_reference(PyObject* obj) {
    Py_INCREF(obj);
    return obj;
}

// ---- static property ------------------------------------------------------
PyShFieldDescrObject* as_field(PyObject* o) { return reinterpret_cast<PyShFieldDescrObject*>(o); }

PyObject* field_get(PyObject* self, PyObject* obj, PyObject* owner) {
    PyGetSetDef* property = as_field(self)->property;
    if (!owner_type(property->name, obj, owner)) return nullptr;
    if (!property->get) {
        PyErr_Format(PyExc_AttributeError, "attribute '%s' of '%.100s' objects is not readable", property->name,
                     as_field(self)->owner->tp_name);
        return nullptr;
    }
    return property->get(nullptr, property->closure);
}

PyObject* field_repr(PyObject* self) {
    return PyUnicode_FromFormat("<attribute '%s' of '%s' objects>", as_field(self)->property->name,
                                as_field(self)->owner->tp_name);
}

PyObject* field_doc(PyObject* self, void*) { return doc_text(as_field(self)->property->doc); }

// ---- instance method -------------------------------------------------------
PyShInstanceMethodDescrObject* as_instance(PyObject* o) { return reinterpret_cast<PyShInstanceMethodDescrObject*>(o); }

PyObject* instance_get(PyObject* self, PyObject* obj, PyObject* owner) {
    auto* d = as_instance(self);
    if (obj) return bind_to(d->owner, d->method, obj);
    if (!owner_type(d->method->ml_name, obj, owner)) return nullptr;
    return PyShCMethod_New(d->owner, d->method, nullptr);
}

PyObject* instance_repr(PyObject* self) {
    return PyUnicode_FromFormat("<method '%s' of '%s' objects>", as_instance(self)->method->ml_name,
                                as_instance(self)->owner->tp_name);
}

PyObject* instance_doc(PyObject* self, void*) { return doc_text(as_instance(self)->method->ml_doc); }

// ---- static method ---------------------------------------------------------
PyShStaticMethodDescrObject* as_static(PyObject* o) { return reinterpret_cast<PyShStaticMethodDescrObject*>(o); }

PyObject* static_get(PyObject* self, PyObject* obj, PyObject* owner) {
    auto* d = as_static(self);
    if (!owner_type(d->method->ml_name, obj, owner)) return nullptr;
    return new_reference(d->method_object);
}

PyObject* static_repr(PyObject* self) {
    return PyUnicode_FromFormat("<method '%s' of '%s' objects>", as_static(self)->method->ml_name,
                                as_static(self)->owner->tp_name);
}

PyObject* static_doc(PyObject* self, void*) { return doc_text(as_static(self)->method->ml_doc); }

// ---- mixed method ----------------------------------------------------------
PyShMixMethodDescrObject* as_mix(PyObject* o) { return reinterpret_cast<PyShMixMethodDescrObject*>(o); }

PyObject* mix_get(PyObject* self, PyObject* obj, PyObject* owner) {
    auto* d = as_mix(self);
    if (obj) return bind_to(d->owner, d->instance_method, obj);
    if (!owner_type(d->instance_method->ml_name, obj, owner)) return nullptr;
    return new_reference(d->static_method_object);
}

PyObject* mix_repr(PyObject* self) {
    return PyUnicode_FromFormat("<method '%s' of '%s' objects>", as_mix(self)->instance_method->ml_name,
                                as_mix(self)->owner->tp_name);
}

PyObject* mix_doc(PyObject* self, void*) { return doc_text(as_mix(self)->instance_method->ml_doc); }

// ---- shared slots ----------------------------------------------------------
// Every descriptor record starts with the header and the owning type; the
// two with a method object keep it where their layouts say.
template <typename Record>
PyObject** held_method_object(Record*) { return nullptr; }
template <>
PyObject** held_method_object(PyShStaticMethodDescrObject* d) { return &d->method_object; }
template <>
PyObject** held_method_object(PyShMixMethodDescrObject* d) { return &d->static_method_object; }

template <typename Record>
int descr_traverse(PyObject* self, visitproc visit, void* arg) {
    auto* d = reinterpret_cast<Record*>(self);
    Py_VISIT(d->owner);
    if (PyObject** held = held_method_object(d)) Py_VISIT(*held);
    return 0;
}

template <typename Record>
void descr_dealloc(PyObject* self) {
    auto* d = reinterpret_cast<Record*>(self);
    PyObject_GC_UnTrack(self);
    Py_XDECREF(d->owner);
    if (PyObject** held = held_method_object(d)) Py_XDECREF(*held);
    PyObject_GC_Del(self);
}

template <typename Record>
PyTypeObject descriptor_type(const char* name, descrgetfunc get, reprfunc repr, PyGetSetDef* getset) {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = name;
    t.tp_basicsize = sizeof(Record);
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
    t.tp_dealloc = descr_dealloc<Record>;
    t.tp_repr = repr;
    t.tp_traverse = descr_traverse<Record>;
    t.tp_getset = getset;
    t.tp_descr_get = get;
    return t;
}

PyGetSetDef field_getset[] = {{"__doc__", field_doc, nullptr, nullptr, nullptr}, {}};
PyGetSetDef instance_getset[] = {{"__doc__", instance_doc, nullptr, nullptr, nullptr}, {}};
PyGetSetDef static_getset[] = {{"__doc__", static_doc, nullptr, nullptr, nullptr}, {}};
PyGetSetDef mix_getset[] = {{"__doc__", mix_doc, nullptr, nullptr, nullptr}, {}};

// A new descriptor with its owning type; untracked until it is complete.
template <typename Record>
Record* new_descriptor(PyTypeObject* type, PyTypeObject* owner) {
    if (PyType_Ready(type) < 0) return nullptr;
    Record* d = PyObject_GC_New(Record, type);
    if (!d) return nullptr;
    Py_INCREF(owner);
    d->owner = owner;
    if (PyObject** held = held_method_object(d)) *held = nullptr;
    return d;
}

template <typename Record>
PyObject* finished(Record* d) {
    PyObject_GC_Track(d);
    return reinterpret_cast<PyObject*>(d);
}

// The method object of a static definition, or null after releasing the
// half-made descriptor.
template <typename Record>
bool make_static_method_object(Record* d, PyTypeObject* owner, PyMethodDef* method) {
    *held_method_object(d) = PyShCMethod_New(owner, method, nullptr);
    if (*held_method_object(d)) return true;
    Py_DECREF(reinterpret_cast<PyObject*>(d));
    return false;
}

}  // namespace

PyTypeObject PyShFieldDescrType = descriptor_type<PyShFieldDescrObject>(
    "zorvex.velto._FieldDescrType", field_get, field_repr, field_getset);
PyTypeObject PyShInstanceMethodDescrType = descriptor_type<PyShInstanceMethodDescrObject>(
    "zorvex.velto._InstanceMethodDescrType", instance_get, instance_repr, instance_getset);
PyTypeObject PyShStaticMethodDescrType = descriptor_type<PyShStaticMethodDescrObject>(
    "zorvex.velto._StaticMethodDescrType", static_get, static_repr, static_getset);
PyTypeObject PyShMixMethodDescrType = descriptor_type<PyShMixMethodDescrObject>(
    "zorvex.velto._MixMethodDescrType", mix_get, mix_repr, mix_getset);

PyObject* PyShDescr_NewStaticField(PyTypeObject* owner, PyGetSetDef* property) {
    auto* d = new_descriptor<PyShFieldDescrObject>(&PyShFieldDescrType, owner);
    if (!d) return nullptr;
    d->property = property;
    return finished(d);
}

PyObject* PyShDescr_NewInstanceMethod(PyTypeObject* owner, PyMethodDef* method) {
    auto* d = new_descriptor<PyShInstanceMethodDescrObject>(&PyShInstanceMethodDescrType, owner);
    if (!d) return nullptr;
    d->method = method;
    return finished(d);
}

PyObject* PyShDescr_NewStaticMethod(PyTypeObject* owner, PyMethodDef* method) {
    auto* d = new_descriptor<PyShStaticMethodDescrObject>(&PyShStaticMethodDescrType, owner);
    if (!d) return nullptr;
    d->method = method;
    if (!make_static_method_object(d, owner, method)) return nullptr;
    return finished(d);
}

PyObject* PyShDescr_NewMixedMethod(PyTypeObject* owner, PyMethodDef* static_method, PyMethodDef* instance_method) {
    auto* d = new_descriptor<PyShMixMethodDescrObject>(&PyShMixMethodDescrType, owner);
    if (!d) return nullptr;
    d->instance_method = instance_method;
    if (!make_static_method_object(d, owner, static_method)) return nullptr;
    return finished(d);
}

int fn_ready_descriptor_types() {
    PyTypeObject* types[] = {&PyShFieldDescrType, &PyShMixMethodDescrType, &PyShInstanceMethodDescrType,
                             &PyShStaticMethodDescrType, &PyShCMethodType};
    for (PyTypeObject* type : types)
        if (PyType_Ready(type) < 0) return -1;
    return 0;
}

int fn_add_descriptor_types(PyObject* module) {
    if (PyShModule_AddType(module, &PyShFieldDescrType, "_FieldDescrType") < 0 ||
        PyShModule_AddType(module, &PyShMixMethodDescrType, "_MixMethodDescrType") < 0)
        return -1;
    PyTypeObject* unpublished[] = {&PyShInstanceMethodDescrType, &PyShStaticMethodDescrType, &PyShCMethodType};
    for (PyTypeObject* type : unpublished) {
        if (PyType_Ready(type) < 0) {
            PyShlErr_TypeInitializationInternalError(-1015, type->tp_name);
            return -1;
        }
    }
    return 0;
}
