/*
 * Fills the nine callback tables with the conversion, collection, list, sequence and raw I/O
 * functions and publishes them to .NET. A call goes from the array returned by
 * get_all_py_wrapper_callbacks to a table, then to a slot, then straight into the function there,
 * so order matters at both levels. Table sizes are checked at compile time against
 * ZVX_CALLBACK_TABLE_SIZES. The separately exported object table hands out None and counts
 * references, and its counting stops for good once fn_mark_interpreter_finalized has run.
 */
#include "callback_tables.h"

#include <Python.h>

#include <atomic>

#include "../conversion/bytes_conversion.h"
#include "collection_callbacks.h"
#include "../conversion/datetime_conversion.h"
#include "../conversion/decimal_conversion.h"
#include "../conversion/guid_conversion.h"
#include "../interop/interop_types.h"
#include "../conversion/number_conversion.h"
#include "rawio_callbacks.h"
#include "../objects/result_wrapping.h"
#include "../conversion/string_conversion.h"

namespace {

// Starts false and is only ever set to true. It is atomic because the thread that marks the end
// need not be the one that counts references.
std::atomic<bool> g_interpreter_finalized{false};

ClrPyObject fn_get_py_none() {
    Py_INCREF(Py_None);
    return Py_None;
}

void fn_xinc_ref(ClrPyObject object) {
    if (g_interpreter_finalized.load(std::memory_order_acquire)) return;
    Py_XINCREF(static_cast<PyObject*>(object));
}

// Dropping the last reference deallocates the object, which can run Python code. After
// finalization there is no interpreter to do that, so the reference is simply abandoned.
void fn_xdec_ref(ClrPyObject object) {
    if (g_interpreter_finalized.load(std::memory_order_acquire)) return;
    Py_XDECREF(static_cast<PyObject*>(object));
}

// The read slots follow the variant kinds of object arguments, from the
// string (kind 3) to the GUID (kind 14).
const PyReadCallbacks m_py_read_callbacks = {
    fn_read_py_string,        fn_read_py_bool,          fn_read_py_vers_long,  fn_read_py_double,
    fn_read_py_decimal,       fn_read_py_decimal_tuple, fn_read_py_vers_datetime, fn_read_py_vers_date,
    fn_read_py_vers_time,     fn_read_py_datetimedelta, fn_read_py_guid};

// The order is not that of the read table: a double is slot 3 for reading but slot 6 for writing,
// because the integer writers take slots 2 to 5.
const PyWriteCallbacks m_py_write_callbacks = {
    fn_write_py_tpo,          fn_write_py_bool,         fn_write_py_long,      fn_write_py_ulong,
    fn_write_py_longlong,     fn_write_py_ulonglong,    fn_write_py_double,    fn_write_py_decimal,
    fn_write_py_date_time,    fn_write_py_date_time_offset, fn_write_py_datetimedelta, fn_write_py_timezone,
    fn_write_py_guid,         fn_write_py_char};

const PyBufferCallbacks m_py_buffer_callbacks = {fn_get_sizeof_py_byffer, fn_create_py_byffer,
                                                 fn_read_py_buffer_view, fn_release_py_buffer};

const PyTryWriteTpoCallback m_py_tpo_api_callbacks[1] = {fn_try_write_py_tpo};

const PyIterNext m_py_iter_callbacks[1] = {fn_clbk_iter_next};

const PyUcolCallbacks m_py_ucol_callbacks = {
    fn_clbk_ucol_list_length,     fn_clbk_ucol_list_longlength,     fn_clbk_ucol_remove_at,
    fn_clbk_ucol_clear,           fn_clbk_ucol_sequence_length,     fn_clbk_ucol_sequence_longlength,
    fn_clbk_ucol_get_enumerator,  fn_clbk_ucol_object_length,       fn_clbk_ucol_create_fast_list,
    fn_clbk_ucol_create_fast_longlist, fn_clbk_ucol_get_unicode_bytes};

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

// .NET indexes every table by slot: each must have exactly its agreed size.
constexpr int kTableSizes[] = ZVX_CALLBACK_TABLE_SIZES;
// These compare whole sizes, which works because the tables hold nothing but pointers: thirteen
// raw I/O callbacks take 104 bytes where a pointer has 8. A callback left off the end of an
// initializer passes unnoticed, as its slot still exists and is null.
static_assert(sizeof(m_py_read_callbacks) == kTableSizes[kPyReadCallbacks] * sizeof(void*), "read table");
static_assert(sizeof(m_py_write_callbacks) == kTableSizes[kPyWriteCallbacks] * sizeof(void*), "write table");
static_assert(sizeof(m_py_buffer_callbacks) == kTableSizes[kPyBufferCallbacks] * sizeof(void*), "buffer table");
static_assert(sizeof(m_py_tpo_api_callbacks) == kTableSizes[kPyTpoApiCallbacks] * sizeof(void*), "tpo table");
static_assert(sizeof(m_py_iter_callbacks) == kTableSizes[kPyIterCallbacks] * sizeof(void*), "iterator table");
static_assert(sizeof(m_py_ucol_callbacks) == kTableSizes[kPyUcolCallbacks] * sizeof(void*), "collection table");
static_assert(sizeof(m_py_olist_callbacks) == kTableSizes[kPyOlistCallbacks] * sizeof(void*), "list table");
static_assert(sizeof(m_py_oseq_callbacks) == kTableSizes[kPyOseqCallbacks] * sizeof(void*), "sequence table");
static_assert(sizeof(m_py_rawio_callbacks) == kTableSizes[kPyRawioCallbacks] * sizeof(void*), "raw I/O table");

// The size checks do not look at this array, so a table moved to another row still compiles and
// has to be kept in step with the indexes by hand. The two one-slot tables are plain arrays and
// decay to their address, hence no ampersand.
const void* const m_all_py_wrapper_callbacks[kPyWrapperCallbackTableCount] = {
    &m_py_read_callbacks,  &m_py_write_callbacks, &m_py_buffer_callbacks,
    m_py_tpo_api_callbacks, m_py_iter_callbacks,  &m_py_ucol_callbacks,
    &m_py_olist_callbacks, &m_py_oseq_callbacks,  &m_py_rawio_callbacks};

}  // namespace

extern "C" const PyObjApiCallbacks m_py_obj_api_callbacks = {fn_get_py_none, fn_xinc_ref, fn_xdec_ref};

extern "C" const void* const* get_all_py_wrapper_callbacks() { return m_all_py_wrapper_callbacks; }

// The release store pairs with the acquire loads above: a thread that sees true also sees what the
// marking thread wrote before it.
void fn_mark_interpreter_finalized() { g_interpreter_finalized.store(true, std::memory_order_release); }
