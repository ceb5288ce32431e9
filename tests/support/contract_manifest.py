"""The reviewed manifests of described types (tests/manifests/): each type's
identity, binding order and delegate class and the Python names the built
module gives it, rendered the same way for every part of the API; and the
check of what a namespace module registers. Rewrite a manifest after a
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


def writable(cls, name):
    """Whether assigning the property reaches a setter: an empty wrapper
    then fails in .NET or in the converter, not with the interpreter's
    read-only error."""
    try:
        setattr(cls.__new__(cls), name, object())
    except AttributeError:
        return False
    except Exception:
        return True
    return True


def manifest_block(t, cls):
    """Every line of one type: its identity, binding order and delegate class
    from the description, what the built module makes of it."""
    if t.kind == "enum":
        head = "%s %s H=%s N=%s" % (t.net_name, t.base, t.H, t.N)
    else:
        base = cls.__bases__[0]
        head = "%s %s H=%s N=%s base=%s interfaces=%s element=%s" % (
            t.net_name, t.kind, t.H, t.N, "-" if base is object else base.__module__ + "." + base.__name__,
            ",".join(t.interfaces) or "-", t.list_element or "-")
    lines = [head, "  bind: " + " ".join(e.name for e in t.entries), "  delegate: " + t.delegate]
    if t.kind == "enum":
        lines.append("  members: " + " ".join("%s=%d" % (n, v) for n, v in t.members))
        used = [k for k, on in (("arg", t.has_arg), ("result", t.has_result), ("result-function", t.result_function))
                if on]
        lines.append("  converters: " + (" ".join(used) or "-"))
        if t.unsigned8:
            lines.append("  width: unsigned 8 bits")
    else:
        members = python_members(cls)
        lines.append("  methods: " + " ".join(members["methods"]))
        lines.append("  properties: " + (" ".join(p + ("+" if writable(cls, p) else "") for p in members["properties"])
                                         or "-"))
        statics = [n for n, v in vars(cls).items() if type(v).__name__ == "_FieldDescrType"]
        if statics:
            lines.append("  static properties: " + " ".join(statics))
    return lines


MANIFESTS = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "manifests")


def manifest_names(path, kind=None):
    """The .NET names of the types a manifest (a path, or a name in
    tests/manifests) holds, in its order; with kind "class" or "enum", of
    those only."""
    if not os.path.isabs(path):
        path = os.path.join(MANIFESTS, path + ".txt")
    with open(path) as f:
        heads = [line.split() for line in f if line.strip() and not line.startswith((" ", "#"))]
    return [h[0] for h in heads if kind is None or len(h) < 2 or (h[1] in ("IntEnum", "IntFlag")) == (kind == "enum")]


def manifest_properties(manifest, name):
    """The properties of one class of a manifest as [(name, writable)]."""
    path = os.path.join(MANIFESTS, manifest + ".txt")
    with open(path) as f:
        lines = f.read().splitlines()
    start = next(i for i, line in enumerate(lines) if line.split(" ", 1)[0] == name)
    line = next(line for line in lines[start + 1:] if line.startswith("  properties: "))
    tokens = line.split(": ", 1)[1].split()
    return [(t.rstrip("+"), t.endswith("+")) for t in tokens if t != "-"]
