// The collections a sheet hands out that stand for the engine's sheet: one
// identity per sheet and getter, going with the sheet and copied with it.
#include "sheet_collections.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "../generic/lists.h"
#include "kept_references.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// ---- what each sheet keeps --------------------------------------------------------
// The collections stand for the engine's sheet, not for the handle the
// module holds: every read of a sheet gives a new handle.
// Each entry names the property its getter reads, which a copy of the sheet
// leaves to the collection's own copier.
struct Kept {
    std::weak_ptr<engine::Worksheet> sheet;
    uint64_t id = 0;
    const char* property = "";
};
using Entries = std::map<std::pair<const engine::Worksheet*, std::string>, Kept>;
struct SheetCollections {
    std::mutex mutex;
    Entries ids;
    // The key of each collection's entry, by the collection's identity: which
    // sheet a list belongs to is asked by every shape entering a list and
    // every link written or read, and a walk of `ids` would make copies and
    // combines of many sheets quadratic. Changed only with `ids`, by
    // `set_entry` and `erase_entry`.
    std::unordered_map<uint64_t, std::pair<const engine::Worksheet*, std::string>> of_collection;
    // The sheet of each grid that has entries: a grid's collections are
    // found by one look-up, not by a walk of every sheet's, which every
    // sheet of a workbook asks for on every rename.
    std::map<const engine::Vevad*, const engine::Worksheet*> sheet_of_grid;
    std::map<const void*, const engine::Vevad*> grid_of_sheet;
};
SheetCollections& sheet_collections() {
    static auto* s = new SheetCollections;
    return *s;
}

// The entry goes, and its collection's index with it; under the mutex.
Entries::iterator erase_entry(Entries::iterator it) {
    auto& index = sheet_collections().of_collection;
    if (auto found = index.find(it->second.id); found != index.end() && found->second == it->first) index.erase(found);
    return sheet_collections().ids.erase(it);
}

// A sheet that goes takes its entries along (their identities go with the
// sheet's).
void forget_sheet_collections(const void* place) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    auto& ids = sheet_collections().ids;
    const auto* sheet = static_cast<const engine::Worksheet*>(place);
    for (auto it = ids.lower_bound({sheet, std::string()}); it != ids.end() && it->first.first == sheet;) it = erase_entry(it);
    auto& grids = sheet_collections().grid_of_sheet;
    if (auto grid = grids.find(place); grid != grids.end()) {
        sheet_collections().sheet_of_grid.erase(grid->second);
        grids.erase(grid);
    }
}

// The sheet's grid noted; under the mutex.
void note_grid(const engine::Worksheet& sheet) {
    note_reference_keeper(sheet);  // its validations and conditional formats keep formulas
    sheet_collections().sheet_of_grid[&sheet.vevad()] = &sheet;
    sheet_collections().grid_of_sheet[&sheet] = &sheet.vevad();
}
// The entry of the sheet's collection, the sheet's grid noted; under the
// mutex. Read only: a new collection is entered through `set_entry`.
const Kept& entry_of(const engine::Worksheet& sheet, const std::string& member) {
    note_grid(sheet);
    return sheet_collections().ids[{&sheet, member}];
}
// The sheet's collection of that member is `entry` from now on, indexed by
// its identity in place of the one it replaces; under the mutex.
void set_entry(const engine::Worksheet& sheet, const std::string& member, const Kept& entry) {
    note_grid(sheet);
    std::pair<const engine::Worksheet*, std::string> key{&sheet, member};
    auto& index = sheet_collections().of_collection;
    Kept& kept = sheet_collections().ids[key];
    if (auto old = index.find(kept.id); old != index.end() && old->second == key) index.erase(old);
    kept = entry;
    index[entry.id] = std::move(key);
}
// `use(member, entry)` for each live entry of the sheet, under the mutex:
// the entries stand in the sheet's order, so a copy of one sheet among
// thousands reads its own alone.
template <class Use>
void for_each_kept(const engine::Worksheet& sheet, Use&& use) {
    const auto& ids = sheet_collections().ids;
    for (auto it = ids.lower_bound({&sheet, std::string()}); it != ids.end() && it->first.first == &sheet; ++it)
        if (!it->second.sheet.expired()) use(it->first.second, it->second);
}

size_t sheets_with_collections() {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    return sheet_collections().ids.size();
}

// A copy of a sheet holds copies of the source's collections (each with
// copies of its elements), but for the shapes, notes and links, whose
// copiers place their copies themselves. A collection the copy had already
// stays, taking the copies in place of its own elements (emptied where the
// source never had one), so that a handle held of it sees them.
constexpr const char* kCopiedApart[] = {api::Worksheet::get_Shapes::member, api::Worksheet::get_Comments::member,
                                        api::Worksheet::get_Hyperlinks::member};
