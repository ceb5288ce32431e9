"""Row heights and column widths in every unit and through every view,
styles given to ranges, styles that move with inserted and deleted cells,
and workbooks copied with what they hold."""
import random

import pytest

from support.refcounts import steady


@pytest.fixture
def grid(velto):
    return velto.Workbook().worksheets.get(0).vevad


# ---- row heights and column widths --------------------------------------------------------
# Each setter, and the height in points (rows) or width in characters (columns) it leaves.
@pytest.mark.parametrize("set_size, points", [
    (lambda g: g.set_row_height(2, 30.0), 30.0),
    (lambda g: g.set_row_height_pixel(2, 40), 30.0),
    (lambda g: g.set_row_height_inch(2, 0.5), 36.0),
    (lambda g: setattr(g.rows[2], "height", 24.0), 24.0),
    (lambda g: setattr(g.create_range("A2:B4"), "row_height", 18.0), 18.0),
])
def test_a_row_height_reads_back_through_every_view(velto, grid, set_size, points):
    set_size(grid)
    unit = velto.VevadUnitType
    assert grid.get_row_height(2) == grid.rows[2].height == grid.create_range("C3").row_height == points
    assert grid.get_row_height(2, False, unit.POINT) == grid.get_view_row_height(2) == points
    assert grid.get_row_height_pixel(2) == grid.get_row_height(2, True, unit.PIXEL) == round(points * 96 / 72)
    assert grid.get_row_height_inch(2) == pytest.approx(points / 72)
    assert grid.get_row_height(2, False, unit.CM) == pytest.approx(points / 72 * 2.54)
    assert grid.get_row_height(5) == grid.standard_height == 15.0


@pytest.mark.parametrize("set_size, characters, pixels", [
    (lambda g: g.set_column_width(1, 20.0), 20.0, 145),
    (lambda g: g.set_column_width_pixel(1, 75), 10.0, 75),
    (lambda g: g.set_column_width_inch(1, 0.78125), 10.0, 75),
    (lambda g: setattr(g.columns.get(1), "width", 12.0), 12.0, 89),
    (lambda g: setattr(g.create_range("B1:C1"), "column_width", 5.0), 5.0, 40),
])
def test_a_column_width_reads_back_through_every_view(velto, grid, set_size, characters, pixels):
    set_size(grid)
    unit = velto.VevadUnitType
    assert grid.get_column_width(1) == grid.columns.get(1).width == grid.create_range("B5").column_width
    assert grid.get_column_width(1) == pytest.approx(characters)
    assert grid.get_column_width(1, False, unit.CHARACTER) == pytest.approx(characters)
    assert grid.get_column_width_pixel(1) == grid.get_view_column_width_pixel(1) == pixels
    assert grid.get_column_width(1, False, unit.PIXEL) == pixels
    assert grid.get_column_width_inch(1) == pytest.approx(pixels / 96)
    assert grid.get_column_width(1, False, unit.POINT) == pytest.approx(pixels * 72 / 96)
    assert grid.get_column_width(4) == grid.standard_width == 8.43


# Each road that sets a width in pixels (or in inches, 96 pixels each), the
# pixels it reads back, and the width in characters it reads and takes.
PIXEL_ROADS = {
    "column": (lambda g, p: g.set_column_width_pixel(1, p), lambda g: g.get_column_width_pixel(1),
               lambda g: g.get_column_width(1), lambda g, w: g.set_column_width(1, w)),
    "column's view": (lambda g, p: g.set_view_column_width_pixel(1, p), lambda g: g.get_view_column_width_pixel(1),
                      lambda g: g.get_column_width(1), lambda g, w: g.set_column_width(1, w)),
    "column in inches": (lambda g, p: g.set_column_width_inch(1, p / 96), lambda g: round(g.get_column_width_inch(1) * 96, 9),
                         lambda g: g.get_column_width(1), lambda g, w: g.set_column_width(1, w)),
    "standard width": (lambda g, p: setattr(g, "standard_width_pixels", p), lambda g: g.standard_width_pixels,
                       lambda g: g.standard_width, lambda g, w: setattr(g, "standard_width", w)),
}


@pytest.mark.parametrize("set_pixels, pixels_of, characters_of, set_characters", list(PIXEL_ROADS.values()),
                         ids=list(PIXEL_ROADS))
