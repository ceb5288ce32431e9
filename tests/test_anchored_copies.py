"""Shapes and charts go with the cells they are anchored in: a copy of a
range, of lines or of a cell places copies of them as far from the copy's
first cell as they stood from the source's, on the copy's sheet; a copy
that cannot take them along refuses before anything changes."""
import gc
import types

import pytest

from support.handles import HandleCount


@pytest.fixture
def drawn(velto, standin):
    """Sheet1 with values in A1:A4, a rectangle anchored at B3 and a chart
    over B2:E7 plotting A1:A4; an empty second sheet. Once the test's
    objects are gone, every handle it made must be released."""
    before = HandleCount(standin)
    held = types.SimpleNamespace(book=velto.Workbook())
    held.book.worksheets.add()
    sheet = held.book.worksheets[0]
    for row in range(4):
        sheet.vevad.get(row, 0).put_value(row)
    sheet.charts.add(velto.charts.ChartType.LINE, "A1:A4", True, 1, 1, 6, 4)
    sheet.shapes.add_rectangle(2, 0, 1, 0, 30, 40)
    del sheet
    yield held
    held.__dict__.clear()
    gc.collect()
    assert before.made == 0


def drawings(sheet):
    shapes = [(s.upper_left_row, s.upper_left_column, s.width, s.height) for s in sheet.shapes]
    charts = [((c.chart_object.upper_left_row, c.chart_object.upper_left_column, c.chart_object.lower_right_row,
                c.chart_object.lower_right_column), [s.values for s in c.n_series], c.get_chart_data_range())
              for c in sheet.charts]
    return shapes, charts


SOURCE = ([(2, 1, 40, 30)], [((1, 1, 6, 4), ["A1:A4"], "A1:A4")])


def copied(rows, columns, reference="A1:A4", shape=True, chart=True):
    return ([(2 + rows, 1 + columns, 40, 30)] if shape else [],
            [((1 + rows, 1 + columns, 6 + rows, 4 + columns), [reference], reference)] if chart else [])


# (the copy, given the source grid and the target grid; what the target gains at which offset)
ROADS = {
    "range": (lambda v, g, t: t.create_range("A11:F20").copy(g.create_range("A1:F10")), (10, 0)),
    "range pasting all": (lambda v, g, t: t.create_range("C21").copy(g.create_range("A1:F10"), v.PasteOptions()), (20, 2)),
    "rows": (lambda v, g, t: t.copy_rows(g, 0, 10, 8), (10, 0)),
    "rows pasting all": (lambda v, g, t: t.copy_rows(g, 1, 31, 2, None, None), (30, 0)),
    "columns": (lambda v, g, t: t.copy_columns(g, 0, 6, 5), (0, 6)),
    "column": (lambda v, g, t: t.copy_column(g, 1, 9), (0, 8)),
    "row with the chart": (lambda v, g, t: t.copy_row(g, 1, 41), (40, 0, False, True)),
    "row with the shape": (lambda v, g, t: t.copy_row(g, 2, 42), (40, 0, True, False)),
    "cell": (lambda v, g, t: t.get(50, 3).copy(g.get(2, 1)), (48, 2, True, False)),
}


@pytest.mark.parametrize("other", [False, True], ids=["same sheet", "other sheet"])
@pytest.mark.parametrize("road", ROADS)
def test_copied_cells_carry_what_is_anchored_in_them(velto, drawn, road, other):
    copy, (rows, columns, *which) = ROADS[road]
    source = drawn.book.worksheets[0]
    target = drawn.book.worksheets[1 if other else 0]
    copy(velto, source.vevad, target.vevad)
    # on another sheet the copy still plots the source's cells
    gained = copied(rows, columns, "Sheet1!A1:A4" if other else "A1:A4", *which)
    if other:
        assert drawings(source) == SOURCE and drawings(target) == gained
    else:
        assert drawings(source) == tuple(a + b for a, b in zip(SOURCE, gained))
    assert len({s.id for s in target.shapes}) == len(target.shapes)  # every copy is a shape of its own


def test_a_copied_chart_goes_its_own_way(velto, drawn):
    source = drawn.book.worksheets[0]
    source.vevad.copy_rows(source.vevad, 0, 10, 8)
    copy = source.charts[1]
    copy.n_series[0].values = "A2:A3"
    copy.chart_object.upper_left_column = 5
    assert drawings(source)[1][0] == ((1, 1, 6, 4), ["A1:A4"], "A1:A4")


# A group would come without its members, and a copy whose shape or chart
# would stand past the sheet's last line cannot be placed: the copy is
# refused with its cells, shapes and charts as they were.
@pytest.mark.parametrize("prepare, copy, error", [
    (lambda s: s.shapes.group([s.shapes[0], s.shapes.add_oval(40, 0, 0, 0, 5, 5)]),
     lambda v, g, t: t.copy_rows(g, 0, 100, 5), r"NotSupportedException\): Vevad\.CopyRows: .* a group's members"),
    (lambda s: s.shapes.group([s.shapes[0], s.shapes.add_oval(2, 0, 2, 0, 5, 5)]),
     lambda v, g, t: t.create_range("H1").copy(g.create_range("B3")), r"NotSupportedException\): Range\.Copy: .* a group's members"),
    (lambda s: None, lambda v, g, t: t.copy_row(g, 1, 1048574),
     r"ArgumentOutOfRangeException\): Vevad\.CopyRow: a chart copied with the cells would stand off the sheet"),
    (lambda s: s.shapes[0].__setattr__("lower_right_row", 9),
     lambda v, g, t: t.get(1048570, 1).copy(g.get(2, 1)),
     r"ArgumentOutOfRangeException\): Cell\.Copy: a shape copied with the cells would stand off the sheet"),
    (lambda s: None, lambda v, g, t: t.copy_row(g, 2, 1048575),  # 30 pixels high in the last row of 20
     r"ArgumentOutOfRangeException\): Vevad\.CopyRow: a shape copied with the cells would stand off the sheet"),
], ids=["group in lines", "group in a range", "chart off the sheet", "shape off the sheet", "shape past the last row"])
@pytest.mark.parametrize("other", [False, True], ids=["same sheet", "other sheet"])
def test_a_copy_that_cannot_carry_its_drawings_changes_nothing(velto, drawn, prepare, copy, error, other):
    source = drawn.book.worksheets[0]
    target = drawn.book.worksheets[1 if other else 0]
    prepare(source)
    before = drawings(source), drawings(target)
    with pytest.raises(RuntimeError, match=error):
        copy(velto, source.vevad, target.vevad)
    assert (drawings(source), drawings(target)) == before
    assert [c.name for c in target.vevad] == ([] if other else ["A1", "A2", "A3", "A4"])


# In another workbook a chart's data would name that workbook's sheets: the
# copy that would carry one is refused, while shapes alone go along.
def test_a_copy_into_another_workbook_carries_shapes_and_refuses_charts(velto, drawn):
    source = drawn.book.worksheets[0]
    other = velto.Workbook().worksheets[0]
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): Vevad\.CopyRows: .* a chart .* another workbook"):
        other.vevad.copy_rows(source.vevad, 0, 10, 8)
    assert drawings(other) == ([], []) and [c.name for c in other.vevad] == []
    other.vevad.copy_row(source.vevad, 2, 12)
    assert drawings(other) == copied(10, 0, shape=True, chart=False) and drawings(source) == SOURCE
