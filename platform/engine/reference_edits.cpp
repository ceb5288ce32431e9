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
Listeners<ReferenceEditObserver> reference_edit_observers;
}  // namespace

namespace {
// Whether the edit moves any cell: one the grid refuses, or one that moves
// nothing, is left to the grid.
bool moves_cells(const ReferenceEdit& edit) {
    if (edit.kind == ReferenceEdit::Kind::Move) return edit.move.from.start_row != edit.move.row || edit.move.from.start_column != edit.move.column;
    if (edit.kind != ReferenceEdit::Kind::Lines) return false;
    const int32_t last_line = edit.lines.rows ? kMaxRow : kMaxColumn;
    return edit.lines.count != 0 && edit.lines.at >= 0 && edit.lines.at <= last_line;
}
}  // namespace

void edit_updating_references(Worksheet& sheet, const ReferenceEdit& edit, const std::function<void()>& edit_grid) {
    struct Moved {
        WorksheetPtr sheet;
        std::vector<std::pair<CellKey, std::string>> formulas;
    };
    std::vector<Moved> others;
    const bool moves = moves_cells(edit);
    if (Workbook* book = moves ? sheet.workbook() : nullptr) {
        const WorksheetCollection& sheets = book->worksheets();
        for (int32_t i = 0; i < sheets.count(); ++i) {
            WorksheetPtr other = sheets.get(i);
            if (other.get() == &sheet) continue;
            auto formulas = other->vevad().formulas_moved_by(edit, sheet.name());
            if (!formulas.empty()) others.push_back(Moved{other, std::move(formulas)});
        }
    }
    edit_grid();
    for (const Moved& m : others)
        for (const auto& [key, text] : m.formulas) m.sheet->vevad().set_formula(key.first, key.second, text);
    if (moves) notify_reference_edit(sheet, edit);
}

void rewrite_formulas(Vevad& grid, const std::function<std::string(const std::string&)>& rewrite) {
    std::vector<std::pair<CellKey, std::string>> rewritten;
    for (const auto& [key, cell] : grid.cells())
        if (!cell.formula.empty())
            if (std::string text = rewrite(cell.formula); text != cell.formula) rewritten.emplace_back(key, std::move(text));
    for (const auto& [key, text] : rewritten) grid.set_formula(key.first, key.second, text);
}

void follow_renamed_name(Workbook& book, const std::string& old_name, const std::string& new_name) {
    const WorksheetCollection& sheets = book.worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i)
        rewrite_formulas(sheets.get(i)->vevad(), [&](const std::string& formula) {
            return rename_name_references(formula, old_name, new_name);
        });
    if (sheets.count() > 0) notify_reference_edit(*sheets.get(0), ReferenceEdit::of_name(old_name, new_name));
}

bool references_can_follow(const Worksheet& sheet, const ReferenceEdit& edit) {
    auto follows = [&](const Worksheet& keeper) {
        for (const auto& [key, cell] : keeper.vevad().cells()) {
            if (cell.formula.empty()) continue;
            try {
                edited_references(cell.formula, edit, sheet.name(), &keeper == &sheet);
            } catch (const EngineError&) {
                return false;
            }
        }
        return true;
    };
    const Workbook* book = sheet.workbook();
    if (!book) return follows(sheet);
    for (int32_t i = 0; i < book->worksheets().count(); ++i)
        if (!follows(*book->worksheets().get(i))) return false;
    return true;
}

void add_reference_edit_observer(ReferenceEditObserver observer) { reference_edit_observers.add(observer); }

void notify_reference_edit(const Worksheet& sheet, const ReferenceEdit& edit) {
    reference_edit_observers.tell(sheet, edit);
}

}  // namespace engine

