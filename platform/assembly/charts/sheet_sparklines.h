// The sparklines a sheet holds, read by what else reads a sheet whole.
#pragma once

#include <cstdint>
#include <vector>

#include "../../engine/workbook.h"

namespace standin {

// The identities of the sheet's sparklines, group by group; none while it
// has no group.
std::vector<uint64_t> sheet_sparklines(const engine::Worksheet& sheet);

}  // namespace standin
