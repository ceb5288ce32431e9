#include "byte_stream.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "errors.h"

namespace engine {

// The buffer lives on the heap: a stream's read may call back into Python,
// which may load another workbook from a stream in turn, and nested loads
// must end in the interpreter's recursion limit, not on the thread's stack.
std::string read_up_to(ByteStream& stream, size_t most) {
    std::string out;
    std::vector<char> buffer(std::min(most, kReadBlock));
    while (out.size() < most) {
        const size_t asked = std::min(buffer.size(), most - out.size());
        const size_t n = read_some(stream, buffer.data(), asked);
        if (n == 0) break;
        out.append(buffer.data(), n);
    }
    return out;
}

size_t read_some(ByteStream& stream, void* buffer, size_t size) {
    const size_t n = stream.read(buffer, size);
    if (n > size) fail(exception_types::kIO, "The stream returned more bytes than were asked for");
    return n;
}

size_t MemoryStream::read(void* buffer, size_t size) {
    if (position_ >= bytes_.size()) return 0;
    const size_t n = std::min(size, bytes_.size() - position_);
    std::memcpy(buffer, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::write(const void* data, size_t size) {
    if (position_ > bytes_.size()) bytes_.resize(position_, '\0');
    bytes_.replace(position_, std::min(size, bytes_.size() - position_), static_cast<const char*>(data), size);
    position_ += size;
}

int64_t MemoryStream::seek(int64_t offset, SeekOrigin origin) {
    int64_t base = 0;
    if (origin == SeekOrigin::Current) base = int64_t(position_);
    if (origin == SeekOrigin::End) base = int64_t(bytes_.size());
    if (base + offset < 0) fail(exception_types::kIO, "Cannot seek before the start of the stream");
    position_ = size_t(base + offset);
    return int64_t(position_);
}

}  // namespace engine
