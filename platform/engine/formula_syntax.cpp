/*
 * Checks a formula's text without evaluating it. One walk over its tokens finds an unclosed quote,
 * an unbalanced parenthesis or a trailing operator; another finds the first bracket that belongs
 * to a table reference. Both walks only return what they found, and the refusing functions turn it
 * into an exception, the syntax fault before the table reference.
 */
#include "formula_syntax.h"

#include <algorithm>

#include "ascii_case.h"
#include "errors.h"
#include "reference_text.h"

namespace engine {

namespace {

// The bracket that closes the one at i, brackets nested and "'" escaping
// the character after it; the text's size when none does.
size_t closing_bracket(std::string_view text, size_t i) {
    int depth = 0;
    for (size_t j = i; j < text.size(); ++j) {
        // Steps over the escaped character, so in [a']b] the first closing bracket is not counted
        // and the last one matches.
        if (text[j] == '\'') ++j;
        else if (text[j] == '[') ++depth;
        else if (text[j] == ']' && --depth == 0) return j;
    }
    return text.size();
}

// "R", "C", "RC", "R1C": what stands before an R1C1 offset in brackets.
bool r1c1_lead(std::string_view token) {
    size_t i = 0;
    if (i < token.size() && (token[i] & ~0x20) == 'R') {
        ++i;
        while (i < token.size() && is_digit(token[i])) ++i;
    }
    if (i < token.size() && (token[i] & ~0x20) == 'C') ++i;
    // The whole lead must be used up: R1C passes, R1C1 stops at its last digit, and an empty lead
    // fails on i > 0.
    return i > 0 && i == token.size();
}

}  // namespace

std::optional<std::string> formula_fault(std::string_view formula) {
    using namespace reference_text;
    int depth = 0;
    size_t last = 0;  // the last character that is not a space, a quote's end for a quoted part
    // Holds a phrase without capital or full stop, since the refusing functions set it after a
    // colon and end the sentence.
    std::optional<std::string> fault;
    walk_tokens(formula, [&](const Token& t) {
        const char c = formula[t.begin];
        if (!t.closed) fault = std::string(c == '"' ? "a text's quote" : "a sheet name's quote") + " is not closed";
        else if (t.kind == Token::Kind::Other && c == '(') ++depth;
        else if (t.kind == Token::Kind::Other && c == ')' && --depth < 0) fault = "a closing parenthesis has no opening one";
        // Spaces leave last alone: in "=1+ " it stays at 2, the plus, which the test after the
        // walk finds.
        if (c != ' ') last = t.end - 1;
        return fault ? std::string::npos : t.end;
    });
    if (fault) return fault;
    if (depth > 0) return std::string(depth == 1 ? "a parenthesis is" : "parentheses are") + " not closed";
    // The leading '=' is the formula's mark, not an operator.
    if (last > 0 && std::string_view("+-*/^&=<>").find(formula[last]) != std::string_view::npos)
        return std::string("an operator has nothing after it");
    return std::nullopt;
}

void refuse_formula(const std::string& formula, const std::string& cell_name, const std::string& fault) {
    fail(exception_types::kVevad, "Invalid formula " + formula + " in cell " + cell_name + ": " + fault + ".");
}

std::optional<std::string> table_reference(std::string_view formula) {
    using namespace reference_text;
    std::optional<std::string> found;
    walk_tokens(formula, [&](const Token& t) {
        if (t.kind != Token::Kind::Other || formula[t.begin] != '[') return t.end;
        // Goes back over the name before the bracket, so that Table1[Price] is reported whole.
        size_t start = t.begin;
        while (start > 0 && continues_token(formula[start - 1])) --start;
        const std::string_view lead = formula.substr(start, t.begin - start);
        const size_t end = closing_bracket(formula, t.begin);
        // Resumes behind the offset, so a table reference later in the formula is still found.
        if (r1c1_lead(lead)) return end + 1;
        if (lead.empty())  // a workbook's name before what it holds
            if (const std::optional<SheetQualifier> q = qualifier_starting(formula, t)) return q->end;
        // Without a closing bracket end is already the text's size, so the minimum keeps the
        // length within the text.
        found = std::string(formula.substr(start, std::min(end + 1, formula.size()) - start));
        return std::string::npos;
    });
    return found;
}

void refuse_table_references(const std::string& text, const std::string& holder) {
    if (std::optional<std::string> reference = table_reference(text))
        fail(exception_types::kNotSupported, "The stand-in does not read the table reference " + *reference + " in '" +
                                                 text + "' given to " + holder +
                                                 ": references to tables are not kept; nothing was changed.");
}

void refuse_unread_formula(const std::string& text, const std::string& holder) {
    if (!text.empty() && text.front() == '=')
        if (std::optional<std::string> fault = formula_fault(text))
            fail(exception_types::kVevad, "Invalid formula " + text + " given to " + holder + ": " + *fault + ".");
    // Reached by texts without a leading '=' too, which skip the syntax test.
    refuse_table_references(text, holder);
}

}  // namespace engine
