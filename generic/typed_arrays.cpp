/*
 * Forwards array arguments to the runtime's converter and wraps returned .NET array handles in the
 * general array type.
 */
#include "typed_arrays.h"

#include "../runtime/interop_types.h"
#include "../runtime/result_wrapping.h"

int wrpPygn_conv_py_to_clr_array(PyObject* object, void* out) {
    return wrpPye_conv_py_to_clr_array(object, static_cast<VariantArg*>(out));
}

PyObject* wrpPygn_conv_clr_to_py_array(ClrHandle handle) {
    return fn_conv_clr_clsobj_to_py_clsobj(handle, &wrpPye_tyds_array);
}
