// The typed containers of the stand-in: .NET arrays with real elements of
// every element kind, their enumerators, and the facades
// Zorvex.Skeinor.Generic.SiApiEnumerable_<N>, SiApiEnumerator_<N> and
// SiApiArray_<N> over them. Python lists and sequences handed over for an
// array are read through the module's generic element readers only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../interop/python_objects.h"

namespace standin {

enum class ElementKind { Class, Value, Interface, Enum, String, Object, Int32, Bool, Float32, Float64, Color, ObjArray, FloatArray };

// One line of the element table.
struct GenericElement {
    const char* id;
    ElementKind kind;
    int position;           // of its list reader in the generic callback table; -1: none
    int readers;            // element types with readers: the sequence reader is at readers + position
    const char* type_name;  // the .NET element type, "-" for a built-in kind
    bool iterated;
    bool array;
};

// One element of a typed array, in .NET's own form.
struct Slot {
    ClrHandle handle = nullptr;  // handle kinds and wrapped objects: a handle the array owns
    int64_t integer = 0;         // Int32, Enum, Bool
    double real = 0;             // Float32 (a single value), Float64
    bool null_text = true;       // String
    std::u16string text;
    Element object;              // Object: a Python value (kinds 0 and 3 to 16)
    int32_t variant = 0;         // Object: the variant kind
    ShlColorObject color{};
    Slot() = default;
    Slot(const Slot& other);
    Slot& operator=(const Slot& other);
    ~Slot();
};

struct ArrayData {
    const GenericElement* element;
    std::vector<Slot> items;
    uint64_t version = 0;  // counts the stores, for the enumerators
    int32_t set_items_answer = 0;  // what MpSetItems answers (tests steer it)
};

// A .NET T[]; every handle of one array shares its elements.
struct TypedArray : ClrObject {
    explicit TypedArray(std::shared_ptr<ArrayData> d);
    std::shared_ptr<ArrayData> data;
};

// A fresh handle standing for the same .NET object.
ClrHandle copy_handle(ClrHandle handle);

const GenericElement* generic_element(const std::string& id);
void add_generic_element(const GenericElement& element, const MemberEntry* members, size_t count);

// A new array of `element` holding `count` default elements.
ClrHandle new_typed_array(const GenericElement& element, size_t count);
// An array of the element type with identifier `id` (an empty typed
// array result of a generated member).
ClrHandle empty_array(const char* id);

// The elements of a Python list (kind 2) or sequence (kind 3) read through
// the element readers at the element's position, until a reader answers
// -2; false with the reader's error pending (turned into a .NET exception
// by the caller's convention: the error stays pending).
// `takes`, when given, is asked of each string element where the script
// keeps it before it is copied: false, with its refusal raised, ends the read.
using StringTaken = bool (*)(const PyStringArg* text);
bool read_python_array(const GenericElement& element, const VariantArg* source, std::vector<Slot>& out,
                       StringTaken takes = nullptr);
// The elements of any array argument: null, a .NET array, a list or a
// sequence; false when a .NET exception was raised or an error is pending.
bool read_array_argument(const GenericElement& element, const VariantArg* source, std::vector<Slot>& out,
                         bool& is_null, StringTaken takes = nullptr);
// `visit` of each element of an array argument of `strings` (null, a .NET
// array, a list or a sequence) where it is kept, before any of it is
// copied: false once a visit answered false or a read failed, with the
// error raised.
bool each_lent_string(const GenericElement& strings, const VariantArg* source,
                      const std::function<bool(const PyStringArg*)>& visit);

// A collection whose elements an enumerator hands out.
struct EnumerableSource {
    int32_t (*count)(ClrObject* collection);
    // A new handle of the element at index (0 <= index < count), null for a
    // null element; it raises nothing.
    ClrHandle (*item)(ClrObject* collection, int32_t index);
};

}  // namespace standin
