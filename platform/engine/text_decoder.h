// The encodings that loads and saves name, by their names, and bytes of
// one decoded as they come.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

enum class TextEncoding : uint8_t { kByMark, kUtf8, kUtf16Le, kUtf16Be, kLatin1, kAscii };

// The encoding of a name in any case (text_options.h lists them); another
// name is an ArgumentException.
TextEncoding encoding_named(const std::string& name);
// ArgumentException "The bytes are not valid <encoding> text".
[[noreturn]] void not_text(const char* encoding);

// decode_text for bytes that come in pieces of any size: the pieces give
// the text that all the bytes give at once, and bytes that are no text are
// refused as there, where they are read.
class TextDecoder {
public:
    explicit TextDecoder(const std::string& encoding);  // an unknown name is refused here
    // The text of the next piece appended to `out`; a character that the
    // piece ends inside, and the start until it can hold a byte-order mark,
    // wait for the next.
    void decode(std::string_view bytes, std::string& out);
    // What waited, once the bytes have ended.
    void finish(std::string& out);

private:
    void consume(std::string_view bytes, bool more, std::string& out);
    void consume_utf16(std::string_view bytes, std::string& out);

    TextEncoding encoding_;
    bool started_ = false;  // the byte-order mark is behind
    std::string waiting_;   // bytes read and not decoded yet
    char16_t high_ = 0;     // a UTF-16 high half before its low half
};

}  // namespace engine
