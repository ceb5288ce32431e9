/*
 * Moves decimal values between Python and .NET by way of their sign, digits and exponent. Towards
 * .NET, a Decimal is first turned into its tuple form, so both accepted kinds share one path: the
 * exponent is vetted, leading zeros are skipped, the rounding position is planned, and the digits
 * go to the builder in groups of nine. Towards Python, the record's digits become a tuple that is
 * passed to the Decimal class. Converters towards .NET return 1 on success and 0 with a Python
 * error set; the exported functions take the callback lock before touching Python objects.
 */
#include "decimal_conversion.h"

#include "../core/callback_lock.h"
#include "decimal_builders.h"
#include "../core/identifiers.h"
#include "value_classes.h"

namespace {

const char* kDecimalRange = "value too large for .Net decimal";
constexpr int64_t kExponentLimit = int64_t(1) << 40;  // far beyond any decimal that fits

int raise_range() {
    PyErr_SetString(PyExc_OverflowError, kDecimalRange);
    return 0;
}

// The exponent as a 64-bit number, clamped where nothing can fit anyway.
bool read_exponent(PyObject* exponent, int64_t* out) {
    int overflow = 0;
    long long value = PyLong_AsLongLongAndOverflow(exponent, &overflow);
    // An exponent of -1 is legitimate, so only a pending error makes it a failure. Overflow sets
    // no error here and is reported through the flag instead.
    if (value == -1 && PyErr_Occurred()) return false;
    if (overflow) value = overflow > 0 ? kExponentLimit : -kExponentLimit;
    if (value > kExponentLimit) value = kExponentLimit;
    if (value < -kExponentLimit) value = -kExponentLimit;
    *out = value;
    return true;
}

bool read_sign(PyObject* sign_object, int32_t* out) {
    long sign = PyLong_Check(sign_object) ? PyLong_AsLong(sign_object) : -1;
    if (sign != 0 && sign != 1) {
        // An integer too large for a long gets the same ValueError as any other bad sign; other
        // errors are left as raised.
        if (!PyErr_Occurred() || PyErr_ExceptionMatches(PyExc_OverflowError)) {
            PyErr_Clear();
            PyErr_SetString(PyExc_ValueError, "sign must be an integer with the value 0 or 1");
        }
        return false;
    }
    *out = static_cast<int32_t>(sign);
    return true;
}

// Which digits are kept and which one rounds, for digits d1..dn times
// 10^exponent (no leading zeros): 0, or -1 when the value cannot fit.
int plan_digits(Py_ssize_t n, int64_t* exponent, int64_t* take, int64_t* round_digit) {
    // The value has n + exponent digits before the point, and more than 29 can't fit. A single
    // digit is let through, because scaling it up in the builder detects the overflow.
    if (n >= 2 && *exponent > 29 - n) return -1;
    *take = n;
    *round_digit = -1;
    // At most 28 decimals can be stored, so the digits beyond them are cut. For 3 digits and
    // exponent -30, one digit is kept, the second rounds and the exponent becomes -28.
    if (*exponent <= -29) {
        int64_t kept = n + *exponent + 28;
        *exponent = -28;
        // Nothing kept: the rounding digit is the zero just before the
        // first digit, so every digit only decides the rounding.
        *take = kept < 0 ? 0 : kept;
        *round_digit = kept < 0 ? 0 : kept + 1;
    }
    // Only 29 digits can be kept, and each one dropped raises the exponent by one: 31 digits with
    // exponent -10 become 29 with exponent -8. The range test above ensures that the exponent
    // doesn't end up positive here.
    if (*take > 29) {
        *exponent += *take - 29;
        *take = 29;
        *round_digit = 30;
    }
    return 0;
}

int convert_tuple_parts(PyObject* sign_object, PyObject* digits, int64_t exponent, ClrDecimalValue* out) {
    int32_t sign = 0;
    if (!read_sign(sign_object, &sign)) return 0;
    if (!PyTuple_Check(digits)) {
        PyErr_SetString(PyExc_ValueError, "coefficient must be a tuple of digits");
        return 0;
    }
    Py_ssize_t n = PyTuple_GET_SIZE(digits);
    Py_ssize_t first = 0;
    // Leading zeros would use up the 29 places and break the digit count that the plan relies on.
    // If only zeros are present, nothing is fed and the result is zero.
    while (first < n) {
        int64_t digit = get_mantissa_group(digits, first, first + 1);
        if (digit < 0) return 0;
        if (digit) break;
        ++first;
    }
    DecimalArgOutBuilder builder(out);
    int64_t take = 0, round_digit = -1;
    if (plan_digits(n - first, &exponent, &take, &round_digit) < 0) return raise_range();
    builder.begin_accept_decimal(sign, exponent, round_digit);
    // Only the kept digits and the rounding digit build the mantissa; the
    // rest decide the rounding, so they are read all the same.
    for (Py_ssize_t at = first; at < n; at += 9) {
        // Nine digits stay below 10^9, so a group fits the builder's 32-bit argument.
        Py_ssize_t end = at + 9 < n ? at + 9 : n;
        int64_t group = get_mantissa_group(digits, at, end);
        if (group < 0) return 0;
        builder.accept_decimal_mantissa(static_cast<uint32_t>(group), static_cast<int32_t>(end - at));
    }
    return builder.end_accept_decimal() ? 1 : raise_range();
}

}  // namespace

