// The stops of a gradient fill: the collection holds real stops, so adding
// one makes a stop with the given position and opacity, and the searches and
// copies answer from the stops it holds, as .NET's List<T> does.
#include "list_members.h"

using namespace standin;

namespace {

constexpr char kStops[] = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpCs_Gradient_A5009B1F";
constexpr char kStopNames[] = "gradient stops";
constexpr const char* kStopType = "Zorvex.Velto.Drawing.GradientStop";

template <class R, class Args, class F>
R on_stops(const char* member, ClrHandle self, Args&& args, R fallback, F&& operation) {
    return list_members::on_elements(kStops, member, self, args, fallback, operation);
}

// A new stop at the end of the list. Alpha is the opacity in 0..255; the
// stop keeps it as a transparency, 0 for opaque.
template <class Colour>
void add_stop(ElementList& list, double position, int32_t alpha, Colour&& keep_colour) {
    if (alpha < 0 || alpha > 255) fail_out_of_range("alpha");
    append_constructed(list, kStopType, [&](ClrObject* stop) {
        set_double(stop, "Position", position);
        set_double(stop, "Transparency", 1.0 - alpha / 255.0);
        keep_colour(stop);
    });
}

void add_vevad(ClrHandle self, double position, ClrHandle color, int32_t alpha) {
    on_stops("call_000_Add", self, [&] { return Shown{show_double(position), show_handle(color), show_int(alpha)}; }, 0,
             [&](ElementList& list) {
                 add_stop(list, position, alpha, [&](ClrObject* stop) { set_child(stop, "VevadColor", color); });
                 return 0;
             });
}

void add_color(ClrHandle self, double position, const ShlColorObject* color, int32_t alpha) {
    on_stops("call_001_Add", self, [&] { return Shown{show_double(position), show(color), show_int(alpha)}; }, 0,
             [&](ElementList& list) {
                 add_stop(list, position, alpha, [&](ClrObject* stop) { set_color(stop, "Color", color); });
                 return 0;
             });
}

struct Registrar {
    Registrar() {
        std::vector<MemberEntry> entries = {{kStops, "call_000_Add", reinterpret_cast<void*>(add_vevad)},
                                            {kStops, "call_001_Add", reinterpret_cast<void*>(add_color)}};
        list_members::Family<kStops, kStopNames>::add_entries(entries);
        register_behaviour(entries.data(), entries.size());
    }
} g_registrar;

}  // namespace
