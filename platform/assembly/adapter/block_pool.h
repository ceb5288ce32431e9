// Memory kept for the next object of a type made and freed by the million.
#pragma once

#include <atomic>
#include <cstddef>

namespace standin {

// Memory for objects made and freed by the million, such as the cell of
// every vevad.get: a freed block is kept for the next object of the type
// rather than handed back to the allocator. Sanitizer builds allocate
// each object afresh, so that a use after release is still caught.
class BlockPool {
public:
    explicit BlockPool(size_t size) : size_(size) {}
    void* take(size_t size);
    void give(void* block, size_t size);

private:
    struct Free {
        Free* next;
    };
    const size_t size_;
    std::atomic_flag busy_ = ATOMIC_FLAG_INIT;
    Free* free_ = nullptr;
    size_t kept_ = 0;
};

template <class T>
struct Pooled {
    static void* operator new(size_t size) { return pool().take(size); }
    static void operator delete(void* block, size_t size) { pool().give(block, size); }

private:
    // Never destroyed: handles may be released from exit-time destructors.
    static BlockPool& pool() {
        static BlockPool* blocks = new BlockPool(sizeof(T));
        return *blocks;
    }
};

}  // namespace standin
