// The ranges of a sheet that users may edit while it is protected: each has
// a name and one or more areas.
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sheet_notes.h"
#include "../core/array_copy.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/facades.h"
#include "keys/elements.h"
#include "sheet_collections.h"

using namespace standin;
using namespace standin::notes;

namespace {

constexpr const char* kRangeType = api::ProtectedRange::name;

// The areas of each edit range, handed out as CellArea boxes.
struct RangePlaces {
    std::mutex mutex;
    std::map<uint64_t, std::vector<engine::CellArea>> areas;  // by range identity
};
RangePlaces& range_places() {
    static auto* places = new RangePlaces;
    return *places;
}

// An edit range that goes takes what is kept of it along.
void forget(uint64_t id) {
    std::lock_guard<std::mutex> lock(range_places().mutex);
    range_places().areas.erase(id);
}

// An area is read as every list of areas reads it: on the sheet, and not
// ending before it starts.
engine::CellArea checked_area(int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    const engine::CellArea area = engine::CellArea::create(sr, sc, er, ec);
    engine::validate_area(area);
    return area;
}

int32_t ranges_add(ClrHandle self, const PyStringArg* name, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    std::unique_ptr<ElementList> list = elements_of(self);
    if (!list) return 0;
    return answer(0, [&] {
        const engine::CellArea area = checked_area(sr, sc, er, ec);
        uint64_t range = new_identity(kRangeType);
        store_string(range, kept<api::ProtectedRange::get_Name>, name);
        {
            std::lock_guard<std::mutex> lock(range_places().mutex);
            range_places().areas[range] = {area};
        }
        return append(*list, range, kRangeType);
    });
}

std::vector<engine::CellArea> areas_of(uint64_t range) {
    std::lock_guard<std::mutex> lock(range_places().mutex);
    auto found = range_places().areas.find(range);
    return found == range_places().areas.end() ? std::vector<engine::CellArea>{} : found->second;
}

// The first area; a range never given one covers A1.
ClrHandle range_cell_area(ClrObject* range) {
    std::vector<engine::CellArea> areas = areas_of(range->id);
    return box(areas.empty() ? engine::CellArea{} : areas.front());
}

void range_add_area(ClrObject* range, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    answer_void([&] {
        const engine::CellArea area = checked_area(sr, sc, er, ec);
        std::lock_guard<std::mutex> lock(range_places().mutex);
        range_places().areas[range->id].push_back(area);
    });
}

ClrHandle range_areas(ClrObject* range) {
    std::vector<engine::CellArea> areas = areas_of(range->id);
    ClrHandle array = new_typed_array(*generic_element(api::elements::CellArea), 0);
    for (const engine::CellArea& area : areas) {
        std::vector<Slot>& items = static_cast<TypedArray*>(object_of(array))->data->items;
        items.emplace_back();
        items.back().handle = box(area);
    }
    return array;
}

ClrHandle sheet_ranges(ClrHandle self) { return per_sheet<api::Worksheet::get_AllowEditRanges>(self); }

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_AllowEditRanges>(sheet_ranges),
    logged<api::ProtectedRangeCollection::Add_000, ranges_add>(),
    logged<api::ProtectedRange::get_CellArea, range_cell_area>(),
    logged<api::ProtectedRange::AddArea_000, range_add_area>(),
    logged<api::ProtectedRange::GetAreas_000, range_areas>(),
};

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries(std::begin(kEntries), std::end(kEntries));
        Lists<api::ProtectedRangeCollection>::add_to(entries);
        register_behaviour(entries);
        add_release_hook(&forget);
    }
} g_registrar;

}  // namespace
