// What the tests steer, through the control API: members hidden from
// binding, the next call of a member told to throw or to answer, and the
// handles they count and free.
#include "steering.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "binding.h"

namespace standin {

namespace {

struct PendingThrow {
    std::string type_name;
    std::string message;
    bool null_message = false;
};

struct Steered {
    std::mutex mutex;
    std::map<std::string, PendingThrow> throws;  // by "Type.Member"
    std::map<std::string, int32_t> answers;      // the one-shot answers, given without doing anything
};

// Never destroyed: the runtime is shut down from exit-time destructors.
Steered& steered() {
    static Steered* s = new Steered;
    return *s;
}

std::atomic<int> g_pending_count{0};

}  // namespace

bool throw_pending() { return g_pending_count.load(std::memory_order_relaxed) > 0; }

bool raise_pending(const std::string& key) {
    if (!throw_pending()) return false;
    PendingThrow pending;
    {
        std::lock_guard<std::mutex> lock(steered().mutex);
        auto it = steered().throws.find(key);
        if (it == steered().throws.end()) return false;
        pending = it->second;
        steered().throws.erase(it);
        g_pending_count.fetch_sub(1, std::memory_order_relaxed);
    }
    raise_exception(pending.type_name.c_str(), pending.null_message ? nullptr : pending.message.c_str());
    return true;
}

bool take_answer(const std::string& key, int32_t& value) {
    std::lock_guard<std::mutex> lock(steered().mutex);
    auto it = steered().answers.find(key);
    if (it == steered().answers.end()) return false;
    value = it->second;
    steered().answers.erase(it);
    return true;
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

}  // namespace standin

using namespace standin;

// The next call of "Type.Member" raises the named .NET exception; a null
// message makes it a .NET exception without one.
extern "C" __attribute__((visibility("default"))) void standin_raise_next(const char* member, const char* type_name,
                                                                           const char* message) {
    std::lock_guard<std::mutex> lock(steered().mutex);
    if (steered().throws.find(member) == steered().throws.end()) g_pending_count.fetch_add(1, std::memory_order_relaxed);
    steered().throws[member] = PendingThrow{type_name, message ? message : "", message == nullptr};
}

// The next call of "Type.Member" (a facade member with a 32-bit answer, an
// item slot or a class's cast) answers `value` and does nothing else.
extern "C" __attribute__((visibility("default"))) void standin_answer_next(const char* member, int32_t value) {
    std::lock_guard<std::mutex> lock(steered().mutex);
    steered().answers[member] = value;
}

extern "C" __attribute__((visibility("default"))) int64_t standin_live_handles() { return live_handle_count(); }

// The values kept for objects' properties, and the identities that live only
// as long as their handles: what a freed object held is gone from both.
extern "C" __attribute__((visibility("default"))) int64_t standin_owned_identities() { return owned_identities(); }

extern "C" __attribute__((visibility("default"))) int32_t standin_free_handle(ClrHandle handle) {
    return free_handle(handle) ? 1 : 0;
}
