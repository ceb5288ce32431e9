// What of a page setup's headers and footers a printed page would show.
#pragma once

#include <cstdint>

namespace standin {

// The member that gave the setup (identity 0: none) a header or footer
// with something in it, a script or a picture, or null when it has none.
const char* shown_header_or_footer(uint64_t setup);

}  // namespace standin
