"""The stand-in host assembly's delegate classes: one native function per
entry point, backed by the generic behaviour of platform/assembly/behaviour.h."""
from . import kinds
from .emit_cpp import btp_signature, c_string
from .model import ClassType, EnumType


def native_arg(kind):
    if isinstance(kind, kinds.Kind):
        return kind.native
    if kind.kind == "enum":
        return "int32_t"
    if kind.kind == "class":
        return "ClrHandle"
    return "const VariantArg*"


def logged(kind, var, name=""):
    """The argument as the log hook takes it: its native type chooses how it
    is shown, except where the kind says otherwise; passwords are shown as
    present or absent, never as their text."""
    if isinstance(kind, kinds.Kind) and kind.name == "string" and "password" in name.lower():
        return "as_secret(%s)" % var
    if isinstance(kind, kinds.Kind) and kind.logged_as_collection:
        return "as_collection(%s)" % var
    return var


def result_native(kind):
    """(C++ return type, out-record type or None)."""
    if isinstance(kind, kinds.Kind):
        return kind.standin_returns, kind.standin_out
    if kind.kind == "enum":
        return ("uint8_t" if kind.unsigned8 else "int32_t"), None
    if kind.kind == "interface":
        return "void", "ObjectOutRecord"
    return "ClrHandle", None


def fill(forms, **names):
    return [form.format(**names) for form in forms]


def default_result(kind, prop, obj, writable=False):
    """Statements that produce the result of a getter (prop given; writable
    when it has a setter) or method."""
    ret, _ = result_native(kind)
    if isinstance(kind, kinds.Kind):
        forms = (kind.standin.kept if writable else kind.standin.get) if prop else kind.standin.default
        return fill(forms, obj=obj, prop=c_string(prop) if prop else "", ret=ret)
    if kind.kind == "enum":
        return ["return static_cast<%s>(%s);" % (ret, "get_int(%s, %s)" % (obj, c_string(prop)) if prop else "0")]
    if kind.kind == "interface":
        if prop:
            return ["out->handle = get_child(%s, %s, %s);" % (obj, c_string(prop), c_string(kind.net_name)),
                    "out->type_id = 0;"]
        return ["return;"]
    if prop:
        return ["return get_child(%s, %s, %s);" % (obj, c_string(prop), c_string(kind.net_name))]
    return ["return construct(%s);" % c_string(kind.net_name)]


def store(kind, prop, obj, var):
    if isinstance(kind, kinds.Kind):
        return " ".join(fill(kind.standin.store, obj=obj, prop=c_string(prop), var=var))
    if kind.kind == "enum":
        return "set_int(%s, %s, %s);" % (obj, c_string(prop), var)
    if kind.kind == "class":
        return "set_child(%s, %s, %s);" % (obj, c_string(prop), var)
    return "set_child(%s, %s, %s ? %s->value : nullptr);" % (obj, c_string(prop), var, var)


def echo_record(m):
    """A method whose result kind echoes gives back its first argument of
    that kind (not by reference)."""
    if not isinstance(m.result, kinds.Kind) or not m.result.echoes_argument:
        return []
    for i, p in enumerate(m.params):
        if p.kind is m.result and not p.ref:
            return ["*out = *a%d;" % i]
    return []


def out_slot(kind):
    """The stand-in's type of a by-reference parameter's outgoing value."""
    ret, record = result_native(kind)
    return record or ret


def echo_out(kind, i):
    """The outgoing value of a by-reference parameter is the incoming one, as
    the kind's out slot holds it; handles are new aliases, since the module
    owns every handle it receives. Finished objects and collections are left
    unset (None)."""
    a, r = "a%d" % i, "r%d" % i
    if isinstance(kind, kinds.Kind):
        return fill(kind.standin.echo or [], a=a, r=r)
    if kind.kind == "enum":
        return ["*%s = static_cast<%s>(%s);" % (r, out_slot(kind), a)]
    if kind.kind == "class":
        return ["*%s = %s ? alias(object_of(%s)) : nullptr;" % (r, a, a)]
    source = "%s && %s->value ? alias(object_of(%s->value)) : nullptr" % (a, a, a)
    if kind.kind == "interface":
        return ["%s->handle = %s;" % (r, source), "%s->type_id = 0;" % r]
    return ["*%s = %s;" % (r, source)]