int64_t get_mantissa_group(PyObject* digits, Py_ssize_t first, Py_ssize_t end) {
    int64_t value = 0;
    for (Py_ssize_t i = first; i < end; ++i) {
        PyObject* item = PyTuple_GET_ITEM(digits, i);
        long digit = PyLong_Check(item) ? PyLong_AsLong(item) : -1;
        // Replaces any error from reading an oversized integer, so each bad item reports the same
        // ValueError.
        if (digit < 0 || digit > 9) {
            PyErr_Clear();
            PyErr_SetString(PyExc_ValueError, "coefficient must be a tuple of digits");
            return -1;
        }
        value = value * 10 + digit;
    }
    return value;
}

bool is_non_convertable_py_decimal(PyObject* exponent, const char* name) {
    if (PyLong_Check(exponent)) return false;
    if (PyUnicode_Check(exponent)) {
        // Python's decimal tuples mark infinity with the exponent 'F', and quiet and signaling NaN
        // with 'n' and 'N'; none of them has a .NET Decimal counterpart.
        if (PyUnicode_CompareWithASCIIString(exponent, "F") == 0)
            PyErr_Format(PyExc_OverflowError, "value too large for .Net '%s'", name);
        else if (PyUnicode_CompareWithASCIIString(exponent, "n") == 0 ||
                 PyUnicode_CompareWithASCIIString(exponent, "N") == 0)
            PyErr_SetString(PyExc_OverflowError, "value is not a number");
        else
            PyErr_Format(PyExc_TypeError, "can't build '%s' from exponent value '%U'", name, exponent);
        return true;
    }
    PyErr_Format(PyExc_TypeError, "unknown exponent type '%s'", Py_TYPE(exponent)->tp_name);
    return true;
}

int fn_conv_py_decimal_tuple_to_clr_decimal(PyObject* tuple, ClrDecimalValue* out) {
    *out = ClrDecimalValue{};
    // The exponent is read first, so infinity and NaN are refused before the sign and digits are
    // looked at. The parts are fetched as attributes, with no check of the object's class.
    PyObject* exponent_object = PyObject_GetAttr(tuple, PyWrpIdDecimal_Exponent);
    if (!exponent_object) return 0;
    int64_t exponent = 0;
    bool usable = !is_non_convertable_py_decimal(exponent_object, "Decimal") &&
                  read_exponent(exponent_object, &exponent);
    Py_DECREF(exponent_object);
    if (!usable) return 0;
    PyObject* sign = PyObject_GetAttr(tuple, PyWrpIdDecimal_Sign);
    if (!sign) return 0;
    PyObject* digits = PyObject_GetAttr(tuple, PyWrpIdDecimal_Digits);
    int done = digits ? convert_tuple_parts(sign, digits, exponent, out) : 0;
    Py_XDECREF(digits);
    Py_DECREF(sign);
    return done;
}

