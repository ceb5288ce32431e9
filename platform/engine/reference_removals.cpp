// References to a removed sheet. A spreadsheet writes #REF! where the sheet
// was named and keeps the cells after it, so that nothing revives them once
// another sheet takes the name.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formula_references.h"
#include "reference_text.h"
#include "workbook.h"

namespace engine {

using namespace reference_text;

std::string removed_sheet_references(const std::string& formula, const std::string& sheet, bool on_sheet) {
    if (on_sheet) return formula;  // what the removed sheet holds goes with it as it is
    return rewritten_qualifiers(formula, [&](const SheetQualifier& q) -> std::optional<std::string> {
        if (q.other_book()) return std::nullopt;
        if (q.span() && (same_sheet_name(q.first, sheet) || same_sheet_name(q.last, sheet)))
            cannot("references that span sheets", formula);
        if (!q.span() && same_sheet_name(q.first, sheet)) return std::string("#REF!");
        return std::nullopt;
    });
}

void forget_references_to(Worksheet& sheet) {
    Workbook* book = sheet.workbook();
    if (!book) return;
    const std::string& name = sheet.name();
    const BookRewrites followers = rewritten_formulas(
        *book, [&](const std::string& formula) { return removed_sheet_references(formula, name, false); }, &sheet);
    check_reference_edit(sheet, ReferenceEdit::of_removal(), name);
    write_rewrites(followers);
    notify_reference_edit(sheet, ReferenceEdit::of_removal());
}

}  // namespace engine
