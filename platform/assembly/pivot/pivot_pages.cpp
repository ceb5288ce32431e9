// A pivot table lays out its own cells and paints them in its style, which
// a spreadsheet prints wherever it stands on the sheet; the engine lays out
// none, so a page of its sheet is refused, though the sheet hold no value.
#include <optional>
#include <string>

#include "../../engine/printed_pages.h"
#include "../../engine/utf8_text.h"
#include "../core/list_members.h"
#include "../core/logged.h"
#include "../root/sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_pivot.h"

using namespace standin;

namespace {

std::optional<engine::Undrawn> pivot_table(const engine::WorksheetPtr& sheet, const engine::CellArea&,
                                           const engine::PrintedPage&) {
    const uint64_t list = kept_sheet_collection<api::Worksheet::get_PivotTables>(sheet->vevad());
    for (uint64_t table : identities(list, api::Pivot::PivotTableCollection::name)) {
        if (!table) continue;
        const std::string name = engine::utf16_to_utf8(stored_text(table, kept<api::Pivot::PivotTable::get_Name>).value_or(u""));
        return engine::Undrawn{"pivot table " + name + " on " + sheet->name(),
                               "the engine lays out no pivot table, nor paints its style"};
    }
    return std::nullopt;
}

struct Registrar {
    Registrar() { engine::add_content_reader(engine::ContentOrder::PivotTables, pivot_table); }
} g_registrar;

}  // namespace
