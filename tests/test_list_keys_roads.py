"""The keys a spreadsheet keeps unique, on the roads that give one: a second
element under a taken key is refused with nothing changed, and so is a
rename into one; a table's name keeps the rules of a defined name; a
table's columns are a view of the table."""
import pytest

TAKEN = "the key of an element is unique in it"


def pivot_source(ws):
    for r, row in enumerate([["Region", "Sales"], ["N", 1], ["S", 2]]):
        for c, value in enumerate(row):
            ws.vevad.get(r, c).put_value(value)
    return "=Sheet1!$A$1:$B$3"


# Each: the list, and two adds that give the same key.
@pytest.mark.parametrize("make", [
    lambda v, ws: (ws.allow_edit_ranges, lambda: ws.allow_edit_ranges.add("Inputs", 0, 0, 1, 1),
                   lambda: ws.allow_edit_ranges.add("INPUTS", 4, 0, 5, 1)),
    lambda v, ws: (ws.workbook.vba_project.references,
                   lambda: ws.workbook.vba_project.references.add_registered_reference("stdole", "*\\G{00020430}#2.0#0#a.tlb#A"),
                   lambda: ws.workbook.vba_project.references.add_registered_reference("stdole", "*\\G{00020431}#2.0#0#b.tlb#B")),
    lambda v, ws: (ws.horizontal_page_breaks, lambda: ws.horizontal_page_breaks.add(4),
                   lambda: ws.horizontal_page_breaks.add("C5")),
    lambda v, ws: (ws.vertical_page_breaks, lambda: ws.vertical_page_breaks.add(3),
                   lambda: ws.vertical_page_breaks.add(0, 3)),
    lambda v, ws: (ws.cell_watches, lambda: ws.cell_watches.add(1, 1), lambda: ws.cell_watches.add("B2")),
    lambda v, ws: (ws.scenarios, lambda: ws.scenarios.add("Best"), lambda: ws.scenarios.add("best")),
    lambda v, ws: (ws.pivot_tables, lambda: ws.pivot_tables.add(pivot_source(ws), "E1", "P1"),
                   lambda: ws.pivot_tables.add(pivot_source(ws), "E20", "p1")),
    lambda v, ws: (ws.sparkline_groups[ws.sparkline_groups.add(v.charts.SparklineType.LINE, "A1:C1", False,
                                                               v.CellArea.create_cell_area(0, 3, 0, 3))].sparkline_collection,
                   lambda: None, lambda: ws.sparkline_groups[0].sparkline_collection.add("A2:C2", 0, 3)),
], ids=["edit range titles", "VBA reference names", "row breaks", "column breaks", "cell watches", "scenario names",
        "pivot table names", "sparkline cells"])
def test_a_second_element_under_a_taken_key_is_refused(velto, book, ids, make):
    ws = book.worksheets[0]
    lst, first, second = make(velto, ws)
    first()
    before = ids(lst)
    with pytest.raises(RuntimeError, match=TAKEN):
        second()
    assert ids(lst) == before


@pytest.fixture
def ids(probe, standin):
    return lambda lst: [standin.object_id(probe.handle_of(e)) for e in lst]


@pytest.mark.parametrize("make, attr", [
    (lambda v, ws: [ws.allow_edit_ranges.add(t, n, 0, n, 1) for n, t in enumerate(["Inputs", "Totals"])] and ws.allow_edit_ranges,
     "name"),
    (lambda v, ws: [ws.scenarios.add(t) for t in ["Inputs", "Totals"]] and ws.scenarios, "name"),
    (lambda v, ws: [ws.pivot_tables.add(pivot_source(ws), at, t) for at, t in [("E1", "Inputs"), ("E20", "Totals")]]
     and ws.pivot_tables, "name"),
], ids=["edit range", "scenario", "pivot table"])
def test_a_rename_into_a_taken_key_is_refused_and_its_own_in_another_case_is_free(velto, book, make, attr):
    lst = make(velto, book.worksheets[0])
    with pytest.raises(RuntimeError, match=TAKEN):
        setattr(lst[1], attr, "inputs")
    assert [getattr(e, attr) for e in lst] == ["Inputs", "Totals"]
    setattr(lst[1], attr, "TOTALS")
    assert [getattr(e, attr) for e in lst] == ["Inputs", "TOTALS"]


def references_of(book, *names):
    refs = book.vba_project.references
    for n, name in enumerate(names):
        refs.add_registered_reference(name, "*\\G{0002043%d}#2.0#0#%s.tlb#%s" % (n, name, name))
    return refs


