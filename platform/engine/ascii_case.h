// Text compared the way sheet names and the TRUE/FALSE and error literals are:
// ASCII letters without regard to case, every other byte as it is.
#pragma once

#include <string_view>

namespace engine {

bool equals_ignoring_case(std::string_view a, std::string_view b);

}  // namespace engine
