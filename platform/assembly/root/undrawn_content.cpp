// A page draws each cell's text and nothing else a spreadsheet would draw
// over it: the properties' page classes (api/generic/properties.tab) say
// which settings a page prints, and what a page would show of any other,
// set away from what a new object reads, refuses the page by name. Merged
// areas, conditional formats and colours of number formats are refused
// where they meet a printed cell, rather than printed as they would not
// look.
#include "undrawn_content.h"

#include <algorithm>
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
#include "cell_views.h"
#include "number_formats.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_tables.h"

using namespace standin;

namespace {

std::string holding(const std::string& setting) { return setting + " away from its default"; }

std::vector<uint64_t> elements_of(uint64_t list_id, const char* type) {
    std::unique_ptr<ElementList> list = list_id ? element_list_of(list_id, type) : nullptr;
    return list ? identities(*list) : std::vector<uint64_t>{};
}

void refuse_settings(const engine::WorksheetPtr& sheet, const engine::PrintedOutput& output) {
    const uint64_t id = kept_sheet_identity(sheet->vevad());
    if (!id) return;
    const std::string setting = unprinted_setting(id, api::Worksheet::name, false);
    if (!setting.empty()) engine::refuse_unprinted(output, sheet->name(), ("it holds " + holding(setting)).c_str());
    for (uint64_t table : elements_of(stored_child(id, kept<api::Worksheet::get_ListObjects>),
                                      api::Tables::ListObjectCollection::name)) {
        const std::string style = table ? unprinted_setting(table, api::Tables::ListObject::name, false) : "";
        if (!style.empty())
            engine::refuse_unprinted(output, "a table on " + sheet->name(),
                                     ("it holds " + holding(style) + ", which the engine does not paint").c_str());
    }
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

void refuse_rules(const engine::WorksheetPtr& sheet, const engine::CellArea& page, const engine::PrintedOutput& output) {
    const uint64_t list = kept_sheet_collection(sheet->vevad(), api::Worksheet::get_ConditionalFormattings::member);
    for (uint64_t format : elements_of(list, api::ConditionalFormattingCollection::name)) {
        std::optional<engine::CellArea> met;
        {
            std::lock_guard<std::mutex> lock(rules::rule_state().mutex);
            auto found = rules::rule_state().areas.find(format);
            if (found == rules::rule_state().areas.end()) continue;
            for (const engine::CellArea& a : found->second)
                if (!met && a.intersects(page))
                    met = engine::CellArea{std::max(a.start_row, page.start_row), std::max(a.start_column, page.start_column),
                                           std::min(a.end_row, page.end_row), std::min(a.end_column, page.end_column)};
        }
        if (!met) continue;
        const std::string setting = rule_setting(format);
        engine::refuse_unprinted(output,
                                 "cell " + engine::cell_index_to_name(met->start_row, met->start_column) + " on " +
                                     sheet->name(),
                                 ("a conditional format covers it, and the engine evaluates no rule" +
                                  (setting.empty() ? std::string() : " (it holds " + holding(setting) + ")"))
                                     .c_str());
    }
}

}  // namespace

void standin::refuse_undrawn_page(const engine::WorksheetPtr& sheet, const engine::CellArea& area,
                                  const engine::PrintedOutput& output) {
    refuse_settings(sheet, output);
    refuse_rules(sheet, area, output);
}

void standin::refuse_undrawn_cell(const engine::Cell& cell, const std::string& where,
                                  const std::vector<engine::CellArea>& merged, const engine::PrintedOutput& output) {
    for (const engine::CellArea& a : merged)
        if (a.contains(cell.row(), cell.column()))
            engine::refuse_unprinted(output, where,
                                     ("it stands in merged area " + engine::area_name(a) + ", which the engine does not lay out").c_str());
    const uint64_t style = shown_style(cell);
    if (!style) return;
    const std::string setting = unprinted_setting(style, api::Style::name, true);
    if (!setting.empty()) engine::refuse_unprinted(output, where, ("its style holds " + holding(setting)).c_str());
    const std::optional<std::string> code = number_format_code(style);
    const std::string drawn = code ? engine::format_codes::drawn_bracket(*code) : "";
    if (!drawn.empty())
        engine::refuse_unprinted(output, where,
                                 ("its number format " + *code + " colours its text or chooses it by a condition (" +
                                  drawn + "), which the engine does not")
                                     .c_str());
}
