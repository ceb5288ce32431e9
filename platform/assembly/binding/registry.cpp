// Binding by name: the generated entry points and the hand-written
// behaviour registered at load, and what the embedding library asks of them.
#include "registry.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "steering.h"

namespace standin {

namespace {

struct State {
    std::mutex mutex;
    std::map<std::string, void*> members;  // "Type.Member" -> entry point
    std::map<std::string, void*> behaviour;  // the hand-written ones
    std::set<std::string> overridden_twice;
};

// Never destroyed: the runtime is shut down from exit-time destructors.
State& state() {
    static State* s = new State;
    return *s;
}

std::string key_of(const char* type_name, const char* member) {
    return std::string(type_name) + "." + member;
}

}  // namespace

void register_members(const MemberEntry* entries, size_t count) {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (size_t i = 0; i < count; ++i)
        state().members[key_of(entries[i].type_name, entries[i].member)] = entries[i].function;
}

void register_behaviour(const std::vector<Behaviour>& entries) {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (const Behaviour& entry : entries) {
        std::string key = key_of(entry.delegate(), entry.member());
        if (!state().behaviour.emplace(key, entry.function()).second) state().overridden_twice.insert(key);
    }
}

namespace {
void* behaviour_of(const std::string& key) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().behaviour.find(key);
    return it == state().behaviour.end() ? nullptr : it->second;
}
}  // namespace

void* generated_member(const char* type_name, const char* member) {
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().members.find(key_of(type_name, member));
    return it == state().members.end() ? nullptr : it->second;
}

}  // namespace standin

using namespace standin;

// ---- what the embedding library calls ----------------------------------
extern "C" __attribute__((visibility("default"))) int32_t standin_resolve_member(const char* type_name,
                                                                                  const char* member, void** out) {
    std::string key = key_of(type_name, member);
    int32_t status = 0;
    if (hidden_status(key, status)) return status;
    if (void* behaviour = behaviour_of(key)) {
        *out = behaviour;
        return 0;
    }
    std::lock_guard<std::mutex> lock(state().mutex);
    auto it = state().members.find(key);
    if (it == state().members.end()) return kMissingMemberStatus;
    *out = it->second;
    return 0;
}

namespace {
// The keys of a set as a JSON list; the text stays valid until the next call.
template <class Keys>
const char* key_list(std::string& text, const Keys& keys) {
    text = "[";
    for (const auto& key : keys) text += (text.size() > 1 ? ",\"" : "\"") + json_escape(key) + "\"";
    text += "]";
    return text.c_str();
}
std::vector<std::string> hand_written_keys() {
    std::vector<std::string> keys;
    for (const auto& entry : state().behaviour) keys.push_back(entry.first);
    return keys;
}
}  // namespace

// The entry points that hand-written behaviour answers, as "delegate
// class.member" names.
extern "C" __attribute__((visibility("default"))) const char* standin_hand_written() {
    static std::string text;
    std::vector<std::string> keys;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        keys = hand_written_keys();
    }
    return key_list(text, keys);
}

// The keys that more than one behaviour registered (the build's check).
extern "C" __attribute__((visibility("default"))) const char* standin_overridden_twice() {
    static std::string text;
    std::set<std::string> keys;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        keys = state().overridden_twice;
    }
    return key_list(text, keys);
}

