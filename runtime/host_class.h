// What every host class shares: the assembly, the not-valid flag, the text of
// the first failed binding, and binding members by name from one .NET class.
#pragma once

#include <atomic>
#include <string>

#include "../host/exchange_host.h"
#include "../host/host_environment.h"

class PyHostClassBase {
public:
    bool is_not_valid() const { return m_not_valid; }
    const std::string& error_msg() const { return m_error; }

protected:
    explicit PyHostClassBase(const char* delegate_class)
        : m_assembly(ExchangeHost::get_instance().get_assembly_name()), m_delegate_class(delegate_class) {}

    // Binds one member into its slot; on failure records the text, marks the
    // host not valid and returns false, so the caller stops binding.
    template <typename F>
    bool set_method_ptr(const char* member, F& slot) {
        int32_t status = HostEnvironment::instance().try_create_delegate(m_assembly, m_delegate_class, member,
                                                                        reinterpret_cast<void**>(&slot));
        if (status == 0) return true;
        m_error = missing_method_error_message(m_assembly, m_delegate_class, member, status);
        m_not_valid = true;
        return false;
    }

    const char* m_assembly;
    bool m_not_valid = false;
    std::string m_error;
    const char* m_delegate_class;
};

// The head of every generated host class: the process-wide instance, built
// and bound on first use. After that, taking it is one acquire load inline
// at the call site; only the first use goes through the thread-safe
// construction of the function-local static.
template <class Host>
class PyHostClass : public PyHostClassBase {
public:
    static const Host& get_instance() {
        const Host* host = s_instance.load(std::memory_order_acquire);
        return host ? *host : first_instance();
    }

protected:
    using PyHostClassBase::PyHostClassBase;

    // Binds the entry points in binding order; the first member the assembly
    // lacks stops the binding (the host is then not valid).
    template <typename... Slots>
    void bind(const char* const* names, Slots&... slots) {
        size_t i = 0;
        (void)(set_method_ptr(names[i++], slots) && ...);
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
