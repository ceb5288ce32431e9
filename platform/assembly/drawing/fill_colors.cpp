// OLE colours: 0x00BBGGRR for a plain colour; a system colour is its index
// with the high bit set, which makes it a negative int32. The stand-in takes
// a named colour for a system colour, so both directions round-trip.
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

constexpr uint32_t kSystem = 0x80000000u;

void from_ole_color(int32_t ole, ShlColorObject* out) {
    const uint32_t bits = static_cast<uint32_t>(ole);
    if ((bits & 0xFF000000u) == kSystem) {
        *out = ShlColorObject{0, static_cast<int32_t>(bits & 0xFFFFu), 0, 0};
        return;
    }
    const uint32_t r = bits & 0xFFu, g = (bits >> 8) & 0xFFu, b = (bits >> 16) & 0xFFu;
    *out = ShlColorObject{0xFF000000u | (r << 16) | (g << 8) | b, 0, 0, 0};
}

// The workbook would choose among its palette; the stand-in has none.
int32_t to_ole_color(const ShlColorObject* color, ClrHandle) {
    if (color->known_color) return static_cast<int32_t>(kSystem | static_cast<uint32_t>(color->known_color));
    const uint32_t r = (color->argb >> 16) & 0xFFu, g = (color->argb >> 8) & 0xFFu, b = color->argb & 0xFFu;
    return static_cast<int32_t>((b << 16) | (g << 8) | r);
}

const std::vector<Behaviour> kEntries = {
    logged<api::Drawing::ColorHelper::FromOleColor_000, from_ole_color>(),
    logged<api::Drawing::ColorHelper::ToOleColor_000, to_ole_color>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
