"""What a user of the workbook, sheet and grid sees answered from the engine:
equal wrappers hash alike, merged areas are listed, references in formulas
move with the cells, the grid, its rows and its ranges enumerate the cells
they hold, bulk writes and reads touch only their cells and a refused one
(a list of rows of another shape than its range among them) changes
nothing, and the members with a plain answer give it. Every test ends with
no handle left."""
import datetime
import gc
import io
import re
import types

import pytest
from support.handles import HandleCount


@pytest.fixture
def book(velto, standin):
    """A workbook with a second sheet; once the test's objects are gone,
    every handle it made must be released."""
    before = HandleCount(standin)
    held = types.SimpleNamespace(book=velto.Workbook())
    held.book.worksheets.add()
    yield held
    held.__dict__.clear()
    gc.collect()
    assert before.made == 0


def sheet(book, index=0):
    return book.book.worksheets.get(index)


def values(grid):
    """The grid's cells as {name: value}, through its own iteration."""
    return {cell.name: cell.value for cell in grid}


# ---- hashing ---------------------------------------------------------------------

# Two ways to reach one .NET object, and a neighbour that is not equal to it.
SAME_OBJECT = {
    "workbook": (lambda b: sheet(b).workbook, lambda b: sheet(b, 1).workbook, None),
    "sheets": (lambda b: b.book.worksheets, lambda b: b.book.worksheets, None),
    "sheet": (lambda b: sheet(b), lambda b: b.book.worksheets.get("Sheet1"), lambda b: sheet(b, 1)),
    "grid": (lambda b: sheet(b).vevad, lambda b: sheet(b).vevad, lambda b: sheet(b, 1).vevad),
    "cell": (lambda b: sheet(b).vevad.get(0, 0), lambda b: sheet(b).vevad.get("A1"), lambda b: sheet(b).vevad.get("B1")),
    "range": (lambda b: sheet(b).vevad.create_range("A1:B2"), lambda b: sheet(b).vevad.create_range(0, 0, 2, 2),
              lambda b: sheet(b).vevad.create_range("A1:B3")),
    "row": (lambda b: sheet(b).vevad.rows[2], lambda b: sheet(b).vevad.get_row(2), lambda b: sheet(b).vevad.rows[3]),
    "column": (lambda b: sheet(b).vevad.columns.get(2), lambda b: sheet(b).vevad.columns.get(2),
               lambda b: sheet(b).vevad.columns.get(3)),
    "rows": (lambda b: sheet(b).vevad.rows, lambda b: sheet(b).vevad.rows, lambda b: sheet(b, 1).vevad.rows),
}


@pytest.mark.parametrize("kind", sorted(SAME_OBJECT))
def test_equal_wrappers_hash_alike_and_meet_in_sets(book, kind):
    first, second, neighbour = SAME_OBJECT[kind]
    a, b = first(book), second(book)
    assert a is not b and a == b
    assert hash(a) == hash(b)
    assert len({a, b}) == 1 and {a: 1}[b] == 1
    if neighbour:
        other = neighbour(book)
        assert other != a and len({a, b, other}) == 2


# What one road to an object sets, another reads back: each read of a sheet
# or a workbook is a new handle of the same .NET object.
@pytest.mark.parametrize("write, read, expected", [
    (lambda b: setattr(sheet(b), "zoom", 50), lambda b: b.book.worksheets.get("Sheet1").zoom, 50),
    (lambda b: setattr(sheet(b, 1).workbook, "ribbon_xml", "<r/>"), lambda b: b.book.ribbon_xml, "<r/>"),
    (lambda b: sheet(b).list_objects.add(0, 0, 1, 1, True), lambda b: len(sheet(b).list_objects), 1),
    (lambda b: setattr(sheet(b).vevad, "preserve_string", True), lambda b: b.book.worksheets[0].vevad.preserve_string,
     True),
], ids=["sheet property", "workbook property", "sheet collection", "grid property"])
def test_what_is_kept_on_a_sheet_or_workbook_reads_back_through_every_handle(book, write, read, expected):
    write(book)
    gc.collect()
    assert read(book) == expected
    assert sheet(book, 1).zoom == 100  # the other sheet keeps its own


# ---- merged areas ------------------------------------------------------------------


def areas(listed):
    return [(a.start_row, a.start_column, a.end_row, a.end_column) for a in listed]


def test_merged_areas_are_listed_as_the_grid_keeps_them(book):
    grid = sheet(book).vevad
    assert areas(grid.get_merged_areas()) == [] and areas(grid.merged_vevad) == []
    grid.merge(1, 0, 2, 2)
    grid.merge(5, 5, 1, 3)
    assert grid.get("A2").is_merged
    assert areas(grid.get_merged_areas()) == [(1, 0, 2, 1), (5, 5, 5, 7)]
    assert areas(grid.merged_vevad) == [(1, 0, 2, 1), (5, 5, 5, 7)]
    grid.un_merge(1, 0, 2, 2)
    assert areas(grid.get_merged_areas()) == [(5, 5, 5, 7)]


# ---- iteration -------------------------------------------------------------------------


def test_the_grid_and_its_rows_iterate_over_what_exists_in_order(book):
    grid = sheet(book).vevad
    assert list(grid) == [] and list(grid.rows) == []
    for name, value in [("C2", "x"), ("A1", 1), ("A2", 2.5), ("B7", True)]:
        grid.get(name).put_value(value)
    assert [c.name for c in grid] == ["A1", "A2", "C2", "B7"]
    assert values(grid) == {"A1": 1, "A2": 2.5, "C2": "x", "B7": True}
    assert [r.index for r in grid.rows] == [0, 1, 6] and grid.rows.count == 3
    # The enumeration holds the cells as they stood when it started.
    cells = iter(grid)
    grid.get("Z9").put_value(9)
    assert [c.name for c in cells] == ["A1", "A2", "C2", "B7"]
    del cells


# Cells the enumerations below walk, with a neighbour outside every range.
ENUMERATED = [("C2", "x"), ("A1", 1), ("A2", 2.5), ("B7", True), ("D2", 4), ("E9", "out")]


def enumerated(book):
    grid = sheet(book).vevad
    for name, value in ENUMERATED:
        grid.get(name).put_value(value)
    return grid


@pytest.mark.parametrize("walk, expected", [
    (lambda g: g.create_range("A2:D7").get_enumerator(), ["A2", "C2", "D2", "B7"]),
    (lambda g: g.create_range(0, 0, 1048576, 16384).get_enumerator(), ["A1", "A2", "C2", "D2", "B7", "E9"]),
    (lambda g: g.create_range("F1:H3").get_enumerator(), []),
    (lambda g: g.rows[1], ["A2", "C2", "D2"]),
    (lambda g: g.get_row(1).get_enumerator(False, False), ["A2", "C2", "D2"]),
    (lambda g: g.rows.get_row_by_index(1).get_enumerator(True, True), ["D2", "C2", "A2"]),
    (lambda g: g.rows[3], []),
], ids=["range", "whole sheet as a range", "empty range", "row", "row enumerator", "row reversed", "empty row"])
def test_ranges_and_rows_enumerate_the_cells_they_hold(book, walk, expected):
    cells = list(walk(enumerated(book)))
    assert [c.name for c in cells] == expected
    assert [c.value for c in cells] == [dict(ENUMERATED)[name] for name in expected]


@pytest.mark.parametrize("walk, expected", [
    (lambda g: g.get_row_enumerator(), [0, 1, 6, 8]),
    (lambda g: g.rows.get_enumerator(False, True), [0, 1, 6, 8]),
    (lambda g: g.rows.get_enumerator(True, False), [8, 6, 1, 0]),
], ids=["grid's row enumerator", "rows", "rows reversed"])
def test_row_enumerators_walk_the_rows_that_hold_data(book, walk, expected):
    rows = list(walk(enumerated(book)))
    assert [r.index for r in rows] == expected
    assert [c.name for c in rows[expected.index(1)]] == ["A2", "C2", "D2"]


def test_removing_a_row_of_the_collection_takes_its_cells_out(book):
    grid = enumerated(book)
    grid.rows.remove_at(1)
    assert [c.name for c in grid] == ["A1", "B7", "E9"] and grid.rows.count == 3
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The row index is off the sheet"):
        grid.rows.remove_at(-1)
    grid.rows.clear()
    assert list(grid) == [] and grid.rows.count == 0


