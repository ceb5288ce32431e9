// The typed arrays and enumerators of the stand-in, and the kind-specific
// steps of their facades (facades.h).
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "../../engine/utf8_text.h"
#include "../binding/binding.h"
#include "../adapter/engine_objects.h"
#include "facades.h"
#include "lists.h"
#include "../interop/collections.h"
#include "keys/elements.h"

namespace standin {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, const GenericElement*> elements;
    std::map<std::string, EnumerableSource> sources;
};
// Never destroyed: handles may be released from exit-time destructors.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

// What MpSetItems answers; kAssign assigns the slice for real and answers 1.
constexpr int32_t kAssign = INT32_MIN;
int32_t g_set_items_answer = kAssign;

struct TypedEnumerator : ClrObject {
    TypedEnumerator(const GenericElement& e, std::shared_ptr<ArrayData> d)
        : ClrObject(facade_name(fixed::classes::kEnumeratorFacade, e)), element(&e), data(std::move(d)), version(data->version) {}
    TypedEnumerator(const GenericElement& e, ClrHandle c, EnumerableSource s, int32_t n)
        : ClrObject(facade_name(fixed::classes::kEnumeratorFacade, e)), element(&e), collection(c), source(s), count(n) {}
    TypedEnumerator(const TypedEnumerator& other)
        : ClrObject(other), element(other.element), data(other.data), version(other.version),
          collection(copy_handle(other.collection)), source(other.source), count(other.count), next(other.next) {}
    ~TypedEnumerator() override {
        if (collection) free_handle(collection);
    }
    const GenericElement* element;
    std::shared_ptr<ArrayData> data;  // over an array
    uint64_t version = 0;
    ClrHandle collection = nullptr;   // over a collection of a registered source
    EnumerableSource source{};
    int32_t count = 0;
    size_t next = 0;
};

template <typename T>
bool try_copy(ClrObject* object, ClrHandle& out) {
    auto* typed = dynamic_cast<T*>(object);
    if (!typed) return false;
    out = new_handle(new T(*typed));
    return true;
}

void raise(const char* type, const std::string& message) { raise_exception(type, message.c_str()); }

int32_t listed_count(ClrObject* collection) {
    auto list = element_list_view(collection);
    return list ? list->count() : 0;
}
ClrHandle listed_item(ClrObject* collection, int32_t index) {
    auto list = element_list_view(collection);
    return list && index < list->count() ? list->handle_at(index) : nullptr;
}
const EnumerableSource kListedSource{listed_count, listed_item};

PyWriteTpoCallback write_tpo() {
    const void* const* tables = python().static_tables;
    const auto* table = tables ? static_cast<const PyWriteCallbacks*>(tables[kPyWriteCallbacks]) : nullptr;
    return table ? table->write_tpo : nullptr;
}

TypedArray* typed_array_of(ClrObject* object, const GenericElement* element) {
    auto* array = dynamic_cast<TypedArray*>(object);
    return array && (!element || array->data->element == element) ? array : nullptr;
}

// The element of the inner arrays of a jagged array.
const GenericElement& inner_element(const GenericElement& e) {
    return *generic_element(e.kind == ElementKind::ObjArray ? api::elements::Object : api::elements::Float32);
}

}  // namespace

// ---- slots ---------------------------------------------------------------------
Slot::Slot(const Slot& other)
    : handle(copy_handle(other.handle)), integer(other.integer), real(other.real), null_text(other.null_text),
      text(other.text), object(other.object), variant(other.variant), color(other.color) {}

Slot& Slot::operator=(const Slot& other) {
    if (this == &other) return *this;
    ClrHandle copied = copy_handle(other.handle);
    if (handle) free_handle(handle);
    handle = copied;
    integer = other.integer;
    real = other.real;
    null_text = other.null_text;
    text = other.text;
    object = other.object;
    variant = other.variant;
    color = other.color;
    return *this;
}

Slot::~Slot() {
    if (handle) free_handle(handle);
}

TypedArray::TypedArray(std::shared_ptr<ArrayData> d) : ClrObject(facade_name(fixed::classes::kArrayFacade, *d->element)), data(std::move(d)) {}

