// The element-read callbacks of the typed containers, one table per element
// type and reader kind, as .NET indexes them.
#pragma once

extern "C" const void* const* get_all_pygn_generic_callbacks();
