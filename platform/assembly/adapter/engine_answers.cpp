#include "engine_answers.h"

#include <new>
#include <stdexcept>

namespace standin {

void raise_library_failure(const std::exception& error) {
    // A vector asked for more than it can hold has run out of memory as
    // surely as a failed allocation has.
    if (dynamic_cast<const std::bad_alloc*>(&error) || dynamic_cast<const std::length_error*>(&error))
        return raise_exception(engine::exception_types::kOutOfMemory,
                               "Insufficient memory to continue the execution of the program.");
    raise_exception(engine::exception_types::kException, "The stand-in's engine failed to finish the operation.");
}

}  // namespace standin
