"""A sheet's notes and hyperlinks seen from its cells and ranges: a cell's
comment is the one its sheet's collection holds for it, a range adds its
links to the sheet's list, and both move with the cells when rows, columns or
cell ranges are inserted, deleted or moved, as the areas of its validations,
conditional formats and tables and its charts' data references do."""
import re

import pytest

from support.refcounts import steady


def area_of(link):
    a = link.area
    return (a.start_row, a.start_column, a.end_row, a.end_column)


# ---- a cell's comment ---------------------------------------------------------------------------
def test_a_cell_shows_the_comment_its_sheet_holds_for_it(velto, sheet):
    grid = sheet.vevad
    assert grid.get("C3").comment is None  # no comment until one is added
    at = sheet.comments.add("C3")
    sheet.comments[at].note = "hi"
    note = grid.get(2, 2).comment
    assert type(note) is velto.Comment and note.note == "hi" and (note.row, note.column) == (2, 2)
    note.note = "changed from the cell"
    assert sheet.comments.get(2, 2).note == "changed from the cell" and grid.get("C3").comment == sheet.comments[0]
    assert grid.get("C4").comment is None and grid.get("D3").comment is None
    sheet.comments.remove_at("C3")
    assert grid.get("C3").comment is None


def test_clearing_the_comments_of_a_sheet(velto, book):
    book.worksheets.add()
    first, second = book.worksheets.get(0), book.worksheets.get(1)
    first.comments.add("A1")
    second.comments.add("A1")
    first.clear_comments()
    assert len(first.comments) == 0 and first.vevad.get("A1").comment is None
    assert second.vevad.get("A1").comment is not None  # each sheet its own notes


def test_clearing_a_grid_takes_its_comments_and_links(velto, book):
    book.worksheets.add()
    first, second = book.worksheets.get(0), book.worksheets.get(1)
    for sheet in (first, second):
        sheet.comments.add("B2")
        sheet.hyperlinks.add("C3", 1, 1, "https://example.org")
        sheet.vevad.get("A1").value = 1
    first.vevad.clear()
    assert (len(first.comments), len(first.hyperlinks), first.vevad.get("B2").comment) == (0, 0, None)
    assert len(first.vevad.create_range("A1:D4").hyperlinks) == 0 and first.vevad.get("A1").value is None
    assert (len(second.comments), len(second.hyperlinks)) == (1, 1)  # each sheet its own
    first.comments.add("B2")
    assert first.vevad.get("B2").comment is not None


# ---- moving with the cells ------------------------------------------------------------------
# A comment on C3 (row 2, column 2), and where each edit leaves it (None: gone with its cells).
@pytest.mark.parametrize("edit, place", [
    (lambda v, g: g.insert_rows(0, 2), (4, 2)),
    (lambda v, g: g.insert_rows(3, 1), (2, 2)),
    (lambda v, g: g.delete_rows(0, 2), (0, 2)),
    (lambda v, g: g.delete_rows(2, 1), None),
    (lambda v, g: g.delete_row(1, True), (1, 2)),
    (lambda v, g: g.insert_columns(0, 1), (2, 3)),
    (lambda v, g: g.insert_column(2), (2, 3)),
    (lambda v, g: g.delete_columns(1, 1, False), (2, 1)),
    (lambda v, g: g.delete_column(2), None),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 2, 0, 2), v.ShiftType.DOWN), (3, 2)),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 3, 0, 3), v.ShiftType.DOWN), (2, 2)),
    (lambda v, g: g.delete_range(1, 0, 1, 5, v.ShiftType.UP), (1, 2)),
    (lambda v, g: g.delete_range(2, 2, 2, 2, v.ShiftType.LEFT), None),
])
def test_comments_move_with_their_cells(velto, sheet, edit, place):
    sheet.comments.add("C3")
    sheet.comments[0].note = "kept"
    edit(velto, sheet.vevad)
    if place is None:
        assert len(sheet.comments) == 0 and sheet.vevad.get("C3").comment is None
        return
    assert len(sheet.comments) == 1 and (sheet.comments[0].row, sheet.comments[0].column) == place
    assert sheet.vevad.get(*place).comment.note == "kept" and sheet.comments.get(*place).note == "kept"
    if place != (2, 2):
        assert sheet.vevad.get("C3").comment is None


