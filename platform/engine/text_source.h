// Text read from its bytes as they come, a block at a time, for a reader
// that looks a few bytes ahead and moves on: the source holds what the
// reader has not passed and the block it decoded last, so a text without
// end costs what the reader keeps of it, not what its stream holds.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text_decoder.h"

namespace engine {

// Up to `size` bytes into `buffer`, 0 at the end; a source refuses by throwing.
using ReadBytes = std::function<size_t(char* buffer, size_t size)>;

class TextSource {
public:
    // Bytes to read, text once decode_as names their encoding.
    explicit TextSource(ReadBytes read);
    // Text already decoded, held by the caller while the source is read.
    explicit TextSource(std::string_view text) : text_(text) {}

    // Up to `size` of the first bytes, as they are, before any is decoded.
    std::string_view first_bytes(size_t size);
    void decode_as(const std::string& encoding);

    // Up to `size` bytes of text from the position, fewer only at the end.
    std::string_view ahead(size_t size) {
        if (text_.size() - position_ < size) fill(size);
        return text_.substr(position_, size);
    }
    // All the text held from the position: empty only at the end.
    std::string_view held() { return ahead(1).empty() ? std::string_view() : text_.substr(position_); }
    // The byte `at` places on, or -1 past the end.
    int peek(size_t at = 0) {
        if (text_.size() - position_ <= at && !fill(at + 1)) return -1;
        return static_cast<unsigned char>(text_[position_ + at]);
    }
    void skip(size_t size) { position_ += size; }

private:
    // Holds `size` bytes of text from the position, unless the text ends first.
    bool fill(size_t size);
    void read_block();

    ReadBytes read_;
    std::string bytes_;  // read and not decoded yet
    bool bytes_ended_ = false;
    std::optional<TextDecoder> decoder_;  // none once its text is all held
    std::string decoded_;
    std::string_view text_;  // decoded_, or the caller's text
    size_t position_ = 0;
};

}  // namespace engine
