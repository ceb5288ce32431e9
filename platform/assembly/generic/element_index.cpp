// The look-ups of the keys of the held lists, through their indexes where
// they keep them, and the keys' folding.
#include "element_index.h"

#include <algorithm>

#include "../../engine/letter_case.h"
#include "../../engine/utf8_text.h"
#include "lists.h"

namespace standin {

// As UTF-8, so that a folded text and a folded byte text of the same
// letters are one key.
std::string folded(const std::u16string& text) { return engine::upper_case(engine::utf16_to_utf8(text)); }
std::string folded(const std::string& text) { return engine::upper_case(text); }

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
