"""Resolved descriptions: modules, types and their members, with every rule
applied (Python names, entry-point names, binding order) and every
inconsistency reported with its file and line."""
import glob
import os
import re

from . import casts, defaults, elements, kinds, list_rules, modelled, properties, reference_texts, sheet_copies, text_limits
from .errors import DescriptionError
from .naming import snake
from .parser import parse_file

_ID = re.compile(r"^[0-9A-F]{8}$")


def fail(where, message):
    raise DescriptionError(where, message)


def check_id(note, key, what, where):
    value = note.get(key)
    if value is None or value is True:
        fail(where, "%s has no %s identifier ([%s=XXXXXXXX])" % (what, "Python-side" if key == "H" else ".NET-side", key))
    if not _ID.match(value):
        fail(note.where, "%s: %s=%s is not eight upper-case hexadecimal digits" % (what, key, value))
    return value


def check_annotations(note, allowed, what):
    for key in note.items:
        if key not in allowed:
            fail(note.where, "unknown annotation %r on %s (known: %s)" % (key, what, ", ".join(sorted(allowed))))


# ---- modules ------------------------------------------------------------------
class Module:
    def __init__(self, decl):
        self.name = decl.name                 # zorvex.velto.drawing.texts
        self.attribute = decl.name.rsplit(".", 1)[-1]
        self.package = decl.form == "package"
        self.namespace = decl.namespace       # Zorvex.Velto.Drawing.Texts
        self.where = decl.where
        self.H = check_id(decl.note, "H", "module %s" % decl.name, decl.where)
        check_annotations(decl.note, {"H"}, "a module")
        self.parent = None
        self.children = []
        self.types = []
        self.enums = []
        self.type_order = None
        self.enum_order = None

    @property
    def init_name(self):
        return "wrpPy_mlit_%s_%s" % (self.H, self.attribute)

    @property
    def def_name(self):
        return "wrpPy_mlds_%s_%s" % (self.H, self.attribute)

    @property
    def package_name(self):
        return self.name if self.package else self.parent.name

    def ordered(self, items, order, what):
        if order is None:
            # Code unit by code unit: upper-case letters before lower-case ones.
            return sorted(items, key=lambda item: item.name)
        by_name = {item.name: item for item in items}
        listed = []
        for name, where in order.names:
            if name in by_name:
                listed.append(by_name.pop(name))
        if by_name:
            item = next(iter(by_name.values()))
            fail(item.where, "%s %s is described but missing from the order list of %s (%s)"
                 % (what, item.name, self.name, order.where))
        return listed

    def finish(self):
        self.types = self.ordered(self.types, self.type_order, "type")
        self.enums = self.ordered(self.enums, self.enum_order, "enumeration")

    def interop_types_used(self):
        used = set()
        for t in self.types:
            used.update(t.interfaces)
        return [name for name in kinds.INTERFACE_ORDER if name in used]


# ---- members ------------------------------------------------------------------
class Param:
    def __init__(self, decl, owner):
        self.name = decl.name
        self.keyword = snake(decl.name)
        self.ref = decl.modifier
        self.where = decl.where
        self.type_ref = decl.type
        self.kind = None  # resolved later


class Member:
    """A constructor overload, a method overload, a property or the indexer."""

    def __init__(self, decl, owner):
        self.decl = decl
        self.owner = owner
        self.kind = decl.kind
        self.name = decl.name
        self.static = decl.static
        self.pending = decl.pending
        self.where = decl.where
        self.note = decl.note
        # What a member's annotations act on: a constructor and the indexer
        # have no Python name, and a member described later has no body yet;
        # only a method can be an overload its base type declares.
        if decl.pending:
            allowed = set()
        elif decl.kind in ("ctor", "indexer"):
            allowed = set()
        elif decl.kind == "method":
            allowed = {"python", "base", "ticks"}
        else:
            allowed = {"python", "ticks"}
        check_annotations(decl.note, allowed, "a member described later" if decl.pending else {
            "ctor": "a constructor", "indexer": "an indexer", "method": "a method", "property": "a property"}[decl.kind])
        # An overload of a derived type's group that is its base type's own
        # method: it binds nothing here and is tried through the base.
        self.inherited = bool(decl.note.get("base"))
        self.base_method = None   # the base's method, for an inherited overload
        self.offered = False      # a derived group tries this method
        self.python = decl.note.get("python") or (snake(decl.name) if decl.kind != "ctor" else None)
        self.params = [Param(p, self) for p in decl.params]
        self.result_ref = decl.result
        self.result = None
        self.readable = any(a.kind == "get" for a in decl.accessors)
        self.writable = any(a.kind == "set" for a in decl.accessors)
        self.setter_kind_ref = None
        for accessor in decl.accessors:
            check_annotations(accessor.note, set(kinds.BUILTIN), "an accessor")
            narrower = [k for k in accessor.note.items if k in kinds.BUILTIN]
            if narrower:
                if accessor.kind != "set":
                    fail(accessor.where, "only a setter can take a narrower value kind")
                self.setter_kind_ref = narrower[0]
        self.number = 0        # overload number NNN
        self.overloads = 1     # how many overloads share the name
        self.entries = []      # entry-point names, in binding order

    @property
    def nnn(self):
        return "%03d" % self.number


