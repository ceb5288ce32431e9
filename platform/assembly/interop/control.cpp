// The control API through which tests make .NET collections and streams and
// make the stand-in use Python objects as .NET does: through the callbacks.
// Functions taking or returning Python objects are called with the
// interpreter lock held (ctypes.PyDLL); a null result leaves the Python
// error that a callback set.
#include <cstring>
#include <string>

#include "collections.h"
#include "memory_stream.h"

using namespace standin;

#define ZVX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

bool (*reader_of(int32_t how))(ClrPyObject, std::vector<Element>&) {
    return how == 0 ? read_python_list : how == 1 ? read_python_sequence : read_python_iterable;
}

std::vector<uint8_t> g_rawio_buffer;
int32_t g_last_kind = -1;

ClrPyObject bytes_of(const std::vector<uint8_t>& data) {
    return python().bytes_builder(data.data(), static_cast<int32_t>(data.size()));
}

}  // namespace

// A new collection of the flavour, its elements read from a Python object:
// how 0 through the list callbacks, 1 the sequence callbacks, 2 iteration.
ZVX_EXPORT ClrHandle standin_new_collection(const char* flavour, ClrPyObject items, int32_t how) {
    std::vector<Element> elements;
    if (items && !reader_of(how)(items, elements)) return nullptr;
    return new_handle(new_collection(flavour, std::move(elements)));
}

// Reads a Python object as .NET reads an argument and hands the elements
// back as a new Python list.
ZVX_EXPORT ClrPyObject standin_read_python(ClrPyObject object, int32_t how) {
    std::vector<Element> elements;
    if (!reader_of(how)(object, elements)) return nullptr;
    return build_python_list(elements);
}

// A list of `count` slots of which .NET fills the first `filled` with texts
// and then gives up, handing the list back as it is.
ZVX_EXPORT ClrPyObject standin_fast_list(int32_t count, int32_t filled) {
    ClrPyObject list = nullptr;
    ClrPyObject* items = ucol().create_fast_list(count, &list);
    if (!items) return nullptr;
    for (int32_t i = 0; i < filled && i < count; ++i)
        olist().set_fast_item(items, i, make_py_string("item" + std::to_string(i)));
    return list;
}

// One collection, list or sequence callback with the result code it gave.
// `value` is borrowed from the caller; for callbacks that consume their
// value the stand-in passes a reference of its own.
ZVX_EXPORT int64_t standin_call_callback(const char* name, ClrPyObject object, int64_t index, ClrPyObject value) {
    std::string n = name;
    auto own = [value] {
        py_incref(value);
        return value;
    };
    int32_t i = static_cast<int32_t>(index);
    if (n == "list_length") return ucol().list_length(object);
    if (n == "list_longlength") return ucol().list_longlength(object);
    if (n == "remove_at") return ucol().remove_at(object, i);
    if (n == "clear") return ucol().clear(object);
    if (n == "sequence_length") return ucol().sequence_length(object);
    if (n == "sequence_longlength") return ucol().sequence_longlength(object);
    if (n == "object_length") return ucol().object_length(object);
    if (n == "get_enumerator") {
        ClrPyObject iterator = ucol().get_enumerator(object);
        if (!iterator) return -1;
        py_decref(iterator);
        return 0;
    }
    if (n == "olist_get_item" || n == "oseq_get_item") {
        VariantArg record = {-1, 0, nullptr};
        ClrPyObject item = nullptr;
        int32_t status = n == "olist_get_item" ? olist().get_item(object, i, &record)
                                               : oseq().get_item(object, i, &record, &item);
        g_last_kind = status == 0 ? record.kind : -1;
        if (item) py_decref(item);
        return status;
    }
    if (n == "olist_set_item") return olist().set_item(object, i, own());
    if (n == "olist_add") return olist().add(object, own());
    if (n == "olist_insert") return olist().insert(object, i, own());
    if (n == "olist_remove") return olist().remove(object, own());
    if (n == "olist_contains") return olist().contains(object, own());
    if (n == "olist_index_of") return olist().index_of(object, own());
    if (n == "oseq_contains") return oseq().contains(object, own());
    if (n == "oseq_index_of") return oseq().index_of(object, own());
    if (n == "iter_next") {
        VariantArg record = {-1, 0, nullptr};
        ClrPyObject item = nullptr;
        int32_t status = iter_next()(object, &item, &record);
        g_last_kind = status == 0 ? record.kind : -1;
        if (item) py_decref(item);
        return status;
    }
    raise_exception(engine::exception_types::kArgument, ("no callback " + n).c_str());
    return -99;
}

