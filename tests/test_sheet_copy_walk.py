"""Every list and setting a sheet or its grid keeps goes through every road
that copies a sheet as api/generic/sheet_copies.tab says: carried, as a
copy of its own, unless the table declares it refused, when every road
refuses the copy by the name the table gives, with nothing copied. A walk
made from the descriptions: a list or setting described later is walked
with no new line here, and fails until it is carried or declared."""
import enum
import importlib
import os
import re

import pytest
from zorvex import pycanvas

from support.processes import ROOT
from veltogen import list_rules, model, sheet_copies

from test_sheet_copy_roads import POINTERS, ROADS, _sales, area, read as families_of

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


# The lists whose road puts an element in through the grid, not the list.
ENGINE_PUT = {"ColumnCollection", "RangeCollection"}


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
# ---- what a script held of the target before the copy ------------------------------------
# The roads that copy onto a sheet that stood before the copy: its place in
# the workbook they go into.
ONTO = {"Worksheet.copy": 1, "Worksheet.copy with options": 1,
        "into another workbook": 0, "into another workbook with options": 0}


def objects(owners, kept_here=()):
    """(owner, property, is a list) of every object the owners hand out
    that the stand-in keeps (the engine's own, a sheet's cells or its
    workbook, are copied by the engine), lists among them as `kept_here`
    walks them."""
    lists = {(owner, p.name) for owner, p, is_list in kept_here if is_list}
    for owner in owners:
        for p in API.by_full[PREFIX + owner].properties:
            if not isinstance(p.result, model.ClassType) or p.result.engine_backed or p.writable:
                continue
            if not p.result.has_collection_protocol:
                yield owner, p, False
            elif not kept_here or (owner, p.name) in lists:
                yield owner, p, True


def settings_of(t):
    """The settings of an object's type and its bases, each with its class."""
    while isinstance(t, model.ClassType):
        classes = API.properties.by_type.get(t.net_name[len(PREFIX):], {})
        for q in t.properties:
            if q.writable and not isinstance(q.result, model.ClassType):
                yield q, getattr(classes.get(q.name), "klass", None)
        t = t.base


def settable(t):
    """The first setting of an object's type that keeps what is set: what
    a copy carries into a held object, and what is set through one."""
    return next((q for q, klass in settings_of(t) if klass != "refused"), None)


def scalars(obj, t):
    """What an object's settings read."""
    return {q.name: getattr(obj, q.python) for q, klass in settings_of(t)}


SHEET_OBJECTS = list(objects(OF_SHEET, CARRIED))


def set_away(velto, obj, t, fresh):
    q = settable(t)
    if q:  # an object of no settings (a factory) is held alike, with nothing to set
        setattr(obj, q.python, away(velto, q, getattr(fresh, q.python)))


def ids(probe, standin, lst):
    return [standin.object_id(probe.handle_of(e)) for e in lst]


