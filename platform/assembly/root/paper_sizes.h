// The paper of a page setup, as a printed page has it.
#pragma once

#include <cstdint>
#include <utility>

namespace standin {

// The width and height of a page setup's paper, in inches (a setup never
// read, identity 0, has every default); a size without dimensions fails
// with an EngineError.
std::pair<double, double> paper_of(uint64_t setup);

}  // namespace standin
