// OLE colours: 0x00BBGGRR for a plain colour; a system colour is its index
// with the high bit set, which makes it a negative int32. The stand-in takes
// a named colour for a system colour, so both directions round-trip.
#include "behaviour.h"

using namespace standin;

namespace {

constexpr const char* kHelper = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpCs_ColorHel_EE6B5585";
constexpr uint32_t kSystem = 0x80000000u;

void from_ole_color(int32_t ole, ShlColorObject* out) {
    if (call_watched() && enter(kHelper, "call_000_FromOleColor", {show_int(ole)})) return;
    const uint32_t bits = static_cast<uint32_t>(ole);
    if ((bits & 0xFF000000u) == kSystem) {
        *out = ShlColorObject{0, static_cast<int32_t>(bits & 0xFFFFu), 0, 0};
        return;
    }
    const uint32_t r = bits & 0xFFu, g = (bits >> 8) & 0xFFu, b = (bits >> 16) & 0xFFu;
    *out = ShlColorObject{0xFF000000u | (r << 16) | (g << 8) | b, 0, 0, 0};
}

// The workbook would choose among its palette; the stand-in has none.
int32_t to_ole_color(const ShlColorObject* color, ClrHandle workbook) {
    if (call_watched() && enter(kHelper, "call_000_ToOleColor", {show(color), show_handle(workbook)})) return 0;
    if (color->known_color) return static_cast<int32_t>(kSystem | static_cast<uint32_t>(color->known_color));
    const uint32_t r = (color->argb >> 16) & 0xFFu, g = (color->argb >> 8) & 0xFFu, b = color->argb & 0xFFu;
    return static_cast<int32_t>((b << 16) | (g << 8) | r);
}

#define ZVX_ENTRY(member, fn) {kHelper, member, reinterpret_cast<void*>(fn)}
const MemberEntry kEntries[] = {
    ZVX_ENTRY("call_000_FromOleColor", from_ole_color),
    ZVX_ENTRY("call_000_ToOleColor", to_ole_color),
};
#undef ZVX_ENTRY

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
