#include "overload_groups.h"

#include <datetime.h>

#include <algorithm>
#include <vector>

#include "../conversion/value_classes.h"

namespace {

char g_not_parsed;

// The date and time family, Decimal and UUID, as exactly the classes the
// converters would test against now; 0 while they were not taken yet (the
// ordered trial then takes them).
uint16_t value_type_bit(PyTypeObject* type) {
    PyDateTimeAPI = static_cast<PyDateTime_CAPI*>(const_cast<void*>(fn_datetime_interface_taken()));
    if (PyDateTimeAPI) {
        if (type == PyDateTimeAPI->DateTimeType) return kPyArgDateTime;
        if (type == PyDateTimeAPI->DateType) return kPyArgDate;
        if (type == PyDateTimeAPI->TimeType) return kPyArgTime;
        if (type == PyDateTimeAPI->DeltaType) return kPyArgTimeDelta;
    }
    PyObject* as_object = reinterpret_cast<PyObject*>(type);
    if (as_object == fn_value_class_taken(PyValueClass::Decimal)) return kPyArgDecimal;
    if (as_object == fn_value_class_taken(PyValueClass::Uuid)) return kPyArgUuid;
    return 0;
}

uint16_t exact_type_bit(PyObject* arg) {
    PyTypeObject* type = Py_TYPE(arg);
    if (type == &PyLong_Type) return kPyArgInt;
    if (type == &PyUnicode_Type) return kPyArgStr;
    if (type == &PyFloat_Type) return kPyArgFloat;
    if (type == &PyBool_Type) return kPyArgBool;
    if (arg == Py_None) return kPyArgNone;
    return value_type_bit(type);
}

// Whether the decimal and uuid classes are taken and ordinary, so that a
// converter's instance test against them runs no code of the caller's.
bool class_tests_are_free() {
    for (PyValueClass which : {PyValueClass::DecimalTuple, PyValueClass::Decimal, PyValueClass::Uuid}) {
        PyObject* type = fn_value_class_taken(which);
        if (!type || Py_TYPE(type) != &PyType_Type) return false;
    }
    return true;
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

    // Moves the error kept first behind the ones kept since: the picked
    // overload's, once the trial has come to its place.
    void move_first_to_end() {
        if (!m_errors.empty()) std::rotate(m_errors.begin(), m_errors.begin() + 1, m_errors.end());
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
    uint16_t bits[7];
    for (Py_ssize_t i = 0; i < given; ++i)
        if (!(bits[i] = exact_type_bit(PyTuple_GET_ITEM(args, i)))) return -1;
    int class_tests = -1;  // checked once, when a refusal depends on it
    for (int k = 0; k < count; ++k) {
        const PyOverload& overload = overloads[k];
        if (overload.arity == kPyOverloadUnshaped) return -1;
        // Too many arguments: refused before any converter runs.
        if (given > overload.arity) continue;
        // The converters run left to right until the first refusal; with
        // fewer arguments than parameters, the trial then fails anyway.
        bool refused = given < overload.arity;
        for (Py_ssize_t i = 0; i < given; ++i) {
            uint16_t accepts = overload.accepts[i];
            if (accepts & kPyArgOpaque) return -1;
            if (!(accepts & bits[i])) {
                if (accepts & kPyArgClassTest) {
                    if (class_tests < 0) class_tests = class_tests_are_free();
                    if (!class_tests) return -1;
                }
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
    }
    FailedAttempts failed;
    // When the picked overload's value did not fit after all (an int out of
    // range, say), the ordered trial goes on after it. The overloads before
    // it refuse at no cost, and are tried only for their messages; the picked
    // one is not run again, since its converter may have run the caller's code.
    if (pick >= 0 && !failed.take_pending()) return nullptr;
    for (int k = 0; k < count; ++k) {
        if (k == pick) {
            failed.move_first_to_end();
            continue;
        }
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