// A new handle is one more holder of the object: nothing more is kept.
ClrHandle copy_handle(ClrHandle handle) {
    ClrObject* object = peek_object(handle);
    if (!object) return nullptr;
    ClrHandle out = nullptr;
    if (try_copy<TypedArray>(object, out) || try_copy<BookObject>(object, out) || try_copy<SheetsObject>(object, out) ||
        try_copy<SheetObject>(object, out) || try_copy<VevadObject>(object, out) || try_copy<CellObject>(object, out) ||
        try_copy<RangeObject>(object, out) || try_copy<RowObject>(object, out) || try_copy<ColumnObject>(object, out) ||
        try_copy<CellAreaObject>(object, out) || try_copy<RowsObject>(object, out) ||
        try_copy<ColumnsObject>(object, out) || try_copy<RangesObject>(object, out) || try_copy<ChartsObject>(object, out) ||
        try_copy<TypedEnumerator>(object, out) || try_copy<InteropCollection>(object, out))
        return out;
    return alias(object);
}

std::string facade_name(const char* prefix, const GenericElement& e) {
    return std::string(prefix) + e.id;
}

const GenericElement* generic_element(const std::string& id) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto it = registry().elements.find(id);
    return it == registry().elements.end() ? nullptr : it->second;
}

void add_generic_element(const GenericElement& element, const MemberEntry* members, size_t count) {
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().elements[element.id] = &element;
    }
    register_members(members, count);
}

void register_enumerable_source(const char* type_name, EnumerableSource source) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().sources[type_name] = source;
}

ClrHandle new_array_handle(std::shared_ptr<ArrayData> data) { return new_handle(new TypedArray(std::move(data))); }

ClrHandle new_typed_array(const GenericElement& element, size_t count) {
    auto data = std::make_shared<ArrayData>();
    data->element = &element;
    data->items.resize(count);
    // The elements of a value-type array are values, never null.
    if (element.kind == ElementKind::Value)
        for (Slot& slot : data->items) slot.handle = new_handle(new CellAreaObject());
    return new_array_handle(std::move(data));
}

ClrHandle empty_array(const char* id) {
    const GenericElement* element = generic_element(id);
    if (!element) {
        raise(engine::exception_types::kNotSupported, std::string("the stand-in has no arrays of element ") + id);
        return nullptr;
    }
    return new_typed_array(*element, 0);
}

bool slot_from_handle(const GenericElement& e, ClrHandle handle, Slot& out) {
    if (!handle) return true;
    ClrObject* object = require_object(handle);
    if (!object) return false;
    bool fits = e.kind == ElementKind::ObjArray || e.kind == ElementKind::FloatArray
                    ? typed_array_of(object, &inner_element(e)) != nullptr
                    : is_assignable(object->type_name, e.type_name);
    if (!fits) {
        raise(engine::exception_types::kArrayTypeMismatch,
              "Attempted to access an element as a type incompatible with the array.");
        return false;
    }
    out.handle = copy_handle(handle);
    return true;
}

bool slot_from_record(const GenericElement& e, const VariantArg* record, Slot& out) {
    if (e.kind == ElementKind::Object) {
        out.variant = record->kind;
        if (record->kind == 1 || record->kind == 2) {
            ClrObject* object = require_object(record->value);
            if (!object) return false;
            out.handle = copy_handle(record->value);
            out.object.clr_type = object->type_name;
            return true;
        }
        out.object = element_of(record);
        return true;
    }
    if ((e.kind == ElementKind::ObjArray || e.kind == ElementKind::FloatArray) &&
        (record->kind == 2 || record->kind == 3)) {
        // An inner list or sequence becomes a new inner array.
        const GenericElement& inner = inner_element(e);
        std::vector<Slot> items;
        if (!read_python_array(inner, record, items)) return false;
        auto data = std::make_shared<ArrayData>();
        data->element = &inner;
        data->items = std::move(items);
        out.handle = new_array_handle(std::move(data));
        return true;
    }
    if (record->kind != 0 && record->kind != 1) {
        raise(engine::exception_types::kArgument, "the element record has kind " + std::to_string(record->kind));
        return false;
    }
    return slot_from_handle(e, record->value, out);
}

bool slot_from_string(const PyStringArg* text, Slot& out) {
    // Copied: the str it borrows from belongs to Python.
    out.null_text = text->length < 0;
    out.text = units_of(text);
    return true;
}

bool slot_to_handle(const Slot& slot, ClrHandle* out) {
    *out = copy_handle(slot.handle);
    return true;
}

