// Smart tags: a tag and a tag property keep the texts they were added with,
// and a sheet's smart-tag setting is a .NET collection of one tag collection
// per cell (the same list on every read of the sheet's setting).
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../../engine/cell_names.h"
#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../interop/collections.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_markup.h"

using namespace standin;

namespace {

constexpr const char* kSettingType = api::Markup::SmartTagSetting::name;
constexpr const char* kTagsType = api::Markup::SmartTagCollection::name;

template <class Element, class First, class Second>
int32_t add_pair(ClrHandle self, const PyStringArg* first, const PyStringArg* second) {
    return append_new_element(self, Element::name, [&](ClrObject& element) {
        set_string(&element, kept<First>, first);
        set_string(&element, kept<Second>, second);
    });
}

void set_link(ClrObject* tag, const PyStringArg* uri, const PyStringArg* name) {
    set_string(tag, kept<api::Markup::SmartTag::get_Uri>, uri);
    set_string(tag, kept<api::Markup::SmartTag::get_Name>, name);
}

// A sheet's setting: one tag collection per cell, in the order the cells
// were first given one, which are also the items of its .NET collection.
// A sheet read twice is two objects over one engine sheet: the setting
// belongs to the engine sheet (while it lives), else to the object.
struct SheetSetting {
    std::weak_ptr<engine::Worksheet> sheet;
    uint64_t id = 0;
};
struct Settings {
    std::mutex mutex;
    std::map<std::pair<const void*, uint64_t>, SheetSetting> of_sheet;
    std::map<uint64_t, std::shared_ptr<std::vector<Element>>> items;  // by setting identity
};
Settings& settings() {
    static Settings* held = new Settings;  // outlives every object
    return *held;
}

// An engine sheet that goes takes its entry along (the setting's identity
// goes with the sheet's).
void forget_sheet(const void* place) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().of_sheet.erase({place, 0});
}
size_t sheets_with_settings() {
    std::lock_guard<std::mutex> lock(settings().mutex);
    return settings().of_sheet.size();
}

// A setting goes with its sheet, and its tag collections with it; the
// entry of a sheet object that stands for no engine sheet goes with the
// sheet's identity.
void forget_setting(uint64_t id) {
    std::shared_ptr<std::vector<Element>> items;  // let go outside the lock
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().of_sheet.erase({nullptr, id});
    auto it = settings().items.find(id);
    if (it == settings().items.end()) return;
    items = std::move(it->second);
    settings().items.erase(it);
}

ClrHandle sheet_setting(ClrObject* sheet) {
    auto* engine_sheet = dynamic_cast<SheetObject*>(sheet);
    std::pair<const void*, uint64_t> key{engine_sheet ? engine_sheet->sheet.get() : nullptr,
                                         engine_sheet ? 0 : sheet->id};
    std::lock_guard<std::mutex> lock(settings().mutex);
    SheetSetting& sheet_setting = settings().of_sheet[key];
    if (engine_sheet && sheet_setting.sheet.lock() != engine_sheet->sheet) sheet_setting = SheetSetting{engine_sheet->sheet, 0};
    uint64_t& id = sheet_setting.id;
    if (!id) {
        id = new_identity(kSettingType);
        tie_identity(id, sheet->id);
        settings().items[id] = std::make_shared<std::vector<Element>>();
    }
    auto* setting = new InteropCollection(kSettingType, kEnumerable | kCollection | kList | kCollectionBase,
                                          settings().items[id]);
    setting->id = id;
    return new_handle(setting);
}

// What a setting keeps of its cells: how many were given tags, and for each
// cell its tag collection and the place of that collection among the items.
constexpr PrivateSlot kCellCount("Cells");
constexpr PrivateSlot kCellTags("Cell");
constexpr PrivateSlot kCellPlace("Position");
std::string cell_name(int32_t row, int32_t column) { return std::to_string(row) + "," + std::to_string(column); }

