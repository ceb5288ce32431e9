// A page draws each cell's text and nothing else a spreadsheet would draw
// over it: the properties' page classes (api/generic/properties.tab) say
// which settings a page prints, and what a page would show of any other,
// set away from what a new object reads, refuses the page by name, in a
// document or a picture. Merged areas, conditional formats and colours of
// number formats are refused where they meet a printed value, rather than
// printed as they would not look; a blank cell's fill and borders, a
// sparkline and a table's style where they stand on a page, and a pivot
// table anywhere on its sheet, though the sheet hold no value.
#include "undrawn_content.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "../adapter/engine_objects.h"
#include "../adapter/engine_places.h"
#include "../core/logged.h"
#include "../core/list_members.h"
#include "../core/printed_classes.h"
#include "../core/stored_numbers.h"
#include "../generic/lists.h"
#include "../../engine/cell_names.h"
#include "../../engine/format_codes.h"
#include "../../engine/utf8_text.h"
#include "cell_views.h"
#include "number_formats.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_pivot.h"
#include "keys/zorvex_velto_tables.h"

using namespace standin;

namespace {

using Found = std::optional<engine::Undrawn>;

std::string holding(const std::string& setting) { return setting + " away from its default"; }

std::vector<uint64_t> elements_of(uint64_t list_id, const char* type) {
    std::unique_ptr<ElementList> list = list_id ? element_list_of(list_id, type) : nullptr;
    return list ? identities(*list) : std::vector<uint64_t>{};
}

std::string cell_on(const engine::WorksheetPtr& sheet, int32_t row, int32_t column) {
    return "cell " + engine::cell_index_to_name(row, column) + " on " + sheet->name();
}

// The cells of `area` that also stand on the page, as one area; none where
// they do not meet.
std::optional<engine::CellArea> met(const engine::CellArea& area, const engine::CellArea& page) {
    if (!area.intersects(page)) return std::nullopt;
    return engine::CellArea{std::max(area.start_row, page.start_row), std::max(area.start_column, page.start_column),
                            std::min(area.end_row, page.end_row), std::min(area.end_column, page.end_column)};
}

Found sheet_setting(const engine::WorksheetPtr& sheet, uint64_t id) {
    const std::string setting = unprinted_setting(id, api::Worksheet::name, false);
    if (setting.empty()) return std::nullopt;
    return engine::Undrawn{sheet->name(), "it holds " + holding(setting)};
}

// A table's style paints the cells it stands on: the first of them on the
// page names it.
Found table_style(const engine::WorksheetPtr& sheet, uint64_t id, const engine::CellArea& page) {
    using Table = api::Tables::ListObject;
    for (uint64_t table : elements_of(stored_child(id, kept<api::Worksheet::get_ListObjects>),
                                      api::Tables::ListObjectCollection::name)) {
        if (!table) continue;
        auto at = [&](const char* property) { return int32_t(stored_int(table, property)); };
        const std::optional<engine::CellArea> on = met(
            engine::CellArea{at(kept<Table::get_StartRow>), at(kept<Table::get_StartColumn>), at(kept<Table::get_EndRow>),
                             at(kept<Table::get_EndColumn>)},
            page);
        const std::string style = on ? unprinted_setting(table, Table::name, false) : "";
        if (style.empty()) continue;
        const std::string name = engine::utf16_to_utf8(stored_text(table, kept<Table::get_DisplayName>).value_or(u""));
        return engine::Undrawn{cell_on(sheet, on->start_row, on->start_column),
                               "table " + name + " stands on it and holds " + holding(style) +
                                   ", which the engine does not paint"};
    }
    return std::nullopt;
}

// A pivot table lays out its own cells and paints them in its style, which
// a spreadsheet prints wherever it stands on the sheet; the engine lays out
// none.
Found pivot_table(const engine::WorksheetPtr& sheet) {
    const uint64_t list = kept_sheet_collection(sheet->vevad(), api::Worksheet::get_PivotTables::member);
    for (uint64_t table : elements_of(list, api::Pivot::PivotTableCollection::name)) {
        if (!table) continue;
        const std::string name = engine::utf16_to_utf8(stored_text(table, kept<api::Pivot::PivotTable::get_Name>).value_or(u""));
        return engine::Undrawn{"pivot table " + name + " on " + sheet->name(),
                               "the engine lays out no pivot table, nor paints its style"};
    }
    return std::nullopt;
}

// A sparkline draws a small chart in its cell.
Found sparkline(const engine::WorksheetPtr& sheet, uint64_t id, const engine::CellArea& page) {
    using Line = api::Charts::Sparkline;
    for (uint64_t group : elements_of(stored_child(id, kept<api::Worksheet::get_SparklineGroups>),
                                      api::Charts::SparklineGroupCollection::name))
        for (uint64_t line : elements_of(group ? stored_child(group, kept<api::Charts::SparklineGroup::get_Sparklines>) : 0,
                                         api::Charts::SparklineCollection::name)) {
            const int32_t row = line ? int32_t(stored_int(line, kept<Line::get_Row>)) : -1;
            const int32_t column = line ? int32_t(stored_int(line, kept<Line::get_Column>)) : -1;
            if (line && page.contains(row, column))
                return engine::Undrawn{cell_on(sheet, row, column), "a sparkline stands in it, which the engine does not draw"};
        }
    return std::nullopt;
}

// What a blank cell's style draws with no text: its fill and borders. Its
// font, alignment and number format show only in a text.
std::vector<std::string> text_only_settings() {
    using S = api::Style;
    return {kept<S::get_Font>,          kept<S::get_HorizontalAlignment>, kept<S::get_VerticalAlignment>,
            kept<S::get_IndentLevel>,   kept<S::get_RotationAngle>,       kept<S::get_IsTextWrapped>,
            kept<S::get_ShrinkToFit>,   kept<S::get_TextDirection>,       kept<S::get_IsJustifyDistributed>};
}

// The first setting of the style that a page would draw and does not print,
// its borders' among them; `unseen` as unprinted_setting takes it.
std::string drawn_setting(uint64_t style, const std::vector<std::string>& unseen) {
    std::string setting = unprinted_setting(style, api::Style::name, true, unseen);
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
    const std::vector<std::string> unseen = text_only_settings();
    std::map<uint64_t, std::string> judged;  // style: what it draws
    for (const auto& [key, style] : cells) {
        const auto [row, column] = key;
        if (!shown_at(grid, row, column)) continue;
        const engine::CellData* data = grid.find(row, column);
        if (data && !data->empty()) continue;  // a printed cell's style is read with its text
        auto found = judged.find(style);
        if (found == judged.end()) found = judged.emplace(style, drawn_setting(style, unseen)).first;
        if (!found->second.empty())
            return engine::Undrawn{cell_on(sheet, row, column), std::string("it holds no value") + where +
                                                                    ", and its style holds " + holding(found->second) +
                                                                    ", which the page would draw"};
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

// The first setting a page would show that one of the format's rules holds.
std::string rule_setting(uint64_t format) {
    std::vector<uint64_t> rules;
    {
        std::lock_guard<std::mutex> lock(rules::rule_state().mutex);
        auto found = rules::rule_state().conditions.find(format);
        if (found != rules::rule_state().conditions.end()) rules = found->second;
    }
    for (uint64_t rule : rules) {
        std::string setting = rule ? unprinted_setting(rule, api::FormatCondition::name, false) : "";
        if (!setting.empty()) return setting;
    }
    return {};
}

Found rule(const engine::WorksheetPtr& sheet, const engine::CellArea& page) {
    const uint64_t list = kept_sheet_collection(sheet->vevad(), api::Worksheet::get_ConditionalFormattings::member);
    for (uint64_t format : elements_of(list, api::ConditionalFormattingCollection::name)) {
        std::optional<engine::CellArea> covered;
        {
            std::lock_guard<std::mutex> lock(rules::rule_state().mutex);
            auto found = rules::rule_state().areas.find(format);
            if (found == rules::rule_state().areas.end()) continue;
            for (const engine::CellArea& a : found->second)
                if (!covered) covered = met(a, page);
        }
        if (!covered) continue;
        const std::string setting = rule_setting(format);
        return engine::Undrawn{cell_on(sheet, covered->start_row, covered->start_column),
                               "a conditional format covers it, and the engine evaluates no rule" +
                                   (setting.empty() ? std::string() : " (it holds " + holding(setting) + ")")};
    }
    return std::nullopt;
}

// A merged area lays out its first cell's value over all its cells; one
// that holds no value on the page draws alike. Each area's rows on the page
// are looked up, not each printed cell held against every area.
Found merged_value(const engine::WorksheetPtr& sheet, const engine::CellArea& page) {
    const engine::Vevad& grid = sheet->vevad();
    const engine::CellMap& cells = grid.cells();
    for (const engine::CellArea& merged : grid.merged_areas().intersecting(page)) {
        const engine::CellArea on = *met(merged, page);
        for (int32_t row = on.start_row; row <= on.end_row; ++row)
            for (auto it = cells.lower_bound({row, on.start_column});
                 it != cells.end() && it->first.first == row && it->first.second <= on.end_column; ++it)
                if (!it->second.empty() && shown_at(grid, row, it->first.second))
                    return engine::Undrawn{cell_on(sheet, merged.start_row, merged.start_column),
                                           "it stands in merged area " + engine::area_name(merged) +
                                               ", which the engine does not lay out"};
    }
    return std::nullopt;
}

// What a page over `area` would show beyond its cells' texts, the first of
// it; a sheet holding no value (no `page.used`) is read for what would
// print a page of its own, not for its settings and rules, which show only
// with values.
Found undrawn_on_page(const engine::WorksheetPtr& sheet, const engine::CellArea& area, const engine::PrintedPage& page) {
    const uint64_t id = kept_sheet_identity(sheet->vevad());
    const bool values = page.used.has_value();
    Found found = id && values ? sheet_setting(sheet, id) : std::nullopt;
    if (!found) found = id ? pivot_table(sheet) : std::nullopt;
    if (!found && id) found = table_style(sheet, id, area);
    if (!found && id) found = sparkline(sheet, id, area);
    if (!found && values) found = rule(sheet, area);
    if (!found) found = blank_style(sheet, styled_cells_in(*sheet, area), "");
    if (!found) found = style_beyond(sheet, area, page);
    if (!found && values) found = merged_value(sheet, area);
    return found;
}

struct Registrar {
    Registrar() { engine::add_content_reader(undrawn_on_page); }
} g_registrar;

}  // namespace

void standin::refuse_undrawn_cell(const engine::Cell& cell, const std::string& where, const engine::PrintedOutput& output) {
    const uint64_t style = shown_style(cell);
    if (!style) return;
    const std::string setting = drawn_setting(style, {});
    if (!setting.empty()) engine::refuse_unprinted(output, where, ("its style holds " + holding(setting)).c_str());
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
