"""How the lists of the described collection classes keep their elements
(api/generic/lists.tab). By default an element stands in one list, once;
the table names the lists that keep .NET's own rule instead, the lists
that show engine state, the keys that no two elements of one list share,
and the members through which an element writes into what holds its list."""
import os

from .errors import DescriptionError
from .tables import table_lines

TABLE = os.path.join("generic", "lists.tab")
PREFIX = "Zorvex.Velto."
CASES = ("case", "anycase")
CHECKS = ("defined-name",)


class Key:
    def __init__(self, collection, properties, ignore_case, checks):
        self.collection = collection  # name below Zorvex.Velto
        self.properties = properties  # .NET property names of the element
        self.ignore_case = ignore_case
        self.defined_name = "defined-name" in checks


class Writes:
    def __init__(self, collection, members, noun):
        self.collection = collection  # name below Zorvex.Velto
        self.members = members        # .NET names of the element's methods and settable properties
        self.noun = noun              # what the element is called in a refusal ("the table")


class ListRules:
    def __init__(self):
        self.twins = {}   # collection name: reason
        self.views = {}   # collection name: reason
        self.keys = {}    # collection name: Key
        self.writes = {}  # collection name: Writes


def load(api_root):
    """The table of a set of descriptions; empty where it has none."""
    rules = ListRules()
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return rules
    for where, (word, *rest) in table_lines(path):
        if word in ("twins", "view"):
            name, colon, reason = " ".join(rest).partition(":")
            if not colon or not reason.strip() or len(name.split()) != 1:
                raise DescriptionError(where, "a %s line is '%s <collection>: <reason>'" % (word, word))
            (rules.twins if word == "twins" else rules.views)[name.strip()] = reason.strip()
        elif word == "key":
            if len(rest) < 3 or rest[2] not in CASES or any(c not in CHECKS for c in rest[3:]):
                raise DescriptionError(where, "a key line is 'key <collection> <property>[+<property>] case|anycase [defined-name]'")
            rules.keys[rest[0]] = Key(rest[0], rest[1].split("+"), rest[2] == "anycase", rest[3:])
        elif word == "writes":
            names, colon, noun = " ".join(rest).partition(":")
            if not colon or not noun.strip() or len(names.split()) < 2:
                raise DescriptionError(where, "a writes line is 'writes <collection> <member> [<member> ...]: <what it is called>'")
            name, *members = names.split()
            rules.writes[name] = Writes(name, members, noun.strip())
        else:
            raise DescriptionError(where, "a line starts with 'twins', 'view', 'key' or 'writes'")
    return rules


def attach(api, rules, where="api/" + TABLE):
    """Checks that each named list is a described typed collection and each
    key a property of its element type."""
    for name in list(rules.twins) + list(rules.views) + list(rules.keys) + list(rules.writes):
        t = api.by_full.get(PREFIX + name)
        if t is None or not getattr(t, "list_element", None):
            raise DescriptionError(where, "%s is no described typed collection" % name)
    for key in rules.keys.values():
        element = api.by_full[PREFIX + key.collection].list_element_type
        for prop in key.properties:
            if not any(p.name == prop for p in all_properties(element)):
                raise DescriptionError(where, "%s has no property %s" % (element.name, prop))
    for writes in rules.writes.values():
        element = api.by_full[PREFIX + writes.collection].list_element_type
        for name in writes.members:
            found = [m for m in all_members(element) if m.name == name and writing(m)]
            if not found:
                raise DescriptionError(where, "%s has no method or settable property %s" % (element.name, name))
            for m in found:
                m.writes = writes.noun
    api.list_rules = rules


def writing(m):
    """A member that can change what it belongs to: an instance method or a
    settable property."""
    return not m.static and (m.kind == "method" or (m.kind == "property" and getattr(m, "writable", False)))


def all_members(t):
    while t is not None and not isinstance(t, str):
        yield from t.members
        t = getattr(t, "base", None)


def all_properties(t):
    while t is not None and not isinstance(t, str):
        yield from t.properties
        t = getattr(t, "base", None)
