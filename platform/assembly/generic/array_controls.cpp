// The control API the tests reach the typed arrays through: calling one
// element reader as .NET calls it and describing what it read, making an
// array, and steering what MpSetItems answers.
#include <string>

#include "../binding/binding.h"
#include "../interop/collections.h"
#include "element_readers.h"
#include "facades.h"
#include "keys/elements.h"
#include "typed_arrays.h"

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
    const GenericElement* e = generic_element_at(position);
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
    set_items_answer(answer);
}
