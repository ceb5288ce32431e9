// The declared rules of the lists, read once at load and never changed.
#include "list_rules.h"

#include <map>
#include <mutex>
#include <set>

namespace standin {

namespace {

struct Rules {
    std::mutex mutex;
    std::map<std::string, ListRule> by_type;
    std::set<std::string> key_properties;
    std::map<std::string, const char*> nouns;  // of the lists whose elements write into what holds them
};
Rules& rules() {
    static auto* r = new Rules;
    return *r;
}

std::string quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; c && *c; ++c) out += (*c == '"' || *c == '\\') ? std::string("\\") + *c : std::string(1, *c);
    return out + "\"";
}

}  // namespace

void register_list_rules(const ListRule* list, size_t count) {
    std::lock_guard<std::mutex> lock(rules().mutex);
    for (size_t i = 0; i < count; ++i)
        if (*list[i].collection_type) {
            rules().by_type[list[i].collection_type] = list[i];
            for (const char* property : list[i].key)
                if (property) rules().key_properties.insert(property);
        }
}

void register_written_lists(const WrittenList* lists, size_t count) {
    std::lock_guard<std::mutex> lock(rules().mutex);
    for (size_t i = 0; i < count; ++i)
        if (*lists[i].collection_type) rules().nouns[lists[i].collection_type] = lists[i].noun;
}

const char* written_noun(const std::string& collection_type) {
    std::lock_guard<std::mutex> lock(rules().mutex);
    auto found = rules().nouns.find(collection_type);
    return found == rules().nouns.end() ? nullptr : found->second;
}

bool is_key_property(const char* property) {
    std::lock_guard<std::mutex> lock(rules().mutex);
    return rules().key_properties.count(property) > 0;
}

const ListRule* list_rule(const std::string& collection_type) {
    std::lock_guard<std::mutex> lock(rules().mutex);
    auto found = rules().by_type.find(collection_type);
    return found == rules().by_type.end() ? nullptr : &found->second;
}

std::string list_rules_text() {
    std::lock_guard<std::mutex> lock(rules().mutex);
    std::string out = "{";
    for (const auto& [type, rule] : rules().by_type) {
        out += (out.size() > 1 ? "," : "") + quoted(type.c_str()) + ":{\"twins\":" + (rule.twins ? quoted(rule.twins) : "null") +
               ",\"view\":" + (rule.view ? quoted(rule.view) : "null") + ",\"key\":[";
        for (int k = 0; k < 2 && rule.key[k]; ++k) out += (k ? "," : "") + quoted(rule.key[k]);
        out += "]}";
    }
    return out + "}";
}

}  // namespace standin
