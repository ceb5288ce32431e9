#include "block_pool.h"

#include <new>

namespace standin {

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kKeptBlocks = 0;
#else
constexpr size_t kKeptBlocks = 4096;  // enough for a loop's worth of cells
#endif

void* BlockPool::take(size_t size) {
    if (size == size_) {
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
        Free* block = free_;
        if (block) {
            free_ = block->next;
            --kept_;
        }
        busy_.clear(std::memory_order_release);
        if (block) return block;
    }
    return ::operator new(size);
}

void BlockPool::give(void* block, size_t size) {
    if (size == size_ && block) {
        while (busy_.test_and_set(std::memory_order_acquire)) {
        }
        const bool keep = kept_ < kKeptBlocks;
        if (keep) {
            free_ = new (block) Free{free_};
            ++kept_;
        }
        busy_.clear(std::memory_order_release);
        if (keep) return;
    }
    ::operator delete(block);
}

}  // namespace standin