# ---- references in formulas ------------------------------------------------------------


def formulas(grid):
    return {c.name: c.formula for c in grid if c.is_formula}


@pytest.mark.parametrize("edit,moved,other", [
    (lambda g: g.insert_rows(0, 1, True), {"E6": "=C4*3+Sheet2!C3"}, "=Sheet1!C4+C3"),
    (lambda g: g.insert_rows(0, 1, update_reference=False), {"E6": "=C3*3+Sheet2!C3"}, "=Sheet1!C3+C3"),
    (lambda g: g.delete_rows(0, 2, True), {"E3": "=C1*3+Sheet2!C3"}, "=Sheet1!C1+C3"),
    (lambda g: g.delete_row(2, True), {"E4": "=#REF!*3+Sheet2!C3"}, "=Sheet1!#REF!+C3"),
    (lambda g: g.insert_columns(0, 2, True), {"G5": "=E3*3+Sheet2!C3"}, "=Sheet1!E3+C3"),
    (lambda g: g.insert_column(3, True), {"F5": "=C3*3+Sheet2!C3"}, "=Sheet1!C3+C3"),
    (lambda g: g.delete_column(0, True), {"D5": "=B3*3+Sheet2!C3"}, "=Sheet1!B3+C3"),
    (lambda g: g.delete_columns(0, 1, True), {"D5": "=B3*3+Sheet2!C3"}, "=Sheet1!B3+C3"),
], ids=["insert rows", "insert rows without update", "delete rows", "delete the referenced row",
        "insert columns", "insert a column after", "delete a column", "delete columns"])
def test_update_reference_moves_the_references_of_the_workbook(book, edit, moved, other):
    grid, elsewhere = sheet(book).vevad, sheet(book, 1).vevad
    grid.get("C3").put_value(7)
    grid.get("E5").formula = "=C3*3+Sheet2!C3"
    elsewhere.get("A1").formula = "=Sheet1!C3+C3"
    edit(grid)
    assert formulas(grid) == moved
    assert elsewhere.get("A1").formula == other


# Formulas and defined names follow one rule: the forms without the flag
# move both, as a spreadsheet's insert and delete do; with the flag false, or
# options that do not update references (the defaults), both keep their text.
@pytest.mark.parametrize("edit, moved", [
    (lambda v, g: g.insert_rows(1, 2), ("=C7*2", "=Sheet1!$C$7", "=Sheet1!C7")),
    (lambda v, g: g.insert_row(0), ("=C6*2", "=Sheet1!$C$6", "=Sheet1!C6")),
    (lambda v, g: g.delete_rows(0, 1), ("=C4*2", "=Sheet1!$C$4", "=Sheet1!C4")),
    (lambda v, g: g.delete_row(1), ("=C4*2", "=Sheet1!$C$4", "=Sheet1!C4")),
    (lambda v, g: g.insert_columns(0, 2), ("=E5*2", "=Sheet1!$E$5", "=Sheet1!E5")),
    (lambda v, g: g.insert_column(1), ("=D5*2", "=Sheet1!$D$5", "=Sheet1!D5")),
    (lambda v, g: g.delete_column(0), ("=B5*2", "=Sheet1!$B$5", "=Sheet1!B5")),
    (lambda v, g: g.insert_rows(1, 2, False), None),
    (lambda v, g: g.delete_rows(0, 1, False), None),
    (lambda v, g: g.delete_columns(0, 1, False), None),
    (lambda v, g: g.insert_rows(1, 2, v.InsertOptions()), None),
    (lambda v, g: g.insert_rows(1, 2, None), None),
    (lambda v, g: g.insert_rows(1, 2, updating(v.InsertOptions())), ("=C7*2", "=Sheet1!$C$7", "=Sheet1!C7")),
    (lambda v, g: g.insert_range(area(v, "C5"), v.ShiftType.DOWN), ("=C6*2", "=Sheet1!$C$6", "=Sheet1!C6")),
    (lambda v, g: g.insert_range(area(v, "A5:B5"), 3, v.ShiftType.RIGHT), ("=F5*2", "=Sheet1!$F$5", "=Sheet1!F5")),
    (lambda v, g: g.insert_range(area(v, "C1"), 2, v.ShiftType.DOWN, True), ("=C7*2", "=Sheet1!$C$7", "=Sheet1!C7")),
    (lambda v, g: g.insert_range(area(v, "C1"), 2, v.ShiftType.DOWN, False), None),
    (lambda v, g: g.insert_range(area(v, "D5"), v.ShiftType.DOWN), None),  # beside the shifted cells
    (lambda v, g: g.delete_range(0, 2, 1, 2, v.ShiftType.UP), ("=C3*2", "=Sheet1!$C$3", "=Sheet1!C3")),
    (lambda v, g: g.delete_range(4, 0, 4, 0, v.ShiftType.LEFT), ("=B5*2", "=Sheet1!$B$5", "=Sheet1!B5")),
    (lambda v, g: g.delete_range(4, 2, 4, 2, v.ShiftType.UP), ("=#REF!*2", "=Sheet1!#REF!", "=Sheet1!#REF!")),
    (lambda v, g: g.move_range(area(v, "C5"), 7, 3), ("=D8*2", "=Sheet1!$D$8", "=Sheet1!D8")),
    (lambda v, g: g.create_range("B4:C5").move_to(0, 0), ("=B2*2", "=Sheet1!$B$2", "=Sheet1!B2")),
    (lambda v, g: g.move_range(area(v, "A1:B2"), 4, 2), ("=#REF!*2", "=Sheet1!#REF!", "=Sheet1!#REF!")),  # covered
])
def test_formulas_and_names_move_or_stay_together(velto, book, edit, moved):
    grid, elsewhere = sheet(book).vevad, sheet(book, 1).vevad
    grid.get("C5").put_value(7)
    grid.get("Z10").formula = "=C5*2"
    grid.create_range("C5").name = "Five"
    elsewhere.get("A1").formula = "=Sheet1!C5"
    edit(velto, grid)
    formula = next(iter(formulas(grid).values()))
    names = book.book.worksheets.names
    assert (formula, names.get("Five").refers_to, elsewhere.get("A1").formula) == (
        moved or ("=C5*2", "=Sheet1!$C$5", "=Sheet1!C5"))


# Every road that moves cells moves what refers to them: a formula, a
# defined name, the print area, a chart series named by the cell, a
# conditional format's area and a note on C5 all end on the cell the value
# went to; a series named by its own text "C5" keeps it. With references
# asked to stay, the first four keep their text while the area and the
# note, kept by cell position, go with the cell. A copy moves nothing of
# the source. A table reference, which no edit could follow, is refused
# where it is written, so none holds the edit back.
def moving_roads_sheet(velto, book):
    ws = sheet(book)
    grid = ws.vevad
    grid.get("C5").put_value(7)
    grid.get("A10").put_value("x")
    grid.get("Z10").formula = "=C5*2"
    grid.create_range("C5").name = "Five"
    ws.page_setup.print_area = "C5"
    rules = ws.conditional_formattings[ws.conditional_formattings.add()]
    rules.add_area(velto.CellArea.create_cell_area("C5", "C5"))
    ws.comments.add("C5")
    # clear of column B: a clean-up of blank lines keeps the lines the chart covers
    chart = ws.charts.get(ws.charts.add(velto.charts.ChartType.LINE, 40, 6, 50, 11))
    chart.n_series.add("{1,2}", True)
    chart.n_series.add("{3,4}", True)
    chart.n_series[0].name, chart.n_series[1].name = "=Sheet1!C5", "C5"  # the second is named by its own text
    for write in (lambda: setattr(grid.get("Z11"), "formula", "=SUM(Table1[Price])"),
                  lambda: setattr(book.book.worksheets.names.get("Five"), "refers_to", "=Table1[Price]")):
        with pytest.raises(RuntimeError, match="NotSupportedException.*table reference Table1\\[Price\\]"):
            write()
    return ws


def blank_options(velto, update):
    options = velto.DeleteOptions()
    options.update_reference = update
    return options


