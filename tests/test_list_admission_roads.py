"""Every road into a list of a modelled family: the list protocol, the add
members and renames run one check, and an element stands in one list once."""

import pytest


HELD = "stands in this collection already"
ELSEWHERE = "belongs to another collection"


def area(velto, text):
    first, _, last = text.partition(":")
    return velto.CellArea.create_cell_area(first, last or first)


# Each family: the list of a sheet (or workbook) and a way to add one
# element to it; `n` tells the elements apart where the list wants it.
def comments(velto, ws, n):
    return ws.comments, lambda: ws.comments.add(f"B{n}")


def replies(velto, ws, n):
    ws.comments.add_threaded_comment("B1", "first", None)
    thread = ws.comments.get_threaded_comments("B1")
    return thread, lambda: thread.add(f"reply {n}", None)


def links(velto, ws, n):
    return ws.hyperlinks, lambda: ws.hyperlinks.add(f"A{n}", 1, 1, "http://x")


def validations(velto, ws, n):
    return ws.validations, lambda: ws.validations.add(area(velto, f"C{n}"))


def formats(velto, ws, n):
    return ws.conditional_formattings, lambda: ws.conditional_formattings.add()


def row_breaks(velto, ws, n):
    return ws.horizontal_page_breaks, lambda: ws.horizontal_page_breaks.add(f"A{n + 4}")


def column_breaks(velto, ws, n):
    return ws.vertical_page_breaks, lambda: ws.vertical_page_breaks.add(f"{'DEFG'[n]}1")


def shapes(velto, ws, n):
    return ws.shapes, lambda: ws.shapes.add_rectangle(n, 0, 1, 0, 20, 20) and len(ws.shapes) - 1


def text_boxes(velto, ws, n):
    return ws.text_boxes, lambda: ws.text_boxes.add(n, 1, 20, 20)


def tables(velto, ws, n):
    return ws.list_objects, lambda: ws.list_objects.add(f"{'HJLN'[n]}1", f"{'HJLN'[n]}3", True)


def sheet_properties(velto, ws, n):
    return ws.custom_properties, lambda: ws.custom_properties.add(f"p{n}", "v")


def names(velto, ws, n):
    return ws.workbook.worksheets.names, lambda: ws.workbook.worksheets.names.add(f"Name{n}")


def book_properties(velto, ws, n):
    props = ws.workbook.custom_document_properties
    return props, lambda: (props.add(f"Prop{n}", "v"), len(props) - 1)[1]


def modules(velto, ws, n):
    mods = ws.workbook.vba_project.modules
    return mods, lambda: mods.add(velto.vba.VbaModuleType.PROCEDURAL, f"Module{n}")


def worksheets(velto, ws, n):
    sheets = ws.workbook.worksheets
    return sheets, lambda: sheets.add(f"S{n}")


def charts(velto, ws, n):
    ws.vevad.get(0, 0).put_value(1)
    return ws.charts, lambda: ws.charts.add(velto.charts.ChartType.COLUMN, n, 0, n + 5, 5)


def series(velto, ws, n):
    ws.vevad.get(0, 0).put_value(1)
    if not len(ws.charts):
        ws.charts.add(velto.charts.ChartType.COLUMN, 5, 0, 10, 5)
    chart = ws.charts[0]
    return chart.n_series, lambda: chart.n_series.add(f"A1:A{n + 1}", True)


def references(velto, ws, n):
    refs = ws.workbook.vba_project.references
    return refs, lambda: refs.add_registered_reference(f"lib{n}", f"*\\G{{0000000{n}}}#2.0#0#lib{n}.dll#Lib {n}")


def extensions(velto, ws, n):
    extensions = ws.workbook.worksheets.web_extensions
    return extensions, lambda: extensions.add()


def pivot_tables(velto, ws, n):
    for r, row in enumerate([["Region", "Sales"], ["N", 1], ["S", 2]]):
        for c, value in enumerate(row):
            ws.vevad.get(r, c).put_value(value)
    return ws.pivot_tables, lambda: ws.pivot_tables.add(f"={ws.name}!$A$1:$B$3", f"E{n * 10}", f"PT{n}")


def sparkline_groups(velto, ws, n):
    groups = ws.sparkline_groups
    return groups, lambda: groups.add(velto.charts.SparklineType.LINE, "A1:C1", False,
                                      velto.CellArea.create_cell_area(n, 5, n, 5))