int fn_conv_py_decimal_obj_to_clr_decimal(PyObject* decimal, ClrDecimalValue* out) {
    PyObject* tuple = PyObject_CallMethodObjArgs(decimal, PyWrpIdDecimal_AsTuple, nullptr);
    if (!tuple) return 0;
    int done = fn_conv_py_decimal_tuple_to_clr_decimal(tuple, out);
    Py_DECREF(tuple);
    return done;
}

int fn_py_decimal_variant_kind(PyObject* object) {
    int found = fn_is_value_instance(object, PyValueClass::DecimalTuple);
    // A negative result is also non-zero, so a failed class check ends here as -1 instead of
    // falling through to the next test.
    if (found) return found < 0 ? -1 : 9;
    found = fn_is_value_instance(object, PyValueClass::Decimal);
    if (found) return found < 0 ? -1 : 8;
    return 0;
}

int fn_conv_py_decimal_to_clr_decimal(PyObject* object, ClrDecimalValue* out) {
    int kind = fn_py_decimal_variant_kind(object);
    if (kind < 0) return 0;
    if (kind == 9) return fn_conv_py_decimal_tuple_to_clr_decimal(object, out);
    if (kind == 8) return fn_conv_py_decimal_obj_to_clr_decimal(object, out);
    PyErr_Format(PyExc_TypeError, "can't build Decimal from '%s'", Py_TYPE(object)->tp_name);
    return 0;
}

PyObject* fn_conv_clr_decimal_to_py_decimal(const ClrDecimalValue* value) {
    DecimalArgInBuilder digits(value);
    PyObject* digit_tuple = PyTuple_New(digits.mantissa_length());
    if (!digit_tuple) return nullptr;
    for (int32_t i = 0; i < digits.mantissa_length(); ++i) {
        PyObject* digit = PyLong_FromLong(digits.mantissa_cbegin()[i]);
        if (!digit) {
            Py_DECREF(digit_tuple);
            return nullptr;
        }
        // The tuple takes over the reference to the digit, so it is not released separately.
        PyTuple_SET_ITEM(digit_tuple, i, digit);
    }
    PyObject* result = nullptr;
    PyObject* decimal_class = fn_value_class(PyValueClass::Decimal);
    if (decimal_class) {
        // Decimal accepts a (sign, digits, exponent) tuple as its single argument. Mantissa 1250
        // with scale 2 gives (0, (1, 2, 5, 0), -2), which is 12.50 with its trailing zero kept.
        PyObject* parts = Py_BuildValue("(iOi)", digits.sign(), digit_tuple, -digits.exponent());
        if (parts) result = PyObject_CallFunctionObjArgs(decimal_class, parts, nullptr);
        Py_XDECREF(parts);
        Py_DECREF(decimal_class);
    }
    Py_DECREF(digit_tuple);
    return result;
}

extern "C" int32_t fn_read_py_decimal(ClrPyObject object, ClrDecimalValue* out) {
    PyCallbackLock lock;
    *out = ClrDecimalValue{};
    return fn_conv_py_decimal_to_clr_decimal(static_cast<PyObject*>(object), out);
}

extern "C" int32_t fn_read_py_decimal_tuple(ClrPyObject object, ClrDecimalValue* out) {
    // Goes straight to the attribute reads, without the class test that fn_read_py_decimal makes.
    PyCallbackLock lock;
    *out = ClrDecimalValue{};
    return fn_conv_py_decimal_tuple_to_clr_decimal(static_cast<PyObject*>(object), out);
}

extern "C" ClrPyObject fn_write_py_decimal(const ClrDecimalValue* value) {
    PyCallbackLock lock;
    return fn_conv_clr_decimal_to_py_decimal(value);
}
