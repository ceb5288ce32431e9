// The package step that attaches the wrapper-runtime modules to the root.
#include <Python.h>

// The interop and generic modules join here as their wrapper types are built;
// until then the root module carries no _skeinor package.
int wrpPye_mlit_FFFFFFFF_common_wrappers(PyObject*) { return 0; }
