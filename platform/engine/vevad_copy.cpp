// Copying rows, columns and areas, from this grid or another, and moving an
// area within the grid.
#include <functional>
#include <optional>
#include <vector>

#include "errors.h"
#include "listeners.h"
#include "vevad.h"

namespace engine {
namespace {

std::string copy_text(const CellArea& source, const CellArea& destination) {
    return area_name(source) + " to " + cell_index_to_name(destination.start_row, destination.start_column);
}

// Gives the area the block will cover, the same size as the source, or fails when any of it would
// lie off the sheet. Callers rely on this check before they offset any cell or merged area.
CellArea destination_of(const CellArea& source, int32_t row, int32_t column, const char* verb) {
    check_row_index(row, "Destination row");
    check_column_index(column, "Destination column");
    // The last line is start + count - 1: three rows placed at kMaxRow - 2 end exactly on kMaxRow
    // and pass, while at kMaxRow - 1 they fail. The sums are taken in 64 bits so that they cannot
    // wrap before the comparison.
    if (int64_t(row) + source.row_count() - 1 > kMaxRow || int64_t(column) + source.column_count() - 1 > kMaxColumn)
        fail(exception_types::kArgumentOutOfRange, std::string(verb) + " " + area_name(source) + " to " +
                                                       cell_index_to_name(row, column) + " would go beyond the sheet");
    return source.offset(row - source.start_row, column - source.start_column);
}

// A merged area that only partly lies in `area` cannot take part in the edit.
void refuse_cut_merges(const MergedAreas& merges, const CellArea& area, const std::string& edit) {
    // Merged areas wholly inside pass, because the edits that ask here later take those out with
    // remove_within.
    for (const CellArea& m : merges.intersecting(area))
        if (!area.contains(m))
            fail(exception_types::kInvalidOperation, edit + " would split the merged area " + area_name(m));
}

// The cells of the area, placed `rows` down and `columns` right.
CellMap cells_in(const CellMap& cells, const CellArea& area, int32_t rows, int32_t columns) {
    CellMap out;
    // One offset for every key keeps their order, so each new cell belongs at the end of the map
    // and the hint holds. With rows = 2 and columns = -1, the cell at (3, 4) lands on (5, 3).
    for (auto it = next_in(cells, cells.lower_bound({area.start_row, area.start_column}), area); it != cells.end();
         it = next_in(cells, std::next(it), area))
        out.emplace_hint(out.end(), CellKey{it->first.first + rows, it->first.second + columns}, it->second);
    return out;
}

// A merged area that lies only partly in the source area is left out without failing. Copying
// depends on this, as it asks about cut merged areas at the destination only.
std::vector<CellArea> merges_in(const MergedAreas& merges, const CellArea& area, int32_t rows, int32_t columns) {
    std::vector<CellArea> out;
    for (const CellArea& m : merges.areas())
        if (area.contains(m)) out.push_back(m.offset(rows, columns));
    return out;
}

// The cells and merged areas of a source area, already placed at their
// destination.
struct Block {
    CellMap cells;
    std::vector<CellArea> merges;
};

// A copy's formulas read from their new place (`copied`): their relative
// references go with the block. A moved block's keep their text.
Block lift_block(const GridState& source, const CellArea& source_area, const CellArea& destination, bool copied) {
    // Either offset may be negative: from a source starting at (2, 1) to a destination at (5, 0),
    // dr is 3 and dc is -1.
    const int32_t dr = destination.start_row - source_area.start_row;
    const int32_t dc = destination.start_column - source_area.start_column;
    Block block{cells_in(source.cells, source_area, dr, dc), merges_in(source.merges, source_area, dr, dc)};
    if (copied)
        for (auto& entry : block.cells)
            if (!entry.second.formula.empty()) entry.second.formula = copied_references(entry.second.formula, dr, dc);
    return block;
}

// What a copy takes: whole lines (with their sizes), an area (with its
// merged areas), or only the area's values and formulas.
enum class Lines { None, Rows, Columns, Contents };

// What a copy puts at its destination, and what else it changes there.
struct Copy {
    CellArea destination;
    CellMap cells;
    // Run by put_in once the new cells are in the grid. It refers to the source grid's state, so
    // it must not outlive that grid.
    std::function<void(GridState&)> rest;
};

// What replaces the destination of `target` with `source_area` of
// `source`; the source is read completely before anything is written, so
// both may be the same grid.
Copy copy_block(const Vevad& target, const GridState& source, const CellArea& source_area, int32_t row, int32_t column,
                Lines lines) {
    const CellArea destination = destination_of(source_area, row, column, "Copying");
    // Contents leaves the destination's merged areas as they are, so there is nothing to refuse
    // for it.
    if (lines != Lines::Contents)
        refuse_cut_merges(target.merged_areas(), destination, "Copying " + copy_text(source_area, destination));
    // The block holds its own cells, so clearing the destination cannot lose source cells when the
    // two areas overlap in one grid.
    Block block = lift_block(source, source_area, destination, true);
    // The merged areas are captured already placed, but line sizes are read through the reference
    // to the source only when this runs. For Lines::None neither size branch applies, and the
    // destination keeps its row heights and column widths.
    auto rest = [&source, source_area, destination, lines, merges = std::move(block.merges)](GridState& next) {
        if (lines == Lines::Contents) return;
        next.merges.remove_within(destination);
        for (const CellArea& m : merges) next.merges.add_unchecked(m);
        if (lines == Lines::Rows)
            next.rows.copy_from(source.rows, source_area.start_row, destination.start_row, source_area.row_count());
        if (lines == Lines::Columns)
            next.columns.copy_from(source.columns, source_area.start_column, destination.start_column,
                                   source_area.column_count());
    };
    return Copy{destination, std::move(block.cells), std::move(rest)};
}

// Whether there are whole rows or columns to copy: none for a count of 0;
// a negative count, or lines past `last`, fail.
bool lines_to_copy(int32_t first, int32_t count, int32_t last, const char* lines, const char* line) {
    if (count < 0)
        fail(exception_types::kArgumentOutOfRange,
             std::string("The number of ") + lines + " must not be negative, not " + std::to_string(count));
    // Stopping here also keeps callers from building an area that ends before it starts: row 5
    // with a count of 0 would end at row 4.
    if (count == 0) return false;
    if (int64_t(first) + count - 1 > last)
        fail(exception_types::kArgumentOutOfRange, "Copying " + std::to_string(count) + " " + lines + " from " + line +
                                                       " index " + std::to_string(first) + " goes beyond the sheet");
    return true;
}

// Asked by move_range before anything changes, so a check that throws leaves the grid as it was.
// Both lists are shared by all grids, which is why the grid is passed along.
Listeners<AreaMoveCheck> area_move_checks;

Listeners<AreaMoveObserver> area_move_observers;

}  // namespace

void Vevad::copy_rows(const Vevad& source, int32_t source_row_index, int32_t destination_row_index,
                      int32_t row_number) {
    check_row_index(source_row_index, "Source row");
    check_row_index(destination_row_index, "Destination row");
    if (!lines_to_copy(source_row_index, row_number, kMaxRow, "rows", "row")) return;
    const CellArea area{source_row_index, 0, source_row_index + row_number - 1, kMaxColumn};
    Copy copy = copy_block(*this, source.state_, area, destination_row_index, 0, Lines::Rows);
    // commit asks about every value and formula before it clears the destination. Positions with
    // no cell in the source therefore end up empty rather than keeping what they held.
    commit(std::move(copy.cells), {copy.destination}, copy.rest);
}

void Vevad::copy_columns(const Vevad& source, int32_t source_column_index, int32_t destination_column_index,
                         int32_t column_number) {
    check_column_index(source_column_index, "Source column");
    check_column_index(destination_column_index, "Destination column");
    if (!lines_to_copy(source_column_index, column_number, kMaxColumn, "columns", "column")) return;
    const CellArea area{0, source_column_index, kMaxRow, source_column_index + column_number - 1};
    Copy copy = copy_block(*this, source.state_, area, 0, destination_column_index, Lines::Columns);
    commit(std::move(copy.cells), {copy.destination}, copy.rest);
}

void Vevad::copy_range(const Vevad& source, const CellArea& source_area, int32_t destination_row,
                       int32_t destination_column) {
    validate_area(source_area);
    Copy copy = copy_block(*this, source.state_, source_area, destination_row, destination_column, Lines::None);
    commit(std::move(copy.cells), {copy.destination}, copy.rest);
}

// Relative references in the formulas still move with the block, as in the other copies.
void Vevad::copy_contents(const Vevad& source, const CellArea& source_area, int32_t destination_row,
                          int32_t destination_column) {
    validate_area(source_area);
    Copy copy = copy_block(*this, source.state_, source_area, destination_row, destination_column, Lines::Contents);
    commit(std::move(copy.cells), {copy.destination}, copy.rest);
}

AreaMove Vevad::checked_move(const CellArea& source_area, int32_t destination_row, int32_t destination_column) {
    validate_area(source_area);
    // Called only for its failures; the area it returns is not needed. Merged areas and registered
    // checks are not asked here, so move_range can still refuse a move that passes.
    destination_of(source_area, destination_row, destination_column, "Moving");
    return AreaMove{source_area, destination_row, destination_column};
}

// Everything is worked out and checked first: bounds, merged areas, registered checks and
// rewritten formulas. Only then does put_in change the grid. A null `references_of` leaves all
// formula texts alone.
void Vevad::move_range(const CellArea& source_area, int32_t destination_row, int32_t destination_column,
                       const std::string* references_of) {
    validate_area(source_area);
    const CellArea destination = destination_of(source_area, destination_row, destination_column, "Moving");
    const std::string edit = "Moving " + copy_text(source_area, destination);
    refuse_cut_merges(state_.merges, source_area, edit);
    refuse_cut_merges(state_.merges, destination, edit);
    area_move_checks.tell(*this, source_area, destination);
    Block block = lift_block(state_, source_area, destination, false);

    // Formulas beside both areas whose references the move rewrites.
    std::vector<std::pair<CellMap::iterator, std::string>> beside;
    if (references_of && destination != source_area) {
        const AreaMove move{source_area, destination_row, destination_column};
        // Gives the new text, or nothing when the formula stays as it is. The row and column only
        // name the cell if the text is refused, so block cells are mapped back: row 12, with the
        // destination starting at 10 and the source at 3, is named as row 5.
        auto rewritten = [&](const CellData& cell, int32_t row, int32_t column) -> std::optional<std::string> {
            if (cell.formula.empty()) return std::nullopt;
            std::string text = move_references(cell.formula, move, *references_of, true);
            if (text == cell.formula) return std::nullopt;
            check_rewrite_held(text, row, column);
            return text;
        };
        // Named where the formula is before the move.
        for (auto& [key, cell] : block.cells)
            if (std::optional<std::string> text = rewritten(cell, key.first - destination.start_row + source_area.start_row,
                                                            key.second - destination.start_column + source_area.start_column))
                cell.formula = std::move(*text);
        for (auto it = state_.cells.begin(); may_hold_formulas_ && it != state_.cells.end(); ++it) {
            const auto [row, column] = it->first;
            // Source formulas were handled in the block above, and those at the destination are
            // about to be erased. What remains lies outside both areas, so the iterators kept in
            // `beside` stay valid while put_in erases and inserts.
            if (source_area.contains(row, column) || destination.contains(row, column)) continue;
            if (std::optional<std::string> text = rewritten(it->second, row, column)) beside.emplace_back(it, std::move(*text));
        }
    }
    // Both areas are cleared before the block goes in, so they may overlap: rows 0 to 3 moved to
    // row 2 clear rows 0 to 5, then fill 2 to 5. put_in is used directly because the cells come
    // from this same grid and rewritten texts have been checked.
    put_in(std::move(block.cells), {source_area, destination}, [&](GridState& next) {
        for (auto& [cell, text] : beside) cell->second.formula = std::move(text);
        // No merged area is cut by either removal, since refuse_cut_merges passed for both. The
        // block's own can then be added without a check.
        next.merges.remove_within(source_area);
        next.merges.remove_within(destination);
        for (const CellArea& m : block.merges) next.merges.add_unchecked(m);
        // Observers see the cells, formulas and merged areas already in their new places, but run
        // before put_in calls tell_guards.
        area_move_observers.tell(*this, source_area, destination_row, destination_column);
    });
}

void add_area_move_observer(AreaMoveObserver observer) { area_move_observers.add(observer); }
void add_area_move_check(AreaMoveCheck check) { area_move_checks.add(check); }

}  // namespace engine