class EntryPoint:
    def __init__(self, name, member, role):
        self.name = name
        self.member = member  # None for the cast and type entry points
        self.role = role      # ctor, call, get, set, getsa, setsa, sq_item, btp


# ---- types --------------------------------------------------------------------
class WrappedType:
    def __init__(self, decl, module):
        self.decl = decl
        self.name = decl.name
        self.kind = getattr(decl, "kind", "enum")
        self.module = module
        self.namespace = decl.namespace
        self.where = decl.where
        self.path = decl.path
        what = "type %s" % decl.name
        self.H = check_id(decl.note, "H", what, decl.where)
        self.N = check_id(decl.note, "N", what, decl.where)
        self.delegate_last = decl.note.get("delegate") or "WrpCs_%s_%s" % (decl.name[:8], self.N)
        segments = ["WrpNs_" + part for part in decl.namespace.split(".")]
        self.delegate = ".".join(segments + [self.delegate_last])

    @property
    def full_name(self):
        return "%s.%s" % (self.module.name, self.name)

    @property
    def net_name(self):
        return "%s.%s" % (self.namespace, self.name)

    @property
    def host(self):
        return "PyHost_cs_%s_%s" % (self.H, self.name)

    def fn(self, family, rest):
        return "wrpPy_%s_%s_%s_%s" % (family, self.H, self.name, rest)

    @property
    def tyds(self):
        return "wrpPy_tyds_%s_%s" % (self.H, self.name)

    @property
    def arg_converter(self):
        return "wrpPy_conv_py_to_clr_%s_%s" % (self.H, self.name)

    @property
    def result_converter(self):
        return "wrpPy_conv_clr_to_py_%s_%s" % (self.H, self.name)

    @property
    def query(self):
        return "wrpPy_bltp_%s_%s_is_not_valid" % (self.H, self.name)

    @property
    def gate(self):
        return "wrpPy_uafn_%s_%s_invalidate_%s" % (self.H, self.name, self.H)


class EnumType(WrappedType):
    def __init__(self, decl, module):
        check_annotations(decl.note, {"H", "N", "converters", "delegate", "width", "result", "default"}, "an enumeration")
        super().__init__(decl, module)
        self.kind = "enum"
        if decl.base not in ("IntEnum", "IntFlag"):
            fail(decl.where, "enumeration %s: base must be IntEnum or IntFlag, not %s" % (decl.name, decl.base))
        self.base = decl.base
        conv = decl.note.get("converters", "arg+result")
        parts = set() if conv == "none" else set(str(conv).split("+"))
        if not parts <= {"arg", "result"}:
            fail(decl.note.where, "converters=%s: expected arg, result, arg+result or none" % conv)
        self.has_arg = "arg" in parts
        self.has_result = "result" in parts
        # result=none: no result converter function at all, where nothing in
        # the whole system returns the enumeration.
        if decl.note.get("result") not in (None, "none"):
            fail(decl.note.where, "result=%s: only none is known" % decl.note.get("result"))
        self.result_function = decl.note.get("result") != "none"
        if self.has_result and not self.result_function:
            fail(decl.note.where, "%s: converters=...result and result=none contradict" % decl.name)
        self.unsigned8 = decl.note.get("width") == "uint8"
        if decl.note.get("width") not in (None, "uint8"):
            fail(decl.note.where, "width=%s: only uint8 differs from the default" % decl.note.get("width"))
        if not decl.members:
            fail(decl.where, "enumeration %s has no members" % decl.name)
        self.members = []
        seen = set()
        for name, value, where in decl.members:
            if name in seen:
                fail(where, "member %s of %s given twice" % (name, decl.name))
            seen.add(name)
            if self.unsigned8 and not 0 <= value <= 255:
                fail(where, "value %d of %s does not fit the unsigned 8-bit width" % (value, name))
            if not self.unsigned8 and not -2 ** 31 <= value < 2 ** 32:
                fail(where, "value %d of %s does not fit 32 bits" % (value, name))
            if value >= 2 ** 31:
                value -= 2 ** 32
            self.members.append((name, value))
        # The member a property of the enumeration starts with (defaults.py).
        self.default = decl.note.get("default")
        if self.default is not None and self.default not in seen:
            fail(decl.note.where, "default=%s is no member of %s" % (self.default, decl.name))
        self.entries = [EntryPoint(n, None, "btp") for n in casts.BY_KIND["enum"]]


