#include "engine_places.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../../engine/listeners.h"
#include "../binding/binding.h"
#include "../binding/standin.h"

namespace standin {

namespace {

struct Lasting {
    std::mutex mutex;
    std::map<std::pair<const void*, int>, std::pair<std::weak_ptr<const void>, uint64_t>> ids;
    size_t swept_at = 64;
    // The sheet of each grid whose sheet has an identity, and back: what a
    // grid's sheet keeps is found by one look-up, not by a walk of every
    // place, which every sheet of a workbook asks for on every rename.
    struct GridSheet {
        std::weak_ptr<const void> sheet;
        uint64_t id = 0;
    };
    std::unordered_map<const engine::Vevad*, GridSheet> sheet_of_grid;
    std::unordered_map<const void*, const engine::Vevad*> grid_of_sheet;
};
Lasting& lasting() {
    static auto* lasting = new Lasting;  // handles may be released from exit-time destructors
    return *lasting;
}

// The identity of the place, `fresh` (or a new one when 0) if it has none
// yet; `made` tells which.
uint64_t place_identity(const std::shared_ptr<const void>& place, int kind, uint64_t fresh, bool& made) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    auto& entry = l.ids[{place.get(), kind}];
    // An expired entry is of an earlier place at the same address.
    made = entry.first.owner_before(place) || place.owner_before(entry.first) || entry.first.expired();
    if (made) entry = {place, fresh ? fresh : new_identity("")};
    const uint64_t id = entry.second;
    if (l.ids.size() >= l.swept_at) {
        for (auto it = l.ids.begin(); it != l.ids.end();) it = it->second.first.expired() ? l.ids.erase(it) : std::next(it);
        l.swept_at = std::max<size_t>(64, 2 * l.ids.size());
    }
    return id;
}

}  // namespace

uint64_t lasting_identity(const std::shared_ptr<const void>& place, int kind, uint64_t fresh, uint64_t owner) {
    bool made = false;
    const uint64_t id = place_identity(place, kind, fresh, made);
    if (made && owner) tie_identity(id, owner);
    return id;
}

namespace {

constexpr int kBookKind = 1;
constexpr int kSheetListKind = 2;
constexpr int kSheetKind = 3;
constexpr int kGridKind = 4;

// The workbook goes: its identity is taken out of the places (a workbook
// made later may have its address) and released with all that is tied to it.
void book_gone(engine::Workbook* book) {
    uint64_t id = 0;
    {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.ids.find({book, kBookKind});
        if (it != l.ids.end()) {
            id = it->second.second;
            l.ids.erase(it);
        }
    }
    delete book;
    if (id) release_identity(id);
}

}  // namespace

BookPtr share_book(std::unique_ptr<engine::Workbook> book) { return BookPtr(book.release(), &book_gone); }

namespace {

// Filled by static registrars; never torn down, since sheets may go in
// exit-time destructors.
engine::Listeners<PlaceKeeper> g_keepers;

void place_gone(const void* place) {
    for (const PlaceKeeper& keeper : g_keepers) keeper.forget(place);
}

// The identities of a place go with it, not at the next sweep: the sheet's,
// its grid's and its collections', the sheet list's of a workbook.
void forget_place_identities(const void* place) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    for (int kind : {kSheetListKind, kSheetKind, kGridKind}) l.ids.erase({place, kind});
    if (auto grid = l.grid_of_sheet.find(place); grid != l.grid_of_sheet.end()) {
        l.sheet_of_grid.erase(grid->second);
        l.grid_of_sheet.erase(grid);
    }
    for (SheetCollection kind : {SheetCollection::rows, SheetCollection::columns, SheetCollection::ranges, SheetCollection::charts})
        l.ids.erase({place, sheet_collection_place_kind(kind)});
}

size_t counted_place_identities() {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    return l.ids.size();
}

struct PlaceEnds {
    PlaceEnds() {
        engine::add_sheet_end_observer([](const engine::Worksheet& sheet) { place_gone(&sheet); });
        engine::add_workbook_end_observer([](const engine::Workbook& book) { place_gone(&book); });
        add_place_keeper({&forget_place_identities, &counted_place_identities});
    }
} g_place_ends;

}  // namespace