# A copy gives the reference its source's name: a project's second
# reference named alike, in any case, from its own list or another's.
@pytest.mark.parametrize("copy, names", [
    (lambda refs, velto: refs[1].copy(refs[0]), None),
    (lambda refs, velto: refs[1].copy(references_of(velto.Workbook(), "STDOLE")[0]), None),
    (lambda refs, velto: refs[0].copy(refs[0]), ["stdole", "other"]),
    (lambda refs, velto: refs[1].copy(references_of(velto.Workbook(), "Office")[0]), ["stdole", "Office"]),
], ids=["a listmate", "another project's, in another case", "onto itself", "under a free name"])
def test_a_reference_copied_onto_another_keeps_the_names_apart(velto, book, copy, names):
    refs = references_of(book, "stdole", "other")
    before = [(r.name, r.libid) for r in refs]
    if names is None:
        with pytest.raises(RuntimeError, match=TAKEN):
            copy(refs, velto)
        assert [(r.name, r.libid) for r in refs] == before
    else:
        copy(refs, velto)
        assert [r.name for r in refs] == names


def test_a_row_break_or_a_watch_moved_onto_another_is_refused(book):
    ws = book.worksheets[0]
    ws.cell_watches.add(1, 1)
    ws.cell_watches.add(2, 1)
    with pytest.raises(RuntimeError, match=TAKEN):
        ws.cell_watches[1].row = 1
    assert [(w.row, w.column) for w in ws.cell_watches] == [(1, 1), (2, 1)]


# ---- tables -----------------------------------------------------------------------
@pytest.fixture
def table(sheet):
    for c, text in enumerate(["Item", "Qty", "Price"]):
        sheet.vevad.get(0, c).put_value(text)
    return sheet.list_objects[sheet.list_objects.add(0, 0, 2, 2, True)]


@pytest.mark.parametrize("name", ["A1", "R1C1", "1Table", "Ta ble", "r", ""])
def test_a_table_name_keeps_the_rules_of_a_defined_name(table, name):
    with pytest.raises(RuntimeError):
        table.display_name = name
    assert table.display_name == "Table1"
    table.display_name = "Sales_2024"
    assert table.display_name == "Sales_2024"


def test_a_column_name_another_column_has_in_any_case_is_refused(sheet, table):
    with pytest.raises(RuntimeError, match=TAKEN):
        table.list_columns[1].name = "item"
    for write in (lambda: table.put_cell_value(0, 2, "QTY"), lambda: sheet.vevad.get(0, 2).put_value("qty"),
                  lambda: setattr(sheet.vevad.get("C1"), "value", "Item")):
        with pytest.raises(RuntimeError, match=TAKEN):
            write()
    assert [c.name for c in table.list_columns] == ["Item", "Qty", "Price"]
    assert [sheet.vevad.get(0, c).value for c in range(3)] == ["Item", "Qty", "Price"]
    table.list_columns[1].name = "QTY"  # its own, in another case
    sheet.vevad.get("C1").put_value("Cost")
    assert [c.name for c in table.list_columns] == ["Item", "QTY", "Cost"]


VIEW = "is a view, which only the engine changes"


@pytest.mark.parametrize("change", [
    lambda cols: cols.clear(),
    lambda cols: cols.pop(),
    lambda cols: cols.__delitem__(0),
    lambda cols: cols.__imul__(2),
    lambda cols: cols.append(cols[0]),
    lambda cols: cols.reverse(),
], ids=["clear", "pop", "del", "*= 2", "append of a twin", "reverse"])
def test_a_tables_columns_change_only_with_the_table(table, change):
    columns = table.list_columns
    with pytest.raises(RuntimeError, match=VIEW):
        change(columns)
    assert [c.name for c in table.list_columns] == ["Item", "Qty", "Price"]
    table.resize(0, 0, 2, 1, True)  # the table's own edit
    assert [c.name for c in table.list_columns] == ["Item", "Qty"]


def test_a_filters_columns_change_only_with_the_filter_members(velto, book):
    auto_filter = book.worksheets[0].auto_filter
    auto_filter.add_filter(2, "x")
    auto_filter.filter_top10(0, True, False, 3)
    shown = lambda: [(c.field_index, c.filter_type.name) for c in auto_filter.filter_columns]
    columns = auto_filter.filter_columns
    for change in (columns.clear, columns.pop, lambda: columns.__delitem__(0), lambda: columns.__imul__(2),
                   lambda: columns.append(columns[0]), columns.reverse):
        with pytest.raises(RuntimeError, match=VIEW):
            change()
        assert shown() == [(0, "TOP10"), (2, "MULTIPLE_FILTERS")]
    auto_filter.remove_filter(2, "x")  # the filter's own edit
    assert shown() == [(0, "TOP10")]


