#include "refused_properties.h"

#include <string>

#include "../../engine/errors.h"
#include "options_taken.h"

namespace standin {

bool number_at_default(const ClrObject* object, const char* property, double value) {
    return value == initial_value(object->type_name, property);
}

bool refuse_away_from_default(const char* type_name, const char* property) {
    const std::string text = "The stand-in does not do " + property_name(type_name, property) + " away from its default.";
    raise_exception(engine::exception_types::kNotSupported, text.c_str());
    return false;
}

}  // namespace standin
