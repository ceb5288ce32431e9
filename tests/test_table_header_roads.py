"""A table's header cells are its columns' names on every road that writes
cells: a write that would give two columns one name, in any case, is refused
with nothing changed (a batch is checked whole before any cell is written),
and one that gives a header cell a new text renames its column as the
table's own put does."""
import pytest

TAKEN = "the key of an element is unique in it"


def make_table(sheet):
    """A table over A1:C4 with the columns a, b and c."""
    grid = sheet.vevad
    for c, text in enumerate("abc"):
        grid.get(0, c).put_value(text)
    for r in range(1, 4):
        for c in range(3):
            grid.get(r, c).put_value(r * 10 + c)
    return sheet.list_objects[sheet.list_objects.add(0, 0, 3, 2, True)]


@pytest.fixture
def table(sheet):
    return make_table(sheet)


def fill_sources(grid, texts):
    """Row 10 from A, and E10 on, hold the texts that the copies bring."""
    for c, text in enumerate(texts):
        grid.get(9, 4 + c).put_value(text)  # E10, F10, ...
        grid.get(9, c).put_value(text)  # row 10 from A


def cells(grid):
    return [[grid.get(r, c).value for c in range(8)] for r in range(11)]


def names(table):
    return [column.name for column in table.list_columns]


# Each road writes the texts into the header row from A1 (or, for replace,
# turns the texts' first into their second).
ROADS = {
    "range value": lambda v, wb, g, texts: setattr(g.create_range(0, 0, 1, len(texts)), "value", [list(texts)]),
    "range put_value": lambda v, wb, g, texts: g.create_range(0, 0, 1, 2).put_value(texts[0], False, False),
    "import_array": lambda v, wb, g, texts: g.import_array(list(texts), 0, 0, False),
    "JSON row": lambda v, wb, g, texts: v.utility.JsonUtility.import_data(
        "[[%s]]" % ", ".join('"%s"' % t for t in texts), g, 0, 0, v.utility.JsonLayoutOptions()),
    "JSON titles": lambda v, wb, g, texts: v.utility.JsonUtility.import_data(
        "[{%s}]" % ", ".join('"%s": %d' % (t, i) for i, t in enumerate(texts)), g, 0, 0, v.utility.JsonLayoutOptions()),
    "range copy": lambda v, wb, g, texts: g.create_range(0, 0, 1, len(texts)).copy(g.create_range(9, 4, 1, len(texts))),
    "copy_value": lambda v, wb, g, texts: g.create_range(0, 0, 1, len(texts)).copy_value(g.create_range(9, 4, 1, len(texts))),
    "copy_row": lambda v, wb, g, texts: g.copy_row(g, 9, 0),
}


@pytest.mark.parametrize("road", sorted(ROADS))
@pytest.mark.parametrize("texts", [("x", "X"), ("p", "P"), ("a", "a")], ids=["x X", "p P", "a a"])
def test_a_batch_that_gives_two_columns_one_name_is_refused_with_nothing_changed(velto, book, sheet, table, road, texts):
    if road == "range put_value" and texts[0] != texts[1]:
        pytest.skip("one value goes into every cell")
    if road == "JSON titles" and texts[0] == texts[1]:
        pytest.skip("an object's keys are distinct")
    grid = sheet.vevad
    fill_sources(grid, texts)
    before = cells(grid)
    with pytest.raises(RuntimeError, match=TAKEN):
        ROADS[road](velto, book, grid, texts)
    assert cells(grid) == before
    assert names(table) == ["a", "b", "c"]


# The table stands on the second sheet: the first, which takes the
# replacement, is left as it was too.
@pytest.mark.parametrize("old, new", [("b", "a"), ("b", "C"), ("a", "b")])
def test_a_replace_that_gives_two_columns_one_name_is_refused_in_every_sheet(book, sheet, old, new):
    second = book.worksheets[book.worksheets.add()]
    table = make_table(second)
    sheet.vevad.get("A1").put_value(old)
    with pytest.raises(RuntimeError, match=TAKEN):
        book.replace(old, new)
    assert [second.vevad.get(0, c).value for c in range(3)] == ["a", "b", "c"] == names(table)
    assert sheet.vevad.get("A1").value == old


