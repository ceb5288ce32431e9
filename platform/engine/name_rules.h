// The naming rules of a workbook's defined names.
#pragma once

#include <string>
#include <string_view>

#include "lent_text.h"

namespace engine {

// Whether a spreadsheet reads the text as a cell in A1 ("B3", "FY2024") or
// R1C1 notation ("R1C1", "R", "C", "RC"), either case: no name may be one,
// and a sheet name that is one is quoted in formulas.
bool reads_as_cell_reference(std::string_view text);

// Refuses a name that is empty or longer than 255 characters, that starts
// with anything but a letter, '_' or '\', that holds anything but letters,
// digits, '_', '.', '\' and '?', or that reads as a cell reference ("A1",
// "R1C1", "R", "C").
void validate_defined_name(const std::string& name);
// A name as a script hands it, before it is copied: whether it has more
// than twice 255 units, far past what any rule would read of it, and the
// refusal of one so long, quoting its head. A shorter one is left to
// validate_defined_name.
bool far_past_name_length(const LentText& name);
[[noreturn]] void refuse_long_defined_name(const LentText& name);

}  // namespace engine
