// What the drawing and pivot behaviours share about a sheet's collections.
#pragma once

#include <vector>

#include "standin.h"

namespace standin {

// The generated sheet getter `member`, with the collection it gives keeping
// one identity per engine sheet however often the sheet is read.
ClrHandle per_sheet(const char* member, ClrHandle self);

// A picture's bytes as .NET reads them: a Python stream through the raw I/O
// callbacks, a .NET memory stream from its buffer. False with the error
// raised or pending.
bool read_picture(const VariantArg* stream, std::vector<uint8_t>& out);

}  // namespace standin
