// What follows an edit of a sheet's cells through its workbook: the other
// sheets' formulas that refer to it, a renamed defined name's uses, and the
// observers told once references moved.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cell_names.h"
#include "errors.h"
#include "formula_references.h"
#include "listeners.h"
#include "workbook.h"

namespace engine {

namespace {
// One list for all workbooks: a check or observer added once is told of edits in each of them.
Listeners<ReferenceEditCheck> reference_edit_checks;
Listeners<ReferenceEditObserver> reference_edit_observers;
}  // namespace

namespace {
// Whether the edit moves any cell: one the grid refuses, or one that moves
// nothing, is left to the grid.
bool moves_cells(const ReferenceEdit& edit) {
    if (edit.kind == ReferenceEdit::Kind::Move) return edit.move.from.start_row != edit.move.row || edit.move.from.start_column != edit.move.column;
    if (edit.kind != ReferenceEdit::Kind::Lines) return false;
    // Line indices count from zero and the last one is included, so an insertion at kMaxRow itself
    // still counts as moving cells.
    const int32_t last_line = edit.lines.rows ? kMaxRow : kMaxColumn;
    return edit.lines.count != 0 && edit.lines.at >= 0 && edit.lines.at <= last_line;
}
}  // namespace

// Works in an order that lets a refusal come before any change: the other sheets' new formulas are
// worked out and the checks run while the grid is untouched. The sheet itself is excepted from the
// rewrites, so its own formulas are left to `edit_grid`.
void edit_updating_references(Worksheet& sheet, const ReferenceEdit& edit, const std::function<void()>& edit_grid) {
    const bool moves = moves_cells(edit);
    BookRewrites others;
    // A sheet in no workbook has no others to follow it; `others` stays empty and the write below
    // does nothing.
    if (const Workbook* book = moves ? sheet.workbook() : nullptr)
        others = rewritten_formulas(
            *book, [&](const std::string& formula) { return edited_references(formula, edit, sheet.name(), false); },
            &sheet);
    if (moves) check_reference_edit(sheet, edit, sheet.name());
    edit_grid();
    // Written only once the grid took the edit: if `edit_grid` throws, the other sheets keep the
    // formulas they had.
    write_rewrites(others);
    if (moves) notify_reference_edit(sheet, edit);
}

// Collects the changed texts instead of writing them, so the cells are not altered while they are
// walked and a later formula that is refused leaves the earlier ones as they were.
Rewrites rewritten_formulas(const Vevad& grid, const Rewrite& rewrite, const Measure& measure) {
    Rewrites rewritten;
    for (const auto& [key, cell] : grid.cells())
        if (!cell.formula.empty())
            if (std::string text = rewrite(cell.formula); text != cell.formula) {
                // Measured before the text is moved into the list on the next line, which leaves
                // it unusable.
                measure(text, key.first, key.second);
                rewritten.emplace_back(key, std::move(text));
            }
    return rewritten;
}

Rewrites rewritten_formulas(const Vevad& grid, const Rewrite& rewrite) {
    return rewritten_formulas(grid, rewrite, [&](const std::string& formula, int32_t row, int32_t column) {
        grid.check_rewrite_held(formula, row, column);
    });
}

BookRewrites rewritten_formulas(const Workbook& book, const Rewrite& rewrite, const Worksheet* except) {
    BookRewrites all;
    const WorksheetCollection& sheets = book.worksheets();
    for (int32_t i : sheets.formula_sheets()) {
        WorksheetPtr sheet = sheets.get(i);
        if (sheet.get() == except) continue;
        // A sheet where nothing changed gets no entry.
        if (Rewrites formulas = rewritten_formulas(sheet->vevad(), rewrite); !formulas.empty())
            all.push_back(SheetRewrites{sheet, std::move(formulas)});
    }
    return all;
}

// The keys are the rows and columns found when the rewrites were collected, so the cells of this
// grid must not move in between.
void write_rewrites(Vevad& grid, const Rewrites& rewrites) {
    for (const auto& [key, text] : rewrites) grid.set_formula(key.first, key.second, text);
}

void write_rewrites(const BookRewrites& rewrites) {
    for (const SheetRewrites& r : rewrites) write_rewrites(r.sheet->vevad(), r.formulas);
}

// The first half of renaming a defined name: it finds the new formulas and runs the checks but
// writes nothing. Its result goes to follow_renamed_name, which writes and then notifies.
BookRewrites name_followers(const Workbook& book, const std::string& old_name, const std::string& new_name) {
    BookRewrites followers = rewritten_formulas(book, [&](const std::string& formula) {
        return rename_name_references(formula, old_name, new_name);
    });
    const WorksheetCollection& sheets = book.worksheets();
    if (sheets.count() > 0) {
        // The edit concerns a name and not one sheet's cells, but a check takes a sheet, so the
        // first one stands for the workbook. A workbook without sheets is not checked.
        const WorksheetPtr first = sheets.get(0);
        check_reference_edit(*first, ReferenceEdit::of_name(old_name, new_name), first->name());
    }
    return followers;
}

void follow_renamed_name(Workbook& book, const BookRewrites& followers, const std::string& old_name,
                         const std::string& new_name) {
    write_rewrites(followers);
    const WorksheetCollection& sheets = book.worksheets();
    if (sheets.count() > 0) notify_reference_edit(*sheets.get(0), ReferenceEdit::of_name(old_name, new_name));
}

// A trial run of the edit: each formula is rewritten, the text is dropped, and an EngineError
// means no. Other exceptions pass through to the caller.
bool references_can_follow(const Worksheet& sheet, const ReferenceEdit& edit) {
    auto follows = [&](const Worksheet& keeper) {
        if (!keeper.vevad().may_hold_formulas()) return true;  // a grid of values answers without a walk
        for (const auto& [key, cell] : keeper.vevad().cells()) {
            if (cell.formula.empty()) continue;
            try {
                // Unqualified references point at the edited sheet only in formulas that sheet
                // holds itself, hence the last argument.
                edited_references(cell.formula, edit, sheet.name(), &keeper == &sheet);
            } catch (const EngineError&) {
                return false;
            }
        }
        return true;
    };
    const Workbook* book = sheet.workbook();
    if (!book) return follows(sheet);
    // The edited sheet is among these, so its own formulas are tried too.
    for (int32_t i = 0; i < book->worksheets().count(); ++i)
        if (!follows(*book->worksheets().get(i))) return false;
    return true;
}

void add_reference_edit_check(ReferenceEditCheck check) { reference_edit_checks.add(check); }

// Callers here run this before they write any formula, so that a check that throws stops the edit
// in time.
void check_reference_edit(const Worksheet& sheet, const ReferenceEdit& edit, const std::string& sheet_name) {
    reference_edit_checks.tell(sheet, edit, sheet_name);
}

void add_reference_edit_observer(ReferenceEditObserver observer) { reference_edit_observers.add(observer); }

void notify_reference_edit(const Worksheet& sheet, const ReferenceEdit& edit) {
    reference_edit_observers.tell(sheet, edit);
}

}  // namespace engine

