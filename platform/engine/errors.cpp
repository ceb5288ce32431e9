#include "errors.h"

#include <utility>

namespace engine {

EngineError::EngineError(std::string type_name, const std::string& message)
    : std::runtime_error(message), type_name_(std::move(type_name)) {}

void fail(const char* type_name, const std::string& message) { throw EngineError(type_name, message); }

void fail_out_of_range(const char* parameter, const char* text) {
    std::string message = text;
    if (parameter) message += std::string(" (Parameter '") + parameter + "')";
    fail(exception_types::kArgumentOutOfRange, message);
}

}  // namespace engine
