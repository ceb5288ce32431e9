#include "callback_tables.h"

#include <Python.h>

#include <atomic>

#include "result_wrapping.h"

namespace {

std::atomic<bool> g_interpreter_finalized{false};

ClrPyObject fn_get_py_none() {
    Py_INCREF(Py_None);
    return Py_None;
}

void fn_xinc_ref(ClrPyObject object) {
    if (g_interpreter_finalized.load(std::memory_order_acquire)) return;
    Py_XINCREF(static_cast<PyObject*>(object));
}

void fn_xdec_ref(ClrPyObject object) {
    if (g_interpreter_finalized.load(std::memory_order_acquire)) return;
    Py_XDECREF(static_cast<PyObject*>(object));
}

// A slot that is still null is treated by the host assembly as not available.
const void* m_py_read_callbacks[11] = {};
const void* m_py_write_callbacks[14] = {reinterpret_cast<const void*>(fn_write_py_tpo)};
const void* m_py_buffer_callbacks[4] = {};
const void* m_py_tpo_api_callbacks[1] = {reinterpret_cast<const void*>(fn_try_write_py_tpo)};
const void* m_py_iter_callbacks[1] = {};
const void* m_py_ucol_callbacks[11] = {};
const void* m_py_olist_callbacks[11] = {};
const void* m_py_oseq_callbacks[3] = {};
const void* m_py_rawio_callbacks[13] = {};

const void* const m_all_py_wrapper_callbacks[kPyWrapperCallbackTableCount] = {
    m_py_read_callbacks,  m_py_write_callbacks, m_py_buffer_callbacks,
    m_py_tpo_api_callbacks, m_py_iter_callbacks, m_py_ucol_callbacks,
    m_py_olist_callbacks, m_py_oseq_callbacks, m_py_rawio_callbacks};

}  // namespace

extern "C" const PyObjApiCallbacks m_py_obj_api_callbacks = {fn_get_py_none, fn_xinc_ref, fn_xdec_ref};

extern "C" const void* const* get_all_py_wrapper_callbacks() { return m_all_py_wrapper_callbacks; }

void fn_mark_interpreter_finalized() { g_interpreter_finalized.store(true, std::memory_order_release); }
