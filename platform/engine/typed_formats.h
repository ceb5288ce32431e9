// The built-in number format a spreadsheet gives a cell along with the
// value it converted from typed text, when asked to style it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cell_value.h"

namespace engine {

// A percentage: 0% (9), or 0.00% (10) when it was typed with a fraction; a
// date: m/d/yyyy (14), d-mmm-yy (15) when its month was named, m/d/yyyy
// h:mm (22) with a time; a time of day: h:mm (20) or h:mm:ss (21), h:mm AM/PM
// (18) or h:mm:ss AM/PM (19); hours past a day: [h]:mm:ss (46); a whole
// number and a fraction: # ?/? (12), or # ??/?? (13) for a denominator of
// more than one digit. Nothing for another value: it keeps its format.
std::optional<int32_t> typed_number_format(std::string_view text, const CellValue& converted);

}  // namespace engine
