#include "cell_formats.h"

namespace standin {
namespace {
// Set once while the behaviours load.
NumberFormatGiver g_number_format = nullptr;
StyleGiver g_style = nullptr;
}  // namespace

void set_format_givers(NumberFormatGiver number_format, StyleGiver style) {
    g_number_format = number_format;
    g_style = style;
}

void give_number_format(const engine::Cell& cell, const BookPtr& book, int32_t number, const std::string& code) {
    if (g_number_format) g_number_format(cell, book, number, code);
}

void give_cell_style(const engine::Cell& cell, const BookPtr& book, uint64_t style) {
    if (g_style) g_style(cell, book, style);
}

}  // namespace standin