def test_every_whole_width_in_pixels_reads_back_and_a_wider_one_is_wider(grid, set_pixels, pixels_of, characters_of,
                                                                          set_characters):
    grid.set_column_width(2, 255.0)
    widest = grid.get_column_width_pixel(2)
    characters = []
    for pixels in range(widest + 1):
        set_pixels(grid, pixels)
        assert pixels_of(grid) == pixels
        characters.append(characters_of(grid))
        set_characters(grid, characters[-1])  # the width it reads is the width that shows it
        assert pixels_of(grid) == pixels
    assert characters[0] == 0 and all(a < b for a, b in zip(characters, characters[1:]))
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        set_pixels(grid, widest + 1)
    assert pixels_of(grid) == widest


def test_hidden_lines_keep_their_size_and_come_back_with_a_new_one(grid):
    grid.set_row_height(1, 20.0)
    grid.hide_rows(1, 2)
    grid.hide_column(3)
    assert (grid.is_row_hidden(1), grid.is_row_hidden(2), grid.is_row_hidden(3)) == (True, True, False)
    assert grid.rows[1].is_hidden and grid.is_column_hidden(3) and grid.columns.get(3).is_hidden
    assert grid.get_row_height(1) == 20.0
    grid.unhide_row(1, 25.0)
    grid.unhide_columns(3, 1, 4.0)
    assert not grid.is_row_hidden(1) and grid.get_row_height(1) == 25.0 and grid.is_row_hidden(2)
    assert not grid.is_column_hidden(3) and grid.get_column_width(3) == 4.0


def test_standard_sizes_are_what_unset_lines_answer(grid):
    grid.standard_height, grid.standard_width = 20.0, 10.0
    assert (grid.standard_height, grid.get_row_height(7), grid.rows[7].height) == (20.0, 20.0, 20.0)
    assert (grid.standard_width, grid.get_column_width(7)) == (10.0, 10.0)


@pytest.mark.parametrize("name, value, standard", [
    ("standard_height_pixels", 40, ("standard_height", 30.0)),
    ("standard_height_inch", 0.5, ("standard_height", 36.0)),
    ("standard_width_pixels", 75, ("standard_width", 10.0)),
    ("standard_width_inch", 0.78125, ("standard_width", 10.0)),
])
def test_the_standard_sizes_read_in_every_unit(grid, name, value, standard):
    assert (grid.standard_height_pixels, grid.standard_height_inch) == (20, pytest.approx(15.0 / 72))
    assert (grid.standard_width_pixels, grid.standard_width_inch) == (64, pytest.approx(64 / 96))
    setattr(grid, name, value)
    assert getattr(grid, name) == pytest.approx(value) and getattr(grid, standard[0]) == pytest.approx(standard[1])
    assert grid.get_row_height(9) == grid.standard_height and grid.get_column_width(9) == grid.standard_width
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        setattr(grid, name, -value)
    assert getattr(grid, name) == pytest.approx(value)


def test_the_view_of_a_hidden_line_has_no_size(velto, grid):
    unit = velto.VevadUnitType
    grid.set_row_height(2, 30.0)
    grid.set_column_width(1, 20.0)
    grid.hide_row(2)
    grid.hide_column(1)
    assert (grid.get_view_row_height(2), grid.get_view_row_height_inch(2), grid.get_row_height(2, False, unit.POINT)) == (0, 0, 0)
    assert (grid.get_view_column_width_pixel(1), grid.get_column_width_pixel(1, False),
            grid.get_column_width(1, False, unit.CHARACTER)) == (0, 0, 0)
    # Asked for the original size, or without asking, a hidden line keeps it.
    assert (grid.get_row_height(2), grid.get_row_height(2, True, unit.POINT), grid.get_row_height_inch(2)) == (
        30.0, 30.0, pytest.approx(30 / 72))
    assert (grid.get_column_width(1), grid.get_column_width_pixel(1, True), grid.get_column_width_pixel(1)) == (20.0, 145, 145)
    grid.unhide_row(2, 30.0)
    assert grid.get_view_row_height(2) == 30.0


