// Objects behind opaque handles, with a live count the tests can read.
//
// A handle is a slot of a table that never moves (chunks allocated once and
// kept), with the slot's generation beside its index: reading the object
// behind a handle, which every entry point does, takes no lock, and a
// released handle stays invalid when its slot is used again. Making and
// releasing handles take the table's lock.
//
// The live handles of each identity are listed beside it, so that what is
// taken out of what kept it finds its handles by its identity, never by a
// walk over every slot. A new handle is listed once a few hundred more were
// made after it, or when something is taken out (list_unlisted): the cell
// read by the million and let go at once leaves no keyed entry behind.
#include <algorithm>
#include <atomic>
#include <cassert>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "../../engine/listeners.h"
#include "loose_anchors.h"
#include "standin.h"

namespace standin {

namespace {

constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kMaxChunks = 1u << 14;  // 64 million live handles
constexpr size_t kFewUnlisted = 256;  // new handles noted before any is listed

struct Slot {
    std::atomic<ClrObject*> object{nullptr};
    std::atomic<uint32_t> generation{1};
    uint32_t next_free = 0;  // index + 1 of the next free slot, under the lock
    // Under the lock: the identity it is listed under, 0 while it is not,
    // and index + 1 of the slots before and after it among its handles.
    uint64_t listed = 0;
    uint32_t previous_listed = 0, next_listed = 0;
};

struct Table {
    std::mutex mutex;
    std::atomic<Slot*> chunks[kMaxChunks] = {};
    uint32_t used = 0;       // slots handed out at least once
    uint32_t first_free = 0; // index + 1, 0: none
    std::atomic<int64_t> live{0};
    // index + 1 of the first listed handle of each identity that has one
    std::unordered_map<uint64_t, uint32_t> first_listed;
    // The handles made since the last listing: one freed since is known by
    // its slot's generation and skipped. Listed once they are as many as
    // twice the handles that lived at the last listing.
    std::vector<ClrHandle> unlisted;
    size_t most_unlisted = kFewUnlisted;
    ClrHandle newest = nullptr;  // the last handle made, while it lives unlisted
    // Owned identities and their holders: handles and owned parents.
    std::unordered_map<uint64_t, int64_t> holders;
    std::atomic<size_t> owned{0};
    // Identities tied to others, with the number of those, and the roots
    // with an anchor (tied to none).
    struct Tie {
        int64_t parents = 0;
        std::weak_ptr<const void> anchor;
        bool root = false;  // its anchor's end releases it, nothing else
        // The anchor of a root that was taken out of what kept it
        // (untie_identity), while it is one: tied again, it is none.
        const void* loose = nullptr;
        // A handle was made of it since it was tied: only then can one still
        // hold it when it is untied.
        bool handed_out = false;
        // A handle of it may hold no anchor: one made while it was owned, or
        // tied to what has none (a list a constructor made). Such a handle
        // outlives the end of any anchor, so it is looked for even then.
        bool unanchored = false;
    };
    std::unordered_map<uint64_t, Tie> ties;
    // No identity above it was ever tied: an object just made (a cell read
    // by the million) needs no search.
    uint64_t highest_tied = 0;
    std::unordered_map<uint64_t, std::unordered_set<uint64_t>> tied;  // by the identity they are tied to
    std::atomic<bool> releasing{true};
};

// Never destroyed: handles may be released from exit-time destructors.
Table& table() {
    static Table* t = new Table;
    return *t;
}

// What keeps state beside an identity lets go of it here; every family
// registers one at load.
engine::Listeners<ReleaseHook, 64> g_release_hooks;

std::atomic<uint64_t> g_next_id{1};

ClrHandle encode(uint32_t index, uint32_t generation) {
    return reinterpret_cast<ClrHandle>((static_cast<uintptr_t>(generation) << 32) | (static_cast<uintptr_t>(index) + 1));
}

// The index of the slot a handle names; a null handle names none.
uint32_t index_of(ClrHandle handle) { return static_cast<uint32_t>((reinterpret_cast<uintptr_t>(handle) & 0xffffffffu) - 1); }

// The slot a handle names, or null; generation receives the handle's.
Slot* slot_of(ClrHandle handle, uint32_t& generation) {
    auto bits = reinterpret_cast<uintptr_t>(handle);
    if ((bits & 0xffffffffu) == 0) return nullptr;
    uint32_t index = index_of(handle);
    generation = static_cast<uint32_t>(bits >> 32);
    if ((index >> kChunkBits) >= kMaxChunks) return nullptr;
    Slot* chunk = table().chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

Slot& slot_at(Table& t, uint32_t index) {
    return t.chunks[index >> kChunkBits].load(std::memory_order_relaxed)[index & (kChunkSize - 1)];
}

// Under the table's lock: the handle in slot `index` joins the handles of
// the identity its object has now. No identity is 0, which nothing ties,
// so a handle of none is never looked for.
void list_handle(Table& t, uint32_t index, uint64_t id) {
    if (!id) return;
    Slot& slot = slot_at(t, index);
    auto [first, fresh] = t.first_listed.try_emplace(id, index + 1);
    slot.listed = id;
    slot.previous_listed = 0;
    slot.next_listed = fresh ? 0 : first->second;
    if (!fresh) slot_at(t, first->second - 1).previous_listed = index + 1;
    first->second = index + 1;
}

// Under the table's lock: the handle in slot `index` leaves its identity's.
void unlist_handle(Table& t, uint32_t index) {
    Slot& slot = slot_at(t, index);
    if (slot.next_listed) slot_at(t, slot.next_listed - 1).previous_listed = slot.previous_listed;
    if (slot.previous_listed) {
        slot_at(t, slot.previous_listed - 1).next_listed = slot.next_listed;
    } else if (slot.next_listed) {
        t.first_listed[slot.listed] = slot.next_listed;
    } else {
        t.first_listed.erase(slot.listed);
    }
    slot.listed = 0;
    slot.previous_listed = slot.next_listed = 0;
}

// Under the table's lock: the handles made since the last listing that live
// still are listed. Each handle is listed at most once, so this costs, over
// a run, one step a handle made.
void list_unlisted(Table& t) {
    if (t.newest) t.unlisted.push_back(std::exchange(t.newest, nullptr));
    for (ClrHandle handle : t.unlisted) {
        Slot& slot = slot_at(t, index_of(handle));
        const uintptr_t generation = reinterpret_cast<uintptr_t>(handle) >> 32;
        if (slot.generation.load(std::memory_order_relaxed) != generation) continue;  // freed since
        ClrObject* object = slot.object.load(std::memory_order_relaxed);
        if (object) list_handle(t, index_of(handle), object->id);
    }
    t.unlisted.clear();
    t.most_unlisted = kFewUnlisted + 2 * static_cast<size_t>(t.live.load(std::memory_order_relaxed));
    // What was noted while a script held many handles is given back once
    // they went.
    if (t.unlisted.capacity() > 4 * t.most_unlisted) std::vector<ClrHandle>().swap(t.unlisted);
}

// Under the table's lock: a new handle is noted, and the notes are listed
// once they are as many as the listing before allowed, which bounds them.
void note_unlisted(Table& t, ClrHandle handle) {
    ClrHandle before = std::exchange(t.newest, handle);
    if (!before) return;
    t.unlisted.push_back(before);
    if (t.unlisted.size() >= t.most_unlisted) list_unlisted(t);
}

// Under the table's lock: a handle freed before any other was made, as a
// value read and dropped at once is, leaves no note.
void unnote(Table& t, ClrHandle handle) {
    if (t.newest == handle) t.newest = nullptr;
}

}  // namespace

ClrObject::ClrObject(std::string name)
    : type_name(std::move(name)), id(g_next_id.fetch_add(1, std::memory_order_relaxed)) {}

ClrObject::~ClrObject() = default;

bool ClrObject::to_text(std::string& out) const {
    out = type_name;
    return true;
}

int32_t ClrObject::hash_code() const { return static_cast<int32_t>(id * 2654435761u); }

// Two handles may stand for one object (aliases): equality is the object's
// identity, not the handle's address.
bool ClrObject::equals(const ClrObject* other) const { return other && other->id == id; }

namespace {

// Under the table's lock.
void count_holder(Table& t, ClrObject* object) {
    if (t.owned.load(std::memory_order_relaxed) == 0) return;
    auto it = t.holders.find(object->id);
    if (it == t.holders.end()) return;
    ++it->second;
    object->owned = true;
}

// Under the table's lock: true when that was the identity's last holder.
bool uncount_holder(Table& t, uint64_t id) {
    auto it = t.holders.find(id);
    if (it == t.holders.end() || --it->second > 0) return false;
    t.holders.erase(it);
    t.owned.store(t.holders.size(), std::memory_order_relaxed);
    return true;
}

void released(uint64_t id) { release_identity(id); }

// Under the table's lock: the anchor a new handle of the identity holds.
std::shared_ptr<const void> anchor_in(Table& t, uint64_t id) {
    if (id > t.highest_tied) return nullptr;
    auto it = t.ties.find(id);
    if (it == t.ties.end()) return nullptr;
    it->second.handed_out = true;
    std::shared_ptr<const void> anchor = it->second.anchor.lock();
    if (!anchor) it->second.unanchored = true;
    return anchor;
}

// Under the table's lock: the identity is released; what was tied to it
// alone goes into `next`, or, where a handle of it may live still
// (`handles` and one was made), into `loose`.
void untie(Table& t, uint64_t id, bool handles, std::vector<uint64_t>& next, std::vector<uint64_t>& loose) {
    t.ties.erase(id);
    auto it = t.tied.find(id);
    if (it == t.tied.end()) return;
    for (uint64_t child : it->second) {
        auto tie = t.ties.find(child);
        if (tie == t.ties.end() || --tie->second.parents > 0 || tie->second.root) continue;
        if ((handles && tie->second.handed_out) || tie->second.unanchored) {
            loose.push_back(child);
            continue;
        }
        t.ties.erase(tie);
        next.push_back(child);
    }
    t.tied.erase(it);
}

ClrObject* lookup(ClrHandle handle) {
    uint32_t generation = 0;
    Slot* slot = slot_of(handle, generation);
    if (!slot || slot->generation.load(std::memory_order_acquire) != generation) return nullptr;
    return slot->object.load(std::memory_order_acquire);
}

}  // namespace

ClrHandle new_handle(ClrObject* object) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    count_holder(t, object);
    // Asked also for a copy that brings its anchor along: the handle is noted.
    std::shared_ptr<const void> anchor = anchor_in(t, object->id);
    if (!object->anchor) object->anchor = std::move(anchor);
    uint32_t index;
    if (t.first_free) {
        index = t.first_free - 1;
        Slot* chunk = t.chunks[index >> kChunkBits].load(std::memory_order_relaxed);
        t.first_free = chunk[index & (kChunkSize - 1)].next_free;
    } else {
        index = t.used++;
        auto& chunk = t.chunks[index >> kChunkBits];
        if (!chunk.load(std::memory_order_relaxed)) chunk.store(new Slot[kChunkSize], std::memory_order_release);
    }
    Slot& slot = slot_at(t, index);
    slot.object.store(object, std::memory_order_release);
    t.live.fetch_add(1, std::memory_order_relaxed);
    ClrHandle handle = encode(index, slot.generation.load(std::memory_order_relaxed));
    note_unlisted(t, handle);
    return handle;
}

void repoint_handle(ClrHandle handle, uint64_t id) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    uint32_t generation = 0;
    Slot* slot = slot_of(handle, generation);
    if (!slot || slot->generation.load(std::memory_order_relaxed) != generation) return;
    ClrObject* object = slot->object.load(std::memory_order_relaxed);
    if (!object) return;
    object->id = id;
    if (!slot->listed) return;  // listed later under the identity it has then
    unlist_handle(t, index_of(handle));
    list_handle(t, index_of(handle), id);
}

