// References to a removed sheet. A spreadsheet writes #REF! where the sheet
// was named and keeps the cells after it, so that nothing revives them once
// another sheet takes the name.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "formula_references.h"
#include "reference_text.h"
#include "workbook.h"

namespace engine {

using namespace reference_text;

namespace {

// The end of the token that starts at i.
size_t end_of_token(const std::string& formula, size_t i) {
    while (i < formula.size() && continues_token(formula[i])) ++i;
    return i;
}

void refuse_span(const std::string& first, const std::string& last, const std::string& sheet,
                 const std::string& formula) {
    if (same_sheet_name(first, sheet) || same_sheet_name(last, sheet))
        cannot("references that span sheets", formula);
}

}  // namespace

std::string removed_sheet_references(const std::string& formula, const std::string& sheet, bool on_sheet) {
    if (on_sheet) return formula;  // what the removed sheet holds goes with it as it is
    std::string out;
    for (size_t i = 0; i < formula.size();) {
        const char c = formula[i];
        size_t end = i + 1;
        std::string name;
        if (c == '"') {
            end = end_of_text(formula, i);
        } else if (c == '[') {  // another workbook: the sheet it names is not this workbook's
            end = formula.find(']', i);
            end = end == std::string::npos ? formula.size() : end + 1;
            if (end < formula.size() && formula[end] == '\'') {
                std::string other;
                end = std::min(end_of_quoted(formula, end, other) + 1, formula.size());
            } else {
                end = end_of_token(formula, end);
            }
        } else if (c == '\'') {
            end = std::min(end_of_quoted(formula, i, name) + 1, formula.size());
            if (const size_t colon = name.find(':'); colon != std::string::npos && end < formula.size() && formula[end] == '!')
                refuse_span(name.substr(0, colon), name.substr(colon + 1), sheet, formula);
        } else if (continues_token(c) && !(i > 0 && continues_token(formula[i - 1]))) {
            end = end_of_token(formula, i);
            name = formula.substr(i, end - i);
            if (end < formula.size() && formula[end] == ':') {
                const size_t last = end_of_token(formula, end + 1);
                if (last < formula.size() && formula[last] == '!')
                    refuse_span(name, formula.substr(end + 1, last - end - 1), sheet, formula);
            }
        }
        if (!name.empty() && end < formula.size() && formula[end] == '!' && same_sheet_name(name, sheet)) {
            out += "#REF!";
            i = end + 1;
            continue;
        }
        out.append(formula, i, end - i);
        i = end;
    }
    return out;
}

void forget_references_to(Worksheet& sheet) {
    Workbook* book = sheet.workbook();
    if (!book) return;
    struct Rewritten {
        WorksheetPtr sheet;
        std::vector<std::pair<CellKey, std::string>> formulas;
    };
    std::vector<Rewritten> all;
    const WorksheetCollection& sheets = book->worksheets();
    for (int32_t i = 0; i < sheets.count(); ++i) {
        WorksheetPtr other = sheets.get(i);
        if (other.get() == &sheet) continue;
        Rewritten r{other, {}};
        for (const auto& [key, cell] : other->vevad().cells())
            if (!cell.formula.empty())
                if (std::string text = removed_sheet_references(cell.formula, sheet.name(), false); text != cell.formula)
                    r.formulas.emplace_back(key, std::move(text));
        if (!r.formulas.empty()) all.push_back(std::move(r));
    }
    for (const Rewritten& r : all)
        for (const auto& [key, text] : r.formulas) r.sheet->vevad().set_formula(key.first, key.second, text);
    notify_reference_edit(sheet, ReferenceEdit::of_removal());
}

}  // namespace engine
