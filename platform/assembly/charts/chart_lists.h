// The charts each sheet keeps while it lives, shared by the chart
// collection, the charts' exports and what follows the sheet's edits and
// copies (sheet_charts.cpp keeps them): the prototypes are never handed
// out, each read makes a new handle of the same chart.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "../../engine/workbook.h"
#include "../binding/standin.h"
#include "../core/private_slots.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"

namespace standin {

constexpr const char* kChartType = api::Charts::Chart::name;
constexpr const char* kChartShapeType = api::Drawing::ChartShape::name;
// The range a chart's data was set to: its own methods read and set it.
constexpr PrivateSlot kDataRange("ChartDataRange");

// The charts of one sheet, by identity.
struct SheetCharts {
    std::weak_ptr<engine::Worksheet> sheet;
    std::vector<std::unique_ptr<ClrObject>> charts;
};

struct ChartOwner {
    std::weak_ptr<engine::Workbook> book;
    std::weak_ptr<engine::Worksheet> sheet;
};

struct ChartLists {
    std::mutex mutex;
    std::map<const engine::Worksheet*, SheetCharts> by_sheet;
    std::map<uint64_t, ChartOwner> owners;
};
ChartLists& chart_lists();

// The chart list of a live sheet; a list left behind by a sheet that is gone
// (and whose address a new sheet now has) starts afresh. Called with the
// lists' mutex held.
SheetCharts& chart_list_of(const engine::WorksheetPtr& sheet);

// Places the chart's shape at these corner cells; `grid`: the chart's
// sheet's, or null for a chart that no sheet holds, which is measured in the
// standard sizes.
void place_chart(const ClrObject& chart, const engine::Vevad* grid, int32_t r1, int32_t c1, int32_t r2, int32_t c2);
// The chart's shape measured in pixels anew from its corner cells on `grid`.
void measure_chart(const ClrObject& shape, const engine::Vevad& grid);

}  // namespace standin
