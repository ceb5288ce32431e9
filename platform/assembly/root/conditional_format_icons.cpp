// The parts of a conditional format's icon sets, colour scales and data
// bars: icons and thresholds added with what they are made from, built-in
// icons that answer a small payload naming the set and the icon (which an
// icon also draws as), and a data bar that draws as a white PNG of the
// cell's size.
#include <optional>
#include <string>
#include <vector>

#include "../core/logged.h"
#include "../../engine/picture_files.h"
#include "../generic/lists.h"
#include "cell_views.h"
#include "rule_areas.h"
#include "keys/zorvex_velto.h"

using namespace standin;
using namespace standin::rules;

namespace {

constexpr int32_t kVariantString = 3;

// How many icons each built-in set has, by IconSetType value; NONE and
// CUSTOM_SET have no built-in icons.
constexpr int32_t kIconsInSet[] = {3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 3, 5, 3, 0, 0, 3, 3};

// The image of icon `index` of a built-in set, or null with the .NET
// exception raised.
ClrPyObject built_in_icon(int32_t type, int32_t index) {
    int32_t sets = static_cast<int32_t>(sizeof kIconsInSet / sizeof kIconsInSet[0]);
    if (type < 0 || type >= sets || kIconsInSet[type] == 0) {
        raise_exception(engine::exception_types::kArgument, "The icon set has no built-in icons.");
        return nullptr;
    }
    if (index < 0 || index >= kIconsInSet[type]) {
        raise_exception(engine::exception_types::kArgumentOutOfRange, "The icon index is outside the icon set. (Parameter 'index')");
        return nullptr;
    }
    const uint8_t payload[] = {'I', 'C', 'O', 'N', static_cast<uint8_t>(type), static_cast<uint8_t>(index)};
    return python().bytes_builder(payload, static_cast<int32_t>(sizeof payload));
}
// An icon draws as the built-in icon its type and index name, whatever the
// cell.
ClrPyObject own_icon(ClrHandle self) {
    ClrObject* icon = require_object(self);
    if (!icon) return nullptr;
    return built_in_icon(static_cast<int32_t>(get_int(icon, kept<api::ConditionalFormattingIcon::get_Type>)),
                         static_cast<int32_t>(get_int(icon, kept<api::ConditionalFormattingIcon::get_Index>)));
}
ClrPyObject icon_image(ClrHandle self) {
    return own_icon(self);
}
ClrPyObject icon_image_in_cell(ClrHandle self, ClrHandle) {
    return own_icon(self);
}

// A data bar draws for a cell it is given, as a white PNG of the cell's
// size; without options it takes the defaults.
ClrPyObject bar_image(ClrHandle self, ClrHandle cell, ClrHandle) {
    if (!require_object(self)) return nullptr;
    auto* at = dynamic_cast<CellObject*>(object_of(cell));
    if (!at) {
        raise_exception(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'cell')");
        return nullptr;
    }
    return answer(ClrPyObject(nullptr), [&] {
        const engine::Vevad& grid = at->cell.worksheet()->vevad();
        const std::string png = engine::white_png(lines_in_pixels(grid, false, at->cell.column(), 1),
                                                  lines_in_pixels(grid, true, at->cell.row(), 1));
        return python().bytes_builder(reinterpret_cast<const uint8_t*>(png.data()), static_cast<int32_t>(png.size()));
    });
}

int32_t icons_add_built_in(ClrHandle self, int32_t type, int32_t index) {
    return append_new(self, api::ConditionalFormattingIcon::name, [&](ClrObject* icon) {
        set_int(icon, kept<api::ConditionalFormattingIcon::get_Type>, type);
        set_int(icon, kept<api::ConditionalFormattingIcon::get_Index>, index);
    });
}
int32_t icons_add(ClrHandle self, ClrHandle icon) {
    ClrObject* collection = require_object(self);
    if (!collection) return 0;
    return answer(0, [&] {
        if (!object_of(icon)) engine::fail(engine::exception_types::kArgumentNull, "Value cannot be null. (Parameter 'cficon')");
        auto list = element_list_of(collection);
        if (!list) engine::fail(engine::exception_types::kNotSupported, "The stand-in adds only to a collection it holds.");
        int32_t end = list->count();
        if (!list->insert(end, icon)) throw PythonErrorPending{};
        return end;
    });
}

int32_t values_add(ClrHandle self, int32_t type, const PyStringArg* value) {
    std::optional<std::string> text = text_of(value);
    return append_new(self, api::ConditionalFormattingValue::name, [&](ClrObject* threshold) {
        set_int(threshold, kept<api::ConditionalFormattingValue::get_Type>, type);
        if (!text) return;
        ClrPyObject str = make_py_string(*text);
        if (!str) throw PythonErrorPending{};
        VariantArg held{kVariantString, 0, str};
        set_object(threshold, kept<api::ConditionalFormattingValue::get_Value>, &held);
        python().obj_api->xdec_ref(str);
    });
}

const std::vector<Behaviour> kEntries = {
    logged<api::ConditionalFormattingIcon::GetIconImageData_000, built_in_icon>(),
    logged<api::ConditionalFormattingIcon::get_ImageData, icon_image>(),
    logged<api::ConditionalFormattingIcon::GetImageData_000, icon_image_in_cell>(),
    logged<api::DataBar::ToImage_000, bar_image>(),
    logged<api::ConditionalFormattingIconCollection::Add_000, icons_add_built_in>(),
    logged<api::ConditionalFormattingIconCollection::Add_001, icons_add>(),
    logged<api::ConditionalFormattingValueCollection::Add_000, values_add>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace
