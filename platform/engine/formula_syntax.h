// What a formula's text must be before a cell takes it: its parentheses
// balanced and its quotes closed, outside the texts and sheet names they
// quote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What is wrong with the formula (starting at its '='), nothing when it
// reads as a whole.
std::optional<std::string> formula_fault(std::string_view formula);

// The exception a cell raises for a formula with a fault, naming the cell.
[[noreturn]] void refuse_formula(const std::string& formula, const std::string& cell_name, const std::string& fault);

}  // namespace engine
