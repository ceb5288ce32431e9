#include "behaviour.h"
#include "given_values.h"

#include "../generic/facades.h"
#include "../interop/collections.h"
#include "../interop/python_objects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace standin {

namespace {

struct Stored {
    int64_t integer = 0;
    double real = 0.0;
    bool numbered = false;  // a number was set: no initial value is read any more
    bool null_text = true;
    std::u16string text;
    ClrPyObject object = nullptr;  // a Python object .NET keeps
    ClrHandle net_object = nullptr;  // or a .NET object, by a handle of its own
    // That object points into the workbook of the value's owner and does not
    // keep it (inner_value): it is handed out again while that workbook lives.
    bool inner = false;
    std::weak_ptr<const void> root;
    uint64_t child = 0;            // identity of a child object
    std::string child_type;
    bool owns_child = false;       // the child is owned, and this is one of its holders
    bool given_child = false;      // the child was set, not made on a first read
    ShlColorObject color{};
    std::string record;  // bytes of a fixed-size record, empty until set
    bool null_bytes = true;
    std::string bytes;
    std::shared_ptr<ArrayData> array;  // null: a null array
};

struct World {
    std::mutex mutex;
        std::map<std::pair<uint64_t, std::string>, Stored> values;
};

// Never destroyed: freeing what a value holds frees handles, whose last one
// comes back here to release its identity's values, also at exit.
World& world() {
    static World* w = new World;
    return *w;
}

Stored& slot(const ClrObject* object, const char* property) {
    return world().values[{object->id, property}];
}

// What a read finds: a property never set reads as its default and keeps
// nothing, so that reading the properties of objects made afresh on every
// read (a cell, a sheet's collection) leaves no value behind.
const Stored& found(uint64_t id, const char* property) {
    static const Stored kUnset;
    auto it = world().values.find({id, property});
    return it == world().values.end() ? kUnset : it->second;
}
const Stored& found(const ClrObject* object, const char* property) { return found(object->id, property); }

// A handle of the value's own to the .NET object it keeps; an inner one holds
// nothing of the workbook it points into.
ClrHandle kept_handle(ClrHandle value, bool inner) {
    ClrHandle own = copy_handle(value);
    if (own && inner) peek_object(own)->hold_root(nullptr);
    return own;
}

}  // namespace

namespace {

// What a released identity held, let go outside the lock: Python references,
// handles of .NET objects, the children it owned, arrays.
struct Held {
    std::vector<ClrPyObject> objects;
    std::vector<ClrHandle> handles;
    std::vector<uint64_t> children;
    std::vector<std::shared_ptr<ArrayData>> arrays;

    void take(Stored& stored) {
        if (stored.object) objects.push_back(std::exchange(stored.object, nullptr));
        if (stored.net_object) handles.push_back(std::exchange(stored.net_object, nullptr));
        take_child(stored);
        if (stored.array) arrays.push_back(std::move(stored.array));
    }
    // An owned child that the property stops holding.
    void take_child(Stored& stored) {
        if (stored.owns_child && stored.child && stored.child != UINT64_MAX) children.push_back(stored.child);
        stored.owns_child = false;
    }
    void let_go() {
        for (ClrPyObject object : objects) python().obj_api->xdec_ref(object);
        for (ClrHandle handle : handles) free_handle(handle);
        for (uint64_t child : children) drop_holder(child);
        arrays.clear();
    }
};

// The last holder of an owned identity went: nothing can reach what was set
// on it any more.
void forget_identity(uint64_t id) {
    Held held;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        auto& values = world().values;
        auto it = values.lower_bound({id, std::string()});
        while (it != values.end() && it->first.first == id) {
            held.take(it->second);
            it = values.erase(it);
        }
    }
    held.let_go();
}

struct Lifetimes {
    Lifetimes() { add_release_hook(&forget_identity); }
} g_lifetimes;

}  // namespace

size_t stored_value_count() {
    std::lock_guard<std::mutex> lock(world().mutex);
    return world().values.size();
}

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
                if (child) stored.child = copy_of(stored.child);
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

uint64_t copy_state(uint64_t id) { return copy_tree(id, false); }
uint64_t copy_tied_state(uint64_t id) { return copy_tree(id, true); }

