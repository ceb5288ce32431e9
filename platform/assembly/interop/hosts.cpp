// Zorvex.Skeinor.Interop.ExchangeHost and Zorvex.Skeinor.Interop.ObjectHost.
#include <cstdio>
#include <mutex>

#include "../binding/call_log.h"
#include "../binding/registry.h"
#include "../binding/standin.h"

using namespace standin;

namespace {

constexpr const char* kExchange = fixed::classes::kExchangeHost;
constexpr const char* kObject = fixed::classes::kObjectHost;

std::string pointer_text(const void* p) {
    char buf[32];
    snprintf(buf, sizeof buf, "%p", p);
    return p ? buf : "null";
}

// ---- ExchangeHost -------------------------------------------------------
ShlU16String* GetTypeName(ClrHandle handle) {
    if (fixed_refused<fixed::exchange::GetTypeName>(kExchange, handle)) return nullptr;
    ClrObject* object = require_handle(handle);
    if (!object || !python().u16_builder) return nullptr;
    std::u16string units = to_utf16(object->type_name);
    return python().u16_builder(units.data(), static_cast<int32_t>(units.size()));
}

// Each setter takes what its key says and keeps it where the callbacks are
// looked up; the log shows the pointer.
#define ZVX_CALLBACK_SETTER(key, field)                                                              \
    int32_t key(decltype(PythonCallbacks::field) fn) {                                               \
        if (call_watched() && enter(kExchange, fixed::exchange::key::member,                         \
                                    {pointer_text(reinterpret_cast<const void*>(fn))}))              \
            return 0;                                                                                \
        python().field = fn;                                                                         \
        return 1;                                                                                    \
    }

ZVX_CALLBACK_SETTER(SetExceptionCallback, on_exception)
ZVX_CALLBACK_SETTER(SetCatchAndClearErrorCallback, catch_and_clear)
ZVX_CALLBACK_SETTER(SetU16StrBuilderCallback, u16_builder)
ZVX_CALLBACK_SETTER(SetPyStrBuilderCallback, str_builder)
ZVX_CALLBACK_SETTER(SetPyUnraisableStrBuilderCallback, unraisable_builder)
ZVX_CALLBACK_SETTER(SetPyBytesBuilderCallback, bytes_builder)
ZVX_CALLBACK_SETTER(SetPyObjApiCallbacks, obj_api)
ZVX_CALLBACK_SETTER(SetPyStaticCallbacks, static_tables)
ZVX_CALLBACK_SETTER(SetPyGenericCallbacks, generic_tables)
#undef ZVX_CALLBACK_SETTER

int32_t FreePendingArgs(VariantArg* args, int32_t count) {
    if (call_watched() && enter(kExchange, fixed::exchange::FreePendingArgs::member, {pointer_text(args), std::to_string(count)})) return 0;
    return 1;
}

int32_t FreeInstance(ClrHandle handle) {
    if (fixed_refused<fixed::exchange::FreeInstance>(kExchange, handle)) return 0;
    if (!free_handle(handle)) {
        raise_exception(engine::exception_types::kArgument, "The handle is not a live handle.");
        return 0;
    }
    return 1;
}

int32_t InitServices() {
    if (fixed_refused<fixed::exchange::InitServices>(kExchange)) return 0;
    python().services_started = true;
    return 1;
}

ClrHandle BoxStcTarget(ClrHandle handle) {
    if (fixed_refused<fixed::exchange::BoxStcTarget>(kExchange, handle)) return nullptr;
    ClrObject* object = require_handle(handle);
    return object ? new_handle(new ClrObject(object->type_name)) : nullptr;
}

// ---- ObjectHost ---------------------------------------------------------
template <class Key>
int32_t to_string(ClrHandle handle, ClrPyObject* out) {
    if (fixed_refused<Key>(kObject, handle)) return 0;
    ClrObject* object = require_handle(handle);
    std::string text;
    if (!object || !object->to_text(text)) return 0;
    *out = make_py_string(text);
    return *out ? 1 : 0;
}

template <class Key>
int32_t hash_of(ClrHandle handle) {
    if (fixed_refused<Key>(kObject, handle)) return 0;
    ClrObject* object = require_handle(handle);
    return object ? object->hash_code() : 0;
}

template <class Key>
int32_t equals(ClrHandle handle, const VariantArg* other) {
    if (fixed_refused<Key>(kObject, handle, other)) return 0;
    ClrObject* object = require_handle(handle);
    if (!object) return 0;
    return object->equals(other ? peek_object(other->value) : nullptr) ? 1 : 0;
}

int32_t IsTypeOf(ClrHandle handle, const VariantArg* type) {
    if (fixed_refused<fixed::object::IsTypeOf>(kObject, handle, type)) return 0;
    return 0;
}

int32_t ObjectGetTypeName(const VariantArg* arg, void** out) {
    if (fixed_refused<fixed::object::GetTypeName>(kObject, arg)) return 0;
    ClrObject* object = arg ? require_handle(arg->value) : nullptr;
    if (!object) return 0;
    *out = make_py_string(object->type_name);
    return *out ? 1 : 0;
}

template <class Key>
int32_t type_of(ClrHandle handle, ClrHandle* out) {
    if (fixed_refused<Key>(kObject, handle)) return 0;
    ClrObject* object = require_handle(handle);
    if (!object) return 0;
    *out = new_handle(new ClrObject("System.Type"));
    return 1;
}

int32_t Dispose(ClrHandle handle) {
    if (fixed_refused<fixed::object::Dispose>(kObject, handle)) return 0;
    ClrObject* object = require_handle(handle);
    if (object) object->disposed = true;
    return object ? 1 : 0;
}

const MemberEntry kInteropMembers[] = {
    fixed_entry<fixed::exchange::GetTypeName>(kExchange, GetTypeName),
    fixed_entry<fixed::exchange::SetExceptionCallback>(kExchange, SetExceptionCallback),
    fixed_entry<fixed::exchange::SetCatchAndClearErrorCallback>(kExchange, SetCatchAndClearErrorCallback),
    fixed_entry<fixed::exchange::SetU16StrBuilderCallback>(kExchange, SetU16StrBuilderCallback),
    fixed_entry<fixed::exchange::SetPyStrBuilderCallback>(kExchange, SetPyStrBuilderCallback),
    fixed_entry<fixed::exchange::SetPyUnraisableStrBuilderCallback>(kExchange, SetPyUnraisableStrBuilderCallback),
    fixed_entry<fixed::exchange::SetPyBytesBuilderCallback>(kExchange, SetPyBytesBuilderCallback),
    fixed_entry<fixed::exchange::SetPyObjApiCallbacks>(kExchange, SetPyObjApiCallbacks),
    fixed_entry<fixed::exchange::SetPyStaticCallbacks>(kExchange, SetPyStaticCallbacks),
    fixed_entry<fixed::exchange::SetPyGenericCallbacks>(kExchange, SetPyGenericCallbacks),
    fixed_entry<fixed::exchange::FreePendingArgs>(kExchange, FreePendingArgs),
    fixed_entry<fixed::exchange::FreeInstance>(kExchange, FreeInstance),
    fixed_entry<fixed::exchange::InitServices>(kExchange, InitServices),
    fixed_entry<fixed::exchange::BoxStcTarget>(kExchange, BoxStcTarget),
    fixed_entry<fixed::object::ToStringOfObj>(kObject, to_string<fixed::object::ToStringOfObj>),
    fixed_entry<fixed::object::ToStringOfStc>(kObject, to_string<fixed::object::ToStringOfStc>),
    fixed_entry<fixed::object::GetHashOfObj>(kObject, hash_of<fixed::object::GetHashOfObj>),
    fixed_entry<fixed::object::GetHashOfStc>(kObject, hash_of<fixed::object::GetHashOfStc>),
    fixed_entry<fixed::object::IsEqualsOfObj>(kObject, equals<fixed::object::IsEqualsOfObj>),
    fixed_entry<fixed::object::IsEqualsOfStc>(kObject, equals<fixed::object::IsEqualsOfStc>),
    fixed_entry<fixed::object::IsTypeOf>(kObject, IsTypeOf),
    fixed_entry<fixed::object::GetTypeName>(kObject, ObjectGetTypeName),
    fixed_entry<fixed::object::GetObjType>(kObject, type_of<fixed::object::GetObjType>),
    fixed_entry<fixed::object::GetStcType>(kObject, type_of<fixed::object::GetStcType>),
    fixed_entry<fixed::object::Dispose>(kObject, Dispose),
};

struct Registrar {
    Registrar() { register_members(kInteropMembers, sizeof kInteropMembers / sizeof kInteropMembers[0]); }
} g_registrar;

// Python objects that .NET keeps alive; released when the runtime shuts down.
// Never destroyed: the runtime lets go of them from exit-time destructors.
std::mutex& g_held_mutex = *new std::mutex;
std::vector<ClrPyObject>& g_held = *new std::vector<ClrPyObject>;

}  // namespace

extern "C" __attribute__((visibility("default"))) void standin_hold_py_object(ClrPyObject object) {
    if (!python().obj_api) return;
    python().obj_api->xinc_ref(object);
    std::lock_guard<std::mutex> lock(g_held_mutex);
    g_held.push_back(object);
}

// Called by the embedding library when the runtime shuts down: like .NET's
// own finalisation, it lets go of every Python object it still holds.
extern "C" __attribute__((visibility("default"))) void standin_shutdown() {
    end_releases();
    std::vector<ClrPyObject> held;
    {
        std::lock_guard<std::mutex> lock(g_held_mutex);
        held.swap(g_held);
    }
    if (python().obj_api)
        for (ClrPyObject object : held) python().obj_api->xdec_ref(object);
}
