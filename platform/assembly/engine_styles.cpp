// The style of a cell, kept beside the engine's value: a cell hands out a
// copy of its style and takes a copy of the style it is given, so that a
// style changes a cell only through set_style. Positions are what the style
// is kept for; the stand-in does not move styles when rows or columns move.
#include <map>
#include <string>
#include <tuple>

#include "engine_objects.h"
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {

constexpr const char* kCell = api::Cell::delegate;
constexpr const char* kStyle = api::Style::delegate;
constexpr const char* kBorders = api::BorderCollection::delegate;
constexpr const char* kStyleType = "Zorvex.Velto.Style";

struct KeptStyle {
    std::weak_ptr<engine::Worksheet> sheet;  // a freed sheet's address may come back
    uint64_t style;
};
using Place = std::tuple<const engine::Worksheet*, int32_t, int32_t>;

std::map<Place, KeptStyle>& kept_styles() {
    static std::map<Place, KeptStyle> styles;
    return styles;
}

Place place_of(const engine::Cell& cell) { return {cell.worksheet().get(), cell.row(), cell.column()}; }

// A new handle to a copy of the cell's style, or to a new default style.
ClrHandle style_of(const char* member, ClrHandle self, std::vector<std::string> args) {
    args.insert(args.begin(), show_handle(self));
    if (call_watched() && enter(kCell, member, std::move(args))) return nullptr;
    CellObject* object = target<CellObject>(self);
    if (!object) return nullptr;
    auto it = kept_styles().find(place_of(object->cell));
    if (it != kept_styles().end() && it->second.sheet.lock() == object->cell.worksheet())
        return handle_to(copy_state(it->second.style), kStyleType);
    return handle_to(new_identity(kStyleType), kStyleType);
}

void give_style(const char* member, ClrHandle self, ClrHandle style, std::vector<std::string> args) {
    args.insert(args.begin(), {show_handle(self), show_handle(style)});
    if (call_watched() && enter(kCell, member, std::move(args))) return;
    CellObject* object = target<CellObject>(self);
    if (!object) return;
    ClrObject* source = object_of(style);
    if (!source) {
        raise_exception("System.ArgumentNullException", "Value cannot be null. (Parameter 'style')");
        return;
    }
    kept_styles()[place_of(object->cell)] = KeptStyle{object->cell.worksheet(), copy_state(source->id)};
}

ClrHandle get_style_000(ClrHandle self) { return style_of(api::Cell::GetStyle_000::member, self, {}); }
ClrHandle get_style_001(ClrHandle self, bool check_borders) {
    return style_of(api::Cell::GetStyle_001::member, self, {show_bool(check_borders)});
}
void set_style_000(ClrHandle self, ClrHandle style) { give_style(api::Cell::SetStyle_000::member, self, style, {}); }
void set_style_001(ClrHandle self, ClrHandle style, bool explicit_flag) {
    give_style(api::Cell::SetStyle_001::member, self, style, {show_bool(explicit_flag)});
}

// ---- the two-colour gradient of a style ------------------------------------------
// What set_two_color_gradient stored comes back; a style without one answers
// from the values handed in, changed (the colours swapped, the style type
// and the variant one further), so that a caller sees both directions.
void set_two_color_gradient(ClrHandle self, const ShlColorObject* color1, const ShlColorObject* color2, int32_t type,
                            int32_t variant) {
    if (call_watched() && enter(kStyle, api::Style::SetTwoColorGradient_000::member,
                                {show_handle(self), show(color1), show(color2), show_int(type), show_int(variant)}))
        return;
    ClrObject* object = require_object(self);
    if (!object) return;
    set_color(object, "Gradient.Color1", color1);
    set_color(object, "Gradient.Color2", color2);
    set_int(object, "Gradient.Type", type);
    set_int(object, "Gradient.Variant", variant);
    set_int(object, "Gradient.Set", 1);
    set_int(object, "IsGradient", 1);
}

void get_two_color_gradient(ClrHandle self, const ShlColorObject* color1, ShlColorObject* color1_out,
                            const ShlColorObject* color2, ShlColorObject* color2_out, int32_t type, int32_t* type_out,
                            int32_t variant, int32_t* variant_out) {
    if (call_watched() && enter(kStyle, api::Style::GetTwoColorGradient_000::member,
                                {show_handle(self), show(color1), show(color2), show_int(type), show_int(variant)}))
        return;
    ClrObject* object = require_object(self);
    if (!object) return;
    if (get_int(object, "Gradient.Set")) {
        get_color(object, "Gradient.Color1", color1_out);
        get_color(object, "Gradient.Color2", color2_out);
        *type_out = static_cast<int32_t>(get_int(object, "Gradient.Type"));
        *variant_out = static_cast<int32_t>(get_int(object, "Gradient.Variant"));
        return;
    }
    constexpr int32_t kGradientStyles = 7;
    *color1_out = *color2;
    *color2_out = *color1;
    *type_out = (type + 1) % kGradientStyles;
    *variant_out = variant + 1;
}

// ---- borders ---------------------------------------------------------------------
// One border per border type and style, kept like a property, so that a line
// set on it stays and travels with copies of the style.
ClrHandle border_of(ClrHandle self, int32_t type) {
    if (call_watched() && enter(kBorders, api::BorderCollection::Get_000::member, {show_handle(self), show_int(type)})) return nullptr;
    ClrObject* object = require_object(self);
    if (!object) return nullptr;
    std::string property = "Border." + std::to_string(type);
    return get_child(object, property.c_str(), "Zorvex.Velto.Border");
}

const Behaviour kEntries[] = {
    override<api::Cell::GetStyle_000>(get_style_000),
    override<api::Cell::GetStyle_001>(get_style_001),
    override<api::Cell::SetStyle_000>(set_style_000),
    override<api::Cell::SetStyle_001>(set_style_001),
    override<api::Style::SetTwoColorGradient_000>(set_two_color_gradient),
    override<api::Style::GetTwoColorGradient_000>(get_two_color_gradient),
    override<api::BorderCollection::Get_000>(border_of),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries, sizeof kEntries / sizeof kEntries[0]); }
} g_registrar;

}  // namespace
