// References to a removed sheet. A spreadsheet writes #REF! where the sheet
// was named and keeps the cells after it, so that nothing revives them once
// another sheet takes the name.
#include <string>
#include <utility>
#include <vector>

#include "formula_references.h"
#include "reference_text.h"
#include "workbook.h"

namespace engine {

using namespace reference_text;

namespace {

void refuse_span(const std::string& first, const std::string& last, const std::string& sheet,
                 const std::string& formula) {
    if (same_sheet_name(first, sheet) || same_sheet_name(last, sheet))
        cannot("references that span sheets", formula);
}

// The end of another workbook's name in brackets and the sheet name after
// it: the sheet it names is not this workbook's.
size_t end_of_other_book(const std::string& formula, size_t i) {
    const size_t end = end_of_brackets(formula, i);
    if (end < formula.size() && formula[end] == '\'') return token_at(formula, end).end;
    return end_of_word(formula, end);
}

}  // namespace

std::string removed_sheet_references(const std::string& formula, const std::string& sheet, bool on_sheet) {
    if (on_sheet) return formula;  // what the removed sheet holds goes with it as it is
    std::string out;
    walk_tokens(formula, [&](const Token& t) {
        if (t.kind == Token::Kind::Other && formula[t.begin] == '[') {
            const size_t end = end_of_other_book(formula, t.begin);
            out.append(formula, t.begin, end - t.begin);
            return end;
        }
        const std::string name = qualifies(formula, t) ? name_of(formula, t) : std::string();
        if (const size_t colon = name.find(':'); colon != std::string::npos)
            refuse_span(name.substr(0, colon), name.substr(colon + 1), sheet, formula);
        if (const size_t last = end_of_sheet_span(formula, t); last != std::string::npos)
            refuse_span(name_of(formula, t), formula.substr(t.end + 1, last - t.end - 1), sheet, formula);
        if (!name.empty() && same_sheet_name(name, sheet)) {
            out += "#REF!";
            return t.end + 1;
        }
        out.append(formula, t.begin, t.end - t.begin);
        return t.end;
    });
    return out;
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
