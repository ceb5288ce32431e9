// What the first bytes of a picture's data say of it: the kind of image and
// its size in pixels, for the kinds whose header gives both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace standin {

struct ImageHeader {
    int32_t type;  // ImageType
    int32_t width, height;
};

// Nothing for data no header here describes (or one cut short).
std::optional<ImageHeader> read_image_header(const uint8_t* data, size_t size);

}  // namespace standin
