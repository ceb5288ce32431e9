"""An edit range and a cell watch stay on the cells they name, by the road a
validation's areas follow: every line insert and delete, cell shift, cut and
paste and blank-line clean-up moves, grows or shrinks them with their cells,
one whose cells all go goes, and a move through part of an edit range is
refused with nothing changed (a shift through part of one is refused with
the rules', in test_rules_stay_on_their_cells.py). A copy of cells leaves
them where they are. A validation over the same cells is the oracle, and so
is the cell whose value was under the watch."""
import pytest

from support.list_roads import PUT_ROADS

LAST_ROW, LAST_COLUMN = 1048575, 16383
RANGE = (3, 3, 4, 4)  # D4:E5
WATCHED = (3, 3)  # D4


def spans(areas):
    return [(a.start_row, a.start_column, a.end_row, a.end_column) for a in areas]


@pytest.fixture
def area(velto):
    return velto.CellArea.create_cell_area


@pytest.fixture
def named(sheet, area):
    """D4:E5 holding their own names, an edit range and a validation over
    them, a watch and a validation on D4: the two validations held, as what
    the range and the watch must end like."""
    for row in range(RANGE[0], RANGE[2] + 1):
        for column in range(RANGE[1], RANGE[3] + 1):
            cell = sheet.vevad.get(row, column)
            cell.put_value(cell.name)
    sheet.allow_edit_ranges.add("ed", *RANGE)
    sheet.cell_watches.add(*WATCHED)
    rules = sheet.validations
    over_range = rules[rules.add(area(*RANGE))]
    over_cell = rules[rules.add(area(*WATCHED, *WATCHED))]
    return over_range, over_cell


def places(sheet):
    """The edit ranges' areas and the watches, as the sheet lists them."""
    return ([spans(r.get_areas()) for r in sheet.allow_edit_ranges],
            [(w.row, w.column, w.cell_name) for w in sheet.cell_watches])


def everything(sheet):
    return [(c.name, c.value) for c in sheet.vevad], places(sheet), [spans(v.areas) for v in sheet.validations]


def cell_named(grid, name):
    return next((c.row, c.column, c.name) for c in grid if c.value == name)


# Each road, and where D4:E5 and D4 end after it (None: the watched cell went).
ROADS = [
    ("insert rows above", lambda v, g, a: g.insert_rows(0, 2), (5, 3, 6, 4), (5, 3)),
    ("insert a row inside", lambda v, g, a: g.insert_rows(4, 1), (3, 3, 5, 4), (3, 3)),
    ("insert rows below", lambda v, g, a: g.insert_rows(5, 3), RANGE, WATCHED),
    ("delete rows above", lambda v, g, a: g.delete_rows(0, 2), (1, 3, 2, 4), (1, 3)),
    ("delete the first row", lambda v, g, a: g.delete_rows(3, 1), (3, 3, 3, 4), None),
    ("delete rows into it", lambda v, g, a: g.delete_rows(1, 3, True), (1, 3, 1, 4), None),
    ("insert columns", lambda v, g, a: g.insert_columns(1, 3), (3, 6, 4, 7), (3, 6)),
    ("insert a column inside", lambda v, g, a: g.insert_columns(4, 1), (3, 3, 4, 5), (3, 3)),
    ("delete columns", lambda v, g, a: g.delete_columns(0, 2, True), (3, 1, 4, 2), (3, 1)),
    ("delete the last column", lambda v, g, a: g.delete_columns(4, 1, True), (3, 3, 4, 3), (3, 3)),
    ("insert down over its width", lambda v, g, a: g.insert_range(a(0, 3, 0, 4), 2, v.ShiftType.DOWN),
     (5, 3, 6, 4), (5, 3)),
    ("insert down, references moved", lambda v, g, a: g.insert_range(a(4, 2, 4, 5), 1, v.ShiftType.DOWN, True),
     (3, 3, 5, 4), (3, 3)),
    ("insert right over its height", lambda v, g, a: g.insert_range(a(3, 0, 4, 1), v.ShiftType.RIGHT),
     (3, 5, 4, 6), (3, 5)),
    ("insert beside its band", lambda v, g, a: g.insert_range(a(0, 5, 9, 5), v.ShiftType.DOWN), RANGE, WATCHED),
    ("delete up over its width", lambda v, g, a: g.delete_range(0, 3, 1, 4, v.ShiftType.UP), (1, 3, 2, 4), (1, 3)),
    ("delete up into it", lambda v, g, a: g.delete_range(2, 3, 3, 4, v.ShiftType.UP), (2, 3, 2, 4), None),
    ("delete left over its height", lambda v, g, a: g.delete_range(3, 0, 4, 2, v.ShiftType.LEFT),
     (3, 0, 4, 1), (3, 0)),
    ("insert whole rows", lambda v, g, a: g.insert_range(a(0, 0, 1, LAST_COLUMN), v.ShiftType.DOWN),
     (5, 3, 6, 4), (5, 3)),
    ("insert whole columns", lambda v, g, a: g.insert_range(a(0, 4, LAST_ROW, 4), v.ShiftType.RIGHT),
     (3, 3, 4, 5), (3, 3)),
    ("delete whole rows", lambda v, g, a: g.delete_range(0, 0, 2, LAST_COLUMN, v.ShiftType.UP), (0, 3, 1, 4), (0, 3)),
    ("delete whole columns", lambda v, g, a: g.delete_range(0, 3, LAST_ROW, 3, v.ShiftType.LEFT),
     (3, 3, 4, 3), None),
    ("clean up blank rows", lambda v, g, a: g.delete_blank_rows(), (0, 3, 1, 4), (0, 3)),
    ("clean up blank columns", lambda v, g, a: g.delete_blank_columns(v.DeleteBlankOptions()), (3, 0, 4, 1), (3, 0)),
    ("cut and paste it", lambda v, g, a: g.move_range(a(*RANGE), 10, 1), (10, 1, 11, 2), (10, 1)),
]


