// The stand-in .NET runtime library. The embedding library only needs it to
// load; what the runtime does lives in the stand-in host assembly.
#include <cstdint>

extern "C" __attribute__((visibility("default"))) int32_t coreclr_standin_version() { return 1; }
