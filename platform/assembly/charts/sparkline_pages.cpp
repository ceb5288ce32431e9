// A sparkline draws a small chart in its cell, which the engine does not: a
// page over its cell is refused, naming it.
#include <optional>

#include "../../engine/printed_pages.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_charts.h"
#include "sheet_sparklines.h"

using namespace standin;

namespace {

std::optional<engine::Undrawn> sparkline(const engine::WorksheetPtr& sheet, const engine::CellArea& area,
                                         const engine::PrintedPage&) {
    using Line = api::Charts::Sparkline;
    for (uint64_t line : sheet_sparklines(*sheet)) {
        const int32_t row = int32_t(stored_int(line, kept<Line::get_Row>));
        const int32_t column = int32_t(stored_int(line, kept<Line::get_Column>));
        if (area.contains(row, column))
            return engine::Undrawn{engine::cell_on(*sheet, row, column),
                                   "a sparkline stands in it, which the engine does not draw"};
    }
    return std::nullopt;
}

struct Registrar {
    Registrar() { engine::add_content_reader(engine::ContentOrder::Sparklines, sparkline); }
} g_registrar;

}  // namespace