ClrObject* object_of(ClrHandle handle) {
    ClrObject* object = lookup(handle);
    if (object && object->owned && keep_identity(object->id)) object->owned = false;
    return object;
}

ClrObject* peek_object(ClrHandle handle) { return lookup(handle); }

ClrHandle owned_handle(ClrObject* object) {
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        t.holders.emplace(object->id, 0);
        t.owned.store(t.holders.size(), std::memory_order_relaxed);
    }
    return new_handle(object);
}

bool keep_identity(uint64_t id) {
    Table& t = table();
    if (t.owned.load(std::memory_order_relaxed) == 0) return true;
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.holders.erase(id)) t.owned.store(t.holders.size(), std::memory_order_relaxed);
    return true;
}

bool is_owned(uint64_t id) {
    Table& t = table();
    if (t.owned.load(std::memory_order_relaxed) == 0) return false;
    std::lock_guard<std::mutex> lock(t.mutex);
    return t.holders.count(id) != 0;
}

void add_holder(uint64_t id) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    ++t.holders[id];
    t.owned.store(t.holders.size(), std::memory_order_relaxed);
}

void drop_holder(uint64_t id) {
    bool last;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        last = uncount_holder(t, id);
    }
    if (last) released(id);
}

void tie_identity(uint64_t id, uint64_t parent) {
    if (!id || !parent || id == parent) return;
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    const bool had_handles = t.holders.erase(id) != 0;
    if (had_handles) t.owned.store(t.holders.size(), std::memory_order_relaxed);
    if (!t.tied[parent].insert(id).second) return;
    Table::Tie& tie = t.ties[id];
    if (had_handles) tie.handed_out = tie.unanchored = true;
    t.highest_tied = std::max(t.highest_tied, id);
    ++tie.parents;
    if (tie.loose) {  // kept again: it goes with what keeps it now
        tie.loose = nullptr;
        tie.root = false;
        tie.anchor.reset();
    }
    if (tie.anchor.expired()) {
        auto from = t.ties.find(parent);
        if (from != t.ties.end()) tie.anchor = from->second.anchor;
    }
}

