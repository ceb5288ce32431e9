// The margins of a page setup, as a printed page has them.
#pragma once

#include <cstdint>

#include "../../engine/printed_pages.h"

namespace standin {

// The margins a page setup keeps in centimetres, in inches (a setup never
// read, identity 0, has a new sheet's).
engine::PageMargins margins_of(uint64_t setup);

}  // namespace standin
