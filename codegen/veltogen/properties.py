"""What each settable property of the modelled types, and of the settings
objects their behaviours read, does (api/generic/properties.tab): shown by
a behaviour of its own, inert (nothing a spreadsheet shows depends on it
but its own getter and the files that carry it), or refused away from what
a new object reads, by its setter or, for a request that only the
behaviours taking it read, by those behaviours. A property left unclassed,
or classed twice, stops the build, so that a new property is a decision."""
import os

from .errors import DescriptionError
from .tables import table_lines

TABLE = os.path.join("generic", "properties.tab")
PREFIX = "Zorvex.Velto."
# refused-where-taken: the object is a request (options, a page setup) that
# the behaviours taking it hold to what they honour; its setter keeps it.
CLASSES = ("shown", "inert", "refused", "refused-where-taken")


class Classed:
    def __init__(self, where, klass, reason):
        self.where, self.klass, self.reason = where, klass, reason


class Classification:
    def __init__(self):
        self.by_type = {}  # type name below Zorvex.Velto: {property: Classed}

    def of(self, type_name, prop):
        return self.by_type.get(type_name, {}).get(prop)


def load(api_root):
    """The table of a set of descriptions; empty where it has none."""
    table = Classification()
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return table
    for where, words in table_lines(path):
        head, colon, reason = " ".join(words).partition(":")
        words = head.split()
        if words[0] not in CLASSES or len(words) < 3 or not colon or not reason.strip():
            raise DescriptionError(where, "a line is '%s <Type> <Property>...: <reason>'" % "|".join(CLASSES))
        props = table.by_type.setdefault(words[1], {})
        for prop in words[2:]:
            if prop in props:
                raise DescriptionError(where, "%s.%s is classed already, at %s" % (words[1], prop, props[prop].where))
            props[prop] = Classed(where, words[0], reason.strip())
    return table


def settable(t):
    """A type's own settable instance properties, by .NET name."""
    return [p for p in t.properties if p.writable and not getattr(p, "static", False)]


def attach(api, table, where="api/" + TABLE):
    """Checks the table against the descriptions (every named property is a
    settable one of a described type; every type it names, and every
    modelled type, has each settable property classed once) and marks each
    classed property with `klass`."""
    if not table.by_type:
        api.properties = table
        return
    covered = set(table.by_type) | {t for t in api.modelled.types}
    for name in sorted(covered):
        t = api.by_full.get(PREFIX + name)
        if t is None:
            raise DescriptionError(where, "%s is not a described type" % name)
        own = {p.name: p for p in settable(t)}
        classed = table.by_type.get(name, {})
        for prop, entry in classed.items():
            if prop not in own:
                raise DescriptionError(entry.where, "%s has no settable property %s" % (name, prop))
            own[prop].klass = entry.klass
        missing = sorted(set(own) - set(classed))
        if missing:
            raise DescriptionError(where, "%s: %s not classed" % (name, ", ".join(missing)))
    api.properties = table


def refuses_setter(t, m):
    """Whether the generated setter of the property refuses a value away
    from what a new object reads."""
    return getattr(m, "klass", None) == "refused"
