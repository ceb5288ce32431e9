// The process-wide .NET host: folders, the embedding library, the default
// AppDomain and the binding of entry points by name.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "dynamic_library.h"

extern "C" {
extern const char* ZorvexDomainName;
extern const char* HostNotReady;
}

class CoreClrInitException : public std::exception {
public:
    CoreClrInitException(int32_t status, const std::string& exe_path, const char* domain_name,
                         int count, const char** keys, const char** values);
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class HostEnvironment {
public:
    using initialize_fn = int32_t (*)(const char*, const char*, int32_t, const char**, const char**);
    using create_delegate_fn = int32_t (*)(const char*, const char*, const char*, void**);
    using shutdown_fn = int32_t (*)();
    using domain_state_fn = int32_t (*)();
    using load_fn = int32_t (*)(const char*);

    // The singleton; the first call that finds no library loaded starts the host.
    static HostEnvironment& instance(const char* reserved1 = nullptr, bool debug = false,
                                     const char* maker_prefix = nullptr,
                                     const char* reserved2 = nullptr,
                                     const char* runtime_override = nullptr,
                                     const char* assembly_override = nullptr);

    int32_t try_create_delegate(const char* assembly, const char* type_name, const char* method_name,
                                void** out) const;
    bool create_default_app_domain();
    int32_t try_shutdown_default_app_domain();
    std::string get_libtavolin_name() const;
    bool is_domain_ready() const { return m_domain_ready; }

    HostEnvironment() = default;
    HostEnvironment(const HostEnvironment&) = delete;
    HostEnvironment& operator=(const HostEnvironment&) = delete;
    ~HostEnvironment();

    static void complete_app_folders(std::vector<std::string>& folders, const std::string& runtime_folder);

private:
    void initialize(bool debug, const char* maker_prefix, const char* runtime_override,
                    const char* assembly_override);
    void discover_folders(const std::string& maker_prefix, const char* runtime_override,
                          const char* assembly_override);
    void shutdown_runtime();

    std::string m_exe_path;
    std::string m_runtime_folder;
    std::string m_assembly_path;
    DynamicLibrary m_library;
    initialize_fn m_initialize = nullptr;
    create_delegate_fn m_create_delegate = nullptr;
    shutdown_fn m_shutdown = nullptr;
    domain_state_fn m_domain_state = nullptr;
    bool m_domain_ready = false;
    bool m_debug = false;
};
