// The keys of the lists read from the values their elements keep: a text
// or a number per key property, compared as the list's rule says.
#include "list_keys.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "../../engine/letter_case.h"
#include "../../engine/name_rules.h"
#include "../adapter/engine_objects.h"
#include "../generic/admission.h"

namespace standin {

namespace {

struct Part {
    std::optional<std::u16string> text;  // nullopt: a null text, which no key matches
    int64_t number = 0;
};
using KeyValue = std::vector<Part>;

// The k-th part of the key as the identity keeps it.
Part part_of(const ListRule& rule, int k, uint64_t id) {
    if (rule.key_is_text[k]) return {stored_text(id, rule.key[k]), 0};
    return {std::nullopt, stored_int(id, rule.key[k])};
}

// The element's key; `changed` (when given) reads `value` in place of what
// the element keeps.
KeyValue key_of(const ListRule& rule, uint64_t element, const char* changed, const Part* value) {
    KeyValue key;
    for (int k = 0; k < 2 && rule.key[k]; ++k)
        key.push_back(changed && std::strcmp(changed, rule.key[k]) == 0 ? *value : part_of(rule, k, element));
    return key;
}

// The key the element would have once `properties` of `from` are copied
// onto it.
KeyValue copied_key(const ListRule& rule, uint64_t element, uint64_t from, const std::vector<std::string>& properties) {
    KeyValue key;
    for (int k = 0; k < 2 && rule.key[k]; ++k) {
        const bool copied = std::find(properties.begin(), properties.end(), rule.key[k]) != properties.end();
        key.push_back(part_of(rule, k, copied ? from : element));
    }
    return key;
}

bool same(const ListRule& rule, const KeyValue& a, const KeyValue& b) {
    for (size_t k = 0; k < a.size(); ++k) {
        if (!rule.key_is_text[k]) {
            if (a[k].number != b[k].number) return false;
        } else if (!a[k].text || !b[k].text) {
            return false;
        } else if (rule.ignore_case ? !engine::same_in_any_case(text_of(*a[k].text), text_of(*b[k].text))
                                    : *a[k].text != *b[k].text) {
            return false;
        }
    }
    return true;
}

std::string shown(const ListRule& rule, const KeyValue& key) {
    std::string names, values;
    for (size_t k = 0; k < key.size(); ++k) {
        names += (k ? ", " : "") + std::string(rule.key[k]);
        values += (k ? ", " : "") + (rule.key_is_text[k] ? "'" + text_of(key[k].text.value_or(u"")) + "'" : std::to_string(key[k].number));
    }
    return names + " " + values;
}

// A text key that follows the rules of a defined name keeps them.
void check_naming(const ListRule& rule, const KeyValue& key) {
    if (!rule.defined_name) return;
    for (size_t k = 0; k < key.size(); ++k)
        if (rule.key_is_text[k] && key[k].text) engine::validate_defined_name(text_of(*key[k].text));
}

// The key as one text that keys the rule counts as one share; none where
// a part is a null text, which matches nothing.
std::optional<std::string> index_text(const ListRule& rule, const KeyValue& key) {
    std::string out;
    for (size_t k = 0; k < key.size(); ++k) {
        out += '\x1e';
        if (!rule.key_is_text[k]) out += std::to_string(key[k].number);
        else if (!key[k].text) return std::nullopt;
        else out += rule.ignore_case ? folded(*key[k].text) : text_of(*key[k].text);
    }
    return out;
}

// One index per rule, made on first use and kept for the process.
const KeyIndex& index_of(const ListRule& rule) {
    static std::mutex mutex;
    static auto* made = new std::map<const ListRule*, KeyIndex>;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = made->find(&rule);
    if (found == made->end())
        found = made->emplace(&rule, KeyIndex{[&rule](uint64_t element) {
                          return one_key(index_text(rule, key_of(rule, element, nullptr, nullptr)));
                      }}).first;
    return found->second;
}

uint64_t id_at(const ElementList& list, int32_t i) {
    ClrHandle at = i >= 0 ? list.handle_at(i) : nullptr;
    const uint64_t id = at ? peek_object(at)->id : 0;
    if (at) free_handle(at);
    return id;
}

// No element of the list but the one at `replacing`, or `self`, has the key.
void check_free(const ListRule& rule, const ElementList& list, uint64_t self, const std::string& type, const KeyValue& key,
                int32_t replacing) {
    check_naming(rule, key);
    const std::optional<std::string> text = index_text(rule, key);
    if (!text) return;
    const uint64_t replaced = id_at(list, replacing);
    for (uint64_t other : elements_keyed(list, index_of(rule), *text)) {
        if (other == self || other == replaced) continue;
        if (same(rule, key_of(rule, other, nullptr, nullptr), key))
            engine::fail(engine::exception_types::kArgument,
                         "The collection already holds a " + type + " whose " + shown(rule, key) + "; the key of an element is unique in it.");
    }
}

void check_entry(const ListRule& rule, const ElementList& list, const ClrObject& element, int32_t replacing) {
    check_free(rule, list, element.id, element.type_name, key_of(rule, element.id, nullptr, nullptr), replacing);
}

// The rule of the list that holds the element, where the property is one
// of its keys; null for none.
const ListRule* keyed_by(const ClrObject& element, const char* property, std::string& type) {
    if (!is_key_property(property)) return nullptr;
    type = holder_type(element.id);
    const ListRule* rule = type.empty() ? nullptr : list_rule(type);
    if (!rule || !rule->key[0]) return nullptr;
    if (std::strcmp(rule->key[0], property) != 0 && !(rule->key[1] && std::strcmp(rule->key[1], property) == 0)) return nullptr;
    return rule;
}

// The key the element would have, checked against the list that holds it.
template <class Key>
void check_held(const ClrObject& element, const ListRule& rule, const std::string& type, Key&& key) {
    std::unique_ptr<ElementList> list = element_list_of(holder_of(element.id), type.c_str());
    if (list) check_free(rule, *list, element.id, element.type_name, key(), -1);
}

void check_change(const ClrObject& element, const char* property, const Part& value) {
    std::string type;
    if (const ListRule* rule = keyed_by(element, property, type))
        check_held(element, *rule, type, [&] { return key_of(*rule, element.id, property, &value); });
}

bool allowed(const ClrObject& element, const char* property, const Part& value) {
    std::string type;
    if (!keyed_by(element, property, type)) return true;
    return answer(false, [&] {
        check_change(element, property, value);
        return true;
    });
}

struct Installed {
    Installed() { set_key_check(&check_entry); }
} g_installed;

}  // namespace

KeyIndex text_in_any_case(const char* property) {
    return KeyIndex{[property](uint64_t element) -> std::vector<std::string> {
        std::optional<std::u16string> text = stored_text(element, property);
        return text ? std::vector<std::string>{folded(*text)} : std::vector<std::string>{};
    }};
}

std::vector<uint64_t> elements_named(const ElementList& list, const KeyIndex& index, const std::u16string& text,
                                     uint64_t self) {
    std::vector<uint64_t> found = elements_keyed(list, index, folded(text));
    found.erase(std::remove(found.begin(), found.end(), self), found.end());
    return found;
}

void copy_keyed_properties(uint64_t from, const ClrObject& element, const std::vector<std::string>& properties) {
    const std::string type = holder_type(element.id);
    const ListRule* rule = type.empty() ? nullptr : list_rule(type);
    if (rule && rule->key[0])
        check_held(element, *rule, type, [&] { return copied_key(*rule, element.id, from, properties); });
    copy_properties(from, element.id, properties);
}

void check_key_text(const ClrObject& element, const char* property, const std::u16string& text) {
    check_change(element, property, Part{text, 0});
}

void check_key_numbers(const ClrObject& element, const std::vector<std::pair<const char*, int64_t>>& numbers) {
    const std::string type = holder_type(element.id);
    const ListRule* rule = type.empty() ? nullptr : list_rule(type);
    if (!rule || !rule->key[0]) return;
    check_held(element, *rule, type, [&] {
        KeyValue key = key_of(*rule, element.id, nullptr, nullptr);
        for (size_t k = 0; k < key.size(); ++k)
            for (const auto& [property, number] : numbers)
                if (std::strcmp(property, rule->key[k]) == 0) key[k] = Part{std::nullopt, number};
        return key;
    });
}

bool key_text_allowed(const ClrObject& element, const char* property, const PyStringArg* text) {
    std::string type;
    if (!keyed_by(element, property, type)) return true;
    std::optional<std::u16string> units;
    if (text && text->length >= 0) units = units_of(text);
    return allowed(element, property, Part{units, 0});
}
bool key_number_allowed(const ClrObject& element, const char* property, int64_t number) {
    return allowed(element, property, Part{std::nullopt, number});
}

}  // namespace standin
