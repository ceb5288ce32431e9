#include "anchored_moves.h"

#include <atomic>
#include <string>

#include "../../engine/cell_names.h"
#include "../../engine/errors.h"
#include "../../engine/line_moves.h"
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_drawing.h"

namespace standin {
namespace {

using api::Drawing::Shape;

constexpr int64_t kFreeFloating = 0;  // PlacementType.FREE_FLOATING

struct Corner {
    const char* row;
    const char* column;
    bool always;  // the upper-left corner; the lower-right one counts once given
};
constexpr Corner kCorners[] = {
    {kept<Shape::set_UpperLeftRow>, kept<Shape::set_UpperLeftColumn>, true},
    {kept<Shape::set_LowerRightRow>, kept<Shape::set_LowerRightColumn>, false},
};

// The corner's cell, or nothing for a corner never given.
std::optional<engine::CellPosition> cell_of(const ClrObject& shape, const Corner& corner) {
    const int64_t r = get_int(&shape, corner.row), c = get_int(&shape, corner.column);
    if (!corner.always && r == 0 && c == 0) return std::nullopt;
    return engine::CellPosition{int32_t(r), int32_t(c)};
}

std::atomic<ChartShapeSheet> g_chart_shape_sheet{nullptr};

}  // namespace

void set_chart_shape_sheet(ChartShapeSheet answer) { g_chart_shape_sheet.store(answer); }

engine::WorksheetPtr chart_shape_sheet(uint64_t shape) {
    const ChartShapeSheet answer = g_chart_shape_sheet.load();
    return answer ? answer(shape) : nullptr;
}

bool moves_with_cells(const ClrObject& shape) { return get_int(&shape, kept<Shape::get_Placement>) != kFreeFloating; }

void move_corners(const ClrObject& shape, const engine::LineEdit& edit) {
    for (const Corner& corner : kCorners) {
        const std::optional<engine::CellPosition> at = cell_of(shape, corner);
        if (!at) continue;
        const engine::CellPosition to = engine::resting_cell(*at, edit);
        if (to.row != at->row) set_int(&shape, corner.row, to.row);
        if (to.column != at->column) set_int(&shape, corner.column, to.column);
    }
}

void check_corners_stay(const ClrObject& shape, const engine::LineEdit& edit, const char* what) {
    for (const Corner& corner : kCorners) {
        const std::optional<engine::CellPosition> at = cell_of(shape, corner);
        if (at && engine::pushed_off(*at, edit)) refuse_push(shape, engine::edit_words(edit), what);
    }
}

void refuse_push(const ClrObject& shape, const std::string& change, const char* what) {
    engine::fail(engine::exception_types::kInvalidOperation,
                 change + " would push the " + std::string(what) + " at " +
                     engine::cell_index_to_name(int32_t(get_int(&shape, kCorners[0].row)),
                                                int32_t(get_int(&shape, kCorners[0].column))) +
                     " off the sheet");
}

}  // namespace standin
