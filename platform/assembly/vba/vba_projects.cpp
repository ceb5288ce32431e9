// A VBA project's protection, its modules and references hold real state. Protecting a project keeps
// its password, which validating compares against (no password and an
// empty one are alike, and protecting with either lifts the protection);
// the module and reference collections add modules and references of the
// kind each add member names, keep designer storages by name and remove
// modules by name, and a reference takes over the kind and texts of
// another. Both lists search and copy what they hold.
#include <optional>
#include <string>
#include <vector>

#include "../../engine/ascii_case.h"
#include "../adapter/engine_objects.h"
#include "../core/list_keys.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_vba.h"

using namespace standin;

namespace {

constexpr const char* kModule = api::Vba::VbaModule::name;
constexpr const char* kReference = api::Vba::VbaProjectReference::name;
// The password a project was protected with: the project describes none.
constexpr PrivateSlot kPassword("Password");
// VbaModuleType and VbaProjectReferenceType values.
constexpr int32_t kDocument = 1;
constexpr int32_t kDesigner = 3;
enum ReferenceKind : int32_t { kRegistered = 0, kControl = 1, kProjectReference = 2 };

std::u16string given_text(const PyStringArg* value) { return to_utf16(text_of(value).value_or("")); }
std::u16string kept_text(const ClrObject* object, const char* property) {
    std::u16string text;
    return get_text(object, property, text) ? text : std::u16string{};
}

// A workbook has macros while its project holds modules; reading it makes
// no project.
bool has_macro(ClrObject* book) {
    const uint64_t project = stored_child(book->id, kept<api::Workbook::get_VbaProject>);
    const uint64_t modules = project ? stored_child(project, kept<api::Vba::VbaProject::get_Modules>) : 0;
    std::unique_ptr<ElementList> list = modules ? element_list_of(modules, api::Vba::VbaModuleCollection::name) : nullptr;
    return list && list->count() > 0;
}

// ---- the project's protection ----------------------------------------------------------
void protect(ClrObject* project, bool locked_for_viewing, const PyStringArg* password) {
    bool on = !given_text(password).empty();
    set_string(project, kPassword, password);
    set_int(project, kept<api::Vba::VbaProject::get_IsProtected>, on);
    set_int(project, kept<api::Vba::VbaProject::get_IslockedForViewing>, on && locked_for_viewing);
}
bool validate_password(ClrObject* project, const PyStringArg* password) {
    return given_text(password) == kept_text(project, kPassword);
}

// ---- modules ------------------------------------------------------------------------------
// A module's name is its project's key, whatever its case: a second module
// of a name is refused. True when the name is free; false with the
// exception raised.
// The check of every road to a module's name: its add, a store into the
// list, a new name; the module `self` aside.
void check_module_name_free(const ElementList& list, const std::u16string& name, uint64_t self) {
    static const KeyIndex names = text_in_any_case(kept<api::Vba::VbaModule::get_Name>);
    if (!elements_named(list, names, name, self).empty())
        engine::fail(engine::exception_types::kArgument, "A module named '" + text_of(name) + "' is already in the project.");
}
bool module_name_free(ClrHandle self, const std::u16string& name) {
    return Lists<api::Vba::VbaModuleCollection>::elements(object_of(self), [&](ElementList& list) {
        check_module_name_free(list, name, 0);
        return true;
    });
}
void admit_module(const ElementList& list, uint64_t, const ClrObject& module, int32_t) {
    if (std::optional<std::u16string> name = stored_text(module.id, kept<api::Vba::VbaModule::get_Name>))
        check_module_name_free(list, *name, module.id);
}
// A module renamed keeps to its project's names as an added one does.
void rename_module(ClrObject* module, const PyStringArg* name) {
    answer_void([&] {
        if (std::unique_ptr<ElementList> list = element_list_of(holder_of(module->id), api::Vba::VbaModuleCollection::name))
            check_module_name_free(*list, given_text(name), module->id);
        set_string(module, kept<api::Vba::VbaModule::get_Name>, name);
    });
}

int32_t add_module(ClrHandle self, int32_t type, const PyStringArg* name, const PyStringArg* codes) {
    if (!module_name_free(self, given_text(name))) return 0;
    return append_new_element(self, kModule, [&](ClrObject& module) {
        set_int(&module, kept<api::Vba::VbaModule::get_Type>, type);
        set_string(&module, kept<api::Vba::VbaModule::get_Name>, name);
        if (codes) set_string(&module, kept<api::Vba::VbaModule::get_Codes>, codes);
    });
}
// A worksheet's document module takes the sheet's code name; a sheet
// without one takes its name as its code name.
int32_t add_for_sheet(ClrHandle self, ClrHandle sheet) {
    auto* object = dynamic_cast<SheetObject*>(object_of(sheet));
    if (!object) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'sheet')");
        return 0;
    }
    std::u16string name = kept_text(object, kept<api::Worksheet::get_CodeName>);
    if (name.empty()) name = to_utf16(object->sheet->name());
    if (!module_name_free(self, name)) return 0;
    PyStringArg text{static_cast<int32_t>(name.size()), 2, name.data()};
    set_string(object, kept<api::Worksheet::get_CodeName>, &text);
    return add_module(self, kDocument, &text, nullptr);
}
int32_t add_of_type(ClrHandle self, int32_t type, const PyStringArg* name) {
    return add_module(self, type, name, nullptr);
}

