// The small argument forms that generated wrappers combine with the value
// converters: by-reference lists, nullable values and System.Version tuples,
// and the holders that release what an argument borrowed once the call is
// over.
#pragma once

#include <Python.h>

#include "../../abi/records.h"

// The O& converter form: (object, address of the slot); 1, or 0 with an error.
typedef int (*PyArgConverter)(PyObject* obj, void* data);

// A ref/out parameter, given as a list of zero or one element.
struct PyParamByRef {
    PyObject* list = nullptr;  // borrowed
    PyArgConverter converter = nullptr;
    void* data = nullptr;      // holds the default until element 0 converts
};

// data is a PyParamByRef*.
int fn_conv_py_parbyref_to_clr_parbyref(PyObject* obj, void* data);
// Puts the out-value into the by-reference list. 0 consumes value; -1 with
// an error leaves it with the caller.
int fn_push_parbyref_outvalue(PyObject* list, PyObject* value);
// Puts the out-values of all by-reference parameters of one call into their
// lists, all or none: every list that has to grow gets its slot first, so a
// failure leaves every list as the caller gave it. 0 consumes the values; -1
// with an error leaves them all with the caller.
int fn_push_parbyref_outvalues(PyParamByRef* const* refs, PyObject* const* values, int count);

// A nullable parameter: None means no value.
struct PyNullableArg {
    int32_t has_value = 0;
    PyArgConverter converter = nullptr;
    void* data = nullptr;
};

// data is a PyNullableArg*.
int fn_conv_py_nullable_to_clr_nullable(PyObject* obj, void* data);

// data is a PySysVersionArg*: None, or a tuple of 2 to 4 non-negative ints
// that each fit a signed 32-bit part (larger ones: OverflowError).
int fn_conv_py_tuple_to_clr_version(PyObject* obj, void* data);
PyObject* fn_conv_clr_version_to_py_tuple(const PySysVersionArg* version);

// A value slot and a temporary Python object made while building an
// argument, kept alive for as long as .NET may use it.
struct PyInterimArgBuilder {
    uint64_t value = 0;
    PyObject* temporary = nullptr;  // owned

    PyInterimArgBuilder() = default;
    PyInterimArgBuilder(const PyInterimArgBuilder&) = delete;
    PyInterimArgBuilder& operator=(const PyInterimArgBuilder&) = delete;
    ~PyInterimArgBuilder() { Py_XDECREF(temporary); }
};

// N owned references that a method hands back one by one: the slots below
// the hand-over count have been given away, the rest are released when the
// stack goes.
template <int N>
class PyTrPyObjStack {
public:
    PyTrPyObjStack() = default;
    PyTrPyObjStack(const PyTrPyObjStack&) = delete;
    PyTrPyObjStack& operator=(const PyTrPyObjStack&) = delete;
    ~PyTrPyObjStack() {
        for (int i = m_handed; i < N; ++i) Py_XDECREF(m_slots[i]);
    }

    PyObject*& operator[](int index) { return m_slots[index]; }
    PyObject** get_buffer() { return m_slots; }
    PyTrPyObjStack& operator++() {
        ++m_handed;
        return *this;
    }
    int handed_over() const { return m_handed; }

private:
    PyObject* m_slots[N] = {};
    int m_handed = 0;
};
