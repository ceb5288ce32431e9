// The text a cell shows for its value. The engine keeps no styles: the
// layer that keeps them gives the text a cell's number format makes of its
// value, so that what the engine writes as text (a CSV or TSV save) says
// what the cell shows, not the digits the value holds. Until that layer
// registers, a value shows as the general format shows it.
#pragma once

#include <string>

namespace engine {

class Cell;

// Refuses (an EngineError) where the cell's text read would: a save that
// cannot say what a cell shows writes nothing.
using ShownText = std::string (*)(const Cell& cell);
void set_shown_text(ShownText shown);

std::string shown_text(const Cell& cell);

}  // namespace engine