ZVX_EXPORT int32_t standin_last_kind() { return g_last_kind; }

// A memory stream with the given bytes; flags: 1 not readable, 2 not
// seekable, 4 not writable.
ZVX_EXPORT ClrHandle standin_new_stream(const uint8_t* data, int32_t length, int32_t flags) {
    auto* s = new InteropStream();
    if (length > 0) s->data.assign(data, data + length);
    s->can_read = !(flags & 1);
    s->can_seek = !(flags & 2);
    s->can_write = !(flags & 4);
    return new_handle(s);
}

ZVX_EXPORT ClrPyObject standin_stream_contents(ClrHandle handle) {
    auto* s = dynamic_cast<InteropStream*>(object_of(handle));
    return s ? bytes_of(s->data) : nullptr;
}

ZVX_EXPORT int64_t standin_stream_position(ClrHandle handle) {
    auto* s = dynamic_cast<InteropStream*>(object_of(handle));
    return s ? s->position : -1;
}

ZVX_EXPORT void standin_rawio_set_buffer(const uint8_t* data, int32_t length) {
    g_rawio_buffer.assign(data, data + length);
}

ZVX_EXPORT ClrPyObject standin_rawio_buffer() { return bytes_of(g_rawio_buffer); }

// One raw I/O callback on a Python stream with the result code it gave:
// "read" fills the stand-in's buffer with `a` bytes, "write" writes it.
ZVX_EXPORT int64_t standin_rawio(const char* name, ClrPyObject stream, int64_t a, int32_t b) {
    std::string n = name;
    const PyRawioCallbacks& io = rawio();
    if (n == "read") {
        g_rawio_buffer.assign(static_cast<size_t>(a), 0);
        int32_t count = io.read(stream, g_rawio_buffer.data(), static_cast<int32_t>(a));
        if (count >= 0) g_rawio_buffer.resize(static_cast<size_t>(count));
        return count;
    }
    if (n == "write") return io.write(stream, g_rawio_buffer.data(), static_cast<int32_t>(g_rawio_buffer.size()));
    if (n == "write_byte") return io.write_byte(stream, b);
    if (n == "readbyte") return io.readbyte(stream);
    if (n == "seek") return io.seek(stream, a, b);
    if (n == "truncate") return io.truncate(stream, a);
    if (n == "flush") return io.flush(stream);
    if (n == "close") {
        io.close(stream);
        return 0;
    }
    if (n == "readable") return io.readable(stream);
    if (n == "writable") return io.writable(stream);
    if (n == "seekable") return io.seekable(stream);
    if (n == "tell") return io.tell(stream);
    if (n == "length") return io.length(stream);
    raise_exception(engine::exception_types::kArgument, ("no callback " + n).c_str());
    return -99;
}

// Reads a whole Python stream as .NET copies it: length, rewind, chunks.
ZVX_EXPORT ClrPyObject standin_copy_python_stream(ClrPyObject stream, int32_t chunk) {
    const PyRawioCallbacks& io = rawio();
    int64_t length = io.length(stream);
    if (length < 0) return nullptr;
    if (io.seek(stream, 0, 0) < 0) return nullptr;
    std::vector<uint8_t> data;
    std::vector<uint8_t> buffer(static_cast<size_t>(chunk));
    for (;;) {
        int32_t count = io.read(stream, buffer.data(), chunk);
        if (count < 0) return nullptr;
        if (count == 0) break;
        data.insert(data.end(), buffer.begin(), buffer.begin() + count);
    }
    return bytes_of(data);
}