def sparklines(velto, ws, n):
    if not len(ws.sparkline_groups):
        ws.sparkline_groups.add(velto.charts.SparklineType.LINE, "A1:C1", False, velto.CellArea.create_cell_area(0, 5, 0, 5))
    lines = ws.sparkline_groups[0].sparkline_collection
    return lines, lambda: lines.add("A2:C2", n, 6)


def watches(velto, ws, n):
    return ws.cell_watches, lambda: ws.cell_watches.add(n, 1)


def scenarios(velto, ws, n):
    return ws.scenarios, lambda: ws.scenarios.add(f"s{n}")


def sort_keys(velto, ws, n):
    sorter = ws.workbook.data_sorter
    return sorter.keys, lambda: sorter.add_key(n, velto.SortOrder.ASCENDING)


def edit_ranges(velto, ws, n):
    return ws.allow_edit_ranges, lambda: ws.allow_edit_ranges.add(f"r{n}", n, 0, n, 1)


FAMILIES = [comments, replies, links, validations, formats, row_breaks, column_breaks, shapes, text_boxes, tables,
            sheet_properties, names, book_properties, modules, worksheets, charts, series, references, extensions,
            pivot_tables, sparkline_groups, sparklines, watches, scenarios, sort_keys, edit_ranges]
BOOK_WIDE = {names, book_properties, modules, worksheets, references, extensions, sort_keys}
# The lists whose elements are only made by their add members, and what
# they answer for an element held and for another's.
MADE_HERE = {
    worksheets: ("collection already|two places of its workbook", "Only a worksheet of this workbook"),
    charts: ("cannot be stored",) * 2,
}


@pytest.fixture
def ids(probe, standin):
    return lambda lst: [standin.object_id(probe.handle_of(e)) for e in lst]


@pytest.mark.parametrize("family", FAMILIES, ids=lambda f: f.__name__)
def test_an_element_stands_in_one_list_by_every_road(velto, ids, family):
    book = velto.Workbook()
    ws = book.worksheets[0]
    lst, add = family(velto, ws, 1)
    add()
    add_second = family(velto, ws, 2)[1]
    add_second()
    # another sheet's list, or another workbook's for what a workbook holds
    other_ws = velto.Workbook().worksheets[0] if family in BOOK_WIDE else book.worksheets[book.worksheets.add()]
    other, add_other = family(velto, other_ws, 3)
    add_other()
    before, other_before = ids(lst), ids(other)
    held, foreign = lst[0], other[0]
    roads = [
        ("append", lambda e: lst.append(e)),
        ("insert", lambda e: lst.insert(0, e)),
        ("item store", lambda e: lst.__setitem__(1, e)),
        ("slice store", lambda e: lst.__setitem__(slice(1, 2), [e])),
        ("extend", lambda e: lst.extend([e])),
        ("+= of a list", lambda e: lst.__iadd__(other if e is foreign else lst)),
    ]
    held_refusal, foreign_refusal = MADE_HERE.get(family, (HELD, ELSEWHERE))
    for road, put in roads:
        for element, refused in ((held, held_refusal), (foreign, foreign_refusal)):
            with pytest.raises(RuntimeError, match=refused):
                put(element)
            assert ids(lst) == before and ids(other) == other_before, (road, refused)
    if family in MADE_HERE:
        return
    # an element taken out is free again, and goes back where it stood
    taken = lst.pop(0)
    lst.insert(0, taken)
    assert ids(lst) == before
    lst[0] = lst[0]  # its own place
    assert ids(lst) == before


# A name that is taken, whatever its case, by every road to it: a rename, and
# an element taken out whose place another took, put back.
@pytest.mark.parametrize("family, rename, taken", [
    (names, lambda e, t: setattr(e, "text", t), "The name 'NAME1' already exists"),
    (modules, lambda e, t: setattr(e, "name", t), "A module named 'MODULE1' is already in the project"),
    (tables, lambda e, t: setattr(e, "display_name", t), "A table named 'TABLE1' is already in the workbook"),
    (sheet_properties, lambda e, t: setattr(e, "name", t), "A property named 'P1' is already in the collection"),
    (None, lambda e, t: setattr(e, "name", t), "already has a sheet named"),
], ids=["names", "modules", "tables", "sheet properties", "sheets"])
def test_a_rename_into_a_taken_name_is_refused(velto, family, rename, taken):
    book = velto.Workbook()
    ws = book.worksheets[0]
    if family is None:
        book.worksheets.add("Name2")
        lst, first, second = book.worksheets, "Sheet1", "Name2"
    else:
        lst, add = family(velto, ws, 1)
        add()
        family(velto, ws, 2)[1]()
    element = lst[1]
    def name_of(e):
        return e.display_name if family is tables else e.text if family is names else e.name

    old = name_of(element)
    target = taken.split("'")[1] if family is not None else "SHEET1"
    with pytest.raises(RuntimeError, match=taken):
        rename(element, target)
    assert name_of(element) == old
    rename(element, old.upper())  # its own name, in another case, is free
    assert name_of(element) == old.upper()


