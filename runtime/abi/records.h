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

// Entry points of Zorvex.Skeinor.Interop.ExchangeHost.
typedef ShlU16String* (*ExhGetTypeName)(ClrHandle);
typedef int32_t (*ExhSetCallback)(const void*);
typedef int32_t (*ExhFreePendingArgs)(VariantArg*, int32_t);
typedef int32_t (*ExhFreeInstance)(ClrHandle);
typedef int32_t (*ExhInitServices)();
typedef ClrHandle (*ExhBoxStcTarget)(ClrHandle);

// Entry points of Zorvex.Skeinor.Interop.ObjectHost.
typedef int32_t (*ObhToString)(ClrHandle, ClrPyObject* out);
typedef int32_t (*ObhGetHash)(ClrHandle);
typedef int32_t (*ObhIsEquals)(ClrHandle, const VariantArg* other);
typedef int32_t (*ObhIsTypeOf)(ClrHandle, const VariantArg* type);
typedef int32_t (*ObhGetTypeName)(const VariantArg*, void** out);
typedef int32_t (*ObhGetType)(ClrHandle, ClrHandle* out);
typedef int32_t (*ObhDispose)(ClrHandle);

}  // extern "C"

static_assert(sizeof(PyObjectOutArg) == 16, "PyObjectOutArg is a fixed 16-byte record");
static_assert(sizeof(PyCollectionArg) == 24, "PyCollectionArg is a fixed 24-byte record");
static_assert(sizeof(PySysVersionArg) == 20, "PySysVersionArg is a fixed 20-byte record");
