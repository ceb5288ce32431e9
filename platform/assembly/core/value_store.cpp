// One value per (identity, property): what a property keeps, read back as
// it was set, and let go when the last holder of its identity goes.
#include "value_store.h"
#include "stored_numbers.h"
#include "list_keys.h"
#include "../generic/element_index.h"

#include <cstring>

namespace standin {

namespace store {

World& world() {
    static World* w = new World;
    return *w;
}

// A list's index of an element's keys reads them again after any store.
Stored& slot(const ClrObject* object, const char* property) {
    note_value_written(object->id);
    return world().values[{object->id, property}];
}

const Stored& found(uint64_t id, const char* property) {
    static const Stored kUnset;
    auto it = world().values.find({id, property});
    return it == world().values.end() ? kUnset : it->second;
}
const Stored& found(const ClrObject* object, const char* property) { return found(object->id, property); }

ClrHandle kept_handle(ClrHandle value, bool inner) {
    ClrHandle own = copy_handle(value);
    if (own && inner) peek_object(own)->hold_root(nullptr);
    return own;
}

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

}  // namespace store

using namespace store;

namespace {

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

std::optional<std::u16string> stored_text(uint64_t id, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored& stored = found(id, property);
    if (stored.null_text) return std::nullopt;
    return stored.text;
}

void store_text(uint64_t id, const char* property, const std::u16string& text) {
    std::lock_guard<std::mutex> lock(world().mutex);
    note_value_written(id);
    Stored& stored = world().values[{id, property}];
    stored.null_text = false;
    stored.text = text;
}

void store_int(uint64_t id, const char* property, int64_t value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    note_value_written(id);
    Stored& stored = world().values[{id, property}];
    stored.integer = value;
    stored.numbered = true;
}

int64_t stored_int(uint64_t id, const char* property) {
    std::lock_guard<std::mutex> lock(world().mutex);
    return found(id, property).integer;
}

int64_t get_int(const ClrObject* object, const char* property) { return stored_int(object->id, property); }
// A key of the list that holds the object keeps its rule (list_keys.h).
void set_int(const ClrObject* object, const char* property, int64_t value) {
    if (key_number_allowed(*object, property, value)) store_int(object->id, property, value);
}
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
const Stored* numbered(uint64_t id, const char* property) {
    auto& values = world().values;
    auto it = values.find({id, property});
    return it != values.end() && it->second.numbered ? &it->second : nullptr;
}

}  // namespace

int64_t stored_int_or(uint64_t id, const char* property, double initial) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored* stored = numbered(id, property);
    return stored ? stored->integer : static_cast<int64_t>(initial);
}

double stored_double_or(uint64_t id, const char* property, double initial) {
    std::lock_guard<std::mutex> lock(world().mutex);
    const Stored* stored = numbered(id, property);
    return stored ? stored->real : initial;
}

int64_t get_int_or(const ClrObject* object, const char* property, double initial) {
    return stored_int_or(object->id, property, initial);
}

double get_double_or(const ClrObject* object, const char* property, double initial) {
    return stored_double_or(object->id, property, initial);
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
    if (!key_text_allowed(*object, property, value)) return;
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

void get_color(const ClrObject* object, const char* property, ShlColorObject* out) {
    std::lock_guard<std::mutex> lock(world().mutex);
    *out = found(object, property).color;
}
void set_color(const ClrObject* object, const char* property, const ShlColorObject* value) {
    std::lock_guard<std::mutex> lock(world().mutex);
    slot(object, property).color = *value;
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

std::vector<SetValue> values_set(uint64_t id) {
    std::vector<SetValue> out;
    std::lock_guard<std::mutex> lock(world().mutex);
    for (auto it = world().values.lower_bound({id, std::string()}); it != world().values.end() && it->first.first == id; ++it) {
        const std::string& name = it->first.second;
        const Stored& v = it->second;
        if (name.empty() || name[0] == '#') continue;  // a behaviour's own slot
        const bool held = !v.null_text || v.object || v.net_object || (v.given_child && v.child && v.child != UINT64_MAX) ||
                          v.array || !v.record.empty() || !v.null_bytes || v.color.argb != 0 || v.color.known_color != 0 ||
                          v.color.is_empty != 0;
        if (v.numbered || held) out.push_back({name, v.numbered && !held, v.integer, v.real});
        else if (v.child && v.child != UINT64_MAX && !v.given_child)
            out.push_back({name, false, 0, 0.0, v.child, v.child_type});
    }
    return out;
}

}  // namespace standin
