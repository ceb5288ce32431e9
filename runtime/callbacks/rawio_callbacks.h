// The callbacks through which .NET reads, writes and moves a Python byte
// stream handed to it.
#pragma once

#include "../../abi/records.h"

extern "C" {
// The count is a signed 32-bit number, so one call moves at most 2147483647 bytes and longer data
// has to be split over several calls.
int32_t fn_clbk_rawio_write(ClrPyObject stream, const uint8_t* data, int32_t count);
int32_t fn_clbk_rawio_write_byte(ClrPyObject stream, int32_t value);
int32_t fn_clbk_rawio_read(ClrPyObject stream, uint8_t* data, int32_t count);
int32_t fn_clbk_rawio_readbyte(ClrPyObject stream);
// Positions and sizes are 64-bit, unlike the counts above, so a stream can be larger than one
// transfer.
int64_t fn_clbk_rawio_seek(ClrPyObject stream, int64_t offset, int32_t origin);
int32_t fn_clbk_rawio_truncate(ClrPyObject stream, int64_t size);
int32_t fn_clbk_rawio_flush(ClrPyObject stream);
void fn_clbk_rawio_close(ClrPyObject stream);
int32_t fn_clbk_rawio_readable(ClrPyObject stream);
int32_t fn_clbk_rawio_writable(ClrPyObject stream);
int32_t fn_clbk_rawio_seekable(ClrPyObject stream);
int64_t fn_clbk_rawio_tell(ClrPyObject stream);
int64_t fn_clbk_rawio_length(ClrPyObject stream);
}
