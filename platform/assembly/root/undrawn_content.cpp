// A page draws each cell's text and nothing else a spreadsheet would draw
// over it: the properties' page classes (api/generic/properties.tab) say
// which settings a page prints, and what a page would show of any other,
// set away from what a new object reads, refuses the page by name, in a
// document or a picture. Here the sheet's own settings, merged areas and
// colours of number formats, refused where they meet a printed value,
// rather than printed as they would not look, and a blank cell's fill and
// borders, though the sheet hold no value; the families read what they
// hold themselves (a table's style, a pivot table, a sparkline, a rule).
#include "undrawn_content.h"

#include <map>
#include <optional>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../adapter/engine_places.h"
#include "../core/printed_classes.h"
#include "../../engine/format_codes.h"
#include "cell_views.h"
#include "number_formats.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

using Found = std::optional<engine::Undrawn>;

// The first setting of the style that a page would draw and does not print,
// its borders' among them; of a `blank` cell's, none that only a text shows.
std::string drawn_setting(uint64_t style, bool blank) {
    std::string setting = unprinted_setting(style, api::Style::name, true, blank);
    for (uint64_t border : setting.empty() ? style_borders(style) : std::vector<uint64_t>{}) {
        setting = unprinted_setting(border, api::Border::name, true);
        if (!setting.empty()) break;
    }
    return setting;
}

// A cell of no size or in a hidden line shows nothing.
bool shown_at(const engine::Vevad& grid, int32_t row, int32_t column) {
    return lines_in_points(grid, true, row, 1) > 0 && lines_in_points(grid, false, column, 1) > 0;
}

// The styled cells of `cells` that hold no value, each style judged once;
// `where` says where the cell stands, as a refusal names it.
Found blank_style(const engine::WorksheetPtr& sheet, const std::vector<std::pair<engine::CellKey, uint64_t>>& cells,
                  const char* where) {
    const engine::Vevad& grid = sheet->vevad();
    std::map<uint64_t, std::string> judged;  // style: what it draws
    for (const auto& [key, style] : cells) {
        const auto [row, column] = key;
        if (!shown_at(grid, row, column)) continue;
        const engine::CellData* data = grid.find(row, column);
        if (data && !data->empty()) continue;  // a printed cell's style is read with its text
        auto found = judged.find(style);
        if (found == judged.end()) found = judged.emplace(style, drawn_setting(style, true)).first;
        if (!found->second.empty())
            return engine::Undrawn{engine::cell_on(*sheet, row, column),
                                   std::string("it holds no value") + where + ", and its style holds " +
                                       held_away(found->second) + ", which the page would draw"};
    }
    return std::nullopt;
}

// A spreadsheet's pages reach every cell whose style draws, where the
// engine's reach the cells holding values: the styled cells beyond them
// are read once, with the sheet's first page.
Found style_beyond(const engine::WorksheetPtr& sheet, const engine::CellArea& area, const engine::PrintedPage& page) {
    const std::optional<engine::CellArea>& used = page.used;
    if (!used || area.start_row != used->start_row || area.start_column != used->start_column) return std::nullopt;
    std::vector<std::pair<engine::CellKey, uint64_t>> beyond;
    for (const auto& cell : styled_cells_in(*sheet, {0, 0, engine::kMaxRow, engine::kMaxColumn}))
        if (!used->contains(cell.first.first, cell.first.second)) beyond.push_back(cell);
    return blank_style(sheet, beyond, " and stands beyond the cells the engine prints");
}

// A merged area lays out its first cell's value over all its cells; one
// that holds no value on the page draws alike. Each area's rows on the page
// are looked up, not each printed cell held against every area.
Found merged_value(const engine::WorksheetPtr& sheet, const engine::CellArea& page) {
    const engine::Vevad& grid = sheet->vevad();
    const engine::CellMap& cells = grid.cells();
    for (const engine::CellArea& merged : grid.merged_areas().intersecting(page)) {
        const engine::CellArea on = *engine::common_cells(merged, page);
        for (int32_t row = on.start_row; row <= on.end_row; ++row)
            for (auto it = cells.lower_bound({row, on.start_column});
                 it != cells.end() && it->first.first == row && it->first.second <= on.end_column; ++it)
                if (!it->second.empty() && shown_at(grid, row, it->first.second))
                    return engine::Undrawn{engine::cell_on(*sheet, merged.start_row, merged.start_column),
                                           "it stands in merged area " + engine::area_name(merged) +
                                               ", which the engine does not lay out"};
    }
    return std::nullopt;
}

// What the sheet holds that a page would show: its settings, which show
// only with values (`page.used`).
Found sheet_settings(const engine::WorksheetPtr& sheet, const engine::CellArea&, const engine::PrintedPage& page) {
    const uint64_t id = page.used ? kept_sheet_identity(sheet->vevad()) : 0;
    const std::string setting = id ? unprinted_setting(id, api::Worksheet::name, false) : "";
    if (setting.empty()) return std::nullopt;
    return engine::Undrawn{sheet->name(), "it holds " + held_away(setting)};
}

// What a page over `area` would show of its cells beyond their texts, the
// first of it; a sheet holding no value (no `page.used`) is read for what
// would print a page of its own, its blank cells' styles.
Found undrawn_cells(const engine::WorksheetPtr& sheet, const engine::CellArea& area, const engine::PrintedPage& page) {
    Found found = blank_style(sheet, styled_cells_in(*sheet, area), "");
    if (!found) found = style_beyond(sheet, area, page);
    if (!found && page.used) found = merged_value(sheet, area);
    return found;
}

struct Registrar {
    Registrar() {
        engine::add_content_reader(engine::ContentOrder::SheetSettings, sheet_settings);
        engine::add_content_reader(engine::ContentOrder::Cells, undrawn_cells);
    }
} g_registrar;

}  // namespace

void standin::refuse_undrawn_cell(const engine::Cell& cell, const std::string& where, const engine::PrintedOutput& output) {
    const uint64_t style = shown_style(cell);
    if (!style) return;
    const std::string setting = drawn_setting(style, false);
    if (!setting.empty()) engine::refuse_unprinted(output, where, ("its style holds " + held_away(setting)).c_str());
    const std::optional<std::string> code = number_format_code(style);
    const std::string drawn = code ? engine::format_codes::drawn_bracket(*code) : "";
    if (!drawn.empty())
        engine::refuse_unprinted(output, where,
                                 ("its number format " + *code + " colours its text or chooses it by a condition (" +
                                  drawn + "), which the engine does not")
                                     .c_str());
    const engine::format_codes::UndrawnToken token = code ? engine::format_codes::undrawn_token(*code)
                                                          : engine::format_codes::UndrawnToken{};
    if (!token.written.empty())
        engine::refuse_unprinted(
            output, where,
            ("its number format " + *code + " " + token.does + " (" + token.written + "), which the engine does not").c_str());
}