bool slot_to_python(const GenericElement& e, const Slot& slot, ClrPyObject* out) {
    if (e.kind == ElementKind::String) {
        *out = slot.null_text ? none()
                              : python().str_builder(slot.text.data(), static_cast<int32_t>(slot.text.size()));
        return *out != nullptr;
    }
    if (slot.variant == 0) {
        *out = none();
        return true;
    }
    if (slot.variant == 1 || slot.variant == 2) {
        PyWriteTpoCallback wrap = write_tpo();
        if (!wrap) {
            raise(engine::exception_types::kNotSupported, "The module handed over no write callbacks.");
            return false;
        }
        *out = wrap(copy_handle(slot.handle), type_id_of(slot.object.clr_type));
        return *out != nullptr;
    }
    *out = to_python(slot.object);
    return *out != nullptr;
}

bool slots_equal(const GenericElement& e, const Slot& a, const Slot& b, bool& equal) {
    switch (e.kind) {
    case ElementKind::Enum:
    case ElementKind::Int32:
    case ElementKind::Bool: equal = a.integer == b.integer; return true;
    case ElementKind::Float32:
    case ElementKind::Float64: equal = a.real == b.real; return true;
    case ElementKind::String: equal = a.null_text == b.null_text && a.text == b.text; return true;
    case ElementKind::Color:
        equal = a.color.argb == b.color.argb && a.color.known_color == b.color.known_color &&
                a.color.is_empty == b.color.is_empty;
        return true;
    case ElementKind::Object:
        if (a.variant != b.variant && (a.variant == 0 || b.variant == 0)) {
            equal = false;
            return true;
        }
        if (a.variant == 1 || a.variant == 2 || b.variant == 1 || b.variant == 2) break;
        if (a.variant == 0) {
            equal = true;
            return true;
        } else {
            int found = elements_equal(a.object, b.object);
            if (found < 0) return false;
            equal = found == 1;
            return true;
        }
    default: break;
    }
    ClrObject* x = object_of(a.handle);
    ClrObject* y = object_of(b.handle);
    equal = x ? x->equals(y) : !y;
    return true;
}

bool sort_slots(const GenericElement& e, std::vector<Slot>& items, bool reverse) {
    auto order = [&](auto key) {
        std::stable_sort(items.begin(), items.end(),
                         [&](const Slot& a, const Slot& b) { return reverse ? key(b) < key(a) : key(a) < key(b); });
    };
    switch (e.kind) {
    case ElementKind::Enum:
    case ElementKind::Int32:
    case ElementKind::Bool: order([](const Slot& s) { return s.integer; }); return true;
    case ElementKind::Float32:
    case ElementKind::Float64: order([](const Slot& s) { return std::isnan(s.real) ? -INFINITY : s.real; }); return true;
    case ElementKind::String:
        order([](const Slot& s) { return std::make_pair(!s.null_text, s.text); });
        return true;
    default:
        if (items.size() < 2) return true;
        raise(engine::exception_types::kInvalidOperation, "Failed to compare two elements in the array.");
        return false;
    }
}

std::string show_slot(const GenericElement& e, const Slot& slot) {
    char buffer[64];
    switch (e.kind) {
    case ElementKind::Enum:
    case ElementKind::Int32: return std::to_string(slot.integer);
    case ElementKind::Bool: return slot.integer ? "true" : "false";
    case ElementKind::Float32:
    case ElementKind::Float64: snprintf(buffer, sizeof buffer, "%.17g", slot.real); return buffer;
    case ElementKind::String: return slot.null_text ? "null" : "'" + engine::utf16_to_utf8(slot.text) + "'";
    case ElementKind::Color: snprintf(buffer, sizeof buffer, "#%08X", slot.color.argb); return buffer;
    case ElementKind::Object:
        if (slot.variant == 1 || slot.variant == 2) return describe_handle(slot.handle);
        return "variant " + std::to_string(slot.variant);
    default: break;
    }
    if (auto* array = typed_array_of(object_of(slot.handle), nullptr)) return show_array(*array->data);
    return describe_handle(slot.handle);
}

std::string show_array(const ArrayData& data) {
    std::string out = "[";
    for (size_t i = 0; i < data.items.size(); ++i) out += (i ? ", " : "") + show_slot(*data.element, data.items[i]);
    return out + "]";
}

