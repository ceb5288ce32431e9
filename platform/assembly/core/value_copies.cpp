// Copies of what identities keep: a copied object's values and children,
// and the named or all properties of one object onto another.
#include "value_store.h"
#include "../generic/element_index.h"
#include "private_slots.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>

namespace standin {

using namespace store;

namespace {

// `tied`: each copied child is tied to its copied owner rather than held by
// it, as what an engine place keeps is.
uint64_t copy_tree(uint64_t id, bool tied) {
    std::vector<ClrPyObject> held;  // references the copy takes, counted outside the lock
    std::vector<std::pair<uint64_t, std::string>> handles;  // .NET objects the copy keeps, by a handle of its own
    std::vector<uint64_t> children;  // each reference a copy holds of a copied child
    std::vector<std::pair<uint64_t, uint64_t>> ties;  // (child, owner) of a tied copy
    uint64_t copy;
    std::map<uint64_t, uint64_t> copies;  // each identity copied: its copy
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        std::function<uint64_t(uint64_t)> copy_of = [&](uint64_t from) -> uint64_t {
            auto done = copies.find(from);
            if (done != copies.end()) return done->second;
            uint64_t to = new_identity("");
            copies[from] = to;
            auto& values = world().values;
            std::vector<std::pair<std::string, Stored>> own;
            for (auto it = values.lower_bound({from, std::string()}); it != values.end() && it->first.first == from; ++it)
                own.emplace_back(it->first.second, it->second);
            for (auto& [property, stored] : own) {
                const bool child = stored.child && stored.child != UINT64_MAX;
                stored.owns_child = child && !tied;
                if (child) {
                    reference_copied(to, property, stored.child);
                    stored.child = copy_of(stored.child);
                }
                if (stored.owns_child) children.push_back(stored.child);
                if (child && tied) ties.emplace_back(stored.child, to);
                if (stored.object) held.push_back(stored.object);
                if (stored.net_object) handles.emplace_back(to, property);
                values[{to, property}] = stored;
            }
            return to;
        };
        copy = copy_of(id);
    }
    for (uint64_t child : children) add_holder(child);
    for (const auto& [child, owner] : ties) tie_identity(child, owner);
    for (ClrPyObject object : held) python().obj_api->xinc_ref(object);
    for (const auto& [owner, property] : handles) {
        ClrHandle shared;
        {
            std::lock_guard<std::mutex> lock(world().mutex);
            shared = world().values[{owner, property}].net_object;
        }
        bool inner;
        {
            std::lock_guard<std::mutex> lock(world().mutex);
            inner = world().values[{owner, property}].inner;
        }
        ClrHandle own = shared ? kept_handle(shared, inner) : nullptr;
        std::lock_guard<std::mutex> lock(world().mutex);
        world().values[{owner, property}].net_object = own;
    }
    for (const auto& [from, to] : copies) identity_copied(from, to, tied ? &copy_tied_state : &copy_state);
    return copy;
}

}  // namespace

uint64_t copy_state(uint64_t id) {
    CopySession session;
    return copy_tree(id, false);
}
uint64_t copy_tied_state(uint64_t id) {
    CopySession session;
    return copy_tree(id, true);
}

