"""A table's header cells are its columns' names on every road that writes
cells: a write that would give two columns one name, in any case, is refused
with nothing changed (a batch is checked whole before any cell is written),
and one that gives a header cell a new text renames its column as the
table's own put does."""
import random

import pytest

from support.list_roads import PUT_ROADS, STORES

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


# ---- the guards follow the list ---------------------------------------------------------
def header_cells(grid, table):
    return [grid.get(table.start_row, c).value for c in range(table.start_column, table.end_column + 1)]


# Each road takes the table over A1:C3 out of the sheet's list; another
# table over B5:C6 stands beside it.
TAKEN_OUT = {
    "del": lambda L, t: L.__delitem__(0),
    "del slice": lambda L, t: L.__delitem__(slice(0, 1)),
    "pop": lambda L, t: L.pop(0),
    "remove": lambda L, t: L.remove(t),
    "clear": lambda L, t: L.clear(),
    "*= 0": lambda L, t: L.__imul__(0),
    "item store": lambda L, t: L.__setitem__(0, L.pop(1)),
}


@pytest.mark.parametrize("road", list(TAKEN_OUT))
def test_a_table_taken_out_by_any_road_leaves_no_guard_behind(sheet, road):
    grid, L = sheet.vevad, sheet.list_objects
    table = L[L.add(0, 0, 2, 2, True)]
    L.add(4, 1, 5, 2, True)
    TAKEN_OUT[road](L, table)
    again = L[L.add(0, 0, 2, 2, True)]
    with pytest.raises(RuntimeError, match=TAKEN):
        grid.get(0, 1).put_value("column1")
    assert header_cells(grid, again) == names(again) == ["Column1", "Column2", "Column3"]
    grid.get(0, 4).put_value("column1")  # beside it: any text


# A header row whose texts would name two columns alike makes no table, by
# any road that lays one over it: nothing changes, a blank beside them
# included.
@pytest.mark.parametrize("lay, left", [
    (lambda L: L.add(0, 0, 2, 2, True), []),
    (lambda L: L.add("A1", "C3", True), []),
    (lambda L: L[L.add(1, 0, 3, 2, True)].resize(0, 0, 3, 2, True), [(1, ["Column1", "Column2", "Column3"])]),
], ids=["add", "add by names", "resize"])
def test_a_table_over_header_texts_alike_is_refused(sheet, lay, left):
    grid, L = sheet.vevad, sheet.list_objects
    grid.get(0, 0).put_value("a")
    grid.get(0, 1).put_value("A")
    with pytest.raises(RuntimeError, match=TAKEN):
        lay(L)
    assert [grid.get(0, c).value for c in range(3)] == ["a", "A", None]
    assert [(t.start_row, names(t)) for t in L] == left


# While it stood in no list its header cells took any text: put back, it
# names its columns from them as its own put would, or, where two would
# share a name, it is refused with nothing changed.
@pytest.mark.parametrize("road", list(PUT_ROADS))
@pytest.mark.parametrize("written, named", [
    ({1: "Price", 2: None}, ["Column1", "Price", "Column3"]),
    ({1: "x", 2: "X"}, None),
], ids=["renamed and blanked", "two names alike"])
def test_a_table_put_back_guards_its_header_row(sheet, road, written, named):
    grid, L = sheet.vevad, sheet.list_objects
    L.add(0, 0, 2, 2, True)
    L.add(10, 0, 11, 1, True)  # the place an item store takes over
    table = L.pop(0)
    for c, text in written.items():
        grid.get(0, c).put_value(text)
    if named is None:
        before = [t.display_name for t in L], cells(grid)
        with pytest.raises(RuntimeError, match=TAKEN):
            PUT_ROADS[road](L, table)
        assert ([t.display_name for t in L], cells(grid)) == before
        return
    PUT_ROADS[road](L, table)
    assert table in L and len(L) == (1 if road in STORES else 2)
    assert header_cells(grid, table) == names(table) == named
    for c in range(3):
        with pytest.raises(RuntimeError, match=TAKEN):
            grid.get(0, c).put_value(named[(c + 1) % 3].upper())
    assert header_cells(grid, table) == names(table) == named


