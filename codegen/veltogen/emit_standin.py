"""The stand-in host assembly's delegate classes as rows: one typed key per
entry point, carrying its function type, role, owner and the kind of its
values (platform/assembly/rows/row_keys.h), which the templates of
platform/assembly/core/entry_rows.h answer with the fallback behaviour."""
from . import kinds
from .value_forms import c_string
from .errors import DescriptionError
from .model import ClassType, EnumType
from .modelled import OBJECT_MEMBERS
from .options import is_options
from .properties import holds_format_code, refuses_setter
from .text_limits import parameter_limit, property_limit


def record(kind):
    return kinds.of(kind, c_string)


def native_arg(kind):
    return record(kind).native


def logged(kind, name=""):
    """The letter of an argument in the log: shown as its native type
    says (v), except where the kind says otherwise; passwords are shown as
    present or absent (s), never as their text."""
    if isinstance(kind, kinds.Kind) and kind.name == "string" and "password" in name.lower():
        return "s"
    if isinstance(kind, kinds.Kind) and kind.logged_as_collection:
        return "c"
    return "v"


def result_native(kind):
    """(C++ return type, out-record type or None)."""
    r = record(kind)
    return r.standin_returns, r.standin_out


def echoed(m):
    """The index of the argument that a method whose result kind echoes
    gives back (its first of that kind, not by reference), or None."""
    if not isinstance(m.result, kinds.Kind) or not m.result.echoes_argument:
        return None
    return next((i for i, p in enumerate(m.params) if p.kind is m.result and not p.ref), None)


def out_slot(kind):
    """The stand-in's type of a by-reference parameter's outgoing value."""
    ret, out = result_native(kind)
    return out or ret


class Row:
    """One entry point of a delegate class as its key says it: role (a
    template of row_keys.h), kind of value, function type, the letters of
    its parameters after the object and what its values are made of."""

    def __init__(self, entry, role, kind, ret, params, letters="", of=None, net_name=None, options="", limits=""):
        self.entry, self.role, self.kind, self.ret, self.params = entry, role, kind, ret, params
        self.letters, self.of, self.options, self.limits = letters, of, options, limits
        self.net_name = net_name  # the .NET member's name: a method's, or the property a value is kept under
        self.marks = []  # the row's constexpr marks that are true (row_keys.h)
        self.initial = 0  # what a getter reads before anything was set
        self.page = 0  # how a printed page reads the getter's property (properties.PAGE_CODES), 0 unclassed

    def key(self, owner):
        base = "rows::%s<%s%s>" % (self.role, owner, ", rows::" + self.kind if self.kind else "")
        strings = ["member[] = %s" % c_string(self.entry)]
        if self.net_name:
            strings.append("net_name[] = %s" % c_string(self.net_name))
        if self.letters.strip("v"):
            strings.append("params[] = %s" % c_string(self.letters))
        if self.of:
            strings.append("of[] = %s" % self.of)
        if "o" in self.options:
            strings.append("options[] = %s" % c_string(self.options))
        if self.limits.strip("-"):
            strings.append("limits[] = %s" % c_string(self.limits))
        marks = "".join(" static constexpr bool %s = true;" % mark for mark in self.marks)
        if self.initial:
            marks += " static constexpr double initial = %r;" % float(self.initial)
        if self.page:
            marks += " static constexpr int page = %d;" % self.page
        return "struct %s : %s { using type = %s(%s); static constexpr char %s;%s };" % (
            key_name(self.entry), base, self.ret, ", ".join(self.params), ", ".join(strings), marks)


def valued(entry, role, tag, kind, ret, params, letters="", net_name=None):
    """A row whose kind of value may be made of its type or element."""
    made_of = record(kind).standin_of if tag in ("Child", "ChildRecord", "EmptyArray", "Array") else None
    return Row(entry, role, tag, ret, params, letters, made_of, net_name)


