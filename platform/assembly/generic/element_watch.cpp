// The watch over the elements that held indexes hold: a value stored on
// one marks it in each index that holds it.
#include "element_watch.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <vector>

#include "element_index.h"
#include "held_indexes.h"

namespace standin {

namespace {

// Which indexes hold each element.
struct Watch {
    std::mutex mutex;
    std::unordered_map<uint64_t, std::vector<HeldIndexes*>> holders;
    std::atomic<size_t> size{0};
};
// Never destroyed: lists are let go from exit-time destructors.
Watch& watch() {
    static auto* w = new Watch;
    return *w;
}

}  // namespace

void watch_element(uint64_t element, HeldIndexes* by) {
    Watch& w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.holders[element].push_back(by);
    w.size.store(w.holders.size(), std::memory_order_relaxed);
}

void unwatch_element(uint64_t element, HeldIndexes* by) {
    Watch& w = watch();
    std::lock_guard<std::mutex> lock(w.mutex);
    auto found = w.holders.find(element);
    if (found == w.holders.end()) return;
    auto& by_them = found->second;
    by_them.erase(std::remove(by_them.begin(), by_them.end(), by), by_them.end());
    if (by_them.empty()) w.holders.erase(found);
    w.size.store(w.holders.size(), std::memory_order_relaxed);
}

std::mutex& watch_mutex() { return watch().mutex; }

void note_value_written(uint64_t element) {
    Watch& w = watch();
    if (w.size.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> lock(w.mutex);
    auto found = w.holders.find(element);
    if (found == w.holders.end()) return;
    for (HeldIndexes* by : found->second) by->mark(element);
}

}  // namespace standin