def test_a_reply_thread_moves_with_its_comment(velto, sheet):
    assert sheet.comments.add_threaded_comment(1, 1, "first", None) == 0
    sheet.vevad.insert_rows(0, 3)
    thread = sheet.vevad.get(4, 1).comment.threaded_comments
    assert [(r.row, r.column, r.notes) for r in thread] == [(4, 1, "first")]


# A link over B2:C3 (rows 1 to 2, columns 1 to 2), and its area after each edit.
@pytest.mark.parametrize("edit, area", [
    (lambda v, g: g.insert_rows(0, 1), (2, 1, 3, 2)),
    (lambda v, g: g.insert_rows(2, 2), (1, 1, 4, 2)),  # inside: the link grows
    (lambda v, g: g.delete_rows(2, 5), (1, 1, 1, 2)),  # partly deleted: it shrinks
    (lambda v, g: g.delete_rows(1, 2), None),
    (lambda v, g: g.insert_columns(1, 1, True), (1, 2, 2, 3)),
    (lambda v, g: g.delete_columns(0, 1, True), (1, 0, 2, 1)),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 1, 0, 2), v.ShiftType.DOWN), (2, 1, 3, 2)),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 1, 0, 1), v.ShiftType.DOWN), (1, 1, 2, 2)),
])
def test_hyperlinks_move_with_their_cells(velto, sheet, edit, area):
    sheet.hyperlinks.add("B2", "C3", "https://example.org", "text", None)
    edit(velto, sheet.vevad)
    if area is None:
        assert len(sheet.hyperlinks) == 0 and len(sheet.vevad.create_range("A1:F9").hyperlinks) == 0
        return
    assert [area_of(h) for h in sheet.hyperlinks] == [area]
    covered = sheet.vevad.create_range(area[0], area[1], 1, 1).hyperlinks
    assert [h.address for h in covered] == ["https://example.org"]


# A note or link on the sheet's last row or column would be pushed off it
# by an insert before it: the insert is refused, as it is for a value there,
# and nothing moves. An insert after it, or beside it in a band, is taken.
LAST_ROW, LAST_COLUMN = 1048575, 16383


@pytest.mark.parametrize("place, edit, refused", [
    ((LAST_ROW, 2), lambda v, g: g.insert_rows(0, 1), True),
    ((LAST_ROW, 2), lambda v, g: g.insert_row(LAST_ROW), True),
    ((LAST_ROW, 2), lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 2, 0, 2), v.ShiftType.DOWN), True),
    ((LAST_ROW, 2), lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 3, 0, 3), v.ShiftType.DOWN), False),
    ((2, LAST_COLUMN), lambda v, g: g.insert_columns(0, 2), True),
    ((2, LAST_COLUMN), lambda v, g: g.insert_range(v.CellArea.create_cell_area(2, 0, 2, 0), v.ShiftType.RIGHT), True),
    ((LAST_ROW - 1, 2), lambda v, g: g.insert_rows(0, 1), False),
], ids=["rows", "a row at the last", "cells down", "cells down beside", "columns", "cells right", "one row to spare"])
@pytest.mark.parametrize("kind", ["note", "link"])
def test_an_insert_that_would_push_a_note_or_link_off_the_sheet_is_refused(velto, sheet, place, edit, refused, kind):
    row, column = place
    sheet.vevad.get(5, 5).put_value(1)
    if kind == "note":
        sheet.comments.add(row, column)
        kept = lambda: [(n.row, n.column) for n in sheet.comments]
    else:
        sheet.hyperlinks.add(row, column, 1, 1, "https://example.org")
        kept = lambda: [area_of(h)[:2] for h in sheet.hyperlinks]
    if not refused:
        edit(velto, sheet.vevad)
        assert len(kept()) == 1
        return
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): Inserting .* would push the " + kind):
        edit(velto, sheet.vevad)
    assert kept() == [place] and sheet.vevad.get(5, 5).value == 1