int32_t add_cell(ClrObject& setting, int32_t row, int32_t column) {
    if (row < 0 || column < 0)
        engine::fail(engine::exception_types::kArgumentOutOfRange, "A cell's row and column are never negative.");
    const std::string cell = cell_name(row, column);
    const std::string tags_slot = keyed_slot(kCellTags, cell), place_slot = keyed_slot(kCellPlace, cell);
    if (stored_int(setting.id, tags_slot.c_str()) == 0) {
        uint64_t tags = new_identity(kTagsType);
        tie_identity(tags, setting.id);
        store_int(tags, kept<api::Markup::SmartTagCollection::get_Row>, row);
        store_int(tags, kept<api::Markup::SmartTagCollection::get_Column>, column);
        std::shared_ptr<std::vector<Element>> items;
        {
            std::lock_guard<std::mutex> lock(settings().mutex);
            auto found = settings().items.find(setting.id);
            if (found != settings().items.end()) items = found->second;
        }
        if (items) {
            Element element;
            if (!wrapped_element(inner_handle_to(tags, kTagsType), element)) throw PythonErrorPending{};
            items->push_back(element);
        }
        int64_t count = stored_int(setting.id, kCellCount);
        store_int(setting.id, tags_slot.c_str(), static_cast<int64_t>(tags));
        store_int(setting.id, place_slot.c_str(), count);
        store_int(setting.id, kCellCount, count + 1);
    }
    return static_cast<int32_t>(stored_int(setting.id, place_slot.c_str()));
}

int32_t add_at(ClrObject* setting, int32_t row, int32_t column) {
    return answer(0, [&] { return add_cell(*setting, row, column); });
}

int32_t add_named(ClrObject* setting, const PyStringArg* cell) {
    std::string name;
    if (!require_text(cell, "cellName", name)) return 0;
    return answer(0, [&] {
        engine::CellPosition at = engine::cell_name_to_index(name);
        return add_cell(*setting, at.row, at.column);
    });
}

// The tags of a cell that was given some, else null.
ClrHandle tags_at(ClrObject* setting, int32_t row, int32_t column) {
    int64_t tags = stored_int(setting->id, keyed_slot(kCellTags, cell_name(row, column)).c_str());
    return tags ? handle_to(static_cast<uint64_t>(tags), kTagsType) : nullptr;
}

// The setting of an engine sheet and its tag collections, while it has one.
std::pair<uint64_t, std::shared_ptr<std::vector<Element>>> kept_setting(const engine::Worksheet& sheet) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    auto found = settings().of_sheet.find({&sheet, 0});
    if (found == settings().of_sheet.end() || found->second.sheet.expired()) return {0, nullptr};
    auto items = settings().items.find(found->second.id);
    return {found->second.id, items == settings().items.end() ? nullptr : items->second};
}

// A sheet's smart tags stand in the collection objects of its setting, which
// the stand-in does not copy: a sheet that holds one is not copied.
const char* uncopied_tags(const engine::Worksheet& source) {
    std::shared_ptr<std::vector<Element>> items = kept_setting(source).second;
    return items && !items->empty() ? "the smart tags" : nullptr;
}

// A sheet copied over by one that holds none holds none after it: its
// setting (the one object however often it is read) gives up each cell's
// tag collection, which goes unless a handle still holds it.
void clear_tags(const engine::Worksheet& target) {
    auto [setting, items] = kept_setting(target);
    if (!items || items->empty()) return;
    std::vector<Element> taken;  // let go outside the lock
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        taken.swap(*items);
    }
    for (const Element& tags : taken) {
        if (!tags.clr_id || tags.clr_type != kTagsType) continue;
        const std::string cell = cell_name(int32_t(stored_int(tags.clr_id, kept<api::Markup::SmartTagCollection::get_Row>)),
                                           int32_t(stored_int(tags.clr_id, kept<api::Markup::SmartTagCollection::get_Column>)));
        store_int(setting, keyed_slot(kCellTags, cell).c_str(), 0);
        untie_identity(tags.clr_id, setting);
    }
    store_int(setting, kCellCount, 0);
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {
            logged<api::Markup::SmartTag::SetLink_000, set_link>(),
            logged<api::Markup::SmartTagCollection::Add_000, add_pair<api::Markup::SmartTag, api::Markup::SmartTag::get_Uri, api::Markup::SmartTag::get_Name>>(),
            logged<api::Markup::SmartTagPropertyCollection::Add_000, add_pair<api::Markup::SmartTagProperty, api::Markup::SmartTagProperty::get_Name, api::Markup::SmartTagProperty::get_Value>>(),
            logged<api::Worksheet::get_SmartTagSetting, sheet_setting>(),
            logged<api::Markup::SmartTagSetting::Add_000, add_at>(),
            logged<api::Markup::SmartTagSetting::Add_001, add_named>(),
            logged<api::Markup::SmartTagSetting::Get_000, tags_at>(),
        };
        Lists<api::Markup::SmartTagCollection>::add_to(entries);
        Lists<api::Markup::SmartTagPropertyCollection>::add_to(entries);
        register_behaviour(entries);
        add_release_hook(&forget_setting);
        add_place_keeper({&forget_sheet, &sheets_with_settings});
        add_sheet_copier({&uncopied_tags, nullptr, &clear_tags});
    }
} g_registrar;

}  // namespace
