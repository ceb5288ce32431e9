"""What each settable property of the modelled types, and of the settings
objects their behaviours read, does (api/generic/properties.tab): shown by
a behaviour of its own, inert (nothing a spreadsheet shows depends on it
but its own getter and the files that carry it), or refused away from what
a new object reads, by its setter or, for a request that only the
behaviours taking it read, by those behaviours. A property left unclassed,
or classed twice, stops the build, so that a new property is a decision.

Beside its class, a property a printed page shows is classed for pages:
printed (a page draws it), refused-where-printed (a page that would show
it away from what a new object reads is refused, naming it) or
refused-where-text-printed (the same where a page prints a text under it;
a cell holding no text draws none of it, and prints). A property
without a setter that a behaviour keeps takes a page class alone. An inert
property with no page class says in its reason why no page reads it."""
import os

from .errors import DescriptionError
from .tables import table_lines

TABLE = os.path.join("generic", "properties.tab")
PREFIX = "Zorvex.Velto."
# refused-where-taken: the object is a request (options, a page setup) that
# the behaviours taking it hold to what they honour; its setter keeps it.
CLASSES = ("shown", "inert", "refused", "refused-where-taken")
PAGE_CLASSES = ("printed", "refused-where-printed", "refused-where-text-printed")
# What the stand-in's printer reads of each classed property (its getter's
# key carries it): 3 for a property classed without a page class, which no
# page reads.
PAGE_CODES = {"printed": 1, "refused-where-printed": 2, None: 3, "refused-where-text-printed": 4}
LINE = "a line is '%s [%s] <Type> <Property>...: <reason>'" % ("|".join(CLASSES), "|".join(PAGE_CLASSES))


class Classed:
    def __init__(self, where, klass, reason, page=None):
        self.where, self.klass, self.reason, self.page = where, klass, reason, page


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
        klass = words[0] if words and words[0] in CLASSES else None
        page = words[1 if klass else 0] if len(words) > 1 and words[1 if klass else 0] in PAGE_CLASSES else None
        words = words[(klass is not None) + (page is not None):]
        if not (klass or page) or len(words) < 2 or not colon or not reason.strip():
            raise DescriptionError(where, LINE)
        check_line(where, klass, page)
        props = table.by_type.setdefault(words[0], {})
        for prop in words[1:]:
            if prop in props:
                raise DescriptionError(where, "%s.%s is classed already, at %s" % (words[0], prop, props[prop].where))
            props[prop] = Classed(where, klass, reason.strip(), page)
    return table


def check_line(where, klass, page):
    """A page class stands beside the class of a property whose value a page
    can see away from what a new object reads."""
    if klass == "refused" and page:
        raise DescriptionError(where, "a refused property keeps what a new object reads, which every page prints: "
                                      "it takes no page class")
    if klass == "refused-where-taken" and page == "printed":
        raise DescriptionError(where, "a request its takers refuse is refused where printed too, not printed")
    if klass == "refused-where-taken" and page == "refused-where-text-printed":
        raise DescriptionError(where, "a request its takers refuse is refused on every page they print, "
                                      "with a text or without")


def check_unread(table):
    """An inert property that no page class names says why no page reads it."""
    for props in table.by_type.values():
        for entry in props.values():
            if entry.klass == "inert" and not entry.page and "page" not in entry.reason:
                raise DescriptionError(entry.where, "an inert property with no page class says why no page reads it")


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
        kept = {p.name: p for p in t.properties if not p.writable and not getattr(p, "static", False)}
        classed = table.by_type.get(name, {})
        for prop, entry in classed.items():
            if entry.klass is None:
                # A page class alone: a value a behaviour keeps, which no setter takes.
                if prop not in kept:
                    raise DescriptionError(entry.where, "%s.%s %s: its page class stands beside its class" % (
                        name, prop, "has a setter" if prop in own else "is no property without a setter"))
                kept[prop].page = PAGE_CODES[entry.page]
                continue
            if prop not in own:
                raise DescriptionError(entry.where, "%s has no settable property %s" % (name, prop))
            own[prop].klass = entry.klass
            own[prop].page = PAGE_CODES[entry.page]
        missing = sorted(set(own) - {p for p, entry in classed.items() if entry.klass})
        if missing:
            raise DescriptionError(where, "%s: %s not classed" % (name, ", ".join(missing)))
    check_unread(table)
    api.properties = table


def refuses_setter(t, m):
    """Whether the generated setter of the property refuses a value away
    from what a new object reads."""
    return getattr(m, "klass", None) == "refused"
