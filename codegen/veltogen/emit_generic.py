"""The typed list and collection protocols of the element ids.

The element table (api/generic/collections.elements) is data beside the API
descriptions: one row an element id. Every row gets its two hosts on the
module side and its two facade classes on the stand-in side; every element
id that a described collection class names (IList<T> in its description)
gets the protocol functions that the class installs. The C++ steps live in
generic/; this file only stamps the per-id names.
"""
import os
import re

from . import list_rules
from .errors import DescriptionError

TABLE = os.path.join("generic", "collections.elements")

_ROW = re.compile(r"^(\d+)\s+([0-9A-F]{8})\s+(\w+)\s+([0-9A-F]{8})\s+(\w+=[0-9A-F]{8}(?:\s+\w+=[0-9A-F]{8})*)\s*$")


class Element:
    def __init__(self, number, N, name, H, collections, where):
        self.number, self.N, self.name, self.H = number, N, name, H
        self.collections = collections  # {class name: H}
        self.where = where


def load_table(api_root):
    path = os.path.join(api_root, TABLE)
    rows = []
    if not os.path.exists(path):
        return rows
    with open(path, encoding="utf-8") as handle:
        for lineno, line in enumerate(handle, 1):
            text = line.split("//", 1)[0].strip()
            if not text:
                continue
            where = "%s:%d" % (path, lineno)
            match = _ROW.match(text)
            if not match:
                raise DescriptionError(where, "an element row is: number, element id, type, H, Class=H ...")
            collections = dict(item.split("=") for item in match.group(5).split())
            rows.append(Element(int(match.group(1)), match.group(2), match.group(3), match.group(4), collections, where))
    for position, row in enumerate(rows, 1):
        if row.number != position:
            raise DescriptionError(row.where, "element rows are numbered 1, 2, ... in order (expected %d)" % position)
    ids = [row.N for row in rows]
    for row in rows:
        if ids.count(row.N) > 1:
            raise DescriptionError(row.where, "element id %s is given twice" % row.N)
    return rows


def described_lists(api, rows):
    """The element ids that described collection classes name, checked
    against the table: {N: element type}, in table order."""
    by_id = {row.N: row for row in rows}
    used = {}
    for t in api.types:
        n = getattr(t, "list_element", None)
        if not n:
            continue
        where = t.where
        row = by_id.get(n)
        if row is None:
            raise DescriptionError(where, "%s: element id %s is not in %s" % (t.name, n, TABLE))
        element = t.list_element_type
        if element is None:
            raise DescriptionError(where, "%s: the element type %s of a typed list must be described" % (t.name, row.name))
        if (element.name, element.H) != (row.name, row.H):
            raise DescriptionError(where, "%s: element id %s is %s (H=%s) in %s, not %s (H=%s)"
                                   % (t.name, n, row.name, row.H, TABLE, element.name, element.H))
        if row.collections.get(t.name) != t.H:
            raise DescriptionError(where, "%s (H=%s) is not a collection class of element id %s in %s"
                                   % (t.name, t.H, n, TABLE))
        used[n] = element
    return [(row.N, used[row.N]) for row in rows if row.N in used]


# What the protocol of one element id costs to compile, in the entry points
# of a described type's unit (units.py) that take as long.
LIST_COST = 20


def module_cost(api, rows):
    return len(rows) + LIST_COST * len(described_lists(api, rows))


def emit_module(api, rows):
    out = ["// Generated from %s and the API descriptions; do not edit." % TABLE, "",
           '#include "velto_generated.h"', "",
           "// The list and collection hosts of every element id."]
    out += ["ZVX_GENERIC_HOSTS(%s)" % row.N for row in rows]
    out += ["", "// The protocols of the element ids that described collection classes install."]
    for n, element in described_lists(api, rows):
        out.append('ZVX_TYPED_LIST_DEF(%s, "%s", %s, %s, %s)'
                   % (n, element.name, element.arg_converter, element.result_converter, element.tyds))
    return "\n".join(out) + "\n"


def c_text(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"') if text is not None else "nullptr"


def list_rule_rows(api):
    """One row per collection type that the list table names (api/generic/lists.tab)."""
    rules = getattr(api, "list_rules", None)
    names = sorted(set(rules.twins) | set(rules.views) | set(rules.keys)) if rules else []
    rows = []
    for name in names:
        t = api.by_full["Zorvex.Velto." + name]
        key = rules.keys.get(name)
        props = (key.properties if key else []) + [None, None]
        texts = []
        for prop in props[:2]:
            found = next((p for p in list_rules.all_properties(t.list_element_type) if p.name == prop), None) if prop else None
            texts.append("true" if found is not None and getattr(found.result, "name", None) == "string" else "false")
        rows.append("    {%s, %s, %s, {%s, %s}, {%s, %s}, %s, %s}," % (
            c_text(t.net_name), c_text(rules.twins.get(name)), c_text(rules.views.get(name)),
            c_text(props[0]), c_text(props[1]), texts[0], texts[1],
            "true" if key and key.ignore_case else "false", "true" if key and key.defined_name else "false"))
    return rows or ['    {"", nullptr, nullptr, {nullptr, nullptr}, {false, false}, false, false},']


def written_rows(api):
    """One row per list whose elements write into what holds it: its
    collection type and what a refusal calls an element."""
    rules = getattr(api, "list_rules", None)
    rows = ["    {%s, %s}," % (c_text(api.by_full["Zorvex.Velto." + name].net_name), c_text(w.noun))
            for name, w in sorted(rules.writes.items())] if rules else []
    return rows or ['    {"", nullptr},']


def emit_standin(api, rows):
    out = ["// Generated from %s and the API descriptions; do not edit." % TABLE, "",
           '#include "platform/assembly/generic/list_rules.h"',
           '#include "platform/assembly/generic/lists.h"', "",
           "namespace {", "",
           "const char* const kElementIds[] = {"]
    out += ['    "%s",' % row.N for row in rows]
    out += ["};", "", "const standin::GenericCollection kCollections[] = {"]
    described_lists(api, rows)
    collections = [t for t in api.types if getattr(t, "list_element", None)]
    out += ['    {"%s", "%s", "%s"},' % (t.net_name, t.list_element, t.list_element_type.net_name) for t in collections]
    out += ['    {"", "", ""},' for _ in range(0 if collections else 1)]
    out += ["};", "", "const standin::ListRule kListRules[] = {"]
    out += list_rule_rows(api)
    out += ["};", "", "const standin::WrittenList kWrittenLists[] = {"]
    out += written_rows(api)
    out += ["};", "",
            "struct Registrar {",
            "    Registrar() {",
            "        standin::register_generic_facades(kElementIds, sizeof kElementIds / sizeof kElementIds[0]);",
            "        standin::register_generic_collections(kCollections, sizeof kCollections / sizeof kCollections[0]);",
            "        standin::register_list_rules(kListRules, sizeof kListRules / sizeof kListRules[0]);",
            "        standin::register_written_lists(kWrittenLists, sizeof kWrittenLists / sizeof kWrittenLists[0]);",
            "    }",
            "} g_registrar;", "", "}  // namespace"]
    return "\n".join(out) + "\n"