# Settings kept in one unit, each read and set through its twins.
@pytest.mark.parametrize("owner, base, twin, value, kept", [
    (lambda b: b.settings, "window_width", "window_width_inch", 2.0, 144.0),
    (lambda b: b.settings, "window_left", "window_left_cm", 2.54, 72.0),
    (lambda b: b.settings, "window_top", "window_top_inch", 0.5, 36.0),
    (lambda b: b.settings, "window_height", "window_height_cm", 5.08, 144.0),
    (lambda b: b.worksheets[0].page_setup, "left_margin", "left_margin_inch", 1.0, 2.54),
    (lambda b: b.worksheets[0].page_setup, "top_margin", "top_margin_inch", 0.5, 1.27),
    (lambda b: b.worksheets[0].page_setup, "header_margin", "header_margin_inch", 0.25, 0.635),
    (lambda b: b.worksheets[0].page_setup, "footer_margin", "footer_margin_inch", 2.0, 5.08),
    (lambda b: b.worksheets[0].page_setup, "right_margin", "right_margin_inch", 1.5, 3.81),
    (lambda b: b.worksheets[0].page_setup, "bottom_margin", "bottom_margin_inch", 0.1, 0.254),
])
def test_a_setting_reads_the_same_in_every_unit(velto, owner, base, twin, value, kept):
    book = velto.Workbook()
    setattr(owner(book), twin, value)
    assert getattr(owner(book), base) == pytest.approx(kept)
    setattr(owner(book), base, kept * 2)
    assert getattr(owner(book), twin) == pytest.approx(value * 2)


@pytest.mark.parametrize("set_size", [
    lambda g: g.set_row_height(0, 410.0),
    lambda g: g.set_row_height(-1, 10.0),
    lambda g: g.set_column_width(0, -1.0),
    lambda g: setattr(g.create_range("A1:A3"), "row_height", 500.0),
    lambda g: g.get_row_height(0, False, 3),
    lambda g: g.hide_rows(0, 1048577),  # one row more than the sheet has
    lambda g: g.unhide_rows(0, 2, 410.0),
    lambda g: g.hide_rows(0, 70000),  # more lines at once than the stand-in sets
    lambda g: setattr(g.create_range("A:A"), "row_height", 20.0),
])
def test_a_refused_size_changes_nothing(velto, grid, set_size):
    with pytest.raises((RuntimeError, TypeError)):
        set_size(grid)
    assert grid.get_row_height(0) == 15.0 and grid.get_row_height(1) == 15.0 and grid.get_column_width(0) == 8.43
    assert not grid.is_row_hidden(0) and not grid.is_row_hidden(1)


def test_sizes_move_with_inserted_rows(grid):
    grid.set_row_height(1, 30.0)
    grid.insert_rows(0, 2)
    assert (grid.get_row_height(1), grid.get_row_height(3)) == (15.0, 30.0)


# Where a line starts is the room of the lines before it, however its
# sizes came to be: each road that sizes, hides, moves or copies lines
# leaves the same starts as the sizes one by one.
@pytest.mark.parametrize("edit", [
    lambda g: g.set_row_height(4, 40.5),
    lambda g: g.set_column_width_pixel(3, 101),
    lambda g: (g.hide_row(2), g.unhide_row(5, 25.0)),
    lambda g: (g.hide_column(1), g.unhide_column(4, 3.0)),
    lambda g: g.insert_rows(2, 3),
    lambda g: g.delete_rows(1, 2, True),
    lambda g: g.insert_columns(0, 2),
    lambda g: g.delete_columns(2, 1, True),
    lambda g: g.copy_rows(g, 0, 6, 4),
    lambda g: g.copy_columns(g, 1, 6, 3),
    lambda g: g.rows.remove_at(1),
    lambda g: g.rows.clear(),
    lambda g: setattr(g, "standard_height", 21.0),
    lambda g: setattr(g, "standard_width", 4.0),
    lambda g: g.group_rows(6, 8, True),
], ids=["row height", "column width", "rows hidden and shown", "columns hidden and shown", "rows inserted",
        "rows deleted", "columns inserted", "columns deleted", "rows copied", "columns copied", "a row removed",
        "the rows cleared", "standard height", "standard width", "rows grouped hidden"])
def test_a_line_starts_after_the_room_of_the_lines_before_it(grid, edit):
    grid.set_row_height(1, 30.0)
    grid.set_row_height(3, 20.25)
    grid.hide_row(5)
    grid.set_column_width(2, 20.0)
    grid.hide_column(4)
    edit(grid)
    heights = [grid.get_view_row_height(i) for i in range(12)]
    widths = [grid.get_view_column_width_pixel(i) * 0.75 for i in range(12)]
    tops = [grid.create_range(i, 0, 1, 1).top for i in range(12)]
    lefts = [grid.create_range(0, i, 1, 1).left for i in range(12)]
    assert tops == pytest.approx([sum(heights[:i]) for i in range(12)])
    assert lefts == pytest.approx([sum(widths[:i]) for i in range(12)])



