// The sizes a picture may have: every format the stand-in writes holds
// sides of 1 to 65535 pixels.
#include <string>

#include "errors.h"
#include "picture_files.h"

namespace engine {

int32_t picture_side(double pixels) {
    if (!(pixels > 0)) return 0;
    return pixels > kLargestSide ? kLargestSide + 1 : static_cast<int32_t>(pixels + 0.5);
}

void check_picture_size(int32_t width, int32_t height) {
    if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide)
        fail(exception_types::kArgumentOutOfRange, "A picture of " + std::to_string(width) + " x " +
                                                       std::to_string(height) + " pixels cannot be drawn.");
}

}  // namespace engine
