// The stand-in's reach into Python objects handed to it: only through the
// callback tables the module handed over at start-up, as .NET does.
#pragma once

#include <memory>
#include <vector>

#include "../binding/standin.h"

namespace standin {

const PyUcolCallbacks& ucol();
const PyOlistCallbacks& olist();
const PyOseqCallbacks& oseq();
const PyRawioCallbacks& rawio();
PyIterNext iter_next();

void py_incref(ClrPyObject object);
void py_decref(ClrPyObject object);

// One element of a .NET collection: the Python value it came from (a
// reference the element owns), or the .NET object it names.
struct Element {
    int32_t kind = 0;
    ClrPyObject py = nullptr;
    std::string clr_type;  // kinds 1 and 2: the type of the .NET object
    uint64_t clr_id = 0;   // and its identity, which equality compares
    Element() = default;
    Element(const Element& other);
    Element& operator=(const Element& other);
    ~Element();
};
// The element a classified record stands for.
Element element_of(const VariantArg* record);
// A new Python reference for the element, or null with a .NET exception.
ClrPyObject to_python(const Element& element);
// Python equality through the sequence callbacks: 1, 0, or -1 (raised).
int elements_equal(const Element& a, const Element& b);

// Reading Python containers handed over as kind 2 (list) or 3 (sequence),
// and iterables; false when a callback failed (its error stays pending).
bool read_python_list(ClrPyObject list, std::vector<Element>& out);
bool read_python_sequence(ClrPyObject sequence, std::vector<Element>& out);
bool read_python_iterable(ClrPyObject iterable, std::vector<Element>& out);
// The module's wrapper of a new handle, which takes the handle over: a new
// reference, or null with the Python error pending (the handle then is
// released). NotSupportedException when no write callbacks were handed over.
ClrPyObject wrap_handle(ClrHandle handle);
// Makes `out` hold the module's wrapper of a new handle; false as
// wrap_handle fails.
bool wrapped_element(ClrHandle handle, Element& out);
// A new Python list of the elements through the fast-list callbacks.
ClrPyObject build_python_list(const std::vector<Element>& elements);

}  // namespace standin