namespace {

using Anchors = std::vector<std::shared_ptr<const void>>;
Anchors loosen(Table& t, const std::vector<uint64_t>& ids);

}  // namespace

// Tied to nothing else, the identity goes now, unless a handle of it was
// made since it was tied: then it becomes a root of its own, which the live
// handles of it and of what is tied to it hold (loosen).
void untie_identity(uint64_t id, uint64_t parent) {
    if (!id || !parent || id == parent) return;
    Table& t = table();
    Anchors anchor;  // with no handle holding it, it ends here, outside the lock
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        auto children = t.tied.find(parent);
        if (children == t.tied.end() || !children->second.erase(id)) return;
        if (children->second.empty()) t.tied.erase(children);
        auto tie = t.ties.find(id);
        if (tie == t.ties.end() || --tie->second.parents > 0 || tie->second.root) return;
        if (tie->second.handed_out) anchor = loosen(t, {id});
        else t.ties.erase(tie);
    }
    if (anchor.empty()) release_identity(id);
}

void tie_object(ClrObject* object, uint64_t parent) {
    tie_identity(object->id, parent);
    std::shared_ptr<const void> anchor = handle_anchor(object->id);  // notes the handle too
    if (!object->anchor) object->anchor = std::move(anchor);
}

void anchor_identity(uint64_t id, const std::shared_ptr<const void>& anchor) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    Table::Tie& tie = t.ties[id];
    t.highest_tied = std::max(t.highest_tied, id);
    tie.anchor = anchor;
    tie.root = true;
}

