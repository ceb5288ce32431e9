"""A reviewed manifest of described types: each type's identity, binding
order and the Python names the built module gives it, rendered the same way
for every part of the API that keeps one. Rewrite a manifest after a
deliberate change with VELTO_WRITE_MANIFEST=1 (then review the diff)."""
import enum
import importlib
import os
import pickle


def python_members(cls):
    """Methods, then properties, in the order of the class's tables."""
    kinds = {"method_descriptor": "methods", "staticmethod": "methods", "getset_descriptor": "properties"}
    out = {"methods": [], "properties": []}
    for name, value in vars(cls).items():
        group = kinds.get(type(value).__name__)
        if group and not name.startswith("__"):
            out[group].append(name)
    return out


def block_of(t, cls):
    """The manifest lines of one type: identity from the description, Python
    names from the built class."""
    head = "%s %s H=%s N=%s" % (t.name, t.base if t.kind == "enum" else t.kind, t.H, t.N)
    if t.kind != "enum":
        base = cls.__bases__[0]
        head += " base=%s interfaces=%s element=%s" % (
            "-" if base is object else base.__module__ + "." + base.__name__,
            ",".join(t.interfaces) or "-", t.list_element or "-")
    lines = [head, "  bind: " + " ".join(e.name for e in t.entries)]
    if t.kind == "enum":
        lines.append("  members: " + " ".join("%s=%d" % (n, int(m)) for n, m in cls.__members__.items()))
    else:
        members = python_members(cls)
        lines.append("  methods: " + " ".join(members["methods"]))
        lines.append("  properties: " + (" ".join(members["properties"]) or "-"))
    return lines


def render_blocks(pairs):
    """The manifest text of (description, built class) pairs; enumerations
    also show which converters the API uses."""
    lines = []
    for t, cls in pairs:
        lines += block_of(t, cls)
        if t.kind == "enum":
            used = [k for k, on in (("arg", t.has_arg), ("result", t.result_function)) if on]
            lines.append("  converters: " + (" ".join(used) or "-"))
    return "\n".join(lines) + "\n"


def render_types(api, names):
    """The manifest of the (namespace, simple name) pairs, in that order."""
    return render_blocks((api.by_full["Zorvex.Velto.%s.%s" % (ns, name)],
                          getattr(importlib.import_module("zorvex.velto." + ns.lower()), name)) for ns, name in names)


def matches_manifest(text, path):
    """The rendered text against the reviewed one, line by line; written
    first when VELTO_WRITE_MANIFEST is set."""
    if os.environ.get("VELTO_WRITE_MANIFEST"):
        with open(path, "w") as f:
            f.write(text)
    with open(path) as f:
        reviewed = f.read()
    assert text.splitlines() == reviewed.splitlines()


def check_registered_module(module, public):
    """A submodule of zorvex.velto adds exactly `public` (names, in order),
    each enumeration an IntEnum with the castable marker, each class its
    host and castable markers, and only the collections the interface
    markers of a list. Gives (enumerations, classes)."""
    assert module is importlib.import_module(module.__name__) and module.__name__.startswith("zorvex.velto.")
    assert (module.__package__, hasattr(module, "__path__")) == ("zorvex.velto", False)
    assert [n for n in vars(module) if not n.startswith("_")] == public
    enums, classes = [], []
    for attr in public:
        cls = getattr(module, attr)
        assert cls.__module__ == module.__name__, attr
        if isinstance(cls, enum.EnumMeta):
            assert issubclass(cls, enum.IntEnum) and vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
            assert "_zorvex_clr_host" not in vars(cls), attr
            member = list(cls)[-1]
            assert pickle.loads(pickle.dumps(member)) is member
            enums.append(cls)
            continue
        assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
        assert cls.__flags__ & (1 << 10) == 0, attr  # not a base type
        if attr.endswith("Collection"):
            assert {t.__name__ for t in vars(cls)["_additional_interfaces"]} == {"_IterableWrapper", "_IColWrapper"}
            assert vars(cls)["_implicit_interfaces"] == vars(cls)["_additional_interfaces"]
        else:
            assert "_additional_interfaces" not in vars(cls) and "_implicit_interfaces" not in vars(cls)
        classes.append(cls)
    return enums, classes
