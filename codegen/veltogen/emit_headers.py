"""The module's generated headers: what each type declares for other units
and hand-written code, a header per module and one that includes them all."""
from .emit_types import inherited_overload_name
from .model import EnumType


def type_declarations(t):
    """(name, declaration) of what other units and hand-written code use of
    one type."""
    out = []
    if isinstance(t, EnumType):
        v = "uint8_t" if t.unsigned8 else "int32_t"
        out.append(("wrpPy_eypi_%s_%s" % (t.H, t.name), "PyObject* wrpPy_eypi_%s_%s();" % (t.H, t.name)))
        out.append((t.arg_converter, "int %s(PyObject* obj, void* out);" % t.arg_converter))
        if t.result_function:
            out.append((t.result_converter, "PyObject* %s(%s value);" % (t.result_converter, v)))
        out.append((t.gate, "bool %s();" % t.gate))
        out.append(("wrpPy_ecls_%s_%s" % (t.H, t.name), "extern PyObject* wrpPy_ecls_%s_%s;" % (t.H, t.name)))
        return out
    out.append((t.tyds, "extern PyTypeObject %s;" % t.tyds))
    out.append((t.gate, "bool %s();" % t.gate))
    out.append((t.query, "bool %s(std::string& text);" % t.query))
    out.append((t.arg_converter, "int %s(PyObject* obj, void* out);" % t.arg_converter))
    if t.kind == "interface":
        out.append((t.result_converter, "PyObject* %s(const PyObjectOutArg* result);" % t.result_converter))
    else:
        out.append((t.result_converter, "PyObject* %s(ClrHandle handle);" % t.result_converter))
    if t.static_properties:
        name = t.fn("eypi", "")[:-1]
        out.append((name, "int %s();" % name))
    if t.list_element:
        # Every collection class of one element id installs the same functions.
        out.append(("wrpPygn_bltp_%s_ilist_is_not_valid" % t.list_element, "ZVX_TYPED_LIST_DECL(%s)" % t.list_element))
    for m in t.members:
        if m.offered:
            name = inherited_overload_name(m)
            out.append((name, "PyObject* %s(PyObject* self, PyObject* args, PyObject* kwargs);" % name))
    return out


HOOK_DIRS = ("wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs",
             "PyObject* wrpPy_bltp_FFFFFFFF_get_pyinstaller_hook_dirs(PyObject* self, PyObject* ignored);")


def module_declarations(module):
    out = []
    for t in module.types + module.enums:
        out.extend(type_declarations(t))
    if module.parent is None:
        out.append((module.def_name, "extern PyModuleDef %s;" % module.def_name))
    out.append((module.init_name, "PyObject* %s();" % module.init_name))
    return out


def module_header_name(module):
    return module.name.replace(".", "_") + ".h"


def emit_module_header(module):
    out = ["// Generated from the API descriptions of %s; do not edit." % module.namespace, "#pragma once", "",
           '#include "generic/generated_support.h"', ""]
    out.extend(text for _, text in module_declarations(module))
    return "\n".join(out) + "\n"


def emit_header(api):
    """Everything generated, for the generic units that serve every module."""
    out = ["// Generated from the API descriptions; do not edit.", "#pragma once", "",
           '#include "generic/generated_support.h"', ""]
    out.extend('#include "%s"' % module_header_name(m) for m in api.modules)
    out.append(HOOK_DIRS[1])
    return "\n".join(out) + "\n"
