"""The typed containers of the generic layer: typed iteration, the element
readers of the generic callback table, the typed arrays and their argument
converters, stamped once per element identifier from api/generic/elements.tab.

The C++ behaviour lives in templates (generic/typed_*.h); what is written
here is one record per element identifier (its form, its two conversions,
the names of its .NET facades and Python types) and the named functions,
type objects and tables that the rest of the module and .NET refer to. The
table itself is read by the model (elements.py).
"""
from .errors import DescriptionError

GENERIC = "zorvex.velto._skeinor._generic"

# kind -> (form, argument conversion, result conversion) for the built-in
# kinds; {v} is the Python value or .NET value, {o} the out record.
BUILTIN_FORMS = {
    "string": ("PyElemFormString", "fn_conv_py_string_to_clr_string({v}, {o})", "fn_generic_take_finished({v})"),
    "object": ("PyElemFormFinished", "fn_conv_py_variant_to_clr_variant({v}, {o})", "fn_generic_take_finished({v})"),
    "int32": ("PyElemFormInt32", "fn_conv_py_long_to_clr_int32({v}, {o})", "PyLong_FromLong({v})"),
    "bool": ("PyElemFormBool", "fn_conv_py_bool_to_clr_bool({v}, {o})", "PyBool_FromLong({v} != 0)"),
    "float32": ("PyElemFormFloat32", "fn_conv_py_float_to_clr_float({v}, {o})", "PyFloat_FromDouble({v})"),
    "float64": ("PyElemFormFloat64", "fn_conv_py_float_to_clr_double({v}, {o})", "PyFloat_FromDouble({v})"),
    "color": ("PyElemFormColor", "fn_generic_color_arg({v}, {o})", "fn_generic_color_result({v})"),
    "objarray": ("PyElemFormArray", "wrpPygn_conv_py_to_clr_array_F372CE9B({v}, {o})",
                 "fn_conv_clr_clsobj_to_py_clsobj({v}, &wrpPygn_tyds_F372CE9B_ArrayWrapper)"),
    "floatarray": ("PyElemFormArray", "wrpPygn_conv_py_to_clr_array_FCB07591({v}, {o})",
                   "fn_conv_clr_clsobj_to_py_clsobj({v}, &wrpPygn_tyds_FCB07591_ArrayWrapper)"),
}
WRAPPED_FORMS = {"class": "PyElemFormHandle", "value": "PyElemFormValue", "interface": "PyElemFormInterface",
                 "enum": "PyElemFormInt32"}


def element_form(e):
    """(form, argument conversion, result conversion) of one element."""
    if e.kind in BUILTIN_FORMS:
        return BUILTIN_FORMS[e.kind]
    t, name = e.wrapped, e.type_name
    form = WRAPPED_FORMS[e.kind]
    if t is None:
        arg = {"class": "fn_generic_undescribed_handle_arg({v}, {o}, \"%s\")",
               "value": "fn_generic_undescribed_record_arg({v}, {o}, \"%s\")",
               "interface": "fn_generic_undescribed_record_arg({v}, {o}, \"%s\")",
               "enum": "fn_generic_undescribed_enum_arg({v}, {o}, \"%s\")"}[e.kind] % name
        handle = {"interface": "{v}.handle", "enum": "nullptr"}.get(e.kind, "{v}")
        result = "fn_generic_undescribed_result(%s, \"%s\")" % (handle, name)
        if e.kind == "enum":
            result = "((void){v}, fn_generic_undescribed_value(\"%s\"))" % name
        return form, arg, result
    arg = "%s({v}, {o})" % t.arg_converter
    if e.kind == "interface":
        return form, arg, "fn_wrap_interface_result({v}.handle, {v}.type_id, 0, &%s)" % t.tyds
    return form, arg, "%s({v})" % t.result_converter


