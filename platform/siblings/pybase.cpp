// Stand-in zorvex.pybase: the byte-stream class that stream parameters accept.
#include "sibling.h"

namespace {

// A binary stream over an in-memory buffer, outside the io class tree.
const char* kBytesAsStream = R"(
class BytesAsStream:
    def __init__(self, data=b""):
        self._buffer = bytearray(data)
        self._position = 0
        self.closed = False

    def readable(self):
        return True

    def writable(self):
        return True

    def seekable(self):
        return True

    def readinto(self, target):
        view = memoryview(target).cast("B")
        chunk = self._buffer[self._position:self._position + len(view)]
        view[:len(chunk)] = chunk
        self._position += len(chunk)
        return len(chunk)

    def read(self, size=-1):
        end = len(self._buffer) if size is None or size < 0 else self._position + size
        chunk = bytes(self._buffer[self._position:end])
        self._position += len(chunk)
        return chunk

    def write(self, data):
        data = bytes(data)
        end = self._position + len(data)
        if end > len(self._buffer):
            self._buffer.extend(b"\0" * (end - len(self._buffer)))
        self._buffer[self._position:end] = data
        self._position = end
        return len(data)

    def seek(self, offset, whence=0):
        base = {0: 0, 1: self._position, 2: len(self._buffer)}[whence]
        self._position = max(0, base + offset)
        return self._position

    def tell(self):
        return self._position

    def truncate(self, size=None):
        size = self._position if size is None else size
        del self._buffer[size:]
        return size

    def flush(self):
        pass

    def close(self):
        self.closed = True

    def getvalue(self):
        return bytes(self._buffer)
)";

PyModuleDef definition = {PyModuleDef_HEAD_INIT, "zorvex.pybase", nullptr, -1, nullptr,
                          nullptr, nullptr, nullptr, nullptr};

}  // namespace

PyMODINIT_FUNC PyInit_pybase() {
    PyObject* module = sibling_create(&definition, "pybase");
    if (!module) return nullptr;
    PyObject* globals = PyModule_GetDict(module);
    if (PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) < 0) goto fail;
    {
        PyObject* result = PyRun_String(kBytesAsStream, Py_file_input, globals, globals);
        if (!result) goto fail;
        Py_DECREF(result);
    }
    return module;
fail:
    Py_DECREF(module);
    return nullptr;
}
