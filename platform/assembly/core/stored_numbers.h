// Numbers kept under an identity, read with the default their property
// starts at, for behaviour that reads another object's settings by its
// identity (a sheet's page setup when the sheet prints).
#pragma once

#include <cstdint>

namespace standin {

// What was set (or copied) there, else `initial`.
int64_t stored_int_or(uint64_t id, const char* property, double initial);
double stored_double_or(uint64_t id, const char* property, double initial);

}  // namespace standin
