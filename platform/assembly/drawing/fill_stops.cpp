// The stops of a gradient fill: the collection holds real stops, so adding
// one makes a stop with the given position and opacity, and the searches and
// copies answer from the stops it holds, as .NET's List<T> does.
#include "../core/logged.h"
#include "../core/private_slots.h"
#include "../core/list_members.h"
#include "keys/zorvex_velto_drawing.h"

using namespace standin;

namespace {

constexpr char kStopNames[] = "gradient stops";
// The colour a stop was added with, which the stop describes no property of.
constexpr PrivateSlot kStopColor("Color");
constexpr const char* kStopType = api::Drawing::GradientStop::name;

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

void add_vevad(ElementList& list, double position, ClrHandle color, int32_t alpha) {
    add_stop(list, position, alpha, [&](ClrObject* stop) { set_child(stop, kept<api::Drawing::GradientStop::get_VevadColor>, color); });
}

void add_color(ElementList& list, double position, const ShlColorObject* color, int32_t alpha) {
    add_stop(list, position, alpha, [&](ClrObject* stop) { set_color(stop, kStopColor, color); });
}

struct Registrar {
    Registrar() {
        std::vector<Behaviour> entries = {logged<api::Drawing::GradientStopCollection::Add_000, add_vevad>(),
                                            logged<api::Drawing::GradientStopCollection::Add_001, add_color>()};
        list_members::Family<api::Drawing::GradientStopCollection, kStopNames>::add_entries(entries);
        register_behaviour(entries);
    }
} g_registrar;

}  // namespace
