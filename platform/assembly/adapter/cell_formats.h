// A cell's number format or style, set from any behaviour: the behaviours that keep
// cell styles (root/) answer it, so that the layers beside them (utility/,
// tables/, ...) give a cell a format through the one store of styles.
#pragma once

#include <cstdint>
#include <string>

#include "engine_objects.h"

namespace standin {

// The cell keeps a copy of its style (the workbook's default where it has
// none) with the built-in format `number`, or the custom `code` where one
// is given.
using NumberFormatGiver = void (*)(const engine::Cell& cell, const BookPtr& book, int32_t number, const std::string& code);
// The cell keeps a copy of the style with identity `style`.
using StyleGiver = void (*)(const engine::Cell& cell, const BookPtr& book, uint64_t style);
void set_format_givers(NumberFormatGiver number_format, StyleGiver style);
void give_number_format(const engine::Cell& cell, const BookPtr& book, int32_t number, const std::string& code = {});
void give_cell_style(const engine::Cell& cell, const BookPtr& book, uint64_t style);

}  // namespace standin