class ClassType(WrappedType):
    def __init__(self, decl, module):
        check_annotations(decl.note, {"H", "N", "delegate", "element"}, "a type")
        super().__init__(decl, module)
        self.base = None          # a ClassType, or the name of an interop base type
        self.interfaces = []      # keys of kinds.INTERFACES, in the order written
        self.list_element = None  # N of the typed list protocol
        self.list_element_type = None
        self.members = [Member(m, self) for m in decl.members]
        self.ctors = [m for m in self.members if m.kind == "ctor"]
        self.methods = [m for m in self.members if m.kind == "method"]
        self.properties = [m for m in self.members if m.kind == "property" and not m.static]
        self.static_properties = [m for m in self.members if m.kind == "property" and m.static]
        indexers = [m for m in self.members if m.kind == "indexer"]
        if len(indexers) > 1:
            fail(indexers[1].where, "%s has a second indexer" % self.name)
        self.indexer = indexers[0] if indexers else None
        if self.kind == "interface" and self.ctors:
            fail(self.ctors[0].where, "interface %s cannot have a constructor" % self.name)
        self.entries = []

    @property
    def disposable(self):
        return "IDisposable" in self.interfaces

    @property
    def colbase(self):
        return self.base == "ColBaseWrapper"

    @property
    def iterable_only(self):
        return "IEnumerable" in self.interfaces and not self.list_element and not self.colbase

    @property
    def has_collection_protocol(self):
        return bool(self.list_element) or self.colbase

    def method_groups(self):
        """Method names in binding order: overloaded names first, then single ones."""
        names = []
        by_name = {}
        for m in self.methods:
            if m.name not in by_name:
                by_name[m.name] = []
                names.append(m.name)
            by_name[m.name].append(m)
        multi = [by_name[n] for n in names if len(by_name[n]) > 1]
        single = [by_name[n] for n in names if len(by_name[n]) == 1]
        return multi + single

    def bind(self):
        """Numbers the overloads and lays out the entry points in binding order."""
        entries = []
        for number, ctor in enumerate(self.ctors):
            ctor.number = number
            ctor.overloads = len(self.ctors)
            ctor.entries = ["ctor_%03d_%s" % (number, self.name)]
            entries.append(EntryPoint(ctor.entries[0], ctor, "ctor"))
        for group in self.method_groups():
            statics = {m.static for m in group}
            if len(statics) > 1:
                fail(group[1].where, "overloads of %s.%s mix static and instance methods" % (self.name, group[0].name))
            for number, method in enumerate(group):
                method.number = number
                method.overloads = len(group)
                if method.inherited:
                    continue
                method.entries = ["call_%03d_%s" % (number, method.name)]
                entries.append(EntryPoint(method.entries[0], method, "call"))
        for prefix, props in (("", self.properties), ("sa", self.static_properties)):
            for prop in props:
                prop.entries = ["get%s_%s" % (prefix, prop.name)]
                entries.append(EntryPoint(prop.entries[0], prop, "get" + prefix))
                if prop.writable:
                    prop.entries.append("set%s_%s" % (prefix, prop.name))
                    entries.append(EntryPoint(prop.entries[1], prop, "set" + prefix))
        if self.indexer:
            self.indexer.entries = ["btp_SqGetItem"]
            entries.append(EntryPoint("btp_SqGetItem", self.indexer, "sq_item"))
        entries.extend(EntryPoint(n, None, "btp") for n in casts.BY_KIND[self.kind])
        seen = {}
        for entry in entries:
            if entry.name in seen:
                member = entry.member or seen[entry.name].member
                fail(member.where, "duplicate entry point %s in %s" % (entry.name, self.name))
            seen[entry.name] = entry
        self.entries = entries


