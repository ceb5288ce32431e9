// The lengths a cell holds while the workbook's settings check them: its
// text, and the formula it takes, counted in UTF-16 units as a spreadsheet
// counts them. Every road that gives a cell a text or a formula asks here
// before anything changes: the writes, a replace, a copy from a grid or a
// workbook that did not check them, and the rewrites of formulas that a
// rename or a move of cells makes, before any is written back; and the
// formulas of defined names such an edit rewrites, before it changes anything.
#include <limits>

#include "errors.h"
#include "formula_references.h"
#include "vevad.h"
#include "workbook.h"

namespace engine {
namespace {

// A length no count can hold (capped_text.h's sums stop at it) is told as
// past the limit, not as a number.
[[noreturn]] void fail_text_length(int64_t units, int32_t row, int32_t column) {
    const std::string most = std::to_string(limits::kCellTextLength.most);
    const bool counted = units < std::numeric_limits<int64_t>::max();
    const std::string length = counted ? std::to_string(units) : "more than " + most;
    fail(exception_types::kVevad, "Cell " + cell_index_to_name(row, column) + " holds at most " + most +
                                      " characters; the text has " + length + ".");
}

void check_length(const std::string& text, int32_t row, int32_t column, bool formula) {
    if (formula) return check_text_length(limits::kFormulaLength, text, "Cell " + cell_index_to_name(row, column), "formula");
    const int64_t units = utf16_length(text);
    if (units > limits::kCellTextLength.most) fail_text_length(units, row, column);
}

}  // namespace

int64_t Workbook::most_text_units() const {
    return checks_cell_text() ? limits::kCellTextLength.most : std::numeric_limits<int64_t>::max();
}

int64_t Vevad::most_text_units() const {
    const Workbook* book = sheet_ ? sheet_->workbook() : nullptr;
    return book ? book->most_text_units() : std::numeric_limits<int64_t>::max();
}

void Vevad::refuse_text_length(int64_t units, int32_t row, int32_t column) const {
    fail_text_length(units, row, column);
}

void Vevad::check_long_text(const std::string& text, int32_t row, int32_t column, bool formula) const {
    const Workbook* book = sheet_ ? sheet_->workbook() : nullptr;
    if (book && book->checks_cell_text()) check_length(text, row, column, formula);
}

void Vevad::check_long_lent(const LentText& text, int32_t row, int32_t column, bool formula) const {
    const Workbook* book = sheet_ ? sheet_->workbook() : nullptr;
    if (!book || !book->checks_cell_text()) return;
    if (formula) return check_text_length(limits::kFormulaLength, text, "Cell " + cell_index_to_name(row, column), "formula");
    if (utf16_length(text, limits::kCellTextLength.most) > limits::kCellTextLength.most)
        fail_text_length(utf16_length(text), row, column);
}

void Vevad::check_long_rewrite(const std::string& formula, int32_t row, int32_t column) const {
    const Workbook* book = sheet_ ? sheet_->workbook() : nullptr;
    if (book && book->checks_cell_text()) check_rewrite_held(formula, sheet_->name(), row, column);
}

namespace {
// An edit that would give `holder` (told by `told`, only once refused) a
// formula past `limit` is refused; the bytes bound the units, so a short
// one is not counted.
template <class Told>
void check_rewritten(const Limit& limit, const std::string& formula, Told&& told, const char* holds) {
    if (formula.size() <= size_t(limit.most)) return;
    const int64_t units = utf16_length(formula);
    if (units <= limit.most) return;
    fail(exception_types::kVevad, "The edit would give " + told() + " a formula of " + std::to_string(units) +
                                      " characters; " + holds + " holds a formula of at most " +
                                      std::to_string(limit.most) + ".");
}
}  // namespace

void Vevad::check_rewrite_held(const std::string& formula, const std::string& sheet, int32_t row, int32_t column) {
    check_rewritten(limits::kFormulaLength, formula,
                    [&] { return "cell " + quoted_sheet_name(sheet) + "!" + cell_index_to_name(row, column); }, "a cell");
}

void check_name_rewrite_held(const std::string& formula, const std::string& name) {
    check_rewritten(limits::kNameFormulaLength, formula, [&] { return "the defined name '" + name + "'"; },
                    "a defined name");
}

}  // namespace engine
