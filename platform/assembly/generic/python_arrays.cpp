// Reading arrays from Python: a list or sequence handed over for an array is
// read element by element through the module's element readers, and any
// array argument (null, a .NET array, a list, a sequence) becomes slots.
#include "../../engine/utf8_text.h"
#include "../binding/binding.h"
#include "../interop/collections.h"
#include "element_readers.h"
#include "facades.h"
#include "typed_arrays.h"

namespace standin {

const void* reader(int position) {
    const void* const* tables = python().generic_tables;
    const void* const* table = tables ? static_cast<const void* const*>(tables[position]) : nullptr;
    return table ? table[0] : nullptr;
}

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

namespace {

// `visit(arg)` for each element as its reader lends it, before the element
// is let go: false once a visit or a read failed.
template <ElementKind K, class Visit>
bool each_item(const GenericElement& e, const VariantArg* source, Visit&& visit) {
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
        const bool ok = visit(arg);
        if (keep) py_decref(keep);
        if (!ok) return false;
    }
    return true;
}

template <ElementKind K>
bool read_items(const GenericElement& e, const VariantArg* source, std::vector<Slot>& out, StringTaken takes) {
    return each_item<K>(e, source, [&](typename KindForm<K>::Arg& arg) {
        Slot slot;
        bool ok = true;
        if constexpr (K == ElementKind::String) ok = !takes || takes(&arg);
        // Everything the record borrowed from the element is copied now.
        ok = ok && slot_from_arg<K>(e, arg, slot);
        if (ok) out.push_back(std::move(slot));
        return ok;
    });
}

bool has_readers(const GenericElement& e) {
    if (e.position >= 0) return true;
    raise(engine::exception_types::kNotSupported, std::string("no element readers for ") + e.id);
    return false;
}

bool is_null_array(const VariantArg* source) { return !source || (source->kind == 0 && !source->value); }
bool is_python_array(const VariantArg* source) { return source->kind == 2 || source->kind == 3; }

// The .NET array an argument hands over, or null with the refusal raised.
TypedArray* clr_array(const GenericElement& e, const VariantArg* source) {
    ClrObject* object = require_object(source->value);
    if (!object) return nullptr;
    TypedArray* array = typed_array_of(object, &e);
    if (!array) raise(engine::exception_types::kArrayTypeMismatch, "the argument is no array of element " + std::string(e.id));
    return array;
}

}  // namespace

bool read_python_array(const GenericElement& e, const VariantArg* source, std::vector<Slot>& out, StringTaken takes) {
    if (!has_readers(e)) return false;
    switch (e.kind) {
    case ElementKind::Class: return read_items<ElementKind::Class>(e, source, out, takes);
    case ElementKind::Value: return read_items<ElementKind::Value>(e, source, out, takes);
    case ElementKind::Interface: return read_items<ElementKind::Interface>(e, source, out, takes);
    case ElementKind::Enum: return read_items<ElementKind::Enum>(e, source, out, takes);
    case ElementKind::String: return read_items<ElementKind::String>(e, source, out, takes);
    case ElementKind::Object: return read_items<ElementKind::Object>(e, source, out, takes);
    case ElementKind::Int32: return read_items<ElementKind::Int32>(e, source, out, takes);
    case ElementKind::Bool: return read_items<ElementKind::Bool>(e, source, out, takes);
    case ElementKind::Float32: return read_items<ElementKind::Float32>(e, source, out, takes);
    case ElementKind::Float64: return read_items<ElementKind::Float64>(e, source, out, takes);
    case ElementKind::Color: return read_items<ElementKind::Color>(e, source, out, takes);
    case ElementKind::ObjArray: return read_items<ElementKind::ObjArray>(e, source, out, takes);
    case ElementKind::FloatArray: return read_items<ElementKind::FloatArray>(e, source, out, takes);
    }
    return false;
}

bool read_array_argument(const GenericElement& e, const VariantArg* source, std::vector<Slot>& out, bool& is_null,
                         StringTaken takes) {
    is_null = is_null_array(source);
    if (is_null) return true;
    if (is_python_array(source)) return read_python_array(e, source, out, takes);
    TypedArray* array = clr_array(e, source);
    if (!array) return false;
    out = array->data->items;
    return true;
}

bool each_lent_string(const GenericElement& strings, const VariantArg* source,
                      const std::function<bool(const PyStringArg*)>& visit) {
    if (is_null_array(source)) return true;
    if (is_python_array(source))
        return has_readers(strings) &&
               each_item<ElementKind::String>(strings, source, [&](PyStringArg& arg) { return visit(&arg); });
    TypedArray* array = clr_array(strings, source);
    if (!array) return false;
    for (const Slot& slot : array->data->items) {
        const PyStringArg lent{slot.null_text ? -1 : int32_t(slot.text.size()), 2, slot.text.data()};
        if (!visit(&lent)) return false;
    }
    return true;
}

}  // namespace standin
