/*
 * Converts Python datetime, date, time, timedelta and timezone values to .NET tick records and
 * back. The datetime.h macros work through the PyDateTimeAPI pointer, so the converters fetch it
 * before they touch a value. On the way in, fields are copied into a builder, the UTC offset is
 * asked for where the type can have one, and the builder does the arithmetic and the range check.
 * On the way out, the builder splits the ticks and the kind decides which time zone is attached.
 * The extern "C" functions at the end are the same conversions for calls from .NET.
 */
#include "datetime_conversion.h"

#include <datetime.h>

#include "../core/callback_lock.h"
#include "../core/identifiers.h"
#include "../core/imports.h"
#include "string_conversion.h"
#include "value_classes.h"

namespace {

const char* kDateTimeRange = "value too large or too small for .Net DateTime";
const char* kTimeSpanRange = "value too large or too small for .Net TimeSpan";

// The datetime C interface, as the capsule the datetime module holds now.
bool import_datetime_capi() {
    // The pointer is a static of datetime.h, private to this source file, and stays null until it
    // is set here; the type checks and PyDelta_FromDSU dereference it.
    PyDateTimeAPI = static_cast<PyDateTime_CAPI*>(const_cast<void*>(fn_datetime_interface()));
    return PyDateTimeAPI != nullptr;
}

// Returns the converters' failure value, so a caller can raise and return in one statement.
int raise_overflow(const char* message) {
    PyErr_SetString(PyExc_OverflowError, message);
    return 0;
}

// The UTC offset of an aware value: 1 with the offset, 0 for a naive value,
// -1 with an error.
int get_utc_offset(PyObject* value, int64_t* offset) {
    // The built-in classes' own tzinfo is None exactly when they have none;
    // a subclass may answer the attribute otherwise.
    bool naive_builtin = (PyDateTime_CheckExact(value) && !reinterpret_cast<PyDateTime_DateTime*>(value)->hastzinfo) ||
                         (PyTime_CheckExact(value) && !reinterpret_cast<PyDateTime_Time*>(value)->hastzinfo);
    // The offset is not written for a naive value, so callers start it at 0.
    if (naive_builtin) return 0;
    PyObject* tzinfo = PyObject_GetAttr(value, PyWrpIdDateTime_Tzinfo);
    if (!tzinfo) return -1;
    bool naive = tzinfo == Py_None;
    Py_DECREF(tzinfo);
    if (naive) return 0;
    // May run Python code of a custom tzinfo, so it can raise or return any object.
    PyObject* delta = PyObject_CallMethodObjArgs(value, PyWrpIdDateTime_UtcOffset, nullptr);
    if (!delta) return -1;
    int found = 0;
    // A tzinfo may answer None, and Python counts such a value as naive even though tzinfo is set.
    if (delta == Py_None) {
        found = 0;
    } else if (PyDelta_Check(delta)) {
        TimeSpanArgBuilder span;
        // An offset of -05:00 arrives as -1 day and 68400 seconds; to_ticks makes -18000 seconds
        // of it, or -180000000000 ticks.
        copy_py_datetimedelta(delta, span);
        found = span.to_ticks(offset) ? 1 : -1;
        if (found < 0) PyErr_SetString(PyExc_OverflowError, "value too large or too small utc offset");
    } else {
        PyErr_SetString(PyExc_TypeError, "instance utcoffset() return wrong value");
        found = -1;
    }
    Py_DECREF(delta);
    return found;
}

// The wall-clock fields of a datetime or time, read by `copy`, with its UTC
// offset: 1 aware, 0 naive, -1 with an error.
int clock_fields(PyObject* object, void (*copy)(PyObject*, DateTimeArgBuilder&), DateTimeArgBuilder& fields,
                 int64_t* offset) {
    // The offset comes first because asking for it can fail; copying the fields only reads the
    // object and cannot.
    int aware = get_utc_offset(object, offset);
    if (aware >= 0) copy(object, fields);
    return aware;
}

// Gives a reference that the callers below release once they have used the class.
PyObject* import_datetime_name(PyObject* name) { return PyShImport_ImportType("datetime", name); }

// datetime.timezone(timedelta(offset)).
PyObject* create_py_timezone(int64_t offset_ticks, PyObject* name) {
    TimeSpanArgBuilder span(offset_ticks);
    // PyDelta_FromDSU normalises its arguments, so the negative seconds of an offset west of UTC
    // are fine: -18000 seconds become -1 day and 68400 seconds.
    PyObject* delta = PyDelta_FromDSU(span.days, span.seconds, span.microseconds);
    if (!delta) return nullptr;
    PyObject* zone = nullptr;
    PyObject* zone_class = import_datetime_name(PyWrpIdTypeName_TimeZone);
    // The argument list ends at the first null, so a null name calls timezone with the offset
    // alone.
    if (zone_class) zone = PyObject_CallFunctionObjArgs(zone_class, delta, name, nullptr);
    Py_XDECREF(zone_class);
    Py_DECREF(delta);
    return zone;
}

PyObject* create_py_datetime_from_zone(const DateTimeArgBuilder& fields, PyObject* zone) {
    PyObject* datetime_class = import_datetime_name(PyWrpIdTypeName_DateTime);
    if (!datetime_class) return nullptr;
    // The zone goes in as the eighth positional argument, tzinfo. The fields are taken as
    // wall-clock time in that zone and are not shifted; the caller keeps its own reference to the
    // zone.
    PyObject* result = PyObject_CallFunction(datetime_class, "iiiiiiiO", fields.year, fields.month, fields.day,
                                             fields.hour, fields.minute, fields.second, fields.microsecond, zone);
    Py_DECREF(datetime_class);
    return result;
}

PyObject* create_py_datetime_from_tz_ticks(const DateTimeArgBuilder& fields, int64_t offset_ticks) {
    // The offset is attached, not applied: fields of 12:00 with an offset of two hours give
    // 12:00+02:00.
    PyObject* zone = create_py_timezone(offset_ticks, nullptr);
    if (!zone) return nullptr;
    PyObject* result = create_py_datetime_from_zone(fields, zone);
    Py_DECREF(zone);
    return result;
}

PyObject* create_py_utc_datetime(const DateTimeArgBuilder& fields) {
    PyObject* zone_class = import_datetime_name(PyWrpIdTypeName_TimeZone);
    if (!zone_class) return nullptr;
    // Takes the timezone.utc object itself instead of building a zone with offset zero.
    PyObject* utc = PyObject_GetAttr(zone_class, PyWrpIdDateTime_Utc);
    Py_DECREF(zone_class);
    if (!utc) return nullptr;
    PyObject* result = create_py_datetime_from_zone(fields, utc);
    Py_DECREF(utc);
    return result;
}

// The clock ticks (kind 0) of a datetime and its offset, for DateTimeOffset.
int datetime_offset_parts(PyObject* object, ClrDateTimeOffsetValue* out, const char* naive_message) {
    int64_t offset = 0;
    DateTimeArgBuilder fields;
    // A time has no date, so the builder's defaults stay and its clock lands on 1 January of year
    // 1.
    int aware = clock_fields(object, PyDateTime_Check(object) ? copy_py_datetime : copy_py_time, fields, &offset);
    if (aware < 0) return 0;
    if (aware == 0) {
        // Without an offset the record could not be filled, and guessing one would change the
        // moment meant, so a naive value is refused.
        PyErr_SetString(PyExc_ValueError, naive_message);
        return 0;
    }
    // The ticks stay wall-clock time with the offset beside them; unlike the DateTime path below,
    // nothing is shifted to UTC.
    if (!fields.to_ticks(&out->ticks)) return raise_overflow(kDateTimeRange);
    out->offset = offset;
    return 1;
}

// The converters' bodies, run with the datetime interface in hand.
int datetime_to_datetime(PyObject* object, ClrDateTimeArg* out) {
    int64_t offset = 0;
    DateTimeArgBuilder fields;
    int aware = clock_fields(object, copy_py_datetime, fields, &offset);
    if (aware < 0) return 0;
    bool done = true;
    if (aware == 0) {
        // Kind is still 0 here, so the word is the bare clock ticks.
        done = fields.to_ticks(out);
    } else {
        // Kind 1 marks the word as UTC and must be set before the call that packs it. 12:00+02:00
        // is stored as 10:00 with bit 62 set.
        fields.kind = 1;
        done = fields.to_utc_ticks(offset, out);
    }
    // Besides the date itself, the shift to UTC can leave the range, as for 0001-01-01
    // 00:00+01:00.
    return done ? 1 : raise_overflow(kDateTimeRange);
}

int date_to_datetime(PyObject* object, ClrDateTimeArg* out) {
    DateTimeArgBuilder fields;
    copy_py_date(object, fields);
    // The clock fields keep their zero defaults, so a date becomes midnight with kind 0.
    return fields.to_ticks(out) ? 1 : raise_overflow(kDateTimeRange);
}

int time_to_datetime(PyObject* object, ClrDateTimeArg* out) {
    int64_t offset = 0;
    DateTimeArgBuilder fields;
    int aware = clock_fields(object, copy_py_time, fields, &offset);
    if (aware < 0) return 0;
    if (aware == 0) return fields.to_ticks(out) ? 1 : raise_overflow(kDateTimeRange);
    fields.kind = 1;
    // Wraps within the first day instead of failing, because a time carries no date to move:
    // 01:00+02:00 becomes 23:00.
    fields.to_time_ticks(offset, out);
    return 1;
}

// A datetime or time for .NET's version readers: 1 naive with the clock
// ticks, 2 aware with the ticks and the offset, 0 with an error. A time of
// day on the first day always fits.
int32_t read_vers_clock(ClrPyObject value, ClrDateTimeValue* out, void (*copy)(PyObject*, DateTimeArgBuilder&)) {
    *out = ClrDateTimeValue{0, 0};
    auto* object = static_cast<PyObject*>(value);
    if (!import_datetime_capi()) return 0;
    int64_t offset = 0;
    DateTimeArgBuilder fields;
    int aware = clock_fields(object, copy, fields, &offset);
    if (aware < 0) return 0;
    // An aware value is not shifted to UTC here; its offset is passed on separately and the return
    // value 2 says that it counts.
    if (!fields.to_ticks(&out->ticks))
        return raise_overflow(aware == 0 ? kDateTimeRange : "value too large or too small for .Net DateTimeOffSet");
    if (aware == 0) return 1;
    out->offset = offset;
    return 2;
}

}  // namespace

