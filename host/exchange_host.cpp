#include "exchange_host.h"

#include "host_environment.h"

namespace {
constexpr const char* kExchangeHostClass = fixed::classes::kExchangeHost;
constexpr const char* kObjectHostClass = fixed::classes::kObjectHost;

// Binds one member of a host class; on failure stores the error text.
bool bind_member(const char* assembly, const char* type_name, const char* member, void** slot,
                 std::string& error) {
    int32_t status = HostEnvironment::instance().try_create_delegate(assembly, type_name, member, slot);
    if (status == 0) return true;
    error = missing_method_error_message(assembly, type_name, member, status);
    return false;
}
}  // namespace

std::string missing_method_error_message(const char* assembly, const char* type_name,
                                         const char* method_name, int32_t code) {
    return std::string("While initializing the host for the '") + type_name + " (Assembly=" + assembly +
           ")' type, an error occurred - Method '" + method_name + "' not found (error=" +
           std::to_string(code) + ")";
}

ExchangeHost& ExchangeHost::get_instance() {
    static ExchangeHost host;
    return host;
}

template <class Key>
bool ExchangeHost::bind(FixedSlot<Key>& slot) {
    return bind_member(m_assembly, kExchangeHostClass, Key::member, reinterpret_cast<void**>(&slot), m_error);
}

bool ExchangeHost::initialize(const char* assembly) {
    m_assembly = assembly;
    HostEnvironment::instance();
    // The unraisable builder binds before the string builder: that is the
    // order the host assembly was built against.
    return bind<fixed::exchange::GetTypeName>(m_get_type_name) &&
           bind<fixed::exchange::SetExceptionCallback>(m_set_exception_callback) &&
           bind<fixed::exchange::SetCatchAndClearErrorCallback>(m_set_catch_and_clear) &&
           bind<fixed::exchange::SetU16StrBuilderCallback>(m_set_u16_builder) &&
           bind<fixed::exchange::SetPyUnraisableStrBuilderCallback>(m_set_unraisable_builder) &&
           bind<fixed::exchange::SetPyStrBuilderCallback>(m_set_str_builder) &&
           bind<fixed::exchange::SetPyBytesBuilderCallback>(m_set_bytes_builder) &&
           bind<fixed::exchange::SetPyObjApiCallbacks>(m_set_obj_api) &&
           bind<fixed::exchange::SetPyStaticCallbacks>(m_set_static_callbacks) &&
           bind<fixed::exchange::SetPyGenericCallbacks>(m_set_generic_callbacks) &&
           bind<fixed::exchange::FreePendingArgs>(m_free_pending_args) &&
           bind<fixed::exchange::FreeInstance>(m_free_instance) &&
           bind<fixed::exchange::FreeInstance>(m_free_struct) &&
           bind<fixed::exchange::InitServices>(m_init_services) &&
           bind<fixed::exchange::BoxStcTarget>(m_box_stc_target);
}

ObjectHost& ObjectHost::get_instance() {
    static ObjectHost host;
    return host;
}

template <class Key>
bool ObjectHost::bind(FixedSlot<Key>& slot) {
    if (bind_member(m_assembly, kObjectHostClass, Key::member, reinterpret_cast<void**>(&slot), m_error)) return true;
    m_not_valid = true;
    return false;
}

ObjectHost::ObjectHost() : m_assembly(ExchangeHost::get_instance().get_assembly_name()) {
    HostEnvironment::instance();
    bind<fixed::object::ToStringOfObj>(m_to_string_of_obj) &&
        bind<fixed::object::ToStringOfStc>(m_to_string_of_stc) &&
        bind<fixed::object::GetHashOfObj>(m_get_hash_of_obj) &&
        bind<fixed::object::GetHashOfStc>(m_get_hash_of_stc) &&
        bind<fixed::object::IsEqualsOfObj>(m_is_equals_of_obj) &&
        bind<fixed::object::IsEqualsOfStc>(m_is_equals_of_stc) &&
        bind<fixed::object::IsTypeOf>(m_is_type_of) &&
        bind<fixed::object::GetTypeName>(m_get_type_name) &&
        bind<fixed::object::GetObjType>(m_get_obj_type) &&
        bind<fixed::object::GetStcType>(m_get_stc_type) &&
        bind<fixed::object::Dispose>(m_dispose);
}
