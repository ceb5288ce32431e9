#include "list_capacity.h"

#include <algorithm>

#include "../adapter/engine_objects.h"
#include "../generic/lists.h"

namespace standin {

namespace {
int64_t held_count(ClrObject* object) {
    auto list = element_list_of(object);
    return list ? list->count() : 0;
}
}  // namespace

void check_capacity(ClrObject* object, int64_t value) {
    engine::check_limit(engine::limits::kCapacity, value);
    if (value < held_count(object))
        engine::fail(engine::exception_types::kArgumentOutOfRange, "capacity was less than the current size.");
}

bool capacity_taken(ClrObject* object, int64_t value) {
    return answer(false, [&] {
        check_capacity(object, value);
        return true;
    });
}

int32_t capacity_read(ClrObject* object, int64_t kept) {
    return static_cast<int32_t>(std::max(kept, held_count(object)));
}

}  // namespace standin
