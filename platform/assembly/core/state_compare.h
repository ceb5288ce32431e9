// Whether two identities keep the same state (state_compare.cpp).
#pragma once

#include <cstdint>

namespace standin {

// Whether `a` and `b` keep the same values, their children compared in
// turn by what they keep (a child never read keeps what an empty one does).
bool same_state(uint64_t a, uint64_t b);

}  // namespace standin
