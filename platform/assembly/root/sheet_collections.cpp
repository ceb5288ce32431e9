// The collections a sheet hands out that stand for the engine's sheet: one
// identity per sheet and getter, going with the sheet and copied with it.
#include "sheet_collections.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "../adapter/engine_copies.h"
#include "../adapter/engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// ---- what each sheet keeps --------------------------------------------------------
// The collections stand for the engine's sheet, not for the handle the
// module holds: every read of a sheet gives a new handle.
struct SheetCollections {
    std::mutex mutex;
    std::map<std::pair<const engine::Worksheet*, std::string>, std::pair<std::weak_ptr<engine::Worksheet>, uint64_t>> ids;
};
SheetCollections& sheet_collections() {
    static auto* s = new SheetCollections;
    return *s;
}

// A sheet that goes takes its entries along (their identities go with the
// sheet's).
void forget_sheet_collections(const void* place) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    auto& ids = sheet_collections().ids;
    const auto* sheet = static_cast<const engine::Worksheet*>(place);
    for (auto it = ids.lower_bound({sheet, std::string()}); it != ids.end() && it->first.first == sheet;) it = ids.erase(it);
}
size_t sheets_with_collections() {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    return sheet_collections().ids.size();
}

// A copy of a sheet holds copies of the source's collections in place of
// its own (each with copies of its elements), but for the shapes, notes and
// links, whose copiers place their copies themselves. A collection the
// source never had goes from the copy, to be made again when it is read.
constexpr const char* kCopiedApart[] = {api::Worksheet::get_Shapes::member, api::Worksheet::get_Comments::member,
                                        api::Worksheet::get_Hyperlinks::member};
void copy_sheet_collections(const engine::Worksheet& source, const engine::Worksheet& copy) {
    const auto apart = [](const std::string& member) {
        return std::find(std::begin(kCopiedApart), std::end(kCopiedApart), member) != std::end(kCopiedApart);
    };
    std::map<std::string, uint64_t> from, replaced;
    {
        std::lock_guard<std::mutex> lock(sheet_collections().mutex);
        for (const auto& [key, entry] : sheet_collections().ids) {
            if (apart(key.second) || entry.first.expired()) continue;
            if (key.first == &source) from[key.second] = entry.second;
            if (key.first == &copy) replaced[key.second] = entry.second;
        }
        for (const auto& [member, id] : replaced) sheet_collections().ids.erase({&copy, member});
    }
    const uint64_t sheet = placed_sheet_identity(copy);
    if (!sheet) return;
    for (const auto& [member, id] : replaced) untie_identity(id, sheet);
    engine::WorksheetPtr target = std::const_pointer_cast<engine::Worksheet>(copy.shared_from_this());
    for (const auto& [member, id] : from) {
        const uint64_t copied = copy_tied_state(id);
        tie_identity(copied, sheet);
        std::lock_guard<std::mutex> lock(sheet_collections().mutex);
        sheet_collections().ids[{&copy, member}] = {target, copied};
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
    for (const auto& [key, entry] : sheet_collections().ids)
        if (key.first == &sheet && !entry.first.expired()) properties.push_back(key.second.substr(4));
    return properties;
}

ClrHandle kept_per_sheet(const char* member, ClrHandle self, ClrHandle made) {
    auto* sheet = dynamic_cast<SheetObject*>(object_of(self));
    ClrObject* collection = object_of(made);
    if (!sheet || !collection) return made;
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    auto& entry = sheet_collections().ids[{sheet->sheet.get(), member}];
    if (entry.first.expired()) {
        entry = {sheet->sheet, collection->id};
        tie_identity(collection->id, sheet->id);  // the collection goes with its sheet
    } else {
        collection->id = entry.second;
    }
    return made;
}

uint64_t per_sheet_id(const char* member, ClrHandle self, const char* type_name) {
    auto* sheet = dynamic_cast<SheetObject*>(object_of(self));
    return sheet ? sheet_collection_id(sheet->sheet, member, type_name) : 0;
}

uint64_t sheet_collection_id(const engine::WorksheetPtr& sheet, const char* member, const char* type_name) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    auto& entry = sheet_collections().ids[{sheet.get(), member}];
    if (entry.first.expired()) {
        entry = {sheet, ClrObject(type_name).id};
        tie_identity(entry.second, sheet_identity(sheet, nullptr));
    }
    return entry.second;
}

uint64_t kept_sheet_collection(const engine::Vevad& grid, const char* member) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    for (const auto& [key, entry] : sheet_collections().ids) {
        if (key.second != member) continue;
        engine::WorksheetPtr sheet = entry.first.lock();
        if (sheet && &sheet->vevad() == &grid) return entry.second;
    }
    return 0;
}

engine::WorksheetPtr sheet_of_collection(const char* member, uint64_t collection) {
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    for (const auto& [key, entry] : sheet_collections().ids)
        if (key.second == member && entry.second == collection) return entry.first.lock();
    return nullptr;
}

std::vector<uint64_t> live_sheet_collections(const char* member) {
    std::vector<uint64_t> out;
    std::lock_guard<std::mutex> lock(sheet_collections().mutex);
    for (const auto& [key, entry] : sheet_collections().ids)
        if (key.second == member && !entry.first.expired()) out.push_back(entry.second);
    return out;
}

}  // namespace standin
