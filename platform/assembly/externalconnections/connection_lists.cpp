// The data connections, Power Query formulas and data model of a workbook:
// their collections copy, search and size themselves over the elements they
// hold, a connection is found by its id, and a connection or formula
// reports the kind of the .NET object it is, whichever class the module
// wraps it as. A connection parameter's value may be a .NET object, which
// reads back as its own wrapper. Connection strings and single sign-on ids
// often carry credentials: the call log shows only whether one was given.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../interop/python_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_datamodels.h"
#include "keys/zorvex_velto_externalconnections.h"
#include "keys/zorvex_velto_querytables.h"

using namespace standin;

namespace {

namespace connections = api::ExternalConnections;
namespace queries = api::QueryTables;
namespace models = api::DataModels;

// ---- the kind of a connection or formula ----------------------------------------------
// A .NET class and the enumeration value that names it; an object of any
// other class answers what was put into the property.
struct Kind {
    const char* type_name;
    int32_t value;
};
constexpr Kind kConnectionKinds[] = {
    {api::ExternalConnections::DBConnection::name, 0},
    {api::ExternalConnections::WebQueryConnection::name, 1},
    {api::ExternalConnections::DataModelConnection::name, 3},
};
constexpr Kind kFormulaKinds[] = {
    {api::QueryTables::PowerQueryFormulaFunction::name, 1},
    {api::QueryTables::PowerQueryFormulaParameter::name, 2},
};
// `Key` is the getter of the kind's property.
template <class Key, const Kind* Kinds, size_t N>
int32_t kind_of(ClrObject* object) {
    for (size_t i = 0; i < N; ++i)
        if (object->type_name == Kinds[i].type_name) return Kinds[i].value;
    return static_cast<int32_t>(get_int(object, kept<Key>));
}
template <class T>
Behaviour connection_kind() {
    using Key = typename T::get_ClassType;
    return logged<Key, kind_of<Key, kConnectionKinds, std::size(kConnectionKinds)>>();
}
template <class T>
Behaviour formula_kind() {
    using Key = typename T::get_Type;
    return logged<Key, kind_of<Key, kFormulaKinds, std::size(kFormulaKinds)>>();
}

// ---- a connection by its id -----------------------------------------------------------
// The first connection whose ConnectionId is `id`, or null: an unknown id is
// no error.
ClrHandle connection_by_id(ClrObject* self, int32_t id) {
    return Lists<connections::ExternalConnectionCollection>::elements(self, [&](ElementList& list) -> ClrHandle {
        for (int32_t i = 0; i < list.count(); ++i) {
            ClrHandle element = list.handle_at(i);
            ClrObject* object = object_of(element);
            if (object && get_int(object, kept<connections::ExternalConnection::get_ConnectionId>) == id) return element;
            free_handle(element);
        }
        return ClrHandle();
    });
}

// ---- a parameter's value ---------------------------------------------------------------
// The .NET object a parameter holds as its value, by the parameter's identity;
// Python values are kept by the generic store.
struct HeldObjects {
    std::mutex mutex;
    std::map<uint64_t, std::pair<uint64_t, std::string>> by_parameter;
};
HeldObjects& held() {
    static HeldObjects* objects = new HeldObjects;  // outlives every handle
    return *objects;
}

void set_value(ClrObject* parameter, const VariantArg* value) {
    bool dotnet = value && (value->kind == 1 || value->kind == 2) && object_of(value->value);
    VariantArg python = dotnet || !value ? VariantArg{0, 0, nullptr} : *value;
    set_object(parameter, kept<connections::ConnectionParameter::get_Value>, &python);
    std::lock_guard<std::mutex> lock(held().mutex);
    if (!dotnet) {
        held().by_parameter.erase(parameter->id);
        return;
    }
    ClrObject* object = object_of(value->value);
    held().by_parameter[parameter->id] = {object->id, object->type_name};
}
ClrPyObject get_value(ClrObject* parameter) {
    std::pair<uint64_t, std::string> object;
    {
        std::lock_guard<std::mutex> lock(held().mutex);
        auto it = held().by_parameter.find(parameter->id);
        if (it == held().by_parameter.end()) return get_object(parameter, kept<connections::ConnectionParameter::get_Value>);
        object = it->second;
    }
    return wrap_handle(handle_to(object.first, object.second));
}

// ---- texts that carry credentials ------------------------------------------------------
template <class Key>
void set_secret(ClrHandle self, const PyStringArg* value) {
    if (announce(Key::owner::delegate, Key::member, self, as_secret(value))) return;
    ClrObject* object = require_object(self);
    if (!object) return;
    set_string(object, kept<Key>, value);
}
template <class Key>
Behaviour secret_setter() {
    return override<Key>(set_secret<Key>);
}

template <class T>
void add_list_members(std::vector<Behaviour>& entries) {
    Lists<T>::add_to(entries);
    Lists<T>::add_capacity_to(entries);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<connections::ExternalConnectionCollection::GetExternalConnectionById_000, connection_by_id>(),
            logged<connections::ConnectionParameter::set_Value, set_value>(),
            logged<connections::ConnectionParameter::get_Value, get_value>(),
            connection_kind<connections::ExternalConnection>(),
            connection_kind<connections::DBConnection>(),
            connection_kind<connections::DataModelConnection>(),
            connection_kind<connections::WebQueryConnection>(),
            formula_kind<queries::PowerQueryFormula>(),
            formula_kind<queries::PowerQueryFormulaFunction>(),
            formula_kind<queries::PowerQueryFormulaParameter>(),
            secret_setter<connections::ExternalConnection::set_ConnectionString>(),
            secret_setter<connections::ExternalConnection::set_SSOId>(),
            secret_setter<connections::DBConnection::set_ConnectionString>(),
            secret_setter<connections::DataModelConnection::set_ConnectionString>(),
        };
        add_list_members<connections::ExternalConnectionCollection>(entries);
        add_list_members<connections::ConnectionParameterCollection>(entries);
        add_list_members<queries::PowerQueryFormulaCollection>(entries);
        add_list_members<queries::PowerQueryFormulaItemCollection>(entries);
        add_list_members<queries::PowerQueryFormulaParameterCollection>(entries);
        add_list_members<models::DataModelRelationshipCollection>(entries);
        add_list_members<models::DataModelTableCollection>(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
