#include "identifiers.h"

#define ZVX_DEFINE_IDENTIFIER(holder, text) PyObject* holder = nullptr;
ZVX_IDENTIFIERS(ZVX_DEFINE_IDENTIFIER)
#undef ZVX_DEFINE_IDENTIFIER

namespace {
// A second run replaces each holder by the same interned string.
bool intern_into(PyObject*& holder, const char* text) {
    PyObject* made = PyUnicode_InternFromString(text);
    if (!made) return false;
    Py_XSETREF(holder, made);
    return true;
}
}  // namespace

bool fn_intern_identifiers() {
#define ZVX_INTERN_IDENTIFIER(holder, text) \
    if (!intern_into(holder, text)) return false;
    ZVX_IDENTIFIERS(ZVX_INTERN_IDENTIFIER)
#undef ZVX_INTERN_IDENTIFIER
    return true;
}
