// The stand-in CoreCLR embedding library. It loads the stand-in runtime,
// keeps the AppDomain properties, and binds entry points by finding the
// host assembly's native library through APP_PATHS.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#define TAVOLIN_API extern "C" __attribute__((visibility("default")))

namespace {

#if defined(__APPLE__)
constexpr const char* kLibrarySuffix = ".dylib";
#else
constexpr const char* kLibrarySuffix = ".so";
#endif

constexpr int32_t kDomainNotInitialized = -2147418113;
constexpr int32_t kAssemblyNotFound = -2147024894;
constexpr int32_t kNoResolver = -2146234304;

using resolve_fn = int32_t (*)(const char*, const char*, void**);

struct Domain {
    std::mutex mutex;
    bool initialized = false;
    void* runtime = nullptr;
    std::string exe_path;
    std::string name;
    std::map<std::string, std::string> properties;
    std::map<std::string, void*> assemblies;  // name -> native library
};

// Never destroyed: the module shuts the runtime down from its own exit-time
// destructor, which may run after this library's statics are gone.
Domain& domain() {
    static Domain* d = new Domain;
    return *d;
}

std::vector<std::string> split_paths(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The assembly's native library, opened from the first APP_PATHS folder that has it.
void* find_assembly(Domain& d, const std::string& assembly) {
    auto it = d.assemblies.find(assembly);
    if (it != d.assemblies.end()) return it->second;
    for (const std::string& folder : split_paths(d.properties["APP_PATHS"])) {
        std::string path = folder + "/" + assembly + kLibrarySuffix;
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) {
            d.assemblies[assembly] = handle;
            return handle;
        }
    }
    return nullptr;
}

[[maybe_unused]] void log_shutdown() {
    const char* path = std::getenv("ZVX_STANDIN_SHUTDOWN_LOG");
    if (!path || !*path) return;
    if (FILE* file = std::fopen(path, "a")) {
        std::fputs("tavolin_shutdown\n", file);
        std::fclose(file);
    }
}

}  // namespace

TAVOLIN_API int32_t tavolin_load(const char* runtime_path) {
    if (std::getenv("ZVX_STANDIN_FAIL_LOAD")) return 0;
    Domain& d = domain();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.runtime) d.runtime = dlopen(runtime_path, RTLD_NOW | RTLD_GLOBAL);
    return d.runtime ? 1 : 0;
}

TAVOLIN_API int32_t tavolin_initialize(const char* exe_path, const char* domain_name, int32_t count,
                                       const char** keys, const char** values) {
    if (const char* status = std::getenv("ZVX_STANDIN_FAIL_INIT")) return static_cast<int32_t>(std::strtol(status, nullptr, 10));
    Domain& d = domain();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.runtime) return kDomainNotInitialized;
    d.exe_path = exe_path;
    d.name = domain_name;
    for (int32_t i = 0; i < count; ++i) d.properties[keys[i]] = values[i];
    d.initialized = true;
    return 0;
}

TAVOLIN_API int32_t tavolin_create_delegate(const char* assembly, const char* type_name, const char* member,
                                            void** out) {
    Domain& d = domain();
    void* library;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        if (!d.initialized) return kDomainNotInitialized;
        library = find_assembly(d, assembly);
    }
    if (!library) return kAssemblyNotFound;
    auto resolve = reinterpret_cast<resolve_fn>(dlsym(library, "standin_resolve_member"));
    if (!resolve) return kNoResolver;
    return resolve(type_name, member, out);
}

#ifndef TAVOLIN_OMIT_SHUTDOWN
TAVOLIN_API int32_t tavolin_shutdown() {
    log_shutdown();
    Domain& d = domain();
    std::vector<void*> libraries;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        for (auto& entry : d.assemblies) libraries.push_back(entry.second);
        d.initialized = false;
    }
    for (void* library : libraries)
        if (auto finalize = reinterpret_cast<void (*)()>(dlsym(library, "standin_shutdown"))) finalize();
    return 0;
}
#endif

TAVOLIN_API int32_t tavolin_is_domain_initialized() {
    Domain& d = domain();
    std::lock_guard<std::mutex> lock(d.mutex);
    return d.initialized ? 1 : 0;
}
