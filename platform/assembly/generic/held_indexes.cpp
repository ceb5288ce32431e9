// The indexes of one held list, kept up to date through the watch.
#include "held_indexes.h"

#include <algorithm>
#include <mutex>

#include "element_watch.h"

namespace standin {

HeldIndexes& HeldIndexes::operator=(const HeldIndexes&) {
    unwatch_all();
    places_.clear();
    indexes_.clear();
    return *this;
}

HeldIndexes::~HeldIndexes() { unwatch_all(); }

void HeldIndexes::unwatch_all() {
    if (!indexes_.empty())
        for (const auto& [element, count] : places_) unwatch_element(element, this);
    std::lock_guard<std::mutex> lock(watch_mutex());
    dirty_.clear();
}

void HeldIndexes::reset(const std::vector<uint64_t>& elements) {
    *this = HeldIndexes();
    for (uint64_t element : elements) added(element);
}

void HeldIndexes::added(uint64_t element) {
    if (!element || places_[element]++ > 0) return;
    if (indexes_.empty()) return;
    for (auto& [index, held] : indexes_) held.put(element, index->read(element));
    watch_element(element, this);
}

void HeldIndexes::removed(uint64_t element) {
    auto found = element ? places_.find(element) : places_.end();
    if (found == places_.end() || --found->second > 0) return;
    places_.erase(found);
    if (indexes_.empty()) return;
    for (auto& [index, held] : indexes_) held.drop(element);
    unwatch_element(element, this);
}

bool HeldIndexes::stands(uint64_t element, int32_t besides) const {
    auto found = places_.find(element);
    return found != places_.end() && found->second > besides;
}

void HeldIndexes::reread() {
    std::unordered_set<uint64_t> changed;
    {
        std::lock_guard<std::mutex> lock(watch_mutex());
        changed.swap(dirty_);
    }
    for (uint64_t element : changed)
        if (places_.count(element))
            for (auto& [index, held] : indexes_) held.put(element, index->read(element));
}

// Made on its first look-up, and kept up to date from then on.
HeldIndexes::Index& HeldIndexes::made(const KeyIndex& index) {
    auto found = indexes_.find(&index);
    if (found == indexes_.end()) {
        const bool watched = !indexes_.empty();
        found = indexes_.emplace(&index, Index{}).first;
        for (const auto& [element, count] : places_) {
            found->second.put(element, index.read(element));
            if (!watched) watch_element(element, this);
        }
    }
    reread();
    return found->second;
}

std::vector<uint64_t> HeldIndexes::keyed(const KeyIndex& index, const std::string& key) {
    const Index& held = made(index);
    std::vector<uint64_t> out;
    auto found = held.by_key.find(key);
    if (found != held.by_key.end()) out.assign(found->second.begin(), found->second.end());
    return out;
}

int32_t HeldIndexes::free_number(const KeyIndex& index, const std::string& prefix, int32_t from) {
    Index& held = made(index);
    int32_t& below = held.taken_below.emplace(prefix, 1).first->second;
    int32_t n = std::max(from, below);
    while (held.by_key.count(prefix + std::to_string(n))) ++n;
    if (from <= below) below = n;
    return n;
}

void HeldIndexes::Index::put(uint64_t element, std::vector<std::string> keys) {
    auto old = keys_of.find(element);
    if (old != keys_of.end() && old->second == keys) return;
    drop(element);
    if (keys.empty()) return;
    for (const std::string& key : keys) by_key[key].insert(element);
    keys_of[element] = std::move(keys);
}

void HeldIndexes::Index::drop(uint64_t element) {
    auto old = keys_of.find(element);
    if (old == keys_of.end()) return;
    for (const std::string& key : old->second) {
        auto under = by_key.find(key);
        if (under != by_key.end() && under->second.erase(element) && under->second.empty()) by_key.erase(under);
    }
    keys_of.erase(old);
    taken_below.clear();
}

}  // namespace standin
