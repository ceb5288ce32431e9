// Stream properties: a Python stream by reference, a .NET one by identity.
#include "value_store.h"

namespace standin {

using namespace store;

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
}  // namespace standin
