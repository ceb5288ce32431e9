// The keys of the lists whose elements the stand-in holds, found through
// an index that every change of such a list keeps, so that a key check on
// an add or a rename costs the same however long the list is.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class ElementList;

// What an index reads of an element: its keys, each folded so that two keys
// that count as one are one text; none for an element that has no key (a
// null text, which matches nothing), several for one found under each (the
// parts of the sheet an area covers). An index is known by its address:
// keep it for the life of the process.
struct KeyIndex {
    std::function<std::vector<std::string>(uint64_t element)> read;
};
inline std::vector<std::string> one_key(const std::optional<std::string>& key) {
    return key ? std::vector<std::string>{*key} : std::vector<std::string>{};
}

// The elements of the list whose key `index` reads as `key`, in no order;
// a list that keeps no index is walked.
std::vector<uint64_t> elements_keyed(const ElementList& list, const KeyIndex& index, const std::string& key);

// The first position in the list of any of the elements, -1 for none.
int32_t first_position(const ElementList& list, const std::vector<uint64_t>& elements);

// The lowest number from `from` on that, after `prefix` (folded as the
// index folds), gives a key no element of the list has.
int32_t free_numbered_key(const ElementList& list, const KeyIndex& index, const std::string& prefix, int32_t from);

// Called with the identity of every object a property was stored on: an
// element that an index holds is read again before the next look-up.
void note_value_written(uint64_t element);

// Texts folded as a spreadsheet compares names: every letter in any case.
std::string folded(const std::u16string& text);
std::string folded(const std::string& text);

}  // namespace standin
