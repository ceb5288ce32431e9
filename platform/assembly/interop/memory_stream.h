// A .NET memory stream of the stand-in.
#pragma once

#include <vector>

#include "../binding/standin.h"

namespace standin {

struct InteropStream : ClrObject {
    InteropStream() : ClrObject("System.IO.MemoryStream") {}
    std::vector<uint8_t> data;
    int64_t position = 0;
    bool can_read = true, can_seek = true, can_write = true, closed = false;
};

}  // namespace standin