// Designer storages are kept on the collection, one byte array per name.
// The designer storages of the modules, by module name.
constexpr PrivateSlot kDesignerStorage("DesignerStorage");
std::string storage_key(const PyStringArg* name) { return keyed_slot(kDesignerStorage, text_of(name).value_or("")); }
void add_designer_storage(ClrObject* modules, const PyStringArg* name, const PyBytesArg* data) {
    set_bytes(modules, storage_key(name).c_str(), data);
}
ClrPyObject get_designer_storage(ClrObject* modules, const PyStringArg* name) {
    return get_bytes(modules, storage_key(name).c_str());
}
int32_t add_user_form(ClrHandle self, const PyStringArg* name, const PyStringArg* codes, const PyBytesArg* storage) {
    set_bytes(object_of(self), storage_key(name).c_str(), storage);
    return add_module(self, kDesigner, name, codes);
}

// ---- references -----------------------------------------------------------------------------
struct ReferenceText {
    const char* property;
    const PyStringArg* value;
};
int32_t add_reference(ClrHandle self, ReferenceKind kind, std::initializer_list<ReferenceText> texts) {
    return append_new_element(self, kReference, [&](ClrObject& reference) {
        set_int(&reference, kept<api::Vba::VbaProjectReference::get_Type>, kind);
        for (const ReferenceText& text : texts) set_string(&reference, text.property, text.value);
    });
}
int32_t add_registered(ClrHandle self, const PyStringArg* name, const PyStringArg* libid) {
    return add_reference(self, kRegistered, {{kept<api::Vba::VbaProjectReference::get_Name>, name}, {kept<api::Vba::VbaProjectReference::get_Libid>, libid}});
}
int32_t add_control(ClrHandle self, const PyStringArg* name, const PyStringArg* libid, const PyStringArg* twiddled,
                    const PyStringArg* extended) {
    return add_reference(self, kControl,
                         {{kept<api::Vba::VbaProjectReference::get_Name>, name}, {kept<api::Vba::VbaProjectReference::get_Libid>, libid}, {kept<api::Vba::VbaProjectReference::get_Twiddledlibid>, twiddled}, {kept<api::Vba::VbaProjectReference::get_ExtendedLibid>, extended}});
}
int32_t add_project(ClrHandle self, const PyStringArg* name, const PyStringArg* absolute, const PyStringArg* relative) {
    return add_reference(self, kProjectReference, {{kept<api::Vba::VbaProjectReference::get_Name>, name}, {kept<api::Vba::VbaProjectReference::get_Libid>, absolute}, {kept<api::Vba::VbaProjectReference::get_RelativeLibid>, relative}});
}

// What a reference is: its kind and the texts its add member gave.
const std::vector<std::string> kReferenceContent = {kept<api::Vba::VbaProjectReference::get_Type>, kept<api::Vba::VbaProjectReference::get_Name>, kept<api::Vba::VbaProjectReference::get_Libid>,
    kept<api::Vba::VbaProjectReference::get_Twiddledlibid>, kept<api::Vba::VbaProjectReference::get_ExtendedLibid>, kept<api::Vba::VbaProjectReference::get_RelativeLibid>};
void copy_reference(ClrObject* reference, ClrHandle source) {
    if (!source) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'source')");
        return;
    }
    if (ClrObject* from = require_object(source))
        answer_void([&] { copy_keyed_properties(from->id, *reference, kReferenceContent); });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::Workbook::get_HasMacro, has_macro>(),
            logged<api::Vba::VbaProject::Protect_000, protect>(),
            logged<api::Vba::VbaProject::ValidatePassword_000, validate_password>(),
            logged<api::Vba::VbaModule::set_Name, rename_module>(),
            logged<api::Vba::VbaModuleCollection::Add_000, add_for_sheet>(),
            logged<api::Vba::VbaModuleCollection::Add_001, add_of_type>(),
            logged<api::Vba::VbaModuleCollection::AddDesignerStorage_000, add_designer_storage>(),
            logged<api::Vba::VbaModuleCollection::GetDesignerStorage_000, get_designer_storage>(),
            logged<api::Vba::VbaModuleCollection::AddUserForm_000, add_user_form>(),
            logged<api::Vba::VbaModuleCollection::RemoveByName_000, remove_named<api::Vba::VbaModuleCollection::RemoveByName_000, api::Vba::VbaModule::get_Name>>(),
            logged<api::Vba::VbaProjectReferenceCollection::AddRegisteredReference_000, add_registered>(),
            logged<api::Vba::VbaProjectReferenceCollection::AddControlRefrernce_000, add_control>(),
            logged<api::Vba::VbaProjectReferenceCollection::AddProjectRefrernce_000, add_project>(),
            logged<api::Vba::VbaProjectReference::Copy_000, copy_reference>(),
        };
        Lists<api::Vba::VbaModuleCollection>::add_to(entries);
        Lists<api::Vba::VbaProjectReferenceCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(api::Vba::VbaModuleCollection::name, admit_module);
        // A reference belongs to its project's list, once.
        register_admission(api::Vba::VbaProjectReferenceCollection::name, nullptr);
    }
} g_registrar;

}  // namespace
