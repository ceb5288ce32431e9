"""The stand-in host assembly's delegate classes: one native function per
entry point, backed by the generic behaviour of platform/assembly/behaviour.h."""
import re

from . import kinds
from .emit_cpp import btp_signature, c_string
from .model import ClassType, EnumType


def record(kind):
    return kinds.of(kind, c_string)


def native_arg(kind):
    return record(kind).native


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
    r = record(kind)
    return r.standin_returns, r.standin_out


def fill(forms, **names):
    return [form.format(**names) for form in forms]


def default_result(kind, prop, obj, writable=False):
    """Statements that produce the result of a getter (prop given; writable
    when it has a setter) or method."""
    ret, _ = result_native(kind)
    standin = record(kind).standin
    forms = (standin.kept if writable else standin.get) if prop else standin.default
    return fill(forms, obj=obj, prop=c_string(prop) if prop else "", ret=ret)


def store(kind, prop, obj, var):
    return " ".join(fill(record(kind).standin.store, obj=obj, prop=c_string(prop), var=var))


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
    ret, out = result_native(kind)
    return out or ret


def echo_out(kind, i):
    """The outgoing value of a by-reference parameter is the incoming one, as
    the kind's out slot holds it; handles are new aliases, since the module
    owns every handle it receives. Finished objects and collections are left
    unset (None)."""
    return fill(record(kind).standin.echo or [], a="a%d" % i, r="r%d" % i)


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
        self.signatures = []  # (entry point, return type, parameter types)

    def w(self, text=""):
        self.out.append(text)

    def fn_name(self, entry):
        return "%s_%s" % (self.t.name, entry.replace(".", "_"))

    def function(self, entry_name, ret, params, log, body, needs_self):
        fname = self.fn_name(entry_name)
        self.entries.append((entry_name, fname))
        self.signatures.append((entry_name, ret, [param_type(p) for p in params]))
        fail = failure_value(ret)
        self.w("%s %s(%s) {" % (ret, fname, ", ".join(params)))
        # Only what neither the log nor the body reads needs marking.
        said = " ".join(log + body + (["self"] if needs_self else []))
        unused = [n for n in (p.rsplit(" ", 1)[1].lstrip("*") for p in params)
                  if not re.search(r"\b%s\b" % n, said)]
        if unused:
            self.w("    " + " ".join("(void)%s;" % n for n in unused))
        self.w("    if (announce(kDelegate_%s, %s)) return%s;" % (self.t.H, ", ".join([c_string(entry_name)] + log), fail))
        if needs_self and any(re.search(r"\bobject\b", line) for line in body):
            self.w("    ClrObject* object = require_object(self);")
            self.w("    if (!object) return%s;" % fail)
        elif needs_self:
            self.w("    if (!require_object(self)) return%s;" % fail)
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
                body = []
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
        """A cast entry point: the kind's template answers it (cast_entries.h);
        only its signature is kept, for its key."""
        ret, params = btp_signature(self.t, name)
        self.signatures.append((name, ret, [param_type(p) for p in params]))


def param_type(param):
    kind, name = param.rsplit(" ", 1)
    return kind + "*" * (len(name) - len(name.lstrip("*")))


def key_name(entry):
    """The typed key of an entry point within its delegate class: a method's
    overload number follows its name (PutValue_001), a constructor is
    ctor_NNN, every other entry point keeps its own name."""
    role, _, rest = entry.partition("_")
    if role in ("call", "ctor") and rest[:3].isdigit():
        return "%s_%s" % (rest[4:], rest[:3]) if role == "call" else "ctor_" + rest[:3]
    return entry


def emit_keys(module, types):
    """The typed keys of delegate classes of one module, for hand-written
    behaviour: api::<namespace>::<Type>::<key> carries the entry point's
    function type (type), its delegate class (owner::delegate) and name
    (member), so that a behaviour registered under a key that is gone, or
    with a function of another signature, fails to compile."""
    out = ["// Generated from the API descriptions of %s; do not edit." % module.namespace, "#pragma once", "",
           '#include "platform/assembly/core/cast_keys.h"', ""]
    types = [t for t in types if t.entries]
    scope = ["api"] + module.namespace.split(".")[2:]
    # The namespaces below Zorvex.Velto, under api.
    out.append("namespace %s {" % "::".join(scope))
    for t in types:
        st = StandinType(t, [])
        st.emit()
        # The cast entry points' keys come with the kind (cast_entries.h).
        out.append("struct %s : %s {" % (t.name, kinds.cast_keys(t, t.name)))
        out.append("    static constexpr char delegate[] = %s;" % c_string(t.delegate))
        out.append("    static constexpr char name[] = %s;" % c_string(t.net_name))
        for entry, ret, params in st.signatures:
            if entry in kinds.CAST_ENTRIES[t.kind]:
                continue
            out.append("    struct %s { using type = %s(%s); using owner = %s; static constexpr char member[] = %s; };"
                       % (key_name(entry), ret, ", ".join(params), t.name, c_string(entry)))
        out.append("};")
    out.append("}  // namespace %s" % "::".join(scope))
    return "\n".join(out) + "\n"


def emit_keys_header(names):
    """A header that includes the key headers of several units or modules."""
    out = ["// Generated from the API descriptions; do not edit.", "#pragma once", ""]
    out.extend('#include "keys/%s"' % name for name in names)
    return "\n".join(out) + "\n"


def emit_standin_unit(unit, keys):
    """The delegate classes of one compile unit's types, registered at load;
    `keys` is the header of the unit's keys."""
    out = ["// Generated from the API descriptions of %s; do not edit." % unit.module.namespace, "",
           '#include "keys/%s"' % keys, '#include "platform/assembly/core/cast_entries.h"', "",
           "using namespace standin;", "", "namespace {", ""]
    scope = "::".join(["api"] + unit.module.namespace.split(".")[2:])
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
    out.append("        std::vector<MemberEntry> casts;")
    for t in unit.types:
        out.append("        %s(casts);" % kinds.cast_registration(t, "%s::%s" % (scope, t.name)))
    out.append("        register_members(casts.data(), casts.size());")
    for t in enums:
        out.append("        register_enum(%s, kEnum_%s, sizeof kEnum_%s / sizeof kEnum_%s[0]);"
                   % (c_string(t.net_name), t.H, t.H, t.H))
    out.append("    }")
    out.append("} g_registrar;")
    out.append("")
    out.append("}  // namespace")
    return "\n".join(out) + "\n"
