"""What reading and setting properties keeps goes with the workbook: every
property of every modelled type (api/modelled.tab), and of the objects those
hand out, is read and set to what it read on a fresh workbook per round,
which is then dropped; and objects removed from their collections, whose
values are then pointed at themselves and at their removed sheet, go when
the last handle does. After the rounds, nothing the stand-in keeps grew."""
import gc
import os

import pytest

from support.live_objects import every_modelled_object

from veltogen import modelled as modelled_table

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROUNDS = 2

# (removed element, the collection it is removed from), the sheet last: it
# holds the others. A format condition goes with its collection.
REMOVALS = [
    ("Charts.Chart", "Charts.ChartCollection"), ("Charts.Series", "Charts.SeriesCollection"),
    ("Drawing.Shape", "Drawing.ShapeCollection"), ("Comment", "CommentCollection"),
    ("Hyperlink", "HyperlinkCollection"), ("Name", "NameCollection"),
    ("Tables.ListObject", "Tables.ListObjectCollection"), ("Pivot.PivotTable", "Pivot.PivotTableCollection"),
    ("Validation", "ValidationCollection"), ("FormatConditionCollection", "ConditionalFormattingCollection"),
    ("Properties.DocumentProperty", "Properties.CustomDocumentPropertyCollection"),
    ("Markup.SmartTag", "Markup.SmartTagCollection"), ("Vba.VbaProjectReference", "Vba.VbaProjectReferenceCollection"),
    ("Worksheet", "WorksheetCollection"),
]


@pytest.fixture(scope="module")
def table():
    return modelled_table.load(os.path.join(ROOT, "api"))


@pytest.fixture(scope="module")
def engine_types(velto, table):
    """The classes whose objects stand for engine places: walked where the
    walk meets them as modelled types, not again wherever they are handed
    out (a range's entire column would be read cell by cell)."""
    def python_class(name):
        namespace, _, simple = name.rpartition(".")
        return getattr(getattr(velto, namespace.lower()) if namespace else velto, simple)
    return tuple(python_class(name) for name in table.engine)


def counts(standin):
    gc.collect()
    return {"live handles": standin.live_handles(), "stored values": standin.stored_values(),
            "owned identities": standin.owned_identities(), "tied identities": standin.tied_identities(),
            "kept places": standin.kept_places()}


def properties(obj):
    kind = type(obj)
    return [name for name in dir(kind) if not name.startswith("_") and hasattr(getattr(kind, name), "__set__")]


def attempt(call, *args):
    """The call's answer, or None where it raised as a script may see it."""
    try:
        return call(*args)
    except SystemError:
        raise
    except Exception:
        return None


def wrapped(value, engine_types):
    return type(value).__module__.startswith("zorvex.velto") and not isinstance(value, (type, engine_types))


def walk(obj, engine_types, targets=None, depth=3):
    """Reads each property and sets it to what it read, or to each of
    `targets`; then does the same on what it read that no other walk meets."""
    for name in properties(obj):
        value = attempt(getattr, obj, name)
        for target in (value,) if targets is None else targets:
            attempt(setattr, obj, name, target)
        if depth > 1 and value is not None and wrapped(value, engine_types):
            walk(value, engine_types, targets, depth - 1)


def test_every_modelled_type_is_walked(velto, probe, standin, table):
    live = every_modelled_object(velto, probe, standin)
    assert set(table.types) <= set(live)
    assert {element for element, _ in REMOVALS} <= set(live)


def read_and_set_everything(velto, probe, standin, engine_types):
    for obj in every_modelled_object(velto, probe, standin).values():
        walk(obj, engine_types)


def removed_and_pointed_at_themselves(sheet_too):
    """Removes the elements (and their sheet), then points every value of
    each, and of what it hands out, at itself and at its sheet."""
    def walked(velto, probe, standin, engine_types):
        live = every_modelled_object(velto, probe, standin)
        live["WorksheetCollection"].add("Spare")  # a workbook keeps one sheet at least
        removed = []
        for element, collection in REMOVALS if sheet_too else REMOVALS[:-1]:
            live[collection].remove(live[element])
            removed.append(live.pop(element))
        sheet = removed[-1] if sheet_too else live["Worksheet"]
        for obj in removed:
            walk(obj, engine_types, targets=(obj, sheet))
    return walked


def element_lists(velto):
    """(.NET name, class) of every collection whose elements the stand-in
    holds, as it makes them for a constructor."""
    from veltogen import model
    found = []
    for full in sorted(model.load(os.path.join(ROOT, "api")).by_full):
        *namespace, simple = full[len("Zorvex.Velto."):].split(".")
        module = velto
        for part in namespace:
            module = getattr(module, part.lower())
        cls = getattr(module, simple, None)
        if simple.endswith("Collection") and cls is not None:
            found.append((full, cls))
    return found


def elements_kept_and_their_lists_dropped(velto, probe, standin, engine_types):
    """Keeps one element of a list that a constructor made, drops the list,
    then reads and sets every property of the element and of what it hands
    out."""
    kept = []
    for full, cls in element_lists(velto):
        handle = standin.new_element_list(full, 2)
        if handle:
            kept.append(probe.wrap(handle, cls)[1])
    gc.collect()
    assert len(kept) >= 80
    for element in kept:
        walk(element, engine_types)


WALKS = {
    "read and set": read_and_set_everything,
    "removed from a sheet that stays, pointed at themselves": removed_and_pointed_at_themselves(False),
    "removed with their sheet, pointed at themselves": removed_and_pointed_at_themselves(True),
    "elements kept, their lists dropped": elements_kept_and_their_lists_dropped,
}


@pytest.mark.parametrize("walked", list(WALKS.values()), ids=list(WALKS))
def test_a_walk_over_every_property_leaves_nothing_behind(velto, probe, standin, engine_types, walked):
    walked(velto, probe, standin, engine_types)  # what is made once for good is made now
    before = counts(standin)
    for _ in range(ROUNDS):
        walked(velto, probe, standin, engine_types)
    assert counts(standin) == before
