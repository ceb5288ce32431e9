// The entry points of Zorvex.Skeinor.Interop.ExchangeHost and
// Zorvex.Skeinor.Interop.ObjectHost that every wrapped type needs.
#pragma once

#include <string>

#include "../abi/fixed_entries.h"
#include "../abi/records.h"

// The text that every binding failure of the module carries.
std::string missing_method_error_message(const char* assembly, const char* type_name,
                                         const char* method_name, int32_t code);

class ExchangeHost {
public:
    static ExchangeHost& get_instance();

    bool initialize(const char* assembly);
    const std::string& error_msg() const { return m_error; }
    const char* get_assembly_name() const { return m_assembly; }

    ShlU16String* get_type_name(ClrHandle handle) const { return m_get_type_name(handle); }
    void set_exception_callback(ClrExceptionCallback fn) const { m_set_exception_callback(fn); }
    void set_catch_and_clear_error_callback(ClrCatchAndClearCallback fn) const {
        m_set_catch_and_clear(fn);
    }
    void set_u16_bytes_builder_callback(ClrU16BufferBuilder fn) const { m_set_u16_builder(fn); }
    void set_py_str_builder_callback(ClrPyStrBuilder fn) const { m_set_str_builder(fn); }
    void set_py_unraisable_str_builder(ClrPyStrBuilder fn) const { m_set_unraisable_builder(fn); }
    void set_py_bytes_builder_callback(ClrPyBytesBuilder fn) const { m_set_bytes_builder(fn); }
    void set_py_obj_api_callbacks(const PyObjApiCallbacks* table) const { m_set_obj_api(table); }
    void set_py_static_callbacks(const void* const* tables) const { m_set_static_callbacks(tables); }
    void set_py_generic_callbacks(const void* const* tables) const { m_set_generic_callbacks(tables); }
    void free_pending_args(VariantArg* args, int32_t count) const { m_free_pending_args(args, count); }
    void free_instance(ClrHandle handle) const { m_free_instance(handle); }
    void free_struct(ClrHandle handle) const { m_free_struct(handle); }
    void init_services() const { m_init_services(); }
    ClrHandle box_stc_target(ClrHandle handle) const { return m_box_stc_target(handle); }

private:
    ExchangeHost() = default;
    // Binds one fixed entry point (abi/fixed_entries.h) into its slot.
    template <class Key>
    bool bind(FixedSlot<Key>& slot);

    FixedSlot<fixed::exchange::GetTypeName> m_get_type_name = nullptr;
    FixedSlot<fixed::exchange::SetExceptionCallback> m_set_exception_callback = nullptr;
    FixedSlot<fixed::exchange::SetCatchAndClearErrorCallback> m_set_catch_and_clear = nullptr;
    FixedSlot<fixed::exchange::SetU16StrBuilderCallback> m_set_u16_builder = nullptr;
    FixedSlot<fixed::exchange::SetPyStrBuilderCallback> m_set_str_builder = nullptr;
    FixedSlot<fixed::exchange::SetPyUnraisableStrBuilderCallback> m_set_unraisable_builder = nullptr;
    FixedSlot<fixed::exchange::SetPyBytesBuilderCallback> m_set_bytes_builder = nullptr;
    FixedSlot<fixed::exchange::SetPyObjApiCallbacks> m_set_obj_api = nullptr;
    FixedSlot<fixed::exchange::SetPyStaticCallbacks> m_set_static_callbacks = nullptr;
    FixedSlot<fixed::exchange::SetPyGenericCallbacks> m_set_generic_callbacks = nullptr;
    FixedSlot<fixed::exchange::FreePendingArgs> m_free_pending_args = nullptr;
    FixedSlot<fixed::exchange::FreeInstance> m_free_instance = nullptr;
    FixedSlot<fixed::exchange::FreeInstance> m_free_struct = nullptr;
    FixedSlot<fixed::exchange::InitServices> m_init_services = nullptr;
    FixedSlot<fixed::exchange::BoxStcTarget> m_box_stc_target = nullptr;
    const char* m_assembly = nullptr;
    std::string m_error;
};

class ObjectHost {
public:
    static ObjectHost& get_instance();

    bool is_not_valid() const { return m_not_valid; }
    const std::string& error_msg() const { return m_error; }

    int32_t to_string_of_obj(ClrHandle h, ClrPyObject* out) const { return m_to_string_of_obj(h, out); }
    int32_t to_string_of_stc(ClrHandle h, ClrPyObject* out) const { return m_to_string_of_stc(h, out); }
    int32_t get_hash_code_of_obj(ClrHandle h) const { return m_get_hash_of_obj(h); }
    int32_t get_hash_code_of_stc(ClrHandle h) const { return m_get_hash_of_stc(h); }
    int32_t equals_of_obj(ClrHandle h, const VariantArg* other) const { return m_is_equals_of_obj(h, other); }
    int32_t equals_of_stc(ClrHandle h, const VariantArg* other) const { return m_is_equals_of_stc(h, other); }
    int32_t is_type_of(ClrHandle h, const VariantArg* type) const { return m_is_type_of(h, type); }
    int32_t get_type_name(const VariantArg* arg, void** out) const { return m_get_type_name(arg, out); }
    int32_t get_obj_type(ClrHandle h, ClrHandle* out) const { return m_get_obj_type(h, out); }
    int32_t get_stc_type(ClrHandle h, ClrHandle* out) const { return m_get_stc_type(h, out); }
    int32_t dispose(ClrHandle h) const { return m_dispose(h); }

private:
    ObjectHost();
    // Binds one fixed entry point (abi/fixed_entries.h) into its slot.
    template <class Key>
    bool bind(FixedSlot<Key>& slot);

    FixedSlot<fixed::object::ToStringOfObj> m_to_string_of_obj = nullptr;
    FixedSlot<fixed::object::ToStringOfStc> m_to_string_of_stc = nullptr;
    FixedSlot<fixed::object::GetHashOfObj> m_get_hash_of_obj = nullptr;
    FixedSlot<fixed::object::GetHashOfStc> m_get_hash_of_stc = nullptr;
    FixedSlot<fixed::object::IsEqualsOfObj> m_is_equals_of_obj = nullptr;
    FixedSlot<fixed::object::IsEqualsOfStc> m_is_equals_of_stc = nullptr;
    FixedSlot<fixed::object::IsTypeOf> m_is_type_of = nullptr;
    FixedSlot<fixed::object::GetTypeName> m_get_type_name = nullptr;
    FixedSlot<fixed::object::GetObjType> m_get_obj_type = nullptr;
    FixedSlot<fixed::object::GetStcType> m_get_stc_type = nullptr;
    FixedSlot<fixed::object::Dispose> m_dispose = nullptr;
    const char* m_assembly = nullptr;
    bool m_not_valid = false;
    std::string m_error;
};