# ---- the module side -----------------------------------------------------------
def _record(e):
    form, arg, result = element_form(e)
    lines = ["struct %s {" % e.record,
             '    static constexpr const char* id = "%s";' % e.N,
             "    static constexpr bool has_array_type = %s;" % ("true" if e.array else "false"),
             "    using Form = %s;" % form,
             "    static int convert(PyObject* v, Form::Arg* o) { return %s; }" % arg.format(v="v", o="o"),
             "    static PyObject* to_py(Form::Value& v) { return %s; }" % result.format(v="v")]
    if e.iterated:
        lines.append('    static constexpr const char* iter_name = "%s._IterWrapper_%s";' % (GENERIC, e.N))
        lines.append("    static inline PyTypeObject& iter_type = %s;" % e.iter_type)
    if e.array:
        lines.append('    static constexpr const char* array_name = "%s._ArrayWrapper_%s";' % (GENERIC, e.N))
        lines.append("    static inline PyTypeObject& array_type = %s;" % e.array_type)
    lines.append("};")
    return lines


def emit_declarations(api):
    """velto_generic.h: what the wrappers of the described types name."""
    table = api.elements
    out = ["// Generated from api/generic/elements.tab; do not edit.", "#pragma once", "",
           "#include <Python.h>", "", "#include <string>", "", '#include "abi/records.h"', ""]
    for e in table.iterated:
        out.append("extern PyTypeObject %s;" % e.iter_type)
        out.append("PyObject* wrpPygn_bltp_%s_iterable_iter(PyObject* self);" % e.N)
        out.append("bool wrpPygn_bltp_%s_iterable_is_not_valid(std::string& text);" % e.N)
    for e in table.arrays:
        out.append("extern PyTypeObject %s;" % e.array_type)
        out.append("PyObject* wrpPygn_conv_clr_to_py_array_%s(ClrHandle handle);" % e.N)
    for e in table.readers:
        out.append("int wrpPygn_conv_py_to_clr_array_%s(PyObject* value, void* out);" % e.N)
    return "\n".join(out) + "\n"


def emit_records(api):
    """velto_generic_elements.h: the element records the templates take."""
    out = ["// Generated from api/generic/elements.tab; do not edit.", "#pragma once", "",
           '#include "velto_generated.h"', '#include "generic/typed_arrays.h"', '#include "generic/generic_callbacks.h"',
           ""]
    for e in api.elements.all:
        out.extend(_record(e))
    return "\n".join(out) + "\n"


def emit_iterators(api):
    table = api.elements
    out = ["// Generated from api/generic/elements.tab; do not edit.", '#include "velto_generic_elements.h"',
           '#include "generic/generic_module.h"', ""]
    for e in table.iterated:
        t = "PyTypedIter<%s>" % e.record
        out.append("PyTypeObject %s = %s::make_type();" % (e.iter_type, t))
        out.append("PyObject* wrpPygn_bltp_%s_iterable_iter(PyObject* self) { return %s::iterable_iter(self); }"
                   % (e.N, t))
        out.append("bool wrpPygn_bltp_%s_iterable_is_not_valid(std::string& text) { return %s::iterable_is_not_valid(text); }"
                   % (e.N, t))
    out.append("")
    out.append("const PyGenericRegistration wrpPygn_registration_order[ZVX_GENERIC_TYPE_COUNT] = {")
    for e, array in table.order:
        out.append("    {&%s, %s}," % (e.array_type if array else e.iter_type, "true" if array else "false"))
    out.append("};")
    return "\n".join(out) + "\n"


def emit_arrays(api):
    table = api.elements
    out = ["// Generated from api/generic/elements.tab; do not edit.", '#include "velto_generic_elements.h"', ""]
    for e in table.arrays:
        out.append("PyTypeObject %s = PyTypedArray<%s>::make_type();" % (e.array_type, e.record))
        out.append("PyObject* wrpPygn_conv_clr_to_py_array_%s(ClrHandle handle) { return PyTypedArray<%s>::result(handle); }"
                   % (e.N, e.record))
    for e in table.readers:
        out.append("int wrpPygn_conv_py_to_clr_array_%s(PyObject* value, void* out) { return PyTypedArrayArg<%s>::convert(value, out); }"
                   % (e.N, e.record))
    return "\n".join(out) + "\n"


