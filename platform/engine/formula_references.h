// Moving the A1 references in formula text when rows or columns of a sheet
// are inserted or deleted, as a spreadsheet does: references after the edit
// move with their cells, a range that spans the edit grows or shrinks, and a
// reference whose cells are all deleted becomes #REF!.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cell_area.h"

namespace engine {

class Worksheet;

struct LineEdit {
    bool rows;         // rows move (else columns)
    int32_t at;        // the first line that moves
    int32_t count;     // > 0 inserted, < 0 deleted
    int32_t band_lo;   // the lines of the other axis that move with them
    int32_t band_hi;
};

// `formula` with every reference to the sheet named `sheet` moved as `edit`
// moves its cells. References qualified with another sheet's name are left
// alone; unqualified ones point at `sheet` when `on_sheet` (the formula is
// on that sheet). What cannot be moved faithfully (references to other
// workbooks or tables, sheet spans, a range cut by the edge of a partial
// band, a reference pushed off the sheet) is a NotSupportedException.
std::string shift_references(const std::string& formula, const LineEdit& edit, const std::string& sheet,
                             bool on_sheet);

// `formula` with its A1 references written in R1C1 notation, or its R1C1
// references in A1, relative ones read from the cell (row, column). What
// cannot be written faithfully (references to other workbooks or tables,
// sheet spans, a relative reference that would leave the sheet) is a
// NotSupportedException.
std::string to_r1c1(const std::string& formula, int32_t row, int32_t column);
std::string from_r1c1(const std::string& formula, int32_t row, int32_t column);

// The areas that a text of A1 references alone (such as a defined name's
// "=Sheet1!$A$1:$B$2,Sheet1!D4") refers to, relative ones read from A1;
// `sheet` is empty for a reference without a qualifier. Nothing when the
// text is anything else (a constant, a function, an operator, #REF!).
struct ReferredArea {
    std::string sheet;
    CellArea area;
};
std::optional<std::vector<ReferredArea>> referred_areas(const std::string& text);

// A sheet's name as a reference writes it: quoted (with '' for an
// apostrophe) unless it is a plain word that does not start with a digit.
std::string quoted_sheet_name(const std::string& name);

// `formula` with every reference qualified by the sheet named `old_name`
// qualified by `new_name` instead; text literals and other sheets'
// references are left as they are.
std::string rename_sheet_references(const std::string& formula, const std::string& old_name,
                                    const std::string& new_name);

// Runs `edit_grid`, the edit of `sheet`'s grid that moves its own formulas'
// references, and moves the references to `sheet` in the formulas of the
// other sheets of its workbook as well. When either refuses, nothing has
// changed.
void edit_updating_references(Worksheet& sheet, const LineEdit& edit, const std::function<void()>& edit_grid);

// Told of each edit of `sheet` that moved the references to it in its
// workbook's formulas, once they moved, so that what else refers to cells
// by reference (a defined name) moves when, and only when, formulas do.
using ReferenceEditObserver = void (*)(const Worksheet& sheet, const LineEdit& edit);
void add_reference_edit_observer(ReferenceEditObserver observer);

}  // namespace engine