def arguments(m, ctor=False):
    """The native parameters of a method's arguments, their letters, their
    options marks (o: an options object, options.py) and the limits that
    hold their texts (text_limits.py); a constructor leaves its
    by-reference slots unset."""
    params, letters, options, limits = [], "", "", ""
    echo = echoed(m)
    for i, p in enumerate(m.params):
        params.append(native_arg(p.kind))
        letters += "e" if i == echo else logged(p.kind, p.name)
        options += "o" if is_options(p.kind) and not p.ref else "-"
        limits += parameter_limit(m, i)
        if p.ref:
            params.append(out_slot(p.kind) + "*")
            letters += "0" if ctor else record(p.kind).standin.echo
            options += "-"
            limits += "-"
    return params, letters, options, limits


def marked(row, t, m):
    """A method's or getter's row with its marks: an object member, which
    does not refuse as every other method without a behaviour of its own
    does, and a result that stands for the engine's state, which the
    fallback behaviour has none of (api/modelled.tab)."""
    if row.role in ("Call", "StaticCall") and m.name in OBJECT_MEMBERS:
        row.marks.append("object_member")
    if isinstance(m.result, ClassType) and getattr(m.result, "engine_backed", False):
        row.marks.append("engine_result")
    return row


def initial(row, m):
    """What a getter reads before anything was set (defaults.py), where a
    kept number or flag starts with anything but 0."""
    value = getattr(m, "initial", 0)
    if value and (row.role != "Get" or row.kind not in ("Integer", "Real")):
        raise DescriptionError(m.where, "%s: only a kept number, flag or enumeration starts with a value" % m.name)
    return value


def rows_of(t):
    """The rows of a type's own entry points, in binding order; its cast
    entry points come with the keys of its kind."""
    rows = []
    for entry in t.entries:
        m, role = entry.member, entry.role
        if role == "btp":
            continue
        if m.pending:
            rows.append(Row(entry.name, "Later", None, "int32_t", []))
            continue
        instance = role in ("get", "set", "sq_item") or (role == "call" and not m.static)
        self_param = ["ClrHandle"] if instance else []
        if role == "ctor":
            params, letters, options, limits = arguments(m, ctor=True)
            rows.append(Row(entry.name, "New", None, "ClrHandle", params, letters, options=options, limits=limits))
        elif role == "call":
            params, letters, options, limits = arguments(m)
            ret, out = result_native(m.result)
            if out:
                params.append(out + "*")
                letters += "o"
            row = valued(entry.name, "Call" if instance else "StaticCall", record(m.result).standin.default,
                         m.result, ret, self_param + params, letters, m.name)
            row.options, row.limits = options, limits
            if instance and getattr(m, "writes", None):
                row.marks.append("placed")
            rows.append(marked(row, t, m))
        elif role in ("get", "getsa"):
            ret, out = result_native(m.result)
            standin = record(m.result).standin
            row = marked(valued(entry.name, "Get" if instance else "StaticGet",
                                standin.kept if m.writable else standin.get, m.result, ret,
                                self_param + ([out + "*"] if out else []), net_name=m.name), t, m)
            row.initial = initial(row, m)
            row.page = getattr(m, "page", 0) if instance else 0
            rows.append(row)
        elif role in ("set", "setsa"):
            row = valued(entry.name, "Set" if instance else "StaticSet", record(m.setter_kind).standin.store,
                         m.setter_kind, "void", self_param + [native_arg(m.setter_kind)],
                         logged(m.setter_kind, m.name), m.name)
            if refuses_setter(t, m):
                row.marks.append("refused")
            if holds_format_code(m):
                row.marks.append("format_code")
            if instance and getattr(m, "writes", None):
                row.marks.append("placed")
            row.limits = property_limit(m) or ""
            rows.append(row)
        elif role == "sq_item":
            gives_class = isinstance(m.result, ClassType)
            rows.append(Row(entry.name, "Indexer", "Child" if gives_class else "Variant", "int32_t",
                            ["ClrHandle", "int32_t", "ClrHandle*" if gives_class else "ClrPyObject*"],
                            of=c_string(m.result.net_name) if gives_class else None))
    return rows


