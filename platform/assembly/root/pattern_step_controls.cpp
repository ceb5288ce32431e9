// The control API's switch of a replace's budget of steps, which a bench
// turns off to measure what the budget costs the same matcher.
#include <cstdint>

#include "../../engine/pattern_match.h"

extern "C" __attribute__((visibility("default"))) void standin_set_pattern_steps(int32_t counted) {
    engine::set_steps_counted(counted != 0);
}
