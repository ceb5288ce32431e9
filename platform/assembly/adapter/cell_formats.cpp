#include "cell_formats.h"

namespace standin {
namespace {
NumberFormatGiver g_giver = nullptr;  // set once while the behaviours load
}  // namespace

void set_number_format_giver(NumberFormatGiver giver) { g_giver = giver; }

void give_number_format(const engine::Cell& cell, const BookPtr& book, int32_t number, const std::string& code) {
    if (g_giver) g_giver(cell, book, number, code);
}

}  // namespace standin
