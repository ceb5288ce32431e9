"""The element table of the generic layer (api/generic/elements.tab): one
row per element identifier, with its kind, its reader position and whether
it has an iterator and an array type, linked to the described types."""
import os

from . import kinds
from .errors import DescriptionError
from .tables import table_lines

TABLE = os.path.join("generic", "elements.tab")
DEFAULT_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "api")

# The element identifiers of the built-in element kinds, by the name an API
# description writes for the element.
BUILTIN_ELEMENTS = {
    "string": "CBE911FC", "int": "A4A29720", "bool": "3AC634AC", "float": "FCB07591", "double": "1BA766B5",
    "object": "F372CE9B", "Color": "ADFCB9C9", "object[]": "3D924EC9", "float[]": "F25B175D",
}

# The kinds an element may have: the built-in ones by their form, and the
# described types' by the kind of type.
BUILTIN_KINDS = {"string", "object", "int32", "bool", "float32", "float64", "color", "objarray", "floatarray"}
WRAPPED_KINDS = {"class", "value", "interface", "enum"}
ELEMENT_KINDS = BUILTIN_KINDS | WRAPPED_KINDS


class Element:
    def __init__(self, cells, where):
        position, self.N, self.type_name, self.module, self.kind, self.H, iterated, array = cells
        self.where = where
        self.position = None if position == "-" else int(position)
        self.iterated = iterated == "yes"
        self.array = array == "yes"
        self.wrapped = None  # the described type, when the descriptions hold it
        if self.kind not in ELEMENT_KINDS:
            raise DescriptionError(where, "unknown element kind %s" % self.kind)

    @property
    def readers(self):
        return self.position is not None

    @property
    def record(self):
        return "wrpPygn_elem_%s" % self.N

    @property
    def iter_type(self):
        return "wrpPygn_tyds_%s_IterWrapper" % self.N

    @property
    def array_type(self):
        return "wrpPygn_tyds_%s_ArrayWrapper" % self.N


class Elements:
    def __init__(self, elements, order, where):
        self.all = elements
        self.by_id = {e.N: e for e in elements}
        self.order = order  # [(element, is_array)]
        self.where = where

    @property
    def readers(self):
        return sorted((e for e in self.all if e.readers), key=lambda e: e.position)

    @property
    def iterated(self):
        return [e for e in self.all if e.iterated]

    @property
    def arrays(self):
        return [e for e in self.all if e.array]


def load(api_root=None):
    """The element table of a set of descriptions; the repository's when the
    set brings none of its own."""
    path = os.path.join(api_root or DEFAULT_ROOT, TABLE)
    if not os.path.exists(path):
        path = os.path.join(DEFAULT_ROOT, TABLE)
    elements, order, seen = [], [], set()
    for where, cells in table_lines(path):
        if cells[0] == "order":
            for item in cells[1:]:
                form, _, n = item.partition(":")
                order.append((n, form == "A", where))
            continue
        if len(cells) != 8:
            raise DescriptionError(where, "an element line has eight columns")
        element = Element(cells, where)
        if element.N in seen:
            raise DescriptionError(where, "element %s given twice" % element.N)
        seen.add(element.N)
        elements.append(element)
    table = Elements(elements, [], path)
    positions = [e.position for e in table.readers]
    if positions != list(range(len(positions))):
        raise DescriptionError(path, "the reader positions must run from 0 without gaps, each once")
    expected = {(e.N, False) for e in table.iterated} | {(e.N, True) for e in table.arrays}
    for n, array, where in order:
        if (n, array) not in expected:
            raise DescriptionError(where, "%s:%s is no %s of the element table" % ("A" if array else "I", n,
                                   "array type" if array else "iterator type"))
        expected.discard((n, array))
        table.order.append((table.by_id[n], array))
    if expected:
        raise DescriptionError(path, "the order leaves out %s" % ", ".join(sorted(n for n, _ in expected)))
    return table


def attach(api, table):
    """Links the element table to the described types and checks that they agree."""
    api.elements = table
    for e in table.all:
        if e.kind not in WRAPPED_KINDS:
            continue
        found = [t for t in api.types if t.N == e.N]
        if not found:
            continue
        t = found[0]
        module = "zorvex.velto" if e.module == "root" else "zorvex.velto." + e.module
        if t.name != e.type_name or t.H != e.H or t.module.name != module:
            raise DescriptionError(e.where, "element %s is %s (H=%s) in %s, but its description says %s (H=%s) in %s"
                                   % (e.N, e.type_name, e.H, module, t.name, t.H, t.module.name))
        e.wrapped = t


def array_kind(api, ref, where, namespace):
    """The value kind of a typed array T[] (or T[][]) in a description: the
    converters of its element identifier, where the element table gives
    them (an element without readers is no argument, one without an array
    type no result)."""
    element_name = str(ref)[:-2]
    n = BUILTIN_ELEMENTS.get(element_name)
    if n is None:
        if ref.array > 1 or ref.name in kinds.BUILTIN:
            raise DescriptionError(where, "no typed array of %s" % element_name)
        n = api.lookup(ref.name, ref.where, namespace).N
    element = api.elements.by_id.get(n)
    if element is None:
        raise DescriptionError(where, "no typed array of %s: its element is not in %s" % (element_name, TABLE))
    return kinds.typed_array(str(ref), n, "wrpPygn_conv_py_to_clr_array_%s" % n if element.readers else None,
                             "wrpPygn_conv_clr_to_py_array_%s({0})" % n if element.array else None)