# What else a sheet keeps over B2:D4 (rows 1 to 3, columns 1 to 3): each kind made there, and read back as
# its areas, or None once it is gone with its cells.
def boxed(a):
    return (a.start_row, a.start_column, a.end_row, a.end_column)


def make_validation(velto, sheet, area):
    rules = sheet.validations
    rules.add(area)
    return lambda: [boxed(a) for a in rules[0].areas] if len(rules) else None


def make_format(velto, sheet, area):
    formats = sheet.conditional_formattings
    formats.add()
    formats[0].add_area(area)
    return lambda: [boxed(formats[0].get_cell_area(i)) for i in range(formats[0].range_count)] if len(formats) else None


def make_table(velto, sheet, area):
    sheet.list_objects.add(area.start_row, area.start_column, area.end_row, area.end_column, True)

    def read():
        if not len(sheet.list_objects):
            return None
        t = sheet.list_objects[0]
        assert len(t.list_columns) == t.end_column - t.start_column + 1
        return [(t.start_row, t.start_column, t.end_row, t.end_column)]
    return read


def make_series(velto, sheet, area):
    chart = sheet.charts.get(sheet.charts.add(velto.charts.ChartType.LINE, 10, 0, 20, 5))
    chart.n_series.add("=Sheet1!$B$2:$D$4", True)  # a series per column

    def read():
        kept = [s.values for s in chart.n_series if s.values != "=Sheet1!#REF!"]
        if not kept:
            return None
        cells = [re.fullmatch(r"=Sheet1!\$([A-Z])\$(\d+):\$([A-Z])\$(\d+)", text).groups() for text in kept]
        return [(int(cells[0][1]) - 1, ord(cells[0][0]) - 65, int(cells[-1][3]) - 1, ord(cells[-1][2]) - 65)]
    return read


@pytest.mark.parametrize("make", [make_validation, make_format, make_table, make_series])
@pytest.mark.parametrize("edit, area", [
    (lambda v, g: g.insert_rows(0, 2), (3, 1, 5, 3)),
    (lambda v, g: g.insert_rows(2, 2), (1, 1, 5, 3)),  # inside: the area grows
    (lambda v, g: g.insert_rows(6, 2), (1, 1, 3, 3)),  # below: it stays
    (lambda v, g: g.delete_rows(2, 5), (1, 1, 1, 3)),  # partly deleted: it shrinks
    (lambda v, g: g.delete_rows(0, 1), (0, 1, 2, 3)),
    (lambda v, g: g.delete_rows(1, 3), None),
    (lambda v, g: g.insert_columns(1, 1, True), (1, 2, 3, 4)),
    (lambda v, g: g.insert_columns(2, 2, True), (1, 1, 3, 5)),
    (lambda v, g: g.delete_columns(2, 1, True), (1, 1, 3, 2)),
    (lambda v, g: g.delete_columns(0, 9, True), None),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 1, 0, 3), v.ShiftType.DOWN), (2, 1, 4, 3)),
    (lambda v, g: g.delete_range(0, 0, 0, 5, v.ShiftType.UP), (0, 1, 2, 3)),
])
def test_areas_kept_beside_the_cells_move_with_them(velto, sheet, make, edit, area):
    read = make(velto, sheet, velto.CellArea.create_cell_area(1, 1, 3, 3))
    edit(velto, sheet.vevad)
    assert read() == (area and [area])


