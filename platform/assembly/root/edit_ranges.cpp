// The ranges of a sheet that users may edit while it is protected: each has
// a name and one or more areas, which follow their cells as the grid's
// lines and cells move.
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "rule_areas.h"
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
        rules::hold_areas(range, {area});
        return append(*list, range, kRangeType);
    });
}

// The areas are kept, copied and forgotten with the rules' own, and follow
// their cells on the same road. A range whose cells all went leaves its list
// with the areas it had, as a watch keeps its cell: a handle still held
// reads where it was, and never no cells.
void follow_areas(uint64_t range, const std::vector<engine::CellArea>& areas) {
    if (!areas.empty()) rules::hold_areas(range, areas);
}
const AreaFamily kEditRanges{api::Worksheet::get_AllowEditRanges::member, api::ProtectedRangeCollection::name,
                             "an edit range", rules::held_areas, follow_areas};

// A range is made over an area and keeps one whatever moves, so one without
// any is not a range a sheet could hold: it is refused by name rather than
// read as some cell.
std::vector<engine::CellArea> areas_of(uint64_t range) {
    std::vector<engine::CellArea> areas = rules::held_areas(range);
    if (areas.empty())
        engine::fail(engine::exception_types::kInvalidOperation, "The edit range holds no area of cells.");
    return areas;
}

// Every road into a sheet's list of them takes a range only over cells.
void admit_range(const ElementList&, uint64_t, const ClrObject& range, int32_t) { areas_of(range.id); }

// The first area.
ClrHandle range_cell_area(ClrObject* range) {
    return answer<ClrHandle>(nullptr, [&] { return box(areas_of(range->id).front()); });
}

void range_add_area(ClrObject* range, int32_t sr, int32_t sc, int32_t er, int32_t ec) {
    answer_void([&] {
        const engine::CellArea area = checked_area(sr, sc, er, ec);
        std::lock_guard<std::mutex> lock(rules::rule_state().mutex);
        rules::rule_state().areas[range->id].push_back(area);
    });
}

ClrHandle range_areas(ClrObject* range) {
    std::vector<engine::CellArea> areas = rules::held_areas(range->id);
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
        register_admission(api::ProtectedRangeCollection::name, admit_range);
        follow_cells(kEditRanges);
    }
} g_registrar;

}  // namespace
