"""Every list and setting a sheet or its grid keeps goes through every road
that copies a sheet as api/generic/sheet_copies.tab says: carried, as a
copy of its own, unless the table declares it refused, when every road
refuses the copy by the name the table gives, with nothing copied. A walk
made from the descriptions: a list or setting described later is walked
with no new line here, and fails until it is carried or declared."""
import enum
import importlib
import os

import pytest
from zorvex import pycanvas

from support.processes import ROOT
from veltogen import model, sheet_copies

from test_sheet_copy_roads import ROADS

API = model.load(os.path.join(ROOT, "api"))
TABLE = API.sheet_copies
PREFIX = "Zorvex.Velto."
# The object of each type that a sheet keeps.
OF_SHEET = {"Worksheet": lambda sheet: sheet, "Vevad": lambda sheet: sheet.vevad}
assert set(OF_SHEET) == set(sheet_copies.OWNERS)


def kept():
    """(type, property, is a list) of every list a sheet or its grid hands
    out and every setting it takes. A setting the property table classes
    refused holds only what a new sheet reads: a copy has nothing of it to
    carry."""
    for owner in sheet_copies.OWNERS:
        classes = API.properties.by_type.get(owner, {})
        for p in API.by_full[PREFIX + owner].properties:
            if isinstance(p.result, model.ClassType):
                if p.result.has_collection_protocol:
                    yield owner, p, True
            elif p.writable and getattr(classes.get(p.name), "klass", None) != "refused":
                yield owner, p, False


KEPT = [(owner, p, is_list) for owner, p, is_list in kept() if (owner, p.name) not in TABLE.own]
REFUSED = [(owner, p) for owner, p, is_list in KEPT if (owner, p.name) in TABLE.refused]
CARRIED = [(owner, p, is_list) for owner, p, is_list in KEPT if (owner, p.name) not in TABLE.refused]


def test_the_table_names_only_what_a_sheet_keeps():
    walked = {(owner, p.name) for owner, p, _ in kept()}
    assert set(TABLE.refused) | set(TABLE.own) <= walked
    # A refusal names what a list holds: a setting has nothing to refuse by.
    assert all(is_list for owner, p, is_list in KEPT if (owner, p.name) in TABLE.refused)


def python_class(t):
    return getattr(importlib.import_module(t.module.name), t.name)


# Where a list takes no free element through its list protocol, the
# family's own road puts one in: a chart is placed by its collection, an
# edit range names cells, the columns and the kept ranges of a grid are the
# engine's, and the smart tags are no typed list.
PUT = {
    "ChartCollection": lambda v, sheet, lst: lst.add(v.charts.ChartType.COLUMN, 2, 1, 12, 6),
    "ProtectedRangeCollection": lambda v, sheet, lst: lst.add("r", 0, 0, 1, 1),
    "ColumnCollection": lambda v, sheet, lst: sheet.vevad.set_column_width(3, 20.0),
    "RangeCollection": lambda v, sheet, lst: sheet.vevad.create_range("B2:C3"),
    "SmartTagSetting": lambda v, sheet, lst: lst.add(1, 1),
}


def put_one(velto, probe, standin, sheet, owner, p):
    """One element in the list, by its own road where PUT names one, else
    through the list protocol: a fresh element taken out of a list of its own."""
    lst = getattr(OF_SHEET[owner](sheet), p.python)
    put = PUT.get(p.result.name)
    if put:
        put(velto, sheet, lst)
    else:
        fresh = probe.wrap(standin.new_element_list(p.result.net_name, 1), python_class(p.result))
        lst.append(fresh.pop(0))
    assert len(lst) >= 1, p.name  # a sheet's shapes list its pictures, text boxes and the rest too


def away(velto, p, fresh):
    """A value of the setting's kind other than what a new sheet reads, the
    same for settings that show one state (a view type and its page break
    preview, the standard widths in their units)."""
    if isinstance(fresh, enum.Enum):
        return next(m for m in type(fresh) if m != fresh)
    kind = p.result.name
    if kind == "bool":
        return not fresh
    if kind in ("int", "double"):
        return fresh + (1 if kind == "int" else 1.5)
    if kind == "Color":
        return pycanvas.Color(0xFF00FF00, 3)
    if kind == "byte[]":
        return b"\x01\x02"
    assert kind == "string", "%s: no value of kind %s to walk" % (p.name, kind)
    return "B2"


