/*
 * Turns a style's stored properties into one format code, trying its custom texts before the
 * built-in table. The refusing form calls the optional one, so both give the same code.
 */
#include "number_formats.h"

#include "../../engine/errors.h"
#include "../../engine/number_format.h"
#include "../adapter/engine_objects.h"
#include "../core/behaviour.h"
#include "../core/logged.h"
#include "keys/zorvex_velto.h"

namespace standin {
namespace {

std::optional<std::string> custom_code(uint64_t style, const char* property) {
    std::optional<std::u16string> units = stored_text(style, property);
    if (!units || units->empty()) return std::nullopt;
    return text_of(*units);
}

}  // namespace

std::optional<std::string> number_format_code(uint64_t style) {
    // Order matters: get_Custom wins over get_CultureCustom, and an empty text counts as unset, so
    // the search goes on.
    for (const char* property : {kept<api::Style::get_Custom>, kept<api::Style::get_CultureCustom>})
        if (std::optional<std::string> code = custom_code(style, property)) return code;
    const int64_t number = stored_int(style, kept<api::Style::get_Number>);
    // The range is tested before narrowing to 32 bits; otherwise a stored 4294967297 would wrap to
    // 1 and pass as built-in 1.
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
