"""The module's C++ of one enumeration: its class, converters and members."""
from .emit_types import emit_host_class, traits_name
from .value_forms import c_string


def emit_enum(e, out):
    w = out.append
    slot = "wrpPy_ecls_%s_%s" % (e.H, e.name)
    value = "uint8_t" if e.unsigned8 else "int32_t"
    traits = traits_name(e)
    w("// ---- %s " % e.net_name + "-" * max(4, 70 - len(e.net_name)))
    emit_host_class(w, e, [])
    w("// The class, with a reference of its own: deleting the module attribute")
    w("// must not leave the converters with a freed class. It goes with the")
    w("// sub-interpreter that built it (fn_keep_for_interpreter).")
    w("PyObject* %s = nullptr;" % slot)
    create = "wrpPy_uafn_%s_%s_create_host_state_%s" % (e.H, e.name, e.H)
    w("static PyHostState %s() { return fn_aggregate_host_state(%s::get_instance(), {}); }" % (create, e.host))
    w("bool %s() { return fn_gate_host_state(fn_host_state<%s>()); }" % (e.gate, create))
    member_fn = "wrpPy_bltp_%s_%s_member_of" % (e.H, e.name)
    make = "PyLong_FromUnsignedLong(static_cast<unsigned long>(value))" if e.unsigned8 else "PyLong_FromLong(value)"
    w("static PyObject* %s(long value) { return fn_enum_member_of(%s, %s); }" % (member_fn, slot, make))
    w("struct %s {" % traits)
    w("    using Host = %s;" % e.host)
    w("    using Value = %s;" % value)
    w("    static constexpr const char* name = %s;" % c_string(e.name))
    # A flag word is the same 32 bits on every interpreter: the template
    # complements within the members' bits and refuses what is wider.
    members = 0
    for _, v in e.members:
        members |= v & 0xFFFFFFFF
    w("    static constexpr bool flags = %s;" % ("true" if e.base == "IntFlag" and not e.unsigned8 else "false"))
    w("    static constexpr uint32_t member_bits = 0x%08Xu;" % members)
    w("    static bool gate() { return %s(); }" % e.gate)
    w("    static PyObject* cls() { return %s; }" % slot)
    w("    static PyObject* member_of(long value) { return %s(value); }" % member_fn)
    w("};")
    w("int %s(PyObject* obj, void* out) { return PyWrappedEnum<%s>::from_python(obj, out); }" % (e.arg_converter, traits))
    if e.result_function:
        w("PyObject* %s(%s value) { return %s(value); }" % (e.result_converter, value, member_fn))
    w("static PyMethodDef wrpPy_amml_%s_%s[] = {VELTO_ENUM_HELPER_ROWS(%s), {nullptr, nullptr, 0, nullptr}};"
      % (e.H, e.name, traits))
    w("static const PyEnumMemberDef wrpPy_emdf_%s_%s[] = {" % (e.H, e.name))
    for name, v in e.members:
        w("    {%s, %dLL}," % (c_string(name), v))
    w("};")
    w("PyObject* wrpPy_eypi_%s_%s() {" % (e.H, e.name))
    w("    PyObject* cls = fn_build_enum_class(%s, %s, %s, %s, wrpPy_emdf_%s_%s, %d, wrpPy_amml_%s_%s);" % (
        c_string(e.name), c_string(e.module.name), "true" if e.base == "IntFlag" else "false",
        "true" if e.unsigned8 else "false", e.H, e.name, len(e.members), e.H, e.name))
    w("    if (!cls || fn_keep_for_interpreter(%s, cls)) return cls;" % slot)
    w("    Py_DECREF(cls);")
    w("    return nullptr;")
    w("}")
    w("")
