// The cell grid of one worksheet: values and formulas by position, merged
// areas, row heights and column widths, and the structural edits.
//
// Every operation validates all of its input and computes its outcome before
// it changes anything, so a refused operation leaves the grid as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "cell_area.h"
#include "cell_names.h"
#include "cell_value.h"
#include "formula_references.h"
#include "guarded_cells.h"
#include "line_sizes.h"
#include "merged_areas.h"
#include "sheet_limits.h"
#include "text_replace.h"

namespace engine {

// The values of the ShiftType enumeration.
enum class ShiftType : int32_t { Down = 0, Left = 1, None = 2, Right = 3, Up = 4 };

struct CellData {
    CellValue value;
    std::string formula;  // empty: no formula
    bool empty() const { return is_empty(value) && formula.empty(); }
};

using CellKey = std::pair<int32_t, int32_t>;  // (row, column)
using CellMap = std::map<CellKey, CellData>;
using ValueBlock = std::vector<std::vector<CellValue>>;  // rows of values

// The first cell at or after `it` that lies inside `area`: the cells of a
// row beside the area are passed with one search, so that a walk over an
// area pays for its cells and its rows that hold any, not for the cells
// beside it. A walk starts at cells.lower_bound({start_row, start_column}).
template <class Map, class It>
It next_in(Map& cells, It it, const CellArea& area) {
    while (it != cells.end() && it->first.first <= area.end_row) {
        const CellKey& key = it->first;
        if (key.second < area.start_column) it = cells.lower_bound({key.first, area.start_column});
        else if (key.second > area.end_column) it = cells.lower_bound({key.first + 1, area.start_column});
        else return it;
    }
    return cells.end();
}

// The cells of `cells` inside `area`, erased or copied out, each for what
// the walk above costs.
void erase_cells_in(CellMap& cells, const CellArea& area);
CellMap cells_within(const CellMap& cells, const CellArea& area);

// Everything a grid holds. An edit works out and checks what it changes,
// then changes only that in place.
struct GridState {
    CellMap cells;
    MergedAreas merges;
    LineSizes rows{15.0, double(limits::kRowHeight.most), kMaxRow, "Row", "height", "points", row_points};
    LineSizes columns{8.43, double(limits::kColumnWidth.most), kMaxColumn, "Column", "width", "characters", column_points};

    void swap(GridState& other) noexcept;
};

class Vevad;
class Worksheet;

// Told of each structural edit of any grid (rows, columns or a range's
// cells moved) once the grid has taken it, so that what is kept beside a
// grid by cell position can move with its cells. An observer never throws.
using LineEditObserver = void (*)(const Vevad& grid, const LineEdit& edit);
void add_line_edit_observer(LineEditObserver observer);
// Asked before each structural edit of any grid, so that what is kept beside
// a grid by cell position can refuse an edit it could not follow (an
// EngineError) before anything changes.
using LineEditCheck = void (*)(const Vevad& grid, const LineEdit& edit);
void add_line_edit_check(LineEditCheck check);

// Told of each area cut and pasted within a grid (move_range) once the grid
// has taken it, so that what is kept beside the grid by cell position can
// go with the cells. An observer never throws.
using AreaMoveObserver = void (*)(const Vevad& grid, const CellArea& from, int32_t row, int32_t column);
void add_area_move_observer(AreaMoveObserver observer);
// Asked before an area is cut and pasted within a grid, so that what is kept
// beside the grid over areas that the move would cut apart can refuse it
// (an EngineError) before anything changes.
using AreaMoveCheck = void (*)(const Vevad& grid, const CellArea& from, const CellArea& to);
void add_area_move_check(AreaMoveCheck check);

class Vevad {
public:
    // The grid of `sheet`, whose workbook's date system the dates written
    // into it follow; a grid of no sheet follows the 1900 system.
    explicit Vevad(const Worksheet* sheet = nullptr) : sheet_(sheet) {}
    // A copied or swapped grid hands over its cells, never its sheet: a
    // sheet's grid stays that sheet's, and a loose copy belongs to none.
    Vevad(const Vevad& other)
        : state_(other.state_), ranges_(other.ranges_), sheet_(nullptr), may_hold_formulas_(other.may_hold_formulas_) {}
    Vevad(Vevad&& other) noexcept
        : state_(std::move(other.state_)),
          ranges_(std::move(other.ranges_)),
          sheet_(nullptr),
          may_hold_formulas_(other.may_hold_formulas_) {}
    Vevad& operator=(const Vevad& other) {
        state_ = other.state_;
        ranges_ = other.ranges_;
        if (other.may_hold_formulas_) took_formulas();
        return *this;
    }
    Vevad& operator=(Vevad&& other) noexcept {
        state_ = std::move(other.state_);
        ranges_ = std::move(other.ranges_);
        if (other.may_hold_formulas_) took_formulas();
        return *this;
    }