@pytest.mark.parametrize("road", list(ONTO))
def test_what_a_script_held_of_the_target_sheet_reads_and_sets_the_copy(velto, probe, standin, road):
    book = filled(velto, probe, standin, CARRIED)
    source = book.worksheets[0]
    fresh = velto.Workbook().worksheets[0]
    for owner, p, is_list in SHEET_OBJECTS:
        if not is_list:
            set_away(velto, read(source, owner, p), p.result, read(fresh, owner, p))
    into, copy = ROADS[road]
    target_book = beside_a_visible_sheet(road, into(velto, book))
    target = target_book.worksheets[ONTO[road]]
    for owner, p, is_list in SHEET_OBJECTS:
        if is_list:
            put_one(velto, probe, standin, target, owner, p)  # the target's own, which the copy's take the place of
    before = {p.name: read(target, owner, p) for owner, p, is_list in SHEET_OBJECTS}
    assert copy(book, target_book) == target
    lists = [(owner, p) for owner, p, is_list in SHEET_OBJECTS if is_list]
    assert {p.name: ids(probe, standin, before[p.name]) for owner, p in lists} == {
        p.name: held(probe, standin, target, owner, p) for owner, p in lists}
    assert {p.name: len(before[p.name]) for owner, p in lists} == {p.name: len(read(source, owner, p)) for owner, p in lists}
    settings = [(owner, p) for owner, p, is_list in SHEET_OBJECTS if not is_list]
    assert {p.name: scalars(before[p.name], p.result) for owner, p in settings} == {
        p.name: scalars(read(source, owner, p), p.result) for owner, p in settings}
    # What is set through a held object reaches the target, read afresh.
    for owner, p in settings:
        set_away(velto, before[p.name], p.result, read(source, owner, p))
    assert {p.name: scalars(read(target, owner, p), p.result) for owner, p in settings} == {
        p.name: scalars(before[p.name], p.result) for owner, p in settings}
    for owner, p in lists:
        if p.result.name not in ENGINE_PUT:
            del before[p.name][len(before[p.name]) - 1]
    assert {p.name: ids(probe, standin, read(target, owner, p)) for owner, p in lists} == {
        p.name: ids(probe, standin, before[p.name]) for owner, p in lists}


@pytest.mark.parametrize("road", list(ONTO))
def test_what_a_script_held_of_the_target_sheet_reads_as_new_after_a_copy_of_a_blank_sheet(velto, probe, standin, road):
    book = velto.Workbook()
    book.worksheets.add("Other")
    into, copy = ROADS[road]
    target_book = into(velto, book)
    target = target_book.worksheets[ONTO[road]]
    fresh = velto.Workbook().worksheets[0]
    for owner, p, is_list in SHEET_OBJECTS:
        if is_list:
            put_one(velto, probe, standin, target, owner, p)
        else:
            set_away(velto, read(target, owner, p), p.result, read(fresh, owner, p))
    before = {p.name: read(target, owner, p) for owner, p, is_list in SHEET_OBJECTS}
    copy(book, target_book)  # a source whose lists and objects were never read
    new = {p.name: len(read(fresh, owner, p)) if is_list else scalars(read(fresh, owner, p), p.result)
           for owner, p, is_list in SHEET_OBJECTS}
    assert {p.name: len(before[p.name]) if is_list else scalars(before[p.name], p.result)
            for owner, p, is_list in SHEET_OBJECTS} == new
    assert {p.name: len(read(target, owner, p)) if is_list else scalars(read(target, owner, p), p.result)
            for owner, p, is_list in SHEET_OBJECTS} == new


# The same for what a workbook and its sheet list hand out, over the roads
# that copy a workbook into another one.
OF_BOOK = {"Workbook": lambda book: book, "WorksheetCollection": lambda book: book.worksheets}
BOOK_OBJECTS = list(objects(OF_BOOK))
INTO_BOOK = [road for road in ROADS if road.startswith("Workbook.")]


def put_into(velto, probe, standin, lst, p):
    fresh = probe.wrap(standin.new_element_list(p.result.net_name, 1), python_class(p.result))
    lst.append(fresh.pop(0))