@pytest.mark.parametrize("move, referred, placed", [
    (lambda v, g: g.insert_rows(1, 2), "C7", "C7"),
    (lambda v, g: g.insert_rows(1, 2, False), "C5", "C7"),
    (lambda v, g: g.insert_row(0), "C6", "C6"),
    (lambda v, g: g.delete_rows(0, 2), "C3", "C3"),
    (lambda v, g: g.delete_row(0, False), "C5", "C4"),
    (lambda v, g: g.insert_columns(0, 1), "D5", "D5"),
    (lambda v, g: g.delete_columns(0, 2, True), "A5", "A5"),
    (lambda v, g: g.delete_column(1), "B5", "B5"),
    (lambda v, g: g.columns.__delitem__(0), "B5", "B5"),
    (lambda v, g: g.insert_range(area(v, "C1"), v.ShiftType.DOWN), "C6", "C6"),
    (lambda v, g: g.insert_range(area(v, "A5:B5"), 3, v.ShiftType.RIGHT), "F5", "F5"),
    (lambda v, g: g.insert_range(area(v, "C1"), 2, v.ShiftType.DOWN, False), "C5", "C7"),
    (lambda v, g: g.delete_range(0, 2, 1, 2, v.ShiftType.UP), "C3", "C3"),
    (lambda v, g: g.delete_range(4, 0, 4, 1, v.ShiftType.LEFT), "A5", "A5"),
    (lambda v, g: g.delete_blank_rows(), "C1", "C1"),
    (lambda v, g: g.delete_blank_rows(blank_options(v, True)), "C1", "C1"),
    (lambda v, g: g.delete_blank_rows(blank_options(v, False)), "C5", "C1"),
    (lambda v, g: g.delete_blank_columns(), "B5", "B5"),
    (lambda v, g: g.delete_blank_columns(blank_options(v, True)), "B5", "B5"),
    (lambda v, g: g.delete_blank_columns(blank_options(v, False)), "C5", "B5"),
    (lambda v, g: g.move_range(area(v, "C5"), 7, 3), "D8", "D8"),
    (lambda v, g: g.create_range("B4:C5").move_to(0, 0), "B2", "B2"),
    (lambda v, g: g.copy_rows(g, 9, 11, 1), "C5", "C5"),
    (lambda v, g: g.copy_columns(g, 25, 27, 1), "C5", "C5"),
    (lambda v, g: g.create_range("Z12").copy(g.create_range("Z10")), "C5", "C5"),
], ids=["insert rows", "insert rows, references kept", "insert a row", "delete rows", "delete a row, references kept",
        "insert columns", "delete columns", "delete a column", "remove a used column", "insert cells down",
        "insert cells right", "insert cells, references kept", "delete cells up", "delete cells left",
        "delete blank rows", "delete blank rows updating", "delete blank rows keeping references",
        "delete blank columns", "delete blank columns updating", "delete blank columns keeping references",
        "move a range", "move a range to", "copy rows", "copy columns", "copy a range"])
def test_every_road_that_moves_cells_moves_what_refers_to_them(velto, book, move, referred, placed):
    ws = moving_roads_sheet(velto, book)
    move(velto, ws.vevad)
    target = velto.CellArea.create_cell_area(placed, placed)
    assert ws.vevad.get(placed).value == 7
    assert next(iter(formulas(ws.vevad).values())) == "=" + referred + "*2"
    assert book.book.worksheets.names.get("Five").refers_to == "=Sheet1!" + re.sub(r"([A-Z]+)(\d+)", r"$\1$\2", referred)
    assert ws.page_setup.print_area == referred
    assert [s.name for s in ws.charts[0].n_series] == ["=Sheet1!" + referred, "C5"]
    assert ws.conditional_formattings[0].get_cell_area(0) == target
    assert [(note.row, note.column) for note in ws.comments] == [(target.start_row, target.start_column)]


def updating(options):
    options.update_reference = True
    return options


def area(velto, address):
    first, _, last = address.partition(":")
    return velto.CellArea.create_cell_area(first, last or first)


# A shift or move whose cells a reference only partly covers is refused: the
# reference would have to split. Nothing changes then.
@pytest.mark.parametrize("edit", [
    lambda v, g: g.insert_range(area(v, "B1"), v.ShiftType.DOWN),
    lambda v, g: g.delete_range(0, 0, 0, 0, v.ShiftType.LEFT),
    lambda v, g: g.move_range(area(v, "B1:B2"), 5, 5),
    lambda v, g: g.move_range(area(v, "D1"), 0, 1),  # onto part of the range
], ids=["insert cells", "delete cells", "move cells", "move over"])
def test_a_shift_that_would_split_a_reference_is_refused(velto, book, edit):
    grid = sheet(book).vevad
    grid.create_range("A1:B2").value = [[1, 2], [3, 4]]
    grid.get("D1").put_value(9)
    grid.get("E5").formula = "=SUM(A1:B2)"
    assert (grid.is_deleting_range_enabled(0, 0, 1, 1), grid.is_deleting_range_enabled(0, 3, 1, 1)) == (False, True)
    with pytest.raises(RuntimeError, match=r"NotSupportedException.*cannot be updated: a (range reaches past|reference covers)"):
        edit(velto, grid)
    assert values(grid) == {"A1": 1, "B1": 2, "D1": 9, "A2": 3, "B2": 4, "E5": None}
    assert formulas(grid) == {"E5": "=SUM(A1:B2)"}


# The forms with options copy lines as the paste type says; a copy option,
# each of which asks for what a copy of lines does not do, is refused.
@pytest.mark.parametrize("copy, expected", [
    (lambda v, g: g.copy_rows(g, 0, 4, 1, v.CopyOptions()), ("=A5*2", 7, 20.0)),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, None, pasting(v, "ALL")), ("=A5*2", 7, 20.0)),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, v.CopyOptions(), pasting(v, "VALUES")), ("", 7, 15.0)),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, v.CopyOptions(), pasting(v, "FORMULAS")), ("=A5*2", 7, 15.0)),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, v.CopyOptions(), pasting(v, "ROW_HEIGHTS")), ("", None, 20.0)),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, copying(v, "copy_names")), "CopyOptions.CopyNames"),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, copying(v, "refer_to_destination_sheet")), "CopyOptions.ReferToDestinationSheet"),
    (lambda v, g: g.copy_rows(g, 0, 4, 1, None, pasting(v, "COMMENTS")), "PasteType 6"),
])
def test_lines_copied_with_options_take_what_they_say(velto, book, copy, expected):
    grid = sheet(book).vevad
    grid.get("B1").set_formula("=A1*2", 7)
    grid.set_row_height(0, 20.0)
    if isinstance(expected, str):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): Vevad\.CopyRows: .*" + expected):
            copy(velto, grid)
        assert values(grid) == {"B1": 7}
        return
    copy(velto, grid)
    assert (grid.get("B5").formula, grid.get("B5").value, grid.get_row_height(4)) == expected


def test_columns_copied_with_paste_options_take_what_they_say(velto, book):
    grid = sheet(book).vevad
    grid.get("B1").set_formula("=A1*2", 7)
    grid.copy_columns(grid, 1, 4, 1, pasting(velto, "FORMULAS"))
    grid.copy_columns(grid, 1, 6, 1, None)
    assert (grid.get("E1").formula, grid.get("G1").formula) == ("=D1*2", "=F1*2")


def pasting(velto, paste_type):
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType[paste_type]
    return options


def copying(velto, setting):
    options = velto.CopyOptions()
    setattr(options, setting, True)
    return options


# A copied formula reads from its new place: relative rows and columns go
# with the copy, absolute ones stay, and one pushed off the sheet is #REF!.
@pytest.mark.parametrize("copy, cell, formula", [
    (lambda g, o: g.create_range("B5").copy(g.create_range("B1")), "B5", "=A5*2+$A$1+A$1+$A5"),
    (lambda g, o: g.create_range("D3:E4").copy(g.create_range("B1:C2")), "D3", "=C3*2+$A$1+C$1+$A3"),
    (lambda g, o: g.create_range("B5").copy_data(g.create_range("B1")), "B5", "=A5*2+$A$1+A$1+$A5"),
    (lambda g, o: g.get("C2").copy(g.get("B1")), "C2", "=B2*2+$A$1+B$1+$A2"),
    (lambda g, o: g.copy_rows(g, 0, 20, 1), "B21", "=A21*2+$A$1+A$1+$A21"),
    (lambda g, o: g.copy_row(g, 0, 3), "B4", "=A4*2+$A$1+A$1+$A4"),
    (lambda g, o: g.copy_columns(g, 1, 3, 1), "D1", "=C1*2+$A$1+C$1+$A1"),
    (lambda g, o: g.copy_column(g, 1, 2), "C1", "=B1*2+$A$1+B$1+$A1"),
    (lambda g, o: o.copy_rows(g, 0, 2, 1), "Sheet2!B3", "=A3*2+$A$1+A$1+$A3"),
    (lambda g, o: o.get("B1").copy(g.get("C1")), "Sheet2!B1", "=C1+Sheet2!A1"),
    (lambda g, o: g.create_range("A1").copy(g.create_range("B1")), "A1", "=#REF!*2+$A$1+#REF!+$A1"),
    (lambda g, o: g.create_range("XFD1").copy(g.create_range("C1")), "XFD1", "=#REF!+Sheet2!XFC1"),
], ids=["range", "range block", "copy data", "cell", "rows", "row", "columns", "column", "rows to another sheet",
        "cell to another sheet", "off the sheet's left", "off the sheet's right"])
