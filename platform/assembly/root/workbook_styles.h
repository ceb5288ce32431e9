// What the cell behaviours share of a workbook's named styles.
#pragma once

#include <cstdint>

namespace standin {

// A new style that is a copy of the workbook's default style (its font
// above all): what a cell without a style of its own answers.
uint64_t copy_of_default_style(uint64_t book);
// The workbook's default style itself, as it is now: what a cell without a
// style of its own shows its value through.
uint64_t default_style_of(uint64_t book);

}  // namespace standin