// The macros read the object's memory directly with no check of the type, so callers must pass a
// date or datetime. The builder's other fields are left as they are.
void copy_py_date(PyObject* date, DateTimeArgBuilder& builder) {
    builder.year = PyDateTime_GET_YEAR(date);
    builder.month = PyDateTime_GET_MONTH(date);
    builder.day = PyDateTime_GET_DAY(date);
}

// Only for time objects: time and datetime keep their clock fields in different places, hence the
// separate macros here and in copy_py_datetime.
void copy_py_time(PyObject* time, DateTimeArgBuilder& builder) {
    builder.hour = PyDateTime_TIME_GET_HOUR(time);
    builder.minute = PyDateTime_TIME_GET_MINUTE(time);
    builder.second = PyDateTime_TIME_GET_SECOND(time);
    builder.microsecond = PyDateTime_TIME_GET_MICROSECOND(time);
}

void copy_py_datetime(PyObject* datetime, DateTimeArgBuilder& builder) {
    // A datetime is a subclass of date, so the date macros work on it. The fold flag is not
    // carried over.
    copy_py_date(datetime, builder);
    builder.hour = PyDateTime_DATE_GET_HOUR(datetime);
    builder.minute = PyDateTime_DATE_GET_MINUTE(datetime);
    builder.second = PyDateTime_DATE_GET_SECOND(datetime);
    builder.microsecond = PyDateTime_DATE_GET_MICROSECOND(datetime);
}

