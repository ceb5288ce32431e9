"""A chart's data: the series that its data range and its series
collection's add make of a block of cells, their names and categories from
header cells that hold text, and a point per value."""
import pytest

from support.refcounts import steady

TABLE = [["", "North", "South"], ["Q1", 1, 2], ["Q2", 3, 4], ["Q3", 5, 6]]


@pytest.fixture
def table(sheet):
    for r, row in enumerate(TABLE):
        for c, value in enumerate(row):
            if value != "":
                sheet.vevad.get(r, c).put_value(value)
    return sheet


def series_of(chart):
    return [(s.name, s.values, s.x_values, s.points.count) for s in chart.n_series]


@pytest.mark.parametrize("area, vertical, expected", [
    ("A1:C4", True, [("North", "B2:B4", "A2:A4", 3), ("South", "C2:C4", "A2:A4", 3)]),
    ("A1:C4", False, [("Q1", "B2:C2", "B1:C1", 2), ("Q2", "B3:C3", "B1:C1", 2), ("Q3", "B4:C4", "B1:C1", 2)]),
    # no header column: the first column is a series of its own
    ("B1:C4", True, [("North", "B2:B4", None, 3), ("South", "C2:C4", None, 3)]),
    # numbers only: every cell is a value, nothing names the series
    ("B2:C3", True, [(None, "B2:B3", None, 2), (None, "C2:C3", None, 2)]),
    ("B2:C3", False, [(None, "B2:C2", None, 2), (None, "B3:C3", None, 2)]),
    # the sheet and the '$' marks stay on every part
    ("=Sheet1!$A$1:$C$2", True, [("North", "=Sheet1!$B$2", "=Sheet1!$A$2", 1), ("South", "=Sheet1!$C$2", "=Sheet1!$A$2", 1)]),
], ids=["columns", "rows", "no header column", "no header", "rows without header", "sheet and marks"])
def test_a_data_range_gives_a_series_per_column_or_row(velto, table, area, vertical, expected):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.COLUMN, 6, 0, 20, 6))
    chart.set_chart_data_range(area, vertical)
    assert chart.get_chart_data_range() == area and series_of(chart) == expected
    assert chart.n_series.category_data == expected[0][2]  # the categories of them all


def test_a_new_data_range_replaces_the_series(velto, table):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.COLUMN, 6, 0, 20, 6))
    chart.n_series.add("1,2", True)
    chart.set_chart_data_range("A1:C4", True)
    chart.set_chart_data_range("A1:B4", True)
    assert series_of(chart) == [("North", "B2:B4", "A2:A4", 3)]
    chart.set_chart_data_range("B2:C3", True)  # no header: no categories either
    assert len(chart.n_series) == 2 and chart.n_series.category_data is None


@pytest.mark.parametrize("area, more, expected", [
    # without an orientation, series run down the longer side
    ("A1:C4", (), ["North", "South"]),
    ("A1:C2", (), ["Q1"]),
    ("A1:C4", (False,), ["Q1", "Q2", "Q3"]),
], ids=["taller", "wider", "by rows"])
def test_a_chart_added_over_a_data_range_has_its_series(velto, table, area, more, expected):
    charts = table.charts
    chart = charts.get(charts.add(velto.charts.ChartType.COLUMN, area, *more, 6, 0, 20, 6))
    assert [s.name for s in chart.n_series] == expected and chart.get_chart_data_range() == area
    from_template = charts.get(charts.add(b"", area, *(more or (True,)), 6, 0, 20, 6))
    assert len(from_template.n_series) == (3 if more else 2)


@pytest.mark.parametrize("args, expected", [
    (("B1:B12", True), [(None, "B1:B12", None, 12)]),
    (("B1:C3", True), [(None, "B1:B3", None, 3), (None, "C1:C3", None, 3)]),
    (("B1:C3", False), [(None, "B1:C1", None, 2), (None, "B2:C2", None, 2), (None, "B3:C3", None, 2)]),
    # labels are read only when asked for
    (("A1:C4", True, True), [("North", "B2:B4", "A2:A4", 3), ("South", "C2:C4", "A2:A4", 3)]),
    (("B1:B4", True, True), [("North", "B2:B4", None, 3)]),
    (("{1,2,3}", True), [(None, "{1,2,3}", None, 3)]),
], ids=["one column", "by columns", "by rows", "labelled", "labelled column", "values"])
def test_series_added_over_cells_have_a_point_per_cell(velto, table, args, expected):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.LINE, 6, 0, 20, 6))
    chart.n_series.add("7", True)
    assert chart.n_series.add(*args) == 1  # the first of the new series
    assert series_of(chart)[1:] == expected


