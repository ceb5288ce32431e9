// The method object that the descriptors hand out: a native method function,
// bound to an object or not, whose arity is checked by a call routine chosen
// once when the object is made.
#include <cstddef>

#include "descriptors.h"

namespace {

const char* name_of(const PyShCMethodObject* m) { return m->method->ml_name; }

PyShCMethodRoutine routine_for(const PyMethodDef* method, bool has_self) {
    bool bound = has_self || (method->ml_flags & METH_STATIC);
    if (method->ml_flags & METH_NOARGS) return bound ? kNoArgsBound : kNoArgsUnbound;
    if (method->ml_flags & METH_O) return bound ? kOneArgBound : kOneArgUnbound;
    return bound ? kGeneralBound : kGeneralUnbound;
}

bool has_keywords(PyObject* kwargs) { return kwargs && PyDict_Check(kwargs) && PyDict_GET_SIZE(kwargs) > 0; }

bool refuse_keywords(const PyShCMethodObject* m, PyObject* kwargs) {
    if (!has_keywords(kwargs)) return false;
    PyErr_Format(PyExc_TypeError, "%.200s() takes no keyword arguments", name_of(m));
    return true;
}

bool refuse_count(const PyShCMethodObject* m, Py_ssize_t given, Py_ssize_t wanted) {
    if (given == wanted) return false;
    if (wanted == 0)
        PyErr_Format(PyExc_TypeError, "%.200s() takes no arguments (%zd given)", name_of(m), given);
    else
        PyErr_Format(PyExc_TypeError, "%.200s() takes exactly one argument (%zd given)", name_of(m), given);
    return true;
}

// Functions with keywords get them; the others must not be given any, or
// the keywords would be dropped without a word.
PyObject* call_general(const PyShCMethodObject* m, PyObject* self, PyObject* args, PyObject* kwargs) {
    if (m->method->ml_flags & METH_KEYWORDS) {
        auto fn = reinterpret_cast<PyCFunctionWithKeywords>(reinterpret_cast<void (*)()>(m->method->ml_meth));
        return fn(self, args, has_keywords(kwargs) ? kwargs : nullptr);
    }
    if (refuse_keywords(m, kwargs)) return nullptr;
    return m->method->ml_meth(self, args);
}

// The first positional argument of an unbound call, checked as self.
PyObject* unbound_self(const PyShCMethodObject* m, PyObject* args) {
    if (PyTuple_GET_SIZE(args) == 0) {
        PyErr_Format(PyExc_TypeError, "unbound method %.200s() needs a 'self' argument", name_of(m));
        return nullptr;
    }
    PyObject* self = PyTuple_GET_ITEM(args, 0);
    if (!PyObject_TypeCheck(self, m->owner)) {
        PyErr_Format(PyExc_TypeError, "descriptor '%s' for '%.100s' objects doesn't apply to a '%.100s' object",
                     name_of(m), m->owner->tp_name, Py_TYPE(self)->tp_name);
        return nullptr;
    }
    return self;
}

PyObject* call_unbound(const PyShCMethodObject* m, PyObject* args, PyObject* kwargs) {
    PyObject* self = unbound_self(m, args);
    if (!self) return nullptr;
    Py_ssize_t rest = PyTuple_GET_SIZE(args) - 1;
    switch (m->routine) {
        case kNoArgsUnbound:
            if (refuse_count(m, rest, 0) || refuse_keywords(m, kwargs)) return nullptr;
            return m->method->ml_meth(self, nullptr);
        case kOneArgUnbound:
            if (refuse_count(m, rest, 1) || refuse_keywords(m, kwargs)) return nullptr;
            return m->method->ml_meth(self, PyTuple_GET_ITEM(args, 1));
        default: {
            PyObject* remaining = PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args));
            if (!remaining) return nullptr;
            PyObject* result = call_general(m, self, remaining, kwargs);
            Py_DECREF(remaining);
            return result;
        }
    }
}

PyObject* method_call(PyObject* object, PyObject* args, PyObject* kwargs) {
    auto* m = reinterpret_cast<PyShCMethodObject*>(object);
    Py_ssize_t count = PyTuple_GET_SIZE(args);
    switch (m->routine) {
        case kNoArgsBound:
            if (refuse_count(m, count, 0) || refuse_keywords(m, kwargs)) return nullptr;
            return m->method->ml_meth(m->self, args);
        case kOneArgBound:
            if (refuse_count(m, count, 1) || refuse_keywords(m, kwargs)) return nullptr;
            return m->method->ml_meth(m->self, PyTuple_GET_ITEM(args, 0));
        case kGeneralBound:
            return call_general(m, m->self, args, kwargs);
        default:
            return call_unbound(m, args, kwargs);
    }
}

