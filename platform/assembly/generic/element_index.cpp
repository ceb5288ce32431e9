// The element indexes of the held lists, and the watch that tells them of
// the values stored on the elements they hold.
#include "held_indexes.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "lists.h"

namespace standin {

namespace {

// Which indexes hold each element. Its lock is taken inside the value
// store's (note_value_written) and never held while a value is read.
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

char fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char(c + 32) : char(c); }

}  // namespace

void note_value_written(uint64_t element) {
    Watch& w = watch();
    if (w.size.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> lock(w.mutex);
    auto found = w.holders.find(element);
    if (found == w.holders.end()) return;
    for (HeldIndexes* by : found->second) by->mark(element);
}

// As UTF-8, so that a folded text and a folded byte text of the same
// letters are one key.
std::string folded(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xd800 && c < 0xdc00 && i + 1 < text.size() && text[i + 1] >= 0xdc00 && text[i + 1] < 0xe000)
            c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
        if (c < 0x80) {
            out.push_back(fold(char16_t(c)));
        } else if (c < 0x800) {
            out.push_back(char(0xc0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3f)));
        } else if (c < 0x10000) {
            out.push_back(char(0xe0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(char(0x80 | (c & 0x3f)));
        } else {
            out.push_back(char(0xf0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3f)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3f)));
            out.push_back(char(0x80 | (c & 0x3f)));
        }
    }
    return out;
}
std::string folded(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = fold(static_cast<unsigned char>(c));
    return out;
}

// ---- HeldIndexes ----------------------------------------------------------------------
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
    std::lock_guard<std::mutex> lock(watch().mutex);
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
        std::lock_guard<std::mutex> lock(watch().mutex);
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

// ---- look-ups -------------------------------------------------------------------------
std::vector<uint64_t> elements_keyed(const ElementList& list, const KeyIndex& index, const std::string& key) {
    if (std::optional<std::vector<uint64_t>> found = list.keyed(index, key)) return *found;
    std::vector<uint64_t> out;
    for (int32_t i = 0; i < list.count(); ++i) {
        ClrHandle at = list.handle_at(i);
        const ClrObject* object = at ? peek_object(at) : nullptr;
        const uint64_t element = object ? object->id : 0;
        if (at) free_handle(at);
        if (!element || std::find(out.begin(), out.end(), element) != out.end()) continue;
        const std::vector<std::string> keys = index.read(element);
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) out.push_back(element);
    }
    return out;
}

int32_t first_position(const ElementList& list, const std::vector<uint64_t>& elements) {
    int32_t first = -1;
    for (uint64_t element : elements) {
        const int32_t at = list.position_of(element);
        if (at >= 0 && (first < 0 || at < first)) first = at;
    }
    return first;
}

int32_t free_numbered_key(const ElementList& list, const KeyIndex& index, const std::string& prefix, int32_t from) {
    if (std::optional<int32_t> n = list.free_number(index, prefix, from)) return *n;
    int32_t n = from;
    while (!elements_keyed(list, index, prefix + std::to_string(n)).empty()) ++n;
    return n;
}

}  // namespace standin
