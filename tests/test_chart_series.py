"""Chart series and what hangs on them: the roads a user takes through series,
points, trend lines and layout settings on the stand-in. Each type's
identity, binding order and Python names are in
tests/manifests/chart_series.txt."""
import gc
import sys

import pytest

from support.refused import refusal, through_refusal

from support.interop_helpers import log_without_releases
from support.handles import HandleCount


def test_trend_lines_and_error_bars_are_lines(velto):
    charts = velto.charts
    assert issubclass(charts.Trendline, velto.drawing.Line) and issubclass(charts.ErrorBar, velto.drawing.Line)


# ---- a series collection with real series ---------------------------------------------------
@pytest.fixture
def series_list(velto, probe, standin):
    handle = standin.new_element_list("Zorvex.Velto.Charts.SeriesCollection", 0)
    return probe.wrap(handle, velto.charts.SeriesCollection)


def test_adding_series_and_reading_their_points(velto, standin, series_list):
    assert series_list.add("1,2,3", True) == 0
    assert series_list.add(area="4,5", is_vertical=False, check_labels=True) == 1
    assert series_list.add_r1c1("R1C1:R3C1", True) == 2
    assert len(series_list) == 3 and [s.values for s in series_list[:]] == ["1,2,3", "4,5", "R1C1:R3C1"]
    points = series_list[0].points
    assert points.count == 3
    assert [type(p) for p in points] == [velto.charts.ChartPoint] * 3  # index iteration, stops at status 2
    standin.clear_log()
    with pytest.raises(IndexError, match="list index out of range"):
        points[-1]  # no length slot: the host sees -1 itself and refuses it
    assert log_without_releases(standin)[0][1][1] == "-1"
    with pytest.raises(TypeError):
        len(points)
    with pytest.raises(TypeError):
        points[0:2]
    standin.clear_log()
    with pytest.raises(OverflowError, match=r"the index \(2147483648\) is out of the INT32 range"):
        points[2 ** 31]
    assert log_without_releases(standin) == []
    series_list[1].values = "7"
    assert series_list[1].points.count == 1


@pytest.mark.parametrize("args, kwargs, first", [
    (("1,2",), {}, None),
    (("1,2", 1), {}, "can't build bool from 'int'"),
    (("1,2", True), {"labels": True}, None),
])
def test_add_lists_every_overload_when_none_fits(series_list, args, kwargs, first):
    with pytest.raises(TypeError) as raised:
        series_list.add(*args, **kwargs)
    (attempts,) = raised.value.args
    assert isinstance(attempts, list) and len(attempts) == 2
    assert first is None or attempts[0] == first
    assert len(series_list) == 0


NARROW = ["gap_width", "first_slice_angle", "overlap", "second_plot_size"]
WIDE = ["bubble_scale", "doughnut_hole_size", "explosion"]


@pytest.mark.parametrize("name", NARROW + WIDE)
def test_integer_properties_keep_their_width(standin, series_list, name):
    series_list.add("1", True)
    series = series_list[0]
    for value in (-32768, 32767):
        setattr(series, name, value)
        assert getattr(series, name) == value
    standin.clear_log()
    if name in NARROW:
        with pytest.raises(OverflowError, match="^value '40000' is out of the INT16 range$"):
            setattr(series, name, 40000)
        assert log_without_releases(standin) == [] and getattr(series, name) == 32767
    else:
        setattr(series, name, 40000)
        assert getattr(series, name) == 40000


@pytest.mark.parametrize("name, value, message", [
    ("split_value", 3, "numeric argument expected, got 'int'"),
    ("type", 5, "can't build ChartType value from 'int'"),
    ("bar_3d_shape_type", 0, "can't build Bar3DShapeType value from 'int'"),
    ("smooth", 1, "can't build bool from 'int'"),
    ("name", b"x", "can't build String from 'bytes'"),
])
def test_series_setters_refuse_the_wrong_kind_before_calling(standin, series_list, name, value, message):
    series_list.add("1", True)
    series = series_list[0]
    standin.clear_log()
    with pytest.raises(TypeError, match="^%s$" % message):
        setattr(series, name, value)
    assert log_without_releases(standin) == []


def test_series_values_of_each_kind_round_trip(velto, series_list):
    charts = velto.charts
    series_list.add("1", True)
    s = series_list[0]
    s.split_value, s.type, s.size_represents, s.name, s.smooth = 3.5, charts.ChartType.PIE, \
        charts.BubbleSizeRepresents.SIZE_IS_WIDTH, None, True
    assert (s.split_value, s.type, s.size_represents, s.name, s.smooth) == (
        3.5, charts.ChartType.PIE, charts.BubbleSizeRepresents.SIZE_IS_WIDTH, None, True)
    assert type(s.type) is charts.ChartType
    with pytest.raises(AttributeError):
        s.display_name = "x"
    assert s.points is not s.points and s.points == s.points
    assert through_refusal(s.move, count=1) is None


