#include "engine_streams.h"

#include "../../engine/save_target.h"

#include <algorithm>
#include <climits>
#include <string>

namespace standin {

namespace {
// .NET copies streams in blocks of this size.
constexpr size_t kBlock = 81920;
}  // namespace

const PyRawioCallbacks* PythonStream::callbacks() {
    const void* const* tables = python().static_tables;
    const auto* io = tables ? static_cast<const PyRawioCallbacks*>(tables[kPyRawioCallbacks]) : nullptr;
    if (!io || !io->read || !io->write || !io->seek || !io->tell) {
        raise_exception(engine::exception_types::kNotSupported, "The module handed over no stream callbacks.");
        return nullptr;
    }
    return io;
}

namespace {
// A raw stream may take nothing for a while (a non-blocking one answers
// None); this many answers in a row without progress end the write.
constexpr int kIdleWritesAllowed = 64;

// -1 is a failed callback with the Python error pending; any other count
// outside 0..offered is the stream's fault, and using it would copy bytes
// that were never there.
int32_t checked_count(int32_t count, int32_t offered, const char* verb) {
    if (count == -1) throw PythonErrorPending{};
    if (count < 0 || count > offered)
        engine::fail(engine::exception_types::kIO, std::string("The stream reported ") + std::to_string(count) +
                                                       " bytes " + verb + " of " + std::to_string(offered));
    return count;
}
}  // namespace

size_t PythonStream::read(void* buffer, size_t size) {
    const int32_t want = static_cast<int32_t>(std::min<size_t>(size, kBlock));
    return static_cast<size_t>(checked_count(io_.read(stream_, static_cast<uint8_t*>(buffer), want), want, "read"));
}

void PythonStream::write(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    int idle = 0;
    while (size > 0) {
        const int32_t part = static_cast<int32_t>(std::min<size_t>(size, kBlock));
        const int32_t written = checked_count(io_.write(stream_, bytes, part), part, "written");
        if (written == 0 && ++idle >= kIdleWritesAllowed)
            engine::fail(engine::exception_types::kIO, "The stream accepted no bytes in " +
                                                           std::to_string(kIdleWritesAllowed) + " tries");
        if (written > 0) idle = 0;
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
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'stream')");
        return nullptr;
    }
    // A .NET stream object would arrive as a handle; the stand-in has none.
    if (value->kind != 2) {
        raise_exception(engine::exception_types::kNotSupported, "The stand-in reads and writes Python streams only.");
        return nullptr;
    }
    return value->value;
}

void write_file(const PyStringArg* file, const char* parameter, const std::string& data) {
    std::string path;
    if (!require_path(file, parameter, path)) throw PythonErrorPending{};
    // As a save writes it: a failed write leaves the old file whole, and
    // what is no file to replace is written in place or refused.
    engine::write_save_target(path, data);
}

void write_stream(const VariantArg* stream, const std::string& data) {
    ClrPyObject sink = stream_of(stream);
    const PyRawioCallbacks* io = sink ? PythonStream::callbacks() : nullptr;
    if (!io) throw PythonErrorPending{};
    PythonStream output(*io, sink);
    output.write(data.data(), data.size());
}

}  // namespace standin
