// Interned identifier strings, made once at module entry so that run-time
// lookups never build their names again.
#pragma once

#include <Python.h>

// holder, text; in order of creation.
#define ZVX_IDENTIFIERS(X)                                                        \
    X(PyWrpIdStr_Empty, "")                                                       \
    X(PyWrpIdRawIo_Write, "write")                                                \
    X(PyWrpIdRawIo_ReadInto, "readinto")                                          \
    X(PyWrpIdRawIo_Seek, "seek")                                                  \
    X(PyWrpIdRawIo_Flush, "flush")                                                \
    X(PyWrpIdRawIo_Close, "close")                                                \
    X(PyWrpIdRawIo_Closed, "closed")                                              \
    X(PyWrpIdRawIo_Readable, "readable")                                          \
    X(PyWrpIdRawIo_Writable, "writable")                                          \
    X(PyWrpIdRawIo_Seekable, "seekable")                                          \
    X(PyWrpIdRawIo_Tell, "tell")                                                  \
    X(PyWrpIdRawIo_Truncate, "truncate")                                          \
    X(PyWrpIdMarkattr_ZorvexClrHost, "_zorvex_clr_host")                          \
    X(PyWrpIdMarkattr_ZorvexClrCastableObj, "_zorvex_clr_castable_obj")           \
    X(PyWrpIdMarkattr_ExternalAncestor, "_external_ancestor")                     \
    X(PyWrpIdMarkattr_AdditionalInterfaces, "_additional_interfaces")             \
    X(PyWrpIdMarkattr_ImplicitInterfaces, "_implicit_interfaces")                 \
    X(PyWrpIdTypeName_EnumType, "EnumType")                                       \
    X(PyWrpIdTypeName_IntEnum, "IntEnum")                                         \
    X(PyWrpIdTypeName_IntFlag, "IntFlag")                                         \
    X(PyWrpIdTypeName_Uuid, "UUID")                                               \
    X(PyWrpIdTypeName_Decimal, "Decimal")                                         \
    X(PyWrpIdTypeName_DecimalTuple, "DecimalTuple")                               \
    X(PyWrpIdTypeName_RawIOBase, "RawIOBase")                                     \
    X(PyWrpIdTypeName_BufferedIOBase, "BufferedIOBase")                           \
    X(PyWrpIdTypeName_BytesAsStream, "BytesAsStream")                             \
    X(PyWrpIdTypeName_DateTime, "datetime")                                       \
    X(PyWrpIdTypeName_TimeZone, "timezone")                                       \
    X(PyWrpIdUuid_BytesLe, "bytes_le")                                            \
    X(PyWrpIdDecimal_Exponent, "exponent")                                        \
    X(PyWrpIdDecimal_Sign, "sign")                                                \
    X(PyWrpIdDecimal_Digits, "digits")                                            \
    X(PyWrpIdDecimal_AsTuple, "as_tuple")                                         \
    X(PyWrpIdDateTime_Tzinfo, "tzinfo")                                           \
    X(PyWrpIdDateTime_UtcOffset, "utcoffset")                                     \
    X(PyWrpIdDateTime_Utc, "utc")                                                 \
    X(PyWrpIdList_Extend, "extend")                                               \
    X(PyWrpIdList_Pop, "pop")                                                     \
    X(PyWrpIdList_Clear, "clear")                                                 \
    X(PyWrpIdList_Remove, "remove")                                               \
    X(PyWrpIdList_Index, "index")                                                 \
    X(PyWrpIdTraceBack_FormatException, "format_exception")                       \
    X(PyWrpIdTraceBack_FormatExceptionOnly, "format_exception_only")              \
    X(PyWrpIdTraceBack_FormatExceptionWarning, "FormatCallbackException")         \
    X(PyWrpIdTraceBack_Unknown, "<unknown>")                                      \
    X(PyWrpIdType_Qualname, "__qualname__")                                       \
    X(PyWrpIdWeakref_Finalize, "finalize")                                        \
    X(PyWrpIdOwn_Version, "VERSION")                                              \
    X(PyWrpIdOwn_BackwardCompatibilityThreshold, "_BACKWARD_COMPATIBILITY_THRESHOLD") \
    X(PyWrpIdCastMeth_TypeOf, "_type_of")                                         \
    X(PyWrpIdCastMeth_AsUniEnum, "_as_uni_enum")                                  \
    X(PyWrpIdTypeName_PurePath, "PurePath")                                       \
    X(PyWrpIdOsPath_DirName, "dirname")                                           \
    X(PyWrpIdOsPath_Join, "join")

// Uses only the holder of each row, so X(PyWrpIdRawIo_Seek, "seek") becomes "extern PyObject*
// PyWrpIdRawIo_Seek;". identifiers.cpp expands the same list twice more, once to define each
// holder as null and once to intern its text. A new row therefore needs no other edit to be
// declared, defined and filled. The text is what Python sees: renaming a holder is caught by the
// compiler wherever it is used, while changing a text silently changes the attribute that is
// looked up at run time.
#define ZVX_DECLARE_IDENTIFIER(holder, text) extern PyObject* holder;
// The holders are null until fn_intern_identifiers has run, and code using them, such as the
// version checks in imports.cpp or the fallback text in on_clr_exception, does not test for that,
// so interning has to come first. It stops at the first string that fails: on a first run the rows
// above are then filled and the rest still null, so a false result must end the start-up. Each
// holder owns its reference; users borrow it and must not release it, and take their own reference
// if they keep the string beyond a later run, which replaces the holder's.
ZVX_IDENTIFIERS(ZVX_DECLARE_IDENTIFIER)
#undef ZVX_DECLARE_IDENTIFIER

// Makes all holders; false, with the interpreter's error pending, when one
// could not be made.
bool fn_intern_identifiers();