@pytest.mark.parametrize("family, message", [
    (comments, "Cell B1 already has a comment"),
    (names, "The name 'Name1' already exists"),
    (book_properties, "A property named 'Prop1' is already in the collection"),
    (sheet_properties, "A property named 'p1' is already in the collection"),
    (modules, "A module named 'Module1' is already in the project"),
    (tables, "A table named 'Table1' is already in the workbook"),
], ids=lambda x: getattr(x, "__name__", "")[:20])
def test_an_element_put_back_meets_the_check_add_makes(velto, ids, family, message):
    ws = velto.Workbook().worksheets[0]
    lst, add = family(velto, ws, 1)
    add()
    taken = lst.pop()
    add()  # another takes its cell or name
    before = ids(lst)
    with pytest.raises(RuntimeError, match=message):
        lst.append(taken)
    assert ids(lst) == before


def test_a_table_taken_out_stays_with_its_sheet(book, ids):
    ws = book.worksheets[0]
    ws2 = book.worksheets[book.worksheets.add()]
    ws.list_objects.add("A1", "B3", True)
    table = ws.list_objects.pop()
    with pytest.raises(RuntimeError, match="The table 'Table1' stands on another sheet"):
        ws2.list_objects.append(table)  # its cells are Sheet1's
    assert len(ws2.list_objects) == 0
    ws.list_objects.append(table)
    assert [t.display_name for t in ws.list_objects] == ["Table1"]


def test_a_note_or_link_taken_out_goes_with_the_sheet_it_is_put_on(book):
    ws = book.worksheets[0]
    ws2 = book.worksheets[book.worksheets.add()]
    ws.comments.add("B2")
    ws.hyperlinks.add("A1", 1, 1, "http://x")
    note, link = ws.comments.pop(), ws.hyperlinks.pop()
    ws2.comments.append(note)
    ws2.hyperlinks.append(link)
    ws2.vevad.insert_rows(0, 2)
    assert ws2.comments[0].row == 3
    link.delete()  # from the list that holds it now
    assert (len(ws2.hyperlinks), len(ws.hyperlinks)) == (0, 0)


def test_a_note_of_another_sheet_is_not_moved_by_this_sheets_edits(book):
    ws = book.worksheets[0]
    ws2 = book.worksheets[book.worksheets.add()]
    ws.comments.add("B2")
    with pytest.raises(RuntimeError, match=ELSEWHERE):
        ws2.comments.append(ws.comments[0])
    ws2.vevad.insert_rows(0, 3)
    assert (ws.comments[0].row, ws.comments[0].column, len(ws2.comments)) == (1, 1, 0)


# ---- a watch, on every road in ------------------------------------------------------------------
# Every road into a sheet's watches takes a watch only on a cell of the sheet,
# through one check: an add at a place off it, and a watch brought in with
# such a place (stored as no setter of it takes), are refused with nothing
# changed; a watch on the sheet's last cell is taken and names it.
INTO_WATCHES = [
    ("add", lambda lst, watch, at: lst.add(*at)),
    ("append", lambda lst, watch, at: lst.append(watch)),
    ("insert", lambda lst, watch, at: lst.insert(0, watch)),
    ("extend", lambda lst, watch, at: lst.extend([watch])),
    ("+=", lambda lst, watch, at: lst.__iadd__([watch])),
    ("item store", lambda lst, watch, at: lst.__setitem__(0, watch)),
    ("slice store", lambda lst, watch, at: lst.__setitem__(slice(0, 1), [watch])),
]


@pytest.fixture
def placed(velto, probe, standin):
    """A watch of no list, its row and column stored as given."""
    def place(at):
        watch = velto.CellWatch()
        for prop, value in zip(("Row", "Column"), at):
            assert standin.set_int_property(probe.handle_of(watch), prop, value)
        return watch
    return place


@pytest.mark.parametrize("at", [(-5, 1), (1048576, 0), (2**31 - 1, 0), (0, -1), (0, 16384), (3, 2**31 - 1)], ids=str)
@pytest.mark.parametrize("put", [r[1] for r in INTO_WATCHES], ids=[r[0] for r in INTO_WATCHES])
def test_every_road_into_the_watches_refuses_a_place_off_the_sheet(book, ids, placed, at, put):
    watches = book.worksheets[0].cell_watches
    watches.add(1, 1)
    before = ids(watches)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException.*A cell watch watches a cell of the sheet"):
        put(watches, placed(at), at)
    assert ids(watches) == before and [w.cell_name for w in watches] == ["B2"]


