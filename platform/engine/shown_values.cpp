#include "shown_values.h"

#include "views.h"

namespace engine {
namespace {
// Set once while the behaviours load, before any save can run.
ShownText g_shown = nullptr;
}  // namespace

void set_shown_text(ShownText shown) { g_shown = shown; }

std::string shown_text(const Cell& cell) { return g_shown ? g_shown(cell) : cell.string_value(); }

}  // namespace engine