# ---- the whole set of descriptions ---------------------------------------------
class Api:
    def __init__(self):
        self.modules = []            # in creation order (parents before children)
        self.by_namespace = {}
        self.types = []              # every ClassType and EnumType
        self.by_full = {}            # Zorvex.Velto.Workbook -> type
        self.by_simple = {}          # Workbook -> [types]
        self.files = []
        self.elements = None         # the element table of the typed containers

    def root(self):
        return self.modules[0]

    def lookup(self, ref_name, where, context_namespace):
        """A type by simple name, by name relative to Zorvex.Velto, or by full name."""
        for candidate in (ref_name, "Zorvex.Velto." + ref_name, context_namespace + "." + ref_name):
            if candidate in self.by_full:
                return self.by_full[candidate]
        found = self.by_simple.get(ref_name, [])
        if len(found) == 1:
            return found[0]
        if len(found) > 1:
            fail(where, "type name %s is ambiguous (%s): qualify it with its namespace"
                 % (ref_name, ", ".join(t.net_name for t in found)))
        fail(where, "unknown type %s" % ref_name)


def load(api_root):
    paths = sorted(glob.glob(os.path.join(api_root, "**", "*.api"), recursive=True))
    files = [parse_file(path) for path in paths]
    api = build(files, elements.load(api_root))
    modelled.attach(api, modelled.load(api_root))
    defaults.attach(api, defaults.load(api_root))
    list_rules.attach(api, list_rules.load(api_root))
    properties.attach(api, properties.load(api_root))
    sheet_copies.attach(api, sheet_copies.load(api_root))
    text_limits.attach(api, text_limits.load(api_root))
    reference_texts.attach(api, reference_texts.load(api_root))
    return api


def build(files, table=None):
    api = Api()
    api.files = files
    _collect_modules(api, files)
    _collect_types(api, files)
    elements.attach(api, table or elements.load())
    _collect_orders(api, files)
    for t in api.types:
        if isinstance(t, ClassType):
            _resolve_supers(api, t)
    for t in api.types:
        if isinstance(t, ClassType):
            _resolve_members(api, t)
            t.bind()
            _check_python_names(t)
    _check_base_cycles(api)
    for t in api.types:
        if isinstance(t, ClassType):
            _link_inherited_overloads(t)
    for module in api.modules:
        module.finish()
    return api


def _collect_modules(api, files):
    decls = [d for f in files for d in f.modules]
    if not decls:
        where = files[0].namespace_where if files else None
        fail(where or "api", "no module is described (package zorvex.velto = Zorvex.Velto;)")
    by_name = {}
    for decl in decls:
        if decl.name in by_name:
            fail(decl.where, "module %s described twice (first at %s)" % (decl.name, by_name[decl.name].where))
        module = Module(decl)
        if module.namespace in api.by_namespace:
            fail(decl.where, "namespace %s already belongs to module %s"
                 % (module.namespace, api.by_namespace[module.namespace].name))
        by_name[decl.name] = module
        api.by_namespace[module.namespace] = module
        parent_name = decl.name.rsplit(".", 1)[0] if "." in decl.name else None
        if not api.modules:
            if decl.name != "zorvex.velto" or not module.package:
                fail(decl.where, "the first module must be the package zorvex.velto")
        else:
            parent = by_name.get(parent_name)
            if parent is None:
                fail(decl.where, "module %s comes before its parent package %s" % (decl.name, parent_name))
            if not parent.package:
                fail(decl.where, "module %s needs %s to be a package" % (decl.name, parent_name))
            module.parent = parent
            parent.children.append(module)
        api.modules.append(module)
    ids = {}
    for module in api.modules:
        if module.H in ids:
            fail(module.where, "module identifier %s already used by %s" % (module.H, ids[module.H].name))
        ids[module.H] = module


