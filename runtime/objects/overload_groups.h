// Overload groups: the ordered trial of a .NET member's overloads, and the
// shortcut to the overload the trial would pick when the arguments are
// positional and of exact built-in types.
#pragma once

#include <Python.h>

#include <cstdint>

// The exact built-in types the shortcut knows, as bits of a parameter's
// shape; kPyArgOpaque marks a converter that may run Python code, call .NET
// or keep state, which the shortcut never skips over. kPyArgClassTest marks
// a converter that refuses by an instance test against a class of the
// standard library (decimal, uuid): that costs nothing only while the class
// is an ordinary one, which the shortcut checks before skipping it.
enum : uint16_t {
    kPyArgNone = 1,
    kPyArgBool = 2,
    kPyArgInt = 4,
    kPyArgFloat = 8,
    kPyArgStr = 16,
    kPyArgDateTime = 32,
    kPyArgDate = 64,
    kPyArgTime = 128,
    kPyArgTimeDelta = 256,
    kPyArgDecimal = 512,
    kPyArgUuid = 1024,
    kPyArgClassTest = 0x4000,
    kPyArgOpaque = 0x8000,
};

// One overload: the function that parses and calls it, and its shape.
struct PyOverload {
    // A new reference, null with an error (the call failed, the group ends),
    // or fn_overload_not_parsed() with the parse error pending.
    PyObject* (*call)(PyObject* self, PyObject* args, PyObject* kwargs);
    uint8_t arity;  // kPyOverloadUnshaped: too many parameters to describe
    // Per parameter, the exact types its converter may accept; a converter
    // without kPyArgOpaque refuses every other one of them at no cost but
    // the error it raises.
    uint16_t accepts[7];
};
constexpr uint8_t kPyOverloadUnshaped = 0xff;

// The result of an overload whose arguments did not convert.
PyObject* fn_overload_not_parsed();

// Calls the first overload whose arguments convert. When none does, raises
// TypeError with the list of every overload's message, in order, built only
// then. An error that is no conversion failure (anything but TypeError,
// ValueError and OverflowError: MemoryError, KeyboardInterrupt, an exception
// of the caller's own code) ends the group at once and propagates unchanged.
// A new reference or null.
PyObject* fn_call_overloads(PyObject* self, PyObject* args, PyObject* kwargs, const PyOverload* overloads, int count);
// The same for a constructor group: 0, or -1 with an error.
int fn_init_overloads(PyObject* self, PyObject* args, PyObject* kwargs, const PyOverload* overloads, int count);

// An integer parameter leaves the members of an enumeration to a later
// overload of its group that takes that enumeration at the same position:
// true, with the integer converter's refusal, when positional argument
// `position` is a member of `enumeration`.
bool fn_leave_enum_member(PyObject* args, Py_ssize_t position, PyObject* enumeration);

// The overload the ordered trial would pick, without trying any: -1 when
// the arguments are not all positional and exact built-in types, or when an
// overload before it has a converter that would run with side effects.
int fn_pick_overload(PyObject* args, PyObject* kwargs, const PyOverload* overloads, int count);

// ---- parsing ----------------------------------------------------------------------
inline bool fn_convert_positional(PyObject*, Py_ssize_t) { return true; }
template <typename Convert, typename Slot, typename... Rest>
inline bool fn_convert_positional(PyObject* args, Py_ssize_t i, Convert convert, Slot slot, Rest... rest) {
    return convert(PyTuple_GET_ITEM(args, i), slot) && fn_convert_positional(args, i + 1, rest...);
}

// PyArg_ParseTupleAndKeywords with "O&" per parameter, given as converter
// and slot pairs; exactly the parameters' number of positional arguments
// go straight to the converters, which raise the same errors either way.
template <typename... Pairs>
inline bool fn_parse_arguments(PyObject* args, PyObject* kwargs, const char* format, const char* const* keywords,
                               Pairs... pairs) {
    if ((!kwargs || PyDict_GET_SIZE(kwargs) == 0) && PyTuple_GET_SIZE(args) == sizeof...(Pairs) / 2)
        return fn_convert_positional(args, 0, pairs...);
    return PyArg_ParseTupleAndKeywords(args, kwargs, format, const_cast<char**>(keywords), pairs...);
}
