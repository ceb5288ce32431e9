#include "overload_groups.h"

#include <vector>

namespace {

char g_not_parsed;

uint8_t exact_type_bit(PyObject* arg) {
    PyTypeObject* type = Py_TYPE(arg);
    if (type == &PyLong_Type) return kPyArgInt;
    if (type == &PyUnicode_Type) return kPyArgStr;
    if (type == &PyFloat_Type) return kPyArgFloat;
    if (type == &PyBool_Type) return kPyArgBool;
    if (arg == Py_None) return kPyArgNone;
    return 0;
}

bool is_conversion_failure() {
    return PyErr_ExceptionMatches(PyExc_TypeError) || PyErr_ExceptionMatches(PyExc_ValueError) ||
           PyErr_ExceptionMatches(PyExc_OverflowError);
}

// The failed attempts' errors as they were raised: formatting them into the
// message list costs more than the attempts, so it waits until every
// overload has failed.
class FailedAttempts {
public:
    FailedAttempts() = default;
    FailedAttempts(const FailedAttempts&) = delete;
    FailedAttempts& operator=(const FailedAttempts&) = delete;
    ~FailedAttempts() {
        for (Error& error : m_errors) error.release();
    }

    // Keeps the pending parse error; false (the error still pending) when it
    // is no conversion failure and the group must end with it.
    bool take_pending() {
        if (!is_conversion_failure()) return false;
        Error error;
        PyErr_Fetch(&error.type, &error.value, &error.traceback);
        m_errors.push_back(error);
        return true;
    }

    // TypeError with the list of the kept errors' texts as its one argument.
    void raise_all() {
        PyObject* list = PyList_New(0);
        if (!list) return;
        for (Error& error : m_errors) {
            PyErr_NormalizeException(&error.type, &error.value, &error.traceback);
            PyObject* text = error.value ? PyObject_Str(error.value) : PyUnicode_FromString("");
            if (!text || PyList_Append(list, text) < 0) {
                Py_XDECREF(text);
                Py_DECREF(list);
                return;
            }
            Py_DECREF(text);
        }
        PyObject* args = PyTuple_Pack(1, list);
        Py_DECREF(list);
        if (!args) return;
        PyErr_SetObject(PyExc_TypeError, args);
        Py_DECREF(args);
    }

private:
    struct Error {
        PyObject* type = nullptr;
        PyObject* value = nullptr;
        PyObject* traceback = nullptr;
        void release() {
            Py_XDECREF(type);
            Py_XDECREF(value);
            Py_XDECREF(traceback);
        }
    };
    std::vector<Error> m_errors;
};

}  // namespace

PyObject* fn_overload_not_parsed() { return reinterpret_cast<PyObject*>(&g_not_parsed); }

bool fn_leave_enum_member(PyObject* args, Py_ssize_t position, PyObject* enumeration) {
    if (!enumeration || position >= PyTuple_GET_SIZE(args)) return false;
    PyObject* arg = PyTuple_GET_ITEM(args, position);
    if (!PyObject_TypeCheck(arg, reinterpret_cast<PyTypeObject*>(enumeration))) return false;
    PyErr_Format(PyExc_TypeError, "integer argument expected, got '%s'", Py_TYPE(arg)->tp_name);
    return true;
}

int fn_pick_overload(PyObject* args, PyObject* kwargs, const PyOverload* overloads, int count) {
    if (kwargs && PyDict_GET_SIZE(kwargs) != 0) return -1;
    Py_ssize_t given = PyTuple_GET_SIZE(args);
    if (given > 7) return -1;
    uint8_t bits[7];
    for (Py_ssize_t i = 0; i < given; ++i)
        if (!(bits[i] = exact_type_bit(PyTuple_GET_ITEM(args, i)))) return -1;
    for (int k = 0; k < count; ++k) {
        const PyOverload& overload = overloads[k];
        if (overload.arity == kPyOverloadUnshaped) return -1;
        // Too many arguments: refused before any converter runs.
        if (given > overload.arity) continue;
        // The converters run left to right until the first refusal; with
        // fewer arguments than parameters, the trial then fails anyway.
        bool refused = given < overload.arity;
        for (Py_ssize_t i = 0; i < given; ++i) {
            uint8_t accepts = overload.accepts[i];
            if (accepts & kPyArgOpaque) return -1;
            if (!(accepts & bits[i])) {
                refused = true;
                break;
            }
        }
        if (!refused) return k;
    }
    return -1;
}

PyObject* fn_call_overloads(PyObject* self, PyObject* args, PyObject* kwargs, const PyOverload* overloads, int count) {
    int pick = fn_pick_overload(args, kwargs, overloads, count);
    if (pick >= 0) {
        PyObject* result = overloads[pick].call(self, args, kwargs);
        if (result != fn_overload_not_parsed()) return result;
        // The value did not fit after all (an int out of range, say): the
        // ordered trial gives the messages of every overload.
        if (!is_conversion_failure()) return nullptr;
        PyErr_Clear();
    }
    FailedAttempts failed;
    for (int k = 0; k < count; ++k) {
        PyObject* result = overloads[k].call(self, args, kwargs);
        if (result != fn_overload_not_parsed()) return result;
        if (!failed.take_pending()) return nullptr;
    }
    failed.raise_all();
    return nullptr;
}

int fn_init_overloads(PyObject* self, PyObject* args, PyObject* kwargs, const PyOverload* overloads, int count) {
    PyObject* result = fn_call_overloads(self, args, kwargs, overloads, count);
    if (!result) return -1;
    Py_DECREF(result);
    return 0;
}
