// The fallback behaviour behind every generated delegate class: properties
// that keep what was set, child objects with a stable identity, copies of
// what an identity keeps, and the empty collection and array results. What
// it is bound and logged through is binding/binding.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../binding/binding.h"

namespace standin {

struct ArrayData;  // generic/elements.h

// A new identity whose properties are a copy of those of `id`, children
// copied in turn (each once, however often it is referred to) and held by
// the copy, so that a later change on either side stays on that side: a
// style given to a cell and the style read back from it are copies, as in
// .NET. What behaviours keep beside the values of each copied identity is
// copied by their copy hooks (add_copy_hook).
uint64_t copy_state(uint64_t id);
// The same for a copy that its caller ties to what keeps it (a copied
// sheet's chart or collection): the copied children are tied to their
// copied owners, as what an engine place keeps is.
uint64_t copy_tied_state(uint64_t id);

// `to` keeps its identity and takes a copy of what `from` holds (0: what a
// new object holds), so that a handle held of it reads the copy: a child it
// made on a first read takes the state of `from`'s child of its type in
// turn, a list copies of `from`'s elements in place of its own (through the
// list's door, copy hooks), any other value a copy as copy_state makes.
void copy_state_into(uint64_t from, uint64_t to);

// The named properties of `to` become copies of those of `from` (children
// copied in turn); one that `from` never had goes back to its default.
void copy_properties(uint64_t from, uint64_t to, const std::vector<std::string>& properties);

// Every property of `to` becomes a copy of that of `from`, and one `from`
// never had goes back to its default: a copied sheet's or workbook's
// settings. The copied children are tied to `to` unless it is owned; a
// child `to` made on a first read stays, taking the copy (copy_state_into).
// Those named in `apart` are left as they are.
void copy_all_properties(uint64_t from, uint64_t to, const std::vector<std::string>& apart = {});

// What `id` holds that was set or copied there, a behaviour's private
// slots aside: a number (integer or real, whichever its kind keeps), or
// anything else (text, an object, a child that was given, an array, a
// record, bytes).
struct SetValue {
    std::string property;
    bool number;
    int64_t integer;
    double real;
    // A child object made on a first read rather than set (its identity and
    // type; 0 for any other value): what it holds was set through it.
    uint64_t child = 0;
    std::string child_type;
};
std::vector<SetValue> values_set(uint64_t id);

// What a kept number of a type (or of one deriving from it) reads before
// anything was set, where that is not zero: the generated rows register it
// at load.
void register_initial(const char* type_name, const char* property, double initial);
// What a type's hand-written constructor sets a kept number to, which a new
// object then reads instead.
void register_constructed(const char* type_name, const char* property, double value);
double initial_value(const std::string& type_name, const std::string& property);

// How many (identity, property) values the stand-in keeps, for the tests of lifetimes.
size_t stored_value_count();

// ---- properties ----------------------------------------------------------------
int64_t get_int(const ClrObject* object, const char* property);
void set_int(const ClrObject* object, const char* property, int64_t value);
double get_double(const ClrObject* object, const char* property);
// The same, or `initial` while nothing was set (or copied) there.
int64_t get_int_or(const ClrObject* object, const char* property, double initial);
double get_double_or(const ClrObject* object, const char* property, double initial);
void set_double(const ClrObject* object, const char* property, double value);
// A finished Python str, or None for a null string.
ClrPyObject get_string(const ClrObject* object, const char* property);
void set_string(const ClrObject* object, const char* property, const PyStringArg* value);
// The text a string property holds, as UTF-16 code units, for behaviour
// that reads it; false for a null string.
bool get_text(const ClrObject* object, const char* property, std::u16string& out);
// The text a string property holds, as UTF-16 units; nullopt for a null
// string (and before anything was set).
std::optional<std::u16string> stored_text(uint64_t id, const char* property);
void store_text(uint64_t id, const char* property, const std::u16string& text);
void store_int(uint64_t id, const char* property, int64_t value);
int64_t stored_int(uint64_t id, const char* property);
// A finished Python object (None when never set).
ClrPyObject get_object(const ClrObject* object, const char* property);
void set_object(const ClrObject* object, const char* property, const VariantArg* value);
// What was set, else one child of child_type made on first read (null for
// interfaces): a new handle to the same object each time.
ClrHandle get_child(const ClrObject* object, const char* property, const char* child_type);
// Whether the property holds a child already: one that was set (None
// included), copied, or made by an earlier read.
bool child_kept(const ClrObject* object, const char* property);
void set_child(const ClrObject* object, const char* property, ClrHandle value);
// The identity of the child a property of `id` holds, without making one:
// 0 while none was read or set (or it was set to null).
uint64_t stored_child(uint64_t id, const char* property);
void get_color(const ClrObject* object, const char* property, ShlColorObject* out);
void set_color(const ClrObject* object, const char* property, const ShlColorObject* value);
// A new empty enumerator or array list as a method's collection result.
void empty_enumerator(CollectionOutRecord* out);
void empty_array_list(CollectionOutRecord* out);
// A new empty .NET array of the element type with this identifier, as a
// typed array result (generic/arrays.cpp).
ClrHandle empty_array(const char* element_id);
// An array property of the element type with this identifier: a list or
// sequence is read through the element readers and checked when it is set,
// so a bad item fails the set and later changes of the list do not reach
// the stored array; a .NET array is copied as well. Null until set; each
// read is a new handle over the stored array.
void set_array(const ClrObject* object, const char* property, const VariantArg* value, const char* element_id);
// The reading and checking behind set_array, for array arguments: a copy of
// the elements, null for a null array; false with a .NET exception raised or
// the reader's error pending.
// `takes`, when given, is asked of each string a Python list or sequence
// holds before it is copied (read_python_array).
bool read_typed_array(const VariantArg* value, const char* element_id, std::shared_ptr<ArrayData>& out,
                      bool (*takes)(const PyStringArg* text) = nullptr);
// Keeps an array read so (null for a null array) as the property's value.
void keep_array(const ClrObject* object, const char* property, std::shared_ptr<ArrayData> data);
ClrHandle get_array(const ClrObject* object, const char* property);
// A stream property: a Python stream is kept (with a reference) and comes
// back as the same object; a .NET stream is kept by identity.
void set_stream(const ClrObject* object, const char* property, const VariantArg* value);
void get_stream(const ClrObject* object, const char* property, CollectionOutRecord* out);
// A byte array: a finished bytearray through the bytes builder, None for a
// null array (and before anything was set).
ClrPyObject get_bytes(const ClrObject* object, const char* property);
void set_bytes(const ClrObject* object, const char* property, const PyBytesArg* value);
// The bytes a byte-array property holds, for behaviour that reads them;
// nullopt for a null array (and before anything was set).
std::optional<std::string> stored_bytes(const ClrObject* object, const char* property);
// A fixed-size record kept as its bytes (decimals, GUIDs, versions); reading
// a property never set leaves the caller's record as it started.
void get_record(const ClrObject* object, const char* property, void* out, size_t size);
void set_record(const ClrObject* object, const char* property, const void* value, size_t size);
// Whether a record of that size was set there.
bool record_kept(const ClrObject* object, const char* property, size_t size);

// ---- what the fallback behaviour does not do ----------------------------------------
// Raises System.NotSupportedException "The stand-in does not do Vevad.Find."
// for the .NET member (its key's net_name: "Find", "DataRange") of the type
// (its .NET full name), after the call was logged, and answers
// true: a method that no behaviour answers (the members every object has
// aside), or a result
// that would stand for engine state the fallback behaviour has none of
// (row_keys.h). False, raising nothing, while a behaviour asks for the
// fallback work (generated<Key>()).
bool refuse_undone(const char* type_name, const char* member);

// While one lives on a thread, the fallback answers of that thread do not
// refuse: a behaviour does the generated work and adds to it.
class FallbackWork {
public:
    FallbackWork();
    ~FallbackWork();
    FallbackWork(const FallbackWork&) = delete;
    FallbackWork& operator=(const FallbackWork&) = delete;

private:
    bool outer_;
};

// The generated entry point of a key, whatever behaviour replaces it, so
// that a behaviour can do the generated work and add to it: the call
// logged, the object found, the fallback answer (a new object a factory then
// places), without the refusals of the fallback answer.
template <class Key, class Signature = typename Key::type>
struct GeneratedWork;
template <class Key, class R, class... A>
struct GeneratedWork<Key, R(A...)> {
    static R call(A... a) {
        FallbackWork fallback;
        return reinterpret_cast<R (*)(A...)>(generated_member(Key::owner::delegate, Key::member))(a...);
    }
};
template <class Key>
typename Key::type* generated() {
    return &GeneratedWork<Key>::call;
}

// The fallback answer as the key's own behaviour, for a member whose fallback
// answer is what .NET does: a factory of a new object with default settings.
template <class Key>
Behaviour fallback_answer() {
    return override<Key>(generated<Key>());
}

}  // namespace standin
