#include "number_formats.h"

#include "../../engine/errors.h"
#include "../../engine/number_format.h"
#include "../../engine/sheet_limits.h"
#include "../adapter/engine_objects.h"
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"
#include "keys/zorvex_velto_utility.h"

namespace standin {
namespace {

std::optional<std::string> custom_code(uint64_t style, const char* property) {
    std::optional<std::u16string> units = stored_text(style, property);
    if (!units || units->empty()) return std::nullopt;
    return text_of(*units);
}

// A code is held where it comes in, before anything keeps it: the style's
// own code in either form, and the codes a JSON import gives its cells. A
// copy of a style, a sheet or a workbook brings only codes one of these took.
template <class Key>
void set_format_code(ClrObject* object, const PyStringArg* value) {
    answer_void([&] {
        if (std::optional<std::string> code = text_of(value)) check_format_code(*code);
        set_string(object, kept<Key>, value);
    });
}

using Layout = api::Utility::JsonLayoutOptions;
const std::vector<Behaviour> kEntries = {
    logged<api::Style::set_Custom, set_format_code<api::Style::set_Custom>>(),
    logged<api::Style::set_CultureCustom, set_format_code<api::Style::set_CultureCustom>>(),
    logged<Layout::set_NumberFormat, set_format_code<Layout::set_NumberFormat>>(),
    logged<Layout::set_DateFormat, set_format_code<Layout::set_DateFormat>>(),
};

struct Registrar {
    Registrar() { register_behaviour(kEntries); }
} g_registrar;

}  // namespace

void check_format_code(const std::string& code) {
    engine::check_text_length(engine::limits::kFormatCodeLength, code, "A number format", "code");
}

std::optional<std::string> number_format_code(uint64_t style) {
    for (const char* property : {kept<api::Style::get_Custom>, kept<api::Style::get_CultureCustom>})
        if (std::optional<std::string> code = custom_code(style, property)) return code;
    const int64_t number = stored_int(style, kept<api::Style::get_Number>);
    std::optional<std::string_view> code =
        number >= 0 && number < 50 ? engine::builtin_number_format(int32_t(number)) : std::nullopt;
    if (!code) return std::nullopt;
    return std::string(*code);
}

std::string rendered_format_code(uint64_t style) {
    std::optional<std::string> code = number_format_code(style);
    if (!code)
        engine::fail(engine::exception_types::kNotSupported,
                     "The engine renders no built-in number format " +
                         std::to_string(stored_int(style, kept<api::Style::get_Number>)) + ".");
    return *code;
}

}  // namespace standin