// ---- the entry points' shared steps ----------------------------------------------
ArrayData* enter_array(const GenericElement& e, const char* member, ClrHandle handle, std::vector<std::string> args) {
    if (call_watched()) {
        args.insert(args.begin(), describe_handle(handle));
        if (enter(facade_name(fixed::classes::kArrayFacade, e).c_str(), member, std::move(args))) return nullptr;
    }
    ClrObject* object = require_object(handle);
    if (!object) return nullptr;
    TypedArray* array = typed_array_of(object, &e);
    if (!array) {
        raise(engine::exception_types::kInvalidCast, "the object is no array of element " + std::string(e.id));
        return nullptr;
    }
    return array->data.get();
}

bool index_in_range(const ArrayData& data, int64_t index) {
    return index >= 0 && index < static_cast<int64_t>(data.items.size());
}

bool raise_index_out_of_range() {
    raise(engine::exception_types::kIndexOutOfRange, "Index was outside the bounds of the array.");
    return false;
}

int32_t get_enumerator(const GenericElement& e, ClrHandle handle, PyObjectOutArg* out) {
    ClrObject* object = require_object(handle);
    if (!object) return -1;
    TypedEnumerator* enumerator = nullptr;
    if (TypedArray* array = typed_array_of(object, &e)) {
        enumerator = new TypedEnumerator(e, array->data);
    } else {
        EnumerableSource source{};
        {
            std::lock_guard<std::mutex> lock(registry().mutex);
            auto it = registry().sources.find(object->type_name);
            if (it != registry().sources.end()) source = it->second;
        }
        // Every typed list is enumerable over what it holds at each step.
        if (!source.count && element_list_view(object)) source = kListedSource;
        if (!source.count) {
            raise(engine::exception_types::kNotSupported, "the stand-in cannot enumerate " + object->type_name);
            return -1;
        }
        int32_t count = source.count(object);
        if (count < 0) return -1;
        enumerator = new TypedEnumerator(e, copy_handle(handle), source, count);
    }
    out->handle = new_handle(enumerator);
    out->type_id = type_id_of(enumerator->type_name);
    return 0;
}

int32_t advance(const GenericElement& e, ClrHandle handle, Slot& current) {
    ClrObject* object = require_object(handle);
    if (!object) return 2;
    auto* enumerator = dynamic_cast<TypedEnumerator*>(object);
    if (!enumerator || enumerator->element != &e) {
        raise(engine::exception_types::kInvalidCast, "the object is no enumerator of element " + std::string(e.id));
        return 2;
    }
    const char* modified = "Collection was modified; enumeration operation may not execute.";
    if (enumerator->data) {
        if (enumerator->data->version != enumerator->version) {
            raise(engine::exception_types::kInvalidOperation, modified);
            return 2;
        }
        if (enumerator->next >= enumerator->data->items.size()) return 1;
        current = enumerator->data->items[enumerator->next++];
        return 0;
    }
    ClrObject* collection = require_object(enumerator->collection);
    if (!collection) return 2;
    int32_t count = enumerator->source.count(collection);
    if (count < 0) return 2;
    if (count != enumerator->count) {
        raise(engine::exception_types::kInvalidOperation, modified);
        return 2;
    }
    if (enumerator->next >= static_cast<size_t>(count)) return 1;
    // Inside the counted range every answer is an element; null is a null one.
    current.handle = enumerator->source.item(collection, static_cast<int32_t>(enumerator->next++));
    return 0;
}