def test_series_references_follow_the_sheet_they_name(velto, book):
    data = book.worksheets[0]
    other = book.worksheets.add("Other")
    chart = other.charts.get(other.charts.add(velto.charts.ChartType.LINE, "A1:A3", 10, 0, 20, 5))
    series = chart.n_series
    series.add("=Sheet1!$B$2:$B$5", True)
    series.add("B2:B5", True)         # no sheet: the chart's own
    series.add("{1,2,3}", True)
    series.add("='Sheet1'!C4", True)
    series.category_data = "=Sheet1!A2:A5"  # every series' x values, until one is given its own
    series[1].x_values = "Sheet1!A2:A5"
    series[2].bubble_sizes = "=Sheet1!Q1:R1"  # a range cut by the moved cells stays as it was
    data.vevad.insert_range(velto.CellArea.create_cell_area(1, 0, 1, 16), velto.ShiftType.DOWN)
    # the first series is the chart's data range's own
    assert [s.values for s in series] == ["A1:A3", "=Sheet1!$B$3:$B$6", "B2:B5", "{1,2,3}", "='Sheet1'!C5"]
    assert (series[1].x_values, series[2].bubble_sizes, series.category_data) == (
        "Sheet1!A3:A6", "=Sheet1!Q1:R1", "=Sheet1!A3:A6")
    other.vevad.delete_rows(0, 1)
    assert [s.values for s in series][:3] == ["A1:A2", "=Sheet1!$B$3:$B$6", "B1:B4"]
    assert chart.get_chart_data_range() == "A1:A2"


# The same rule as formulas for the other edits: moved cells take the
# references along, a renamed sheet is followed, and an edit that does not
# update references leaves them. A series named by a cell follows as its
# values do.
@pytest.mark.parametrize("edit, values, name", [
    (lambda v, s: s.vevad.move_range(v.CellArea.create_cell_area(1, 1, 4, 1), 1, 5), "=Sheet1!$F$2:$F$5", "=Sheet1!F3"),
    (lambda v, s: setattr(s, "name", "Data"), "=Data!$B$2:$B$5", "=Data!B3"),
    (lambda v, s: setattr(s, "name", "Raw Data"), "='Raw Data'!$B$2:$B$5", "='Raw Data'!B3"),
    (lambda v, s: s.vevad.insert_rows(0, 2), "=Sheet1!$B$4:$B$7", "=Sheet1!B5"),
    (lambda v, s: s.vevad.delete_rows(2, 1), "=Sheet1!$B$2:$B$4", "=Sheet1!#REF!"),
    (lambda v, s: s.vevad.insert_rows(0, 2, False), "=Sheet1!$B$2:$B$5", "=Sheet1!B3"),
], ids=["move", "rename", "rename quoted", "insert rows", "delete the named row", "rows without update"])
def test_series_references_move_when_formulas_do(velto, book, edit, values, name):
    data = book.worksheets[0]
    other = book.worksheets.add("Other")
    chart = other.charts.get(other.charts.add(velto.charts.ChartType.LINE, "A1:A3", 10, 0, 20, 5))
    added = chart.n_series.add("=Sheet1!$B$2:$B$5", True)
    chart.n_series[added].name = "=Sheet1!B3"
    edit(velto, data)
    assert (chart.n_series[added].values, chart.n_series[added].name) == (values, name)


def test_trend_lines_are_lines_of_their_own_kind(velto, standin, series_list):
    charts = velto.charts
    series_list.add("1,2", True)
    lines = series_list[0].trend_lines
    assert lines.add(charts.TrendlineType.LINEAR) == 0
    assert lines.add(type=charts.TrendlineType.POWER, name="fit") == 1
    first, second = lines[:]
    assert (first.type, second.type, second.name) == (charts.TrendlineType.LINEAR, charts.TrendlineType.POWER, "fit")
    assert isinstance(first, velto.drawing.Line)
    with pytest.raises(TypeError):
        lines.add(1)  # a plain int is no TrendlineType
    border = series_list[0].border  # a line, but no trend line
    assert type(border) is velto.drawing.Line
    assert charts.Trendline._cast_as(border).status == 0 and not charts.Trendline._is_assignable(border)
    assert velto.drawing.Line._cast_as(first).status == 1
    lines.remove(first)
    assert [t.type for t in lines[:]] == [charts.TrendlineType.POWER]


def test_layout_properties_construct_and_reinitialise_without_leaking(velto, standin):
    charts = velto.charts
    layout = charts.SeriesLayoutProperties()
    live = HandleCount(standin)
    layout.__init__()
    assert live.made == 0
    with pytest.raises(TypeError):
        layout.__init__(1)
    layout.subtotals = [1, 2, 3]
    layout.quartile_calculation = charts.QuartileCalculationType.INCLUSIVE
    assert layout.quartile_calculation is charts.QuartileCalculationType.INCLUSIVE
    with pytest.raises(TypeError, match="^can't build MapChartRegionType value from 'MapChartProjectionType'$"):
        layout.map_chart_region_type = charts.MapChartProjectionType.MILLER


def test_a_series_road_leaves_handles_and_references_as_they_were(velto, probe, standin):
    charts = velto.charts
    area = "1,2,3"
    refs = sys.getrefcount(area)

    def road():
        handle = standin.new_element_list("Zorvex.Velto.Charts.SeriesCollection", 0)
        series_list = probe.wrap(handle, charts.SeriesCollection)
        series_list.add(area, True)
        series = series_list[0]
        series.gap_width = 150
        series.marker.marker_style = charts.ChartMarkerType.DIAMOND
        point = series.points[1]
        point.x_value = 2.5
        through_refusal(point.get_top_point_x_px, 0)
        series.trend_lines.add(charts.TrendlineType.LINEAR)
        try:
            series_list.index_of(series)
        except TypeError:
            pass
        del series_list, series, point
        gc.collect()

    road()
    live = HandleCount(standin)
    road()
    assert live.made == 0
    gc.collect()
    assert sys.getrefcount(area) == refs
