"""A clean-up of blank rows or columns deletes only the lines that are blank
by its options: a merged area keeps every line it spans unless the options
shrink merged areas, a drawing keeps the lines it covers unless they count
drawings as blank, and a note, a link, a sparkline, a value or a formula
keeps its line whatever they say, while a style alone does not. What the
engine cannot honour is refused with nothing changed.

Each case lays out the same sheet along the direction cleaned: "top" on
line 0, "bottom" on line 5 and one thing over lines 2 and 3 (or on line 2)
one line across; lines 1 to 4 hold nothing else."""
import pytest

BLANK = "blank"  # a thing with no value of its own


class Lines:
    """Positions along the cleaned direction (line) and across it."""

    def __init__(self, rows):
        self.rows = rows

    def cell(self, line, across):
        return (line, across) if self.rows else (across, line)

    def span(self, first_row, first_column, last_row, last_column):
        """An area or two corners, as (first line, first across, last line, last across)."""
        if self.rows:
            return first_row, first_column, last_row, last_column
        return first_column, first_row, last_column, last_row

    def clean(self, grid, options):
        return grid.delete_blank_rows(options) if self.rows else grid.delete_blank_columns(options)


# ---- the things, each put over lines 2 and 3 (or on line 2), and read back as spans -----
def put_merged(velto, ws, at, value):
    if value is not BLANK:
        ws.vevad.get(*at.cell(2, 1)).put_value(value)
    row, column = at.cell(2, 1)
    rows, columns = at.cell(2, 2)
    ws.vevad.merge(row, column, rows, columns)


def put_shape(velto, ws, at, value):
    row, column = at.cell(2, 1)
    height, width = (30, 40) if at.rows else (10, 100)  # two lines along, inside one across
    ws.shapes.add_rectangle(row, 0, column, 0, height, width)


def put_floating_chart(velto, ws, at, value):
    """A chart placed as a new one reads: floating free of the cells."""
    return ws.charts[ws.charts.add(velto.charts.ChartType.PIE, *at.cell(2, 1), *at.cell(3, 1))]


def put_chart(velto, ws, at, value):
    put_floating_chart(velto, ws, at, value).placement = velto.drawing.PlacementType.MOVE_AND_SIZE


def put_note(velto, ws, at, value):
    ws.comments.add(*at.cell(2, 1))


def put_link(velto, ws, at, value):
    ws.hyperlinks.add(*at.cell(2, 1), 1, 1, "https://example.org")


def put_sparkline(velto, ws, at, value):
    location = velto.CellArea.create_cell_area(*at.cell(2, 1), *at.cell(2, 1))
    ws.sparkline_groups.add(velto.charts.SparklineType.LINE, "A1:A1", True, location)


def put_value(velto, ws, at, value):
    ws.vevad.get(*at.cell(2, 1)).put_value(value)


def put_formula(velto, ws, at, value):
    ws.vevad.get(*at.cell(2, 1)).formula = "=A1"


def put_style(velto, ws, at, value):
    cell = ws.vevad.get(*at.cell(2, 1))
    style = cell.get_style()
    style.font.is_bold = True
    cell.set_style(style)


def read_things(ws, at):
    """Every thing of the sheet but its values, as spans by kind."""
    grid = ws.vevad
    styled = [at.span(r, c, r, c) for r in range(8) for c in range(8) if grid.get(r, c).is_style_set]
    return {
        "merged": [at.span(a.start_row, a.start_column, a.end_row, a.end_column) for a in grid.get_merged_areas()],
        "shape": [at.span(s.upper_left_row, s.upper_left_column, s.lower_right_row, s.lower_right_column)
                  for s in ws.shapes],
        "chart": [at.span(c.chart_object.upper_left_row, c.chart_object.upper_left_column,
                          c.chart_object.lower_right_row, c.chart_object.lower_right_column) for c in ws.charts],
        "note": [at.span(n.row, n.column, n.row, n.column) for n in ws.comments],
        "link": [at.span(h.area.start_row, h.area.start_column, h.area.end_row, h.area.end_column)
                 for h in ws.hyperlinks],
        "sparkline": [at.span(s.row, s.column, s.row, s.column)
                      for g in ws.sparkline_groups for s in g.sparklines],
        "style": styled,
    }


def read_values(grid, at):
    return {at.span(c.row, c.column, c.row, c.column)[:2]: c.value for c in grid}


def lay_out(velto, ws, at, put, value):
    ws.vevad.get(*at.cell(0, 0)).put_value("top")
    ws.vevad.get(*at.cell(5, 0)).put_value("bottom")
    put(velto, ws, at, value)


PLAIN = "DeleteOptions"  # the base class, which says nothing of blank lines


def options_of(velto, settings):
    if settings is None:
        return None
    if settings is PLAIN:
        return velto.DeleteOptions()
    options = velto.DeleteBlankOptions()
    for setting, value in settings.items():
        if setting == "merged_vevad_shrink_type":
            value = getattr(velto.MergedVevadShrinkType, value)
        setattr(options, setting, value)
    return options


SHRINK = {"merged_vevad_shrink_type": "SHRINK_TO_FIT"}
MERGED = (1, 1, 2, 2)  # the merged area, two lines along and two across, whole once line 1 went
KEPT = (1, 1, 2, 1)  # a drawing over lines 2 and 3, whole once line 1 went
MOVED_UP = (1, 1, 1, 1)  # what stood on line 2 alone, after line 1 went

