// Building blocks of the interop type objects.
#pragma once

#include <Python.h>

#include <cstring>

#include "interop_types.h"
#include "../objects/object_base.h"

// A method table: the type's own methods, then get_type and the cast
// helpers of its host kind, then the end marker.
template <size_t N>
struct PyInteropMethodTable {
    PyMethodDef defs[N + ZVX_INTEROP_CAST_METHOD_COUNT + 1];
    PyInteropMethodTable(const PyMethodDef (&own)[N], PyInteropHost::Kind kind) {
        for (size_t i = 0; i < N; ++i) defs[i] = own[i];
        fn_interop_cast_methods(kind, defs + N);
        std::memset(&defs[N + ZVX_INTEROP_CAST_METHOD_COUNT], 0, sizeof(PyMethodDef));
    }
};

// The shared slots of a wrapped reference object: release, hash, equality
// and refused construction; no text of its own.
PyTypeObject fn_interop_type_base(const char* name, Py_ssize_t basic_size = sizeof(PyClrObject));
