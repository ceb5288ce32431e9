"""The limits that hold the texts a script hands in
(api/generic/text_limits.tab): each parameter or property named there has
its entry point's key carry the limit's letter (limits[]), and one check
of the binding counts the text where the script keeps it, before the
behaviour copies or converts any of it (platform/assembly/core/text_limits.h).
A text past its limit is refused, quoting no more than the limit's worth
of it; one the entry point only looks up, declared `absent`, names
nothing, and the call answers as it answers for a name it does not find.
An array of texts is held as its text twin: each element to the limit.
Every overload's parameter of a declared one's name, and every property
named as a declared one with a prefix (SecondCategoryData beside
CategoryData), is declared too, or its exemption says why it is free."""
import os
import re

from .errors import DescriptionError
from .tables import reasoned_lines

TABLE = os.path.join("generic", "text_limits.tab")
PREFIX = "Zorvex.Velto."
# Each limit's letter in a key's limits[]; an absent one's is its capital.
LIMITS = {"cell-name": "a", "area-address": "r", "sheet-name": "s", "column-name": "c", "defined-name": "n",
          "data-range": "d", "source-data": "o", "field-name": "f", "item-name": "i", "path": "p"}
ABSENT, EXEMPT = "absent", "exempt"
# An exemption's letter: the member is left free of the limit on purpose.
FREE = "-"
LINE = "a line is '<%s> [%s|%s] <Type> <Property>|<Method>(<parameter>)...: <reason>'" % (
    "|".join(LIMITS), ABSENT, EXEMPT)
TEXT_KINDS = ("string", "string[]")
MEMBER = re.compile(r"^(\w+)(?:\((\w+)\))?$")
# The names a parameter that names a cell goes by: declared cell-name, or
# the build stops.
CELL_NAMES = re.compile(r"(^c|C)ellName$|^(start|end|upperLeft|lowerRight)Cell$")


def load(api_root):
    """[(place, letter, type name, [(member, parameter or None)])]: empty
    where the descriptions have no table."""
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return []
    lines = []
    for where, words, _ in reasoned_lines(path, LINE):
        if len(words) < 3 or words[0] not in LIMITS:
            raise DescriptionError(where, LINE)
        letter = LIMITS[words.pop(0)]
        if words[0] == ABSENT:
            letter = letter.upper()
            words.pop(0)
        elif words[0] == EXEMPT:
            letter = FREE
            words.pop(0)
        members = [MEMBER.match(word) for word in words[1:]]
        if len(words) < 2 or not all(members):
            raise DescriptionError(where, LINE)
        lines.append((where, letter, words[0], [m.groups() for m in members]))
    return lines


def takes_text(kind):
    """A text, or an array of texts, each held as the text is."""
    return getattr(kind, "name", None) in TEXT_KINDS


def attach(api, lines):
    """Marks each declared property (`text_limit`) and each declared method
    parameter (`text_limits`, by the parameter's place), and stops at a
    member the descriptions do not give or one declared twice."""
    # An exemption frees what the declarations left: it comes after them.
    for where, letter, type_name, members in sorted(lines, key=lambda line: line[1] == FREE):
        t = api.by_full.get(PREFIX + type_name)
        if t is None:
            raise DescriptionError(where, "%s is not a described type" % type_name)
        for member, parameter in members:
            what = "%s.%s%s" % (type_name, member, "(%s)" % parameter if parameter else "")
            if parameter is None:
                mark_property(where, t, member, letter, what)
            else:
                mark_parameters(where, t, member, parameter, letter, what)
    if lines:
        check_cell_names(api)
        check_overloads(api)
        check_prefixed(api)


def check_overloads(api):
    """Stops at an overload whose parameter of a declared one's name is
    neither declared nor exempt."""
    for t in api.types:
        methods = [m for m in getattr(t, "methods", []) if not m.pending]
        declared = {(m.name, m.params[i].name) for m in methods for i in getattr(m, "text_limits", {})}
        for m in methods:
            for i, p in enumerate(m.params):
                if (m.name, p.name) in declared and i not in getattr(m, "text_limits", {}):
                    raise DescriptionError(m.where, "%s.%s(%s) is declared in another overload and not in this one: "
                                                    "declare it, or its exemption, in api/%s"
                                           % (t.net_name[len(PREFIX):], m.name, p.name, TABLE))


def check_prefixed(api):
    """Stops at a settable text named as a declared property of its type
    with a prefix, neither declared nor exempt."""
    for t in api.types:
        texts = [p for p in getattr(t, "properties", []) if p.writable and takes_text(p.setter_kind)]
        declared = {p.name for p in texts if getattr(p, "text_limit", None) not in (None, FREE)}
        for p in texts:
            twin = next((d for d in sorted(declared) if p.name != d and p.name.endswith(d)), None)
            if twin and not getattr(p, "text_limit", None):
                raise DescriptionError(p.where, "%s.%s is named as the declared %s: declare it, or its exemption, "
                                                "in api/%s" % (t.net_name[len(PREFIX):], p.name, twin, TABLE))


def check_cell_names(api):
    """Stops at a text parameter named as a cell's name that no line declares
    cell-name."""
    for t in api.types:
        for m in getattr(t, "methods", []):
            for i, p in enumerate([] if m.pending else m.params):
                if takes_text(p.kind) and CELL_NAMES.search(p.name) and parameter_limit(m, i) != LIMITS["cell-name"]:
                    raise DescriptionError(m.where, "%s.%s(%s) names a cell by its name: declare it cell-name in api/%s"
                                           % (t.net_name[len(PREFIX):], m.name, p.name, TABLE))


def mark_property(where, t, name, letter, what):
    found = [p for p in t.properties if p.name == name and p.writable and takes_text(p.setter_kind)]
    if not found:
        raise DescriptionError(where, "%s is no settable text" % what)
    for p in found:
        if getattr(p, "text_limit", None):
            raise DescriptionError(where, "%s is declared twice" % what)
        p.text_limit = letter


def mark_parameters(where, t, name, parameter, letter, what):
    """Every overload of the method with a text parameter of that name; an
    exemption, every parameter of that name no declaration marked."""
    marked = 0
    for m in t.methods:
        if m.name != name or m.pending:
            continue
        for i, p in enumerate(m.params):
            if p.name == parameter and (letter == FREE or takes_text(p.kind) and not p.ref):
                limits = m.__dict__.setdefault("text_limits", {})
                if letter == FREE and i in limits and limits[i] != FREE:
                    continue
                if i in limits:
                    raise DescriptionError(where, "%s is declared twice" % what)
                limits[i] = letter
                marked += 1
    if not marked:
        raise DescriptionError(where, "%s: no overload takes a text by that name" % what)


def parameter_limit(m, i):
    """The letter of the method's parameter at `i`, or '-' (an exempt one's
    too)."""
    return getattr(m, "text_limits", {}).get(i, FREE)


def property_limit(m):
    limit = getattr(m, "text_limit", None)
    return None if limit == FREE else limit