def filled(velto, probe, standin, kept_here):
    """A workbook whose first sheet holds one element of each list and each
    setting away from what a new sheet reads; a second sheet stays visible."""
    book = velto.Workbook()
    book.worksheets.add("Other")
    sheet = book.worksheets[0]
    fresh = {p.name: getattr(OF_SHEET[owner](velto.Workbook().worksheets[0]), p.python)
             for owner, p, is_list in kept_here if not is_list}
    for owner, p, is_list in kept_here:
        if is_list:
            put_one(velto, probe, standin, sheet, owner, p)
        else:
            setattr(OF_SHEET[owner](sheet), p.python, away(velto, p, fresh[p.name]))
    assert [p.name for owner, p, is_list in kept_here if not is_list and read(sheet, owner, p) == fresh[p.name]] == []
    return book


def beside_a_visible_sheet(road, target):
    """The source is hidden, as every setting is away from what a new sheet
    reads, and a copy onto the only sheet of another workbook would leave it
    none in view: a second sheet stays visible there."""
    if road.startswith("into another workbook"):
        target.worksheets.add("Shown")
    return target


def read(sheet, owner, p):
    return getattr(OF_SHEET[owner](sheet), p.python)


def held(probe, standin, sheet, owner, p):
    """The identities of what a list holds."""
    return [standin.object_id(probe.handle_of(e)) for e in read(sheet, owner, p)]


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_every_road_carries_every_list_and_setting_not_declared_refused(velto, probe, standin, road):
    book = filled(velto, probe, standin, CARRIED)
    source = book.worksheets[0]
    into, copy = ROADS[road]
    made = copy(book, beside_a_visible_sheet(road, into(velto, book)))
    lists = [(owner, p) for owner, p, is_list in CARRIED if is_list]
    assert {p.name: len(read(made, owner, p)) for owner, p in lists} == {p.name: len(read(source, owner, p)) for owner, p in lists}
    shared = {p.name for owner, p in lists if set(held(probe, standin, made, owner, p)) & set(held(probe, standin, source, owner, p))}
    assert shared == set()  # each a copy of its own
    settings = [(owner, p) for owner, p, is_list in CARRIED if not is_list]
    assert {p.name: read(made, owner, p) for owner, p in settings} == {p.name: read(source, owner, p) for owner, p in settings}


@pytest.mark.parametrize("owner, p", REFUSED, ids=["%s.%s" % (owner, p.name) for owner, p in REFUSED])
@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_every_road_refuses_a_declared_list_by_its_name_with_nothing_copied(velto, probe, standin, road, owner, p):
    book = velto.Workbook()
    put_one(velto, probe, standin, book.worksheets[0], owner, p)
    into, copy = ROADS[road]
    target = into(velto, book)

    def shown():
        return [(s.name, s.vevad.get(0, 0).value, len(read(s, owner, p))) for s in target.worksheets]

    before = shown()
    with pytest.raises(RuntimeError, match="NotSupportedException.*does not copy %s of a sheet" % TABLE.refused[owner, p.name]):
        copy(book, target)
    assert shown() == before


# The roads that copy over a sheet of the target workbook, its last.
OVER_A_SHEET = [road for road in ROADS if road.startswith(("Worksheet.copy", "into another workbook"))]


@pytest.mark.parametrize("owner, p", REFUSED, ids=["%s.%s" % (owner, p.name) for owner, p in REFUSED])
@pytest.mark.parametrize("road", OVER_A_SHEET, ids=OVER_A_SHEET)
def test_every_road_over_a_sheet_takes_out_what_a_declared_list_of_it_holds(velto, probe, standin, road, owner, p):
    book = velto.Workbook()
    into, copy = ROADS[road]
    target = into(velto, book)
    over = target.worksheets[len(target.worksheets) - 1]
    put_one(velto, probe, standin, over, owner, p)
    held = read(over, owner, p)
    made = copy(book, target)
    assert made.name == over.name and len(read(made, owner, p)) == len(held) == 0