    // ---- access ----------------------------------------------------------
    const CellMap& cells() const { return state_.cells; }
    const CellData* find(int32_t row, int32_t column) const;
    CellValue value(int32_t row, int32_t column) const;
    // Replaces what the cell held, its formula included; an empty value
    // leaves the cell empty.
    void set_value(int32_t row, int32_t column, CellValue value);
    const std::string& formula(int32_t row, int32_t column) const;
    // The text must start with '='; an empty text removes the formula. The
    // cell keeps its value: formulas are kept, not calculated.
    void set_formula(int32_t row, int32_t column, const std::string& formula);
    size_t count() const { return state_.cells.size(); }
    // False while the grid has never held a formula: noted on every road a
    // formula enters by, and kept once noted, so that a rename of a sheet or
    // a defined name walks only the grids that may have formulas to rewrite
    // (WorksheetCollection::formula_sheets).
    bool may_hold_formulas() const { return may_hold_formulas_; }

    // ---- extent (-1 when there is nothing) -------------------------------
    int32_t min_data_row() const;
    int32_t max_data_row() const;
    int32_t min_data_column() const;
    int32_t max_data_column() const;
    // Like the data extent, but merged areas count as well.
    int32_t max_row() const;
    int32_t max_column() const;
    // The smallest area holding every cell with data and every merged area.
    std::optional<CellArea> used_range() const;
    bool is_blank_row(int32_t row) const;
    bool is_blank_column(int32_t column) const;
    // The last row with data in a column, -1 when there is none.
    int32_t last_data_row(int32_t column) const;

    // ---- writing blocks --------------------------------------------------
    // Writes rows of values with their first value at (row, column); rows may
    // differ in length. Empty values clear their cells.
    void write_block(int32_t row, int32_t column, const ValueBlock& block);
    void import_array(const std::vector<CellValue>& values, int32_t first_row, int32_t first_column, bool is_vertical);
    // What `write` writes into a copy of this grid that follows its sheet,
    // taken inside `area` as one edit (cell_bounds.cpp): where `write`
    // throws, nothing changed.
    void write_whole(const CellArea& area, const std::function<void(Vevad& copy)>& write);

    // ---- clearing --------------------------------------------------------
    void clear_contents(const CellArea& area);
    // Contents and the merged areas that lie inside the area.
    void clear_range(const CellArea& area);
    void clear();

    // ---- structure (vevad_structure.cpp) ---------------------------------
    // Cells move only through CellMoves (cell_moves.h), which tells the
    // keepers of references; these give the edit a move makes, checked as
    // the grid checks it before any arithmetic, so that nothing is worked
    // out from a count the grid would refuse.
    // Whole lines: `total` rows (or columns) inserted or deleted at `at`;
    // nothing for no lines.
    static std::optional<LineEdit> lines_edit(bool rows, bool insert, int32_t at, int32_t total);
    // Inserting the area's cells shifts the cells at and below (Down) or at
    // and right of (Right) its first cell, within its columns or rows, by
    // shift_number; deleting them closes the gap from below (Up) or from the
    // right (Left). Nothing for a shift that moves no cell.
    static std::optional<LineEdit> checked_range_edit(const CellArea& area, int32_t shift_number, ShiftType shift_type,
                                                      bool insert);
    // The edit of the lines that inserting (or deleting) the area's cells
    // with the shift makes, unchecked; nothing for a shift that moves no cell.
    static std::optional<LineEdit> range_edit(const CellArea& area, int32_t shift_number, ShiftType shift_type,
                                              bool insert);
    // Cutting the area and pasting it at (row, column), checked.
    static AreaMove checked_move(const CellArea& source_area, int32_t destination_row, int32_t destination_column);
    // True when delete_range(area, Up) would be accepted.
    bool is_deleting_range_enabled(const CellArea& area) const;

    // ---- copying and moving (vevad_copy.cpp) -----------------------------
    // The destination lines or area are replaced by the source's cells,
    // formulas, the merged areas inside the source and, for whole lines, their
    // sizes. The source may be this grid, overlapping the destination. The
    // relative references of copied formulas go with the copy's offset.
    void copy_rows(const Vevad& source, int32_t source_row_index, int32_t destination_row_index, int32_t row_number);
    void copy_columns(const Vevad& source, int32_t source_column_index, int32_t destination_column_index,
                      int32_t column_number);
    void copy_range(const Vevad& source, const CellArea& source_area, int32_t destination_row,
                    int32_t destination_column);
    // Only the values and formulas of the source's cells, as copy_range
    // places them: merged areas stay as they are.
    void copy_contents(const Vevad& source, const CellArea& source_area, int32_t destination_row,
                       int32_t destination_column);
    // ---- merging ---------------------------------------------------------
    const MergedAreas& merged_areas() const { return state_.merges; }
    void merge(int32_t first_row, int32_t first_column, int32_t total_rows, int32_t total_columns,
               bool check_conflict = true, bool merge_conflict = false);
    void merge(const CellArea& area, bool check_conflict = true, bool merge_conflict = false);
    void un_merge(int32_t first_row, int32_t first_column, int32_t total_rows, int32_t total_columns);
    void un_merge(const CellArea& area);
    void clear_merged_vevad() { state_.merges.clear(); }