# kind, put, its value, options, the line "bottom" ends on, the thing's spans after
CASES = [
    ("merged", put_merged, BLANK, {}, 3, [MERGED]),
    ("merged", put_merged, "hdr", {}, 3, [MERGED]),
    ("merged", put_merged, BLANK, None, 3, [MERGED]),  # no options: what a new object reads
    ("merged", put_merged, "hdr", SHRINK, 2, [(1, 1, 1, 2)]),
    ("merged", put_merged, BLANK, SHRINK, 1, []),
    ("shape", put_shape, BLANK, {}, 3, [KEPT]),
    ("shape", put_shape, BLANK, None, 3, [KEPT]),
    ("shape", put_shape, BLANK, PLAIN, 3, [KEPT]),
    ("shape", put_shape, BLANK, {"drawings_as_blank": True}, 1, [(1, 1, 2, 1)]),  # resting after the lines gone
    ("chart", put_chart, BLANK, {}, 3, [KEPT]),
    ("chart", put_floating_chart, BLANK, None, 3, [(2, 1, 3, 1)]),  # it stays: the cells move under it
    ("note", put_note, BLANK, {"drawings_as_blank": True}, 2, [MOVED_UP]),
    ("link", put_link, BLANK, {}, 2, [MOVED_UP]),
    ("sparkline", put_sparkline, BLANK, {"drawings_as_blank": True, "update_reference": True}, 2, [MOVED_UP]),
    ("style", put_style, BLANK, {}, 1, []),
    ("value", put_value, 7, {}, 2, [MOVED_UP]),
    ("value", put_value, "", {}, 2, [MOVED_UP]),
    ("value", put_value, "", {"empty_string_as_blank": True}, 1, []),
    ("value", put_formula, None, {"empty_string_as_blank": True}, 2, [MOVED_UP]),
]
IDS = ["blank merged area", "merged area with a value", "blank merged area, no options", "merged area shrunk",
       "blank merged area shrunk away", "shape", "shape, no options", "shape, delete options", "shape as blank",
       "chart", "floating chart, no options", "note", "link", "sparkline", "styled cell", "number", "empty text",
       "empty text as blank", "formula"]


@pytest.mark.parametrize("rows", [True, False], ids=["rows", "columns"])
@pytest.mark.parametrize("kind, put, value, settings, bottom, after", CASES, ids=IDS)
def test_a_clean_up_keeps_the_lines_that_are_not_blank_by_its_options(velto, book, rows, kind, put, value, settings,
                                                                       bottom, after):
    at = Lines(rows)
    ws = book.worksheets[0]
    lay_out(velto, ws, at, put, value)
    at.clean(ws.vevad, options_of(velto, settings))
    expected = {(0, 0): "top", (bottom, 0): "bottom"}
    if value is not BLANK and after:
        expected[after[0][:2]] = value
    assert read_values(ws.vevad, at) == expected
    things = read_things(ws, at)
    if kind != "value":
        assert things.pop(kind) == after
    assert not any(things.values())  # nothing else appeared
    if put is put_formula:
        assert ws.vevad.get(*at.cell(1, 1)).formula == "=A1"


def lay_out_everything(velto, ws, at):
    lay_out(velto, ws, at, put_merged, BLANK)
    for put in (put_shape, put_note):
        put(velto, ws, at, BLANK)
    ws.vevad.get(*at.cell(4, 3)).formula = "=A1"


@pytest.mark.parametrize("rows", [True, False], ids=["rows", "columns"])
@pytest.mark.parametrize("settings, named", [
    ({"merged_vevad_shrink_type": "KEEP_HEADER_ONLY"}, "MergedVevadShrinkType other than None or ShrinkToFit"),
    ({"empty_formula_value_as_blank": True}, "EmptyFormulaValueAsBlank set"),
    ({"start_index": 1}, "StartIndex set"),
    ({"end_index": 3}, "EndIndex set"),
    ({"drawings_as_blank": True, "end_index": 3}, "EndIndex set"),
], ids=["headers kept", "empty formula results", "start", "end", "end with drawings as blank"])
def test_a_setting_the_engine_does_not_honour_is_refused_with_nothing_changed(velto, book, rows, settings, named):
    at = Lines(rows)
    ws = book.worksheets[0]
    lay_out_everything(velto, ws, at)
    before = read_values(ws.vevad, at), read_things(ws, at)
    with pytest.raises(RuntimeError, match="NotSupportedException.*DeleteBlankOptions." + named):
        at.clean(ws.vevad, options_of(velto, settings))
    assert (read_values(ws.vevad, at), read_things(ws, at)) == before


@pytest.mark.parametrize("rows", [True, False], ids=["rows", "columns"])
@pytest.mark.parametrize("elsewhere", [False, True], ids=["on the sheet", "on another sheet"])
def test_a_clean_up_a_formula_cannot_follow_changes_nothing(velto, book, rows, elsewhere):
    """Line 4 goes first and no formula minds; lines 1 and 2 would turn each
    reference to line 1 into #REF!, past what a cell's formula holds."""
    at = Lines(rows)
    ws = book.worksheets[0]
    lay_out(velto, ws, at, lambda *_: None, BLANK)
    ws.vevad.get(*at.cell(3, 0)).put_value("mid")
    reference = ("Sheet1!" if elsewhere else "") + ws.vevad.get(*at.cell(1, 0)).name
    formula = "=" + "+".join([reference] * (8000 // (len(reference) + 1)))
    keeper = book.worksheets[book.worksheets.add()] if elsewhere else ws
    keeper.vevad.get(*at.cell(0, 1)).formula = formula
    before = read_values(ws.vevad, at)
    with pytest.raises(RuntimeError, match="VevadException.*a cell holds a formula of at most 8192"):
        at.clean(ws.vevad, options_of(velto, {"update_reference": True}))
    assert read_values(ws.vevad, at) == before
    assert keeper.vevad.get(*at.cell(0, 1)).formula == formula