std::shared_ptr<const void> handle_anchor(uint64_t id) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return anchor_in(t, id);
}

// Compared by owner, so that no reference is taken under the lock: the last
// one of a loose anchor would end it there (loose_anchor_gone).
bool one_anchor(uint64_t a, uint64_t b) {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (std::max(a, b) > t.highest_tied) return false;
    auto first = t.ties.find(a), second = t.ties.find(b);
    if (first == t.ties.end() || second == t.ties.end() || first->second.anchor.expired()) return false;
    const std::weak_ptr<const void>& x = first->second.anchor;
    const std::weak_ptr<const void>& y = second->second.anchor;
    return !x.owner_before(y) && !y.owner_before(x);
}

namespace {

// The end of a detached root's anchor: the root goes, unless it was tied
// again meanwhile.
void loose_anchor_gone(uint64_t id, const char* anchor) {
    bool gone = false;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        auto tie = t.ties.find(id);
        gone = tie != t.ties.end() && tie->second.loose == anchor;
    }
    delete anchor;
    if (gone) release_identity(id);
}

}  // namespace

namespace {

// Under the table's lock: a live handle of an identity taken out of what
// kept it holds the anchor it lives on now. .NET's own references inside
// what the identity went with do not keep it. Every other handle does, also
// one without an anchor: an element of a collection that no workbook holds
// had none to take. The loose anchors it held of removals since undone (the
// element put back) it holds no more: they end outside the lock, with
// `ending`.
void hold_anchor(Table& t, ClrObject* object, const std::shared_ptr<const void>& anchor, Anchors& ending) {
    if (!object || object->inner) return;
    if (!object->anchor) {
        object->anchor = anchor;
        return;
    }
    std::shared_ptr<const void> held = with_loose_anchor(object->anchor, anchor, [&t](uint64_t root, const void* mark) {
        auto tie = t.ties.find(root);
        return tie != t.ties.end() && tie->second.loose == mark;
    });
    ending.push_back(std::exchange(object->anchor, std::move(held)));
}

// Under the table's lock: a new anchor for each identity and what is tied
// to it, held by their live handles beside the one each holds already, found
// among the handles listed beside each identity: what a removal costs is
// what the removed holds, however many handles live. An anchor's end
// releases its identity (loose_anchor_gone). The anchors come back with
// those the handles let go of, all to end outside the lock.
Anchors loosen(Table& t, const std::vector<uint64_t>& ids) {
    Anchors anchors, ending;
    std::unordered_map<uint64_t, const std::shared_ptr<const void>*> tree;  // the anchor each identity takes
    anchors.reserve(ids.size());
    for (uint64_t id : ids) {
        anchors.push_back(new_loose_anchor(id, &loose_anchor_gone));
        const std::shared_ptr<const void>& anchor = anchors.back();
        Table::Tie& tie = t.ties[id];
        tie.root = true;
        tie.loose = anchor.get();
        tie.anchor = anchor;
        tree.emplace(id, &anchor);
        std::vector<uint64_t> now{id}, next;
        while (!now.empty()) {
            for (uint64_t at : now) {
                auto below = t.tied.find(at);
                if (below == t.tied.end()) continue;
                for (uint64_t child : below->second) {
                    // A root below (a workbook a value names) keeps its own anchor and tree.
                    auto child_tie = t.ties.find(child);
                    if (child_tie == t.ties.end() || child_tie->second.root || !tree.emplace(child, &anchor).second) continue;
                    if (child_tie->second.parents == 1) child_tie->second.anchor = anchor;  // else kept by another too
                    next.push_back(child);
                }
            }
            now.swap(next);
            next.clear();
        }
    }
    list_unlisted(t);
    for (const auto& [id, anchor] : tree) {
        auto first = t.first_listed.find(id);
        for (uint32_t at = first == t.first_listed.end() ? 0 : first->second; at; at = slot_at(t, at - 1).next_listed) {
            ClrObject* object = slot_at(t, at - 1).object.load(std::memory_order_relaxed);
            assert(object && object->id == id && "an identity changed behind a live handle past repoint_handle");
            hold_anchor(t, object, *anchor, ending);
        }
    }
    anchors.insert(anchors.end(), std::make_move_iterator(ending.begin()), std::make_move_iterator(ending.end()));
    return anchors;
}

}  // namespace

