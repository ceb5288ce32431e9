// The hyperlinks of a sheet. A range adds its hyperlinks to its sheet's
// collection and finds there those over its cells; a hyperlink finds the
// list that holds it, and through it its sheet, from the lists' one record
// of where each element stands. What a link shows is the
// text of its first cell, so its text to display reads and writes that
// cell: a sheet shows nothing else for it.
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sheet_notes.h"
#include "../../engine/cell_names.h"
#include "../adapter/engine_texts.h"
#include "../adapter/engine_values.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../generic/facades.h"
#include "keys/elements.h"
#include "cell_views.h"
#include "sheet_collections.h"

using namespace standin;
using namespace standin::notes;

namespace {

// The values of TargetModeType, which a new hyperlink takes from its address.
enum TargetMode : int32_t { kExternal = 0, kFilePath = 1, kEmail = 2, kCellReference = 3 };

TargetMode mode_of(const std::string& address) {
    auto starts = [&](const char* prefix) { return address.rfind(prefix, 0) == 0; };
    if (starts("mailto:")) return kEmail;
    if (address.find("://") != std::string::npos) return kExternal;
    if (starts("#") || address.find('!') != std::string::npos) return kCellReference;
    return kFilePath;
}

// The first cell of the link's area on the sheet whose list holds it now,
// whichever road put it there; nothing for a link no sheet's list holds, or
// one that stands on no cells.
std::optional<engine::Cell> shown_cell(uint64_t link) {
    const uint64_t holder = holder_of(link);
    engine::WorksheetPtr sheet = holder ? sheet_of_collection<api::Worksheet::get_Hyperlinks>(holder) : nullptr;
    if (!sheet) return std::nullopt;
    engine::CellArea area;
    {
        std::lock_guard<std::mutex> lock(link_places().mutex);
        auto found = link_places().areas.find(link);
        if (found == link_places().areas.end()) return std::nullopt;
        area = found->second;
    }
    return engine::Cell(sheet, area.start_row, area.start_column);
}

// The cell takes the text (None empties it); where the grid's guards refuse
// it there (a table's header), the write changes nothing.
// The text is measured where the script keeps it before it is copied, so
// that one past what the cell holds costs the limit.
void show_text(engine::Cell& cell, const PyStringArg* text) {
    cell.check_held(lent(text), false);
    if (std::optional<std::string> shown = text_of(text))
        cell.put_string(*shown);
    else
        cell.put_null();
}

int32_t add_link(ClrHandle self, const engine::CellArea& area, const PyStringArg* address, const PyStringArg* text,
                 const PyStringArg* tip) {
    std::unique_ptr<ElementList> list = elements_of(self);
    std::string target;
    if (!list || !require_text(address, "address", target)) return 0;
    return answer(0, [&] {
        engine::check_row_index(area.start_row);
        engine::check_column_index(area.start_column);
        if (area.end_row < area.start_row || area.end_column < area.start_column)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "A hyperlink covers at least one cell.");
        // Written first: a text its cell refuses adds no link.
        if (text && text->length >= 0)
            if (engine::WorksheetPtr sheet = sheet_of_collection<api::Worksheet::get_Hyperlinks>(object_of(self)->id)) {
                engine::Cell cell(sheet, area.start_row, area.start_column);
                show_text(cell, text);
            }
        uint64_t link = new_identity(kLinkType);
        store_text(link, kept<api::Hyperlink::get_Address>, to_utf16(target));
        store_string(link, kept<api::Hyperlink::get_TextToDisplay>, text);
        store_string(link, kept<api::Hyperlink::get_ScreenTip>, tip);
        store_int(link, kept<api::Hyperlink::get_LinkType>, mode_of(target));
        {
            std::lock_guard<std::mutex> lock(link_places().mutex);
            link_places().areas[link] = area;
        }
        return append(*list, link, kLinkType);
    });
}

// The cells from a first cell and a size, all on the sheet; nothing when
// they are not (the .NET exception raised).
std::optional<engine::CellArea> spanning(int32_t row, int32_t column, int32_t rows, int32_t columns) {
    return answer<std::optional<engine::CellArea>>(std::nullopt, [&] {
        engine::check_row_index(row);
        engine::check_column_index(column);
        if (rows < 1 || columns < 1)
            engine::fail(engine::exception_types::kArgumentOutOfRange, "A hyperlink covers at least one cell.");
        return std::optional(engine::CellArea::of_size(row, column, rows, columns));
    });
}

