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

#include "interop_python.h"
#include "list_members.h"

using namespace standin;

namespace {

#define ZVX_CONNECTIONS "WrpNs_Zorvex.WrpNs_Velto.WrpNs_ExternalConnections."
#define ZVX_QUERIES "WrpNs_Zorvex.WrpNs_Velto.WrpNs_QueryTables."
#define ZVX_MODELS "WrpNs_Zorvex.WrpNs_Velto.WrpNs_DataModels."
constexpr char kConnections[] = ZVX_CONNECTIONS "WrpCs_External_48E8B482";
constexpr char kParameters[] = ZVX_CONNECTIONS "WrpCs_Connecti_A498CB35";
constexpr char kParameter[] = ZVX_CONNECTIONS "WrpCs_Connecti_DA848F13";
constexpr char kConnection[] = ZVX_CONNECTIONS "WrpCs_External_06494B91";
constexpr char kDBConnection[] = ZVX_CONNECTIONS "WrpCs_DBConnec_853E5642";
constexpr char kModelConnection[] = ZVX_CONNECTIONS "WrpCs_DataMode_6CFB1606";
constexpr char kWebConnection[] = ZVX_CONNECTIONS "WrpCs_WebQuery_594B7951";
constexpr char kFormulas[] = ZVX_QUERIES "WrpCs_PowerQue_07EC6EC8";
constexpr char kFormulaItems[] = ZVX_QUERIES "WrpCs_PowerQue_0AC4475E";
constexpr char kFormulaParameters[] = ZVX_QUERIES "WrpCs_PowerQue_7E1B1D45";
constexpr char kFormula[] = ZVX_QUERIES "WrpCs_PowerQue_D9DEC3E6";
constexpr char kFunction[] = ZVX_QUERIES "WrpCs_PowerQue_53AC5820";
constexpr char kParameterFormula[] = ZVX_QUERIES "WrpCs_PowerQue_1006B1DC";
constexpr char kRelationships[] = ZVX_MODELS "WrpCs_DataMode_54D376DB";
constexpr char kTables[] = ZVX_MODELS "WrpCs_DataMode_CE1A228E";
#undef ZVX_CONNECTIONS
#undef ZVX_QUERIES
#undef ZVX_MODELS

// ---- the kind of a connection or formula ----------------------------------------------
// A .NET class and the enumeration value that names it; an object of any
// other class answers what was put into the property.
struct Kind {
    const char* type_name;
    int32_t value;
};
constexpr Kind kConnectionKinds[] = {
    {"Zorvex.Velto.ExternalConnections.DBConnection", 0},
    {"Zorvex.Velto.ExternalConnections.WebQueryConnection", 1},
    {"Zorvex.Velto.ExternalConnections.DataModelConnection", 3},
};
constexpr Kind kFormulaKinds[] = {
    {"Zorvex.Velto.QueryTables.PowerQueryFormulaFunction", 1},
    {"Zorvex.Velto.QueryTables.PowerQueryFormulaParameter", 2},
};
constexpr char kClassType[] = "ClassType";
constexpr char kType[] = "Type";

template <const char* Delegate, const char* Property, const Kind* Kinds, size_t N>
int32_t kind_of(ClrHandle self) {
    static const std::string member = std::string("get_") + Property;
    if (announce(Delegate, member.c_str(), self)) return 0;
    ClrObject* object = require_object(self);
    if (!object) return 0;
    for (size_t i = 0; i < N; ++i)
        if (object->type_name == Kinds[i].type_name) return Kinds[i].value;
    return static_cast<int32_t>(get_int(object, Property));
}
template <const char* Delegate>
MemberEntry connection_kind() {
    return {Delegate, "get_ClassType",
            reinterpret_cast<void*>(kind_of<Delegate, kClassType, kConnectionKinds, std::size(kConnectionKinds)>)};
}
template <const char* Delegate>
MemberEntry formula_kind() {
    return {Delegate, "get_Type", reinterpret_cast<void*>(kind_of<Delegate, kType, kFormulaKinds, std::size(kFormulaKinds)>)};
}

// ---- a connection by its id -----------------------------------------------------------
// The first connection whose ConnectionId is `id`, or null: an unknown id is
// no error.
ClrHandle connection_by_id(ClrHandle self, int32_t id) {
    return Lists<kConnections>::over("call_000_GetExternalConnectionById", self, [&](ElementList& list) -> ClrHandle {
        for (int32_t i = 0; i < list.count(); ++i) {
            ClrHandle element = list.handle_at(i);
            ClrObject* object = object_of(element);
            if (object && get_int(object, "ConnectionId") == id) return element;
            free_handle(element);
        }
        return ClrHandle();
    }, id);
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

void set_value(ClrHandle self, const VariantArg* value) {
    if (announce(kParameter, "set_Value", self, value)) return;
    ClrObject* parameter = require_object(self);
    if (!parameter) return;
    bool dotnet = value && (value->kind == 1 || value->kind == 2) && object_of(value->value);
    VariantArg python = dotnet || !value ? VariantArg{0, 0, nullptr} : *value;
    set_object(parameter, "Value", &python);
    std::lock_guard<std::mutex> lock(held().mutex);
    if (!dotnet) {
        held().by_parameter.erase(parameter->id);
        return;
    }
    ClrObject* object = object_of(value->value);
    held().by_parameter[parameter->id] = {object->id, object->type_name};
}
ClrPyObject get_value(ClrHandle self) {
    if (announce(kParameter, "get_Value", self)) return nullptr;
    ClrObject* parameter = require_object(self);
    if (!parameter) return nullptr;
    std::pair<uint64_t, std::string> kept;
    {
        std::lock_guard<std::mutex> lock(held().mutex);
        auto it = held().by_parameter.find(parameter->id);
        if (it == held().by_parameter.end()) return get_object(parameter, "Value");
        kept = it->second;
    }
    return wrap_handle(handle_to(kept.first, kept.second));
}

// ---- texts that carry credentials ------------------------------------------------------
// A property and its setter's entry point.
struct Secret {
    const char* property;
    const char* setter;
};
constexpr Secret kConnectionString{"ConnectionString", "set_ConnectionString"};
constexpr Secret kSSOId{"SSOId", "set_SSOId"};

template <const char* Delegate, const Secret& Text>
void set_secret(ClrHandle self, const PyStringArg* value) {
    if (announce(Delegate, Text.setter, self, as_secret(value))) return;
    ClrObject* object = require_object(self);
    if (!object) return;
    set_string(object, Text.property, value);
}
template <const char* Delegate, const Secret& Text>
MemberEntry secret_setter() {
    return {Delegate, Text.setter, reinterpret_cast<void*>(set_secret<Delegate, Text>)};
}

template <const char* Delegate>
void add_list_members(std::vector<MemberEntry>& entries) {
    Lists<Delegate>::add_to(entries);
    Lists<Delegate>::add_capacity_to(entries);
}

struct Registrar {
    Registrar() {
        std::vector<MemberEntry> entries = {
            {kConnections, "call_000_GetExternalConnectionById", reinterpret_cast<void*>(connection_by_id)},
            {kParameter, "set_Value", reinterpret_cast<void*>(set_value)},
            {kParameter, "get_Value", reinterpret_cast<void*>(get_value)},
            connection_kind<kConnection>(),
            connection_kind<kDBConnection>(),
            connection_kind<kModelConnection>(),
            connection_kind<kWebConnection>(),
            formula_kind<kFormula>(),
            formula_kind<kFunction>(),
            formula_kind<kParameterFormula>(),
            secret_setter<kConnection, kConnectionString>(),
            secret_setter<kConnection, kSSOId>(),
            secret_setter<kDBConnection, kConnectionString>(),
            secret_setter<kModelConnection, kConnectionString>(),
        };
        add_list_members<kConnections>(entries);
        add_list_members<kParameters>(entries);
        add_list_members<kFormulas>(entries);
        add_list_members<kFormulaItems>(entries);
        add_list_members<kFormulaParameters>(entries);
        add_list_members<kRelationships>(entries);
        add_list_members<kTables>(entries);
        static std::vector<MemberEntry> kept = std::move(entries);
        register_behaviour(kept.data(), kept.size());
    }
} g_registrar;

}  // namespace
