/*
 * Keeps one list of occupants, filled at static registration, and answers a query by letting each
 * append its spans, passing over drawings unless they are asked for.
 */
#include "line_occupants.h"

#include "../../engine/listeners.h"

namespace standin {
namespace {

engine::Listeners<LineOccupant> g_occupants;  // filled by static registrars

}  // namespace

void add_line_occupant(LineOccupant occupant) { g_occupants.add(occupant); }

void occupied_lines(const engine::Worksheet& sheet, bool rows, bool drawings, std::vector<LineSpan>& spans) {
    for (const LineOccupant& occupant : g_occupants)
        if (drawings || !occupant.drawing) occupant.spans(sheet, rows, spans);
}

}  // namespace standin
