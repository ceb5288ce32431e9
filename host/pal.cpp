#include "pal.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace pal {

namespace {
constexpr size_t kExePathBuffer = 1024;

// Asks the system for the executable's path; false when it does not fit.
bool read_exe_path(char (&buffer)[kExePathBuffer]) {
#if defined(__APPLE__)
    uint32_t size = kExePathBuffer;
    return _NSGetExecutablePath(buffer, &size) == 0;
#else
    ssize_t n = readlink("/proc/self/exe", buffer, kExePathBuffer);
    if (n < 0 || static_cast<size_t>(n) >= kExePathBuffer) return false;
    buffer[n] = '\0';
    return true;
#endif
}
}  // namespace

string_t get_entry_point_exe() {
    char buffer[kExePathBuffer] = {};
    if (!read_exe_path(buffer)) return string_t();
    char* resolved = realpath(buffer, nullptr);
    if (resolved) {
        std::strncpy(buffer, resolved, kExePathBuffer - 1);
        buffer[kExePathBuffer - 1] = '\0';
        free(resolved);
    }
    return string_t(buffer);
}

string_t path_get_directory(const string_t& path) {
    size_t pos = path.rfind('/');
    if (pos == string_t::npos || pos == 0) return string_t();
    return path.substr(0, pos);
}

bool getenv(const char* name, string_t& out) {
    const char* value = ::getenv(name);
    if (!value) {
        out.clear();
        return false;
    }
    out = value;
    return !out.empty();
}

int to_int(const string_t& text) { return atoi(text.c_str()); }

bool is_file_exists(const string_t& path) {
    std::ifstream stream(path);
    return stream.is_open();
}

void path_append(string_t& path, const string_t& part) {
    if (path.empty()) {
        path = part;
        return;
    }
    path += '/';
    path += part;
}

bool path_is_relative(const string_t& path) { return path.empty() || path[0] != '/'; }

string_t join(const std::vector<string_t>& items, char separator, bool unique) {
    string_t result;
    std::vector<const string_t*> written;
    for (const string_t& item : items) {
        if (unique) {
            bool seen = false;
            for (const string_t* w : written) seen = seen || *w == item;
            if (seen) continue;
        }
        if (!written.empty()) result += separator;
        result += item;
        written.push_back(&item);
    }
    return result;
}

string_t join_unique(const std::vector<string_t>& items, char separator) {
    return join(items, separator, true);
}

string_t join_to_full_path(const string_t& base, const std::vector<string_t>& items, char separator) {
    string_t result;
    for (const string_t& item : items) {
        result += path_is_relative(item) ? build_path(base, item) : item;
        result += separator;
    }
    size_t end = result.find_last_not_of(separator);
    if (end != string_t::npos) result.erase(end + 1);
    return result;
}

void* load_library(const string_t& path) {
    if (path.find('/') == string_t::npos) return nullptr;
    return dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

bool get_module(const string_t& path, void*& out) {
    if (path.find('/') == string_t::npos) return false;
    out = dlopen(path.c_str(), RTLD_NOLOAD | RTLD_NOW);
    return out != nullptr;
}

void* get_symbol(void* handle, const char* name) { return dlsym(handle, name); }

void free_library(void* handle) { dlclose(handle); }

namespace {
void write_line(FILE* stream, const char* format, va_list args) {
    char stack[512];
    va_list copy;
    va_copy(copy, args);
    int n = vsnprintf(stack, sizeof stack, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string line;
    if (static_cast<size_t>(n) < sizeof stack) {
        line.assign(stack, n);
    } else {
        line.resize(n + 1);
        vsnprintf(&line[0], line.size(), format, args);
        line.resize(n);
    }
    line += "\r\n";
    fwrite(line.data(), 1, line.size(), stream);
    fflush(stream);
}
}  // namespace

void out_vprintf(const char* format, va_list args) { write_line(stdout, format, args); }
void err_vprintf(const char* format, va_list args) { write_line(stderr, format, args); }

}  // namespace pal