def test_r1c1_areas_split_in_their_own_notation(velto, table):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.LINE, 6, 0, 20, 6))
    chart.n_series.add_r1c1("R1C2:R4C3", True)
    assert [(s.values, s.points.count) for s in chart.n_series] == [("R1C2:R4C2", 4), ("R1C3:R4C3", 4)]
    chart.n_series[0].values = "Sheet1!A1:D2"
    assert chart.n_series[0].points.count == 8


def test_replacing_and_adding_series_leaves_no_handle(velto, table, standin):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.COLUMN, "A1:C4", 6, 0, 20, 6))

    def road():
        chart.set_chart_data_range("A1:C4", False)
        chart.n_series.add("A1:C4", True, True)
    steady(standin, road)
    assert len(chart.n_series) == 5  # the last replacement's three rows and the last add's two columns


# Whole rows or columns read as the part of them that holds data, within the
# sheet's used range (B1:C4 of the table, A1 being blank): the series, their
# names and their points come from those cells only.
ROADS = {
    "add": lambda chart, area, vertical: chart.n_series.add(area, vertical, True),
    "data range": lambda chart, area, vertical: chart.set_chart_data_range(area, vertical),
}


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("area, vertical, expected", [
    ("A:C", True, [("North", "B2:B4", "A2:A4", 3), ("South", "C2:C4", "A2:A4", 3)]),
    ("$B:$B", True, [("North", "$B$2:$B$4", None, 3)]),
    ("1:2", False, [("Q1", "B2:C2", "B1:C1", 2)]),
    ("Sheet1!A:XFD", False, [("Q1", "Sheet1!B2:C2", "Sheet1!B1:C1", 2), ("Q2", "Sheet1!B3:C3", "Sheet1!B1:C1", 2),
                             ("Q3", "Sheet1!B4:C4", "Sheet1!B1:C1", 2)]),
    # the lines hold nothing in use: nothing is made
    ("E:F", True, []),
    ("7:1048576", False, []),
], ids=["columns", "one column", "rows", "every column", "empty columns", "empty rows"])
def test_whole_lines_make_series_of_their_cells_in_use(velto, table, road, area, vertical, expected):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.COLUMN, 6, 0, 20, 6))
    ROADS[road](chart, area, vertical)
    assert series_of(chart) == expected


def test_a_chart_added_over_whole_lines_has_series_of_their_cells_in_use(velto, table, sheet):
    charts = table.charts
    chart = charts.get(charts.add(velto.charts.ChartType.COLUMN, "A:C", False, 6, 0, 20, 6))
    assert [s.values for s in chart.n_series] == ["B2:C2", "B3:C3", "B4:C4"] and chart.get_chart_data_range() == "A:C"
    # without an orientation the series run down the longer side of the cells in use
    chart = charts.get(charts.add(velto.charts.ChartType.COLUMN, "A:XFD", 6, 0, 20, 6))
    assert [s.name for s in chart.n_series] == ["North", "South"]
    empty = sheet.workbook.worksheets.add("Empty")
    chart = empty.charts.get(empty.charts.add(velto.charts.ChartType.COLUMN, "A:C", True, 6, 0, 20, 6))
    assert len(chart.n_series) == 0 and len(empty.charts) == 1


