#include "dynamic_library.h"

#include "pal.h"
#include "trace.h"

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(other.m_handle), m_first_load(other.m_first_load) {
    other.m_handle = nullptr;
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        close();
        m_handle = other.m_handle;
        m_first_load = other.m_first_load;
        other.m_handle = nullptr;
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() { close(); }

void DynamicLibrary::close() {
    if (m_handle && m_can_free) pal::free_library(m_handle);
    if (m_can_free) m_handle = nullptr;
}

bool DynamicLibrary::free() {
    bool held = m_handle != nullptr;
    close();
    return held;
}

DynamicLibrary DynamicLibrary::load(const std::string& path, const std::string& name) {
    DynamicLibrary library;
    if (!try_load(path, name, library)) throw std::runtime_error("DynamicLibrary::load");
    return library;
}

bool DynamicLibrary::try_load(const std::string& path, const std::string&, DynamicLibrary& library) {
    if (library.m_handle && library.m_can_free) {
        pal::free_library(library.m_handle);
        library.m_handle = nullptr;
    }
    trace::info("Try get module...");
    void* existing = nullptr;
    if (pal::get_module(path, existing)) {
        library.m_handle = existing;
        trace::info("Using existed module...");
        return true;
    }
    trace::info("No existed module...");
    if (void* handle = pal::load_library(path)) {
        library.m_handle = handle;
        library.m_first_load = true;
        return true;
    }
    trace::info("No module...");
    trace::verbose("No: '%s'", path.c_str());
    return false;
}

void* DynamicLibrary::get_raw_symbol(const char* name) const {
    if (!m_handle) throw std::logic_error("Library was not opened!");
    void* symbol = pal::get_symbol(m_handle, name);
    if (!symbol) throw std::runtime_error(std::string("No such symbol: ") + name);
    return symbol;
}
