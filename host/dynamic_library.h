// Owner of one shared-library handle.
#pragma once

#include <stdexcept>
#include <string>

class DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    ~DynamicLibrary();

    // Opens the library, or throws "DynamicLibrary::load".
    static DynamicLibrary load(const std::string& path, const std::string& name);
    // Adopts an already loaded library or opens it; true on success.
    static bool try_load(const std::string& path, const std::string& name, DynamicLibrary& library);

    template <typename F>
    F get_symbol(const char* name) const {
        return reinterpret_cast<F>(get_raw_symbol(name));
    }

    void set_can_free(bool can_free) { m_can_free = can_free; }
    bool is_first_load() const { return m_first_load; }
    bool is_loaded() const { return m_handle != nullptr; }
    bool free();

private:
    void* get_raw_symbol(const char* name) const;
    void close();

    bool m_can_free = true;
    void* m_handle = nullptr;
    bool m_first_load = false;
};