def failure_value(ret):
    if ret == "void":
        return ""
    if ret in ("ClrHandle", "ClrPyObject"):
        return " nullptr"
    return " 0"


class StandinType:
    def __init__(self, t, out):
        self.t = t
        self.out = out
        self.entries = []

    def w(self, text=""):
        self.out.append(text)

    def fn_name(self, entry):
        return "%s_%s" % (self.t.name, entry.replace(".", "_"))

    def function(self, entry_name, ret, params, log, body, needs_self):
        fname = self.fn_name(entry_name)
        self.entries.append((entry_name, fname))
        fail = failure_value(ret)
        self.w("%s %s(%s) {" % (ret, fname, ", ".join(params)))
        unused = [p.rsplit(" ", 1)[1].lstrip("*") for p in params]
        if unused:
            self.w("    " + " ".join("(void)%s;" % n for n in unused))
        self.w("    if (announce(kDelegate_%s, %s)) return%s;" % (self.t.H, ", ".join([c_string(entry_name)] + log), fail))
        if needs_self:
            self.w("    ClrObject* object = require_object(self);")
            self.w("    if (!object) return%s;" % fail)
        for line in body:
            self.w("    " + line)
        self.w("}")

    def emit(self):
        t = self.t
        self.w("// ---- %s" % t.net_name)
        self.w("constexpr const char* kDelegate_%s = %s;" % (t.H, c_string(t.delegate)))
        self.w("constexpr const char* kType_%s = %s;" % (t.H, c_string(t.net_name)))
        for entry in t.entries:
            m = entry.member
            if entry.role == "btp":
                self.btp(entry.name)
                continue
            if m.pending:
                self.function(entry.name, "int32_t", [], [], ["return 0;"], False)
                continue
            params, log = [], []
            if entry.role in ("call", "get", "set", "sq_item") and not m.static:
                params.append("ClrHandle self")
                log.append("self")
            needs_self = bool(params)
            if entry.role in ("ctor", "call"):
                for i, p in enumerate(m.params):
                    params.append("%s a%d" % (native_arg(p.kind), i))
                    log.append(logged(p.kind, "a%d" % i, p.name))
                    if p.ref:
                        params.append("%s* r%d" % (out_slot(p.kind), i))
            if entry.role == "ctor":
                self.function(entry.name, "ClrHandle", params, log, ["return construct_owned(kType_%s);" % t.H], False)
            elif entry.role == "call":
                ret, record = result_native(m.result)
                if record:
                    params.append("%s* out" % record)
                body = ["(void)object;"] if needs_self else []
                for i, p in enumerate(m.params):
                    if p.ref:
                        body += echo_out(p.kind, i)
                body += echo_record(m)
                self.function(entry.name, ret, params, log, body + default_result(m.result, None, "object"), needs_self)
            elif entry.role in ("get", "getsa"):
                ret, record = result_native(m.result)
                if record:
                    params.append("%s* out" % record)
                obj = "object" if needs_self else "static_object_%s()" % t.H
                self.function(entry.name, ret, params, log, default_result(m.result, m.name, obj, m.writable),
                              needs_self)
            elif entry.role in ("set", "setsa"):
                params.append("%s value" % native_arg(m.setter_kind))
                log.append(logged(m.setter_kind, "value", m.name))
                obj = "object" if needs_self else "static_object_%s()" % t.H
                self.function(entry.name, "void", params, log, [store(m.setter_kind, m.name, obj, "value")], needs_self)
            elif entry.role == "sq_item":
                gives_class = isinstance(m.result, ClassType)
                params += ["int32_t index", "%s* element" % ("ClrHandle" if gives_class else "ClrPyObject")]
                log.append("index")
                read = ("get_child(object, item.c_str(), %s)" % c_string(m.result.net_name) if gives_class
                        else "get_object(object, item.c_str())")
                self.function(entry.name, "int32_t", params, log, [
                    "if (index < 0) return 2;",
                    "std::string item = \"Item[\" + std::to_string(index) + \"]\";",
                    "*element = %s;" % read,
                    "return 0;"], True)

    def btp(self, name):
        t = self.t
        ret, params = btp_signature(t, name)
        names = [p.rsplit(" ", 1)[1] for p in params]
        ktype = "kType_%s" % t.H
        enum = isinstance(t, EnumType)
        log = []
        for p, n in zip(params, names):
            if p.startswith("const VariantArg*") or "*" not in p:
                log.append(n)
        if name == "btp_TypeOf":
            body = ["return cast_type_of(%s, %s);" % (ktype, names[0])]
        elif name in ("btp_AsUniEnum", "btp_GetType"):
            body = ["*%s = construct(%s);" % (names[1], c_string("System.Enum" if name == "btp_AsUniEnum" else "System.Type:" + t.net_name)),
                    "return 1;"]
        elif enum:
            body = ["return 0;" if name != "btp_IsAssignable" else "return assignable(%s, object);" % ktype]
        elif name == "btp_CastTo":
            body = ["return cast_to(%s, arg, out);" % ktype]
        elif name == "btp_CastAs":
            src = "arg ? arg->value : nullptr" if names[0] == "arg" else "object"
            body = ["return cast_as(%s, %s, out);" % (ktype, src)]
        elif name == "btp_ReInterpretObj":
            body = ["return reinterpret(%s, object, out);" % ktype]
        elif name == "btp_IsAssignable":
            src = "arg ? arg->value : nullptr" if names[0] == "arg" else "object"
            body = ["return assignable(%s, %s);" % (ktype, src)]
        self.function(name, ret, params, log, body, False)


