#include "formula_syntax.h"

#include "errors.h"

namespace engine {

std::optional<std::string> formula_fault(std::string_view formula) {
    int depth = 0;
    for (size_t i = 0; i < formula.size(); ++i) {
        const char c = formula[i];
        if (c == '"' || c == '\'') {
            // A doubled quote stands for itself inside the quoted part.
            size_t end = i + 1;
            for (; end < formula.size(); ++end) {
                if (formula[end] != c) continue;
                if (end + 1 < formula.size() && formula[end + 1] == c) {
                    ++end;
                    continue;
                }
                break;
            }
            if (end >= formula.size())
                return std::string(c == '"' ? "a text's quote" : "a sheet name's quote") + " is not closed";
            i = end;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return std::string("a closing parenthesis has no opening one");
        }
    }
    if (depth > 0) return std::string(depth == 1 ? "a parenthesis is" : "parentheses are") + " not closed";
    return std::nullopt;
}

void refuse_formula(const std::string& formula, const std::string& cell_name, const std::string& fault) {
    fail(exception_types::kVevad, "Invalid formula " + formula + " in cell " + cell_name + ": " + fault + ".");
}

}  // namespace engine