@pytest.mark.parametrize("road", INTO_BOOK)
def test_what_a_script_held_of_the_target_workbook_reads_and_sets_the_copy(velto, probe, standin, road):
    book, fresh = velto.Workbook(), velto.Workbook()
    into, copy = ROADS[road]
    target = into(velto, book)
    for owner, p, is_list in BOOK_OBJECTS:
        for b in (book, target):
            if is_list:
                put_into(velto, probe, standin, getattr(OF_BOOK[owner](b), p.python), p)
            elif b is book:
                set_away(velto, getattr(OF_BOOK[owner](b), p.python), p.result, getattr(OF_BOOK[owner](fresh), p.python))
    before = {(owner, p.name): getattr(OF_BOOK[owner](target), p.python) for owner, p, is_list in BOOK_OBJECTS}

    def now(owner, p):
        return getattr(OF_BOOK[owner](target), p.python)

    copy(book, target)
    lists = [(owner, p) for owner, p, is_list in BOOK_OBJECTS if is_list]
    assert {(owner, p.name): ids(probe, standin, before[owner, p.name]) for owner, p in lists} == {
        (owner, p.name): ids(probe, standin, now(owner, p)) for owner, p in lists}
    settings = [(owner, p) for owner, p, is_list in BOOK_OBJECTS if not is_list]
    if road != "Workbook.combine":  # a combine brings sheets and names, and keeps the rest
        assert {(owner, p.name): len(now(owner, p)) for owner, p in lists} == {
            (owner, p.name): len(getattr(OF_BOOK[owner](book), p.python)) for owner, p in lists}
        assert {(owner, p.name): scalars(now(owner, p), p.result) for owner, p in settings} == {
            (owner, p.name): scalars(getattr(OF_BOOK[owner](book), p.python), p.result) for owner, p in settings}
    assert {(owner, p.name): scalars(before[owner, p.name], p.result) for owner, p in settings} == {
        (owner, p.name): scalars(now(owner, p), p.result) for owner, p in settings}
    for owner, p in settings:
        set_away(velto, before[owner, p.name], p.result, now(owner, p))
    for owner, p in lists:
        del before[owner, p.name][len(before[owner, p.name]) - 1]
    assert {(owner, p.name): scalars(before[owner, p.name], p.result) for owner, p in settings} == {
        (owner, p.name): scalars(now(owner, p), p.result) for owner, p in settings}
    assert {(owner, p.name): ids(probe, standin, before[owner, p.name]) for owner, p in lists} == {
        (owner, p.name): ids(probe, standin, now(owner, p)) for owner, p in lists}


# ---- what a copy, a clear or a removal takes out writes nowhere ----------------------------
# The lists whose elements write into their sheet, and through which members
# (api/generic/lists.tab).
WRITES = list_rules.load(os.path.join(ROOT, "api")).writes


# One element of each list whose elements a script changes through a
# behaviour of their own, put in by its family's road: (put, the calls that
# change it, as a script makes them). A declared member writes into the
# sheet while the list holds the element; every other one writes only into
# the element, and a list described later joins the walk through a line here.
PLACED = {
    "Tables.ListObjectCollection": (lambda v, sheet, lst: (_sales(sheet), lst[lst.add(0, 0, 2, 1, True)])[1], {
        "PutCellValue": lambda v, table: table.put_cell_value(1, 1, "zz"),
        "Resize": lambda v, table: table.resize(0, 0, 4, 2, True),
        "UpdateColumnName": lambda v, table: table.update_column_name(),
        "ConvertToRange": lambda v, table: table.convert_to_range(),
    }),
    "HyperlinkCollection": (lambda v, sheet, lst: lst[lst.add("C3", 1, 1, "https://example.org")], {
        "TextToDisplay": lambda v, link: setattr(link, "text_to_display", "zz"),
    }),
    "ValidationCollection": (lambda v, sheet, lst: lst[lst.add(area(v, 1, 1, 2, 2))], {
        "AddArea": lambda v, rule: rule.add_area(area(v, 1, 1, 5, 5)),
        "Formula1": lambda v, rule: setattr(rule, "formula1", "=1"),
    }),
    "ConditionalFormattingCollection": (lambda v, sheet, lst: lst[lst.add()], {
        "AddArea": lambda v, rules: rules.add_area(area(v, 3, 3, 4, 4)),
        "AddCondition": lambda v, rules: rules.add_condition(v.FormatConditionType.CELL_VALUE, v.OperatorType.GREATER_THAN,
                                                             "5", None),
    }),
    "ErrorCheckOptionCollection": (lambda v, sheet, lst: lst[lst.add()], {
        "AddRange": lambda v, check: check.add_range(area(v, 2, 2, 3, 3)),
    }),
    "ProtectedRangeCollection": (lambda v, sheet, lst: lst[lst.add("r", 0, 0, 1, 1)], {
        "AddArea": lambda v, edit: edit.add_area(4, 4, 5, 5),
    }),
    "Pivot.PivotTableCollection": (lambda v, sheet, lst: (_sales(sheet), lst[lst.add("=%s!$A$1:$B$3" % sheet.name, "E3", "P1")])[1], {
        "AddFieldToArea": lambda v, pivot: pivot.add_field_to_area(v.pivot.PivotFieldType.ROW, "Item"),
    }),
    "Charts.ChartCollection": (lambda v, sheet, lst: lst[lst.add(v.charts.ChartType.COLUMN, 2, 1, 12, 6)], {
        "Move": lambda v, chart: chart.move(3, 3, 9, 9),
        "SetChartDataRange": lambda v, chart: chart.set_chart_data_range("A1:B3", True),
    }),
    "Drawing.ShapeCollection": (lambda v, sheet, lst: lst.add_rectangle(2, 0, 2, 0, 30, 40), {
        "Text": lambda v, shape: setattr(shape, "text", "zz"),
    }),
}
# The list a sheet hands out of each collection.
LISTS = {name: next((owner, p) for owner, p, is_list in kept() if is_list and p.result.net_name == PREFIX + name)
         for name in PLACED}


