// What the behaviours of a workbook's defined names share: the list of them
// and where a name lives (workbook_lists.cpp), and what a name's text
// refers to (defined_names.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../engine/formula_references.h"
#include "../../engine/views.h"
#include "../../engine/workbook.h"

namespace standin {

class ElementList;

// The workbook's names, the position of the one with that text (ASCII case
// ignored) or -1, and the workbook whose list holds a name (null when none).
std::unique_ptr<ElementList> defined_names(const std::shared_ptr<engine::Workbook>& book);
int32_t find_defined_name(const ElementList& names, const std::u16string& text);
std::shared_ptr<engine::Workbook> book_of_defined_name(uint64_t name);

// The A1 text a name refers to, as the engine keeps text; nothing for none.
std::optional<std::string> refers_to_of(uint64_t name);

// The ranges of the sheets of `book` that the name's text refers to, read
// from the cell (row, column); a reference without a sheet's name is to
// `unqualified`. Nothing when the text is not references alone or names a
// sheet the workbook does not have.
std::optional<std::vector<engine::Range>> ranges_of(const std::shared_ptr<engine::Workbook>& book, uint64_t name,
                                                    const engine::WorksheetPtr& unqualified, int32_t row = 0,
                                                    int32_t column = 0);

}  // namespace standin