def test_copied_formulas_move_their_relative_references(book, copy, cell, formula):
    grid, other = sheet(book).vevad, sheet(book, 1).vevad
    grid.get("B1").formula = "=A1*2+$A$1+A$1+$A1"
    grid.get("C1").formula = "=D1+Sheet2!B1"
    copy(grid, other)
    where, _, name = cell.rpartition("!")
    target = other if where else grid
    assert target.get(name).formula == formula
    assert grid.get("B1").formula == "=A1*2+$A$1+A$1+$A1"


def test_inserted_rows_take_the_format_the_options_say(velto, book):
    grid = sheet(book).vevad
    copy = velto.CopyFormatType
    for row, bold in ((0, True), (1, False)):
        style = grid.get(row, 0).get_style()
        style.font.is_bold = bold
        style.number = 10 + row
        grid.get(row, 0).set_style(style)
    for at, fmt, number in ((1, copy.SAME_AS_ABOVE, 10), (1, copy.SAME_AS_BELOW, 11), (1, copy.CLEAR, 0)):
        options = velto.InsertOptions()
        options.copy_format_type = fmt
        grid.insert_rows(at, 5, options)
        assert [grid.get(at + i, 0).get_style().number for i in range(5)] == [number] * 5, fmt
        grid.delete_rows(at, 5)
    assert grid.get(2, 0).get_style().number == 0  # nothing below the rows that were set
    grid.insert_rows(0, 1, velto.InsertOptions())  # no row above the first
    assert [grid.get(i, 0).get_style().number for i in range(3)] == [0, 10, 11]


# Counts, indexes and offsets far beyond the sheet are refused before any
# arithmetic is made of them, with another sheet's formula and a link in
# place to be moved: nothing changes, and none of them overflows on its way.
M = 2**31 - 1


@pytest.mark.parametrize("road", [
    lambda v, s: s.vevad.delete_rows(30, M, True),
    lambda v, s: s.vevad.delete_columns(3, M, True),
    lambda v, s: s.vevad.insert_rows(0, M, True),
    lambda v, s: s.vevad.insert_range(area(v, "A1"), M, v.ShiftType.DOWN, True),
    lambda v, s: s.vevad.move_range(v.CellArea.create_cell_area(0, 0, 50, 3), M, 0),
    lambda v, s: s.vevad.move_range(v.CellArea.create_cell_area(0, 0, 50, 3), -M, 0),
    lambda v, s: s.vevad.create_range("A1:B2").move_to(M, M),
    lambda v, s: s.vevad.insert_range(v.CellArea.create_cell_area(0, 0, M, 2), v.ShiftType.DOWN),
    lambda v, s: s.vevad.copy_rows(s.vevad, M, 5, 2),
    lambda v, s: s.vevad.copy_columns(s.vevad, 2, M, 2),
    lambda v, s: s.hyperlinks.add(M, M, M, M, "x"),
    lambda v, s: s.hyperlinks.add(0, 0, M, M, "x"),
    lambda v, s: s.hyperlinks.add("A1", M, 1, "x"),
], ids=["delete rows", "delete columns", "insert rows", "insert cells", "move a range down", "move a range up",
        "move a range to", "insert an area", "copy rows", "copy columns", "add a link", "add a wide link",
        "add a link by name"])
def test_counts_beyond_the_sheet_are_refused_and_change_nothing(velto, book, road):
    ws, elsewhere = sheet(book), sheet(book, 1)
    ws.vevad.get("A40").put_value(7)
    ws.vevad.get("B3").formula = "=A40+D1"
    elsewhere.vevad.get("A1").formula = "=Sheet1!A40+Sheet1!D1"
    ws.hyperlinks.add("C3", "C3", "https://example.org", None, None)
    with pytest.raises(RuntimeError, match=r"Argument(OutOfRange)?Exception"):
        road(velto, ws)
    assert values(ws.vevad) == {"B3": None, "A40": 7}
    assert (ws.vevad.get("B3").formula, elsewhere.vevad.get("A1").formula) == ("=A40+D1", "=Sheet1!A40+Sheet1!D1")
    assert [h.area.start_row for h in ws.hyperlinks] == [2]


def test_a_reference_that_cannot_move_refuses_the_edit_and_changes_nothing(velto, book):
    grid, elsewhere = sheet(book).vevad, sheet(book, 1).vevad
    grid.get("C3").put_value(7)
    grid.get("E5").formula = "=C3*3"
    elsewhere.get("A1").formula = "=Sheet1!C3+SUM(Sheet1:Sheet2!A1)"
    with pytest.raises(RuntimeError, match=r"System\.NotSupportedException.*cannot be updated"):
        grid.insert_rows(0, 1, True)
    assert values(grid) == {"C3": 7, "E5": None}
    assert formulas(grid) == {"E5": "=C3*3"}
    assert elsewhere.get("A1").formula == "=Sheet1!C3+SUM(Sheet1:Sheet2!A1)"


# ---- bulk writes and reads ----------------------------------------------------------------


def test_bulk_writes_replace_only_their_cells_and_reads_see_only_the_range(book):
    grid = sheet(book).vevad
    grid.get("A1").formula = "=B1"
    for column in range(6):
        grid.get(1, column).put_value(column)
    grid.import_object_array([10, None, "z"], 1, 1, False)
    assert [grid.get(1, c).value for c in range(6)] == [0, 10, None, "z", 4, 5]
    grid.import_object_array(["v", 2.5], 0, 0, True)  # over the formula cell
    assert formulas(grid) == {} and grid.get("A2").value == 2.5
    grid.create_range("D1:E3").value = [[1, 2], [3, None], ["x", "y"]]
    assert grid.create_range("C2:D3").value == [[None, 3], [None, "x"]]
    assert grid.create_range("E2").value is None
    grid.create_range("F1:F2").value = ["a", ("b",)]  # a value that is no list is a row of one
    assert grid.create_range("F1:F2").value == [["a"], ["b"]]


@pytest.mark.parametrize("write", [
    lambda g: g.import_object_array([1, 2, 3], 1048574, 0, True),
    lambda g: g.import_object_array([1, 2, 3], 0, 16382, False),
    lambda g: g.import_object_array([1, object(), 3], 0, 0, False),
    lambda g: g.create_range("A1:B2").__setattr__("value", [[1, 2], [3, object()]]),
], ids=["column past the last row", "row past the last column", "an element of no cell type", "a bad element in a row"])
def test_a_refused_bulk_write_leaves_the_grid_as_it_was(book, write):
    grid = sheet(book).vevad
    grid.get("A1").put_value("kept")
    grid.get(1048575, 0).put_value("last")
    with pytest.raises((RuntimeError, TypeError)):
        write(grid)
    assert values(grid) == {"A1": "kept", "A1048576": "last"}


@pytest.mark.parametrize("rows, problem", [
    ([[1, 2, 3, 4]] * 4, "it has 4 rows"),
    ([[1, 2, 3]] * 2, "it has 2 rows"),
    ([], "it has 0 rows"),
    ([[1, 2, 3], [1, 2], [1, 2, 3]], "its row 1 has 2 values"),
    ([[1, 2, 3], [1, 2, 3], [1, 2, 3, 4]], "its row 2 has 4 values"),
    ([1, 2, 3], "its row 0 has 1 value"),
], ids=["larger", "fewer rows", "empty", "short row", "long row", "flat list"])
def test_a_range_value_of_another_shape_is_refused_and_writes_nothing(book, rows, problem):
    grid = sheet(book).vevad
    grid.create_range("A1:C3").value = [["a", "b", "c"], ["d", "e", "f"], ["g", "h", "i"]]
    before = values(grid)
    with pytest.raises(RuntimeError, match=r"System\.ArgumentException\): The list of rows does not fit the range "
                                           r"A1:C3 of 3 rows and 3 columns: " + problem + r"\. \(Parameter 'value'\)$"):
        grid.create_range("A1:C3").value = rows
    assert values(grid) == before