def emit_standin_unit(unit):
    """The delegate classes of one compile unit's types, registered at load."""
    out = ["// Generated from the API descriptions of %s; do not edit." % unit.module.namespace, "",
           '#include "platform/assembly/behaviour.h"', "", "using namespace standin;", "", "namespace {", ""]
    members = []
    infos = []
    for t in unit.types:
        if isinstance(t, ClassType) and t.static_properties:
            out.append("const ClrObject* static_object_%s() {" % t.H)
            out.append("    static const ClrObject* object = new ClrObject(%s);" % c_string(t.net_name + " (static)"))
            out.append("    return object;")
            out.append("}")
        st = StandinType(t, out)
        st.emit()
        out.append("")
        for entry, fname in st.entries:
            members.append("    {kDelegate_%s, %s, reinterpret_cast<void*>(%s)}," % (t.H, c_string(entry), fname))
        base = t.base.net_name if isinstance(t, ClassType) and isinstance(t.base, ClassType) else ""
        infos.append("    {%s, %s, %s}," % (c_string(t.net_name), c_string(base), c_string(t.kind)))
    out.append("const MemberEntry kMembers[] = {")
    out.extend(members)
    out.append("};")
    enums = [t for t in unit.types if isinstance(t, EnumType)]
    for t in enums:
        out.append("const EnumMember kEnum_%s[] = {" % t.H)
        out.extend('    {%s, %d},' % (c_string(name), value) for name, value in t.members)
        out.append("};")
    out.append("const TypeInfo kTypes[] = {")
    out.extend(infos)
    out.append("};")
    out.append("")
    out.append("struct Registrar {")
    out.append("    Registrar() {")
    out.append("        register_members(kMembers, sizeof kMembers / sizeof kMembers[0]);")
    out.append("        register_types(kTypes, sizeof kTypes / sizeof kTypes[0]);")
    for t in enums:
        out.append("        register_enum(%s, kEnum_%s, sizeof kEnum_%s / sizeof kEnum_%s[0]);"
                   % (c_string(t.net_name), t.H, t.H, t.H))
    out.append("    }")
    out.append("} g_registrar;")
    out.append("")
    out.append("}  // namespace")
    return "\n".join(out) + "\n"