# A series' data text reads alike by every road that sets it: whole lines
# stand for their cells in use, as the collection's add reads them, and the
# points are those cells.
@pytest.mark.parametrize("text, vertical, kept, count", [
    ("=Sheet1!$B:$B", True, "=Sheet1!$B$1:$B$4", 4),
    ("3:3", False, "A3:C3", 3),
    ("B2:B3", True, "B2:B3", 2),
    ("{1,2,3}", True, "{1,2,3}", 3),
], ids=["column", "row", "block", "values"])
def test_a_series_data_text_reads_alike_on_every_road_that_sets_it(velto, table, text, vertical, kept, count):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.LINE, 6, 0, 20, 6))
    added = chart.n_series[chart.n_series.add(text, vertical)]
    given = chart.n_series[chart.n_series.add("7", True)]
    given.values = text
    for series in (added, given):
        assert (series.values, series.points.count, series.count_of_data_values) == (kept, count, count)
    given.x_values, given.bubble_sizes = text, text
    chart.n_series.category_data = text
    assert (given.x_values, given.bubble_sizes, chart.n_series.category_data) == (kept, kept, kept)


# What add refuses, every other road that sets a data text refuses too, and
# changes nothing.
SETTERS = {
    "values": lambda chart, text: setattr(chart.n_series[0], "values", text),
    "x values": lambda chart, text: setattr(chart.n_series[0], "x_values", text),
    "bubble sizes": lambda chart, text: setattr(chart.n_series[0], "bubble_sizes", text),
    "category data": lambda chart, text: setattr(chart.n_series, "category_data", text),
}


@pytest.mark.parametrize("road", SETTERS)
@pytest.mark.parametrize("text, message", [
    ("Gone!A:C", r"The cells in use of the data range Gone!A:C cannot be read: it names no sheet of the workbook\.$"),
    ("Gone!A1:A3", r"The data range Gone!A1:A3 cannot be read: it names no sheet of the workbook\.$"),
    ("North", r"The data range North cannot be read: it names no cells of a sheet and lists no values\.$"),
], ids=["lines of no sheet", "cells of no sheet", "no cells"])
def test_a_data_text_add_refuses_is_refused_by_every_setter(velto, table, standin, road, text, message):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.COLUMN, "A1:C4", True, 6, 0, 20, 6))
    with pytest.raises(RuntimeError, match=r"ArgumentException\): " + message):
        chart.n_series.add(text, True)
    before = (series_of(chart), [s.bubble_sizes for s in chart.n_series], chart.n_series.category_data)

    def refused():
        with pytest.raises(RuntimeError, match=r"ArgumentException\): " + message):
            SETTERS[road](chart, text)
    steady(standin, refused)
    assert (series_of(chart), [s.bubble_sizes for s in chart.n_series], chart.n_series.category_data) == before


# A collection's category data is the x values of every series in it, those
# added after it included, until a series is given its own.
def test_category_data_is_every_series_x_values(velto, table):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.LINE, 6, 0, 20, 6))
    series = chart.n_series
    series.add("B2:C4", True)
    series.category_data = "=Sheet1!$A$2:$A$4"
    series.add("1,2,3", True)
    series.add(None, True)
    assert [s.x_values for s in series] == ["=Sheet1!$A$2:$A$4"] * 4
    series[1].x_values = "D2:D4"
    series.add("B2:B4", True, True)  # categories of its own: none in its cells, so the collection's
    assert [s.x_values for s in series] == ["=Sheet1!$A$2:$A$4", "D2:D4"] + ["=Sheet1!$A$2:$A$4"] * 3
    series.category_data = None
    assert [s.x_values for s in series] == [None] * 5


# A number in a header cell names its series as the cell shows it, where
# reading it as text once failed after the chart had changed.
@pytest.fixture
def numeric_corner(sheet):
    sheet.vevad.get(0, 0).put_value(2.5)
    sheet.vevad.get(0, 1).put_value("North")
    sheet.vevad.get(0, 2).put_value("South")
    return sheet


NUMERIC_CORNER = [("2.5", "A2:A3", None, 2), ("North", "B2:B3", None, 2), ("South", "C2:C3", None, 2)]


