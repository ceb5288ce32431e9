// A table's style paints the cells it stands on, which the engine does not:
// a page over any of them is refused, naming the table and the first of its
// cells on the page.
#include <optional>
#include <string>

#include "../../engine/printed_pages.h"
#include "../../engine/utf8_text.h"
#include "../core/logged.h"
#include "../core/printed_classes.h"
#include "keys/zorvex_velto_tables.h"
#include "table_columns.h"

using namespace standin;

namespace {

std::optional<engine::Undrawn> table_style(const engine::WorksheetPtr& sheet, const engine::CellArea& area,
                                           const engine::PrintedPage&) {
    using Table = api::Tables::ListObject;
    for (uint64_t table : grid_tables(sheet->vevad())) {
        const std::optional<engine::CellArea> on = table ? engine::common_cells(table_area(table), area) : std::nullopt;
        const std::string style = on ? unprinted_setting(table, Table::name, false) : "";
        if (style.empty()) continue;
        const std::string name = engine::utf16_to_utf8(stored_text(table, kept<Table::get_DisplayName>).value_or(u""));
        return engine::Undrawn{engine::cell_on(*sheet, on->start_row, on->start_column),
                               "table " + name + " stands on it and holds " + held_away(style) +
                                   ", which the engine does not paint"};
    }
    return std::nullopt;
}

struct Registrar {
    Registrar() { engine::add_content_reader(engine::ContentOrder::TableStyles, table_style); }
} g_registrar;

}  // namespace
