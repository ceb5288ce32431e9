// The lists of a workbook's web extensions add new elements, the property
// list by name and value, and remove properties by name; all of them search
// and copy what they hold.
#include "../adapter/engine_objects.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_webextensions.h"

using namespace standin;

namespace {

template <const char* Element>
int32_t add_plain(ClrHandle self) {
    return append_new_element(self, Element, [](ClrObject&) {});
}
constexpr const char* kExtension = api::WebExtensions::WebExtension::name;
constexpr const char* kTaskPane = api::WebExtensions::WebExtensionTaskPane::name;
constexpr const char* kBinding = api::WebExtensions::WebExtensionBinding::name;
constexpr const char* kWebReference = api::WebExtensions::WebExtensionReference::name;

int32_t add_video_player(ClrHandle self, const PyStringArg*, bool, int32_t, int32_t) { return add_plain<kExtension>(self); }
int32_t add_property(ClrHandle self, const PyStringArg* name, const PyStringArg* value) {
    return append_new_element(self, api::WebExtensions::WebExtensionProperty::name, [&](ClrObject& property) {
        set_string(&property, kept<api::WebExtensions::WebExtensionProperty::get_Name>, name);
        set_string(&property, kept<api::WebExtensions::WebExtensionProperty::get_Value>, value);
    });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::WebExtensions::WebExtensionCollection::Add_000, add_plain<kExtension>>(),
            logged<api::WebExtensions::WebExtensionCollection::AddWebVideoPlayer_000, add_video_player>(),
            logged<api::WebExtensions::WebExtensionTaskPaneCollection::Add_000, add_plain<kTaskPane>>(),
            logged<api::WebExtensions::WebExtensionBindingCollection::Add_000, add_plain<kBinding>>(),
            logged<api::WebExtensions::WebExtensionReferenceCollection::Add_000, add_plain<kWebReference>>(),
            logged<api::WebExtensions::WebExtensionPropertyCollection::Add_000, add_property>(),
            logged<api::WebExtensions::WebExtensionPropertyCollection::RemoveAt_000, remove_named<api::WebExtensions::WebExtensionPropertyCollection::RemoveAt_000, api::WebExtensions::WebExtensionProperty::get_Name>>(),
        };
        Lists<api::WebExtensions::WebExtensionCollection>::add_to(entries);
        Lists<api::WebExtensions::WebExtensionTaskPaneCollection>::add_to(entries);
        Lists<api::WebExtensions::WebExtensionBindingCollection>::add_to(entries);
        Lists<api::WebExtensions::WebExtensionPropertyCollection>::add_to(entries);
        Lists<api::WebExtensions::WebExtensionReferenceCollection>::add_to(entries);
        register_behaviour(entries);
        // An extension belongs to its workbook's list, once.
        register_admission(api::WebExtensions::WebExtensionCollection::name, nullptr);
    }
} g_registrar;

}  // namespace
