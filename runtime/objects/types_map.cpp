// The registry of wrapper types and the lookup of a .NET object's wrapper
// type by its runtime type.
#include "../../host/exchange_host.h"
#include "result_wrapping.h"
#include "../conversion/string_conversion.h"
#include "../conversion/utf8_units.h"

PyWrpTypesMap& PyWrpTypesMap::get_instance() {
    static PyWrpTypesMap map;
    return map;
}

PyWrpTypesMap::PyWrpTypesMap() {
    m_names.max_load_factor(1.0f);
    m_strong.max_load_factor(1.0f);
    m_weak.max_load_factor(1.0f);
}

void PyWrpTypesMap::add(const std::u16string& name, PyTypeObject* type) { m_names[name] = type; }

bool PyWrpTypesMap::find(const std::u16string& name, PyTypeObject** type) const {
    auto it = m_names.find(name);
    if (it == m_names.end()) return false;
    *type = it->second;
    return true;
}

bool PyWrpTypesMap::find(int64_t type_id, PyTypeObject** type) {
    std::lock_guard<std::mutex> lock(m_strong_mutex);
    auto it = m_strong.find(type_id);
    if (it == m_strong.end()) return false;
    *type = it->second;
    return true;
}

void PyWrpTypesMap::add(int64_t type_id, PyTypeObject* type) {
    std::lock_guard<std::mutex> lock(m_strong_mutex);
    m_strong[type_id] = type;
}

bool PyWrpTypesMap::find_weak(int64_t type_id, PyTypeObject** type) {
    std::lock_guard<std::mutex> lock(m_weak_mutex);
    auto it = m_weak.find(type_id);
    if (it == m_weak.end()) return false;
    *type = it->second;
    return true;
}

void PyWrpTypesMap::add_weak(int64_t type_id, PyTypeObject* type) {
    std::lock_guard<std::mutex> lock(m_weak_mutex);
    m_weak[type_id] = type;
}

void PyWrpTypesMap::reserve(size_t count) {
    m_names.reserve(count);
    std::lock_guard<std::mutex> lock(m_strong_mutex);
    m_strong.reserve(count);
}

namespace {

// Found: true with *type the registered type or null. False when .NET
// raised while naming the type (the error is pending): nothing to cache.
bool type_by_runtime_name(ClrHandle handle, PyTypeObject** type) {
    *type = nullptr;
    ShlU16String* name = ExchangeHost::get_instance().get_type_name(handle);
    if (name) {
        std::u16string key(name->units, name->units + name->length);
        fn_free_u16_buffer(name);
        PyWrpTypesMap::get_instance().find(key, type);
    }
    if (PyErr_Occurred()) {
        *type = nullptr;
        return false;
    }
    return true;
}

}  // namespace

void fn_register_wrapper_type(const char* dotnet_name, PyTypeObject* type) {
    PyWrpTypesMap::get_instance().add(fn_utf16_of_utf8(dotnet_name), type);
}

PyTypeObject* get_py_type_object_by_obj(ClrHandle handle, int64_t type_id) {
    PyWrpTypesMap& map = PyWrpTypesMap::get_instance();
    PyTypeObject* type = nullptr;
    if (map.find(type_id, &type)) return type;
    if (!type_by_runtime_name(handle, &type) || !type) return nullptr;
    map.add(type_id, type);
    return type;
}

PyTypeObject* get_py_type_weak_object_by_arg(const PyObjectOutArg* arg) {
    PyWrpTypesMap& map = PyWrpTypesMap::get_instance();
    PyTypeObject* type = nullptr;
    if (map.find_weak(arg->type_id, &type)) return type;
    if (!type_by_runtime_name(arg->handle, &type)) return nullptr;
    map.add_weak(arg->type_id, type);
    return type;
}