// Breadth by breadth, so that a long chain of ties does not recurse; the
// hooks run outside the lock, since letting go of a value may release
// handles and identities in turn.
//
// What a root's end releases has no handle left that holds its anchor. What
// an identity without one held (a list that a constructor made), and what a
// handle made without an anchor holds, may still be held by a script: such
// an element that a live handle holds becomes a root of its own, as one taken
// out of its list does, and goes with its last handle.
void release_identity(uint64_t id) {
    Table& t = table();
    bool handles;
    {
        std::lock_guard<std::mutex> lock(t.mutex);
        auto tie = t.ties.find(id);
        handles = tie == t.ties.end() || !tie->second.root;
    }
    std::vector<uint64_t> now{id}, next, loose;
    while (!now.empty() && t.releasing.load(std::memory_order_acquire)) {
        for (uint64_t released_id : now) g_release_hooks.tell(released_id);
        Anchors anchors;  // those no handle holds end outside the lock, releasing theirs
        {
            std::lock_guard<std::mutex> lock(t.mutex);
            for (uint64_t released_id : now) untie(t, released_id, handles, next, loose);
            if (!loose.empty()) anchors = loosen(t, loose);
        }
        loose.clear();
        anchors.clear();
        now.swap(next);
        next.clear();
    }
}

