// Where a chart stands, found from the chart or from its series collection.
#pragma once

#include <cstdint>
#include <memory>

#include "../../engine/workbook.h"

namespace standin {

struct ChartPlace {
    std::shared_ptr<engine::Workbook> book;
    engine::WorksheetPtr sheet;
};

// Empty when the chart, or the sheet or workbook it stood on, is gone.
ChartPlace place_of_chart(uint64_t chart);
// The place of the chart whose series collection has this identity; empty
// for a collection no chart holds.
ChartPlace place_of_series_list(uint64_t collection);

}  // namespace standin