int32_t enumerator_cast(const GenericElement& e, const VariantArg* arg, ClrHandle* out, bool raise_failure) {
    if (!arg->value) {
        *out = nullptr;
        return 1;
    }
    auto* enumerator = dynamic_cast<TypedEnumerator*>(object_of(arg->value));
    if (enumerator && enumerator->element == &e) {
        *out = copy_handle(arg->value);
        return 1;
    }
    if (!raise_failure) return 0;
    raise(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
    return -1;
}

int32_t enumerator_is_assignable(const GenericElement& e, const VariantArg* arg) {
    auto* enumerator = dynamic_cast<TypedEnumerator*>(object_of(arg->value));
    return enumerator && enumerator->element == &e ? 1 : 0;
}

int32_t type_object(ClrHandle* out) {
    *out = new_handle(new ClrObject("System.Type"));
    return 1;
}

int32_t array_is_assignable(const GenericElement& e, ClrHandle handle) {
    return typed_array_of(object_of(handle), &e) ? 1 : 0;
}

int32_t array_cast(const GenericElement& e, ClrHandle handle, ClrHandle* out, bool raise_failure, int32_t failed) {
    if (!handle) {
        *out = nullptr;
        return 1;
    }
    if (TypedArray* array = typed_array_of(object_of(handle), &e)) {
        *out = new_array_handle(array->data);
        return 1;
    }
    if (!raise_failure) return 0;
    raise(engine::exception_types::kInvalidCast, "Specified cast is not valid.");
    return failed;
}

int32_t array_set_items(const GenericElement& e, const char* member, ClrHandle handle, const VariantArg* source,
                        int32_t start, int32_t count, int32_t step) {
    ArrayData* data = enter_array(e, member, handle,
                                  {describe_handle(source->value), std::to_string(start), std::to_string(count),
                                   std::to_string(step)});
    if (!data) return 0;
    if (g_set_items_answer != kAssign) return g_set_items_answer;
    TypedArray* from = typed_array_of(object_of(source->value), &e);
    if (!from || from->data->items.size() < static_cast<size_t>(count)) return 0;
    // The source may be this very array: copy it first.
    std::vector<Slot> items(from->data->items.begin(), from->data->items.begin() + count);
    for (int32_t k = 0; k < count; ++k) data->items[static_cast<size_t>(start + static_cast<int64_t>(k) * step)] = items[k];
    ++data->version;
    return 1;
}

int32_t array_index_of(const GenericElement& e, const char* member, ClrHandle handle, int32_t has_start, int32_t start,
                       int32_t has_stop, int32_t stop, Slot& value, bool count_only) {
    ArrayData* data = enter_array(e, member, handle, {show_slot(e, value)});
    if (!data) return count_only ? 0 : -1;
    int64_t size = static_cast<int64_t>(data->items.size());
    int64_t begin = has_start ? start : 0;
    int64_t end = has_stop ? stop : size;
    if (begin < 0 || begin > size || end < begin || end > size) {
        raise(engine::exception_types::kArgumentOutOfRange,
              "Index was out of range. Must be non-negative and less than the size of the collection.");
        return count_only ? 0 : -1;
    }
    int32_t found = 0;
    for (int64_t i = begin; i < end; ++i) {
        bool equal = false;
        if (!slots_equal(e, data->items[static_cast<size_t>(i)], value, equal)) return count_only ? 0 : -1;
        if (!equal) continue;
        if (!count_only) return static_cast<int32_t>(i);
        ++found;
    }
    return count_only ? found : -1;
}

void array_reorder(const GenericElement& e, const char* member, ClrHandle handle, bool sort, bool reverse) {
    ArrayData* data = enter_array(e, member, handle, sort ? std::vector<std::string>{show_bool(reverse)}
                                                                            : std::vector<std::string>{});
    if (!data) return;
    if (sort) {
        if (!sort_slots(e, data->items, reverse)) return;
    } else {
        std::reverse(data->items.begin(), data->items.end());
    }
    ++data->version;
}

// ---- reading Python lists and sequences -------------------------------------------
namespace {

typedef int32_t (*ListReader)(ClrPyObject list, int32_t index, void* out);
typedef int32_t (*SequenceReader)(ClrPyObject sequence, int32_t index, ClrPyObject* keep, void* out);

const void* reader(int position) {
    const void* const* tables = python().generic_tables;
    const void* const* table = tables ? static_cast<const void* const*>(tables[position]) : nullptr;
    return table ? table[0] : nullptr;
}

// Takes the pending Python error off the interpreter, as .NET does; its
// formatted text.
std::string clear_python_error() {
    ClrPyObject text = nullptr;
    PyStringArg string{-1, 0, nullptr};
    std::string out;
    if (python().catch_and_clear && python().catch_and_clear(&text, &string) >= 0) {
        Slot copied;
        slot_from_string(&string, copied);
        out = engine::utf16_to_utf8(copied.text);
    }
    if (text) py_decref(text);
    return out;
}

template <ElementKind K>
bool read_items(const GenericElement& e, const VariantArg* source, std::vector<Slot>& out) {
    using Arg = typename KindForm<K>::Arg;
    bool list = source->kind == 2;
    int32_t length = list ? ucol().list_length(source->value) : ucol().sequence_length(source->value);
    if (length < 0) return false;
    const void* function = reader(list ? e.position : e.readers + e.position);
    if (!function) {
        raise(engine::exception_types::kNotSupported, "the module handed over no element readers");
        return false;
    }
    // Read until a reader answers -2; a sequence that never ends is cut at
    // one past the length it reported.
    for (int32_t i = 0; i <= length; ++i) {
        Arg arg{};
        if constexpr (K == ElementKind::String) arg = PyStringArg{-1, 0, nullptr};
        ClrPyObject keep = nullptr;
        int32_t status = list ? reinterpret_cast<ListReader>(function)(source->value, i, &arg)
                              : reinterpret_cast<SequenceReader>(function)(source->value, i, &keep, &arg);
        if (status == -2) {
            clear_python_error();
            return true;
        }
        if (status != 0) return false;
        Slot slot;
        bool ok = slot_from_arg<K>(e, arg, slot);
        // Everything the record borrowed from the element is copied now.
        if (keep) py_decref(keep);
        if (!ok) return false;
        out.push_back(std::move(slot));
    }
    return true;
}

}  // namespace

bool read_python_array(const GenericElement& e, const VariantArg* source, std::vector<Slot>& out) {
    if (e.position < 0) {
        raise(engine::exception_types::kNotSupported, std::string("no element readers for ") + e.id);
        return false;
    }
    switch (e.kind) {
    case ElementKind::Class: return read_items<ElementKind::Class>(e, source, out);
    case ElementKind::Value: return read_items<ElementKind::Value>(e, source, out);
    case ElementKind::Interface: return read_items<ElementKind::Interface>(e, source, out);
    case ElementKind::Enum: return read_items<ElementKind::Enum>(e, source, out);
    case ElementKind::String: return read_items<ElementKind::String>(e, source, out);
    case ElementKind::Object: return read_items<ElementKind::Object>(e, source, out);
    case ElementKind::Int32: return read_items<ElementKind::Int32>(e, source, out);
    case ElementKind::Bool: return read_items<ElementKind::Bool>(e, source, out);
    case ElementKind::Float32: return read_items<ElementKind::Float32>(e, source, out);
    case ElementKind::Float64: return read_items<ElementKind::Float64>(e, source, out);
    case ElementKind::Color: return read_items<ElementKind::Color>(e, source, out);
    case ElementKind::ObjArray: return read_items<ElementKind::ObjArray>(e, source, out);
    case ElementKind::FloatArray: return read_items<ElementKind::FloatArray>(e, source, out);
    }
    return false;
}

bool read_array_argument(const GenericElement& e, const VariantArg* source, std::vector<Slot>& out, bool& is_null) {
    is_null = !source || (source->kind == 0 && !source->value);
    if (is_null) return true;
    if (source->kind == 2 || source->kind == 3) return read_python_array(e, source, out);
    ClrObject* object = require_object(source->value);
    if (!object) return false;
    TypedArray* array = typed_array_of(object, &e);
    if (!array) {
        raise(engine::exception_types::kArrayTypeMismatch, "the argument is no array of element " + std::string(e.id));
        return false;
    }
    out = array->data->items;
    return true;
}

}  // namespace standin