@pytest.mark.parametrize("put", [r[1] for r in INTO_WATCHES], ids=[r[0] for r in INTO_WATCHES])
def test_every_road_into_the_watches_takes_the_last_cell_and_names_it(book, placed, put):
    watches = book.worksheets[0].cell_watches
    watches.add(1, 1)
    put(watches, placed((1048575, 16383)), (1048575, 16383))
    assert (1048575, 16383, "XFD1048576") in [(w.row, w.column, w.cell_name) for w in watches]


# ---- the sheet list ---------------------------------------------------------------------------
def test_a_sheet_of_the_list_is_not_moved_by_append(book):
    book.worksheets.add("B")
    with pytest.raises(RuntimeError, match="stands in its workbook's collection already"):
        book.worksheets.append(book.worksheets[0])
    assert [s.name for s in book.worksheets] == ["Sheet1", "B"]


@pytest.mark.parametrize("remove", [
    lambda sheets: sheets.remove_by_index(0),
    lambda sheets: sheets.remove_by_name("Sheet1"),
    lambda sheets: sheets.__delitem__(0),
    lambda sheets: sheets.pop(0),
    lambda sheets: sheets.__delitem__(slice(0, 2)),
    lambda sheets: sheets.remove(sheets[0]),
], ids=["remove_by_index", "remove_by_name", "del", "pop", "del slice", "remove"])
def test_no_removal_leaves_only_hidden_sheets(book, remove):
    sheets = book.worksheets
    sheets.add("B")
    sheets.add("C")
    sheets[1].is_visible = False
    sheets[2].is_visible = False
    with pytest.raises(RuntimeError, match="A workbook must keep at least one visible sheet"):
        remove(sheets)
    assert [s.name for s in sheets] == ["Sheet1", "B", "C"]
    del sheets[1]  # a hidden one may go
    assert [s.name for s in sheets] == ["Sheet1", "C"]


# A removed sheet is whole but what referred to it reads #REF!: handed back
# by any road it is refused by name, and the workbook stays as it was.
@pytest.mark.parametrize("road", [
    lambda sheets, s: sheets.insert(0, s),
    lambda sheets, s: sheets.append(s),
    lambda sheets, s: sheets.extend([s]),
    lambda sheets, s: sheets.__iadd__([s]),
    lambda sheets, s: sheets.__setitem__(0, s),
    lambda sheets, s: sheets.__setitem__(slice(0, 1), [s]),
], ids=["insert", "append", "extend", "+=", "item store", "slice store"])
def test_a_removed_sheet_handed_back_is_refused_by_name(book, road):
    sheets = book.worksheets
    sheets.add("B")
    sheets[1].vevad.get("A1").put_value(5)
    sheets[0].vevad.get("A1").formula = "=B!A1*2"
    sheets.names.add("Kept")
    sheets.names[0].refers_to = "=B!$A$1"
    removed = sheets.pop()
    shown = lambda: ([s.name for s in sheets], sheets[0].vevad.get("A1").formula, sheets.names[0].refers_to,
                     removed.vevad.get("A1").value)
    before = shown()
    with pytest.raises(RuntimeError, match="a removed sheet cannot be put back"):
        road(sheets, removed)
    assert shown() == before


# ---- searches -------------------------------------------------------------------------------
def dxfs(velto, ws, n):
    styles = ws.workbook.worksheets.dxfs
    return styles, lambda: styles.append(ws.workbook.create_style())


@pytest.mark.parametrize("family", [comments, replies, links, shapes, text_boxes, dxfs, edit_ranges],
                         ids=lambda f: f.__name__)
def test_the_lists_that_hold_their_elements_answer_their_searches(velto, family):
    ws = velto.Workbook().worksheets[0]
    lst, add = family(velto, ws, 1)
    add()
    assert lst.binary_search(lst[0]) == 0  # one element: nothing to compare
    if family is text_boxes:
        ws.shapes.add_rectangle(1, 0, 1, 0, 20, 20)  # not of the view's kind
    family(velto, ws, 2)[1]()
    first, second = lst[0], lst[1]
    assert (lst.index_of(second, 0), lst.index_of(second, 0, 1), lst.last_index_of(second), lst.last_index_of(first, 0)) == (1, -1, 1, 0)