def test_every_declared_writing_member_is_walked_and_hand_written(standin):
    assert {(name, member) for name, w in WRITES.items() for member in w.members} <= {
        (name, member) for name, (_, calls) in PLACED.items() for member in calls}
    hand_written = {(name, m.rsplit(".", 1)[1].split("_", 2)[-1]) for name in PLACED for m in standin.hand_written()
                    if m.rsplit(".", 1)[0] == API.by_full[PREFIX + name].list_element_type.delegate}
    # Without a behaviour of its own a member writes nowhere: its guard would stand on nothing.
    assert {(name, member) for name, (_, calls) in PLACED.items() for member in calls} <= hand_written


# Each road that takes the element out of its sheet's list: the sheet that
# held it after the road. A copy goes over the sheet at the place ONTO gives.
def _over(road):
    def take_out(v, sheet, lst):
        book = sheet.workbook
        source = book if road.startswith("Worksheet.copy") else v.Workbook()
        source.worksheets[0].vevad.get(5, 5).put_value("copied")
        return ROADS[road][1](source, book)
    return take_out


TAKEN_OUT = {road: _over(road) for road in ONTO}
TAKEN_OUT.update({
    "clear": lambda v, sheet, lst: (lst.clear(), sheet)[1],
    "removal": lambda v, sheet, lst: (lst.__delitem__(0), sheet)[1],
    "pop": lambda v, sheet, lst: (lst.pop(), sheet)[1],
})


def _shown(sheet):
    """What the sheet shows: its cells' values and what each family holds
    (of a sheet taken out of its workbook, which lists no reply authors, its
    cells and lists alone)."""
    g = sheet.vevad
    return [[g.get(r, c).value for c in range(8)] for r in range(14)], \
        families_of(sheet) if sheet.workbook is not None else None, {name: len(read(sheet, *LISTS[name])) for name in PLACED}


WALKED = [(name, member, road) for name, (_, calls) in PLACED.items() for member in calls for road in TAKEN_OUT]


@pytest.mark.parametrize("name, member, road", WALKED, ids=["%s.%s, %s" % case for case in WALKED])
def test_an_element_taken_out_of_its_sheets_list_writes_nowhere(velto, name, member, road):
    book = velto.Workbook()
    book.worksheets.add("Target")
    sheet = book.worksheets[ONTO.get(road, 1)]
    owner, p = LISTS[name]
    put, calls = PLACED[name]
    element = put(velto, sheet, read(sheet, owner, p))
    sheet = TAKEN_OUT[road](velto, sheet, read(sheet, owner, p))
    assert len(read(sheet, owner, p)) == 0
    before = _shown(sheet)
    declared = name in WRITES and member in WRITES[name].members
    if declared:
        with pytest.raises(RuntimeError, match="InvalidOperationException.*%s is no longer on its sheet" % WRITES[name].noun.capitalize()):
            calls[member](velto, element)
    else:
        calls[member](velto, element)  # it changes the element alone
    assert _shown(sheet) == before
    if declared and road in ("clear", "removal", "pop"):  # put back, it writes again
        read(sheet, owner, p).append(element)
        calls[member](velto, element)


