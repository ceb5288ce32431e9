#include "unit_twins.h"

#include <cstring>
#include <string>

#include "../../engine/number_text.h"

void standin::refuse_size(const char* owner, const char* property, double value, const char* why) {
    const char* last_dot = std::strrchr(owner, '.');
    const std::string text = std::string("The size ") + (last_dot ? last_dot + 1 : owner) + "." + property + " " +
                             engine::format_general(value) + " is " + why + ". (Parameter 'value')";
    raise_exception(engine::exception_types::kArgumentOutOfRange, text.c_str());
}
