// A source and sink of bytes that the engine saves to and loads from; the
// glue implements it over the Python stream callbacks. Implementations
// report failures by throwing (an EngineError or their own exception); the
// engine lets such exceptions pass and keeps the workbook as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

// The values of System.IO.SeekOrigin.
enum class SeekOrigin : int32_t { Begin = 0, Current = 1, End = 2 };

class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Up to `size` bytes into `buffer`; 0 at the end of the stream.
    virtual size_t read(void* buffer, size_t size) = 0;
    virtual void write(const void* data, size_t size) = 0;
    // The new position.
    virtual int64_t seek(int64_t offset, SeekOrigin origin) = 0;
    virtual int64_t tell() = 0;
};

// How much one read of a whole stream or file asks for at a time.
constexpr size_t kReadBlock = 65536;

// One read of up to `size` bytes, refused where the stream returns more.
size_t read_some(ByteStream& stream, void* buffer, size_t size);
// Up to `most` bytes from the current position, fewer only at the end: the
// stream is read no further than that.
std::string read_up_to(ByteStream& stream, size_t most);

// Bytes in memory, for callers that have them already (and for tests).
class MemoryStream : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}

    const std::string& bytes() const { return bytes_; }

    size_t read(void* buffer, size_t size) override;
    void write(const void* data, size_t size) override;
    int64_t seek(int64_t offset, SeekOrigin origin) override;
    int64_t tell() override { return int64_t(position_); }

private:
    std::string bytes_;
    size_t position_ = 0;
};

}  // namespace engine