    // ---- sizes and visibility (row heights in points, widths in characters)
    LineSizes& rows() { return state_.rows; }
    const LineSizes& rows() const { return state_.rows; }
    LineSizes& columns() { return state_.columns; }
    const LineSizes& columns() const { return state_.columns; }

    // What the replacer finds in every text value replaced: the new texts
    // are worked out and checked (a cell text's length, the guards) before
    // anything changes, so that a workbook plans every grid before any of
    // them changes. The planned texts put in: the number of cells changed.
    struct ReplacePlan {
        std::vector<std::pair<CellKey, std::string>> texts;
        CellWrites guarded;
    };
    ReplacePlan plan_replace(const TextReplacer& replacer) const;
    int32_t replace(ReplacePlan plan);

    // ---- guarded cells (guarded_cells.cpp) --------------------------------
    // The areas whose writes the guards are shown (guarded_cells.h), as the
    // layer that keeps rules over them last asked. They are the sheet's: a
    // copy of the grid guards nothing, and an edit of the grid does not move
    // them. Kept beside the grid's contents, so a layer that only reads the
    // grid may renew them.
    void guard(std::vector<GuardedArea> areas) const { guarded_.assign(std::move(areas)); }
    void guard_more(const GuardedArea& area) const { guarded_.add(area); }
    void guard_no_more(uint64_t owner) const { guarded_.remove(owner); }
    const GuardedAreas& guarded() const { return guarded_; }
    // The guards asked about writes that a road makes cell by cell, before
    // the first of them, so that a refusal leaves every cell as it was.
    void check_writes(const CellWrites& writes) const;

    // ---- the grid's collections -------------------------------------------
    // The areas of the ranges made on this grid or added to it, in order.
    // They name places, as ranges do: edits of the grid do not move them.
    const std::vector<CellArea>& ranges() const { return ranges_; }
    std::vector<CellArea>& ranges() { return ranges_; }
    void add_range(const CellArea& area) { ranges_.push_back(area); }
    // The columns that hold data or have a width or visibility of their
    // own, by index.
    std::vector<int32_t> used_columns() const;
    // The rows that hold data or have a size, visibility or outline of their
    // own, by index.
    std::vector<int32_t> used_rows() const;