def emit_readers(api):
    readers = api.elements.readers
    count = len(readers)
    out = ["// Generated from api/generic/elements.tab; do not edit.", '#include "velto_generic_elements.h"', "",
           "namespace {"]
    for e in readers:
        out.append("const void* m_pygn_pylist_%s_callbacks[1] = {reinterpret_cast<const void*>(&PyElementReaders<%s>::list_get_item)};"
                   % (e.N, e.record))
        out.append("const void* m_pygn_pyseq_%s_callbacks[1] = {reinterpret_cast<const void*>(&PyElementReaders<%s>::sequence_get_item)};"
                   % (e.N, e.record))
    out.append("")
    out.append("// Lists at p, sequences at %d + p: .NET finds an element type by position." % count)
    out.append("const void* const m_all_py_generic_callbacks[%d] = {" % (2 * count))
    for prefix in ("pylist", "pyseq"):
        for e in readers:
            out.append("    m_pygn_%s_%s_callbacks," % (prefix, e.N))
    out.append("};")
    out.append("}  // namespace")
    out.append("")
    out.append('extern "C" const void* const* get_all_pygn_generic_callbacks() { return m_all_py_generic_callbacks; }')
    return "\n".join(out) + "\n"


# What one element costs to compile in each unit, in the entry points of a
# described type's unit (units.py) that take as long: each array stamps a
# whole type object and its converters, each iterator a smaller one.
ARRAY_COST, ITERATOR_COST, READER_COST = 30, 8, 1


def module_outputs(api):
    """name -> (estimated cost, text maker) of the module side's files."""
    table = api.elements
    return {"velto_generic.h": (0, lambda: emit_declarations(api)),
            "velto_generic_elements.h": (0, lambda: emit_records(api)),
            "generic_iterators.cpp": (1 + ITERATOR_COST * len(table.iterated), lambda: emit_iterators(api)),
            "generic_arrays.cpp": (1 + ARRAY_COST * len(table.arrays), lambda: emit_arrays(api)),
            "generic_readers.cpp": (1 + READER_COST * len(table.readers), lambda: emit_readers(api))}


# ---- the stand-in side -----------------------------------------------------------
STANDIN_KINDS = {"class": "Class", "value": "Value", "interface": "Interface", "enum": "Enum", "string": "String",
                 "object": "Object", "int32": "Int32", "bool": "Bool", "float32": "Float32", "float64": "Float64",
                 "color": "Color", "objarray": "ObjArray", "floatarray": "FloatArray"}


def element_constant(e):
    """The name of an element id's constant: its element type, or the
    built-in kind's name for the built-in element kinds."""
    return STANDIN_KINDS[e.kind] if e.type_name == "-" else e.type_name


def emit_standin_elements(api):
    """api::elements::<Type>: the element ids as hand-written behaviour names
    them, so that an element that leaves the table fails to compile there."""
    out = ["// Generated from api/generic/elements.tab; do not edit.", "#pragma once", "",
           "namespace api::elements {"]
    seen = {}
    for e in api.elements.all:
        name = element_constant(e)
        if name in seen:
            raise DescriptionError(e.where, "element %s is named %s, as %s is" % (e.N, name, seen[name]))
        seen[name] = e.N
        out.append('inline constexpr char %s[] = "%s";' % (name, e.N))
    out.append("}  // namespace api::elements")
    return "\n".join(out) + "\n"


def emit_standin(api):
    """The facades SiApiEnumerable_N, SiApiEnumerator_N and SiApiArray_N."""
    out = ["// Generated from api/generic/elements.tab; do not edit.",
           '#include "platform/assembly/generic/facades.h"', "", "namespace standin {", "namespace {", ""]
    namespaces = {m.name: m.namespace for m in api.modules}
    readers = len(api.elements.readers)
    for e in api.elements.all:
        module = "zorvex.velto" if e.module == "root" else "zorvex.velto." + e.module
        if e.type_name == "-":
            type_name = "-"
        elif e.wrapped:
            type_name = e.wrapped.net_name
        else:
            type_name = "%s.%s" % (namespaces.get(module, "Zorvex.Velto"), e.type_name)
        out.append('constexpr GenericElement k%s = {"%s", ElementKind::%s, %d, %d, "%s", %s, %s};'
                   % (e.N, e.N, STANDIN_KINDS[e.kind], -1 if e.position is None else e.position, readers, type_name,
                      "true" if e.iterated else "false", "true" if e.array else "false"))
    out.append("")
    out.append("const int registered = [] {")
    for e in api.elements.all:
        out.append("    register_generic_element<k%s>();" % e.N)
    out.append("    return 0;")
    out.append("}();")
    out.append("")
    out.append("}  // namespace")
    out.append("}  // namespace standin")
    return "\n".join(out) + "\n"