# Random edits of the lines, sizes repeated and refused ones among them: after
# every step each line starts after the room of the lines before it, read
# back line by line, and a refused step leaves every size as it was.
LINES = 24


def line_sizes(grid):
    heights = [grid.get_view_row_height(i) for i in range(LINES)]
    widths = [grid.get_view_column_width_pixel(i) * 0.75 for i in range(LINES)]
    return heights, widths


def random_line_edit(rng, g):
    i, n = rng.randrange(LINES), rng.randrange(1, 4)
    size = rng.choice([0.0, 12.0, 15.0, 20.25, 30.0, g.get_row_height(i), 410.0])
    width = rng.choice([0.0, 4.0, 8.43, 20.0, g.get_column_width(i), 300.0])
    return rng.choice([
        lambda: g.set_row_height(i, size),
        lambda: g.set_column_width(i, width),
        lambda: g.hide_row(i),
        lambda: g.unhide_row(i, size),
        lambda: g.hide_column(i),
        lambda: g.unhide_columns(i, n, width),
        lambda: g.insert_rows(i, n),
        lambda: g.delete_rows(i, n, True),
        lambda: g.insert_columns(i, n),
        lambda: g.delete_columns(i, n, True),
        lambda: g.copy_rows(g, i, rng.randrange(LINES), n),
        lambda: g.copy_columns(g, i, rng.randrange(LINES), n),
        lambda: g.group_rows(i, i + n, rng.random() < 0.5),
        lambda: g.ungroup_rows(i, i + n),
        lambda: setattr(g, "standard_height", rng.choice([12.0, 15.0, 21.0, 500.0])),
        lambda: setattr(g, "standard_width", rng.choice([4.0, 8.43, 300.0])),
    ])


@pytest.mark.parametrize("seed", [3])
def test_a_random_mix_of_line_edits_keeps_every_line_after_the_room_before_it(grid, seed):
    rng = random.Random(seed)
    for _ in range(250):
        before = line_sizes(grid)
        try:
            random_line_edit(rng, grid)()
        except RuntimeError:
            assert line_sizes(grid) == before
        heights, widths = line_sizes(grid)
        a, n = rng.randrange(LINES), rng.randrange(1, LINES)
        span = grid.create_range(a, a, n, n)
        assert [grid.create_range(i, 0, 1, 1).top for i in range(LINES)] == \
            pytest.approx([sum(heights[:i]) for i in range(LINES)])
        assert [grid.create_range(0, i, 1, 1).left for i in range(LINES)] == \
            pytest.approx([sum(widths[:i]) for i in range(LINES)])
        assert (span.height, span.width) == pytest.approx(
            (sum(grid.get_view_row_height(i) for i in range(a, a + n)),
             sum(grid.get_view_column_width_pixel(i) * 0.75 for i in range(a, a + n))))

# ---- range styles ------------------------------------------------------------------------------
def bold_style(velto, number=None):
    style = velto.Workbook().create_style()
    style.font.is_bold = True
    if number is not None:
        style.number = number
    return style


@pytest.mark.parametrize("give", [
    lambda r, s: r.set_style(s),
    lambda r, s: r.set_style(s, True),
])
def test_a_range_style_reaches_each_of_its_cells(velto, grid, give):
    style = bold_style(velto, number=14)
    give(grid.create_range("B2:C3"), style)
    style.font.is_bold = False  # each cell keeps a copy
    styles = [grid.get(r, c).get_style() for r in (1, 2) for c in (1, 2)]
    assert [(s.font.is_bold, s.number) for s in styles] == [(True, 14)] * 4
    assert not grid.get("A1").get_style().font.is_bold and not grid.get("D4").get_style().font.is_bold


