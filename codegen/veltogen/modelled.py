"""What the stand-in models (api/modelled.tab): the families of the table in
docs/stand-in.md with the types whose methods it models (that page and the suite read
them), and the types whose objects stand for the engine's own state."""
import os

from .errors import DescriptionError
from .tables import table_lines

TABLE = "modelled.tab"
PREFIX = "Zorvex.Velto."
# The members every object has, which answer as on any other type.
OBJECT_MEMBERS = frozenset(("ToString", "Equals", "GetHashCode", "GetType", "Dispose", "CompareTo", "Clone"))


class Modelled:
    def __init__(self):
        self.families = []  # (name, [type names below Zorvex.Velto]) in the table's order
        self.engine = []    # type names below Zorvex.Velto

    @property
    def types(self):
        return [name for _, names in self.families for name in names]


def load(api_root):
    """The table of a set of descriptions; empty where it has none."""
    data = Modelled()
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return data
    for where, (word, *rest) in table_lines(path):
        if word == "family":
            name, colon, names = " ".join(rest).partition(":")
            if not colon or not names.split():
                raise DescriptionError(where, "a family line is 'family <name>: <types>'")
            data.families.append((name.strip(), names.split()))
        elif word == "engine":
            data.engine.extend(rest)
        else:
            raise DescriptionError(where, "a line starts with 'family' or 'engine'")
    return data


def attach(api, data, where="api/" + TABLE):
    """Marks each described type: `modelled` for the types of a family,
    `engine_backed` for an engine type and every type derived from one."""
    def described(name):
        t = api.by_full.get(PREFIX + name)
        if t is None:
            raise DescriptionError(where, "%s is not a described type" % name)
        return t

    modelled = {described(name) for name in data.types}
    engine = {described(name) for name in data.engine}
    for t in api.types:
        t.modelled = t in modelled
        t.engine_backed = False
        kind = t
        while kind is not None and not isinstance(kind, str):
            if kind in engine:
                t.engine_backed = True
                break
            kind = getattr(kind, "base", None)
    api.modelled = data