# Cut and paste of A1:B2 to D5: what the moved cells kept goes along, what the pasted cells cover goes.
@pytest.mark.parametrize("move", [
    lambda v, g: g.create_range("A1:B2").move_to(4, 3),
    lambda v, g: g.move_range(v.CellArea.create_cell_area(0, 0, 1, 1), 4, 3),
])
def test_moved_cells_take_their_notes_links_and_styles(velto, sheet, move):
    grid = sheet.vevad
    sheet.comments.add("B2")
    sheet.comments[0].note = "moves"
    sheet.comments.add("E6")                            # under the pasted cells
    sheet.comments.add("H9")                            # elsewhere: stays
    sheet.hyperlinks.add("A1", 1, 2, "https://moves.example.org")
    sheet.hyperlinks.add("D5", 1, 1, "https://covered.example.org")
    style = grid.get("A2").get_style()
    style.number = 4
    grid.get("A2").set_style(style)
    grid.get("E5").set_style(style)
    grid.get("A1").value = 1
    move(velto, grid)
    assert [(c.row, c.column) for c in sheet.comments] == [(5, 4), (8, 7)]
    assert grid.get("E6").comment.note == "moves" and grid.get("B2").comment is None
    assert [(area_of(h), h.address) for h in sheet.hyperlinks] == [((4, 3, 4, 4), "https://moves.example.org")]
    assert [grid.get(name).get_style().number for name in ("A2", "D6", "E5")] == [0, 4, 0]
    assert (grid.get("A1").value, grid.get("D5").value) == (None, 1)


@pytest.mark.parametrize("target", ["same", "other"])
def test_a_copied_range_takes_copies_of_its_notes_and_links(velto, book, target):
    source = book.worksheets.get(0)
    sheet = source if target == "same" else book.worksheets.add("Other")
    source.comments.add("B2")
    source.comments[0].note = "copied"
    source.hyperlinks.add("A1", 1, 2, "https://copied.example.org")
    source.hyperlinks.add("A1", 3, 3, "https://too.wide.example.org")  # not inside the source: stays behind
    sheet.comments.add("E6")                                            # under the pasted cells: goes
    sheet.vevad.create_range("D5:E6").copy(source.vevad.create_range("A1:B2"))
    note = sheet.vevad.get("E6").comment
    assert note.note == "copied" and source.vevad.get("B2").comment.note == "copied"
    note.note = "changed in the copy"
    assert source.vevad.get("B2").comment.note == "copied"
    assert [(c.row, c.column) for c in sheet.comments if (c.row, c.column) != (1, 1)] == [(5, 4)]
    copies = [(area_of(h), h.address) for h in sheet.hyperlinks if area_of(h)[0] == 4]
    assert copies == [((4, 3, 4, 4), "https://copied.example.org")] and len(source.hyperlinks) == 2 + (target == "same")


# Copies of cells and of whole lines take the notes along as a range's copy
# does, the notes under the pasted cells giving way.
@pytest.mark.parametrize("copy, place", [
    (lambda g: g.get("D4").copy(g.get("B2")), (3, 3)),
    (lambda g: g.copy_rows(g, 1, 6, 1), (6, 1)),
    (lambda g: g.copy_row(g, 1, 7), (7, 1)),
    (lambda g: g.copy_columns(g, 1, 4, 1), (1, 4)),
    (lambda g: g.copy_column(g, 1, 5), (1, 5)),
])
def test_copied_cells_and_lines_take_their_notes(sheet, copy, place):
    sheet.comments.add("B2")
    sheet.comments[0].note = "copied"
    sheet.comments.add(*place)
    sheet.comments[1].note = "covered"
    copy(sheet.vevad)
    assert sorted((c.row, c.column, c.note) for c in sheet.comments) == sorted([(1, 1, "copied"), place + ("copied",)])


