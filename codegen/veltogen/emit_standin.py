"""The stand-in host assembly's delegate classes: one native function per
entry point, backed by the generic behaviour of platform/assembly/behaviour.h."""
from . import kinds
from .emit_cpp import btp_signature, c_string
from .model import ClassType, EnumType


# Kinds whose values the generic properties keep as the bytes of their record.
RECORDS = ("decimal", "Guid", "Version")


def native_arg(kind):
    if isinstance(kind, kinds.Kind):
        return kind.native
    if kind.kind == "enum":
        return "int32_t"
    if kind.kind == "class":
        return "ClrHandle"
    return "const VariantArg*"


def secret(name):
    """Passwords are logged as present or absent, never as their text."""
    return "password" in name.lower()


def show(kind, var, name=""):
    if isinstance(kind, kinds.Kind) and kind.name == "string" and secret(name):
        return "show_secret(%s)" % var
    if isinstance(kind, kinds.Kind):
        name = kind.name
        if kind.array:
            return "show_collection(%s)" % var
        if name in ("string",):
            return "show(%s)" % var
        if name == "object":
            return "show(%s)" % var
        if name in ("Stream", "ArrayList", "ICollection", "IEnumerator"):
            return "show_collection(%s)" % var
        if name == "Color":
            return "show(%s)" % var
        if name in ("double", "float"):
            return "show_double(%s)" % var
        if name == "bool":
            return "show_bool(%s)" % var
        if name == "char":
            return "show_char(%s)" % var
        if name == "byte[]":
            return "show(%s)" % var
        if name == "decimal":
            return "show_record(%s, sizeof *%s)" % (var, var)
        if name == "Guid":
            return "show_record(&%s, sizeof %s)" % (var, var)
        if name == "Version":
            return "show(%s)" % var
        return "show_int(%s)" % var
    if kind.kind == "class":
        return "show_handle(%s)" % var
    if kind.kind == "enum":
        return "show_int(%s)" % var
    return "show(%s)" % var


def result_native(kind):
    """(C++ return type, out-record type or None)."""
    if isinstance(kind, kinds.Kind):
        if kind.name == "void":
            return "void", None
        if kind.result == "finished":
            return "ClrPyObject", None
        if kind.out_record == "PyCollectionArg":
            return "void", "CollectionOutRecord"
        if kind.out_record:
            return "void", kind.out_record
        return kind.result_native, None
    if kind.kind == "enum":
        return ("uint8_t" if kind.unsigned8 else "int32_t"), None
    if kind.kind == "interface":
        return "void", "ObjectOutRecord"
    return "ClrHandle", None


def default_result(kind, prop, obj):
    """Statements that produce the result of a getter (prop given) or method."""
    ret, record = result_native(kind)
    if isinstance(kind, kinds.Kind):
        name = kind.name
        if name == "void":
            return ["return;"]
        if name in ("string",):
            return ["return %s;" % ("get_string(%s, %s)" % (obj, c_string(prop)) if prop else "none()")]
        if name == "byte[]":
            return ["return %s;" % ("get_bytes(%s, %s)" % (obj, c_string(prop)) if prop else "none()")]
        if kind.result == "finished":
            return ["return %s;" % ("get_object(%s, %s)" % (obj, c_string(prop)) if prop else "none()")]
        if name == "Color":
            return ["get_color(%s, %s, out);" % (obj, c_string(prop))] if prop else ["return;"]
        if name == "DateTime":
            return ["out->ticks = get_int(%s, %s);" % (obj, c_string(prop))] if prop else ["return;"]
        if name in RECORDS:
            return ["get_record(%s, %s, out, sizeof *out);" % (obj, c_string(prop))] if prop else ["return;"]
        if kind.array:
            return ["return empty_array();"]
        if name == "IEnumerator":
            return ["empty_enumerator(out);"]
        if name == "ArrayList":
            return ["empty_array_list(out);"]
        if record:
            return ["return;"]
        if name in ("double", "float"):
            return ["return static_cast<%s>(%s);" % (ret, "get_double(%s, %s)" % (obj, c_string(prop)) if prop else "0")]
        return ["return static_cast<%s>(%s);" % (ret, "get_int(%s, %s)" % (obj, c_string(prop)) if prop else "0")]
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
        name = kind.name
        if name == "string":
            return "set_string(%s, %s, %s);" % (obj, c_string(prop), var)
        if name in ("object",):
            return "set_object(%s, %s, %s);" % (obj, c_string(prop), var)
        if name == "Color":
            return "set_color(%s, %s, %s);" % (obj, c_string(prop), var)
        if name in ("double", "float"):
            return "set_double(%s, %s, %s);" % (obj, c_string(prop), var)
        if name == "byte[]":
            return "set_bytes(%s, %s, %s);" % (obj, c_string(prop), var)
        if name in RECORDS:
            ref = var if kind.passing == "address" else "&" + var
            return "set_record(%s, %s, %s, sizeof *%s);" % (obj, c_string(prop), ref, ref)
        if kind.passing == "address":
            return "(void)%s;" % var
        return "set_int(%s, %s, %s);" % (obj, c_string(prop), var)
    if kind.kind == "enum":
        return "set_int(%s, %s, %s);" % (obj, c_string(prop), var)
    if kind.kind == "class":
        return "set_child(%s, %s, %s);" % (obj, c_string(prop), var)
    return "set_child(%s, %s, %s ? %s->value : nullptr);" % (obj, c_string(prop), var, var)


