/*
 * Holds the function tables through which .NET works with Python objects, and the flag that stops
 * reference counting once the interpreter is gone. get_all_py_wrapper_callbacks returns an array
 * of nine table addresses: a table is found by its place there, a callback by its slot in the
 * table. The object table is exported on its own, and its two counting callbacks read the flag on
 * each call. That flag is the only state the code here changes at run time.
 */
#include "callback_tables.h"

#include <Python.h>

#include <atomic>

#include "collection_callbacks.h"
#include "interop_types.h"
#include "rawio_callbacks.h"

namespace {

std::atomic<bool> g_interpreter_finalized{false};

// The receiver owns the reference returned here and has to release it like one to any other
// object.
ClrPyObject fn_get_py_none() {
    Py_INCREF(Py_None);
    return Py_None;
}

// A null object is accepted and ignored. The interpreter lock is not taken here, so the calling
// thread must already hold it.
void fn_xinc_ref(ClrPyObject object) {
    if (g_interpreter_finalized.load(std::memory_order_acquire)) return;
    Py_XINCREF(static_cast<PyObject*>(object));
}

void fn_xdec_ref(ClrPyObject object) {
    if (g_interpreter_finalized.load(std::memory_order_acquire)) return;
    Py_XDECREF(static_cast<PyObject*>(object));
}

// Tables whose callbacks come with the conversions that fill them: until
// then every slot is null, which the host assembly treats as unavailable.
const void* m_py_read_callbacks[11] = {};
const void* m_py_write_callbacks[14] = {};
const void* m_py_buffer_callbacks[4] = {};
const void* m_py_tpo_api_callbacks[1] = {};

const PyIterNext m_py_iter_callbacks[1] = {fn_clbk_iter_next};

// Slots are filled by position: swapping two callbacks of the same signature, such as the list and
// sequence lengths, would still compile.
const PyUcolCallbacks m_py_ucol_callbacks = {
    fn_clbk_ucol_list_length,     fn_clbk_ucol_list_longlength,     fn_clbk_ucol_remove_at,
    fn_clbk_ucol_clear,           fn_clbk_ucol_sequence_length,     fn_clbk_ucol_sequence_longlength,
    fn_clbk_ucol_get_enumerator,  fn_clbk_ucol_object_length,       fn_clbk_ucol_create_fast_list,
    fn_clbk_ucol_create_fast_longlist,
    nullptr,  // the UTF-16 view of a str comes with the string conversions
};

const PyOlistCallbacks m_py_olist_callbacks = {
    fn_clbk_olist_get_item, fn_clbk_olist_set_item,      fn_clbk_olist_add,
    fn_clbk_olist_insert,   fn_clbk_olist_remove,        fn_clbk_olist_contains,
    fn_clbk_olist_index_of, fn_clbk_olist_set_fast_item, fn_clbk_olist_write_clr_ilist,
    fn_clbk_olist_write_clr_arrlist, fn_clbk_olist_write_clr_array};

const PyOseqCallbacks m_py_oseq_callbacks = {fn_clbk_oseq_get_item, fn_clbk_oseq_contains, fn_clbk_oseq_index_of};

const PyRawioCallbacks m_py_rawio_callbacks = {
    fn_clbk_rawio_write,    fn_clbk_rawio_write_byte, fn_clbk_rawio_read,     fn_clbk_rawio_readbyte,
    fn_clbk_rawio_seek,     fn_clbk_rawio_truncate,   fn_clbk_rawio_flush,    fn_clbk_rawio_close,
    fn_clbk_rawio_readable, fn_clbk_rawio_writable,   fn_clbk_rawio_seekable, fn_clbk_rawio_tell,
    fn_clbk_rawio_length};

static_assert(sizeof(m_py_ucol_callbacks) == 11 * sizeof(void*), "the collection table has 11 slots");
static_assert(sizeof(m_py_olist_callbacks) == 11 * sizeof(void*), "the list table has 11 slots");
static_assert(sizeof(m_py_oseq_callbacks) == 3 * sizeof(void*), "the sequence table has 3 slots");
static_assert(sizeof(m_py_rawio_callbacks) == 13 * sizeof(void*), "the raw I/O table has 13 slots");

// The position in this array is the table's index, so a new table must not shift the ones already
// here.
const void* const m_all_py_wrapper_callbacks[kPyWrapperCallbackTableCount] = {
    m_py_read_callbacks,   m_py_write_callbacks,  m_py_buffer_callbacks,
    m_py_tpo_api_callbacks, reinterpret_cast<const void*>(m_py_iter_callbacks), &m_py_ucol_callbacks,
    &m_py_olist_callbacks, &m_py_oseq_callbacks,  &m_py_rawio_callbacks};

}  // namespace

extern "C" const PyObjApiCallbacks m_py_obj_api_callbacks = {fn_get_py_none, fn_xinc_ref, fn_xdec_ref};

extern "C" const void* const* get_all_py_wrapper_callbacks() { return m_all_py_wrapper_callbacks; }

void fn_mark_interpreter_finalized() { g_interpreter_finalized.store(true, std::memory_order_release); }