@pytest.mark.parametrize("edit, moved, watched", [r[1:] for r in ROADS], ids=[r[0] for r in ROADS])
def test_an_edit_range_and_a_watch_move_with_their_cells_as_a_validation_does(
        velto, sheet, area, named, edit, moved, watched):
    over_range, over_cell = named
    edit(velto, sheet.vevad, area)
    ranges, watches = places(sheet)
    assert ranges == [[moved]] == [spans(over_range.areas)]
    if watched is None:
        assert watches == [] == spans(over_cell.areas)
        assert len(sheet.validations) == 1
    else:
        assert watches == [cell_named(sheet.vevad, "D4")]
        assert [w[:2] for w in watches] == [watched] == [a[:2] for a in spans(over_cell.areas)]


# A range of two areas loses only the one whose cells all went; a range or
# watch with nothing left goes from its collection, as its validation goes
# from its own, and the watch held by the caller reads where it was.
@pytest.mark.parametrize("delete", [
    lambda v, g: g.delete_rows(3, 2),
    lambda v, g: g.delete_columns(2, 4, True),
    lambda v, g: g.delete_range(3, 3, 4, 4, v.ShiftType.UP),
    lambda v, g: g.delete_range(3, 3, 4, 4, v.ShiftType.LEFT),
    lambda v, g: g.delete_range(3, 0, 4, LAST_COLUMN, v.ShiftType.UP),
], ids=["rows", "columns", "cells up", "cells left", "whole rows"])
def test_an_edit_range_or_watch_whose_cells_all_go_goes(velto, sheet, area, named, delete):
    ranges = sheet.allow_edit_ranges
    ranges[ranges.add("two", 0, 0, 0, 0)].add_area(*RANGE)
    sheet.cell_watches.add(0, 0)
    gone = sheet.cell_watches[0]
    delete(velto, sheet.vevad)
    assert places(sheet) == ([[(0, 0, 0, 0)]], [(0, 0, "A1")])
    assert len(sheet.validations) == 0
    assert (gone.row, gone.column, gone.cell_name) == (3, 3, "D4")


# Every road that takes all the cells of an edit range over F6:G7 (the
# sheet holds A1 and J10, so that the blank lines between are cleaned up),
# and the areas it had when the last of them went: the range leaves its list,
# and a handle still held reads them, as a held watch reads its cell, never
# A1 for nothing.
GONE = (5, 5, 6, 6)
EMPTYING = [
    ("delete rows", lambda v, g, a: g.delete_rows(5, 2, True), GONE),
    ("delete a row twice", lambda v, g, a: (g.delete_row(5), g.delete_row(5)), (5, 5, 5, 6)),
    ("delete columns", lambda v, g, a: g.delete_columns(5, 2, True), GONE),
    ("delete a column twice", lambda v, g, a: (g.delete_column(5), g.delete_column(5)), (5, 5, 6, 5)),
    ("delete cells up", lambda v, g, a: g.delete_range(*GONE, v.ShiftType.UP), GONE),
    ("delete cells left", lambda v, g, a: g.delete_range(*GONE, v.ShiftType.LEFT), GONE),
    ("delete whole rows", lambda v, g, a: g.delete_range(5, 0, 6, LAST_COLUMN, v.ShiftType.UP), GONE),
    ("delete whole columns", lambda v, g, a: g.delete_range(0, 5, LAST_ROW, 6, v.ShiftType.LEFT), GONE),
    ("clean up blank rows", lambda v, g, a: g.delete_blank_rows(), GONE),
    ("clean up blank columns", lambda v, g, a: g.delete_blank_columns(v.DeleteBlankOptions()), GONE),
    ("cut and paste over it", lambda v, g, a: g.move_range(a(0, 0, 1, 1), 5, 5), GONE),
]