# ---- an element moved into another sheet's list writes there alone --------------------------
# Each road that takes the element out of its sheet's list, or its sheet out
# of the workbook: the sheet that held it after the road.
MOVED_OUT = dict(TAKEN_OUT, **{
    "del slice": lambda v, sheet, lst: (lst.__delitem__(slice(None)), sheet)[1],
    "sheet removal": lambda v, sheet, lst: (sheet.workbook.worksheets.remove_by_name(sheet.name), sheet)[1],
})
# Where the element is put then: the other sheet of its workbook, or a sheet of another.
MOVED_INTO = ["another sheet", "another workbook"]
# What a door that keeps an element to its own sheet's list answers.
KEPT_HOME = "belongs to another collection|stands on another sheet"
MOVES = [(name, member, road, into) for name, w in WRITES.items() for member in w.members
         for road in MOVED_OUT for into in MOVED_INTO]


@pytest.mark.parametrize("name, member, road, into", MOVES, ids=["%s.%s, %s, into %s" % case for case in MOVES])
def test_an_element_moved_into_another_list_writes_into_the_sheet_that_holds_it_alone(velto, name, member, road, into):
    book = velto.Workbook()
    book.worksheets.add("Target")
    at = ONTO.get(road, 1)
    home, beside, away = book.worksheets[at], book.worksheets[1 - at], velto.Workbook().worksheets[0]
    owner, p = LISTS[name]
    put, calls = PLACED[name]
    element = put(velto, home, read(home, owner, p))
    sheets = [MOVED_OUT[road](velto, home, read(home, owner, p)), beside, away]
    try:
        read(sheets[MOVED_INTO.index(into) + 1], owner, p).append(element)
    except RuntimeError as refused:
        assert re.search(KEPT_HOME, str(refused)), refused
    holding = [i for i, sheet in enumerate(sheets) if element in read(sheet, owner, p)]
    assert len(holding) <= 1
    before = [_shown(sheet) for sheet in sheets]
    if holding:
        calls[member](velto, element)
    else:
        with pytest.raises(RuntimeError, match="%s is no longer on its sheet" % WRITES[name].noun.capitalize()):
            calls[member](velto, element)
    assert [i for i, sheet in enumerate(sheets) if _shown(sheet) != before[i]] in ([], holding)

# ---- what a copy points at ------------------------------------------------------------------
def _lists_of(t):
    return [p for p in t.properties if isinstance(p.result, model.ClassType) and p.result.has_collection_protocol
            and isinstance(p.result.list_element_type, model.ClassType)]


def references_into_lists():
    """Every settable reference to an element of a list that its owner keeps:
    one a list keeps to its own elements, or one an element of a list keeps
    to an element of another list of the same owner."""
    for t in API.by_full.values():
        if not isinstance(t, model.ClassType):
            continue
        if getattr(t, "list_element", None) and isinstance(t.list_element_type, model.ClassType):
            for p in t.properties:
                if p.writable and getattr(p.result, "net_name", None) == t.list_element_type.net_name:
                    yield t, p
        beside = {p.result.list_element_type.net_name for p in _lists_of(t)}
        for p in _lists_of(t):
            for q in p.result.list_element_type.properties:
                if q.writable and getattr(q.result, "net_name", None) in beside:
                    yield p.result.list_element_type, q


def test_every_reference_into_an_owners_list_is_walked_over_every_copy_road():
    # test_sheet_copy_roads.py holds each one to the copy's own element; one described later fails here until it does.
    assert {"%s.%s" % (t.net_name[len(PREFIX):], p.name) for t, p in references_into_lists()} == set(POINTERS)