PyObject* method_repr(PyObject* object) {
    auto* m = reinterpret_cast<PyShCMethodObject*>(object);
    if (m->self)
        return PyUnicode_FromFormat("<extension method %s of %s object at %p>", name_of(m),
                                    Py_TYPE(m->self)->tp_name, m->self);
    return PyUnicode_FromFormat("<extension method %s of %s objects>", name_of(m), m->owner->tp_name);
}

Py_hash_t pointer_hash(const void* pointer) {
    if (!pointer) return 0;
    size_t bits = reinterpret_cast<size_t>(pointer);
    bits = (bits >> 4) | (bits << (8 * sizeof(size_t) - 4));
    Py_hash_t hash = static_cast<Py_hash_t>(bits);
    return hash == -1 ? -2 : hash;
}

Py_hash_t method_hash(PyObject* object) {
    auto* m = reinterpret_cast<PyShCMethodObject*>(object);
    Py_hash_t hash = pointer_hash(m->self) ^ pointer_hash(reinterpret_cast<const void*>(m->method->ml_meth));
    return hash == -1 ? -2 : hash;
}

PyObject* method_richcompare(PyObject* a, PyObject* b, int op) {
    if ((op != Py_EQ && op != Py_NE) || Py_TYPE(a) != &PyShCMethodType || Py_TYPE(b) != &PyShCMethodType)
        Py_RETURN_NOTIMPLEMENTED;
    auto* x = reinterpret_cast<PyShCMethodObject*>(a);
    auto* y = reinterpret_cast<PyShCMethodObject*>(b);
    bool equal = x->self == y->self && x->method->ml_meth == y->method->ml_meth;
    return PyBool_FromLong(equal == (op == Py_EQ));
}

int method_traverse(PyObject* object, visitproc visit, void* arg) {
    auto* m = reinterpret_cast<PyShCMethodObject*>(object);
    Py_VISIT(m->owner);
    Py_VISIT(m->self);
    return 0;
}

void method_dealloc(PyObject* object) {
    auto* m = reinterpret_cast<PyShCMethodObject*>(object);
    PyObject_GC_UnTrack(object);
    if (m->weakrefs) PyObject_ClearWeakRefs(object);
    Py_XDECREF(m->owner);
    Py_XDECREF(m->self);
    PyObject_GC_Del(object);
}

PyObject* method_doc(PyObject* object, void*) {
    const char* doc = reinterpret_cast<PyShCMethodObject*>(object)->method->ml_doc;
    if (doc && *doc) return PyUnicode_FromString(doc);
    Py_RETURN_NONE;
}

PyGetSetDef method_getset[] = {{"__doc__", method_doc, nullptr, nullptr, nullptr},
                               {nullptr, nullptr, nullptr, nullptr, nullptr}};

}  // namespace

PyTypeObject PyShCMethodType = [] {
    PyTypeObject t = {PyVarObject_HEAD_INIT(nullptr, 0)};
    t.tp_name = "zorvex.velto._MethodObjectType";
    t.tp_basicsize = sizeof(PyShCMethodObject);
    t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_HAVE_GC;
    t.tp_dealloc = method_dealloc;
    t.tp_repr = method_repr;
    t.tp_hash = method_hash;
    t.tp_call = method_call;
    t.tp_traverse = method_traverse;
    t.tp_richcompare = method_richcompare;
    t.tp_weaklistoffset = offsetof(PyShCMethodObject, weakrefs);
    t.tp_getset = method_getset;
    return t;
}();

PyObject* PyShCMethod_New(PyTypeObject* owner, PyMethodDef* method, PyObject* self) {
    if (PyType_Ready(&PyShCMethodType) < 0) return nullptr;
    auto* m = PyObject_GC_New(PyShCMethodObject, &PyShCMethodType);
    if (!m) return nullptr;
    m->method = method;
    Py_XINCREF(self);
    m->self = self;
    m->weakrefs = nullptr;
    Py_XINCREF(owner);
    m->owner = owner;
    m->routine = routine_for(method, self != nullptr);
    PyObject_GC_Track(m);
    return reinterpret_cast<PyObject*>(m);
}
