// datetime, date, time and timedelta to and from .NET DateTime,
// DateTimeOffset and TimeSpan, and .NET time zones to datetime.timezone.
#pragma once

#include <Python.h>

#include "../../abi/records.h"
#include "datetime_builders.h"

// Argument converters.
int fn_conv_py_datetime_to_clr_datetime(PyObject* object, ClrDateTimeArg* out);
int fn_conv_py_datetime_ex_to_clr_datetime(PyObject* object, ClrDateTimeArg* out);
int fn_conv_py_date_to_clr_datetime(PyObject* object, ClrDateTimeArg* out);
int fn_conv_py_time_to_clr_datetime(PyObject* object, ClrDateTimeArg* out);
int fn_conv_py_datetime_to_clr_datetimeoffset(PyObject* object, ClrDateTimeOffsetValue* out);
int fn_conv_py_datetime_ex_to_clr_datetimeoffset(PyObject* object, ClrDateTimeOffsetValue* out);
int fn_conv_py_time_to_clr_datetimeoffset(PyObject* object, ClrDateTimeOffsetValue* out);
int fn_conv_py_datetimedelta_to_clr_timespan(PyObject* object, ClrTimeSpanArg* out);
int fn_conv_py_datetimedelta_to_clr_timespan_value(PyObject* object, ClrTimeSpanArg* out);

// Builders filled from the fields of the Python values.
void copy_py_date(PyObject* date, DateTimeArgBuilder& builder);
void copy_py_time(PyObject* time, DateTimeArgBuilder& builder);
void copy_py_datetime(PyObject* datetime, DateTimeArgBuilder& builder);
void copy_py_datetimedelta(PyObject* delta, TimeSpanArgBuilder& builder);

// The object kind of a date or time value (13 timedelta, 10 datetime,
// 11 date, 12 time), 0 for anything else, -1 with an error.
int fn_py_datetime_variant_kind(PyObject* object);

// Result converters: new references, or null with an error.
PyObject* fn_conv_clr_datetime_to_py_datetime(const ClrDateTimeValue* value);
PyObject* fn_conv_clr_datetime_word_to_py_datetime(int64_t word);
PyObject* fn_conv_clr_datetimeoffset_to_py_datetime(const ClrDateTimeOffsetValue* value);
PyObject* fn_conv_clr_timespan_to_py_datetimedelta(ClrTimeSpanArg ticks);

extern "C" {
// Read table.
int32_t fn_read_py_vers_datetime(ClrPyObject object, ClrDateTimeValue* out);
int32_t fn_read_py_vers_date(ClrPyObject object, ClrDateTimeValue* out);
int32_t fn_read_py_vers_time(ClrPyObject object, ClrDateTimeValue* out);
int32_t fn_read_py_datetimedelta(ClrPyObject object, ClrTimeSpanArg* out);

// Write table.
ClrPyObject fn_write_py_date_time(const ClrDateTimeValue* value);
ClrPyObject fn_write_py_date_time_offset(const ClrDateTimeOffsetValue* value);
ClrPyObject fn_write_py_datetimedelta(ClrTimeSpanArg ticks);
ClrPyObject fn_write_py_timezone(const char16_t* name, int32_t length, int64_t offset_ticks);
}
