// Binding by name, the call log, and the steering switches of the tests.
#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "binding.h"
#include "standin.h"

namespace standin {

namespace {

struct PendingThrow {
    std::string type_name;
    std::string message;
    bool null_message = false;
};

struct LogEntry {
    std::string member;
    std::vector<std::string> args;
};

struct State {
    std::mutex mutex;
    std::map<std::string, void*> members;  // "Type.Member" -> entry point
    std::map<std::string, void*> behaviour;  // the hand-written ones
    std::set<std::string> overridden_twice;
    std::map<std::string, PendingThrow> pending;
    // The most recent calls only, so that a long run stays in bounded memory.
    std::deque<LogEntry> log;
    size_t log_limit = 100000;
    uint64_t dropped = 0;  // the older calls that made room for newer ones
};

// Never destroyed: the runtime is shut down from exit-time destructors.
State& state() {
    static State* s = new State;
    return *s;
}

std::string key_of(const char* type_name, const char* member) {
    return std::string(type_name) + "." + member;
}

// ZVX_STANDIN_HIDE: "Type.Member[=status],..." members hidden from binding.
bool hidden_status(const std::string& key, int32_t& status) {
    const char* spec = std::getenv("ZVX_STANDIN_HIDE");
    if (!spec) return false;
    std::string all = spec;
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        if (end == std::string::npos) end = all.size();
        std::string item = all.substr(start, end - start);
        size_t eq = item.find('=');
        std::string name = item.substr(0, eq);
        if (name == key) {
            status = eq == std::string::npos ? kMissingMemberStatus
                                             : static_cast<int32_t>(std::strtol(item.c_str() + eq + 1, nullptr, 10));
            return true;
        }
        start = end + 1;
    }
    return false;
}

}  // namespace

std::string json_escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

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

namespace {
// Off unless asked for: by the tests through the control API, or by
// ZVX_STANDIN_CALL_LOG (any value but "" and "0") from the start.
bool log_asked_at_start() {
    const char* value = std::getenv("ZVX_STANDIN_CALL_LOG");
    return value && *value && std::string(value) != "0";
}
std::atomic<bool> g_log_on{log_asked_at_start()};
std::atomic<int> g_pending_count{0};

void keep_entry(State& s, LogEntry entry) {
    if (s.log_limit == 0) {
        ++s.dropped;
        return;
    }
    while (s.log.size() >= s.log_limit) {
        s.log.pop_front();
        ++s.dropped;
    }
    s.log.push_back(std::move(entry));
}
}  // namespace

bool call_watched() {
    return g_log_on.load(std::memory_order_relaxed) || g_pending_count.load(std::memory_order_relaxed) > 0;
}

bool enter(const char* type_name, const char* member, std::vector<std::string> args) {
    if (!call_watched()) return false;
    std::string key = key_of(type_name, member);
    PendingThrow pending;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        if (g_log_on.load(std::memory_order_relaxed)) keep_entry(state(), LogEntry{key, std::move(args)});
        auto it = state().pending.find(key);
        if (it == state().pending.end()) return false;
        pending = it->second;
        state().pending.erase(it);
        g_pending_count.fetch_sub(1, std::memory_order_relaxed);
    }
    raise_exception(pending.type_name.c_str(), pending.null_message ? nullptr : pending.message.c_str());
    return true;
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

// ---- the control API of the tests ----------------------------------------
extern "C" __attribute__((visibility("default"))) int64_t standin_live_handles() { return live_handle_count(); }

// The values kept for objects' properties, and the identities that live only
// as long as their handles: what a freed object held is gone from both.
extern "C" __attribute__((visibility("default"))) int64_t standin_owned_identities() { return owned_identities(); }

extern "C" __attribute__((visibility("default"))) void standin_clear_log() {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().log.clear();
    state().dropped = 0;
}

// How many calls the log dropped to stay within its bound since it was last cleared.
extern "C" __attribute__((visibility("default"))) uint64_t standin_dropped_calls() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().dropped;
}

// How many of the most recent calls the log keeps; older ones are dropped at once.
extern "C" __attribute__((visibility("default"))) void standin_set_call_log_limit(uint64_t limit) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().log_limit = static_cast<size_t>(limit);
    while (state().log.size() > state().log_limit) {
        state().log.pop_front();
        ++state().dropped;
    }
}

extern "C" __attribute__((visibility("default"))) int32_t standin_call_log_on() {
    return g_log_on.load(std::memory_order_relaxed) ? 1 : 0;
}

// The call log as JSON: [[member, [arg, ...]], ...]. The text stays valid
// until the next call.
extern "C" __attribute__((visibility("default"))) const char* standin_call_log() {
    static std::string text;
    std::lock_guard<std::mutex> lock(state().mutex);
    text = "[";
    for (size_t i = 0; i < state().log.size(); ++i) {
        const LogEntry& entry = state().log[i];
        text += i ? ",[\"" : "[\"";
        text += json_escape(entry.member) + "\",[";
        for (size_t k = 0; k < entry.args.size(); ++k)
            text += (k ? ",\"" : "\"") + json_escape(entry.args[k]) + "\"";
        text += "]]";
    }
    text += "]";
    return text.c_str();
}

// The next call of "Type.Member" raises the named .NET exception; a null
// message makes it a .NET exception without one.
extern "C" __attribute__((visibility("default"))) void standin_raise_next(const char* member, const char* type_name,
                                                                           const char* message) {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().pending.find(member) == state().pending.end()) g_pending_count.fetch_add(1, std::memory_order_relaxed);
    state().pending[member] = PendingThrow{type_name, message ? message : "", message == nullptr};
}

extern "C" __attribute__((visibility("default"))) void standin_set_call_log(int32_t on) {
    g_log_on.store(on != 0, std::memory_order_relaxed);
}

extern "C" __attribute__((visibility("default"))) int32_t standin_free_handle(ClrHandle handle) {
    return free_handle(handle) ? 1 : 0;
}
