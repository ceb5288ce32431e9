// Custom XML parts: the collection's add member puts a new part of what it
// was given into the collection and answers its position, and a part is
// found by its identifier.
#include <string>

#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_markup.h"

using namespace standin;

namespace {

int32_t add_part(ClrHandle self, const PyBytesArg* data, const PyBytesArg* schema) {
    return append_new_element(self, api::Markup::CustomXmlPart::name, [&](ClrObject& part) {
        set_bytes(&part, kept<api::Markup::CustomXmlPart::get_Data>, data);
        set_bytes(&part, kept<api::Markup::CustomXmlPart::get_SchemaData>, schema);
    });
}

// The first part with that identifier, or null.
ClrHandle select_by_id(ClrHandle self, const PyStringArg* id) {
    auto list = element_list_of(self);
    if (!list) return nullptr;
    auto wanted = text_of(id);
    std::u16string key = wanted ? to_utf16(*wanted) : std::u16string(), text;
    for (int32_t i = 0; i < list->count(); ++i) {
        ClrHandle part = list->handle_at(i);
        bool has = part && get_text(object_of(part), kept<api::Markup::CustomXmlPart::get_ID>, text);
        if (has && wanted && text == key) return part;
        free_handle(part);
    }
    return nullptr;
}

const std::vector<Behaviour> kEntries = {
    logged<api::Markup::CustomXmlPartCollection::Add_000, add_part>(),
    logged<api::Markup::CustomXmlPartCollection::SelectByID_000, select_by_id>(),
};

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = kEntries;
        Lists<api::Markup::CustomXmlPartCollection>::add_to(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
