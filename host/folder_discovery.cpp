// Finding the runtime folder and the assembly folders below their roots.
#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "pal.h"

namespace {

bool is_folder_entry(const dirent* entry) {
    if (entry->d_type != DT_DIR && entry->d_type != DT_LNK) return false;
    return std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0;
}

// root + "/" + name, without doubling a trailing separator.
std::string child_path(const std::string& root, const std::string& name) {
    std::string path = root;
    if (path.empty() || path.back() != '/') path += '/';
    return path + name;
}

}  // namespace

bool split(const std::string& text, std::pair<std::string, std::string>& out) {
    size_t dot = text.find('.');
    if (dot == std::string::npos || text.find('.', dot + 1) != std::string::npos) return false;
    out.first = text.substr(0, dot);
    out.second = text.substr(dot + 1);
    return true;
}

std::string cxxaw_substr(const std::string& text, size_t start, size_t length) {
    if (start >= text.size()) return std::string();
    std::string part = text.substr(start, length);
    size_t nul = part.find('\0');
    if (nul != std::string::npos) part.resize(nul);
    return part;
}

bool cxxaw_isdigitstr(const std::string& text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool try_parse_int(const std::string& text, int32_t& out) {
    if (!cxxaw_isdigitstr(text)) return false;
    long long value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
        if (value > INT32_MAX) return false;
    }
    out = static_cast<int32_t>(value);
    return true;
}

bool try_parse(const std::string& name, NetcoreVersion& out) {
    static const std::string prefix = "netcore";
    if (name.size() < prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    std::pair<std::string, std::string> parts;
    if (!split(cxxaw_substr(name, prefix.size()), parts)) return false;
    NetcoreVersion version;
    if (!try_parse_int(parts.first, version.major) || !try_parse_int(parts.second, version.minor))
        return false;
    out = version;
    return true;
}

namespace pal {

bool get_major_netcore_path(const string_t& root, const string_t& library, string_t& out) {
    DIR* dir = opendir(root.c_str());
    if (!dir) return false;
    std::vector<NetcoreFolder> folders;
    while (const dirent* entry = readdir(dir)) {
        NetcoreVersion version;
        if (is_folder_entry(entry) && try_parse(entry->d_name, version))
            folders.push_back(NetcoreFolder{version, entry->d_name});
    }
    closedir(dir);
    std::stable_sort(folders.begin(), folders.end());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        string_t candidate = child_path(root, it->name);
        if (is_file_exists(child_path(candidate, library))) {
            out = candidate;
            return true;
        }
    }
    return false;
}

void get_app_folders(const string_t& root, bool debug, std::vector<string_t>& out) {
    DIR* dir = opendir(root.c_str());
    if (!dir) return;
    while (const dirent* entry = readdir(dir)) {
        if (!is_folder_entry(entry)) continue;
        string_t path = child_path(root, entry->d_name);
        if (debug) {
            path = child_path(path, "debug");
            if (!is_file_exists(path)) continue;
        }
        if (std::strcmp(entry->d_name, "pycanvas") == 0)
            out.push_back(path);
        else
            out.insert(out.begin(), path);
    }
    closedir(dir);
}

}  // namespace pal
