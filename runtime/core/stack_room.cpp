#include "stack_room.h"

#include <Python.h>
#include <pthread.h>

#include <cstddef>
#include <cstdint>

namespace {

// What one more level with its error path needs at most, with a wide margin:
// a level of a nested load takes about 2 KiB.
constexpr uintptr_t kRoomNeeded = 64 * 1024;

struct StackBounds {
    bool asked = false;
    uintptr_t low = 0;   // 0: unknown
    uintptr_t high = 0;
};

thread_local StackBounds t_bounds;

void find_bounds(StackBounds& bounds) {
#if defined(__APPLE__)
    pthread_t self = pthread_self();
    bounds.high = reinterpret_cast<uintptr_t>(pthread_get_stackaddr_np(self));
    bounds.low = bounds.high - pthread_get_stacksize_np(self);
#elif defined(__linux__)
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return;
    void* start = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &start, &size) == 0) {
        bounds.low = reinterpret_cast<uintptr_t>(start);
        bounds.high = bounds.low + size;
    }
    pthread_attr_destroy(&attributes);
#else
    (void)bounds;
#endif
}

}  // namespace

bool fn_stack_room_left() {
    StackBounds& bounds = t_bounds;
    if (!bounds.asked) {
        bounds.asked = true;  // asked once per thread: the look-up reads the process maps
        find_bounds(bounds);
    }
    // The frame address, not a local's: sanitizers may keep locals elsewhere.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (!bounds.low || here < bounds.low || here >= bounds.high || here - bounds.low >= kRoomNeeded) return true;
    PyErr_SetString(PyExc_RecursionError, "maximum recursion depth exceeded: the thread's stack is nearly used up");
    return false;
}
