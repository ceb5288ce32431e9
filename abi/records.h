// Fixed layouts and native signatures shared by the module and the .NET host
// assembly. Both sides read and write these records by pointer, so nothing
// here may depend on Python headers: the .NET side sees Python objects only
// as opaque pointers.
#pragma once

#include <cstdint>

extern "C" {

// An opaque Python object as the .NET side sees it.
typedef void* ClrPyObject;
// An opaque .NET handle as the Python side sees it.
typedef void* ClrHandle;

// A str argument lent to .NET: 16 bytes, length -1 for None.
struct PyStringArg {
    int32_t length;
    int32_t kind;  // code-unit width: 1, 2 or 4
    const void* data;
};

// A bytes-like argument lent to .NET: 16 bytes, length -1 for None.
struct PyBytesArg {
    int32_t held;
    int32_t length;
    const void* data;
};

// Tagged argument: a kind and one pointer (a handle or a Python object).
struct VariantArg {
    int32_t kind;
    int32_t reserved;
    void* value;
};

// The kinds of a System.Object argument's VariantArg, shared by the module
// that classifies it and the assembly that reads it: None, a .NET handle for
// the two object kinds, else a Python object the read callbacks read.
enum ClrVariantKind : int32_t {
    kVariantNone = 0,
    kVariantRefObject = 1,
    kVariantValueObject = 2,
    kVariantString = 3,
    kVariantBytes = 4,
    kVariantBool = 5,
    kVariantInteger = 6,
    kVariantFloat = 7,
    kVariantDecimal = 8,
    kVariantDecimalTuple = 9,
    kVariantDateTime = 10,
    kVariantDate = 11,
    kVariantTime = 12,
    kVariantTimeSpan = 13,
    kVariantGuid = 14,
    kVariantList = 15,
    kVariantTuple = 16,
};

// A result that .NET writes for the caller: a handle and the .NET-side
// identifier of the object's runtime type. 16 bytes. The defaults make every
// record start empty, so a call that writes nothing never leaves garbage.
struct PyObjectOutArg {
    void* handle = nullptr;  // a .NET handle, or for PyCollectionArg kind 2 a Python object
    int64_t type_id = 0;
};

// A result whose wrapper type is not fixed: 24 bytes.
// kind 0 a .NET reference object; 1 an object whose actual type is looked
// up (a value-type instance behind an interface); 2 a Python object.
struct PyCollectionArg {
    int32_t kind = 0;
    int32_t reserved = 0;
    PyObjectOutArg result;
};

// A System.Version argument or result: 20 bytes, count -1 for null.
struct PySysVersionArg {
    int32_t count = -1;
    int32_t parts[4] = {0, 0, 0, 0};
};

// A str argument that may own the str it lends (made from a path or bytes):
// the temporary is a Python reference kept until the call is over.
struct PyEphStrArg {
    PyStringArg str;
    ClrPyObject temporary;
};

// .NET DateTime argument: ticks of 100 ns since 0001-01-01 in bits 0..61,
// the date kind (0 unspecified, 1 UTC, 2 or 3 local) in bits 62..63.
typedef int64_t ClrDateTimeArg;
// .NET TimeSpan: ticks of 100 ns.
typedef int64_t ClrTimeSpanArg;

// A DateTime result (the word above and the UTC offset that applies to a
// local value), and a DateTimeOffset (clock ticks without kind, UTC offset).
struct ClrDateTimeValue {
    int64_t ticks;
    int64_t offset;
};
typedef ClrDateTimeValue ClrDateTimeOffsetValue;

// .NET Decimal: 96-bit unsigned mantissa (low, middle, high), then flags
// (scale in bits 16..23, sign in bit 31, all else zero).
struct ClrDecimalValue {
    uint32_t lo;
    uint32_t mid;
    uint32_t hi;
    uint32_t flags;
};

// .NET Guid in its in-memory byte order (the order of uuid.UUID.bytes_le).
struct ClrGuidValue {
    uint8_t bytes[16];
};

// A native UTF-16 copy of a .NET text, made by the UTF-16 buffer builder and
// released whole by its receiver.
struct ShlU16String {
    int32_t length;
    char16_t units[1];
};

// A .NET colour as the colour sibling and the host assembly exchange it.
struct ShlColorObject {
    uint32_t argb;
    int32_t known_color;  // 0 when the colour is not a named one
    int32_t is_empty;
    int32_t reserved;
};

// A .NET size as the colour sibling and the host assembly exchange it.
struct ShlSizeObject {
    int32_t width;
    int32_t height;
};

// Capsule slots of the sibling modules.
typedef int32_t (*CapsColorToClr)(ClrPyObject object, ShlColorObject* out);
typedef ClrPyObject (*CapsColorToPy)(const ShlColorObject* record);
typedef ClrPyObject (*CapsSizeToPy)(const ShlSizeObject* record);
typedef ClrPyObject (*CapsHandleToPy)(ClrHandle handle);
typedef int32_t (*CapsPyToHandle)(ClrPyObject object, ClrHandle* out);
typedef ClrPyObject (*CapsCastOpResultNew)(int32_t status, ClrPyObject value);

// Callbacks that the module hands to .NET at start-up.
typedef void (*ClrExceptionCallback)(ClrPyObject type_text, ClrPyObject message_text);
typedef int32_t (*ClrCatchAndClearCallback)(ClrPyObject* out_text, PyStringArg* out_string);
typedef ShlU16String* (*ClrU16BufferBuilder)(const char16_t* units, int32_t count);
typedef ClrPyObject (*ClrPyStrBuilder)(const char16_t* units, int32_t count);
typedef ClrPyObject (*ClrPyBytesBuilder)(const uint8_t* bytes, int32_t count);

// Wrapping a .NET object as a Python object: slot 1 of the write table, and
// the quiet form that is the only slot of the type-object table.
typedef ClrPyObject (*PyWriteTpoCallback)(ClrHandle handle, int64_t type_id);
typedef int32_t (*PyTryWriteTpoCallback)(ClrHandle handle, int64_t type_id, ClrPyObject* out);

// Read table: how .NET reads a Python value handed over as System.Object.
typedef int32_t (*PyReadString)(ClrPyObject, PyStringArg*);
typedef int32_t (*PyReadBool)(ClrPyObject);
typedef int32_t (*PyReadVersLong)(ClrPyObject, int64_t*);  // 1 Int32, 2 Int64, 3 UInt64, 0 failed
typedef int32_t (*PyReadDouble)(ClrPyObject, double*);
typedef int32_t (*PyReadDecimal)(ClrPyObject, ClrDecimalValue*);
typedef int32_t (*PyReadVersDateTime)(ClrPyObject, ClrDateTimeValue*);  // 1 DateTime, 2 DateTimeOffset
typedef int32_t (*PyReadTimeSpan)(ClrPyObject, ClrTimeSpanArg*);
typedef void (*PyReadGuid)(ClrPyObject, ClrGuidValue*);

// Write table: how .NET builds a Python value (new reference or null).
typedef ClrPyObject (*PyWriteBool)(uint32_t);
typedef ClrPyObject (*PyWriteLong)(int32_t);
typedef ClrPyObject (*PyWriteULong)(uint32_t);
typedef ClrPyObject (*PyWriteLongLong)(int64_t);
typedef ClrPyObject (*PyWriteULongLong)(uint64_t);
typedef ClrPyObject (*PyWriteDouble)(double);
typedef ClrPyObject (*PyWriteDecimal)(const ClrDecimalValue*);
typedef ClrPyObject (*PyWriteDateTime)(const ClrDateTimeValue*);
typedef ClrPyObject (*PyWriteTimeSpan)(ClrTimeSpanArg);
typedef ClrPyObject (*PyWriteTimeZone)(const char16_t* name, int32_t length, int64_t offset_ticks);
typedef ClrPyObject (*PyWriteGuid)(const ClrGuidValue*);
typedef ClrPyObject (*PyWriteChar)(char16_t);

// Buffer table: .NET keeps the interpreter's buffer-view record in its own
// memory (opaque here) and drives size, zero, fill and release itself.
typedef int32_t (*PyBufferSizeof)();
typedef void* (*PyBufferCreate)(void* memory);
typedef int32_t (*PyBufferRead)(ClrPyObject, void* view, PyBytesArg*);
typedef void (*PyBufferRelease)(void* view);

// The UTF-16 view of a str for the untyped collection callbacks: the owner
// is a new reference .NET releases once it has copied the units.
typedef int32_t (*PyUcolGetUnicodeBytes)(ClrPyObject, ClrPyObject* owner, int32_t* count, const char16_t** units);

// The read, write and buffer tables, in the slot order .NET indexes them.
struct PyReadCallbacks {
    PyReadString read_string;
    PyReadBool read_bool;
    PyReadVersLong read_vers_long;
    PyReadDouble read_double;
    PyReadDecimal read_decimal;
    PyReadDecimal read_decimal_tuple;
    PyReadVersDateTime read_vers_datetime;
    PyReadVersDateTime read_vers_date;
    PyReadVersDateTime read_vers_time;
    PyReadTimeSpan read_timedelta;
    PyReadGuid read_guid;
};

struct PyWriteCallbacks {
    PyWriteTpoCallback write_tpo;
    PyWriteBool write_bool;
    PyWriteLong write_long;
    PyWriteULong write_ulong;
    PyWriteLongLong write_longlong;
    PyWriteULongLong write_ulonglong;
    PyWriteDouble write_double;
    PyWriteDecimal write_decimal;
    PyWriteDateTime write_date_time;
    PyWriteDateTime write_date_time_offset;
    PyWriteTimeSpan write_timedelta;
    PyWriteTimeZone write_timezone;
    PyWriteGuid write_guid;
    PyWriteChar write_char;
};

struct PyBufferCallbacks {
    PyBufferSizeof size_of;
    PyBufferCreate create;
    PyBufferRead read;
    PyBufferRelease release;
};

// Iterator table: the next item of a Python iterator, classified into the
// record; 0 item (a new reference in *item), 1 exhausted, 2 failed.
typedef int32_t (*PyIterNext)(ClrPyObject iterator, ClrPyObject* item, VariantArg* record);

// Collection table: operations on any Python collection.
struct PyUcolCallbacks {
    int32_t (*list_length)(ClrPyObject);
    intptr_t (*list_longlength)(ClrPyObject);
    int32_t (*remove_at)(ClrPyObject, int32_t index);
    int32_t (*clear)(ClrPyObject);
    int32_t (*sequence_length)(ClrPyObject);
    intptr_t (*sequence_longlength)(ClrPyObject);
    ClrPyObject (*get_enumerator)(ClrPyObject);
    int32_t (*object_length)(ClrPyObject);
    ClrPyObject* (*create_fast_list)(int32_t count, ClrPyObject* out_list);
    ClrPyObject* (*create_fast_longlist)(intptr_t count, ClrPyObject* out_list);
    PyUcolGetUnicodeBytes get_unicode_bytes;
};

// List table: operations on Python lists; values passed in are consumed.
struct PyOlistCallbacks {
    int32_t (*get_item)(ClrPyObject list, int32_t index, VariantArg* record);
    int32_t (*set_item)(ClrPyObject list, int32_t index, ClrPyObject value);
    intptr_t (*add)(ClrPyObject list, ClrPyObject value);
    int32_t (*insert)(ClrPyObject list, int32_t index, ClrPyObject value);
    int32_t (*remove)(ClrPyObject list, ClrPyObject value);
    int32_t (*contains)(ClrPyObject list, ClrPyObject value);
    int32_t (*index_of)(ClrPyObject list, ClrPyObject value);
    void (*set_fast_item)(ClrPyObject* items, intptr_t index, ClrPyObject value);
    ClrPyObject (*write_clr_ilist)(ClrHandle);
    ClrPyObject (*write_clr_arrlist)(ClrHandle);
    ClrPyObject (*write_clr_array)(ClrHandle);
};

// Sequence table: operations on other Python sequences. The item that
// get_item classifies is handed to .NET in *item (a new reference that .NET
// releases once it has read the record).
struct PyOseqCallbacks {
    int32_t (*get_item)(ClrPyObject sequence, int32_t index, VariantArg* record, ClrPyObject* item);
    int32_t (*contains)(ClrPyObject sequence, ClrPyObject value);
    int32_t (*index_of)(ClrPyObject sequence, ClrPyObject value);
};

// Raw I/O table: operations on Python byte streams.
struct PyRawioCallbacks {
    int32_t (*write)(ClrPyObject, const uint8_t* data, int32_t count);
    int32_t (*write_byte)(ClrPyObject, int32_t value);
    int32_t (*read)(ClrPyObject, uint8_t* data, int32_t count);
    int32_t (*readbyte)(ClrPyObject);
    int64_t (*seek)(ClrPyObject, int64_t offset, int32_t origin);
    int32_t (*truncate)(ClrPyObject, int64_t size);
    int32_t (*flush)(ClrPyObject);
    void (*close)(ClrPyObject);
    int32_t (*readable)(ClrPyObject);
    int32_t (*writable)(ClrPyObject);
    int32_t (*seekable)(ClrPyObject);
    int64_t (*tell)(ClrPyObject);
    int64_t (*length)(ClrPyObject);
};

// The object table: None, increment, decrement.
struct PyObjApiCallbacks {
    ClrPyObject (*get_none)();
    void (*xinc_ref)(ClrPyObject);
    void (*xdec_ref)(ClrPyObject);
};

// The table of the nine callback tables, in the order .NET indexes it.
enum PyWrapperCallbackTable {
    kPyReadCallbacks,
    kPyWriteCallbacks,
    kPyBufferCallbacks,
    kPyTpoApiCallbacks,
    kPyIterCallbacks,
    kPyUcolCallbacks,
    kPyOlistCallbacks,
    kPyOseqCallbacks,
    kPyRawioCallbacks,
    kPyWrapperCallbackTableCount
};

// Slot counts of the nine tables, in the order above.
#define ZVX_CALLBACK_TABLE_SIZES {11, 14, 4, 1, 1, 11, 11, 3, 13}

// The generic table: list readers, then sequence readers, one per element type.
#define ZVX_GENERIC_ELEMENT_TYPES 96
#define ZVX_GENERIC_TABLE_SIZE (2 * ZVX_GENERIC_ELEMENT_TYPES)

}  // extern "C"

static_assert(sizeof(PyObjectOutArg) == 16, "PyObjectOutArg is a fixed 16-byte record");
static_assert(sizeof(PyCollectionArg) == 24, "PyCollectionArg is a fixed 24-byte record");
static_assert(sizeof(PySysVersionArg) == 20, "PySysVersionArg is a fixed 20-byte record");
static_assert(sizeof(PyStringArg) == 16 && sizeof(PyBytesArg) == 16, "argument records are 16 bytes");
static_assert(sizeof(ClrDateTimeValue) == 16 && sizeof(ClrDecimalValue) == 16 && sizeof(ClrGuidValue) == 16,
              "value records are 16 bytes");
