#include "exchange_host.h"

#include "host_environment.h"

namespace {
constexpr const char* kExchangeHostClass = "Zorvex.Skeinor.Interop.ExchangeHost";
constexpr const char* kObjectHostClass = "Zorvex.Skeinor.Interop.ObjectHost";

template <typename F>
void** slot_of(F& field) {
    return reinterpret_cast<void**>(&field);
}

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

bool ExchangeHost::set_method_ptr(const char* member, void** slot) {
    return bind_member(m_assembly, kExchangeHostClass, member, slot, m_error);
}

bool ExchangeHost::initialize(const char* assembly) {
    m_assembly = assembly;
    HostEnvironment::instance();
    // The unraisable builder binds before the string builder: that is the
    // order the host assembly was built against.
    return set_method_ptr("GetTypeName", slot_of(m_get_type_name)) &&
           set_method_ptr("SetExceptionCallback", slot_of(m_set_exception_callback)) &&
           set_method_ptr("SetCatchAndClearErrorCallback", slot_of(m_set_catch_and_clear)) &&
           set_method_ptr("SetU16StrBuilderCallback", slot_of(m_set_u16_builder)) &&
           set_method_ptr("SetPyUnraisableStrBuilderCallback", slot_of(m_set_unraisable_builder)) &&
           set_method_ptr("SetPyStrBuilderCallback", slot_of(m_set_str_builder)) &&
           set_method_ptr("SetPyBytesBuilderCallback", slot_of(m_set_bytes_builder)) &&
           set_method_ptr("SetPyObjApiCallbacks", slot_of(m_set_obj_api)) &&
           set_method_ptr("SetPyStaticCallbacks", slot_of(m_set_static_callbacks)) &&
           set_method_ptr("SetPyGenericCallbacks", slot_of(m_set_generic_callbacks)) &&
           set_method_ptr("FreePendingArgs", slot_of(m_free_pending_args)) &&
           set_method_ptr("FreeInstance", slot_of(m_free_instance)) &&
           set_method_ptr("FreeInstance", slot_of(m_free_struct)) &&
           set_method_ptr("InitServices", slot_of(m_init_services)) &&
           set_method_ptr("BoxStcTarget", slot_of(m_box_stc_target));
}

ObjectHost& ObjectHost::get_instance() {
    static ObjectHost host;
    return host;
}

bool ObjectHost::set_method_ptr(const char* member, void** slot) {
    if (bind_member(m_assembly, kObjectHostClass, member, slot, m_error)) return true;
    m_not_valid = true;
    return false;
}

ObjectHost::ObjectHost() : m_assembly(ExchangeHost::get_instance().get_assembly_name()) {
    HostEnvironment::instance();
    set_method_ptr("ToStringOfObj", slot_of(m_to_string_of_obj)) &&
        set_method_ptr("ToStringOfStc", slot_of(m_to_string_of_stc)) &&
        set_method_ptr("GetHashOfObj", slot_of(m_get_hash_of_obj)) &&
        set_method_ptr("GetHashOfStc", slot_of(m_get_hash_of_stc)) &&
        set_method_ptr("IsEqualsOfObj", slot_of(m_is_equals_of_obj)) &&
        set_method_ptr("IsEqualsOfStc", slot_of(m_is_equals_of_stc)) &&
        set_method_ptr("IsTypeOf", slot_of(m_is_type_of)) &&
        set_method_ptr("GetTypeName", slot_of(m_get_type_name)) &&
        set_method_ptr("GetObjType", slot_of(m_get_obj_type)) &&
        set_method_ptr("GetStcType", slot_of(m_get_stc_type)) &&
        set_method_ptr("Dispose", slot_of(m_dispose));
}
