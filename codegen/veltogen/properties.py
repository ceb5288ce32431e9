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
import re

from .errors import DescriptionError
from .tables import reasoned_lines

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
FORMAT_CODE = "format-code"
LINE = "a line is '%s [%s] [%s] <Type> <Property>...: <reason>'" % (
    "|".join(CLASSES), "|".join(PAGE_CLASSES), FORMAT_CODE)
# The names a property that takes a number format code goes by: a number's,
# a date's or a value's format or format code (or an array of them), and a
# style's custom code.
FORMAT_CODE_NAMES = re.compile(r"(Format|FormatCode)s?$|^(Culture)?Custom$")


class Classed:
    def __init__(self, where, klass, reason, page=None, format_code=False):
        self.where, self.klass, self.reason, self.page = where, klass, reason, page
        self.format_code = format_code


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
    for where, words, reason in reasoned_lines(path, LINE):
        klass = words.pop(0) if words and words[0] in CLASSES else None
        page = words.pop(0) if words and words[0] in PAGE_CLASSES else None
        format_code = bool(words) and words[0] == FORMAT_CODE
        words = words[format_code:]
        if not (klass or page or format_code) or len(words) < 2 or \
                words[0] in CLASSES + PAGE_CLASSES + (FORMAT_CODE,):
            raise DescriptionError(where, LINE)
        check_line(where, klass, page)
        props = table.by_type.setdefault(words[0], {})
        for prop in words[1:]:
            if prop in props:
                raise DescriptionError(where, "%s.%s is classed already, at %s" % (words[0], prop, props[prop].where))
            props[prop] = Classed(where, klass, reason, page, format_code)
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
    # A type the table names only to declare format codes is not classed.
    covered = {name for name, props in table.by_type.items() if any(e.klass or e.page for e in props.values())}
    covered |= {t for t in api.modelled.types}
    hold_format_codes(api, table, where)
    for name in sorted(covered):
        t = api.by_full.get(PREFIX + name)
        if t is None:
            raise DescriptionError(where, "%s is not a described type" % name)
        own = {p.name: p for p in settable(t)}
        kept = {p.name: p for p in t.properties if not p.writable and not getattr(p, "static", False)}
        classed = table.by_type.get(name, {})
        for prop, entry in classed.items():
            if entry.klass is None and entry.page is None:
                continue  # a format code declared alone: it is classed, or missed, as any other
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


def hold_format_codes(api, table, where):
    """Marks each property declared format-code, a settable text of a
    described type, and stops at a text property named as a format code
    that is not declared so."""
    for name, props in table.by_type.items():
        t = api.by_full.get(PREFIX + name)
        if t is None:
            raise DescriptionError(where, "%s is not a described type" % name)
        own = {p.name: p for p in settable(t)}
        for prop, entry in props.items():
            if not entry.format_code:
                continue
            if prop not in own or not takes_text(own[prop]):
                raise DescriptionError(entry.where, "%s.%s is no settable text or array of texts: it takes no "
                                                    "format code" % (name, prop))
            own[prop].format_code = True
    for t in api.types:
        for p in settable(t) if hasattr(t, "properties") else []:
            if takes_text(p) and FORMAT_CODE_NAMES.search(p.name) and not getattr(p, "format_code", False):
                raise DescriptionError(p.where, "%s.%s takes a number format code by its name: declare it %s in "
                                                "api/%s" % (t.net_name[len(PREFIX):], p.name, FORMAT_CODE, TABLE))


def takes_text(p):
    """Whether the property's setter takes a string, or an array of them."""
    return getattr(getattr(p, "setter_kind", None), "name", None) in ("string", "string[]")


def holds_format_code(m):
    """Whether the property's setter holds a number format code to its
    length."""
    return getattr(m, "format_code", False)


def refuses_setter(t, m):
    """Whether the generated setter of the property refuses a value away
    from what a new object reads."""
    return getattr(m, "klass", None) == "refused"
