"""Which objects a behaviour takes as options: a class whose name, or a
base's, ends in Options or Settings. The rule is decided here once; the
stand-in's keys mark such parameters, and the binding holds what a script
set on them to what the behaviour declares it honours."""
from .model import ClassType

SUFFIXES = ("Options", "Settings")


def is_options(kind):
    while isinstance(kind, ClassType):
        if kind.name.endswith(SUFFIXES):
            return True
        kind = kind.base
    return False


def options_types(api):
    """Every described options type, by .NET name."""
    return {t.net_name: t for t in api.types if isinstance(t, ClassType) and is_options(t)}


def settable(t):
    """The writable properties of an options type and of its bases, by
    .NET name, each with the type that declares it."""
    out = {}
    while isinstance(t, ClassType):
        for p in t.properties:
            if p.writable:
                out.setdefault(p.name, (t, p))
        t = t.base
    return out


def taking_members(t):
    """The constructors and methods of a type that take options, each with
    the indexes of those parameters."""
    for m in t.ctors + t.methods:
        if m.pending or m.inherited:
            continue
        taken = [i for i, p in enumerate(m.params) if is_options(p.kind) and not p.ref]
        if taken:
            yield m, taken