int64_t tied_identities() {
    Table& t = table();
    std::lock_guard<std::mutex> lock(t.mutex);
    return static_cast<int64_t>(t.ties.size());
}

void add_release_hook(ReleaseHook hook) { g_release_hooks.add(hook); }

void end_releases() { table().releasing.store(false, std::memory_order_release); }

int64_t owned_identities() { return static_cast<int64_t>(table().owned.load(std::memory_order_relaxed)); }

ClrObject* require_object(ClrHandle handle) {
    ClrObject* object = require_handle(handle);
    if (object && object->disposed) {
        raise_exception(engine::exception_types::kObjectDisposed, ("Cannot access a disposed object.\nObject name: '" + object->type_name + "'.").c_str());
        return nullptr;
    }
    return object;
}

ClrObject* require_handle(ClrHandle handle) {
    if (!handle) {
        raise_exception(engine::exception_types::kNullReference, "Object reference not set to an instance of an object.");
        return nullptr;
    }
    ClrObject* object = lookup(handle);
    if (!object) raise_exception(engine::exception_types::kObjectDisposed, "Cannot access a released handle.");
    return object;
}

bool free_handle(ClrHandle handle) {
    ClrObject* object;
    bool last = false;
    uint64_t id = 0;
    {
        Table& t = table();
        std::lock_guard<std::mutex> lock(t.mutex);
        uint32_t generation = 0;
        Slot* slot = slot_of(handle, generation);
        if (!slot || slot->generation.load(std::memory_order_relaxed) != generation) return false;
        object = slot->object.exchange(nullptr, std::memory_order_acq_rel);
        if (!object) return false;
        // A new generation first: readers that see it no longer take the object.
        slot->generation.store(generation + 1 ? generation + 1 : 1, std::memory_order_release);
        uint32_t index = index_of(handle);
        assert((!slot->listed || slot->listed == object->id) && "an identity changed behind a live handle past repoint_handle");
        if (slot->listed) unlist_handle(t, index);
        else unnote(t, handle);
        slot->next_free = t.first_free;
        t.first_free = index + 1;
        t.live.fetch_sub(1, std::memory_order_relaxed);
        if (object->owned) last = uncount_holder(t, id = object->id);
    }
    delete object;
    // Outside the lock: what the identity held may release handles in turn.
    if (last) released(id);
    return true;
}

int64_t live_handle_count() { return table().live.load(std::memory_order_relaxed); }

std::string describe_handle(ClrHandle handle) {
    if (!handle) return "null";
    ClrObject* object = lookup(handle);
    if (!object) return "<invalid handle>";
    return "<" + object->type_name + "#" + std::to_string(object->id) + ">";
}

// A hash of the name: stable for the process, and the module caches wrapper
// types by it, so two names must not share one.
int64_t type_id_of(const std::string& type_name) {
    uint64_t hash = 14695981039346656037u;
    for (unsigned char c : type_name) hash = (hash ^ c) * 1099511628211u;
    int64_t id = static_cast<int64_t>(hash >> 1);
    return id ? id : 1;
}

}  // namespace standin

// How many identities are tied to others (or are roots with an anchor), for
// the tests of lifetimes.
extern "C" __attribute__((visibility("default"))) int64_t standin_tied_identities() {
    return standin::tied_identities();
}

// How many anchors of what was taken out of what kept it live, for the
// tests of lifetimes.
extern "C" __attribute__((visibility("default"))) int64_t standin_loose_anchors() {
    return standin::live_loose_anchors();
}