namespace {

// A child a property made on its first read, which no other object holds
// (a child two properties hold, a workbook's default style that is one of
// those it made, is checked by the caller): what `to` hands out there,
// whose handles a script may hold. What a behaviour keeps under a slot of
// its own is replaced by the copy, which tells it that the state it kept
// it for was copied over (the mark of a workbook's index of its styles).
bool made_child(const std::string& property, const Stored& stored) {
    return stored.child && stored.child != UINT64_MAX && !stored.given_child && property[0] != PrivateSlot::kMark;
}

std::vector<std::string> properties_of(std::initializer_list<uint64_t> ids) {
    std::vector<std::string> properties;
    std::lock_guard<std::mutex> lock(world().mutex);
    auto& values = world().values;
    for (uint64_t id : ids)
        for (auto it = values.lower_bound({id, std::string()}); id && it != values.end() && it->first.first == id; ++it)
            properties.push_back(it->first.second);
    return properties;
}

void copy_values(uint64_t from, uint64_t to, std::vector<std::string> properties, bool tied) {
    // Each once: a property named twice (one both objects hold) is copied
    // once, not copied and then replaced by a second copy that lets go of
    // the first.
    std::sort(properties.begin(), properties.end());
    properties.erase(std::unique(properties.begin(), properties.end()), properties.end());
    std::vector<std::pair<std::string, std::optional<Stored>>> taken;
    // The children `to` made that stay, taking the state of `from`'s child
    // of their type (or their defaults, where `from` holds none): what a
    // handle held of them reads and sets is what `to` holds after the copy.
    std::vector<std::pair<uint64_t, uint64_t>> into;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        std::map<uint64_t, int> holders;  // of each child of `to`: a child two properties hold is no one's alone
        for (auto it = world().values.lower_bound({to, std::string()}); it != world().values.end() && it->first.first == to; ++it)
            ++holders[it->second.child];
        for (const std::string& property : properties) {
            auto it = from ? world().values.find({from, property}) : world().values.end();
            std::optional<Stored> source = it == world().values.end() ? std::nullopt : std::optional<Stored>(it->second);
            auto held = world().values.find({to, property});
            if (held != world().values.end() && made_child(property, held->second) && holders[held->second.child] == 1 &&
                (!source || (source->child && source->child != UINT64_MAX && source->child_type == held->second.child_type))) {
                if (!source || source->child != held->second.child) into.emplace_back(source ? source->child : 0, held->second.child);
                continue;
            }
            taken.emplace_back(property, std::move(source));
        }
    }
    // A child two properties hold (a workbook's default style that is one
    // of the styles it made) is copied once, and both hold the one copy:
    // the child of `to` that takes its state, where there is one.
    std::map<uint64_t, uint64_t> copies;
    for (const auto& [source, child] : into)
        if (source) copies.emplace(source, child);
    for (auto& [property, stored] : taken) {
        if (!stored) continue;
        const bool child = stored->child && stored->child != UINT64_MAX;
        stored->owns_child = child && !tied;
        if (child) {
            reference_copied(to, property, stored->child);
            auto [copy, first] = copies.emplace(stored->child, 0);
            if (first) copy->second = tied ? copy_tied_state(stored->child) : copy_state(stored->child);
            stored->child = copy->second;
        }
        if (stored->owns_child) add_holder(stored->child);  // held by `to`
        if (child && tied) tie_identity(stored->child, to);
        if (stored->object) python().obj_api->xinc_ref(stored->object);
        if (stored->net_object) stored->net_object = kept_handle(stored->net_object, stored->inner);
    }
    Held dropped;  // what the replaced values held
    std::vector<uint64_t> untied;  // the tied children they named
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        for (auto& [property, stored] : taken) {
            auto it = world().values.find({to, property});
            if (it != world().values.end() && tied && !it->second.owns_child && it->second.child && it->second.child != UINT64_MAX)
                untied.push_back(it->second.child);
            if (it != world().values.end()) dropped.take(it->second);
            if (stored)
                world().values[{to, property}] = *stored;
            else if (it != world().values.end())
                world().values.erase(it);
        }
    }
    dropped.let_go();
    for (uint64_t child : untied) untie_identity(child, to);
    note_value_written(to);  // an index that holds `to` reads its keys again
    for (const auto& [source, child] : into) copy_state_into(source, child);
}

// A copied value that names an element a list copied beside it names the
// list's copy, as its source named the source's element: tied to its owner,
// as a value given an element is (named_by), and the copy it was given goes.
void name_listed(uint64_t owner, const std::string& property, uint64_t listed) {
    uint64_t given = 0;
    bool owned = false;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        auto it = world().values.find({owner, property});
        if (it == world().values.end() || !it->second.child || it->second.child == UINT64_MAX || it->second.child == listed)
            return;
        given = std::exchange(it->second.child, listed);
        owned = std::exchange(it->second.owns_child, false);
    }
    tie_identity(listed, owner);
    if (owned) drop_holder(given);
    else untie_identity(given, owner);
    note_value_written(owner);
}

struct Renames {
    Renames() { set_reference_rename(&name_listed); }
} g_renames;

}  // namespace

void copy_state_into(uint64_t from, uint64_t to) {
    CopySession session;
    const bool owned = is_owned(to);
    copy_values(from, to, properties_of({from, to}), !owned);
    identity_copied(from, to, owned ? &copy_state : &copy_tied_state);
}

void copy_properties(uint64_t from, uint64_t to, const std::vector<std::string>& properties) {
    CopySession session;
    copy_values(from, to, properties, false);
}

void copy_all_properties(uint64_t from, uint64_t to, const std::vector<std::string>& apart) {
    CopySession session;
    std::vector<std::string> properties = properties_of({from, to});
    properties.erase(std::remove_if(properties.begin(), properties.end(),
                                    [&](const std::string& p) { return std::find(apart.begin(), apart.end(), p) != apart.end(); }),
                     properties.end());
    copy_values(from, to, properties, !is_owned(to));
}
}  // namespace standin
