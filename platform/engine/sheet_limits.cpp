#include "sheet_limits.h"

#include "errors.h"

namespace engine {

std::string outside_limit(const Limit& limit, int64_t value, const char* parameter) {
    std::string text = std::string("The ") + limit.what + " " + std::to_string(value) + " is outside " +
                       std::to_string(limit.least) + " to " + std::to_string(limit.most) + ".";
    if (parameter) text += std::string(" (Parameter '") + parameter + "')";
    return text;
}

void check_limit(const Limit& limit, int64_t value, const char* parameter) {
    if (!limit.holds(value)) fail(exception_types::kArgumentOutOfRange, outside_limit(limit, value, parameter));
}

}  // namespace engine