# ---- plain answers ----------------------------------------------------------------------------


@pytest.mark.parametrize("args,expected", [
    (("Plain name",), "Plain name"),
    (("a:b/c?d*e[f]g\\h",), "a_b_c_d_e_f_g_h"),
    (("'quoted'",), "_quoted_"),
    (("it's",), "it's"),
    (("x" * 40,), "x" * 31),
    (("é" * 40,), "é" * 31),
    (("a/b", "-"), "a-b"),
])
def test_create_safe_sheet_name_makes_a_name_every_sheet_accepts(velto, book, args, expected):
    name = velto.VevadHelper.create_safe_sheet_name(*args)
    assert name == expected
    sheet(book, 1).name = name  # the engine takes it


@pytest.mark.parametrize("args", [("",), ("a", "/")])
def test_create_safe_sheet_name_refuses_what_it_cannot_make_safe(velto, args):
    with pytest.raises(RuntimeError, match=r"System\.ArgumentException"):
        velto.VevadHelper.create_safe_sheet_name(*args)


@pytest.mark.parametrize("value,shown", [
    (7, "7"), (2.5, "2.5"), (True, "TRUE"), ("text", "text"), (None, ""),
    (__import__("datetime").datetime(2024, 3, 5, 6, 7, 8), "2024-03-05 06:07:08"),
])
def test_display_string_value_shows_the_value_in_the_general_format(book, value, shown):
    cell = sheet(book).vevad.get("B2")
    cell.put_value(value)
    assert cell.display_string_value == shown == cell.string_value


# ---- clearing formats, blank lines, the last data row, formulas to values -----------------


def styled_sheet(book):
    """A1:C3 filled with numbers and given a bold style; the grid."""
    ws = sheet(book)
    grid = ws.vevad
    for r in range(3):
        for c in range(3):
            grid.get(r, c).put_value(r * 10 + c)
    style = book.book.create_style()
    style.font.is_bold = True
    grid.create_range("A1:C3").set_style(style)
    return grid


@pytest.mark.parametrize("clear", [
    lambda g, v: g.clear_formats(v.CellArea.create_cell_area(0, 0, 1, 1)),
    lambda g, v: g.clear_formats(0, 0, 1, 1),
], ids=["area", "indexes"])
def test_clear_formats_gives_the_area_its_default_style_back_and_keeps_values(book, velto, clear):
    grid = styled_sheet(book)
    clear(grid, velto)
    assert [[grid.get(r, c).value for c in range(3)] for r in range(3)] == [[0, 1, 2], [10, 11, 12], [20, 21, 22]]
    plain = {(r, c) for r in range(3) for c in range(3) if not grid.get(r, c).is_style_set}
    assert plain == {(0, 0), (0, 1), (1, 0), (1, 1)}
    assert grid.get(2, 2).get_style().font.is_bold and not grid.get(0, 0).get_style().font.is_bold


def blank_lines_grid(book):
    """Values at A1, C1, A3 and D4 (row 2 and column B blank), and a formula
    in D4 that names C1."""
    grid = sheet(book).vevad
    grid.get(0, 0).put_value("a")
    grid.get(0, 2).put_value("c")
    grid.get(2, 0).put_value(3)
    grid.get(3, 3).formula = "=C1"
    return grid


@pytest.mark.parametrize("delete, options, kept, formula", [
    (lambda g, o: g.delete_blank_rows(), None, {"A1": "a", "C1": "c", "A2": 3, "D3": None}, "=C1"),
    (lambda g, o: g.delete_blank_rows(o), True, {"A1": "a", "C1": "c", "A2": 3, "D3": None}, "=C1"),
    (lambda g, o: g.delete_blank_columns(), None, {"A1": "a", "B1": "c", "A3": 3, "C4": None}, "=B1"),
    (lambda g, o: g.delete_blank_columns(o), True, {"A1": "a", "B1": "c", "A3": 3, "C4": None}, "=B1"),
    (lambda g, o: g.delete_blank_columns(o), False, {"A1": "a", "B1": "c", "A3": 3, "C4": None}, "=C1"),
], ids=["rows", "rows with options", "columns", "columns updating references", "columns keeping references"])
def test_deleting_blank_lines_closes_the_gaps_as_a_delete_does(book, velto, delete, options, kept, formula):
    grid = blank_lines_grid(book)
    given = None
    if options is not None:
        given = velto.DeleteOptions()
        given.update_reference = options
    delete(grid, given)
    assert values(grid) == kept
    last = [name for name, value in kept.items() if value is None][0]
    assert grid.get(last).formula == formula


def test_deleting_blank_rows_with_blank_options(book, velto):
    grid = sheet(book).vevad
    grid.get(0, 0).put_value("a")
    grid.get(1, 0).put_value("")
    grid.get(2, 0).put_value("b")
    options = velto.DeleteBlankOptions()
    grid.delete_blank_rows(options)
    assert values(grid) == {"A1": "a", "A2": "", "A3": "b"}
    options.empty_string_as_blank = True
    grid.delete_blank_rows(options)
    assert values(grid) == {"A1": "a", "A2": "b"}
    options.start_index = 1
    with pytest.raises(RuntimeError, match="NotSupportedException.*DeleteBlankOptions.StartIndex"):
        grid.delete_blank_rows(options)
    assert values(grid) == {"A1": "a", "A2": "b"}


def test_the_last_data_row_of_a_column_is_its_index(book):
    grid = sheet(book).vevad
    for r in range(5):
        grid.get(r, 0).put_value(r)
    grid.get(8, 2).put_value("x")
    assert [grid.get_last_data_row(c) for c in range(4)] == [4, -1, 8, -1]


def test_remove_formulas_keeps_the_values_the_cells_hold_or_refuses(book):
    grid = sheet(book).vevad
    grid.get(0, 0).put_value(2)
    grid.get(0, 1).set_formula("=A1*3", 6)
    grid.remove_formulas()
    assert (grid.get(0, 1).value, grid.get(0, 1).is_formula, grid.get(0, 1).formula) == (6, False, "")
    grid.get(1, 1).set_formula("=A1*4", 8)
    grid.get(2, 1).formula = "=A1*5"  # never given a value: nothing to keep
    with pytest.raises(RuntimeError, match="NotSupportedException.*B3 holds no value"):
        grid.remove_formulas()
    assert (grid.get(1, 1).formula, grid.get(2, 1).formula) == ("=A1*4", "=A1*5")


# ---- what a sheet shows: visibility and zoom ------------------------------------------------
@pytest.mark.parametrize("hide", [
    lambda s, v: setattr(s, "is_visible", False),
    lambda s, v: setattr(s, "visibility_type", v.VisibilityType.HIDDEN),
    lambda s, v: setattr(s, "visibility_type", v.VisibilityType.VERY_HIDDEN),
], ids=["is_visible", "hidden", "very hidden"])
def test_the_last_visible_sheet_cannot_be_hidden(velto, book, hide):
    first, second = sheet(book), sheet(book, 1)
    hide(first, velto)  # another stays visible
    assert not first.is_visible
    with pytest.raises(RuntimeError, match=r"InvalidOperationException.*at least one visible sheet"):
        hide(second, velto)
    assert second.is_visible and second.visibility_type == velto.VisibilityType.VISIBLE
    first.is_visible = True
    hide(second, velto)
    assert not second.is_visible and first.is_visible


@pytest.mark.parametrize("zoom, kept", [(10, True), (400, True), (75, True), (9, False), (401, False),
                                        (5000, False), (0, False), (-100, False)])
def test_a_sheet_zooms_from_10_to_400_per_cent(book, zoom, kept):
    ws = sheet(book)
    assert ws.zoom == 100  # until set
    if kept:
        ws.zoom = zoom
    else:
        with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException.*%d" % zoom):
            ws.zoom = zoom
    assert ws.zoom == (zoom if kept else 100)