void add_place_keeper(PlaceKeeper keeper) { g_keepers.add(keeper); }

size_t kept_places() {
    size_t place_count = 0;
    for (const PlaceKeeper& keeper : g_keepers) place_count += keeper.count();
    return place_count;
}

uint64_t kept_sheet_identity(const engine::Vevad& grid) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    const auto found = l.sheet_of_grid.find(&grid);
    if (found == l.sheet_of_grid.end()) return 0;
    // A sheet gone, or one whose grid only shares the address, has none.
    auto sheet = std::static_pointer_cast<const engine::Worksheet>(found->second.sheet.lock());
    return sheet && &sheet->vevad() == &grid ? found->second.id : 0;
}

uint64_t sheet_identity(const engine::WorksheetPtr& sheet, const BookPtr* book, uint64_t fresh) {
    bool made = false;
    const uint64_t id = place_identity(sheet, kSheetKind, fresh, made);
    {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        // Every identity a sheet's place gets is made here, so this stays
        // the one its place holds.
        l.sheet_of_grid[&sheet->vevad()] = {sheet, id};
        l.grid_of_sheet[sheet.get()] = &sheet->vevad();
    }
    // A sheet met first without its workbook (a copy being made) is tied
    // when it is met with it; one taken out of it is not tied again.
    if (book && sheet->workbook() == book->get()) tie_identity(id, book_identity(*book));
    return id;
}

void sheet_left(const BookPtr& book, const engine::WorksheetPtr& sheet) {
    uint64_t id = 0;
    {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.ids.find({sheet.get(), kSheetKind});
        if (it != l.ids.end() && it->second.first.lock() == sheet) id = it->second.second;
    }
    if (id) untie_identity(id, book_identity(book));
}

BookPtr placed_book(const engine::Workbook* book) {
    std::shared_ptr<const void> live_root;
    if (book) {
        Lasting& l = lasting();
        std::lock_guard<std::mutex> lock(l.mutex);
        auto it = l.ids.find({book, kBookKind});
        if (it != l.ids.end()) live_root = it->second.first.lock();
    }
    return live_root ? BookPtr(live_root, const_cast<engine::Workbook*>(book)) : nullptr;
}

uint64_t sheet_list_identity(const BookPtr& book, uint64_t fresh) {
    return lasting_identity(book, kSheetListKind, fresh, book_identity(book));
}

uint64_t placed_sheet_identity(const engine::Worksheet& sheet) {
    const BookPtr owner = placed_book(sheet.workbook());
    return owner ? sheet_identity(std::const_pointer_cast<engine::Worksheet>(sheet.shared_from_this()), &owner) : 0;
}

uint64_t grid_identity(const engine::WorksheetPtr& sheet, const BookPtr& book, uint64_t fresh) {
    return lasting_identity(sheet, kGridKind, fresh, sheet_identity(sheet, &book));
}

uint64_t kept_grid_identity(const engine::Worksheet& sheet) {
    Lasting& l = lasting();
    std::lock_guard<std::mutex> lock(l.mutex);
    const auto found = l.ids.find({&sheet, kGridKind});
    // An entry of an earlier sheet at the same address keeps nothing of this one.
    return found != l.ids.end() && found->second.first.lock().get() == &sheet ? found->second.second : 0;
}

uint64_t placed_grid_identity(const engine::Worksheet& sheet) {
    const BookPtr owner = placed_book(sheet.workbook());
    return owner ? grid_identity(std::const_pointer_cast<engine::Worksheet>(sheet.shared_from_this()), owner) : 0;
}

uint64_t book_identity(const BookPtr& book, uint64_t fresh) {
    bool made = false;
    const uint64_t id = place_identity(book, kBookKind, fresh, made);
    if (made) anchor_identity(id, book);
    return id;
}

}  // namespace standin

// For how many engine sheets and workbooks the behaviours keep something
// beside them, for the tests of lifetimes.
extern "C" __attribute__((visibility("default"))) int64_t standin_kept_places() {
    return static_cast<int64_t>(standin::kept_places());
}
