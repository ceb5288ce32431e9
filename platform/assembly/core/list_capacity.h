// List<T>'s Capacity, one rule for every list whether a behaviour answers
// it or the described rows keep it: never negative and never below the
// count of the elements the list holds, and read as at least that count.
#pragma once

#include <cstdint>
#include <string_view>

#include "../binding/standin.h"

namespace standin {

// Fails (engine::fail) with List<T>'s ArgumentOutOfRange when `value` is no
// capacity for the list `object`.
void check_capacity(ClrObject* object, int64_t value);
// The same, raising the .NET exception: false when it refused.
bool capacity_taken(ClrObject* object, int64_t value);
// The capacity read: what was kept, or the count when that is larger.
int32_t capacity_read(ClrObject* object, int64_t kept);

// Whether a described property is a list's Capacity, known when compiled.
constexpr bool is_capacity(std::string_view net_name) { return net_name == "Capacity"; }

}  // namespace standin