int32_t links_add_place(ClrHandle self, int32_t row, int32_t column, int32_t rows, int32_t columns,
                        const PyStringArg* address) {
    std::optional<engine::CellArea> area = spanning(row, column, rows, columns);
    return area ? add_link(self, *area, address, nullptr, nullptr) : 0;
}
int32_t links_add_name(ClrHandle self, const PyStringArg* cell_name, int32_t rows, int32_t columns,
                       const PyStringArg* address) {
    std::optional<engine::CellPosition> at = place_named(cell_name);
    std::optional<engine::CellArea> area = at ? spanning(at->row, at->column, rows, columns) : std::nullopt;
    return area ? add_link(self, *area, address, nullptr, nullptr) : 0;
}
int32_t links_add_names(ClrHandle self, const PyStringArg* start, const PyStringArg* end, const PyStringArg* address,
                        const PyStringArg* text, const PyStringArg* tip) {
    std::string first, last;
    if (!require_text(start, "startCellName", first) || !require_text(end, "endCellName", last)) return 0;
    std::optional<engine::CellArea> area = answer<std::optional<engine::CellArea>>(
        std::nullopt, [&] { return std::optional(engine::area_from_names(first, last)); });
    return area ? add_link(self, *area, address, text, tip) : 0;
}

// A link no sheet holds reads the text it was last given.
ClrPyObject link_text(ClrObject* link) {
    return answer<ClrPyObject>(nullptr, [&] {
        std::optional<engine::Cell> cell = shown_cell(link->id);
        if (!cell) return get_string(link, kept<api::Hyperlink::get_TextToDisplay>);
        return cell->type() == engine::CellValueType::IsNull ? none() : py_text(shown_text(*cell));
    });
}
void link_set_text(ClrObject* link, const PyStringArg* value) {
    answer_void([&] {
        std::optional<engine::Cell> cell = shown_cell(link->id);
        if (cell) show_text(*cell, value);
        set_string(link, kept<api::Hyperlink::get_TextToDisplay>, value);  // what it reads once no sheet holds it
    });
}

ClrHandle link_area(ClrObject* link) {
    std::lock_guard<std::mutex> lock(link_places().mutex);
    auto found = link_places().areas.find(link->id);
    return box(found == link_places().areas.end() ? engine::CellArea{} : found->second);
}

// A hyperlink that no collection holds any longer deletes nothing; one
// taken out of a sheet's list and put into another's goes from that one.
void link_delete(ClrObject* link) {
    const uint64_t owner = holder_of(link->id);
    if (!owner) return;
    ClrHandle collection = handle_to(owner, kLinksType);
    if (std::unique_ptr<ElementList> list = element_list_of(object_of(collection))) {
        for (int32_t i = list->count() - 1; i >= 0; --i)
            if (id_at(*list, i) == link->id) list->erase(i);
    }
    free_handle(collection);
}

// A link over the range, added to its sheet's collection.
ClrHandle range_add_link(RangeObject* range, const PyStringArg* address, const PyStringArg* text, const PyStringArg* tip) {
    uint64_t links = sheet_collection_id<api::Range::get_Hyperlinks>(range->range.worksheet(), kLinksType);
    ClrHandle collection = handle_to(links, kLinksType);
    std::unique_ptr<ElementList> list = element_list_of(object_of(collection));
    int32_t before = list ? list->count() : 0;
    add_link(collection, range->range.area(), address, text, tip);
    free_handle(collection);
    return list && list->count() > before ? list->handle_at(list->count() - 1) : nullptr;
}

// The links of the range's sheet that cover any of its cells, in order.
ClrHandle range_links(RangeObject* range) {
    ClrHandle array = new_typed_array(*generic_element(api::elements::Hyperlink), 0);
    std::unique_ptr<ElementList> list = kept_links(range->range.worksheet()->vevad());
    std::vector<Slot>& items = static_cast<TypedArray*>(object_of(array))->data->items;
    for (int32_t i = 0; list && i < list->count(); ++i) {
        uint64_t id = id_at(*list, i);
        std::optional<engine::CellArea> area;
        {
            std::lock_guard<std::mutex> lock(link_places().mutex);
            auto found = link_places().areas.find(id);
            if (found != link_places().areas.end()) area = found->second;
        }
        if (!area || !area->intersects(range->range.area())) continue;
        items.emplace_back();
        items.back().handle = list->handle_at(i);
    }
    return array;
}

ClrHandle sheet_links(ClrHandle self) { return per_sheet<api::Worksheet::get_Hyperlinks>(self); }

const std::vector<Behaviour> kEntries = {
    override<api::Worksheet::get_Hyperlinks>(sheet_links),
    logged<api::Range::AddHyperlink_000, range_add_link>(),
    logged<api::Range::get_Hyperlinks, range_links>(),
    logged<api::HyperlinkCollection::Add_000, links_add_place>(),
    logged<api::HyperlinkCollection::Add_001, links_add_name>(),
    logged<api::HyperlinkCollection::Add_002, links_add_names>(),
    logged<api::Hyperlink::get_Area, link_area>(),
    logged<api::Hyperlink::get_TextToDisplay, link_text>(),
    logged<api::Hyperlink::set_TextToDisplay, link_set_text>(),
    logged<api::Hyperlink::Delete_000, link_delete>(),
};

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries(std::begin(kEntries), std::end(kEntries));
        Lists<api::HyperlinkCollection>::add_to(entries);
        register_behaviour(entries);
        register_admission(kLinksType, nullptr);
    }
} g_registrar;

}  // namespace