# ---- text converted as a spreadsheet converts it, and the date systems ----------------------
CONVERTED = [
    ("1,234", "IS_NUMERIC", 1234),
    ("-1,234.5", "IS_NUMERIC", -1234.5),
    ("12%", "IS_NUMERIC", 0.12),
    ("2023-03-15", "IS_DATE_TIME", datetime.datetime(2023, 3, 15)),
    ("3/15/2023 12:30", "IS_DATE_TIME", datetime.datetime(2023, 3, 15, 12, 30)),
    ("15-Mar-2023", "IS_DATE_TIME", datetime.datetime(2023, 3, 15)),
    ("12:30", "IS_DATE_TIME", datetime.datetime(1899, 12, 31, 12, 30)),  # on serial 0
    ("12,34", "IS_STRING", "12,34"),
    ("(100)", "IS_NUMERIC", -100),
    ("($1,000.5)", "IS_NUMERIC", -1000.5),
    ("(12%)", "IS_NUMERIC", -0.12),
    ("(-5)", "IS_STRING", "(-5)"),
    ("$1,234.50", "IS_NUMERIC", 1234.5),
    ("-$5", "IS_NUMERIC", -5),
    ("5 $", "IS_NUMERIC", 5),
    ("$", "IS_STRING", "$"),
    ("31 Jan 2024", "IS_DATE_TIME", datetime.datetime(2024, 1, 31)),
    ("Jan 31, 2024", "IS_DATE_TIME", datetime.datetime(2024, 1, 31)),
    ("January 31, 2024", "IS_DATE_TIME", datetime.datetime(2024, 1, 31)),
    ("31 January 2024", "IS_DATE_TIME", datetime.datetime(2024, 1, 31)),
    ("31-jan-24", "IS_DATE_TIME", datetime.datetime(2024, 1, 31)),
    ("Jan 31 2024 12:30", "IS_DATE_TIME", datetime.datetime(2024, 1, 31, 12, 30)),
    ("March 2024", "IS_DATE_TIME", datetime.datetime(2024, 3, 1)),
    ("Mar 202", "IS_STRING", "Mar 202"),
    ("31 Feb 2024", "IS_STRING", "31 Feb 2024"),
    ("31 Janu 2024", "IS_STRING", "31 Janu 2024"),
    ("31 Jan-2024", "IS_STRING", "31 Jan-2024"),
    # The 29 February 1900 the 1900 system counts: no date-time holds it, so the cell keeps its serial.
    ("1900-02-29", "IS_NUMERIC", 60.0),
    ("2/29/1900 6:00", "IS_NUMERIC", 60.25),
    ("2/29/1901", "IS_STRING", "2/29/1901"),
    ("1899-12-31", "IS_STRING", "1899-12-31"),  # before the system's first day
    ("1900-01-01", "IS_DATE_TIME", datetime.datetime(1900, 1, 1)),
    # Hours past a day are a duration of that many days; a mixed fraction is its number.
    ("25:00", "IS_NUMERIC", 25 / 24),
    ("24:00", "IS_NUMERIC", 1.0),
    ("100:30:15", "IS_NUMERIC", (100 * 3600 + 30 * 60 + 15) / 86400),
    ("25:00 PM", "IS_STRING", "25:00 PM"),
    ("25:60", "IS_STRING", "25:60"),
    ("1 1/2", "IS_NUMERIC", 1.5),
    ("-3 5/16", "IS_NUMERIC", -3.3125),
    ("1 3/2", "IS_STRING", "1 3/2"),
    ("1 1/0", "IS_STRING", "1 1/0"),
    ("1  1/2", "IS_STRING", "1  1/2"),
]


@pytest.mark.parametrize("text, kind, value", CONVERTED, ids=[t for t, _, _ in CONVERTED])
def test_converted_text_becomes_what_a_spreadsheet_makes_of_it(velto, book, text, kind, value):
    grid = sheet(book).vevad
    cell = grid.get("A1")
    cell.put_value(text, True)
    grid.create_range("B1:B2").put_value(text, True, False)
    for got in (cell, grid.get("B2")):
        assert (got.type.name, got.value) == (kind, value)
    assert grid.get("C1").type.name == "IS_NULL"
    cell.put_value(text, False)
    assert cell.value == text


# With the style flag, the cell takes the built-in format that shows what was typed.
STYLED = [
    ("12%", 9, "12%"),
    ("12.5%", 10, "12.50%"),
    ("1/31/2024", 14, "1/31/2024"),
    ("31 Jan 2024", 15, "31-Jan-24"),
    ("1/31/2024 12:30", 22, "1/31/2024 12:30"),
    ("12:30", 20, "12:30"),
    ("12:30:15", 21, "12:30:15"),
    ("2/29/1900", 14, "2/29/1900"),
    ("29-Feb-1900", 15, "29-Feb-00"),
    ("25:00", 46, "25:00:00"),
    ("1,234", 0, "1234"),
    ("text", 0, "text"),
]


@pytest.mark.parametrize("text, number, shown", STYLED, ids=[t for t, _, _ in STYLED])
def test_the_style_flag_gives_a_converted_value_its_format(velto, book, text, number, shown):
    grid = sheet(book).vevad
    cell = grid.get("A1")
    cell.put_value(text, True, True)
    grid.create_range("B1:C1").put_value(text, True, True)
    for got in (cell, grid.get("B1"), grid.get("C1")):
        assert (got.get_style().number, got.string_value) == (number, shown)
    # Without the flag, or without conversion, the format stays.
    for converted, styled in ((True, False), (False, True)):
        other = grid.get("D1")
        other.put_value(text, converted, styled)
        assert other.get_style().number == 0


# A mixed fraction takes the fraction format of its denominator's digits;
# the engine does not render fractions, so showing the cell says so.
@pytest.mark.parametrize("text, value, number", [("1 1/2", 1.5, 12), ("3 5/16", 3.3125, 13)])
def test_the_style_flag_gives_a_mixed_fraction_its_fraction_format(book, text, value, number):
    cell = sheet(book).vevad.get("A1")
    cell.put_value(text, True, True)
    assert (cell.value, cell.get_style().number) == (value, number)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The engine does not render the number format "
                                           r"'# \?+/\?+': fractions are not rendered"):
        cell.string_value


# Quotes keep a delimiter inside a field; they do not keep the field from converting.
def test_a_text_load_converts_its_fields_as_a_cell_does(velto):
    data = b'12%,"1,234.5",3/15/2023,12:30,1,"(100)","$1,234.50","31 Jan 2024",""\r\n'
    grid = velto.Workbook(io.BytesIO(data)).worksheets[0].vevad
    assert [grid.get(0, c).value for c in range(9)] == [
        0.12, 1234.5, datetime.datetime(2023, 3, 15), datetime.datetime(1899, 12, 31, 12, 30), 1, -100, 1234.5,
        datetime.datetime(2024, 1, 31), ""]
    options = velto.TxtLoadOptions()
    options.convert_numeric_data = False
    grid = velto.Workbook(io.BytesIO(data), options).worksheets[0].vevad
    assert [grid.get(0, c).value for c in (0, 1, 2, 7)] == [
        "12%", "1,234.5", datetime.datetime(2023, 3, 15), datetime.datetime(2024, 1, 31)]
    options.convert_date_time_data = False
    grid = velto.Workbook(io.BytesIO(data), options).worksheets[0].vevad
    assert [grid.get(0, c).value for c in (1, 2, 7)] == ["1,234.5", "3/15/2023", "31 Jan 2024"]


# The forms a spreadsheet converts beyond plain numbers and dates, by every
# road that converts text: each reads a field as a cell's put_value does.
TEXT_FORMS = ["2/29/1900", "25:00", "1 1/2", "1899-12-31"]
FORMS_READ = [60.0, 25 / 24, 1.5, "1899-12-31"]
FORM_ROADS = {
    "put_value": lambda velto, grid: [grid.get(0, c).put_value(t, True) for c, t in enumerate(TEXT_FORMS)],
    "range put_value": lambda velto, grid: [grid.create_range(0, c, 1, 1).put_value(t, True, False)
                                            for c, t in enumerate(TEXT_FORMS)],
    "json import": lambda velto, grid: velto.utility.JsonUtility.import_data(
        "[[%s]]" % ", ".join('"%s"' % t for t in TEXT_FORMS), grid, 0, 0, json_converting(velto)),
}


def json_converting(velto):
    layout = velto.utility.JsonLayoutOptions()
    layout.convert_numeric_or_date = True
    return layout