# A free name written by any road is the column's name, in its cell and in
# what the table keeps: the name the column had is free again at once.
@pytest.mark.parametrize("road", sorted(set(ROADS) - {"range put_value"}))
def test_a_header_written_by_any_road_renames_its_column(velto, book, sheet, table, road):
    grid = sheet.vevad
    fill_sources(grid, ("p", "q"))
    ROADS[road](velto, book, grid, ("p", "q"))
    table.list_columns[2].name = "b"  # B1's old name, freed by the write
    assert [grid.get(0, c).value for c in range(3)] == ["p", "q", "b"] == names(table)


@pytest.mark.parametrize("clear", [
    lambda wb, g: g.clear_contents(0, 1, 0, 1),
    lambda wb, g: g.get("B1").put_value(None),
    lambda wb, g: setattr(g.create_range("A1:B1"), "value", [[None, None]]),
], ids=["clear_contents", "a cell's put_value(None)", "range value of blanks"])
def test_a_blanked_header_takes_the_name_the_tables_put_gives(book, sheet, table, clear):
    clear(book, sheet.vevad)
    shown = [sheet.vevad.get(0, c).value for c in range(3)]
    assert shown == names(table) and shown[1] == "Column2" and shown[2] == "c"


def test_replace_renames_the_columns_it_writes(book, sheet, table):
    assert book.replace("b", "Total") == 1
    table.list_columns[0].name = "b"
    assert [sheet.vevad.get(0, c).value for c in range(3)] == ["b", "Total", "c"] == names(table)


def test_the_guard_follows_the_table(velto, sheet, table):
    grid = sheet.vevad
    grid.insert_rows(0, 2, True)  # the header row is now row 3
    with pytest.raises(RuntimeError, match=TAKEN):
        grid.create_range("A3:B3").value = [["q", "Q"]]
    grid.create_range("A1:B1").value = [["q", "Q"]]  # its old row is the table's no more
    table.convert_to_range()
    grid.create_range("A3:B3").value = [["q", "Q"]]  # a plain range takes any texts
    assert [grid.get(2, c).value for c in range(3)] == ["q", "Q", "c"]


# Deleting the header row makes the table's first data row its header row,
# on every road that deletes it: texts that would give two columns one
# name are refused with nothing changed, free ones name the columns, and a
# blank takes the name the table's put gives.
HEADER_DELETIONS = {
    "delete_row": lambda v, g: g.delete_row(0),
    "delete_rows": lambda v, g: g.delete_rows(0, 1, True),
    "delete_range up": lambda v, g: g.delete_range(0, 0, 0, 2, v.ShiftType.UP),
}


@pytest.mark.parametrize("road", list(HEADER_DELETIONS))
@pytest.mark.parametrize("row, named", [
    (("dup", "DUP", "x"), None),
    (("p", "P", None), None),
    (("p", "q", "r"), ["p", "q", "r"]),
    (("p", None, "b"), ["p", "Column2", "b"]),
], ids=["dup DUP", "p P blank", "free", "a blank and a name the row deleted"])
def test_the_row_that_becomes_the_header_row_names_the_columns(velto, sheet, table, road, row, named):
    grid = sheet.vevad
    for c, text in enumerate(row):
        grid.get(1, c).put_value(text)
    if named is None:
        before = cells(grid)
        with pytest.raises(RuntimeError, match=TAKEN):
            HEADER_DELETIONS[road](velto, grid)
        assert cells(grid) == before and names(table) == ["a", "b", "c"]
        return
    HEADER_DELETIONS[road](velto, grid)
    assert [grid.get(0, c).value for c in range(3)] == named == names(table)
    assert (table.start_row, table.end_row) == (0, 2)