// ---- the tests' view ------------------------------------------------------------------
using namespace standin;

namespace {
std::string g_last_read;

template <ElementKind K>
std::string show_arg(const GenericElement& e, typename KindForm<K>::Arg& arg) {
    if constexpr (K == ElementKind::Value || K == ElementKind::Interface || K == ElementKind::ObjArray ||
                  K == ElementKind::FloatArray || K == ElementKind::Object) {
        std::string kind = "kind " + std::to_string(arg.kind);
        if (K == ElementKind::Object && arg.kind != 1 && arg.kind != 2) return kind;
        if (arg.kind == 2 || arg.kind == 3) return kind + " python";
        return kind + " " + describe_handle(arg.value);
    } else if constexpr (K == ElementKind::Class) {
        return describe_handle(arg);
    } else {
        Slot slot;
        slot_from_arg<K>(e, arg, slot);
        return show_slot(e, slot);
    }
}

template <ElementKind K>
int64_t read_one(const GenericElement& e, bool sequence, ClrPyObject obj, int32_t index) {
    using Arg = typename KindForm<K>::Arg;
    Arg arg{};
    if constexpr (K == ElementKind::String) arg = PyStringArg{-1, 0, nullptr};
    const void* function = reader(sequence ? e.readers + e.position : e.position);
    // A marker the reader must leave alone unless it succeeds.
    static char untouched;
    ClrPyObject keep = &untouched;
    int32_t status = sequence ? reinterpret_cast<SequenceReader>(function)(obj, index, &keep, &arg)
                              : reinterpret_cast<ListReader>(function)(obj, index, &arg);
    if (status == 0) {
        g_last_read = show_arg<K>(e, arg);
        if (sequence) {
            g_last_read += keep == &untouched ? "; keep untouched" : "";
            if (keep != &untouched) py_decref(keep);
        }
    } else {
        g_last_read = sequence && keep != &untouched ? "keep written; " : "";
        // The last line of the formatted error: "TypeError: ...".
        std::string error = clear_python_error();
        while (!error.empty() && error.back() == '\n') error.pop_back();
        g_last_read += error.substr(error.rfind('\n') == std::string::npos ? 0 : error.rfind('\n') + 1);
    }
    return status;
}
}  // namespace

