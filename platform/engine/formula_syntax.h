// What a formula's text must be before a cell takes it: its parentheses
// balanced and its quotes closed, outside the texts and sheet names they
// quote, no operator left without what follows it, and no reference to a
// table, which the engine does not read.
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

// The first reference of `formula` to a table by its name and columns
// ("Table1[Price]", "Table1[[#Headers],[Price]]", "[@Price]"), outside its
// texts and quoted sheet names; nothing when it holds none. A workbook's
// name in brackets before a sheet's or a name ("[Book2]Sheet1!A1") and an
// R1C1 offset ("R[1]C[-1]") are none.
std::optional<std::string> table_reference(std::string_view formula);

// Refuses (NotSupportedException) a text of references given to `holder`
// ("cell D1", "a defined name") that holds a table reference: the engine
// reads no tables, so nothing that moves or renames references could
// follow one, and what holds it would silently go stale.
void refuse_table_references(const std::string& text, const std::string& holder);

// Refuses a text of references given to `holder` ("Name.RefersTo") that a
// cell would refuse as its formula: one starting with '=' that does not
// read as a whole, and one that refers to a table. What keeps references
// beside the cells reads them as the cells do, so an edit that moves or
// renames references meets no text it cannot follow.
void refuse_unread_formula(const std::string& text, const std::string& holder);

}  // namespace engine
