// Moving the A1 references in formula text when rows or columns of a sheet
// are inserted or deleted, as a spreadsheet does: references after the edit
// move with their cells, a range that spans the edit grows or shrinks, and a
// reference whose cells are all deleted becomes #REF!.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// A sheet's name as a reference writes it, the one way every formula does:
// quoted (with '' for an apostrophe) unless it is a plain word of letters,
// digits, '_' and '.' that neither starts with a digit nor reads as a cell
// ("FY2024", "R1C1"), which a spreadsheet would take for something else.
std::string quoted_sheet_name(const std::string& name);

// `formula` with every reference qualified by the sheet named `old_name`
// qualified by `new_name` instead, a span that starts or ends there too;
// text literals, other sheets' references and other workbooks' are left
// as they are, and so is the text of every reference the rename does not
// change.
std::string rename_sheet_references(const std::string& formula, const std::string& old_name,
                                    const std::string& new_name);
// The same for several sheets at once, (old name, new name) each, so that a
// name given to one sheet that another had before is not renamed twice.
using SheetRenames = std::vector<std::pair<std::string, std::string>>;
// What the names are: sheets renamed, which take either end of a span
// along, or the names the copies of sheets take, (source's name, copy's
// name) of every sheet a copy brings, those that keep theirs too: a span
// names the copies only where both its ends are copied, since a span from
// an original to a copy is none a sheet's copy ever held.
enum class Renaming { sheets, copies };
// Whether any of them gives a sheet another name.
bool renames_any(const SheetRenames& renames);
std::string rename_sheet_references(const std::string& formula, const SheetRenames& renames,
                                    Renaming as = Renaming::sheets);

// `formula` (starting at its '=') with each use of the defined name
// `old_name` (ASCII case ignored) written `new_name`; text literals,
// functions, sheet names and what a sheet's name qualifies are left as
// they are. A text without its '=' is no formula and stays.
std::string rename_name_references(const std::string& formula, const std::string& old_name,
                                   const std::string& new_name);
// Every run of the characters a defined name is made of in `formula`, each
// once: a use of a defined name that rename_name_references rewrites is one
// of them, so a formula without the name among them needs no rewriting.
std::vector<std::string> name_words(const std::string& formula);

// A block of cells cut from `from` and pasted with its first cell at (row,
// column) of the same sheet.
struct AreaMove {
    CellArea from;
    int32_t row;
    int32_t column;
    // Refused (ArgumentOutOfRangeException) when it lands far off the sheet.
    CellArea to() const { return from.offset(int64_t(row) - from.start_row, int64_t(column) - from.start_column); }
};

// `formula` with every reference to the sheet named `sheet` moved as `move`
// moves its cells: a reference inside the block goes with it, one inside
// the place it lands on (and not in the block) becomes #REF!, the rest stay.
// A reference that only partly overlaps either is a NotSupportedException.
std::string move_references(const std::string& formula, const AreaMove& move, const std::string& sheet, bool on_sheet);

// `formula` as it reads once copied `rows` down and `columns` right: its
// relative rows and columns go with the copy, its absolute ones stay, and a
// reference the copy pushes off the sheet becomes #REF!. Every reference
// counts, whatever sheet it names.
std::string copied_references(const std::string& formula, int32_t rows, int32_t columns);

// `formula` with the qualifier of each reference to the sheet named `sheet`,
// which its workbook no longer holds, written #REF! ("=#REF!A1*2"); one on
// that sheet itself (`on_sheet`) goes with it as it is. A reference that
// spans sheets from or to it is a NotSupportedException.
std::string removed_sheet_references(const std::string& formula, const std::string& sheet, bool on_sheet);

// One edit that moves what refers to the cells of a sheet: lines (rows or
// columns, whole or a band of them) inserted or deleted, a block of cells
// moved, or the sheet renamed or removed (told while it still stands in its
// workbook); or one that renames a defined name of the sheet's workbook,
// which every formula that uses it follows.
struct ReferenceEdit {
    enum class Kind { Lines, Move, Rename, Name, Removal };
    Kind kind = Kind::Lines;
    LineEdit lines{};
    AreaMove move{};
    std::string old_name;  // Rename: the name the sheet had; Name: the defined name's
    std::string new_name;  // Name: the defined name's new text

    static ReferenceEdit of_lines(const LineEdit& edit) { return ReferenceEdit{Kind::Lines, edit, {}, {}, {}}; }
    static ReferenceEdit of_move(const AreaMove& move) { return ReferenceEdit{Kind::Move, {}, move, {}, {}}; }
    static ReferenceEdit of_rename(std::string old_name) {
        return ReferenceEdit{Kind::Rename, {}, {}, std::move(old_name), {}};
    }
    static ReferenceEdit of_removal() { return ReferenceEdit{Kind::Removal, {}, {}, {}, {}}; }
    static ReferenceEdit of_name(std::string old_name, std::string new_name) {
        return ReferenceEdit{Kind::Name, {}, {}, std::move(old_name), std::move(new_name)};
    }
};

