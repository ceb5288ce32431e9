// The elements of typed arrays: a slot's copies, and each kind's conversions
// of a slot from and to what the module passes, its comparison, its order
// and how the call log shows it.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "../../engine/utf8_text.h"
#include "../binding/binding.h"
#include "facades.h"
#include "typed_arrays.h"

namespace standin {

namespace {

PyWriteTpoCallback write_tpo() {
    const void* const* tables = python().static_tables;
    const auto* table = tables ? static_cast<const PyWriteCallbacks*>(tables[kPyWriteCallbacks]) : nullptr;
    return table ? table->write_tpo : nullptr;
}

}  // namespace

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

}  // namespace standin
