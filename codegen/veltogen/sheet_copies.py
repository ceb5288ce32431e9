"""What a copy of a sheet does with the lists and settings the sheet and its
grid keep (api/generic/sheet_copies.tab). Every road that copies a sheet
carries all of them as copies of its own; the table names those it does
not: the lists whose elements refuse the copy, with the words the refusal
names them by, and the settings each sheet has of its own."""
import os

from .errors import DescriptionError
from .tables import table_lines

TABLE = os.path.join("generic", "sheet_copies.tab")
PREFIX = "Zorvex.Velto."
# The types whose lists and settings a copy of a sheet carries.
OWNERS = ("Worksheet", "Vevad")


class SheetCopies:
    def __init__(self):
        self.refused = {}  # (owner, property): what the refusal names
        self.own = {}      # (owner, property): why each sheet has its own


def load(api_root):
    """The table of a set of descriptions; empty where it has none."""
    copies = SheetCopies()
    path = os.path.join(api_root, TABLE)
    if not os.path.exists(path):
        return copies
    for where, (word, *rest) in table_lines(path):
        if word not in ("refused", "own"):
            raise DescriptionError(where, "a line starts with 'refused' or 'own'")
        named, colon, text = " ".join(rest).partition(":")
        place = named.split()
        if not colon or not text.strip() or len(place) != 2:
            raise DescriptionError(where, "'%s' takes '<type> <property>: <text>'" % word)
        (copies.refused if word == "refused" else copies.own)[tuple(place)] = text.strip()
    return copies


def attach(api, copies, where="api/" + TABLE):
    """Checks that each line names a property of a sheet or its grid."""
    for owner, prop in list(copies.refused) + list(copies.own):
        t = api.by_full.get(PREFIX + owner) if owner in OWNERS else None
        if t is None or not any(p.name == prop for p in t.properties):
            raise DescriptionError(where, "%s.%s is no property of a sheet or its grid (%s)" % (owner, prop, ", ".join(OWNERS)))
    api.sheet_copies = copies
