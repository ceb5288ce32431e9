// What a file or a stream holds, told from its first bytes. Detection reads
// a head of one fixed size and judges only that, so a stream without end is
// detected as a short one is, in the same memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class ByteStream;

// The bytes from the start that detection reads and judges.
inline constexpr size_t kDetectedHead = 65536;

// kCsv or kTsv for text the engine reads, -1 for no bytes or bytes that are
// no text. A stream is read from its position, and left past what was read.
int32_t detect_format(ByteStream& stream);
int32_t detect_file_format(const std::string& file_name);

}  // namespace engine
