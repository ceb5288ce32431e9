// Starting the .NET side: host environment, entry points and callbacks.
#pragma once

#include <cstdint>
#include <string>

// 0 when .NET is ready; -1 with a Python exception pending otherwise.
int32_t initialize_clr_host(std::string reserved, const char* assembly, bool debug, std::string maker_prefix,
                            std::string product);
