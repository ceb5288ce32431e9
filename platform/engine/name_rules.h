// The naming rules of a workbook's defined names.
#pragma once

#include <string>

namespace engine {

// Refuses a name that is empty or longer than 255 characters, that starts
// with anything but a letter, '_' or '\', that holds anything but letters,
// digits, '_', '.', '\' and '?', or that reads as a cell reference ("A1",
// "R1C1", "R", "C").
void validate_defined_name(const std::string& name);

}  // namespace engine
