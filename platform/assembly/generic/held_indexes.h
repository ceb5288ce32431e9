// The indexes of one list whose elements the stand-in holds: where each
// element stands, and the elements under each key an index reads. The list
// tells them of every element that comes and goes; a value stored on an
// element they hold has it read again before the next look-up, whichever
// road stored it (a rename, an engine edit that moves a row).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "element_index.h"

namespace standin {

class HeldIndexes {
public:
    HeldIndexes() = default;
    // A copy holds other elements: its owner starts it again (reset).
    HeldIndexes(const HeldIndexes&) {}
    HeldIndexes& operator=(const HeldIndexes&);
    ~HeldIndexes();

    // The elements the list holds now, null ones as 0, replace what was known.
    void reset(const std::vector<uint64_t>& elements);
    void added(uint64_t element);
    void removed(uint64_t element);
    // Whether the element stands in the list more often than `besides` times.
    bool stands(uint64_t element, int32_t besides = 0) const;
    // The elements under the key; the index is made on its first look-up.
    std::vector<uint64_t> keyed(const KeyIndex& index, const std::string& key);
    // As free_numbered_key (element_index.h).
    int32_t free_number(const KeyIndex& index, const std::string& prefix, int32_t from);

    // Under the watch's lock: the element's values changed.
    void mark(uint64_t element) { dirty_.insert(element); }

private:
    struct Index {
        std::unordered_map<std::string, std::unordered_set<uint64_t>> by_key;
        std::unordered_map<uint64_t, std::vector<std::string>> keys_of;
        // By prefix: every number below this one gives a key taken. Adds
        // keep it true; a key that goes forgets it.
        std::unordered_map<std::string, int32_t> taken_below;
        void put(uint64_t element, std::vector<std::string> keys);
        void drop(uint64_t element);
    };
    Index& made(const KeyIndex& index);
    void reread();
    void unwatch_all();
    std::unordered_map<uint64_t, int32_t> places_;  // element: how often it stands in the list
    std::map<const KeyIndex*, Index> indexes_;
    std::unordered_set<uint64_t> dirty_;  // guarded by the watch's lock
};

}  // namespace standin
