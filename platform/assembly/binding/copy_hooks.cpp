// The keepers of state beside the stored values, told of each copy made.
#include <atomic>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "../../engine/listeners.h"
#include "standin.h"

namespace standin {

namespace {

// Filled by static registrars; never torn down, since copies may be made
// from exit-time destructors.
engine::Listeners<CopyHook> g_hooks;

// What the copy this thread makes has copied so far.
struct Session {
    int depth = 0;
    std::map<uint64_t, uint64_t> listed;  // an element a list copied: its copy there
    std::vector<std::tuple<uint64_t, std::string, uint64_t>> references;  // (owner, property, child it named)
};
thread_local Session t_session;
std::atomic<ReferenceRename> g_rename{nullptr};

}  // namespace

CopySession::CopySession() { ++t_session.depth; }

CopySession::~CopySession() {
    if (--t_session.depth > 0) return;
    const std::map<uint64_t, uint64_t> listed = std::move(t_session.listed);
    const auto references = std::move(t_session.references);
    t_session.listed.clear();
    t_session.references.clear();
    const ReferenceRename rename = g_rename.load();
    if (!rename || listed.empty()) return;
    for (const auto& [owner, property, named] : references)
        if (auto copy = listed.find(named); copy != listed.end()) rename(owner, property, copy->second);
}

void listed_copy(uint64_t from, uint64_t to) {
    if (t_session.depth > 0 && from && to) t_session.listed[from] = to;
}

void reference_copied(uint64_t owner, const std::string& property, uint64_t named) {
    if (t_session.depth > 0) t_session.references.emplace_back(owner, property, named);
}

void set_reference_rename(ReferenceRename rename) { g_rename.store(rename); }

void add_copy_hook(CopyHook hook) { g_hooks.add(hook); }

void identity_copied(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) { g_hooks.tell(from, to, copy); }

}  // namespace standin
