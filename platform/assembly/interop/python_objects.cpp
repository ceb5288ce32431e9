// Elements and Python containers seen from the stand-in .NET side.
#include "python_objects.h"

namespace standin {

namespace {
// Gives typed access to the callback tables the Python module handed over, and builds on them the
// elements that .NET collections hold. An element owns one reference to its Python value, taken
// when it is made or copied and dropped when it goes. Python containers are read by turning each
// item's record into an element, and lists are built by turning elements back into new references.
// The tables must be in place before a typed accessor is used, since these dereference the entry
// unchecked; wrap_handle tests for its own table.
const void* table(int index) { return python().static_tables ? python().static_tables[index] : nullptr; }
}  // namespace

const PyUcolCallbacks& ucol() { return *static_cast<const PyUcolCallbacks*>(table(kPyUcolCallbacks)); }
const PyOlistCallbacks& olist() { return *static_cast<const PyOlistCallbacks*>(table(kPyOlistCallbacks)); }
const PyOseqCallbacks& oseq() { return *static_cast<const PyOseqCallbacks*>(table(kPyOseqCallbacks)); }
const PyRawioCallbacks& rawio() { return *static_cast<const PyRawioCallbacks*>(table(kPyRawioCallbacks)); }
PyIterNext iter_next() { return *static_cast<const PyIterNext*>(table(kPyIterCallbacks)); }

void py_incref(ClrPyObject object) { python().obj_api->xinc_ref(object); }
void py_decref(ClrPyObject object) { python().obj_api->xdec_ref(object); }

Element::Element(const Element& other)
    : kind(other.kind), py(other.py), clr_type(other.clr_type), clr_id(other.clr_id) {
    // The copy needs its own reference, because both destructors will drop one.
    if (py) py_incref(py);
}

Element& Element::operator=(const Element& other) {
    if (this == &other) return *this;
    // The new reference is taken before the old one is dropped, so that releasing the old value
    // cannot free the new one first.
    if (other.py) py_incref(other.py);
    if (py) py_decref(py);
    kind = other.kind;
    py = other.py;
    clr_type = other.clr_type;
    clr_id = other.clr_id;
    return *this;
}

Element::~Element() {
    if (py) py_decref(py);
}

Element element_of(const VariantArg* record) {
    Element element;
    element.kind = record->kind;
    // For these two kinds the value is a handle to a .NET object. Only its type name and identity
    // are noted and py stays null, so to_python refuses such an element.
    if (record->kind == kVariantRefObject || record->kind == kVariantValueObject) {
        ClrObject* object = object_of(record->value);
        element.clr_type = object ? object->type_name : "<null>";
        element.clr_id = object ? object->id : 0;
    } else {
        element.py = record->value;
        // The record keeps its own reference; this one belongs to the element.
        if (element.py) py_incref(element.py);
    }
    return element;
}

ClrPyObject to_python(const Element& element) {
    if (!element.py) {
        raise_exception(engine::exception_types::kNotSupported, "the stand-in hands no .NET objects back to Python");
        return nullptr;
    }
    py_incref(element.py);
    return element.py;
}

int elements_equal(const Element& a, const Element& b) {
    // Two .NET objects are the same element when they are the same object,
    // not merely of one type.
    if (a.clr_id && b.clr_id) return a.clr_id == b.clr_id ? 1 : 0;
    // Without two Python values, kind and type name decide: two null .NET objects of one kind are
    // equal through "<null>", while a Python value, whose type name is empty, never matches a .NET
    // object.
    if (!a.py || !b.py) return a.kind == b.kind && a.clr_type == b.clr_type ? 1 : 0;
    if (a.py == b.py) return 1;
    // Equality is asked of Python by putting a into a one-item list and testing whether the list
    // contains b, so a Python __eq__ can run and its failure comes back in found.
    ClrPyObject list = nullptr;
    ClrPyObject* items = ucol().create_fast_list(1, &list);
    if (!items) return -1;
    py_incref(a.py);
    olist().set_fast_item(items, 0, a.py);
    py_incref(b.py);
    int32_t found = oseq().contains(list, b.py);
    py_decref(list);
    return found;
}

// Appends to out without clearing it. When an item fails, the elements read before it stay there.
bool read_python_list(ClrPyObject list, std::vector<Element>& out) {
    int32_t length = ucol().list_length(list);
    if (length < 0) return false;
    for (int32_t i = 0; i < length; ++i) {
        VariantArg record = {0, 0, nullptr};
        if (olist().get_item(list, i, &record) != 0) return false;
        out.push_back(element_of(&record));
    }
    return true;
}

bool read_python_sequence(ClrPyObject sequence, std::vector<Element>& out) {
    int32_t length = ucol().sequence_length(sequence);
    if (length < 0) return false;
    for (int32_t i = 0; i < length; ++i) {
        VariantArg record = {0, 0, nullptr};
        ClrPyObject item = nullptr;
        if (oseq().get_item(sequence, i, &record, &item) != 0) return false;
        out.push_back(element_of(&record));
        py_decref(item);  // the record has been read
    }
    return true;
}

bool read_python_iterable(ClrPyObject iterable, std::vector<Element>& out) {
    ClrPyObject iterator = ucol().get_enumerator(iterable);
    if (!iterator) return false;
    for (;;) {
        VariantArg record = {0, 0, nullptr};
        ClrPyObject item = nullptr;
        int32_t status = iter_next()(iterator, &item, &record);
        // Status 0 brings an item, 1 is the normal end, and anything else is a failure. Two items
        // give 0, 0, 1 and then true; the iterator is released on either way out.
        if (status != 0) {
            py_decref(iterator);
            return status == 1;
        }
        out.push_back(element_of(&record));
        py_decref(item);
    }
}

ClrPyObject wrap_handle(ClrHandle handle) {
    const void* const* tables = python().static_tables;
    const auto* table = tables ? static_cast<const PyWriteCallbacks*>(tables[kPyWriteCallbacks]) : nullptr;
    if (!table || !table->write_tpo) {
        // The handle is this function's to dispose of from the moment of the call, so it is freed
        // here when there is nobody to pass it to.
        free_handle(handle);
        raise_exception(engine::exception_types::kNotSupported, "The module handed over no write callbacks.");
        return nullptr;
    }
    ClrObject* object = object_of(handle);
    return table->write_tpo(handle, object ? type_id_of(object->type_name) : 0);
}

bool wrapped_element(ClrHandle handle, Element& out) {
    // Type and identity are read first, because wrap_handle takes the handle over and it must not
    // be used afterwards.
    ClrObject* object = object_of(handle);
    std::string type = object ? object->type_name : "<null>";
    uint64_t id = object ? object->id : 0;
    ClrPyObject wrapper = wrap_handle(handle);
    if (!wrapper) return false;
    // Reached only on success, so a failure leaves out unchanged. The wrapper is already a new
    // reference and is stored without another increment. With both py and clr_id set, the element
    // can go back to Python and still compares by identity.
    if (out.py) py_decref(out.py);
    out.kind = 1;
    out.clr_id = id;
    out.clr_type = std::move(type);
    out.py = wrapper;
    return true;
}

ClrPyObject build_python_list(const std::vector<Element>& elements) {
    ClrPyObject list = nullptr;
    ClrPyObject* items = ucol().create_fast_list(static_cast<int32_t>(elements.size()), &list);
    if (!items) return nullptr;
    for (size_t i = 0; i < elements.size(); ++i) {
        ClrPyObject value = to_python(elements[i]);
        if (!value) {
            // Dropping the list also releases the values already placed in it; to_python has
            // raised the exception.
            py_decref(list);
            return nullptr;
        }
        // The new reference from to_python passes to the list's slot, so it is not dropped here.
        olist().set_fast_item(items, static_cast<intptr_t>(i), value);
    }
    return list;
}

}  // namespace standin
