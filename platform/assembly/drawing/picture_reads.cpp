// A picture's bytes read from what a script hands a factory: a .NET memory
// stream from its buffer, a Python stream through the raw I/O callbacks.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "../adapter/engine_objects.h"
#include "../adapter/engine_streams.h"
#include "../core/logged.h"
#include "../interop/memory_stream.h"
#include "../interop/python_objects.h"
#include "sheet_shapes.h"

namespace standin {

bool read_picture(const VariantArg* stream, std::vector<uint8_t>& out) {
    return answer(false, [&] {
        if (stream && stream->kind == 0 && stream->value) {
            auto* memory = dynamic_cast<InteropStream*>(object_of(stream->value));
            if (!memory) engine::fail(engine::exception_types::kNotSupported, "The stand-in reads pictures only from memory or Python streams.");
            out.assign(memory->data.begin() + std::min<int64_t>(memory->position, memory->data.size()), memory->data.end());
            memory->position = static_cast<int64_t>(memory->data.size());
            return true;
        }
        ClrPyObject py = stream_of(stream);
        if (!py) return false;
        const PyRawioCallbacks* io = PythonStream::callbacks();
        if (!io) return false;
        PythonStream source(*io, py);
        std::vector<uint8_t> block(4096);  // the read may nest: no buffer on the stack
        for (size_t n; (n = source.read(block.data(), block.size())) > 0;) out.insert(out.end(), block.begin(), block.begin() + n);
        return true;
    });
}

}  // namespace standin
