/*
 * Exposes a block of memory through the buffer protocol, either its creator's or a copy the view
 * owns. Each buffer taken raises the export count and each release lowers it;
 * fn_release_shlbuffer_view closes the view to new requests and reports whether buffers are still
 * out.
 */
#include "buffer_view.h"

#include <cstring>

namespace {

void shl_buffer_releasebuffer(PyObject* view, Py_buffer*) {
    reinterpret_cast<PyShlBufferView*>(view)->exports -= 1;
}

PyBufferProcs shl_buffer_procs = {wrpPye_blpt_shl_buffer_getbuffer, shl_buffer_releasebuffer};

// A buffer taken from the view holds a reference to it, so owned memory
// lives as long as the last buffer over it.
void shl_buffer_dealloc(PyObject* object) {
    // Null for a view over its creator's memory, which PyMem_Free accepts.
    PyMem_Free(reinterpret_cast<PyShlBufferView*>(object)->owned);
    Py_TYPE(object)->tp_free(object);
}

}  // namespace

int wrpPye_blpt_shl_buffer_getbuffer(PyObject* object, Py_buffer* buffer, int flags) {
    auto* view = reinterpret_cast<PyShlBufferView*>(object);
    if (view->released) {
        // The buffer protocol requires a null obj when a request fails.
        buffer->obj = nullptr;
        PyErr_SetString(PyExc_BufferError, "the memory of this buffer view has been released");
        return -1;
    }
    // On success this stores a new reference to the view in the buffer. It fails when a writable
    // buffer is asked of a read-only view, and no release follows a failed request, so exports is
    // raised only afterwards.
    if (PyBuffer_FillInfo(buffer, object, view->data, view->length, view->read_only, flags) < 0) return -1;
    view->exports += 1;
    return 0;
}

PyTypeObject PyShlBufferView_Type = {
    PyVarObject_HEAD_INIT(nullptr, 0) "zorvex.velto._skeinor._interop._ShlBufferView",
    sizeof(PyShlBufferView),
};

namespace {
// The slots are set here rather than positionally, so the record stays
// readable across the interpreters' differing type layouts.
struct InitBufferViewType {
    InitBufferViewType() {
        PyShlBufferView_Type.tp_as_buffer = &shl_buffer_procs;
        PyShlBufferView_Type.tp_dealloc = shl_buffer_dealloc;
        PyShlBufferView_Type.tp_flags = Py_TPFLAGS_DEFAULT;
    }
} init_buffer_view_type;
}  // namespace

PyObject* fn_create_shlbuffer_view(void* data, Py_ssize_t length, int32_t read_only) {
    if (PyType_Ready(&PyShlBufferView_Type) < 0) return nullptr;
    PyObject* object = PyShlBufferView_Type.tp_alloc(&PyShlBufferView_Type, 0);
    if (!object) return nullptr;
    auto* view = reinterpret_cast<PyShlBufferView*>(object);
    view->data = data;
    view->length = length;
    view->read_only = read_only;
    view->exports = 0;
    view->released = 0;
    view->owned = nullptr;
    return object;
}

PyObject* fn_create_owning_shlbuffer_view(const void* data, Py_ssize_t length, int32_t read_only) {
    // At least one byte is allocated, so a length of 0 still has a real address.
    void* copy = PyMem_Calloc(static_cast<size_t>(length > 0 ? length : 1), 1);
    if (!copy) return PyErr_NoMemory();
    if (data && length > 0) std::memcpy(copy, data, static_cast<size_t>(length));
    PyObject* object = fn_create_shlbuffer_view(copy, length, read_only);
    if (!object) {
        // The view's owned field is set only after creation succeeds, so until then the copy has
        // to be freed here.
        PyMem_Free(copy);
        return nullptr;
    }
    reinterpret_cast<PyShlBufferView*>(object)->owned = copy;
    return object;
}

int fn_release_shlbuffer_view(PyObject* object) {
    auto* view = reinterpret_cast<PyShlBufferView*>(object);
    view->released = 1;
    // Only the view forgets the address: buffers already taken keep it. An owned copy stays
    // allocated through the owned field until the view is deallocated.
    view->data = nullptr;
    view->length = 0;
    if (view->exports > 0) {
        PyErr_SetString(PyExc_BufferError, "a buffer of lent memory is still held after the call");
        return -1;
    }
    return 0;
}
