// What every host class shares: the assembly, the not-valid flag, the text of
// the first failed binding, and binding members by name from one .NET class.
#pragma once

#include <atomic>
#include <string>

#include "../../abi/fixed_entries.h"
#include "../../abi/records.h"

class PyHostClassBase {
public:
    bool is_not_valid() const { return m_not_valid; }
    const std::string& error_msg() const { return m_error; }

protected:
    explicit PyHostClassBase(const char* delegate_class);

    // Binds one member into its slot; on failure records the text, marks the
    // host not valid and returns false, so the caller stops binding.
    template <typename F>
    bool set_method_ptr(const char* member, F& slot) {
        return bind_slot(member, reinterpret_cast<void**>(&slot));
    }
    bool bind_slot(const char* member, void** slot);
    // The same for a fixed entry point: its name and its slot's type come
    // from its key, shared with the stand-ins.
    template <class Key>
    bool bind_fixed(FixedSlot<Key>& slot) {
        return set_method_ptr(Key::member, slot);
    }

    const char* m_assembly;
    bool m_not_valid = false;
    std::string m_error;
    const char* m_delegate_class;
};

// The cast entry points every host class of a kind has, bound after the
// type's own entry points, in the order of their keys (fixed::casts). Each
// bind_casts calls bind(key, slot) per entry point.
template <class Keys>
struct PyObjectCastEntries {
    using CastKeys = Keys;
    FixedSlot<typename Keys::TypeOf> btp_TypeOf = nullptr;
    FixedSlot<typename Keys::CastTo> btp_CastTo = nullptr;
    FixedSlot<typename Keys::ReInterpretObj> btp_ReInterpretObj = nullptr;
    FixedSlot<typename Keys::CastAs> btp_CastAs = nullptr;
    FixedSlot<typename Keys::IsAssignable> btp_IsAssignable = nullptr;
    template <typename Bind>
    bool bind_casts(Bind bind) {
        return bind(typename Keys::TypeOf{}, btp_TypeOf) && bind(typename Keys::CastTo{}, btp_CastTo) &&
               bind(typename Keys::ReInterpretObj{}, btp_ReInterpretObj) &&
               bind(typename Keys::CastAs{}, btp_CastAs) && bind(typename Keys::IsAssignable{}, btp_IsAssignable);
    }
};
using PyClassCastEntries = PyObjectCastEntries<fixed::casts::Class>;
using PyStructCastEntries = PyObjectCastEntries<fixed::casts::Struct>;
// Interfaces: as the value type, without re-typing.
struct PyInterfaceCastEntries {
    using CastKeys = fixed::casts::Interface;
    FixedSlot<CastKeys::TypeOf> btp_TypeOf = nullptr;
    FixedSlot<CastKeys::CastTo> btp_CastTo = nullptr;
    FixedSlot<CastKeys::CastAs> btp_CastAs = nullptr;
    FixedSlot<CastKeys::IsAssignable> btp_IsAssignable = nullptr;
    template <typename Bind>
    bool bind_casts(Bind bind) {
        return bind(CastKeys::TypeOf{}, btp_TypeOf) && bind(CastKeys::CastTo{}, btp_CastTo) &&
               bind(CastKeys::CastAs{}, btp_CastAs) && bind(CastKeys::IsAssignable{}, btp_IsAssignable);
    }
};
// Enumerations, over their 32-bit or unsigned 8-bit values.
template <typename Value>
struct PyEnumCastEntries {
    using CastKeys = fixed::casts::Enum<Value>;
    FixedSlot<typename CastKeys::TypeOf> btp_TypeOf = nullptr;
    FixedSlot<typename CastKeys::CastTo> btp_CastTo = nullptr;
    FixedSlot<typename CastKeys::ReInterpretObj> btp_ReInterpretObj = nullptr;
    FixedSlot<typename CastKeys::AsUniEnum> btp_AsUniEnum = nullptr;
    FixedSlot<typename CastKeys::CastAs> btp_CastAs = nullptr;
    FixedSlot<typename CastKeys::IsAssignable> btp_IsAssignable = nullptr;
    FixedSlot<typename CastKeys::GetType> btp_GetType = nullptr;
    template <typename Bind>
    bool bind_casts(Bind bind) {
        return bind(typename CastKeys::TypeOf{}, btp_TypeOf) && bind(typename CastKeys::CastTo{}, btp_CastTo) &&
               bind(typename CastKeys::ReInterpretObj{}, btp_ReInterpretObj) &&
               bind(typename CastKeys::AsUniEnum{}, btp_AsUniEnum) && bind(typename CastKeys::CastAs{}, btp_CastAs) &&
               bind(typename CastKeys::IsAssignable{}, btp_IsAssignable) &&
               bind(typename CastKeys::GetType{}, btp_GetType);
    }
};

// The head of every generated host class: the process-wide instance, built
// and bound on first use. After that, taking it is one acquire load inline
// at the call site; only the first use goes through the thread-safe
// construction of the function-local static.
template <class Host, class CastEntries>
class PyHostClass : public PyHostClassBase, public CastEntries {
public:
    static const Host& get_instance() {
        const Host* host = s_instance.load(std::memory_order_acquire);
        return host ? *host : first_instance();
    }

protected:
    using PyHostClassBase::PyHostClassBase;

    // Binds the type's own entry points in binding order, then the cast
    // entry points; the first member the assembly lacks stops the binding
    // (the host is then not valid).
    template <typename... Slots>
    void bind(const char* const* names, Slots&... slots) {
        size_t i = 0;
        if ((set_method_ptr(names[i++], slots) && ...))
            CastEntries::bind_casts([this](auto key, auto& slot) { return bind_fixed<decltype(key)>(slot); });
    }

private:
    static const Host& first_instance() {
        static const Host instance;
        s_instance.store(&instance, std::memory_order_release);
        return instance;
    }
    static inline std::atomic<const Host*> s_instance{nullptr};
};

// The validity of one wrapped type as Python sees it, computed once.
struct PyHostState {
    bool not_valid = false;
    bool referenced_type_not_initialized = false;
    std::string text;
};
