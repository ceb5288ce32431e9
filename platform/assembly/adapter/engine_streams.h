// Python byte streams as the engine sees them: read and written through the
// raw I/O callbacks that the module handed to .NET.
#pragma once

#include "../../engine/byte_stream.h"
#include "engine_objects.h"

namespace standin {

class PythonStream : public engine::ByteStream {
public:
    // Raises NotSupportedException and returns null when the module handed
    // over no raw I/O table.
    static const PyRawioCallbacks* callbacks();
    PythonStream(const PyRawioCallbacks& io, ClrPyObject stream) : io_(io), stream_(stream) {}

    size_t read(void* buffer, size_t size) override;
    void write(const void* data, size_t size) override;
    int64_t seek(int64_t offset, engine::SeekOrigin origin) override;
    int64_t tell() override;

private:
    const PyRawioCallbacks& io_;
    ClrPyObject stream_;
};

// The Python stream behind a stream argument; raises ArgumentNullException
// for a null one and returns null.
ClrPyObject stream_of(const VariantArg* value);

// Rendered output: `data` written to the file that a path argument names
// (`parameter` for the ArgumentNullException of a null one), or through the
// Python stream of a stream argument. A failed callback throws
// PythonErrorPending; a refused file or stream raises its engine error.
void write_file(const PyStringArg* file, const char* parameter, const std::string& data);
void write_stream(const VariantArg* stream, const std::string& data);

}  // namespace standin