# A cell styled italic with number format 14, then a style that is bold, not
# italic, with number format 3 applied under a flag: what the cell then has.
@pytest.mark.parametrize("flags, bold, italic, number", [
    ({"all": True}, True, False, 3),
    ({"font": True}, True, False, 14),
    ({"font_bold": True}, True, True, 14),
    ({"number_format": True}, False, True, 3),
    ({"font_italic": True, "number_format": True}, False, False, 3),
    ({}, False, True, 14),
])
def test_apply_style_takes_what_the_flag_names(velto, grid, flags, bold, italic, number):
    own = velto.Workbook().create_style()
    own.font.is_italic, own.number = True, 14
    grid.get("B2").set_style(own)
    applied = bold_style(velto, number=3)
    flag = velto.StyleFlag()
    for name, value in flags.items():
        setattr(flag, name, value)
    grid.create_range("B2:B3").apply_style(applied, flag)
    styled = grid.get("B2").get_style()
    assert (styled.font.is_bold, styled.font.is_italic, styled.number) == (bold, italic, number)
    fresh = grid.get("B3").get_style()  # a cell without a style of its own starts from the default
    takes_number = number == 3
    assert (fresh.font.is_bold, fresh.font.is_italic, fresh.number) == (bold, False, 3 if takes_number else 0)


def test_the_grid_reads_a_cell_style_by_position(velto, grid):
    grid.create_range("B2").set_style(bold_style(velto, number=9))
    assert grid.get_cell_style(1, 1).font.is_bold and grid.get_cell_style(1, 1).number == 9
    assert not grid.get_cell_style(0, 0).font.is_bold


def test_copy_style_takes_the_source_cells_styles_by_offset(velto, grid):
    grid.get("A1").set_style(bold_style(velto, number=4))
    grid.get("D5").set_style(bold_style(velto, number=7))
    grid.create_range("D4:E5").copy_style(grid.create_range("A1:B2"))
    got = {(r, c): (grid.get(r, c).get_style().font.is_bold, grid.get(r, c).get_style().number)
           for r in (3, 4) for c in (3, 4)}
    # A1's style lands on D4; the unstyled B1:B2 and A2 leave defaults, D5's own style included
    assert got == {(3, 3): (True, 4), (3, 4): (False, 0), (4, 3): (False, 0), (4, 4): (False, 0)}
    assert grid.get("A1").get_style().number == 4


@pytest.mark.parametrize("call", [
    lambda v, g: g.rows[1].set_style(bold_style(v)),
    lambda v, g: g.rows[1].apply_style(bold_style(v), v.StyleFlag()),
    lambda v, g: g.columns.get(1).set_style(bold_style(v)),
    lambda v, g: g.columns.get(1).apply_style(bold_style(v), v.StyleFlag()),
    lambda v, g: g.apply_style(bold_style(v), v.StyleFlag()),
    lambda v, g: g.apply_row_style(1, bold_style(v), v.StyleFlag()),
    lambda v, g: g.apply_column_style(1, bold_style(v), v.StyleFlag()),
    lambda v, g: setattr(g, "style", bold_style(v)),
])
def test_whole_lines_and_sheets_are_not_styled(velto, grid, call):
    with pytest.raises(RuntimeError, match="NotSupportedException.*not whole rows, columns or sheets"):
        call(velto, grid)
    assert not grid.get("B2").get_style().font.is_bold


def test_a_cell_takes_a_style_under_a_flag(velto, grid):
    flag = velto.StyleFlag()
    flag.font_bold = True
    grid.get("A1").set_style(bold_style(velto, number=3), flag)
    assert grid.get("A1").get_style().font.is_bold and grid.get("A1").get_style().number == 0


@pytest.mark.parametrize("call, error", [
    (lambda v, r: r.set_style(None), "ArgumentNullException"),
    (lambda v, r: r.apply_style(bold_style(v), None), "ArgumentNullException"),
    (lambda v, r: r.entire_column.set_style(bold_style(v)), "NotSupportedException"),
])
def test_a_refused_range_style_styles_no_cell(velto, grid, call, error):
    with pytest.raises(RuntimeError, match=error):
        call(velto, grid.create_range("A1:B2"))
    assert not grid.get("A1").get_style().font.is_bold


