// The native forms of the elements of the typed containers, one per element
// kind, and the helpers their conversions share.
//
// Every element identifier N gets a record from the generator
// (velto_generic_elements.h) that names its form and supplies two
// functions:
//   static int convert(PyObject* value, Form::Arg* out);   // 1, or 0 with an error set
//   static PyObject* to_py(Form::Value& value);            // new reference; takes the value over
// plus the literal names of its .NET facades and Python types. The
// templates of typed_hosts.h, typed_iter.h, typed_arrays.h and
// generic_callbacks.h do the rest.
#pragma once

#include <Python.h>

#include <cstdint>

#include "../abi/records.h"
#include "../runtime/objects/object_base.h"

// Value: what .NET hands back for one element (MoveNext, SqGetItem and
//        SqGetItemNoCheck).
// Arg:   the record an element converter fills from a Python value.
// Pass:  how an element record travels into an array entry point.
// fills: SqGetItemNoCheck fills a third out parameter instead of returning
//        the element.
struct PyElemFormHandle {
    using Value = ClrHandle;
    using Arg = ClrHandle;
    using Pass = ClrHandle;
    static constexpr bool fills = false;
    static Arg empty() { return nullptr; }
    static Pass pass(const Arg& arg) { return arg; }
    static void discard(Value& value) { fn_release_clr_handle(value); }
};

// CellArea: the handle of a boxed .NET value, released as a value.
struct PyElemFormValue : PyElemFormHandle {
    using Arg = VariantArg;
    using Pass = const VariantArg*;
    static Arg empty() { return VariantArg{0, 0, nullptr}; }
    static Pass pass(const Arg& arg) { return &arg; }
    static void discard(Value& value) { fn_release_clr_handle(value, true); }
};

// Jagged arrays: the inner array's handle; elements go in as arrays do.
struct PyElemFormArray : PyElemFormValue {
    static void discard(Value& value) { fn_release_clr_handle(value); }
};

// An interface: the handle with its runtime type, for the actual wrapper.
struct PyElemFormInterface {
    using Value = PyObjectOutArg;
    using Arg = VariantArg;
    using Pass = const VariantArg*;
    static constexpr bool fills = true;
    static Arg empty() { return VariantArg{0, 0, nullptr}; }
    static Pass pass(const Arg& arg) { return &arg; }
    static void discard(Value& value) { fn_release_clr_handle(value.handle); }
};

// Enumerations and int32: the 32-bit value.
struct PyElemFormInt32 {
    using Value = int32_t;
    using Arg = int32_t;
    using Pass = int32_t;
    static constexpr bool fills = false;
    static Arg empty() { return 0; }
    static Pass pass(const Arg& arg) { return arg; }
    static void discard(Value&) {}
};

// bool: one byte, any non-zero value being true.
struct PyElemFormBool {
    using Value = uint8_t;
    using Arg = uint8_t;
    using Pass = bool;
    static constexpr bool fills = false;
    static Arg empty() { return 0; }
    static Pass pass(const Arg& arg) { return arg != 0; }
    static void discard(Value&) {}
};

struct PyElemFormFloat32 {
    using Value = float;
    using Arg = float;
    using Pass = float;
    static constexpr bool fills = false;
    static Arg empty() { return 0.0f; }
    static Pass pass(const Arg& arg) { return arg; }
    static void discard(Value&) {}
};

// double exists only as element readers: .NET never hands one back.
struct PyElemFormFloat64 : PyElemFormFloat32 {
    using Arg = double;
    using Pass = double;
    static Arg empty() { return 0.0; }
};

// Strings and objects come back as finished Python objects, new references
// that .NET built through the callbacks.
struct PyElemFormFinished {
    using Value = ClrPyObject;
    using Pass = const VariantArg*;
    using Arg = VariantArg;
    static constexpr bool fills = false;
    static Arg empty() { return VariantArg{0, 0, nullptr}; }
    static Pass pass(const Arg& arg) { return &arg; }
    static void discard(Value& value) { Py_XDECREF(static_cast<PyObject*>(value)); }
};

struct PyElemFormString : PyElemFormFinished {
    using Arg = PyStringArg;
    using Pass = const PyStringArg*;
    static Arg empty() { return PyStringArg{-1, 0, nullptr}; }
    static Pass pass(const Arg& arg) { return &arg; }
};

struct PyElemFormColor {
    using Value = ShlColorObject;
    using Arg = ShlColorObject;
    using Pass = const ShlColorObject*;
    static constexpr bool fills = true;
    static Arg empty() { return ShlColorObject{}; }
    static Pass pass(const Arg& arg) { return &arg; }
    static void discard(Value&) {}
};

// A finished element as the result of a read: the reference itself, never
// null without an error.
PyObject* fn_generic_take_finished(ClrPyObject value);

// Elements of wrapped types the descriptions do not hold yet: a null handle
// reads as None and None converts to a null handle (or a null record); any
// other element is refused with the element's own texts.
PyObject* fn_generic_undescribed_result(ClrHandle handle, const char* type_name);
int fn_generic_undescribed_handle_arg(PyObject* value, ClrHandle* out, const char* type_name);
int fn_generic_undescribed_record_arg(PyObject* value, VariantArg* out, const char* type_name);
int fn_generic_undescribed_enum_arg(PyObject* value, int32_t* out, const char* type_name);
PyObject* fn_generic_undescribed_value(const char* type_name);

// The colour converters of the drawing sibling, through the capsule
// pointers taken at start-up.
int fn_generic_color_arg(PyObject* value, ShlColorObject* out);
PyObject* fn_generic_color_result(ShlColorObject& value);
