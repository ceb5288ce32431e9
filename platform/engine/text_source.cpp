#include "text_source.h"

#include "byte_stream.h"

namespace engine {

TextSource::TextSource(ReadBytes read) : read_(std::move(read)) {}

// Blocks go to the heap: a read may call back into Python and load a
// workbook in turn, and nested loads must end in the interpreter's
// recursion limit, not on the thread's stack.
void TextSource::read_block() {
    const size_t held = bytes_.size();
    bytes_.resize(held + kReadBlock);
    const size_t n = read_(bytes_.data() + held, kReadBlock);
    bytes_.resize(held + n);
    if (n == 0) bytes_ended_ = true;
}

std::string_view TextSource::first_bytes(size_t size) {
    while (bytes_.size() < size && !bytes_ended_) read_block();
    return std::string_view(bytes_).substr(0, size);
}

void TextSource::decode_as(const std::string& encoding) { decoder_.emplace(encoding); }

bool TextSource::fill(size_t size) {
    while (text_.size() - position_ < size) {
        if (!decoder_) return false;
        decoded_.erase(0, position_);
        position_ = 0;
        if (bytes_.empty() && !bytes_ended_) read_block();
        if (bytes_.empty()) {
            decoder_->finish(decoded_);
            decoder_.reset();
        } else {
            decoder_->decode(bytes_, decoded_);
            bytes_.clear();
        }
        text_ = decoded_;
    }
    return true;
}

}  // namespace engine