# ---- names in every letter ----------------------------------------------------------
# Each: makes an element named `first` beside another, and gives back the
# attempt that names a second one `second`, and what shows the names.
def _two_tables(ws, first):
    for c, text in enumerate(["Item", "Qty"]):
        ws.vevad.get(0, c).put_value(text)
        ws.vevad.get(0, 3 + c).put_value(text)
    tables = ws.list_objects
    tables[tables.add(0, 0, 1, 1, True)].display_name = first
    tables.add(0, 3, 1, 4, True)
    return tables


def _header_table(ws, first):
    for c, text in enumerate([first, "Qty"]):
        ws.vevad.get(0, c).put_value(text)
    return ws.list_objects[ws.list_objects.add(0, 0, 1, 1, True)]


def _named_road(book, first):
    names = book.worksheets.names
    names.add(first)
    names.add("Other")
    return names


NAME_ROADS = {
    "sheet added": lambda book, first: (
        book.worksheets.add(first),
        lambda second: book.worksheets.add(second),
        lambda: [s.name for s in book.worksheets])[1:],
    "sheet renamed": lambda book, first: (
        book.worksheets.add(first),
        lambda second: setattr(book.worksheets[0], "name", second),
        lambda: [s.name for s in book.worksheets])[1:],
    "defined name added": lambda book, first: (
        _named_road(book, first),
        lambda second: book.worksheets.names.add(second),
        lambda: [n.text for n in book.worksheets.names])[1:],
    "defined name renamed": lambda book, first: (
        _named_road(book, first),
        lambda second: setattr(book.worksheets.names[1], "text", second),
        lambda: [n.text for n in book.worksheets.names])[1:],
    "table renamed": lambda book, first: (
        _two_tables(book.worksheets[0], first),
        lambda second: setattr(book.worksheets[0].list_objects[1], "display_name", second),
        lambda: [t.display_name for t in book.worksheets[0].list_objects])[1:],
    "header cell written": lambda book, first: (
        _header_table(book.worksheets[0], first),
        lambda second: book.worksheets[0].vevad.get(0, 1).put_value(second),
        lambda: [c.name for c in book.worksheets[0].list_objects[0].list_columns])[1:],
    "column renamed": lambda book, first: (
        _header_table(book.worksheets[0], first),
        lambda second: setattr(book.worksheets[0].list_objects[0].list_columns[1], "name", second),
        lambda: [c.name for c in book.worksheets[0].list_objects[0].list_columns])[1:],
}


@pytest.mark.parametrize("road", NAME_ROADS.values(), ids=NAME_ROADS.keys())
@pytest.mark.parametrize("first, second", [("Äpfel", "äpfel"), ("Ωmega", "ωMEGA"), ("Дом", "дом"),
                                           ("Total", "TOTAL")])
def test_a_name_taken_in_another_case_is_refused_in_every_letter(velto, road, first, second):
    book = velto.Workbook()
    attempt, names = road(book, first)
    before = names()
    with pytest.raises(RuntimeError, match="already|unique"):
        attempt(second)
    assert names() == before


# A letter is its simple uppercase mapping: none that makes it two letters
# ("ß"), the one its titlecase gives where the full mapping makes two
# ("ᾀ"), and an upper-case letter is itself (the ohm sign beside omega).
# A surrogate on its own stays as it is beside the letters that fold; the
# halves of a character are that character.
@pytest.mark.parametrize("first, second, taken", [
    ("Maß", "MASS", False), ("ſum", "SUM", True), ("ı", "I", True), ("İ", "i", False), ("ǅ", "ǆ", True),
    ("ᾀ", "ᾈ", True), ("\u2126", "\u03c9", False), ("𐐀x", "𐐨X", True), ("a\ud800", "A\ud800", True),
    ("a\ud800", "a\udc00", False), ("x\U0001F600", "X\ud83d\ude00", True),
], ids=["sharp s", "long s", "dotless i", "dotted I", "dz digraph", "iota subscript", "ohm sign",
        "beyond the first plane", "lone surrogate", "two surrogates", "a character as its halves"])
def test_names_fold_by_each_letters_simple_uppercase(velto, first, second, taken):
    sheets = velto.Workbook().worksheets
    sheets.add(first)
    if taken:
        with pytest.raises(RuntimeError, match="already has a sheet"):
            sheets.add(second)
        assert [s.name for s in sheets][1:] == [first]
    else:
        sheets.add(second)
        assert [s.name for s in sheets][1:] == [first, second]