def echo_record(m):
    """A method with a colour result and a colour parameter gives that argument
    back, so that tests see the record cross both ways."""
    if not isinstance(m.result, kinds.Kind) or m.result.name != "Color":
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
        name = kind.name
        if name == "DateTime":
            return ["%s->ticks = %s;" % (r, a)]
        if name in ("decimal", "Version", "Color"):
            return ["*%s = *%s;" % (r, a)]
        if kind.array:
            return ["*%s = %s && %s->kind == 0 && %s->value ? alias(object_of(%s->value)) : nullptr;" % (r, a, a, a, a)]
        if kind.result == "finished" or kind.out_record == "PyCollectionArg":
            return []
        return ["*%s = %s;" % (r, a)]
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
    def __init__(self, t, out, api):
        self.t = t
        self.api = api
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
        self.w("    if (call_watched() && enter(kDelegate_%s, %s, {%s})) return%s;" % (self.t.H, c_string(entry_name), ", ".join(log), fail))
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
                log.append("show_handle(self)")
            needs_self = bool(params)
            if entry.role in ("ctor", "call"):
                for i, p in enumerate(m.params):
                    params.append("%s a%d" % (native_arg(p.kind), i))
                    log.append(show(p.kind, "a%d" % i, p.name))
                    if p.ref:
                        params.append("%s* r%d" % (out_slot(p.kind), i))
            if entry.role == "ctor":
                self.function(entry.name, "ClrHandle", params, log, ["return construct(kType_%s);" % t.H], False)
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
                body = default_result(m.result, m.name, obj)
                if m.writable and getattr(m.result, "array", False):
                    body = ["return get_array(%s, %s);" % (obj, c_string(m.name))]
                elif m.writable and m.result is kinds.BUILTIN["Stream"]:
                    body = ["get_stream(%s, %s, out);" % (obj, c_string(m.name))]
                self.function(entry.name, ret, params, log, body, needs_self)
            elif entry.role in ("set", "setsa"):
                params.append("%s value" % native_arg(m.setter_kind))
                log.append(show(m.setter_kind, "value", m.name))
                obj = "object" if needs_self else "static_object_%s()" % t.H
                kind = m.setter_kind
                if getattr(kind, "array", False):
                    body = ["set_array(%s, %s, value, %s);" % (obj, c_string(m.name), c_string(self.element_of(kind)))]
                elif kind is kinds.BUILTIN["Stream"]:
                    body = ["set_stream(%s, %s, value);" % (obj, c_string(m.name))]
                else:
                    body = [store(kind, m.name, obj, "value")]
                self.function(entry.name, "void", params, log, body, needs_self)
            elif entry.role == "sq_item":
                gives_class = isinstance(m.result, ClassType)
                params += ["int32_t index", "%s* element" % ("ClrHandle" if gives_class else "ClrPyObject")]
                log.append("show_int(index)")
                read = ("get_child(object, item.c_str(), %s)" % c_string(m.result.net_name) if gives_class
                        else "get_object(object, item.c_str())")
                self.function(entry.name, "int32_t", params, log, [
                    "if (index < 0) return 2;",
                    "std::string item = \"Item[\" + std::to_string(index) + \"]\";",
                    "*element = %s;" % read,
                    "return 0;"], True)

    def element_of(self, kind):
        """What the stand-in checks the items of an array against."""
        name = kind.name[:-2]
        builtin = {"int": "int", "string": "string", "bool": "bool", "double": "double", "object": "object"}
        if name in builtin:
            return builtin[name]
        return self.api.lookup(name, None, self.t.namespace).net_name

    def btp(self, name):
        t = self.t
        ret, params = btp_signature(t, name)
        names = [p.rsplit(" ", 1)[1] for p in params]
        ktype = "kType_%s" % t.H
        enum = isinstance(t, EnumType)
        log = []
        for p, n in zip(params, names):
            if p.startswith("const VariantArg*"):
                log.append("show(%s)" % n)
            elif p.startswith("ClrHandle object"):
                log.append("show_handle(%s)" % n)
            elif not p.rstrip().endswith("out") and "*" not in p:
                log.append("show_int(%s)" % n)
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


def emit_standin_file(api, module):
    out = ["// Generated from the API descriptions of %s; do not edit." % module.namespace, "",
           '#include "platform/assembly/behaviour.h"', "", "using namespace standin;", "", "namespace {", ""]
    members = []
    infos = []
    for t in module.types + module.enums:
        if isinstance(t, ClassType) and t.static_properties:
            out.append("const ClrObject* static_object_%s() {" % t.H)
            out.append("    static const ClrObject* object = new ClrObject(%s);" % c_string(t.net_name + " (static)"))
            out.append("    return object;")
            out.append("}")
        st = StandinType(t, out, api)
        st.emit()
        out.append("")
        for entry, fname in st.entries:
            members.append("    {kDelegate_%s, %s, reinterpret_cast<void*>(%s)}," % (t.H, c_string(entry), fname))
        base = t.base.net_name if isinstance(t, ClassType) and isinstance(t.base, ClassType) else ""
        infos.append("    {%s, %s, %s}," % (c_string(t.net_name), c_string(base), c_string(t.kind)))
    out.append("const MemberEntry kMembers[] = {")
    out.extend(members or ["    {nullptr, nullptr, nullptr},"])
    out.append("};")
    enums = [t for t in module.enums]
    for t in enums:
        out.append("const EnumMember kEnum_%s[] = {" % t.H)
        out.extend('    {%s, %d},' % (c_string(name), value) for name, value in t.members)
        out.append("};")
    out.append("const TypeInfo kTypes[] = {")
    out.extend(infos or ['    {"", "", ""},'])
    out.append("};")
    out.append("")
    out.append("struct Registrar {")
    out.append("    Registrar() {")
    if members:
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
