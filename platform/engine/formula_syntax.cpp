#include "formula_syntax.h"

#include <algorithm>

#include "ascii_case.h"
#include "errors.h"
#include "reference_text.h"

namespace engine {

namespace {

// The end of the quoted part that starts at i (a doubled quote stands for
// itself): the index of its closing quote, or the text's size.
size_t end_of_quote(std::string_view text, size_t i) {
    const char quote = text[i];
    for (size_t j = i + 1; j < text.size(); ++j) {
        if (text[j] != quote) continue;
        if (j + 1 < text.size() && text[j + 1] == quote) {
            ++j;
            continue;
        }
        return j;
    }
    return text.size();
}

// The bracket that closes the one at i, brackets nested and "'" escaping
// the character after it; the text's size when none does.
size_t closing_bracket(std::string_view text, size_t i) {
    int depth = 0;
    for (size_t j = i; j < text.size(); ++j) {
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
    return i > 0 && i == token.size();
}

}  // namespace

std::optional<std::string> formula_fault(std::string_view formula) {
    int depth = 0;
    size_t last = 0;  // the last character that is not a space, a quote's end for a quoted part
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {
            const size_t end = end_of_quote(formula, i);
            if (end >= formula.size())
                return std::string(c == '"' ? "a text's quote" : "a sheet name's quote") + " is not closed";
            i = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return std::string("a closing parenthesis has no opening one");
        }
        if (c != ' ') last = i;
    }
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
    using reference_text::continues_token;
    for (size_t i = 0; i < formula.size(); ++i) {
        if (formula[i] == '"' || formula[i] == '\'') {
            i = end_of_quote(formula, i);
            continue;
        }
        if (formula[i] != '[') continue;
        size_t start = i;
        while (start > 0 && continues_token(formula[start - 1])) --start;
        const std::string_view lead = formula.substr(start, i - start);
        const size_t end = closing_bracket(formula, i);
        if (r1c1_lead(lead)) {
            i = end;
            continue;
        }
        if (lead.empty()) {  // a workbook's name before what it holds
            size_t next = end + 1;
            while (next < formula.size() && continues_token(formula[next])) ++next;
            if (next < formula.size() && formula[next] == '!') {
                i = end;
                continue;
            }
        }
        return std::string(formula.substr(start, std::min(end + 1, formula.size()) - start));
    }
    return std::nullopt;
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
    refuse_table_references(text, holder);
}

}  // namespace engine
