// A chart stands on its sheet's cells as its shape's placement says, the
// one its Placement reads and sets: one that moves with the cells follows
// the lines inserted and deleted before it as a shape does, and is measured
// anew from the cells its corners stand on; a free-floating one stays. An
// insert that would push a chart that moves off the sheet is refused.
// MOVE keeps the chart's extent in lines: both corners go as its upper-left
// cell goes, so that lines inserted or deleted inside it do not size it.
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "../../engine/line_moves.h"
#include "../../engine/vevad.h"
#include "../core/logged.h"
#include "../root/anchored_moves.h"
#include "../root/line_occupants.h"
#include "chart_lists.h"
#include "keys/zorvex_velto_charts.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

using api::Drawing::Shape;

constexpr int64_t kMove = 1;  // PlacementType.MOVE

// The charts of the sheet whose grid this is.
std::vector<uint64_t> charts_of(const engine::Vevad& grid) {
    std::vector<uint64_t> out;
    std::lock_guard<std::mutex> lock(chart_lists().mutex);
    for (const auto& [key, list] : chart_lists().by_sheet) {
        engine::WorksheetPtr sheet = list.sheet.lock();
        if (!sheet || &sheet->vevad() != &grid) continue;
        for (const auto& chart : list.charts) out.push_back(chart->id);
    }
    return out;
}

// Each chart of the grid's sheet that moves with the cells, by its shape.
template <class Each>
void each_moving_chart(const engine::Vevad& grid, Each&& each) {
    for (uint64_t id : charts_of(grid)) {
        ClrObject chart(kChartType);
        chart.id = id;
        const HeldHandle handle(get_child(&chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType));  // `each` may refuse
        if (const ClrObject* shape = object_of(handle.get()); shape && moves_with_cells(*shape)) each(*shape);
    }
}

// The edit as a MOVE chart sees it: its upper-left cell's move, made by the
// whole chart. `None` when the edit leaves that cell where it is.
std::optional<engine::LineEdit> as_upper_left_moves(const ClrObject& shape, const engine::LineEdit& edit) {
    const engine::CellPosition at{int32_t(get_int(&shape, kept<Shape::get_UpperLeftRow>)),
                                  int32_t(get_int(&shape, kept<Shape::get_UpperLeftColumn>))};
    const engine::CellPosition to = engine::resting_cell(at, edit);
    const int32_t by = edit.rows ? to.row - at.row : to.column - at.column;
    if (by == 0) return std::nullopt;
    // Every line of the sheet moves by `by`: an insert (or a delete) before
    // the whole chart.
    return engine::LineEdit{edit.rows, 0, by, 0, edit.rows ? engine::kMaxColumn : engine::kMaxRow};
}

// The edit each corner of the chart follows; nothing when it stays.
std::optional<engine::LineEdit> followed_edit(const ClrObject& shape, const engine::LineEdit& edit) {
    if (get_int(&shape, kept<Shape::get_Placement>) == kMove) return as_upper_left_moves(shape, edit);
    return edit;
}

void charts_check_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    if (edit.count <= 0) return;
    each_moving_chart(grid, [&](const ClrObject& shape) {
        if (std::optional<engine::LineEdit> followed = followed_edit(shape, edit))
            check_corners_stay(shape, *followed, "chart");
    });
}

void charts_follow_edit(const engine::Vevad& grid, const engine::LineEdit& edit) {
    each_moving_chart(grid, [&](const ClrObject& shape) {
        std::optional<engine::LineEdit> followed = followed_edit(shape, edit);
        if (!followed) return;
        move_corners(shape, *followed);
        measure_chart(shape, grid);
    });
}

// The sheet of the chart whose shape this is.
engine::WorksheetPtr sheet_of_chart_shape(uint64_t shape) {
    std::vector<std::pair<uint64_t, engine::WorksheetPtr>> charts;  // read first: the look-ups below take locks
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        for (const auto& [key, list] : chart_lists().by_sheet)
            if (engine::WorksheetPtr sheet = list.sheet.lock())
                for (const auto& chart : list.charts) charts.emplace_back(chart->id, sheet);
    }
    for (const auto& [chart, sheet] : charts)
        if (stored_child(chart, kept<api::Charts::Chart::get_ChartObject>) == shape) return sheet;
    return nullptr;
}

// ---- the chart's placement is its shape's -------------------------------------------------
template <class F>
void with_shape(ClrObject* chart, F&& f) {
    ClrHandle handle = get_child(chart, kept<api::Charts::Chart::get_ChartObject>, kChartShapeType);
    if (const ClrObject* shape = object_of(handle)) f(*shape);
    if (handle) free_handle(handle);
}

int32_t get_placement(ClrObject* chart) {
    int32_t out = 0;
    with_shape(chart, [&](const ClrObject& shape) { out = int32_t(get_int(&shape, kept<Shape::get_Placement>)); });
    return out;
}

void set_placement(ClrObject* chart, int32_t placement) {
    with_shape(chart, [&](const ClrObject& shape) { set_int(&shape, kept<Shape::set_Placement>, placement); });
}

// The lines each of the sheet's charts covers, from its upper-left
// corner's to its lower-right's.
void chart_lines(const engine::Worksheet& sheet, bool rows, std::vector<LineSpan>& spans) {
    std::vector<uint64_t> ids;  // read first: the shapes' look-ups take locks
    {
        std::lock_guard<std::mutex> lock(chart_lists().mutex);
        auto found = chart_lists().by_sheet.find(&sheet);
        if (found != chart_lists().by_sheet.end() && found->second.sheet.lock().get() == &sheet)
            for (const auto& chart : found->second.charts) ids.push_back(chart->id);
    }
    for (uint64_t id : ids) {
        ClrObject chart(kChartType);
        chart.id = id;
        with_shape(&chart, [&](const ClrObject& shape) {
            const int32_t first = int32_t(get_int(&shape, rows ? kept<Shape::get_UpperLeftRow> : kept<Shape::get_UpperLeftColumn>));
            const int32_t last = int32_t(get_int(&shape, rows ? kept<Shape::get_LowerRightRow> : kept<Shape::get_LowerRightColumn>));
            spans.push_back({first, std::max(first, last)});
        });
    }
}

struct Followers {
    Followers() {
        engine::add_line_edit_check(charts_check_edit);
        engine::add_line_edit_observer(charts_follow_edit);
        set_chart_shape_sheet(sheet_of_chart_shape);
        add_line_occupant({true, chart_lines});
        register_behaviour({
            logged<api::Charts::Chart::get_Placement, get_placement>(),
            logged<api::Charts::Chart::set_Placement, set_placement>(),
        });
    }
} g_followers;

}  // namespace