namespace {

void copy_values(uint64_t from, uint64_t to, const std::vector<std::string>& properties, bool tied) {
    std::vector<std::pair<std::string, std::optional<Stored>>> taken;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        for (const std::string& property : properties) {
            auto it = world().values.find({from, property});
            taken.emplace_back(property, it == world().values.end() ? std::nullopt : std::optional<Stored>(it->second));
        }
    }
    for (auto& [property, stored] : taken) {
        if (!stored) continue;
        const bool child = stored->child && stored->child != UINT64_MAX;
        stored->owns_child = child && !tied;
        if (stored->owns_child) add_holder(stored->child = copy_state(stored->child));  // held by `to`
        if (child && tied) tie_identity(stored->child = copy_tied_state(stored->child), to);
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
}

}  // namespace

void copy_properties(uint64_t from, uint64_t to, const std::vector<std::string>& properties) {
    copy_values(from, to, properties, false);
}

void copy_all_properties(uint64_t from, uint64_t to, const std::vector<std::string>& apart) {
    std::vector<std::string> properties;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        auto& values = world().values;
        for (uint64_t id : {from, to})
            for (auto it = values.lower_bound({id, std::string()}); it != values.end() && it->first.first == id; ++it)
                if (std::find(apart.begin(), apart.end(), it->first.second) == apart.end())
                    properties.push_back(it->first.second);
    }
    copy_values(from, to, properties, !is_owned(to));
}

std::optional<std::u16string> stored_text(uint64_t id, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored& stored = found(id, property);
    if (stored.null_text) return std::nullopt;
    return stored.text;
}

void store_text(uint64_t id, const char* property, const std::u16string& text) {
    std::lock_guard<std::mutex> lock(world().mutex);
    Stored& stored = world().values[{id, property}];
    stored.null_text = false;
    stored.text = text;
}

void store_int(uint64_t id, const char* property, int64_t value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    Stored& stored = world().values[{id, property}];
    stored.integer = value;
    stored.numbered = true;
}

int64_t stored_int(uint64_t id, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    return found(id, property).integer;
}

int64_t get_int(const ClrObject* object, const char* property) { return stored_int(object->id, property); }
void set_int(const ClrObject* object, const char* property, int64_t value) { store_int(object->id, property, value); }
double get_double(const ClrObject* object, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    return found(object, property).real;
}
void set_double(const ClrObject* object, const char* property, double value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    Stored& stored = slot(object, property);
    stored.real = value;
    stored.numbered = true;
}

namespace {

// What was set there, or null while nothing was; under the lock.
const Stored* numbered(const ClrObject* object, const char* property) {
    auto& values = world().values;
    auto it = values.find({object->id, property});
    return it != values.end() && it->second.numbered ? &it->second : nullptr;
}

}  // namespace

int64_t get_int_or(const ClrObject* object, const char* property, double initial) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored* stored = numbered(object, property);
    return stored ? stored->integer : static_cast<int64_t>(initial);
}

double get_double_or(const ClrObject* object, const char* property, double initial) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored* stored = numbered(object, property);
    return stored ? stored->real : initial;
}

ClrPyObject get_string(const ClrObject* object, const char* property) {
    std::u16string text;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        const Stored& stored = found(object, property);
        if (stored.null_text) return none();
        text = stored.text;
    }
    return python().str_builder ? python().str_builder(text.data(), static_cast<int32_t>(text.size())) : nullptr;
}

void set_string(const ClrObject* object, const char* property, const PyStringArg* value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    Stored& stored = slot(object, property);
    stored.null_text = !value || value->length < 0;
    stored.text = stored.null_text ? std::u16string() : units_of(value);
}

bool get_text(const ClrObject* object, const char* property, std::u16string& out) {
    std::optional<std::u16string> text = stored_text(object->id, property);
    if (text) out = std::move(*text);
    return text.has_value();
}

ClrPyObject get_object(const ClrObject* object, const char* property) {
    ClrPyObject held;
    ClrHandle net = nullptr;
    std::shared_ptr<const void> root;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        const Stored& stored = found(object, property);
        held = stored.object;
        // An inner value whose workbook is gone (a copy that outlived it) is none.
        if (stored.inner) root = stored.root.lock();
        if (!held && stored.net_object && (!stored.inner || root)) net = copy_handle(stored.net_object);
    }
    // What is handed out keeps its workbook, as every handle into it does.
    if (net && root) peek_object(net)->hold_root(root);
    // A .NET object comes back as the module's wrapper of its own type.
    if (net) return wrap_handle(net);
    if (!held) return none();
    python().obj_api->xinc_ref(held);
    return held;
}

