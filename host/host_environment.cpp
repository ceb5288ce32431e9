#include "host_environment.h"

#include <cstdio>

#include "pal.h"
#include "trace.h"

extern "C" {
const char* ZorvexDomainName = "ZorvexCLRHostDomain";
const char* HostNotReady = "CLR Host is not ready";
}

namespace {

std::string embedding_library_name(bool debug) {
    return std::string(debug ? "libzorvex.tavolin.debug" : "libzorvex.tavolin") + pal::kLibrarySuffix;
}

// Status returned by try_create_delegate when the library gave no binder.
constexpr int32_t kNoDelegateBinder = -1;

}  // namespace

CoreClrInitException::CoreClrInitException(int32_t status, const std::string& exe_path,
                                           const char* domain_name, int count, const char** keys,
                                           const char** values) {
    char hex[16];
    snprintf(hex, sizeof hex, "%x", static_cast<uint32_t>(status));
    m_message = std::string("coreclr_initialize failed (0x") + hex + ")";
    m_message += std::string(" [<APP_DOMAIN_NAME>='") + domain_name + "',<HOST_EXE_PATH>='" + exe_path + "'";
    for (int i = 0; i < count; ++i) m_message += std::string(",<") + keys[i] + ">='" + values[i] + "'";
    m_message += "]";
}

HostEnvironment& HostEnvironment::instance(const char*, bool debug, const char* maker_prefix,
                                           const char*, const char* runtime_override,
                                           const char* assembly_override) {
    static HostEnvironment host;
    if (!host.m_library.is_loaded()) {
        trace::initialize();
        host.initialize(debug, maker_prefix, runtime_override, assembly_override);
        if (host.m_library.is_first_load())
            host.create_default_app_domain();
        else
            host.m_domain_ready = host.m_domain_state() != 0;
    }
    return host;
}

void HostEnvironment::complete_app_folders(std::vector<std::string>& folders,
                                           const std::string& runtime_folder) {
    for (const std::string& folder : folders)
        if (folder == runtime_folder) return;
    folders.push_back(runtime_folder);
}

void HostEnvironment::discover_folders(const std::string& maker_prefix, const char* runtime_override,
                                       const char* assembly_override) {
    m_exe_path = pal::get_entry_point_exe();
    std::string exe_folder = pal::path_get_directory(m_exe_path);
    std::string value;

    if (runtime_override) {
        m_runtime_folder = runtime_override;
    } else {
        m_runtime_folder = exe_folder;
        std::string found;
        if (pal::getenv(("NETCORE_WRAPPER_NETCORE_DIR_" + maker_prefix).c_str(), value) &&
            pal::get_major_netcore_path(value, embedding_library_name(false), found))
            m_runtime_folder = found;
    }
    trace::info("NETCORE_DIR: '%s'", m_runtime_folder.c_str());

    std::vector<std::string> folders;
    if (assembly_override)
        folders.push_back(assembly_override);
    else if (pal::getenv(("NETCORE_WRAPPER_ASSEMBLY_DIR_" + maker_prefix).c_str(), value))
        pal::get_app_folders(value, m_debug, folders);
    else
        folders.push_back(exe_folder);
    complete_app_folders(folders, m_runtime_folder);
    m_assembly_path = pal::join(folders, ':', false);
    trace::info("PRODUCT_ASSEMBLY_DIR: '%s'", m_assembly_path.c_str());
}

void HostEnvironment::initialize(bool debug, const char* maker_prefix, const char* runtime_override,
                                 const char* assembly_override) {
    trace::info("Initializing .NET Core host...");
    m_debug = debug;
    std::string library_name = embedding_library_name(debug);
    discover_folders(maker_prefix ? maker_prefix : "", runtime_override, assembly_override);

    std::string library_path = pal::build_path(m_runtime_folder, library_name);
    trace::verbose("Loading: '%s'", library_path.c_str());
    m_library = DynamicLibrary::load(library_path, library_name);
    trace::info("wrap dll loaded");
    m_library.set_can_free(false);

    m_initialize = m_library.get_symbol<initialize_fn>("tavolin_initialize");
    m_create_delegate = m_library.get_symbol<create_delegate_fn>("tavolin_create_delegate");
    m_shutdown = m_library.get_symbol<shutdown_fn>("tavolin_shutdown");
    m_domain_state = m_library.get_symbol<domain_state_fn>("tavolin_is_domain_initialized");

    if (m_library.is_first_load()) {
        auto load = m_library.get_symbol<load_fn>("tavolin_load");
        std::string runtime_path = pal::build_path(m_runtime_folder, std::string("libcoreclr") + pal::kLibrarySuffix);
        trace::verbose("Loading2: '%s'", runtime_path.c_str());
        if (load(runtime_path.c_str()) == 0) throw std::runtime_error("init tavolin");
    }
    trace::info(".NET Core host ready.");
}

bool HostEnvironment::create_default_app_domain() {
    if (m_domain_ready) return false;
    trace::info("Creating default AppDomain...");
    std::string app_paths = m_assembly_path, app_ni_paths = m_assembly_path, native_dirs = m_assembly_path;
    trace::verbose("APP_PATH: '%s'", app_paths.c_str());
    trace::verbose("APP_NI_PATHS: '%s'", app_ni_paths.c_str());
    trace::verbose("NATIVE_DLL_SEARCH_DIRECTORIES: '%s'", native_dirs.c_str());
    const char* keys[] = {"TRUSTED_PLATFORM_ASSEMBLIES", "APP_PATHS", "APP_NI_PATHS",
                          "NATIVE_DLL_SEARCH_DIRECTORIES", "AppDomainCompatSwitch"};
    const char* values[] = {"", app_paths.c_str(), app_ni_paths.c_str(), native_dirs.c_str(),
                            "UseLatestBehaviorWhenTFMNotSpecified"};
    std::string exe_path = m_exe_path;
    trace::verbose("HOST_EXE_PATH: '%s'", exe_path.c_str());
    int32_t status = m_initialize(exe_path.c_str(), ZorvexDomainName, 5, keys, values);
    if (status != 0) throw CoreClrInitException(status, exe_path, ZorvexDomainName, 5, keys, values);
    m_domain_ready = true;
    trace::info("Default AppDomain ready.");
    return true;
}

int32_t HostEnvironment::try_create_delegate(const char* assembly, const char* type_name,
                                             const char* method_name, void** out) const {
    if (!m_create_delegate) return kNoDelegateBinder;
    return m_create_delegate(assembly, type_name, method_name, out);
}

std::string HostEnvironment::get_libtavolin_name() const { return embedding_library_name(m_debug); }

void HostEnvironment::shutdown_runtime() {
    trace::info("Shutdowning .NET Core host...");
    int32_t status = m_shutdown();
    trace::info(".NET Core host is down: %d", status);
}

int32_t HostEnvironment::try_shutdown_default_app_domain() {
    if (!m_shutdown || !m_domain_ready) return -1;
    m_domain_ready = false;
    if (m_library.is_loaded() && m_library.is_first_load()) {
        shutdown_runtime();
        return 0;
    }
    return -1;
}

HostEnvironment::~HostEnvironment() { try_shutdown_default_app_domain(); }