@pytest.fixture
def gone(sheet):
    """The held handle of an edit range over F6:G7, and the sheet's ranges."""
    sheet.vevad.get(0, 0).put_value("A1")
    sheet.vevad.get(9, 9).put_value("J10")
    ranges = sheet.allow_edit_ranges
    ranges.add("gone", *GONE)
    return ranges[0], ranges


@pytest.mark.parametrize("empty, last", [r[1:] for r in EMPTYING], ids=[r[0] for r in EMPTYING])
def test_an_edit_range_whose_cells_all_go_reads_the_areas_it_had(velto, sheet, area, gone, empty, last):
    held, ranges = gone
    empty(velto, sheet.vevad, area)
    assert len(ranges) == 0
    assert spans(held.get_areas()) == [last] == spans([held.cell_area])


# Put back by any road, the range is listed on the areas it had: no road
# lists a range on no cells.
@pytest.mark.parametrize("put", PUT_ROADS.values(), ids=PUT_ROADS.keys())
def test_an_edit_range_put_back_after_its_cells_went_is_listed_on_its_areas(sheet, gone, put):
    held, ranges = gone
    sheet.vevad.delete_rows(5, 2, True)
    ranges.add("other", 0, 0, 0, 0)  # what an item store replaces
    put(ranges, held)
    assert {r.name: spans(r.get_areas()) for r in ranges}.get("gone") == [GONE]
    assert all(r.get_areas() for r in ranges)


# A range of no cells, which only the stand-in's own helper makes (no road of
# a script does), is refused by name by every road in, and so is its
# cell_area, rather than read as A1.
@pytest.mark.parametrize("put", PUT_ROADS.values(), ids=PUT_ROADS.keys())
def test_an_edit_range_of_no_cells_is_refused_by_every_road_and_names_no_cell(velto, probe, standin, sheet, put):
    blank = probe.wrap(standin.new_element_list("Zorvex.Velto.ProtectedRangeCollection", 1),
                       velto.ProtectedRangeCollection).pop()
    ranges = sheet.allow_edit_ranges
    ranges.add("other", 0, 0, 0, 0)
    with pytest.raises(RuntimeError, match="InvalidOperationException.*The edit range holds no area of cells"):
        put(ranges, blank)
    assert [(r.name, spans(r.get_areas())) for r in ranges] == [("other", [(0, 0, 0, 0)])]
    with pytest.raises(RuntimeError, match="The edit range holds no area of cells"):
        blank.cell_area


# An insert that pushes a watch past the sheet's last row or column takes it
# from its list, as it takes a validation's cell there: the rule of every
# area kept over cells. Data there would refuse the insert; a watch keeps
# nothing in its cell.
@pytest.mark.parametrize("insert, cell", [
    (lambda g: g.insert_rows(0, 2), (LAST_ROW, 3)),
    (lambda g: g.insert_columns(1, 1), (3, LAST_COLUMN)),
], ids=["rows", "columns"])
def test_a_watch_pushed_off_the_sheet_goes_as_a_validation_there_does(sheet, area, insert, cell):
    sheet.cell_watches.add(*cell)
    held = sheet.cell_watches[0]
    rules = sheet.validations
    rules.add(area(*cell, *cell))
    insert(sheet.vevad)
    assert (len(sheet.cell_watches), len(rules)) == (0, 0)
    assert (held.row, held.column) == cell


@pytest.fixture
def labelled(sheet):
    """A sheet whose cells A1:F10 hold their own names."""
    for row in range(10):
        for column in range(6):
            cell = sheet.vevad.get(row, column)
            cell.put_value(cell.name)
    return sheet


@pytest.fixture
def beside(sheet, area):
    """Beside the edit range over D4:E5, a watch on D8 and a validation over
    D10 and H4."""
    sheet.cell_watches.add(7, 3)
    rule = sheet.validations[sheet.validations.add(area(9, 3, 9, 3))]
    rule.add_area(area(3, 7, 3, 7))
    return sheet