# A bold cell at B2 (row 1, column 1), and where each edit leaves its style.
@pytest.mark.parametrize("edit, place", [
    (lambda v, g: g.insert_rows(0, 1), (2, 1)),
    (lambda v, g: g.delete_rows(0, 1), (0, 1)),
    (lambda v, g: g.delete_rows(1, 1), None),
    (lambda v, g: g.insert_columns(0, 2), (1, 3)),
    (lambda v, g: g.delete_column(1), None),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 1, 0, 1), v.ShiftType.DOWN), (2, 1)),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 0, 0, 0), v.ShiftType.DOWN), (1, 1)),
    (lambda v, g: g.delete_range(0, 0, 1, 0, v.ShiftType.LEFT), (1, 0)),
])
def test_styles_move_with_their_cells(velto, grid, edit, place):
    grid.get("B2").set_style(bold_style(velto))
    grid.get("B2").value = "kept"
    edit(velto, grid)
    bold = [(r, c) for r in range(4) for c in range(4) if grid.get(r, c).get_style().font.is_bold]
    assert bold == ([place] if place else [])
    if place:
        assert grid.get(*place).value == "kept"  # the style went where the value went


# A bold B2 copied by each road, over a styled E5, and where the bold style lands.
@pytest.mark.parametrize("copy, place", [
    (lambda v, g: g.create_range("D4:E5").copy(g.create_range("A1:B2")), (4, 4)),
    (lambda v, g: g.get("E5").copy(g.get("B2")), (4, 4)),
    (lambda v, g: g.copy_rows(g, 1, 4, 1), (4, 1)),
    (lambda v, g: g.copy_row(g, 1, 4), (4, 1)),
    (lambda v, g: g.copy_columns(g, 1, 4, 1), (1, 4)),
    (lambda v, g: g.copy_column(g, 1, 4), (1, 4)),
])
def test_copied_cells_take_their_styles(velto, grid, copy, place):
    grid.get("B2").set_style(bold_style(velto))
    grid.get("B2").value = "kept"
    own = bold_style(velto, number=7)
    own.font.is_bold = False
    grid.get("E5").set_style(own)
    copy(velto, grid)
    bold = [(r, c) for r in range(6) for c in range(6) if grid.get(r, c).get_style().font.is_bold]
    assert bold == sorted([(1, 1), place]) and grid.get(*place).value == "kept"
    assert grid.get("E5").get_style().number == 0  # its own style went with its old contents


def test_styled_ranges_leave_no_handle_behind(velto, grid, standin):
    style = bold_style(velto)
    steady(standin, lambda: (grid.create_range("A1:B2").set_style(style), grid.get("B2").get_style().font.is_bold))


# ---- copying a workbook ---------------------------------------------------------------------
def test_a_copied_workbook_holds_what_its_source_holds(velto):
    source = velto.Workbook()
    source.worksheets.add("Second")
    first = source.worksheets.get(0)
    first.vevad.get("A1").value = 5
    first.vevad.get("B2").set_style(bold_style(velto))
    first.vevad.set_row_height(3, 40.0)
    first.vevad.create_range("A1:A2").name = "Data"
    target = velto.Workbook()
    target.worksheets.names.add("Gone")
    target.copy(source)
    sheets = target.worksheets
    assert [sheets.get(i).name for i in range(len(sheets))] == ["Sheet1", "Second"]
    grid = sheets.get(0).vevad
    assert grid.get("A1").value == 5 and grid.get("B2").get_style().font.is_bold and grid.get_row_height(3) == 40.0
    assert [n.text for n in sheets.names] == ["Data"] and grid.create_range("A1:A2").name == "Data"
    grid.get("A1").value = 6  # the copy is its own
    sheets.names[0].text = "Renamed"
    grid.get("B2").set_style(velto.Workbook().create_style())
    assert first.vevad.get("A1").value == 5 and first.vevad.get("B2").get_style().font.is_bold
    assert [n.text for n in source.worksheets.names] == ["Data"]


def test_a_sheet_copies_another(velto):
    book = velto.Workbook()
    book.worksheets.add()
    source, target = book.worksheets.get(0), book.worksheets.get(1)
    source.vevad.get("C3").value = "x"
    source.vevad.get("C3").set_style(bold_style(velto))
    source.comments.add("C3")
    source.vevad.set_column_width(2, 30.0)
    target.copy(source)
    grid = target.vevad
    assert grid.get("C3").value == "x" and grid.get("C3").get_style().font.is_bold
    assert grid.get("C3").comment is not None and grid.get_column_width(2) == 30.0
    assert target.name == "Sheet2"
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        target.copy(None)


def test_copying_from_nothing_is_refused(velto):
    target = velto.Workbook()
    target.worksheets.get(0).vevad.get("A1").value = 1
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        target.copy(None)
    assert target.worksheets.get(0).vevad.get("A1").value == 1