void copy_sheet_collections(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const auto apart = [](const std::string& member) {
        return std::find(std::begin(kCopiedApart), std::end(kCopiedApart), member) != std::end(kCopiedApart);
    };
    std::map<std::string, Kept> from, held;
    {
        std::lock_guard<std::mutex> lock(sheet_collections().mutex);
        for_each_kept(source, [&](const std::string& member, const Kept& entry) {
            if (!apart(member)) from[member] = entry;
        });
        for_each_kept(copy, [&](const std::string& member, const Kept& entry) {
            if (!apart(member)) held[member] = entry;
        });
    }
    const uint64_t sheet = placed_sheet_identity(copy);
    if (!sheet) {
        std::lock_guard<std::mutex> lock(sheet_collections().mutex);
        for (const auto& [member, entry] : held)
            if (auto it = sheet_collections().ids.find({&copy, member}); it != sheet_collections().ids.end()) erase_entry(it);
        return;
    }
    for (const auto& [member, entry] : held) {
        auto source_entry = from.find(member);
        copy_state_into(source_entry == from.end() ? 0 : source_entry->second.id, entry.id);
    }
    engine::WorksheetPtr target = std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this());
    for (const auto& [member, entry] : from) {
        if (held.count(member)) continue;
        const uint64_t copied = copy_tied_state(entry.id);
        tie_identity(copied, sheet);
        std::lock_guard<std::mutex> lock(sheet_collections().mutex);
        set_entry(copy, member, {target, copied, entry.property});
    }
}

struct Keepers {
    Keepers() {
        add_place_keeper({&forget_sheet_collections, &sheets_with_collections});
        add_sheet_copier({nullptr, &copy_sheet_collections});
    }
} g_keepers;

}  // namespace

namespace standin {


std::vector<std::string> sheet_collection_properties(const engine::Worksheet& sheet) {
    std::vector<std::string> properties;
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    for_each_kept(sheet, [&](const std::string&, const Kept& entry) { properties.emplace_back(entry.property); });
    return properties;
}

ClrHandle kept_per_sheet(SheetGetter getter, ClrHandle self, ClrHandle made) {
    auto* sheet = dynamic_cast<SheetObject*>(object_of(self));
    ClrObject* collection = object_of(made);
    if (!sheet || !collection) return made;
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    const Kept& entry = entry_of(*sheet->sheet, getter.member);
    if (entry.sheet.expired()) {
        set_entry(*sheet->sheet, getter.member, {sheet->sheet, collection->id, getter.property});
        tie_identity(collection->id, sheet->id);  // the collection goes with its sheet
    } else {
        repoint_handle(made, entry.id);
    }
    return made;
}

uint64_t per_sheet_id(SheetGetter getter, ClrHandle self, const char* type_name) {
    auto* sheet = dynamic_cast<SheetObject*>(object_of(self));
    return sheet ? sheet_collection_id(sheet->sheet, getter, type_name) : 0;
}

uint64_t sheet_collection_id(const engine::WorksheetPtr& sheet, SheetGetter getter, const char* type_name) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    const Kept& entry = entry_of(*sheet, getter.member);
    if (entry.sheet.expired()) {
        set_entry(*sheet, getter.member, {sheet, ClrObject(type_name).id, getter.property});
        tie_identity(entry.id, sheet_identity(sheet, nullptr));
    }
    return entry.id;
}

uint64_t kept_sheet_collection(const engine::Vevad& grid, const char* member) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    const auto of_grid = sheet_collections().sheet_of_grid.find(&grid);
    if (of_grid == sheet_collections().sheet_of_grid.end()) return 0;
    const auto found = sheet_collections().ids.find({of_grid->second, member});
    if (found == sheet_collections().ids.end()) return 0;
    engine::WorksheetPtr sheet = found->second.sheet.lock();
    return sheet && &sheet->vevad() == &grid ? found->second.id : 0;
}

namespace {
std::unique_ptr<ElementList> sheet_element_list(const engine::Worksheet& sheet, const char* member, const char* property,
                                                const char* type_name) {
    uint64_t id = kept_sheet_collection(sheet.vevad(), member);
    if (const uint64_t owner = id ? 0 : kept_sheet_identity(sheet.vevad())) id = stored_child(owner, property);
    return id ? element_list_of(id, type_name) : nullptr;
}
}  // namespace

int32_t sheet_elements(const engine::Worksheet& sheet, const char* member, const char* property, const char* type_name) {
    std::unique_ptr<ElementList> list = sheet_element_list(sheet, member, property, type_name);
    return list ? list->count() : 0;
}

void empty_sheet_elements(const engine::Worksheet& sheet, const char* member, const char* property, const char* type_name) {
    if (std::unique_ptr<ElementList> list = sheet_element_list(sheet, member, property, type_name)) empty_list(*list);
}

engine::WorksheetPtr sheet_of_collection(const char* member, uint64_t collection) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    const auto found = sheet_collections().of_collection.find(collection);
    if (found == sheet_collections().of_collection.end() || found->second.second != member) return nullptr;
    const auto entry = sheet_collections().ids.find(found->second);
    return entry == sheet_collections().ids.end() || entry->second.id != collection ? nullptr : entry->second.sheet.lock();
}

std::vector<uint64_t> live_sheet_collections(const char* member) {
    std::vector<uint64_t> out;
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    for (const auto& [key, entry] : sheet_collections().ids)
        if (key.second == member && !entry.sheet.expired()) out.push_back(entry.id);
    return out;
}

}  // namespace standin