// The status of one element reader at its position (list, or with
// `sequence` the sequence reader), called as .NET calls it.
// standin_generic_last_read() then describes the out record, or the last
// line of the Python error that .NET took off the interpreter; a sequence
// reader's kept reference is released at once.
extern "C" __attribute__((visibility("default"))) int64_t standin_generic_read(int32_t position, int32_t sequence,
                                                                               ClrPyObject obj, int64_t index) {
    const GenericElement* e = nullptr;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        for (auto& entry : registry().elements)
            if (entry.second->position == position) e = entry.second;
    }
    if (!e || !reader(sequence ? e->readers + position : position)) return 99;
    int32_t i = static_cast<int32_t>(index);
    switch (e->kind) {
    case ElementKind::Class: return read_one<ElementKind::Class>(*e, sequence, obj, i);
    case ElementKind::Value: return read_one<ElementKind::Value>(*e, sequence, obj, i);
    case ElementKind::Interface: return read_one<ElementKind::Interface>(*e, sequence, obj, i);
    case ElementKind::Enum: return read_one<ElementKind::Enum>(*e, sequence, obj, i);
    case ElementKind::String: return read_one<ElementKind::String>(*e, sequence, obj, i);
    case ElementKind::Object: return read_one<ElementKind::Object>(*e, sequence, obj, i);
    case ElementKind::Int32: return read_one<ElementKind::Int32>(*e, sequence, obj, i);
    case ElementKind::Bool: return read_one<ElementKind::Bool>(*e, sequence, obj, i);
    case ElementKind::Float32: return read_one<ElementKind::Float32>(*e, sequence, obj, i);
    case ElementKind::Float64: return read_one<ElementKind::Float64>(*e, sequence, obj, i);
    case ElementKind::Color: return read_one<ElementKind::Color>(*e, sequence, obj, i);
    case ElementKind::ObjArray: return read_one<ElementKind::ObjArray>(*e, sequence, obj, i);
    case ElementKind::FloatArray: return read_one<ElementKind::FloatArray>(*e, sequence, obj, i);
    }
    return 99;
}

extern "C" __attribute__((visibility("default"))) const char* standin_generic_last_read() { return g_last_read.c_str(); }

// How many of the generic callback table's entries lead to a reader.
extern "C" __attribute__((visibility("default"))) int32_t standin_generic_readers() {
    const GenericElement* any = generic_element(api::elements::String);
    int32_t found = 0;
    for (int position = 0; any && position < 2 * any->readers; ++position) found += reader(position) != nullptr;
    return found;
}

// A new array of element `id`: its elements read from the Python list
// `items` through the element readers, or when that is empty `count`
// default elements.
extern "C" __attribute__((visibility("default"))) ClrHandle standin_typed_array(const char* id, ClrPyObject items,
                                                                                int32_t count) {
    const GenericElement* e = generic_element(id);
    if (!e) return nullptr;
    if (ucol().list_length(items) == 0) return new_typed_array(*e, static_cast<size_t>(count));
    ClrHandle handle = new_typed_array(*e, 0);
    VariantArg source = {2, 0, items};
    std::vector<Slot> read;
    if (!read_python_array(*e, &source, read)) {
        free_handle(handle);
        return nullptr;
    }
    static_cast<TypedArray*>(object_of(handle))->data->items = std::move(read);
    return handle;
}

// What MpSetItems answers from now on; INT32_MIN: assign for real.
extern "C" __attribute__((visibility("default"))) void standin_generic_set_items_answer(int32_t answer) {
    g_set_items_answer = answer;
}
