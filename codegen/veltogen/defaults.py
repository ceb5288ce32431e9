"""What a property the stand-in only keeps reads before anything was set
(api/defaults.tab): a spreadsheet's own default where the table names one,
else, for an enumeration, the member its description marks (default=), its
member 0, or its first member, so that a fresh object never reads a value
that is no member."""
import os

from .errors import DescriptionError
from .tables import table_lines

TABLE = "defaults.tab"
PREFIX = "Zorvex.Velto."
WORDS = {"true": 1, "false": 0}


def is_enum(kind):
    # Told by its kind: the model that defines enumerations imports this.
    return getattr(kind, "kind", None) == "enum"


def load(api_root):
    """{(type's .NET name, property): (place, value as written)}; empty
    where the descriptions have no table."""
    table = {}
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return table
    for where, words in table_lines(path):
        if len(words) != 2 or "." not in words[0]:
            raise DescriptionError(where, "a line is '<Type>.<Property> <value>'")
        type_name, _, prop = words[0].rpartition(".")
        table[(PREFIX + type_name, prop)] = (where, words[1])
    return table


def enum_initial(kind):
    """The value an enumeration's property starts with: the marked member,
    else 0 where that is a member (or a flag set, where no flag is a
    member too), else the first member."""
    if kind.default is not None:
        return dict(kind.members)[kind.default]
    values = [value for _, value in kind.members]
    return 0 if 0 in values or kind.base == "IntFlag" else values[0]


def character(where, kind, text):
    """A character written between single quotes ('.'), as its UTF-16 unit;
    None for any other text. Only a character property takes one, so that a
    quoted word never stands for a number by accident."""
    if len(text) < 2 or text[0] != "'" or text[-1] != "'":
        return None
    inner = text[1:-1]
    if getattr(kind, "name", None) != "char":
        raise DescriptionError(where, "%s: only a character property starts with a character" % text)
    if len(inner) != 1 or ord(inner) > 0xFFFF:
        raise DescriptionError(where, "%s is not one character of 16 bits" % text)
    return ord(inner)


def given(where, kind, text):
    """A value of the table as the property's kind has it."""
    unit = character(where, kind, text)
    if unit is not None:
        return unit
    if is_enum(kind):
        members = dict(kind.members)
        if text not in members:
            raise DescriptionError(where, "%s is no member of %s" % (text, kind.name))
        return members[text]
    if text in WORDS:
        return WORDS[text]
    try:
        return float(text) if "." in text else int(text)
    except ValueError:
        raise DescriptionError(where, "%s is no value a property starts with" % text) from None


def attach(api, table):
    """Marks each instance property with `initial`, the value it reads
    before anything was set (0: nothing to mark)."""
    for t in api.types:
        for m in getattr(t, "properties", ()):
            m.initial = enum_initial(m.result) if is_enum(m.result) else 0
    for (type_name, prop), (where, text) in table.items():
        t = api.by_full.get(type_name)
        m = next((m for m in getattr(t, "properties", ()) if m.name == prop), None)
        if m is None:
            raise DescriptionError(where, "%s.%s is not a described property" % (type_name[len(PREFIX):], prop))
        m.initial = given(where, m.result, text)