def key_name(entry):
    """The typed key of an entry point within its delegate class: a method's
    overload number follows its name (PutValue_001), a constructor is
    ctor_NNN, every other entry point keeps its own name."""
    role, _, rest = entry.partition("_")
    if role in ("call", "ctor") and rest[:3].isdigit():
        return "%s_%s" % (rest[4:], rest[:3]) if role == "call" else "ctor_" + rest[:3]
    return entry


def type_info(t):
    """The .NET name, kind and wrapped base of a type, as its keys carry
    them."""
    base = t.base.net_name if isinstance(t, ClassType) and isinstance(t.base, ClassType) else ""
    return "static constexpr char delegate[] = %s, name[] = %s, kind[] = %s, base[] = %s;" % (
        c_string(t.delegate), c_string(t.net_name), c_string(t.kind), c_string(base))


def emit_keys(module, types):
    """The typed keys of delegate classes of one module, one row per entry
    point: api::<namespace>::<Type>::<key> carries the entry point's
    function type (type), its delegate class (owner::delegate), name
    (member), role and kind of value, so that a behaviour registered under a
    key that is gone, or with a function of another signature, fails to
    compile, and the generated unit answers it from the key alone."""
    out = ["// Generated from the API descriptions of %s; do not edit." % module.namespace, "#pragma once", "",
           '#include "platform/assembly/rows/row_keys.h"', ""]
    types = [t for t in types if t.entries]
    scope = ["api"] + module.namespace.split(".")[2:]
    # The namespaces below Zorvex.Velto, under api.
    out.append("namespace %s {" % "::".join(scope))
    for t in types:
        # The cast entry points' keys come with the kind (cast_keys.h).
        out.append("struct %s : %s {" % (t.name, kinds.cast_keys(t, t.name)))
        out.append("    " + type_info(t))
        out.extend("    " + row.key(t.name) for row in rows_of(t))
        out.append("};")
    out.append("}  // namespace %s" % "::".join(scope))
    return "\n".join(out) + "\n"


def emit_keys_header(names):
    """A header that includes the key headers of several units or modules."""
    out = ["// Generated from the API descriptions; do not edit.", "#pragma once", ""]
    out.extend('#include "keys/%s"' % name for name in names)
    return "\n".join(out) + "\n"


def wrapped(items, first, indent, width=118):
    """Items joined by ", " after `first`, in lines of at most `width`."""
    lines, line = [], first
    for i, item in enumerate(items):
        text = item + (", " if i < len(items) - 1 else "")
        if len(line) + len(text.rstrip()) > width and line.strip():
            lines.append(line.rstrip())
            line = " " * indent
        line += text
    lines.append(line.rstrip())
    return lines


def emit_standin_unit(unit, keys):
    """The delegate classes of one compile unit's types as rows of their
    keys, registered at load; `keys` is the header of the unit's keys."""
    out = ["// Generated from the API descriptions of %s; do not edit." % unit.module.namespace, "",
           '#include "keys/%s"' % keys, '#include "platform/assembly/core/entry_rows.h"', "", "namespace {", "",
           "// Each type's entry points in binding order: deriving from the type's keys",
           "// lets the rows name them as the keys do.", ""]
    scope = "::".join(["api"] + unit.module.namespace.split(".")[2:])
    for t in unit.types:
        out.append("struct %s : %s::%s {" % (t.name, scope, t.name))
        out.extend(wrapped([key_name(row.entry) for row in rows_of(t)], "    using entries = standin::rows::Rows<",
                           len("    using entries = standin::rows::Rows<")))
        out[-1] += ">;"
        if isinstance(t, EnumType):
            out.extend(wrapped(["{%s, %d}" % (c_string(name), value) for name, value in t.members],
                               "    static constexpr standin::EnumMember members[] = {", 8))
            out[-1] += "};"
        out.append("};")
    out.append("")
    out.extend(wrapped([t.name for t in unit.types], "const standin::rows::Registrar<", 4))
    out[-1] += "> g_registrar;"
    out.append("")
    out.append("}  // namespace")
    return "\n".join(out) + "\n"