void copy_py_datetimedelta(PyObject* delta, TimeSpanArgBuilder& builder) {
    // Python keeps the sign in the days alone; seconds and microseconds are never negative, which
    // the builder relies on when it normalises.
    builder.days = PyDateTime_DELTA_GET_DAYS(delta);
    builder.seconds = PyDateTime_DELTA_GET_SECONDS(delta);
    builder.microseconds = PyDateTime_DELTA_GET_MICROSECONDS(delta);
}

int fn_py_datetime_variant_kind(PyObject* object) {
    if (!import_datetime_capi()) return -1;
    if (PyDelta_Check(object)) return 13;
    // Must come before the date test: a datetime also passes PyDate_Check and would lose its clock
    // fields as a date.
    if (PyDateTime_Check(object)) return 10;
    if (PyDate_Check(object)) return 11;
    if (PyTime_Check(object)) return 12;
    return 0;
}

// Does not check the type, so the object must already be known to be a datetime. The date and time
// converters below expect the same of theirs.
int fn_conv_py_datetime_ex_to_clr_datetime(PyObject* object, ClrDateTimeArg* out) {
    return import_datetime_capi() ? datetime_to_datetime(object, out) : 0;
}

int fn_conv_py_date_to_clr_datetime(PyObject* object, ClrDateTimeArg* out) {
    return import_datetime_capi() ? date_to_datetime(object, out) : 0;
}

