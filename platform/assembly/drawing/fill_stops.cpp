// The stops of a gradient fill: the collection holds real stops, so adding
// one makes a stop with the given position and opacity, and the searches and
// copies answer from the stops it holds, as .NET's List<T> does.
#include "../core/logged.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

constexpr const char* kStops = api::Drawing::GradientStopCollection::delegate;
constexpr char kStopNames[] = "gradient stops";
constexpr const char* kStopType = api::Drawing::GradientStop::name;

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
        set_double(stop, kept<api::Drawing::GradientStop::set_Position>, position);
        set_double(stop, kept<api::Drawing::GradientStop::set_Transparency>, 1.0 - alpha / 255.0);
        keep_colour(stop);
    });
}

void add_vevad(ClrHandle self, double position, ClrHandle color, int32_t alpha) {
    on_stops(api::Drawing::GradientStopCollection::Add_000::member, self, [&] { return Shown{show_double(position), show_handle(color), show_int(alpha)}; }, 0,
             [&](ElementList& list) {
                 add_stop(list, position, alpha, [&](ClrObject* stop) { set_child(stop, kept<api::Drawing::GradientStop::get_VevadColor>, color); });
                 return 0;
             });
}

void add_color(ClrHandle self, double position, const ShlColorObject* color, int32_t alpha) {
    on_stops(api::Drawing::GradientStopCollection::Add_001::member, self, [&] { return Shown{show_double(position), show(color), show_int(alpha)}; }, 0,
             [&](ElementList& list) {
                 add_stop(list, position, alpha, [&](ClrObject* stop) { set_color(stop, "Color", color); });
                 return 0;
             });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {override<api::Drawing::GradientStopCollection::Add_000>(add_vevad),
                                            override<api::Drawing::GradientStopCollection::Add_001>(add_color)};
        list_members::Family<api::Drawing::GradientStopCollection, kStopNames>::add_entries(entries);
        register_behaviour(entries.data(), entries.size());
    }
} g_registrar;

}  // namespace
