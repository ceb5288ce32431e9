// The plain element lists: the stores of the described collection classes
// that no engine answers, kept through a collection's copies and released
// with it, and the list over one store that every road into it goes through.
#include "plain_lists.h"

#include <map>
#include <mutex>
#include <unordered_set>
#include <utility>

#include "../binding/binding.h"
#include "admission.h"

namespace standin {

namespace {

// Its aliases share a collection object's identity, and so its store.
struct Plain {
    std::mutex mutex;
    std::map<std::string, CollectionKind> kinds;  // .NET collection type name
    std::map<uint64_t, PlainStore> stores;        // collection object identity
};
Plain& plain() {
    static auto* p = new Plain;
    return *p;
}

// A collection that goes takes its elements' store with it; the elements
// themselves are tied to it.
void forget_store(uint64_t id) {
    forget_holder(id);
    std::lock_guard<std::mutex> lock(plain().mutex);
    auto found = plain().stores.find(id);
    if (found == plain().stores.end()) return;
    for (const PlainElement& element : found->second.items) release_hold(element.id, id);
    plain().stores.erase(found);
}

void refill_store(PlainStore& store, uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t));

// A copied collection holds copies of the elements, tied to it.
void copy_store(uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) {
    PlainStore copied;
    PlainStore* held = nullptr;  // a node of the map: it stays where it is
    {
        std::lock_guard<std::mutex> lock(plain().mutex);
        if (auto kept = plain().stores.find(to); kept != plain().stores.end()) {
            held = &kept->second;
        } else {
            auto found = plain().stores.find(from);
            if (found == plain().stores.end()) return;
            copied = found->second;
        }
    }
    if (held) return refill_store(*held, from, to, copy);
    for (PlainElement& element : copied.items)
        if (element.id) {
            const uint64_t from_element = element.id;
            tie_identity(element.id = copy(from_element), to);
            listed_copy(from_element, element.id);
        }
    if (admits(copied.kind.collection_type))
        for (const PlainElement& element : copied.items)
            if (element.id) hold(element.id, to, copied.kind.collection_type);
    std::vector<uint64_t> ids;
    for (const PlainElement& element : copied.items) ids.push_back(element.id);
    std::lock_guard<std::mutex> lock(plain().mutex);
    PlainStore& store = plain().stores[to] = std::move(copied);
    store.index.reset(ids);
}

class PlainList : public ElementList {
public:
    PlainList(PlainStore& s, uint64_t c) : store(s), collection(c) {
        admitting = admission_of(s.kind.collection_type, check);
        membership = membership_of(s.kind.collection_type);
    }
    std::string element_id() const override { return store.kind.element_id; }
    std::string collection_type() const override { return store.kind.collection_type; }
    int32_t count() const override { return static_cast<int32_t>(store.items.size()); }
    ClrHandle handle_at(int32_t i) const override {
        const PlainElement& e = store.items[i];
        if (!e.id) return nullptr;
        auto* copy = new ClrObject(e.type_name);
        copy->id = e.id;
        return new_handle(copy);
    }
    bool put(int32_t i, ClrHandle element) override {
        PlainElement e;
        if (!element_of(element, e, i)) return false;
        const uint64_t old = std::exchange(store.items[i], e).id;
        store.index.added(e.id);
        store.index.removed(old);
        if (e.id != old) came_in(e.id);
        let_go(old);
        return true;
    }
    bool insert(int32_t i, ClrHandle element) override {
        PlainElement e;
        if (!element_of(element, e, -1)) return false;
        store.items.insert(store.items.begin() + i, e);
        store.index.added(e.id);
        came_in(e.id);
        return true;
    }
    bool erase(int32_t i) override {
        const uint64_t gone = store.items[size_t(i)].id;
        store.items.erase(store.items.begin() + i);
        store.index.removed(gone);
        let_go(gone);
        return true;
    }
    bool erase_last(int32_t count) override {
        std::vector<uint64_t> gone;
        for (auto it = store.items.end() - count; it != store.items.end(); ++it) gone.push_back(it->id);
        store.items.resize(store.items.size() - size_t(count));
        for (uint64_t id : gone) store.index.removed(id);
        std::unordered_set<uint64_t> untied;  // an element left in the list, or let go already, is not let go again
        for (auto id = gone.rbegin(); id != gone.rend(); ++id)
            if (*id && !store.index.stands(*id) && untied.insert(*id).second) {
                if (admitting) release_hold(*id, collection);
                if (membership) membership(collection, *id, false);
                untie_identity(*id, collection);
            }
        return true;
    }
    bool arrange(const std::vector<int32_t>& order) override {
        std::deque<PlainElement> items;
        for (int32_t k : order) items.push_back(store.items[k]);
        store.items.swap(items);
        return true;
    }
    // Elements sort in the order they came to exist.
    std::string sort_key(int32_t i) const override {
        char key[24];
        std::snprintf(key, sizeof key, "%020llu", static_cast<unsigned long long>(store.items[i].id));
        return key;
    }
    int32_t position_of(uint64_t element) const override {
        if (!store.index.stands(element)) return -1;
        for (size_t k = 0; k < store.items.size(); ++k)
            if (store.items[k].id == element) return static_cast<int32_t>(k);
        return -1;
    }
    std::optional<int32_t> free_number(const KeyIndex& index, const std::string& prefix, int32_t from) const override {
        return store.index.free_number(index, prefix, from);
    }
    std::optional<std::vector<uint64_t>> keyed(const KeyIndex& index, const std::string& key) const override {
        return store.index.keyed(index, key);
    }

private:
    // A null handle is the null element; anything else must be an element
    // that the list admits, taking over position `replacing` (-1: none).
    bool element_of(ClrHandle handle, PlainElement& out, int32_t replacing) const {
        if (!handle) return true;
        ClrObject* element = require_object(handle);
        if (!element) return false;
        if (!is_assignable(element->type_name, store.kind.element_type)) {
            raise_exception(engine::exception_types::kInvalidCast,
                            ("A " + element->type_name + " is no " + store.kind.element_type + ".").c_str());
            return false;
        }
        if (admitting && !answer(false, [&] {
                admit(*this, collection, store.kind.collection_type, *element, replacing, stands_here(element->id, replacing),
                      check);
                return true;
            }))
            return false;
        tie_object(element, collection);  // the list holds it now
        if (admitting) hold(element->id, collection, store.kind.collection_type);
        out.id = element->id;
        out.type_name = element->type_name;
        return true;
    }
    bool stands_here(uint64_t id, int32_t replacing) const {
        const bool taken_over = replacing >= 0 && store.items[size_t(replacing)].id == id;
        return store.index.stands(id, taken_over ? 1 : 0);
    }
    // An element that came to its first place in the list.
    void came_in(uint64_t id) {
        if (id && membership && !store.index.stands(id, 1)) membership(collection, id, true);
    }
    // An element that left its last place in the list no longer goes with it.
    void let_go(uint64_t id) {
        if (!id || store.index.stands(id)) return;
        if (admitting) release_hold(id, collection);
        if (membership) membership(collection, id, false);
        untie_identity(id, collection);
    }
    PlainStore& store;
    uint64_t collection;
    bool admitting = false;
    Admission check = nullptr;
    Membership membership = nullptr;
};

// A collection copied into one that keeps its identity (copy_state_into):
// its elements go out and copies of the source's come in through its own
// door, so that what watches its members is told and a handle held of it
// sees the copies. Copies of what a list took are taken again.
void refill_store(PlainStore& store, uint64_t from, uint64_t to, uint64_t (*copy)(uint64_t)) {
    std::vector<PlainElement> source;
    {
        std::lock_guard<std::mutex> lock(plain().mutex);
        if (auto found = plain().stores.find(from); found != plain().stores.end())
            source.assign(found->second.items.begin(), found->second.items.end());
    }
    PlainList list(store, to);
    empty_list(list);
    for (const PlainElement& element : source) {
        if (!element.id) {
            list.insert(list.count(), nullptr);
            continue;
        }
        try {
            const uint64_t copied = copy(element.id);
            append_new_identity(list, copied, element.type_name);
            listed_copy(element.id, copied);
        } catch (const PythonErrorPending&) {
        }
    }
}

struct Lifetimes {
    Lifetimes() {
        add_release_hook(&forget_store);
        add_copy_hook(&copy_store);
    }
} g_lifetimes;

}  // namespace

PlainStore* store_of(const ClrObject* object) {
    std::lock_guard<std::mutex> lock(plain().mutex);
    auto found = plain().stores.find(object->id);
    if (found != plain().stores.end()) return &found->second;
    auto kind = plain().kinds.find(object->type_name);
    if (kind == plain().kinds.end()) return nullptr;
    return &(plain().stores[object->id] = PlainStore{kind->second, {}});
}

std::unique_ptr<ElementList> plain_list_of(const ClrObject* collection) {
    PlainStore* store = collection ? store_of(collection) : nullptr;
    return store ? std::make_unique<PlainList>(*store, collection->id) : nullptr;
}

void register_generic_collections(const GenericCollection* collections, size_t count) {
    std::lock_guard<std::mutex> lock(plain().mutex);
    for (size_t i = 0; i < count; ++i)
        plain().kinds[collections[i].type_name] =
            CollectionKind{collections[i].element_id, collections[i].element_type, collections[i].type_name};
}

}  // namespace standin