void set_object(const ClrObject* object, const char* property, const VariantArg* value) {
    // Python values (kinds 3 and up) are kept as they are, a .NET reference
    // object by a handle of its own; null and boxed values read back as None,
    // the stand-in keeps no boxed copies. A .NET object that points into the
    // owner's own workbook is kept as an inner value: the workbook keeps the
    // value, so the value must not keep the workbook, or neither would go.
    ClrPyObject keep = value && value->kind >= 3 ? value->value : nullptr;
    ClrObject* given = value && value->kind == 1 && value->value ? peek_object(static_cast<ClrHandle>(value->value)) : nullptr;
    std::shared_ptr<const void> root = given ? given->root() : nullptr;
    const bool inner = root && root == object->root();
    ClrHandle net = given ? kept_handle(static_cast<ClrHandle>(value->value), inner) : nullptr;
    // Taken out of its workbook (a removed chart or sheet), what the value
    // points into lives on the anchor its handles hold, which the value's
    // owner goes with too: the value keeps everything else the handle keeps,
    // a handed-out copy gets the anchor again.
    if (net && !inner && one_anchor(given->id, object->id)) peek_object(net)->anchor.reset();
    if (keep) python().obj_api->xinc_ref(keep);
    ClrPyObject old;
    ClrHandle old_net;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        Stored& stored = slot(object, property);
        old = stored.object;
        old_net = stored.net_object;
        stored.object = keep;
        stored.net_object = net;
        stored.inner = inner;
        stored.root = inner ? root : std::shared_ptr<const void>();
    }
    root.reset();
    if (old) python().obj_api->xdec_ref(old);
    if (old_net) free_handle(old_net);
}

bool child_kept(const ClrObject* object, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    auto it = world().values.find({object->id, property});
    return it != world().values.end() && it->second.child != 0;
}

namespace {
thread_local bool g_generic_work = false;
}  // namespace

GenericWork::GenericWork() : outer_(g_generic_work) { g_generic_work = true; }
GenericWork::~GenericWork() { g_generic_work = outer_; }

bool refuse_undone(const char* type_name, const char* member) {
    if (g_generic_work) return false;
    const char* type = std::strrchr(type_name, '.');
    std::string text = std::string("The stand-in does not do ") + (type ? type + 1 : type_name) + "." + member + ".";
    raise_exception(engine::exception_types::kNotSupported, text.c_str());
    return true;
}

ClrHandle get_child(const ClrObject* object, const char* property, const char* child_type) {
    uint64_t id;
    std::string type;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        Stored& stored = slot(object, property);
        if (!stored.child) {
            if (is_interface(child_type)) return nullptr;
            ClrObject* child = new ClrObject(child_type);
            stored.child = child->id;
            stored.child_type = child_type;
            delete child;  // only its identity is kept; handles are made on each read
            // The child of an owned object lives while the object or a handle
            // of it does; any other goes with its object.
            if (is_owned(object->id)) {
                add_holder(stored.child);
                stored.owns_child = true;
            } else {
                tie_identity(stored.child, object->id);
            }
        }
        if (stored.child == UINT64_MAX) return nullptr;
        id = stored.child;
        type = stored.child_type;
    }
    return identity_handle(id, type);
}

namespace {

struct Named {
    uint64_t id = 0;
    std::string type;
    bool held = false;  // the property is one holder of an owned object
};

// The object behind `value` as a property of `owner` names it: it stays at
// least as long as the owner. An owned object gets the property as one more
// holder, since its own handles hold it too; any other is tied to the owner.
Named named_by(const ClrObject* owner, ClrHandle value) {
    ClrObject* target = value ? peek_object(value) : nullptr;
    if (!target) return {};
    Named named{target->id, target->type_name, is_owned(target->id)};
    if (named.held) {
        add_holder(target->id);
    } else {
        object_of(value);
        tie_object(target, owner->id);
    }
    return named;
}

}  // namespace

uint64_t stored_child(uint64_t id, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    auto found = world().values.find({id, property});
    if (found == world().values.end() || found->second.child == UINT64_MAX) return 0;
    return found->second.child;
}

void set_child(const ClrObject* object, const char* property, ClrHandle value) {
    Named target = named_by(object, value);
    Held held;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        Stored& stored = slot(object, property);
        held.take_child(stored);
        stored.child = target.id ? target.id : UINT64_MAX;
        stored.child_type = target.type;
        stored.owns_child = target.held;
        stored.given_child = target.id != 0;
    }
    held.let_go();
}

bool holds_given(const ClrObject* object, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    auto it = world().values.find({object->id, property});
    return it != world().values.end() && ((it->second.given_child && it->second.child != UINT64_MAX) || it->second.array);
}