    // Whether the dates of this grid count from 1904 (its workbook's setting).
    bool uses_1904_dates() const;
    // ArgumentOutOfRangeException, naming the first, when a date this grid
    // holds is one the date system cannot hold: what a switch of its
    // workbook's date system asks before it changes (Workbook::set_date1904).
    void check_dates_held(bool date1904) const;
    // Every cell of `source` asked as this grid asks what an edit brings it
    // (check_cells_held): what a copy of a whole sheet into this grid's
    // workbook asks before anything changes, so that a date its date system
    // has no serial for, or a text or formula longer than it holds, is
    // refused as the write refuses it.
    void check_brought(const Vevad& source) const;
    // A formula that a script gives a cell (engine::Cell), measured as the
    // roads that copy formulas measure them.
    void check_formula_held(const std::string& formula, int32_t row, int32_t column) const {
        if (formula.size() > size_t(limits::kFormulaLength.most)) check_long_text(formula, row, column, true);
    }
    // A text or a formula a script hands a cell, measured where the script
    // keeps it before it is copied: one longer than the cell holds while the
    // workbook checks lengths is refused as the write refuses it, so that a
    // refused one costs the limit, not its own length. A short text pays a
    // compare: a unit of one or two bytes is one UTF-16 unit, one of four at
    // most two.
    void check_lent_held(const LentText& text, int32_t row, int32_t column, bool formula) const {
        const size_t most = size_t(formula ? limits::kFormulaLength.most : limits::kCellTextLength.most);
        if ((text.width < 4 ? text.size : 2 * text.size) > most) check_long_lent(text, row, column, formula);
    }
    // The length a cell's text may have while the workbook checks it, in
    // UTF-16 units (else no bound), and the refusal of a longer one.
    int64_t most_text_units() const;
    [[noreturn]] void refuse_text_length(int64_t units, int32_t row, int32_t column) const;
    // The new text of the cell's formula that a rename or a move of cells
    // rewrites, measured before any formula is written back: the edit is
    // refused, naming the sheet and cell, where it would pass the limit.
    void check_rewrite_held(const std::string& formula, int32_t row, int32_t column) const {
        if (formula.size() > size_t(limits::kFormulaLength.most)) check_long_rewrite(formula, row, column);
    }
    // The same for a copy of a grid on its way to the sheet named `sheet` of
    // a workbook that checks lengths.
    static void check_rewrite_held(const std::string& formula, const std::string& sheet, int32_t row, int32_t column);

private:
    // What a cell of this grid takes, asked of every value a road brings to
    // one before anything changes: the single write, a block's write and the
    // commit of every other edit ask this one function, so that no road takes
    // what the write refuses. A text longer than a cell holds while the
    // workbook checks them (check_text_held), a date before the first day of
    // the workbook's date system (ArgumentOutOfRangeException). Given the
    // value to change, a time alone is put on the system's day zero, as the
    // cell keeps it; given it const, it is only asked. A write pays a size
    // compare and a tick compare: only a long text and a date before 1904,
    // which one of the systems refuses, ask the workbook.
    template <class Value>
    void hold(Value& value, int32_t row, int32_t column) const {
        check_text_held(value, row, column);
        auto* date = std::get_if<DateTime>(&value);
        if (!date || every_date_system_holds(*date)) return;
        const DateTime placed = date_time_in_system(*date, uses_1904_dates());
        if constexpr (!std::is_const_v<Value>) *date = placed;
    }
    // set_value past the guards.
    void put(int32_t row, int32_t column, CellValue value);
    void put_guarded(int32_t row, int32_t column, CellValue value, uint64_t owner);
    // The guarded cells of a block written at (row, column), with their values.
    CellWrites block_writes(int32_t row, int32_t column, const ValueBlock& block) const;
    // The guarded cells inside the areas, as `next` holds them: what an edit
    // that puts `next` in place of the areas' cells writes there.
    CellWrites state_writes(const CellMap& next, const std::vector<CellArea>& areas) const;
    // The guards asked (nothing to ask for no cells) and told.
    void ask_guards(const CellWrites& writes) const;
    void tell_guards(const CellWrites& writes) const;
    // What else of the grid an edit changes (merged areas, line sizes,
    // cells beside its areas), made once its cells are in; it never throws.
    using RestOfEdit = std::function<void(GridState& state)>;
    // `next`, the cells that the areas hold after an edit and none beside
    // them, measured (check_cells_held) and put in place of what the areas
    // held once the guards took it (put_in). The edit costs what it touches.
    void commit(CellMap next, const std::vector<CellArea>& areas, const RestOfEdit& rest = {});
    // commit without measuring: for cells the grid already holds.
    void put_in(CellMap next, const std::vector<CellArea>& areas, const RestOfEdit& rest);
    // The restriction check of the workbook's settings (held_lengths.cpp):
    // while the workbook checks them, a text longer than a cell holds is
    // refused on every road that gives a cell a text, and a formula longer
    // than a cell takes on every road that gives it a formula. A write pays
    // one length compare: UTF-8 never has fewer bytes than UTF-16 units, so
    // only a text of more bytes than the limit is measured and the workbook
    // asked.
    void check_text_held(const CellValue& value, int32_t row, int32_t column) const {
        const std::string* text = std::get_if<std::string>(&value);
        if (text && text->size() > size_t(limits::kCellTextLength.most)) check_long_text(*text, row, column, false);
    }
    void check_long_text(const std::string& text, int32_t row, int32_t column, bool formula) const;
    void check_long_lent(const LentText& text, int32_t row, int32_t column, bool formula) const;
    void check_long_rewrite(const std::string& formula, int32_t row, int32_t column) const;
    // The cells that `next` holds inside the areas, which an edit brings
    // there from this grid or another, asked as the writes ask theirs: each
    // value (hold) and formula (check_formula_held) at its new place, for
    // what the walk over `next` costs (vevad_commit.cpp).
    void check_cells_held(const CellMap& next, const std::vector<CellArea>& areas) const;

    friend class CellMoves;
    // A checked edit of lines (lines_edit, checked_range_edit) made. Given
    // `references_of`, the name of this grid's sheet, the references to it
    // in this grid's formulas move with the cells (formula_references.h).
    void move_lines(const LineEdit& edit, const std::string* references_of);
    // Cut and paste within this grid, its formulas' references to the moved
    // cells going with them given `references_of`.
    void move_range(const CellArea& source_area, int32_t destination_row, int32_t destination_column,
                    const std::string* references_of);

    // The grid holds, or may hold, a formula: its sheet's workbook is told
    // the first time.
    void took_formulas() noexcept;

    GridState state_;
    std::vector<CellArea> ranges_;
    const Worksheet* sheet_;
    bool may_hold_formulas_ = false;
    mutable GuardedAreas guarded_;
};

}  // namespace engine
