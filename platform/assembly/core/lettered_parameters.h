// What a key marks of its entry point's native parameters after the object,
// one letter each (its options[] and limits[]; rows/row_keys.h), read
// parameter by parameter: a check the binding runs before the behaviour
// visits each one of the kind it holds that a letter other than '-' marks.
#pragma once

#include <cstddef>
#include <type_traits>

namespace standin {

// `visit(letter, value)` for each marked parameter of type `Value`, until
// one answers false: whether none did.
template <class Value, size_t N, class Visit, class... P>
bool each_lettered(const char (&letters)[N], Visit&& visit, const P&... p) {
    bool held = true;
    size_t at = 0;
    auto one = [&](const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Value>) {
            if (held && at + 1 < N && letters[at] != '-') held = visit(letters[at], value);
        }
        ++at;
    };
    (one(p), ...);
    return held;
}

}  // namespace standin
