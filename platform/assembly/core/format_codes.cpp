#include "format_codes.h"

#include "../../engine/sheet_limits.h"
#include "../adapter/engine_answers.h"
#include "../adapter/engine_texts.h"
#include "../generic/elements.h"

namespace standin {

void check_format_code(const std::string& code) {
    engine::check_text_length(engine::limits::kFormatCodeLength, code, "A number format", "code");
}

// Measured where the script keeps it: a code within the limit is taken
// without being copied, and one past it costs the limit.
bool format_code_taken(const PyStringArg* value) {
    return answer(false, [&] {
        engine::check_text_length(engine::limits::kFormatCodeLength, lent(value), "A number format", "code");
        return true;
    });
}

void keep_format_codes(const ClrObject* object, const char* property, const VariantArg* value, const char* element_id) {
    std::shared_ptr<ArrayData> data;
    // A list's codes are measured where the script keeps them, as one code is;
    // a .NET array's, already held, once read.
    if (!read_typed_array(value, element_id, data, format_code_taken)) return;
    const bool taken = answer(false, [&] {
        if (data)
            for (const Slot& item : data->items)
                if (!item.null_text) check_format_code(text_of(item.text));
        return true;
    });
    if (taken) keep_array(object, property, std::move(data));
}

}  // namespace standin