void get_color(const ClrObject* object, const char* property, ShlColorObject* out) {
    std::lock_guard<std::mutex> lock(world().mutex);
    *out = found(object, property).color;
}
void set_color(const ClrObject* object, const char* property, const ShlColorObject* value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    slot(object, property).color = *value;
}

void empty_enumerator(CollectionOutRecord* out) {
    *out = CollectionOutRecord{0, 0, {new_handle(new InteropEnumerator({})), 0}};
}
void empty_array_list(CollectionOutRecord* out) {
    *out = CollectionOutRecord{0, 0, {new_handle(new_collection("arraylist", {})), 0}};
}

bool read_typed_array(const VariantArg* value, const char* element_id, std::shared_ptr<ArrayData>& out) {
    out.reset();
    const GenericElement* element = generic_element(element_id);
    if (!element) {
        raise_exception(engine::exception_types::kNotSupported,
                        (std::string("the stand-in has no arrays of element ") + element_id).c_str());
        return false;
    }
    std::vector<Slot> items;
    bool is_null = false;
    if (!read_array_argument(*element, value, items, is_null)) return false;
    if (is_null) return true;
    out = std::make_shared<ArrayData>();
    out->element = element;
    out->items = std::move(items);
    return true;
}

void set_array(const ClrObject* object, const char* property, const VariantArg* value, const char* element_id) {
    std::shared_ptr<ArrayData> data;
    if (!read_typed_array(value, element_id, data)) return;
    std::shared_ptr<ArrayData> old;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        old = std::exchange(slot(object, property).array, std::move(data));
    }
    // The old elements may release handles and Python references: outside the lock.
}

ClrHandle get_array(const ClrObject* object, const char* property) {
    std::shared_ptr<ArrayData> data;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        data = found(object, property).array;
    }
    return data ? new_array_handle(std::move(data)) : nullptr;
}

void set_stream(const ClrObject* object, const char* property, const VariantArg* value) {
    ClrPyObject keep = value && value->kind == 2 ? value->value : nullptr;
    Named target = named_by(object, value && value->kind != 2 ? static_cast<ClrHandle>(value->value) : nullptr);
    if (keep) python().obj_api->xinc_ref(keep);
    ClrPyObject old;
    Held held;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        Stored& stored = slot(object, property);
        old = std::exchange(stored.object, keep);
        held.take_child(stored);
        stored.child = target.id;
        stored.child_type = target.type;
        stored.owns_child = target.held;
    }
    if (old) python().obj_api->xdec_ref(old);
    held.let_go();
}

void get_stream(const ClrObject* object, const char* property, CollectionOutRecord* out) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored& stored = found(object, property);
    out->kind = stored.object ? 2 : 0;
    out->result.type_id = 0;
    if (stored.object) {
        out->result.handle = stored.object;  // lent: .NET keeps its reference
    } else {
        out->result.handle = stored.child ? identity_handle(stored.child, stored.child_type) : nullptr;
    }
}

ClrPyObject get_bytes(const ClrObject* object, const char* property) {
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(world().mutex);
        const Stored& stored = found(object, property);
        if (stored.null_bytes) return none();
        bytes = stored.bytes;
    }
    if (!python().bytes_builder) return nullptr;
    return python().bytes_builder(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}
void set_bytes(const ClrObject* object, const char* property, const PyBytesArg* value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    Stored& stored = slot(object, property);
    stored.null_bytes = !value || value->length < 0;
    stored.bytes.assign(stored.null_bytes ? "" : std::string(static_cast<const char*>(value->data), value->length));
}

std::optional<std::string> stored_bytes(const ClrObject* object, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    auto found = world().values.find({object->id, property});
    if (found == world().values.end() || found->second.null_bytes) return std::nullopt;
    return found->second.bytes;
}

void get_record(const ClrObject* object, const char* property, void* out, size_t size) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const std::string& stored = found(object, property).record;
    if (stored.size() == size) memcpy(out, stored.data(), size);
}
void set_record(const ClrObject* object, const char* property, const void* value, size_t size) {
    std::lock_guard<std::mutex> lock(world().mutex);
    slot(object, property).record.assign(static_cast<const char*>(value), size);
}

bool record_kept(const ClrObject* object, const char* property, size_t size) {
    std::lock_guard<std::mutex> lock(world().mutex);
    auto it = world().values.find({object->id, property});
    return it != world().values.end() && it->second.record.size() == size;
}

// The (identity, property) values the store keeps, for the tests of lifetimes.
extern "C" __attribute__((visibility("default"))) int64_t standin_stored_values() {
    return static_cast<int64_t>(stored_value_count());
}

}  // namespace standin
