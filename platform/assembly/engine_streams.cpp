#include "engine_streams.h"

#include <algorithm>
#include <climits>

namespace standin {

namespace {
// .NET copies streams in blocks of this size.
constexpr size_t kBlock = 81920;
}  // namespace

const PyRawioCallbacks* PythonStream::callbacks() {
    const void* const* tables = python().static_tables;
    const auto* io = tables ? static_cast<const PyRawioCallbacks*>(tables[kPyRawioCallbacks]) : nullptr;
    if (!io || !io->read || !io->write || !io->seek || !io->tell) {
        raise_exception("System.NotSupportedException", "The module handed over no stream callbacks.");
        return nullptr;
    }
    return io;
}

size_t PythonStream::read(void* buffer, size_t size) {
    const int32_t want = static_cast<int32_t>(std::min<size_t>(size, kBlock));
    const int32_t got = io_.read(stream_, static_cast<uint8_t*>(buffer), want);
    if (got < 0) throw PythonErrorPending{};
    return static_cast<size_t>(std::min(got, want));
}

void PythonStream::write(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (size > 0) {
        const int32_t part = static_cast<int32_t>(std::min<size_t>(size, kBlock));
        const int32_t written = io_.write(stream_, bytes, part);
        if (written < 0) throw PythonErrorPending{};
        // A raw stream may take less than it was given; a stream that takes
        // nothing would loop for ever.
        if (written == 0) engine::fail(engine::exception_types::kIO, "The stream accepted no bytes");
        bytes += written;
        size -= static_cast<size_t>(written);
    }
}

int64_t PythonStream::seek(int64_t offset, engine::SeekOrigin origin) {
    const int64_t position = io_.seek(stream_, offset, static_cast<int32_t>(origin));
    if (position < 0) throw PythonErrorPending{};
    return position;
}

int64_t PythonStream::tell() {
    const int64_t position = io_.tell(stream_);
    if (position < 0) throw PythonErrorPending{};
    return position;
}

ClrPyObject stream_of(const VariantArg* value) {
    if (!value || !value->value) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'stream')");
        return nullptr;
    }
    // A .NET stream object would arrive as a handle; the stand-in has none.
    if (value->kind != 2) {
        raise_exception("System.NotSupportedException", "The stand-in reads and writes Python streams only.");
        return nullptr;
    }
    return value->value;
}

}  // namespace standin