@pytest.mark.parametrize("road", FORM_ROADS)
@pytest.mark.parametrize("date1904", [False, True])
def test_every_converting_road_reads_the_spreadsheet_s_text_forms(velto, book, road, date1904):
    book.book.settings.date1904 = date1904
    grid = sheet(book).vevad
    FORM_ROADS[road](velto, grid)
    read = ["2/29/1900"] + FORMS_READ[1:] if date1904 else FORMS_READ  # the 1904 system has no 1900
    assert [grid.get(0, c).value for c in range(len(TEXT_FORMS))] == read


@pytest.mark.parametrize("delimiter", [",", "\t"])
def test_a_text_load_reads_the_text_forms_and_sorts_them_by_its_options(velto, delimiter):
    data = (delimiter.join(TEXT_FORMS) + "\r\n").encode()
    grid = velto.Workbook(io.BytesIO(data)).worksheets[0].vevad
    assert [grid.get(0, c).value for c in range(4)] == FORMS_READ
    # Hours and the leap day are dates and times; the fraction is a number.
    options = velto.TxtLoadOptions()
    options.separator = delimiter
    options.convert_numeric_data = False
    grid = velto.Workbook(io.BytesIO(data), options).worksheets[0].vevad
    assert [grid.get(0, c).value for c in range(3)] == [60.0, 25 / 24, "1 1/2"]
    options.convert_numeric_data, options.convert_date_time_data = True, False
    grid = velto.Workbook(io.BytesIO(data), options).worksheets[0].vevad
    assert [grid.get(0, c).value for c in range(3)] == ["2/29/1900", "25:00", 1.5]


# The serial a date stores in each system, and the date it reads back from that serial.
SERIALS = [
    (False, datetime.datetime(1900, 1, 1), 1.0),
    (False, datetime.datetime(1900, 2, 28, 12), 59.5),
    (False, datetime.datetime(1900, 3, 1), 61.0),  # 60 is the 29 February 1900 that never was
    (False, datetime.datetime(2023, 3, 15), 45000.0),
    (True, datetime.datetime(1904, 1, 1), 0.0),
    (True, datetime.datetime(1904, 1, 2, 6), 1.25),
    (True, datetime.datetime(2023, 3, 15), 43538.0),
]


@pytest.mark.parametrize("date1904, moment, serial", SERIALS)
def test_dates_store_and_read_the_serials_of_the_workbook_s_date_system(velto, book, date1904, moment, serial):
    book.book.settings.date1904 = date1904
    cell = sheet(book).vevad.get("A1")
    cell.put_value(moment)
    assert (cell.double_value, cell.int_value, cell.date_time_value) == (serial, int(serial), moment)
    cell.put_value(serial)
    assert cell.date_time_value == moment
    helper = velto.VevadHelper
    assert helper.get_double_from_date_time(moment, date1904) == serial
    assert helper.get_date_time_from_double(serial, date1904) == moment


def test_a_date_keeps_its_day_when_the_date_system_changes_and_a_time_stands_on_its_serial_0(velto, book):
    cell = sheet(book).vevad.get("A1")
    cell.put_value(datetime.datetime(2023, 3, 15))
    settings = book.book.settings
    settings.date1904 = True
    assert (cell.date_time_value, cell.double_value) == (datetime.datetime(2023, 3, 15), 43538.0)
    cell.put_value("12:30", True)
    assert (cell.value, cell.double_value) == (datetime.datetime(1904, 1, 1, 12, 30), 12.5 / 24)
    other = sheet(book, 1).vevad.get("A1")  # every sheet of the workbook
    other.put_value(1.0)
    assert other.date_time_value == datetime.datetime(1904, 1, 2)
    elsewhere = velto.Workbook().worksheets[0].vevad.get("A1")  # another workbook keeps the 1900 system
    elsewhere.put_value(1.0)
    assert elsewhere.date_time_value == datetime.datetime(1900, 1, 1)
    with pytest.raises(RuntimeError,
                       match=r"ArgumentException\): The serial number 60 is 29 February 1900, a day the 1900 date"):
        velto.VevadHelper.get_date_time_from_double(60.0, False)
    settings.date1904 = False
    other.put_value(60.0)
    with pytest.raises(RuntimeError, match="29 February 1900"):
        other.date_time_value
    assert other.double_value == 60.0



# A switch keeps every date's day, so a day the 1904 system has no serial
# for refuses the switch to it, wherever it stands, with nothing changed; a
# switch back, and one with every date from 1904 on, go through.
@pytest.mark.parametrize("held, refused", [
    (datetime.datetime(1902, 5, 5), "1902-05-05"),
    (datetime.datetime(1903, 12, 31, 23, 59, 59), "1903-12-31"),
    (datetime.time(6, 30), "1899-12-31"),  # a time alone stands on the 1900 system's day zero
    (datetime.datetime(1904, 1, 1), None),
])
def test_a_switch_to_the_1904_system_is_refused_while_a_cell_holds_a_day_it_has_no_serial_for(book, held, refused):
    settings = book.book.settings
    cell = sheet(book, 1).vevad.get("C3")
    cell.put_value(held)
    if refused is None:
        settings.date1904 = True
        assert (cell.date_time_value, cell.double_value, settings.date1904) == (held, 0.0, True)
        return
    kept = cell.double_value
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The date %s is before 1904-01-01, "
                                           r"the first day of the 1904 date system" % refused):
        settings.date1904 = True
    assert (settings.date1904, cell.double_value) == (False, kept)


def shown_as(cell, code, value):
    style = cell.get_style()
    style.custom = code
    cell.set_style(style)
    cell.put_value(value)
    return cell.string_value


# What a number format shows of a serial or a date in each system: the
# formatter counts days from the workbook's day zero, as the typed reads do.
SHOWN_DATES = [
    (True, "yyyy-mm-dd", 43860, "2024-01-31"),
    (True, "yyyy-mm-dd", 0, "1904-01-01"),
    (True, "yyyy-mm-dd h:mm", datetime.datetime(2024, 1, 31, 6, 30), "2024-01-31 6:30"),
    (True, "dddd d mmmm yyyy", 1.5, "Saturday 2 January 1904"),
    (False, "yyyy-mm-dd", 43860, "2020-01-30"),
    (False, "m/d/yyyy", 59, "2/28/1900"),
    (False, "m/d/yyyy", 60, "2/29/1900"),  # the day the 1900 system counts and no date-time holds
    (False, "dddd d mmm yyyy h:mm", 60.75, "Wednesday 29 Feb 1900 18:00"),
    (False, "m/d/yyyy", 61, "3/1/1900"),
    # Day 0 of January 1900, and the weekdays the 1900 system counts before
    # March 1900 from a Sunday on serial 1, where the calendar had a Monday.
    (False, "yyyy-mm-dd", 0, "1900-01-00"),
    (False, "yyyy-mm-dd h:mm", datetime.time(6, 30), "1900-01-00 6:30"),
    (False, "dddd", 1, "Sunday"),
    (False, "dddd yyyy-mm-dd", datetime.datetime(1900, 1, 1), "Sunday 1900-01-01"),
    (False, "ddd", 59, "Tue"),
    (False, "dddd", 61, "Thursday"),
    (False, "dddd", 45000, "Wednesday"),
    (True, "dddd", 0, "Friday"),
    (True, "dddd yyyy-mm-dd", datetime.datetime(2024, 1, 31), "Wednesday 2024-01-31"),
]


@pytest.mark.parametrize("date1904, code, value, shown", SHOWN_DATES)
def test_a_number_format_shows_dates_in_the_workbook_s_date_system(book, date1904, code, value, shown):
    book.book.settings.date1904 = date1904
    assert shown_as(sheet(book, 1).vevad.get("B2"), code, value) == shown


def test_the_date_system_is_the_workbook_s_own_and_goes_with_its_copy(velto, book):
    settings = book.book.settings
    settings.date1904 = True
    assert book.book.settings.date1904 is True and settings.date1904 is True
    copy = velto.Workbook()
    copy.copy(book.book)
    cell = copy.worksheets[0].vevad.get("A1")
    cell.put_value(0)
    assert (copy.settings.date1904, cell.date_time_value) == (True, datetime.datetime(1904, 1, 1))


