// The small platform layer of the .NET host: paths, files, environment,
// the running executable, shared libraries and formatted output.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

namespace pal {

using string_t = std::string;

// Shared-library file names follow the platform's own suffix.
#if defined(__APPLE__)
constexpr const char* kLibrarySuffix = ".dylib";
#else
constexpr const char* kLibrarySuffix = ".so";
#endif

string_t get_entry_point_exe();
string_t path_get_directory(const string_t& path);
bool getenv(const char* name, string_t& out);
int to_int(const string_t& text);
bool is_file_exists(const string_t& path);
void path_append(string_t& path, const string_t& part);
bool path_is_relative(const string_t& path);
string_t join(const std::vector<string_t>& items, char separator, bool unique);
string_t join_unique(const std::vector<string_t>& items, char separator);
string_t join_to_full_path(const string_t& base, const std::vector<string_t>& items, char separator);
bool get_major_netcore_path(const string_t& root, const string_t& library, string_t& out);
void get_app_folders(const string_t& root, bool debug, std::vector<string_t>& out);

template <typename... Parts>
string_t build_path(string_t base, const Parts&... parts) {
    (path_append(base, string_t(parts)), ...);
    return base;
}

// Shared libraries. A path without a folder part is refused: handing a bare
// file name to the loader would search the system's library path.
void* load_library(const string_t& path);
bool get_module(const string_t& path, void*& out);
void* get_symbol(void* handle, const char* name);
void free_library(void* handle);

void out_vprintf(const char* format, va_list args);
void err_vprintf(const char* format, va_list args);

}  // namespace pal

// Parsing of runtime folder names: "netcore<major>.<minor>".
struct NetcoreVersion {
    int32_t major = 0;
    int32_t minor = 0;
    bool operator<(const NetcoreVersion& other) const {
        return major != other.major ? major < other.major : minor < other.minor;
    }
};

struct NetcoreFolder {
    NetcoreVersion version;
    std::string name;
    bool operator<(const NetcoreFolder& other) const { return version < other.version; }
};

bool try_parse(const std::string& name, NetcoreVersion& out);
bool split(const std::string& text, std::pair<std::string, std::string>& out);
bool try_parse_int(const std::string& text, int32_t& out);
std::string cxxaw_substr(const std::string& text, size_t start, size_t length = std::string::npos);
bool cxxaw_isdigitstr(const std::string& text);