# ---- a seeded mix of the table roads ------------------------------------------------------
# Tables of two or three columns come and go over a small corner of the
# sheet by every road; after each step every header cell of a listed table
# refuses the name of another of its columns, and the cells beside them
# (where the tables taken out stood among them) take it.
def random_area(rng):
    row, column = rng.randrange(12), rng.randrange(8)
    return row, column, row + rng.randrange(1, 3), column + rng.randrange(1, 3)


def mix_roads(velto, grid, L, out, rng):
    def listed():
        return L[rng.randrange(len(L))]

    def taking(road):
        """The road, with what it takes out kept (a few of them) for putting back."""
        def run():
            before = list(L)
            road()
            out.extend(t for t in before if t not in L)
            del out[:-4]
        return run

    def cut(t):
        grid.move_range(velto.CellArea.create_cell_area(t.start_row, t.start_column, t.end_row, t.end_column),
                        rng.randrange(14), rng.randrange(10))

    return [
        (4, None, lambda: L.add(*random_area(rng), True)),
        (1, L, taking(lambda: L.__delitem__(rng.randrange(len(L))))),
        (1, L, taking(lambda: L.__delitem__(slice(0, rng.randrange(1, 3))))),
        (1, L, taking(lambda: L.pop())),
        (1, L, taking(lambda: L.pop(0))),
        (1, L, taking(lambda: L.remove(listed()))),
        (2, out, lambda: L.insert(rng.randrange(len(L) + 1), out.pop())),
        (2, out, lambda: L.append(out.pop(0))),
        (2, L and out, taking(lambda: L.__setitem__(rng.randrange(len(L)), out.pop()))),
        (2, L, lambda: listed().resize(*random_area(rng), True)),
        (1, L, taking(lambda: listed().convert_to_range())),
        (1, L, lambda: cut(listed())),
        (1, None, lambda: grid.insert_rows(rng.randrange(12), rng.randrange(1, 3), True)),
        (1, None, taking(lambda: grid.delete_rows(rng.randrange(12), rng.randrange(1, 3), True))),
        (1, None, lambda: grid.insert_columns(rng.randrange(8), 1, True)),
        (1, None, taking(lambda: grid.delete_columns(rng.randrange(8), 1, True))),
        (1, None, taking(lambda: L.clear() if rng.random() < 0.2 else None)),
    ]


def check_guards(grid, L, out):
    guarded = set()
    for table in L:
        named = names(table)
        assert header_cells(grid, table) == named
        for k, c in enumerate(range(table.start_column, table.end_column + 1)):
            guarded.add((table.start_row, c))
            if len(named) < 2:
                continue  # its own name, in any case, is free
            with pytest.raises(RuntimeError, match=TAKEN):
                grid.get(table.start_row, c).put_value(named[k - 1].swapcase())
        assert header_cells(grid, table) == named
    beside = {(t.start_row, c) for t in out for c in range(t.start_column, t.end_column + 1)}
    beside |= {(r, c) for t in L for r, c in ((t.start_row, t.end_column + 1), (t.start_row + 1, t.start_column))}
    for r, c in sorted(beside - guarded):
        before = grid.get(r, c).value
        grid.get(r, c).put_value("Column1")
        grid.get(r, c).put_value(before)


def listed_state(grid, L):
    return [(t.display_name, t.start_row, t.start_column, t.end_row, t.end_column, header_cells(grid, t), names(t))
            for t in L]


@pytest.mark.parametrize("seed", [7])
def test_a_mix_of_table_roads_keeps_every_header_row_guarded(velto, sheet, seed):
    rng = random.Random(seed)
    grid, L, out = sheet.vevad, sheet.list_objects, []
    for _ in range(300):
        roads = [(weight, road) for weight, ready, road in mix_roads(velto, grid, L, out, rng) if ready is None or ready]
        road = rng.choices([r for _, r in roads], [w for w, _ in roads])[0]
        before = listed_state(grid, L)
        try:
            road()
        except RuntimeError:
            # an overlap, a cut through a table, a name taken: nothing changed
            assert listed_state(grid, L) == before
        check_guards(grid, L, out)