# Every road that puts a date into cells refuses one before the system's day
# zero and leaves the cells as they were; the day zero itself is taken.
DATE_ROADS = {
    "put_value": lambda grid, moment: grid.get("A1").put_value(moment),
    "value": lambda grid, moment: setattr(grid.get("A1"), "value", moment),
    "range value": lambda grid, moment: setattr(grid.create_range("A1:B1"), "value", [[moment, 1]]),
    "import_object_array": lambda grid, moment: grid.import_object_array([moment], 0, 0, True),
}


@pytest.mark.parametrize("road", DATE_ROADS)
@pytest.mark.parametrize("date1904, first", [(True, datetime.datetime(1904, 1, 1)),
                                             (False, datetime.datetime(1899, 12, 31))])
def test_a_date_before_the_first_day_of_the_date_system_is_refused(book, road, date1904, first):
    book.book.settings.date1904 = date1904
    grid = sheet(book).vevad
    grid.get("A1").put_value(5)
    before = first - datetime.timedelta(days=1)
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The date %s is before %s, the first day "
                       r"of the %s date system" % (before.date(), first.date(), 1904 if date1904 else 1900)):
        DATE_ROADS[road](grid, before)
    assert (grid.get("A1").value, grid.get("B1").value) == (5, None)
    DATE_ROADS[road](grid, first)
    assert (grid.get("A1").date_time_value, grid.get("A1").double_value) == (first, 0.0)


@pytest.mark.parametrize("date1904, text, kept", [
    (True, "1903-12-31", True), (True, "31-Dec-1903", True), (True, "1904-01-01", False), (True, "2/29/1900", True),
    (False, "1899-12-30", True), (False, "12/31/1899", True), (False, "1899-12-31", True), (False, "1/1/1900", False),
])
def test_converted_text_of_a_date_the_system_cannot_hold_stays_text(book, date1904, text, kept):
    book.book.settings.date1904 = date1904
    grid = sheet(book).vevad
    grid.get("A1").put_value(text, True)
    grid.create_range("B1:B2").put_value(text, True, False)
    for cell in (grid.get("A1"), grid.get("B2")):
        assert (cell.value == text) is kept and cell.type.name == ("IS_STRING" if kept else "IS_DATE_TIME")


def test_a_text_load_keeps_a_date_before_1900_as_text(velto):
    grid = velto.Workbook(io.BytesIO(b"1850-01-01,1900-01-01\r\n")).worksheets[0].vevad
    assert [grid.get(0, c).value for c in range(2)] == ["1850-01-01", datetime.datetime(1900, 1, 1)]


@pytest.mark.parametrize("road", [lambda target, source: target.worksheets[0].copy(source.worksheets[0]),
                                  lambda target, source: target.combine(source)], ids=["sheet copy", "combine"])
def test_a_copy_into_the_1904_system_refuses_a_date_it_cannot_hold(velto, road):
    source, target = velto.Workbook(), velto.Workbook()
    target.settings.date1904 = True
    target.worksheets[0].vevad.get("A1").put_value(7)
    source.worksheets[0].vevad.get("A2").put_value(datetime.datetime(1903, 6, 1))
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The date 1903-06-01 is before 1904-01-01"):
        road(target, source)
    assert (len(target.worksheets), target.worksheets[0].vevad.get("A1").value) == (1, 7)
    source.worksheets[0].vevad.get("A2").put_value(datetime.datetime(1904, 6, 1))
    road(target, source)
    assert target.worksheets[-1].vevad.get("A2").date_time_value == datetime.datetime(1904, 6, 1)


def test_a_serial_before_the_1904_system_reads_as_no_date(velto, book):
    book.book.settings.date1904 = True
    cell = sheet(book).vevad.get("A1")
    cell.put_value(-1.0)
    with pytest.raises(RuntimeError, match=r"ArgumentException\): The number -1.000000 is no valid date serial"):
        cell.date_time_value
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The date 1903-12-31 is before 1904-01-01"):
        velto.VevadHelper.get_double_from_date_time(datetime.datetime(1903, 12, 31), True)


@pytest.mark.parametrize("date1904, day_zero", [(False, datetime.datetime(1899, 12, 31)),
                                                (True, datetime.datetime(1904, 1, 1))])
def test_a_time_of_day_is_the_fraction_of_a_day_on_the_system_s_day_zero(velto, book, date1904, day_zero):
    book.book.settings.date1904 = date1904
    cell = sheet(book).vevad.get("A1")
    moment = datetime.time(12, 30, 45)
    fraction = (12 * 3600 + 30 * 60 + 45) / 86400
    cell.put_value(moment)
    assert cell.double_value == pytest.approx(fraction, abs=1e-12) and cell.int_value == 0
    assert cell.date_time_value == datetime.datetime.combine(day_zero.date(), moment)
    assert shown_as(cell, "h:mm:ss", moment) == "12:30:45"
    assert velto.VevadHelper.get_double_from_date_time(moment, date1904) == pytest.approx(fraction, abs=1e-12)


# A time typed alone stands on the system's day zero, and every view of the
# cell names that day as a date format shows its serial: 1900-01-00 in the
# 1900 system, where the .NET value of serial 0 is 1899-12-31. Its number is
# the time's fraction of a day, exactly.
@pytest.mark.parametrize("date1904, value_day, shown_day", [
    (False, datetime.date(1899, 12, 31), "1900-01-00"),
    (True, datetime.date(1904, 1, 1), "1904-01-01"),
], ids=["1900", "1904"])
@pytest.mark.parametrize("typed, hour, minute", [("18:00", 18, 0), ("6:30 PM", 18, 30), ("0:15", 0, 15)])
def test_a_time_typed_alone_names_one_day_in_every_view(velto, book, date1904, value_day, shown_day, typed, hour,
                                                         minute):
    book.book.settings.date1904 = date1904
    cell = sheet(book).vevad.get("A1")
    cell.put_value(typed, True)
    shown = "%s %02d:%02d:00" % (shown_day, hour, minute)
    assert cell.value == datetime.datetime.combine(value_day, datetime.time(hour, minute))
    assert cell.double_value == (hour * 60 + minute) / 1440
    assert cell.string_value == cell.get_string_value(velto.CellValueFormatStrategy.NONE) == shown
    for save_format, end in ((velto.SaveFormat.CSV, "\r\n"), (velto.SaveFormat.TSV, "\r\n")):
        saved = io.BytesIO()
        book.book.save(saved, save_format)
        assert saved.getvalue().decode() == shown + end
    style = cell.get_style()
    style.custom = "yyyy-mm-dd hh:mm:ss"
    cell.set_style(style)
    assert cell.string_value == shown


# ---- formulas that do not read as a whole -----------------------------------------------------
FORMULA_ROADS = {
    "formula": lambda cell, text: setattr(cell, "formula", text),
    "formula_local": lambda cell, text: setattr(cell, "formula_local", text),
    "set_formula with its value": lambda cell, text: cell.set_formula(text, 3),
}


@pytest.mark.parametrize("road", list(FORMULA_ROADS))
@pytest.mark.parametrize("text, fault", [
    ("=SUM(A1:A3", "a parenthesis is not closed"),
    ("=SUM(A1))", "a closing parenthesis has no opening one"),
    ('=CONCAT("a', "a text's quote is not closed"),
    ("='My sheet!A1", "a sheet name's quote is not closed"),
])
def test_a_formula_that_does_not_read_as_a_whole_is_refused_and_the_cell_kept(book, road, text, fault):
    cell = sheet(book).vevad.get("B2")
    cell.set_formula("=A1", 2)
    message = r"^Proxy error\(Zorvex.Velto.VevadException\): Invalid formula %s in cell B2: %s\.$" % (
        re.escape(text), re.escape(fault))
    with pytest.raises(RuntimeError, match=message):
        FORMULA_ROADS[road](cell, text)
    assert (cell.formula, cell.value) == ("=A1", 2)


# A table reference, which a cell refuses, stays text as well.
def test_a_loaded_field_that_does_not_read_as_a_formula_stays_text(velto):
    options = velto.TxtLoadOptions()
    options.has_formula = True
    grid = velto.Workbook(io.BytesIO(b'=SUM(A1,"=(",=(1,=A1*2,=SUM(T[x])\r\n'), options).worksheets[0].vevad
    assert [(grid.get(0, c).formula, grid.get(0, c).value) for c in range(5)] == [
        ("", "=SUM(A1"), ("", "=("), ("", "=(1"), ("=A1*2", None), ("", "=SUM(T[x])")]