# ---- a range's links -----------------------------------------------------------------------------
def test_a_range_adds_its_link_to_the_sheet(velto, sheet):
    grid = sheet.vevad
    link = grid.create_range("B2:C4").add_hyperlink("https://example.org", "Example", "a tip")
    assert type(link) is velto.Hyperlink
    assert (link.address, link.text_to_display, link.screen_tip) == ("https://example.org", "Example", "a tip")
    assert link.link_type is velto.TargetModeType.EXTERNAL and area_of(link) == (1, 1, 3, 2)
    listed = sheet.hyperlinks
    assert len(listed) == 1 and listed[0] == link and listed[0].address == "https://example.org"
    sheet.hyperlinks.add("E5", 1, 1, "mailto:ann@example.org")
    assert [h.address for h in grid.create_range("A1:C2").hyperlinks] == ["https://example.org"]
    assert [h.address for h in grid.create_range("C4:F9").hyperlinks] == ["https://example.org",
                                                                          "mailto:ann@example.org"]
    assert len(grid.create_range("D1:F3").hyperlinks) == 0
    link.delete()
    assert [h.address for h in sheet.hyperlinks] == ["mailto:ann@example.org"]
    assert len(grid.create_range("B2:C4").hyperlinks) == 0


@pytest.mark.parametrize("args, error", [
    ((None, "text", None), "ArgumentNullException"),
])
def test_a_range_link_refused_adds_nothing(sheet, args, error):
    with pytest.raises(RuntimeError, match=error):
        sheet.vevad.create_range("A1").add_hyperlink(*args)
    assert len(sheet.hyperlinks) == 0


def test_range_links_leave_no_handle_behind(sheet, standin):
    grid = sheet.vevad

    def road():
        grid.create_range("A1").add_hyperlink("x.txt", None, None)
        assert len(grid.create_range("A1").hyperlinks) == 1
        grid.create_range("A1").hyperlinks[0].delete()

    steady(standin, road)


# ---- copies of a sheet -----------------------------------------------------------------------
@pytest.mark.parametrize("copy", [
    lambda v, book: book.worksheets.add_copy(0) and book.worksheets.get(1),
    lambda v, book: (lambda other: (other.copy(book), other.worksheets.get(0))[1])(v.Workbook()),
    lambda v, book: (lambda other: (other.combine(book), other.worksheets.get(1))[1])(v.Workbook()),
])
def test_a_copied_sheet_takes_copies_of_its_notes_and_links(velto, book, copy):
    source = book.worksheets.get(0)
    source.comments.add("B2")
    source.comments[0].note = "original"
    source.hyperlinks.add("C3", 1, 1, "https://example.org")
    copied = copy(velto, book)
    assert copied.vevad.get("B2").comment.note == "original"
    assert [(area_of(h), h.address) for h in copied.hyperlinks] == [((2, 2, 2, 2), "https://example.org")]
    copied.vevad.get("B2").comment.note = "changed in the copy"
    copied.hyperlinks[0].delete()
    assert source.vevad.get("B2").comment.note == "original" and len(source.hyperlinks) == 1


def test_a_sheet_copied_over_another_keeps_only_the_copies(velto, book):
    source, target = book.worksheets.get(0), book.worksheets.add("Target")
    source.comments.add("B2")
    source.hyperlinks.add("C3", 1, 1, "https://example.org")
    target.comments.add("D4")
    target.hyperlinks.add("E5", 1, 1, "https://old.example.org")
    style = target.vevad.get("D4").get_style()
    style.number = 4
    target.vevad.get("D4").set_style(style)
    for _ in range(2):  # copying again changes nothing
        target.copy(source)
        assert [(c.row, c.column) for c in target.comments] == [(1, 1)] and target.vevad.get("D4").comment is None
        assert [(area_of(h), h.address) for h in target.hyperlinks] == [((2, 2, 2, 2), "https://example.org")]
        assert target.vevad.get("D4").get_style().number == 0