def _collect_types(api, files):
    ids_h, ids_n = {}, {}
    for f in files:
        for decl in f.items:
            module = api.by_namespace.get(decl.namespace)
            if module is None:
                fail(f.namespace_where, "namespace %s has no module (describe it in api/modules.api)" % decl.namespace)
            wrapped = EnumType(decl, module) if decl.__class__.__name__ == "EnumDecl" else ClassType(decl, module)
            if wrapped.net_name in api.by_full:
                fail(decl.where, "%s described twice (first at %s)" % (wrapped.net_name, api.by_full[wrapped.net_name].where))
            for table, key, what in ((ids_h, wrapped.H, "H"), (ids_n, wrapped.N, "N")):
                if key in table:
                    fail(decl.note.where, "%s=%s of %s already belongs to %s" % (what, key, wrapped.name, table[key].net_name))
                table[key] = wrapped
            api.by_full[wrapped.net_name] = wrapped
            api.by_simple.setdefault(wrapped.name, []).append(wrapped)
            api.types.append(wrapped)
            (module.enums if wrapped.kind == "enum" else module.types).append(wrapped)
    delegates = {}
    for t in api.types:
        if t.delegate in delegates:
            fail(t.where, "delegate class %s of %s already belongs to %s" % (t.delegate, t.name, delegates[t.delegate].name))
        delegates[t.delegate] = t


def _collect_orders(api, files):
    for f in files:
        for order in f.orders:
            module = api.by_namespace.get(f.namespace)
            if module is None:
                fail(order.where, "an order list needs the namespace of a module")
            attr = "type_order" if order.what == "types" else "enum_order"
            if getattr(module, attr) is not None:
                fail(order.where, "second %s order list for %s" % (order.what, module.name))
            seen = set()
            for name, where in order.names:
                if name in seen:
                    fail(where, "%s listed twice in the order list" % name)
                seen.add(name)
            setattr(module, attr, order)


def _resolve_supers(api, t):
    for position, ref in enumerate(t.decl.supers):
        name = ref.name
        if name == "IList" and ref.argument is not None:
            if t.list_element:
                fail(ref.where, "%s carries a second typed list" % t.name)
            element_note = t.decl.note.get("element")
            if ref.argument.name in kinds.BUILTIN or ref.argument.name == "object":
                if not element_note:
                    fail(ref.where, "IList<%s>: give the element identifier as [element=XXXXXXXX]" % ref.argument)
                t.list_element = element_note
            else:
                element = api.lookup(ref.argument.name, ref.argument.where, t.namespace)
                t.list_element = element_note or element.N
                t.list_element_type = element
            continue
        if ref.argument is not None or ref.array:
            fail(ref.where, "unexpected %s among the bases of %s" % (ref, t.name))
        if name in kinds.INTERFACES:
            if name in t.interfaces:
                fail(ref.where, "%s listed twice" % name)
            t.interfaces.append(name)
            continue
        if name in kinds.INTEROP_BASES:
            base = kinds.INTEROP_BASES[name]
        else:
            base = api.lookup(name, ref.where, t.namespace)
            if base.kind in ("enum", "interface", "struct"):
                fail(ref.where, "%s cannot derive from the %s %s" % (t.name, base.kind, base.name))
        if position != 0:
            fail(ref.where, "the base class %s must come first" % name)
        if t.kind in ("interface", "struct"):
            fail(ref.where, "a wrapped %s has no wrapped base" % t.kind)
        t.base = base
    if t.kind == "static" and (t.interfaces or t.list_element):
        fail(t.where, "a static class has no interfaces")


def _link_inherited_overloads(t):
    for member in t.methods:
        if not member.inherited:
            continue
        what = "%s.%s" % (t.name, member.name)
        if member.overloads < 2:
            fail(member.where, "%s: an inherited overload belongs to a group of this type" % what)
        kinds_wanted = [p.kind for p in member.params]
        base = t.base
        while isinstance(base, ClassType):
            found = [m for m in base.methods if m.name == member.name and not m.inherited]
            if found:
                if len(found) != 1 or [p.kind for p in found[0].params] != kinds_wanted \
                        or found[0].result is not member.result or found[0].static:
                    fail(member.where, "%s: %s has no single instance method of this signature" % (what, base.name))
                member.base_method = found[0]
                found[0].offered = True
                break
            base = base.base
        if member.base_method is None:
            fail(member.where, "%s: no base type declares this method" % what)


def _check_base_cycles(api):
    for t in api.types:
        seen = set()
        base = t
        while isinstance(base, ClassType):
            if base.name in seen:
                fail(t.where, "%s derives from itself" % t.name)
            seen.add(base.name)
            base = base.base