@pytest.mark.parametrize("road", [
    lambda v, s: s.charts.get(s.charts.add(v.charts.ChartType.LINE, "A1:C3", True, 5, 0, 15, 5)),
    lambda v, s: s.charts.get(s.charts.add(v.charts.ChartType.LINE, 5, 0, 15, 5)).set_chart_data_range("A1:C3", True),
    lambda v, s: s.charts.get(s.charts.add(v.charts.ChartType.LINE, 5, 0, 15, 5)).n_series.add("A1:C3", True, True),
], ids=["add", "data range", "series"])
def test_a_number_in_a_header_cell_names_its_series(velto, numeric_corner, road):
    road(velto, numeric_corner)
    assert len(numeric_corner.charts) == 1 and series_of(numeric_corner.charts.get(0)) == NUMERIC_CORNER


# Whole lines of a sheet the book does not have cannot be read: each road
# refuses before the chart list, the data range or the series change, and
# keeps no handle.
@pytest.mark.parametrize("road", [
    lambda v, s, c: s.charts.add(v.charts.ChartType.LINE, "Gone!A:C", True, 5, 0, 15, 5),
    lambda v, s, c: c.set_chart_data_range("Gone!A:C", True),
    lambda v, s, c: c.n_series.add("Gone!A:C", True, True),
    lambda v, s, c: c.n_series.add("Gone!1:2", False),
], ids=["add", "data range", "series", "series without labels"])
def test_whole_lines_that_cannot_be_read_are_refused_and_change_nothing(velto, table, standin, road):
    chart = table.charts.get(table.charts.add(velto.charts.ChartType.COLUMN, "A1:C4", True, 6, 0, 20, 6))
    before = series_of(chart)

    def refused():
        with pytest.raises(RuntimeError, match=r"ArgumentException\): The cells in use of the data range Gone!\w:\w "
                                               r"cannot be read: it names no sheet of the workbook\.$"):
            road(velto, table, chart)
    steady(standin, refused)
    assert len(table.charts) == 1 and chart.get_chart_data_range() == "A1:C4" and series_of(chart) == before


# ---- points follow the values through every edit ----------------------------------------------------
@pytest.mark.parametrize("edit, values, count", [
    (lambda v, s: s.vevad.insert_rows(2, 2), "=Sheet1!$B$2:$B$7", 6),
    (lambda v, s: s.vevad.delete_rows(2, 1), "=Sheet1!$B$2:$B$4", 3),
    (lambda v, s: s.vevad.delete_range(2, 1, 3, 1, v.ShiftType.UP), "=Sheet1!$B$2:$B$3", 2),
    (lambda v, s: s.vevad.insert_range(v.CellArea.create_cell_area(4, 1, 4, 1), v.ShiftType.DOWN), "=Sheet1!$B$2:$B$6", 5),
    (lambda v, s: s.vevad.move_range(v.CellArea.create_cell_area(0, 1, 5, 1), 0, 3), "=Sheet1!$D$2:$D$5", 4),
    (lambda v, s: setattr(s, "name", "Raw Data"), "='Raw Data'!$B$2:$B$5", 4),
    (lambda v, s: s.vevad.insert_rows(2, 2, False), "=Sheet1!$B$2:$B$5", 4),  # references asked to stay
], ids=["rows inserted", "a row deleted", "cells deleted", "cells inserted", "moved", "renamed", "staying"])
def test_a_series_has_a_point_per_value_after_every_edit(velto, sheet, edit, values, count):
    chart = sheet.charts.get(sheet.charts.add(velto.charts.ChartType.LINE, 10, 5, 20, 10))
    series = chart.n_series[chart.n_series.add("=Sheet1!$B$2:$B$5", True)]
    assert (series.points.count, series.count_of_data_values) == (4, 4)
    edit(velto, sheet)
    assert (series.values, series.points.count, series.count_of_data_values) == (values, count, count)
    assert [type(p) for p in series.points] == [velto.charts.ChartPoint] * count


def test_a_series_whose_cells_all_go_has_no_points(velto, sheet):
    chart = sheet.charts.get(sheet.charts.add(velto.charts.ChartType.LINE, 10, 5, 20, 10))
    series = chart.n_series[chart.n_series.add("=Sheet1!$B$2:$B$5", True)]
    sheet.vevad.delete_rows(1, 4)
    assert (series.points.count, series.count_of_data_values) == (0, 0)