int fn_conv_py_time_to_clr_datetime(PyObject* object, ClrDateTimeArg* out) {
    if (!import_datetime_capi()) return 0;
    return time_to_datetime(object, out);
}

int fn_conv_py_datetime_to_clr_datetime(PyObject* object, ClrDateTimeArg* out) {
    if (!import_datetime_capi()) return 0;
    // The same order as in the kind test above: datetime first, since it would pass as a date.
    if (PyDateTime_Check(object)) return datetime_to_datetime(object, out);
    if (PyDate_Check(object)) return date_to_datetime(object, out);
    if (PyTime_Check(object)) return time_to_datetime(object, out);
    PyErr_Format(PyExc_TypeError, "can't build DateTime from '%s'", Py_TYPE(object)->tp_name);
    return 0;
}

int fn_conv_py_datetime_ex_to_clr_datetimeoffset(PyObject* object, ClrDateTimeOffsetValue* out) {
    if (!import_datetime_capi()) return 0;
    return datetime_offset_parts(object, out, "The tzinfo property of a given datetime should not be None");
}

int fn_conv_py_time_to_clr_datetimeoffset(PyObject* object, ClrDateTimeOffsetValue* out) {
    if (!import_datetime_capi()) return 0;
    return datetime_offset_parts(object, out, "The tzinfo property of a given time should not be None");
}

int fn_conv_py_datetime_to_clr_datetimeoffset(PyObject* object, ClrDateTimeOffsetValue* out) {
    if (!import_datetime_capi()) return 0;
    if (PyDateTime_Check(object)) return fn_conv_py_datetime_ex_to_clr_datetimeoffset(object, out);
    if (PyTime_Check(object)) return fn_conv_py_time_to_clr_datetimeoffset(object, out);
    // A plain date ends here too, as it has no offset to give.
    PyErr_Format(PyExc_TypeError, "can't build DateTime from '%s'", Py_TYPE(object)->tp_name);
    return 0;
}

int fn_conv_py_datetimedelta_to_clr_timespan_value(PyObject* object, ClrTimeSpanArg* out) {
    if (!import_datetime_capi()) return 0;
    TimeSpanArgBuilder span;
    copy_py_datetimedelta(object, span);
    // Python allows spans of up to 999999999 days, while TimeSpan ends after about 10.7 million,
    // so an ordinary timedelta can overflow.
    return span.to_ticks(out) ? 1 : raise_overflow(kTimeSpanRange);
}

int fn_conv_py_datetimedelta_to_clr_timespan(PyObject* object, ClrTimeSpanArg* out) {
    if (!import_datetime_capi()) return 0;
    // The unchecked function above reads the fields blindly, so any other type has to be stopped
    // here.
    if (!PyDelta_Check(object)) {
        PyErr_Format(PyExc_TypeError, "can't build TimeSpan from '%s'", Py_TYPE(object)->tp_name);
        return 0;
    }
    return fn_conv_py_datetimedelta_to_clr_timespan_value(object, out);
}

PyObject* fn_conv_clr_datetime_to_py_datetime(const ClrDateTimeValue* value) {
    if (!import_datetime_capi()) return nullptr;
    // The constructor splits off the kind and drops the last tick digit, as Python's resolution is
    // one microsecond.
    DateTimeArgBuilder fields(value->ticks);
    if (fields.kind == 0)
        return PyDateTime_FromDateAndTime(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                          fields.second, fields.microsecond);
    if (fields.kind == 1) return create_py_utc_datetime(fields);
    // Kinds 2 and 3 both take the offset stored beside the ticks.
    return create_py_datetime_from_tz_ticks(fields, value->offset);
}