// `text` (a formula, or a reference such as "Sheet1!$A$1:$C$4", with or
// without its '=') after `edit` of the sheet now named `sheet`;
// unqualified references count as that sheet's when `on_sheet`. Refuses as
// the edit's own function does.
std::string edited_references(const std::string& text, const ReferenceEdit& edit, const std::string& sheet,
                              bool on_sheet);

// Runs `edit_grid`, the edit of `sheet`'s grid that moves its own formulas'
// references, and moves the references to `sheet` in the formulas of the
// other sheets of its workbook as well. When either refuses, nothing has
// changed.
void edit_updating_references(Worksheet& sheet, const ReferenceEdit& edit, const std::function<void()>& edit_grid);
inline void edit_updating_references(Worksheet& sheet, const LineEdit& edit, const std::function<void()>& edit_grid) {
    edit_updating_references(sheet, ReferenceEdit::of_lines(edit), edit_grid);
}

// `sheet` is about to leave its workbook: the references to it in the
// formulas of the workbook's other sheets, and in whatever keeps references
// beside them (told as a Removal of it), become #REF!. A formula that cannot
// follow refuses before anything changes.
void forget_references_to(Worksheet& sheet);

// The new texts of the formulas a rewrite changes, by cell, worked out and
// measured (Vevad::check_rewrite_held) for every grid it reaches before any
// is written back, so that a formula grown past what a cell holds refuses
// the whole edit with nothing changed.
class Vevad;
class Workbook;
using Rewrite = std::function<std::string(const std::string&)>;
using Rewrites = std::vector<std::pair<std::pair<int32_t, int32_t>, std::string>>;  // by (row, column)
struct SheetRewrites {
    std::shared_ptr<Worksheet> sheet;
    Rewrites formulas;
};
using BookRewrites = std::vector<SheetRewrites>;
Rewrites rewritten_formulas(const Vevad& grid, const Rewrite& rewrite);
// The same measured by `measure(formula, row, column)`, for a grid that is
// not yet on the sheet that will hold it.
using Measure = std::function<void(const std::string& formula, int32_t row, int32_t column)>;
Rewrites rewritten_formulas(const Vevad& grid, const Rewrite& rewrite, const Measure& measure);
// The same for every sheet of `book` but `except`.
BookRewrites rewritten_formulas(const Workbook& book, const Rewrite& rewrite, const Worksheet* except = nullptr);
// Written back with set_formula, which cannot then refuse.
void write_rewrites(Vevad& grid, const Rewrites& rewrites);
void write_rewrites(const BookRewrites& rewrites);

// The defined name `old_name` of `book` becomes `new_name`: the formulas of
// its sheets that use it, worked out and measured before the name changes,
// and whatever keeps formulas beside them asked (check_reference_edit), then
// written back, with whatever keeps formulas beside them told (each as an
// edit of its first sheet). Writing them back never throws.
BookRewrites name_followers(const Workbook& book, const std::string& old_name, const std::string& new_name);
void follow_renamed_name(Workbook& book, const BookRewrites& followers, const std::string& old_name,
                         const std::string& new_name);

// Whether every formula of `sheet`'s workbook (of `sheet` alone once it is
// detached) can follow `edit` of it, as edit_updating_references would move
// them.
bool references_can_follow(const Worksheet& sheet, const ReferenceEdit& edit);

// Asked before each edit of `sheet` that the observers below are told of,
// once the formulas it rewrites are measured and before anything changes,
// with the name the sheet will have once it is made: whatever keeps
// references beside the formulas (defined names) measures what the edit
// would make of them, and refuses one it could not hold with an
// EngineError, as a formula that would grow past what a cell holds refuses
// the edit. A text the edit cannot move it leaves to the observer.
using ReferenceEditCheck = void (*)(const Worksheet& sheet, const ReferenceEdit& edit, const std::string& sheet_name);
void add_reference_edit_check(ReferenceEditCheck check);
void check_reference_edit(const Worksheet& sheet, const ReferenceEdit& edit, const std::string& sheet_name);

// Asked by a combine of `source` into `target` once it has chosen the names
// its copies take, with (source's name, copy's name) of every sheet it
// brings (Renaming::copies), and before anything changes: whatever comes along beside the cells (the
// source's defined names) measures what the renames make of its formulas,
// and refuses one it could not hold with an EngineError, as a copy's cell
// formula grown past what a cell holds refuses the combine.
using CombineCheck = void (*)(const Workbook& target, const Workbook& source, const SheetRenames& copies);
void add_combine_check(CombineCheck check);

// Refuses the edit that would give the defined name `name` a formula
// longer than a name holds, in the words a cell's refusal uses.
void check_name_rewrite_held(const std::string& formula, const std::string& name);

// Told of each edit of `sheet` that moved the references to it in its
// workbook's formulas, once they moved (a rename once the workbook's
// formulas follow the new name), so that whatever else keeps references
// to cells (defined names, rules, print settings, source ranges) moves
// when, and only when, formulas do. `sheet` already has its new name. An
// observer never throws; a text it cannot move it keeps.
using ReferenceEditObserver = void (*)(const Worksheet& sheet, const ReferenceEdit& edit);
void add_reference_edit_observer(ReferenceEditObserver observer);
// The observers told, for the engine's own edits.
void notify_reference_edit(const Worksheet& sheet, const ReferenceEdit& edit);

}  // namespace engine