# A cut and paste that would take part of the range, or land on part of it,
# is refused with nothing changed; one that lands on a watch drops it, as it
# drops a validation's cell there.
@pytest.mark.parametrize("source, to, refused", [
    ((3, 3, 3, 3), (20, 20), "split the area D4:E5 of an edit range"),
    ((10, 0, 10, 0), (4, 4), "split the area D4:E5 of an edit range"),
    ((7, 0, 7, 0), (7, 3), None),  # lands on the watched D8
], ids=["takes part of it", "lands on part of it", "lands on a watch"])
def test_a_move_through_part_of_an_edit_range_is_refused_and_one_onto_a_watch_drops_it(velto, sheet, area, labelled, beside, source, to, refused):
    sheet.allow_edit_ranges.add("ed", *RANGE)
    before = everything(sheet)
    move = lambda: sheet.vevad.move_range(area(*source), *to)
    if refused:
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): Moving .* would " + refused):
            move()
        assert everything(sheet) == before
    else:
        move()
        assert places(sheet) == ([[RANGE]], [])


# A block cut and pasted one step over itself, or onto itself, with a watch
# on each of its cells and one beside each of its edges: every watch and the
# edit range are read where they were before any is placed anew, so a watch
# takes the cell another leaves in the same move (the list's key passing
# between them), and the one beside that the block lands on goes.
BESIDE = [(2, 3), (5, 3), (3, 2), (3, 5)]  # D3, D6, C4, F4
IN_BLOCK = [(3, 3), (4, 3), (3, 4), (4, 4)]


@pytest.mark.parametrize("rows, columns, moved, watched", [
    (1, 0, (4, 3, 5, 4), [(2, 3), (3, 2), (3, 5), (4, 3), (4, 4), (5, 3), (5, 4)]),
    (-1, 0, (2, 3, 3, 4), [(2, 3), (2, 4), (3, 2), (3, 3), (3, 4), (3, 5), (5, 3)]),
    (0, 1, (3, 4, 4, 5), [(2, 3), (3, 2), (3, 4), (3, 5), (4, 4), (4, 5), (5, 3)]),
    (0, -1, (3, 2, 4, 3), [(2, 3), (3, 2), (3, 3), (3, 5), (4, 2), (4, 3), (5, 3)]),
    (0, 0, RANGE, sorted(IN_BLOCK + BESIDE)),
], ids=["down", "up", "right", "left", "onto itself"])
def test_a_block_moved_over_itself_reads_its_watches_before_it_places_them(
        velto, sheet, area, rows, columns, moved, watched):
    sheet.allow_edit_ranges.add("ed", *RANGE)
    for cell in IN_BLOCK + BESIDE:
        sheet.cell_watches.add(*cell)
    sheet.vevad.move_range(area(*RANGE), RANGE[0] + rows, RANGE[1] + columns)
    ranges, watches = places(sheet)
    assert ranges == [[moved]]
    assert sorted(watches) == [(r, c, velto.VevadHelper.cell_index_to_name(r, c)) for r, c in watched]


# An edit range or a watch names cells and keeps nothing in them: a copy onto
# them or from them is taken, unlike one over a rule, and leaves both where
# they are.
@pytest.mark.parametrize("copy", [
    lambda g: g.create_range("A1").copy(g.create_range("D4:E5")),
    lambda g: g.create_range("D4").copy(g.create_range("A1")),
    lambda g: g.copy_rows(g, 3, 0, 2),
    lambda g: g.copy_column(g, 0, 3),
], ids=["from them", "onto them", "rows from them", "a column onto them"])
def test_a_copy_from_or_onto_an_edit_range_is_taken_and_leaves_it(sheet, labelled, copy):
    sheet.allow_edit_ranges.add("ed", *RANGE)
    sheet.cell_watches.add(*WATCHED)
    copy(sheet.vevad)
    assert places(sheet) == ([[RANGE]], [(3, 3, "D4")])


def test_a_copied_sheet_keeps_its_own_edit_range_and_watch_that_follow_its_own_cells(book, sheet, named):
    copy = book.worksheets[book.worksheets.add_copy(0)]
    assert places(copy) == places(sheet) == ([[RANGE]], [(3, 3, "D4")])
    copy.vevad.insert_rows(0, 1)
    sheet.vevad.insert_columns(0, 1)
    assert places(copy) == ([[(4, 3, 5, 4)]], [(4, 3, "D5")])
    assert places(sheet) == ([[(3, 4, 4, 5)]], [(3, 4, "E4")])