// The bare 64-bit word, with no offset beside it: a local value takes the
// offset this machine's clock gives that wall time.
PyObject* fn_conv_clr_datetime_word_to_py_datetime(int64_t word) {
    if (!import_datetime_capi()) return nullptr;
    DateTimeArgBuilder fields(word);
    if (fields.kind == 1) return create_py_utc_datetime(fields);
    PyObject* naive = PyDateTime_FromDateAndTime(fields.year, fields.month, fields.day, fields.hour, fields.minute,
                                                 fields.second, fields.microsecond);
    // Returns either the finished naive value or null when its construction failed.
    if (!naive || fields.kind == 0) return naive;
    // With no argument, astimezone reads a naive value as system local time and attaches that
    // zone's offset, so the wall time normally stays the same.
    PyObject* local = PyObject_CallMethod(naive, "astimezone", nullptr);
    Py_DECREF(naive);
    return local;
}

PyObject* fn_conv_clr_datetimeoffset_to_py_datetime(const ClrDateTimeOffsetValue* value) {
    if (!import_datetime_capi()) return nullptr;
    DateTimeArgBuilder fields(value->ticks);
    // The kind is not looked at: the ticks are clock time and the offset is attached whatever the
    // top bits say.
    return create_py_datetime_from_tz_ticks(fields, value->offset);
}

PyObject* fn_conv_clr_timespan_to_py_datetimedelta(ClrTimeSpanArg ticks) {
    if (!import_datetime_capi()) return nullptr;
    TimeSpanArgBuilder span(ticks);
    // The parts of a negative span may all be negative; PyDelta_FromDSU brings them into Python's
    // form. -15 ticks become -1 microsecond.
    return PyDelta_FromDSU(span.days, span.seconds, span.microseconds);
}

extern "C" int32_t fn_read_py_vers_datetime(ClrPyObject value, ClrDateTimeValue* out) {
    PyCallbackLock lock;
    return read_vers_clock(value, out, copy_py_datetime);
}

extern "C" int32_t fn_read_py_vers_date(ClrPyObject value, ClrDateTimeValue* out) {
    PyCallbackLock lock;
    *out = ClrDateTimeValue{0, 0};
    // A date has no offset, so the result is 1 or 0, never 2, and the offset stays zero.
    return fn_conv_py_date_to_clr_datetime(static_cast<PyObject*>(value), &out->ticks);
}

extern "C" int32_t fn_read_py_vers_time(ClrPyObject value, ClrDateTimeValue* out) {
    PyCallbackLock lock;
    return read_vers_clock(value, out, copy_py_time);
}

extern "C" int32_t fn_read_py_datetimedelta(ClrPyObject value, ClrTimeSpanArg* out) {
    PyCallbackLock lock;
    *out = 0;
    // The ticks are written only on success, so a failure leaves the zero set above. The type is
    // not checked here either.
    return fn_conv_py_datetimedelta_to_clr_timespan_value(static_cast<PyObject*>(value), out);
}

extern "C" ClrPyObject fn_write_py_date_time(const ClrDateTimeValue* value) {
    PyCallbackLock lock;
    // Hands .NET a new reference, or null when the conversion failed.
    return fn_conv_clr_datetime_to_py_datetime(value);
}

extern "C" ClrPyObject fn_write_py_date_time_offset(const ClrDateTimeOffsetValue* value) {
    PyCallbackLock lock;
    return fn_conv_clr_datetimeoffset_to_py_datetime(value);
}

extern "C" ClrPyObject fn_write_py_datetimedelta(ClrTimeSpanArg ticks) {
    PyCallbackLock lock;
    return fn_conv_clr_timespan_to_py_datetimedelta(ticks);
}

// A zone without a name is made with the offset alone: the timezone
// constructor refuses None for the name.
extern "C" ClrPyObject fn_write_py_timezone(const char16_t* name, int32_t length, int64_t offset_ticks) {
    PyCallbackLock lock;
    if (!import_datetime_capi()) return nullptr;
    PyObject* text = nullptr;
    // Only -1 means no name; a length of 0 still goes through the string conversion and is passed
    // on as a name.
    if (length != -1) {
        text = fn_conv_clr_string_to_py_string_value(name, length);
        if (!text) return nullptr;
    }
    PyObject* zone = create_py_timezone(offset_ticks, text);
    // The zone holds its own reference to the name, and text is null when there was none.
    Py_XDECREF(text);
    return zone;
}
