// A conditional format paints the cells it covers by rules the engine does
// not evaluate: a page over any of them, on a sheet holding values, is
// refused, naming its first cell on the page and what a rule holds.
#include <optional>
#include <string>

#include "../../engine/printed_pages.h"
#include "../core/list_members.h"
#include "../core/printed_classes.h"
#include "rule_areas.h"
#include "sheet_collections.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

// The first setting a page would show that one of the format's rules holds.
std::string rule_setting(uint64_t format) {
    for (uint64_t rule : rules::format_rules(format)) {
        std::string setting = rule ? unprinted_setting(rule, api::FormatCondition::name, false) : "";
        if (!setting.empty()) return setting;
    }
    return {};
}

std::optional<engine::CellArea> covered(uint64_t format, const engine::CellArea& area) {
    for (const engine::CellArea& held : rules::held_areas(format))
        if (std::optional<engine::CellArea> on = engine::common_cells(held, area)) return on;
    return std::nullopt;
}

std::optional<engine::Undrawn> rule(const engine::WorksheetPtr& sheet, const engine::CellArea& area,
                                    const engine::PrintedPage& page) {
    if (!page.used) return std::nullopt;  // a rule shows only with values
    const uint64_t list = kept_sheet_collection<api::Worksheet::get_ConditionalFormattings>(sheet->vevad());
    for (uint64_t format : identities(list, api::ConditionalFormattingCollection::name)) {
        const std::optional<engine::CellArea> on = covered(format, area);
        if (!on) continue;
        const std::string setting = rule_setting(format);
        return engine::Undrawn{engine::cell_on(*sheet, on->start_row, on->start_column),
                               "a conditional format covers it, and the engine evaluates no rule" +
                                   (setting.empty() ? std::string() : " (it holds " + held_away(setting) + ")")};
    }
    return std::nullopt;
}

struct Registrar {
    Registrar() { engine::add_content_reader(engine::ContentOrder::Rules, rule); }
} g_registrar;

}  // namespace
