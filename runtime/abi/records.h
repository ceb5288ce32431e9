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

// A result record that an entry point fills: the result's handle (or, for
// some results, a Python object) and the identifier of its runtime type.
struct PyObjectOutArg {
    void* handle;
    int64_t type_id;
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
    void* get_unicode_bytes;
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