def _resolve_kind(api, ref, where, owner, what):
    if ref.name == "?":
        fail(where, "%s: '?' stands only for a whole member whose signature comes later" % what)
    name = str(ref)
    if name in kinds.BUILTIN:
        return kinds.BUILTIN[name]
    if ref.argument is not None:
        fail(ref.where, "%s: %s is not a value kind the generator knows" % (what, ref))
    if ref.array:
        return elements.array_kind(api, ref, where, owner.namespace)
    return api.lookup(ref.name, ref.where, owner.namespace)


def _resolve_members(api, t):
    for member in t.members:
        if member.pending:
            continue
        what = "%s.%s" % (t.name, member.name)
        if member.result_ref is not None:
            member.result = _resolve_kind(api, member.result_ref, member.where, t, what)
            if member.kind in ("property", "indexer") and member.result is kinds.BUILTIN["void"]:
                fail(member.where, "%s: a property has a value kind" % what)
            if member.note.get("ticks"):
                if member.result is not kinds.BUILTIN["DateTime"] or member.writable:
                    fail(member.where, "%s: [ticks] takes a DateTime result without a setter" % what)
                member.result = kinds.BUILTIN["DateTimeTicks"]
        if member.setter_kind_ref:
            member.setter_kind = kinds.BUILTIN[member.setter_kind_ref]
        else:
            member.setter_kind = member.result
        for param in member.params:
            param.kind = _resolve_kind(api, param.type_ref, param.where, t, "%s(%s)" % (what, param.name))
            if param.kind is kinds.BUILTIN["void"]:
                fail(param.where, "%s: a parameter cannot be void" % what)
            if param.ref and isinstance(param.kind, kinds.Kind) and param.kind.result is None:
                fail(param.where, "%s: a by-reference %s has no outgoing form" % (what, param.type_ref))
            _check_converter(param.kind, "arg", param.where, what)
            if param.ref:
                # The outgoing value comes back as a result does.
                _check_converter(param.kind, "result", param.where, what)
        if member.kind == "property" and member.writable:
            _check_converter(member.setter_kind, "arg", member.where, what)
        if member.result is not None:
            _check_converter(member.result, "result", member.where, what)
        if member.kind == "indexer":
            if member.writable or len(member.params) != 1 or member.params[0].kind is not kinds.BUILTIN["int"]:
                fail(member.where, "%s: the indexer is read-only over one int" % t.name)
            gives_class = isinstance(member.result, ClassType) and member.result.kind == "class"
            if not gives_class and member.result is not kinds.BUILTIN["object"]:
                fail(member.where, "%s: the indexer gives a wrapped class or an object" % t.name)


def _check_converter(kind, direction, where, what):
    if isinstance(kind, EnumType):
        if direction == "arg" and not kind.has_arg:
            fail(where, "%s takes %s, whose description lists no argument converter" % (what, kind.name))
        if direction == "result" and not kind.has_result:
            fail(where, "%s returns %s, whose description lists no result converter" % (what, kind.name))
    elif isinstance(kind, kinds.Kind):
        if direction == "arg" and kind.converter is None:
            fail(where, "%s: %s is not accepted as an argument" % (what, kind.name))
        if direction == "result" and kind.result is None:
            fail(where, "%s: %s is not a result kind" % (what, kind.name))


def _check_python_names(t):
    seen = {}
    reserved = {"get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"}
    if t.has_collection_protocol:
        reserved |= {"length", "extend", "insert", "pop", "index", "count", "sort", "reverse", "copy", "append",
                     "remove", "clear", "contains"}
    if t.disposable:
        reserved |= {"__enter__", "__exit__"}
    for member in t.members:
        if member.pending or member.kind in ("ctor", "indexer"):
            continue
        name = member.python
        if name in reserved:
            fail(member.where, "%s.%s: the Python name %s is taken by the wrapper itself" % (t.name, member.name, name))
        previous = seen.get(name)
        if previous is not None and not (previous.kind == "method" and member.kind == "method"
                                         and previous.name == member.name):
            fail(member.where, "%s: Python name %s of %s clashes with %s (%s)"
                 % (t.name, name, member.name, previous.name, previous.where))
        seen[name] = member
    for prop in t.static_properties:
        if prop.writable and "set_" + prop.python in seen:
            fail(prop.where, "%s: set_%s is also a method" % (t.name, prop.python))
