"""Charts, their frames, axes and options, and sparklines, run through the
module against the stand-in: the roads a script takes, with the entry points
each step reaches and the handles and references it leaves behind."""
import datetime
import io
import pathlib
import re
import sys

import pytest

from support.refused import refusal, through_refusal

from support.refcounts import steady
from support.handles import HandleCount

OWNERS = ("Chart", "ChartCollection", "ChartFrame", "ChartArea", "PlotArea", "ChartTextFrame", "Title", "DataLabels",
          "DisplayUnitLabel", "Legend", "Floor", "Walls", "Axis", "Area", "Sparkline", "SparklineGroup",
          "SparklineGroupCollection")


@pytest.fixture
def charts(velto):
    return velto.charts


@pytest.fixture
def chart(sheet, charts):
    sheet.charts.add(charts.ChartType.COLUMN, 2, 1, 12, 6)
    return sheet.charts.get(0)


@pytest.fixture
def wrap(probe, standin):
    """A new wrapper of the given class over a fresh stand-in object."""
    def wrap(cls):
        return probe.wrap(standin.new_object("Zorvex.Velto.Charts." + cls.__name__), cls)

    return wrap


def member_of(charts, value):
    """An enumeration member written "Class.MEMBER" in a table; other values as they are."""
    if isinstance(value, str) and "." in value:
        cls, member = value.split(".")
        return getattr(charts, cls)[member]
    return value


# ---- a sheet's charts ------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry, chart_type", [
    (("LINE", 5, 0, 20, 8), {}, "call_000_Add", "LINE"),
    (("PIE", "A1:B5", 0, 0, 9, 4), {}, "call_001_Add", "PIE"),
    ((b"template", "A1:B5", True, 0, 0, 9, 4), {}, "call_002_Add", "AREA"),
    (("BAR", "A1:B5", False, 0, 0, 9, 4), {}, "call_003_Add", "BAR"),
    ((), {"data": b"t", "data_range": "A1:C3", "is_vertical": True, "top_row": 1, "left_column": 1,
          "right_row": 4, "bottom_column": 4}, "call_002_Add", "AREA"),
])
def test_add_picks_its_overload_and_the_sheet_keeps_the_chart(sheet, charts, calls, args, kwargs, entry, chart_type):
    args = tuple(getattr(charts.ChartType, a) if a in ("LINE", "PIE", "BAR") else a for a in args)
    collection = sheet.charts
    assert collection.add(*args, **kwargs) == 0
    assert collection.add(charts.ChartType.RADAR, 1, 1, 2, 2) == 1
    assert [c[1] for c in calls(*OWNERS) if c[0] == "ChartCollection"][0] == entry
    first = sheet.charts.get(0)  # a new collection object, the same charts
    assert type(first) is charts.Chart and first.type is getattr(charts.ChartType, chart_type)
    assert first.worksheet.name == sheet.name and first == collection.get(index=0) and first is not collection.get(0)
    assert collection.get(1).type is charts.ChartType.RADAR


def test_add_refusals_list_every_overload_and_reach_no_chart(sheet, calls):
    with pytest.raises(TypeError) as refused:
        sheet.charts.add(5, 0, 0, 1, 1)
    assert len(refused.value.args[0]) == 4 and all(type(m) is str for m in refused.value.args[0])
    assert refused.value.args[0][0] == "can't build ChartType value from 'int'"
    assert [c for c in calls(*OWNERS) if c[0] == "ChartCollection"] == []


def test_a_net_failure_of_the_chosen_overload_does_not_fall_through(sheet, charts, calls):
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        sheet.charts.add(charts.ChartType.PIE, 5, 5, 1, 1)
    assert [c[1] for c in calls(*OWNERS) if c[0] == "ChartCollection"] == ["call_000_Add"]
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        sheet.charts.add(None, "A1", True, 0, 0, 1, 1)


def test_charts_are_found_by_index_name_and_position(sheet, charts):
    collection = sheet.charts
    for n in range(3):
        collection.add(charts.ChartType.PIE, n, 0, n + 2, 3)
    second = collection.get(1)
    second.name = "Sales"
    assert collection.get("Sales") == second and collection.get(name="nothing") is None
    assert (collection.index_of(second, 0), collection.index_of(second, 2), collection.last_index_of(second)) == (1, -1, 1)
    assert collection.last_index_of(item=second, index=2, count=3) == 1
    with pytest.raises(TypeError) as refused:
        collection.index_of(second)
    assert len(refused.value.args[0]) == 2
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        collection.get(3)


RANGE = "Index was out of range. Must be non-negative and less than the size of the collection. (Parameter '%s')"


# The searches answer as List<T> does: an empty list finds nothing wherever
# it is asked, and a binary search finds a chart by its reference and puts
# null first, but cannot compare two charts.
@pytest.mark.parametrize("count, call, outcome", [
    (0, lambda c, x: c.binary_search(x), -1),
    (0, lambda c, x: c.last_index_of(x, 5), -1),
    (2, lambda c, x: c.binary_search(c.get(1)),
     "InvalidOperationException): Failed to compare two elements in the array."),
    (1, lambda c, x: c.index_of(x, 2), "ArgumentOutOfRangeException): " + RANGE % "index"),
    (2, lambda c, x: c.last_index_of(x, 1, 3), "ArgumentOutOfRangeException): " + RANGE % "count"),
    (1, lambda c, x: c.binary_search(x), 0),
    (1, lambda c, x: c.binary_search(None), -1),
], ids=["empty binary search", "empty last index", "binary search", "index past the end", "count past the start",
        "binary search of itself", "binary search of null"])
def test_searches_answer_as_a_list(sheet, charts, count, call, outcome):
    collection = sheet.charts
    for _ in range(count):
        collection.add(charts.ChartType.PIE, 0, 0, 1, 1)
    item = collection.get(0) if count else None
    if isinstance(outcome, int):
        assert call(collection, item) == outcome
        return
    with pytest.raises(RuntimeError) as info:
        call(collection, item)
    assert str(info.value) == "Proxy error(System." + outcome


def test_copy_to_fills_the_list_it_is_given(sheet, charts, standin):
    collection = sheet.charts
    collection.add(charts.ChartType.PIE, 0, 0, 1, 1)
    collection.add(charts.ChartType.LINE, 0, 0, 1, 1)
    target = [None, None, None]
    collection.copy_to(target)
    assert [c.type for c in target[:2]] == [charts.ChartType.PIE, charts.ChartType.LINE] and target[2] is None
    part = ["keep", None]
    collection.copy_to(1, part, 1, 1)
    assert part[0] == "keep" and part[1].type is charts.ChartType.LINE
    with pytest.raises(RuntimeError, match="Argument"):
        collection.copy_to([None])
    with pytest.raises(TypeError) as refused:
        collection.copy_to(5)
    assert len(refused.value.args[0]) == 2
    steady(standin, lambda: collection.copy_to([None, None]))


def test_the_chart_collection_is_a_list_of_the_sheet_charts(sheet, charts):
    for kind in (charts.ChartType.COLUMN, charts.ChartType.PIE, charts.ChartType.LINE):
        sheet.charts.add(kind, 0, 0, 5, 5)
    assert len(sheet.charts) == 3
    assert [c.type for c in sheet.charts] == [charts.ChartType.COLUMN, charts.ChartType.PIE, charts.ChartType.LINE]
    assert sheet.charts[-1].type == charts.ChartType.LINE
    assert [c.type for c in sheet.charts[::2]] == [charts.ChartType.COLUMN, charts.ChartType.LINE]
    with pytest.raises(IndexError):
        sheet.charts[3]
    del sheet.charts[0]
    assert [c.type for c in sheet.charts] == [charts.ChartType.PIE, charts.ChartType.LINE]
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        sheet.charts[0] = sheet.charts[1]


def test_the_capacity_of_a_sheet_s_charts_lasts_through_every_read_and_never_falls_below_the_count(sheet, charts):
    assert sheet.charts.capacity == 0
    sheet.charts.capacity = 4
    for _ in range(3):
        sheet.charts.add(charts.ChartType.COLUMN, 0, 0, 5, 5)
    assert sheet.charts.capacity == 4
    sheet.charts.add(charts.ChartType.PIE, 0, 0, 5, 5)
    sheet.charts.add(charts.ChartType.PIE, 0, 0, 5, 5)
    assert sheet.charts.capacity == 5
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException.*capacity was less than the current size"):
        sheet.charts.capacity = 4
    other = sheet.workbook.worksheets.add("Other")
    assert other.charts.capacity == 0  # each sheet's own


# ---- a chart's settings -------------------------------------------------------------------
def test_settings_of_each_value_kind_read_back(velto, chart, charts):
    values = [("style", 7), ("hide_pivot_field_buttons", True), ("pivot_source", "Pivot!A1"), ("name", None),
              ("plot_empty_vevad_type", charts.PlotEmptyVevadType.INTERPOLATED), ("type", charts.ChartType.MAP),
              ("print_size", velto.PrintSizeType.FIT), ("placement", velto.drawing.PlacementType.MOVE),
              ("rotation_angle", -2**31), ("perspective", 32767), ("depth_percent", 2**31 - 1)]
    for name, value in values:
        setattr(chart, name, value)
    for name, value in values:
        got = getattr(chart, name)
        assert got == value and type(got) is type(value), name
    assert chart.plot_by is charts.PlotDataByType.ROW and chart.is_3d is False


@pytest.mark.parametrize("name, value, error, message", [
    ("show_legend", 1, TypeError, "can't build bool from 'int'"),
    ("type", 5, TypeError, "can't build ChartType value from 'int'"),
    ("type", "PlotDataByType.COLUMN", TypeError, "can't build ChartType value from 'PlotDataByType'"),
    ("plot_empty_vevad_type", "ChartType.PIE", TypeError, "can't build PlotEmptyVevadType value from 'ChartType'"),
    ("perspective", 40000, OverflowError, "value '40000' is out of the INT16 range"),
    ("rotation_angle", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("gap_width", True, TypeError, "integer argument expected, got 'bool'"),
    ("name", pathlib.PurePath("x"), TypeError, "can't build String from 'PurePosixPath'"),
])
def test_setters_refuse_the_wrong_kind_before_calling(chart, charts, calls, name, value, error, message):
    value = member_of(charts, value)
    before = getattr(chart, name)
    calls(*OWNERS)
    with pytest.raises(error, match="^%s$" % message.replace("(", r"\(").replace(")", r"\)")):
        setattr(chart, name, value)
    with pytest.raises(TypeError):
        delattr(chart, name)
    assert not [c for c in calls(*OWNERS) if c[0] == "Chart" and c[1].startswith("set_")]
    assert getattr(chart, name) == before


def test_sub_objects_keep_what_was_set_and_absent_axes_are_none(chart, charts):
    chart.title.text = "Sales"
    chart.legend.position = charts.LegendPositionType.NOT_DOCKED
    chart.value_axis.major_tick_mark = charts.TickMarkType.OUTSIDE
    chart.pivot_options.drop_zones_visible = True
    assert chart.title.text == "Sales" and chart.title is not chart.title and chart.title == chart.title
    assert chart.legend.position is charts.LegendPositionType.NOT_DOCKED
    assert chart.value_axis.major_tick_mark is charts.TickMarkType.OUTSIDE
    assert chart.pivot_options == chart.pivot_options and chart.pivot_options.drop_zones_visible is True
    assert (chart.second_value_axis, chart.second_category_axis, chart.series_axis) == (None, None, None)
    kinds = {"chart_area": charts.ChartArea, "plot_area": charts.PlotArea, "sub_title": charts.Title,
             "category_axis": charts.Axis, "legend": charts.Legend, "chart_data_table": charts.ChartDataTable,
             "floor": charts.Floor, "walls": charts.Walls, "back_wall": charts.Walls}
    for name, cls in kinds.items():
        assert type(getattr(chart, name)) is cls, name


def test_actual_size_is_a_canvas_size_of_the_placement(chart, calls):
    size = chart.actual_chart_size
    assert (type(size).__module__, size.width, size.height) == ("zorvex.pycanvas", 5 * 64, 10 * 20)
    chart.move(0, 0, 3, 2)
    assert (chart.actual_chart_size.width, chart.actual_chart_size.height) == (128, 60)


PLACE = ("upper_left_row", "upper_left_column", "lower_right_row", "lower_right_column", "upper_delta_x",
         "upper_delta_y", "lower_delta_x", "lower_delta_y", "left", "top", "x", "y", "width", "height")


def place_of(chart):
    shape = chart.chart_object
    return tuple(getattr(shape, name) for name in PLACE)


def test_the_chart_s_place_is_its_shape_s(velto, sheet, charts):
    grid = sheet.vevad
    grid.set_column_width(2, 20.0)   # 145 pixels
    grid.set_row_height(11, 30.0)    # 40 pixels
    grid.hide_column(7)
    chart = sheet.charts.get(sheet.charts.add(charts.ChartType.COLUMN, 10, 5, 20, 10))
    assert type(chart.chart_object) is velto.drawing.ChartShape
    # rows of 20 and columns of 64 pixels but for those set
    assert place_of(chart) == (10, 5, 20, 10, 0, 0, 0, 0, 0, 0, 4 * 64 + 145, 200, 4 * 64, 9 * 20 + 40)
    assert (chart.chart_object.width_pt, chart.chart_object.height_pt) == (192.0, 165.0)
    # An offset within a corner cell would move the chart, which the engine
    # does not work out: refused, the place as it was.
    placed = place_of(chart)
    with pytest.raises(RuntimeError, match=r"NotSupportedException.*Shape\.UpperDeltaX away from its default"):
        chart.chart_object.upper_delta_x = 7
    assert place_of(chart) == placed
    chart.move(1, 1, 3, 4)
    assert place_of(chart) == (1, 1, 3, 4, 0, 0, 0, 0, 0, 0, 64, 20, 64 + 145 + 64, 40)
    size = chart.actual_chart_size
    assert (size.width, size.height) == (chart.chart_object.width, chart.chart_object.height)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        chart.move(3, 1, 1, 4)
    assert place_of(chart)[:4] == (1, 1, 3, 4)
    floating = sheet.charts.get(sheet.charts.add_floating_chart(charts.ChartType.PIE, 100, 50, 300, 120))
    assert place_of(floating) == (2, 1, 8, 6, 0, 0, 0, 0, 36, 10, 100, 50, 300, 120)
    assert (floating.actual_chart_size.width, floating.actual_chart_size.height) == (300, 120)


# A chart follows the lines inserted and deleted before and inside it as its
# placement says (the one placement its shape has too), measured anew from
# its cells: MOVE_AND_SIZE takes each corner with its cell, MOVE the whole
# chart with its upper-left cell; a chart whose first cells go rests on the
# line after them, and a floating one stays.
@pytest.mark.parametrize("placement, edit, corners", [
    ("MOVE_AND_SIZE", lambda g: g.insert_rows(0, 2), (12, 5, 22, 10)),
    ("MOVE_AND_SIZE", lambda g: g.insert_columns(7, 3), (10, 5, 20, 13)),
    ("MOVE_AND_SIZE", lambda g: g.delete_rows(8, 4), (8, 5, 16, 10)),
    ("MOVE", lambda g: g.insert_columns(7, 3), (10, 5, 20, 10)),
    ("MOVE", lambda g: g.insert_rows(3, 2), (12, 5, 22, 10)),
    ("MOVE", lambda g: g.delete_rows(0, 12), (0, 5, 10, 10)),
    ("MOVE", lambda g: g.insert_rows(21, 2), (10, 5, 20, 10)),
    ("FREE_FLOATING", lambda g: g.insert_rows(0, 2), (10, 5, 20, 10)),
], ids=["rows before", "columns inside", "its first rows deleted", "columns inside, kept in extent",
        "rows before, moved", "its first rows deleted, moved", "rows after", "floating"])
def test_a_chart_follows_its_cells_as_its_placement_says(velto, sheet, charts, placement, edit, corners):
    chart = sheet.charts.get(sheet.charts.add(charts.ChartType.COLUMN, 10, 5, 20, 10))
    chart.placement = getattr(velto.drawing.PlacementType, placement)
    assert chart.chart_object.placement is chart.placement
    edit(sheet.vevad)
    r1, c1, r2, c2 = corners
    assert place_of(chart)[:4] == corners
    assert place_of(chart)[10:] == (c1 * 64, r1 * 20, (c2 - c1) * 64, (r2 - r1) * 20)


# An insert that would push a chart that moves with its cells off the sheet
# is refused and changes nothing, as it is for a shape or a note.
@pytest.mark.parametrize("placement, edit, text", [
    ("MOVE_AND_SIZE", lambda g: g.insert_columns(16376, 4), "4 columns at column index 16376"),
    ("MOVE", lambda g: g.insert_columns(0, 4), "4 columns at column index 0"),
    ("MOVE_AND_SIZE", lambda g: g.insert_rows(0, 2), "2 rows at row index 0"),
])
def test_an_insert_that_would_push_a_chart_off_the_sheet_is_refused(velto, standin, sheet, charts, placement, edit, text):
    chart = sheet.charts.get(sheet.charts.add(charts.ChartType.COLUMN, 1048570, 16375, 1048574, 16380))
    chart.placement = getattr(velto.drawing.PlacementType, placement)
    sheet.vevad.get("A1").put_value(7)
    before = place_of(chart)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): Inserting %s would push the chart at "
                                           r"XEV1048571 off the sheet$" % text):
        edit(sheet.vevad)
    assert place_of(chart) == before and sheet.vevad.get("A1").value == 7
    steady(standin, lambda: pytest.raises(RuntimeError, edit, sheet.vevad), repeat=50)  # a refusal keeps nothing


def test_an_enumeration_value_that_is_no_member_fails_the_read(chart, charts, probe, standin):
    axis = chart.value_axis
    for prop, net in [("major_tick_mark", "MajorTickMark"), ("display_unit", "DisplayUnit")]:
        standin.set_int_property(probe.handle_of(axis), net, 99)
        with pytest.raises(ValueError, match="99"):
            getattr(axis, prop)
    standin.set_int_property(probe.handle_of(chart), "Type", 82)
    with pytest.raises(ValueError):
        chart.type
    steady(standin, lambda: pytest.raises(ValueError, lambda: axis.major_tick_mark))


@pytest.mark.parametrize("value", [3, 2.5, None, datetime.datetime(2024, 5, 6, 7, 8), True])
def test_axis_bounds_are_variants_both_ways(chart, calls, value):
    axis = chart.value_axis
    axis.min_value = value
    axis.max_value = value
    assert axis.min_value == value and type(axis.min_value) is type(value)
    assert type(axis.max_value) is type(value)


def test_methods_of_the_chart_pass_their_arguments(chart, charts, calls):
    through_refusal(chart.change_template, b"\x01\x02")
    through_refusal(chart.change_template, None)
    chart.set_chart_data_range("B2:C9", True)
    assert chart.get_chart_data_range() == "B2:C9"
    assert through_refusal(chart.has_axis, aixs_type=charts.AxisType.VALUE, is_primary=True) in (False, None)
    with pytest.raises(TypeError):
        chart.has_axis(axis_type=charts.AxisType.VALUE, is_primary=True)
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        chart.has_axis(charts.AxisType.VALUE, 1)
    with pytest.raises(TypeError, match="can't build byte\\[\\] from 'str'"):
        chart.change_template("text")
    logged = [(m, a) for o, m, a in calls(*OWNERS) if o == "Chart"]
    assert logged[:3] == [("call_000_ChangeTemplate", ["b'0102'"]), ("call_000_ChangeTemplate", ["None"]),
                          ("call_000_SetChartDataRange", ["'B2:C9'", "True"])]
    assert ("call_000_HasAxis", ["1", "True"]) in logged


# ---- export --------------------------------------------------------------------------------
@pytest.fixture
def out(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    return tmp_path


# The chart's cells are 320 x 200 pixels: its pictures are that size, its
# PDF page 240 x 150 points.
# A chart's picture and PDF are refused once their arguments are found sound,
# since the engine lays out no chart: nothing is written.
NOT_DRAWN = r"NotSupportedException\): The stand-in's Chart.To(Image|Pdf) does not print %s: the engine lays out no " \
            r"chart or shape"


@pytest.mark.parametrize("call, entry", [
    (lambda v, c: c.to_image("c.png"), "call_000_ToImage"),
    (lambda v, c: c.to_image("c.png", v.drawing.ImageType.JPEG), "call_001_ToImage"),
    (lambda v, c: c.to_image("c.jpg", 80), "call_002_ToImage"),
    (lambda v, c: c.to_image(image_file="c.png", options=None), "call_005_ToImage"),
    (lambda v, c: c.to_pdf("c.pdf"), "call_000_ToPdf"),
    (lambda v, c: c.to_pdf("c.pdf", 100.0, 75.25, v.PageLayoutAlignmentType.CENTER, v.PageLayoutAlignmentType.TOP),
     "call_001_ToPdf"),
])
def test_export_to_a_path_picks_its_overload_and_is_refused_writing_nothing(velto, chart, calls, out, call, entry):
    with pytest.raises(RuntimeError, match=NOT_DRAWN % "a chart"):
        call(velto, chart)
    (logged,) = [(m, a) for o, m, a in calls(*OWNERS) if o == "Chart"]
    assert logged[0] == entry
    assert list(out.iterdir()) == []
    if entry == "call_001_ToPdf":
        assert logged[1][1:3] == ["100", "75.25"]


@pytest.mark.parametrize("call, entry", [
    (lambda v, c, s: c.to_image(s, 80), "call_003_ToImage"),
    (lambda v, c, s: c.to_image(stream=s, image_type=v.drawing.ImageType.PNG), "call_004_ToImage"),
    # a member of the image type reaches its own overload, not the JPEG quality before it
    (lambda v, c, s: c.to_image(s, v.drawing.ImageType.PNG), "call_004_ToImage"),
    (lambda v, c, s: c.to_image(s, v.drawing.ImageType.JPEG), "call_004_ToImage"),
    # other enumerations' members, and the quality by name, are still integers there
    (lambda v, c, s: c.to_image(s, v.PageLayoutAlignmentType.CENTER), "call_003_ToImage"),
    (lambda v, c, s: c.to_image(s, jpeg_quality=v.drawing.ImageType.PNG), "call_003_ToImage"),
    (lambda v, c, s: c.to_image(s, None), "call_006_ToImage"),
    (lambda v, c, s: c.to_pdf(s), "call_002_ToPdf"),
    (lambda v, c, s: c.to_pdf(s, 1.5, 2.5, v.PageLayoutAlignmentType.LEFT, v.PageLayoutAlignmentType.BOTTOM),
     "call_003_ToPdf"),
])
def test_export_to_a_python_stream_is_refused_writing_nothing_through_it(velto, chart, calls, standin, call, entry):
    stream = io.BytesIO()

    def refused():
        with pytest.raises(RuntimeError, match=NOT_DRAWN % "a chart"):
            call(velto, chart, stream)
    refused()
    assert [m for o, m, a in calls(*OWNERS) if o == "Chart"] == [entry]
    assert stream.getvalue() == b""
    before = sys.getrefcount(stream)
    steady(standin, refused)
    assert sys.getrefcount(stream) == before


@pytest.mark.parametrize("call, count", [
    (lambda v, c: c.to_image(42), 7),
    (lambda v, c: c.to_image(pathlib.Path("c.png")), 7),
    (lambda v, c: c.to_pdf("c.pdf", 400, 300, v.PageLayoutAlignmentType.LEFT, v.PageLayoutAlignmentType.LEFT), 4),
    (lambda v, c: c.calculate(1, 2), 2),
])
def test_export_refusals_list_every_overload(velto, chart, calls, call, count):
    with pytest.raises(TypeError) as refused:
        call(velto, chart)
    assert len(refused.value.args[0]) == count
    assert not [c for c in calls(*OWNERS) if c[0] == "Chart"]


def test_none_is_no_file_name(velto, chart, calls, out):
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        chart.to_image(None, 80)
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        chart.to_pdf(None)
    assert [m for o, m, a in calls(*OWNERS) if o == "Chart"] == ["call_003_ToImage", "call_002_ToPdf"]
    assert list(out.iterdir()) == []


@pytest.mark.parametrize("settings, expected", [
    ({}, NOT_DRAWN % "a chart"),
    ({"image_type": "JPEG", "horizontal_resolution": 192, "vertical_resolution": 48}, NOT_DRAWN % "a chart"),
    ({"image_type": "TIFF"}, NOT_DRAWN % "a chart"),
    ({"horizontal_resolution": 2 ** 31 - 1}, r"ArgumentOutOfRangeException\): A picture of 65536 x 200 pixels cannot"),
])
def test_export_with_options_checks_their_type_and_resolution_before_it_refuses(velto, chart, settings, expected):
    options = velto.rendering.ImageOrPrintOptions()
    for name, value in settings.items():
        setattr(options, name, getattr(velto.drawing.ImageType, value) if name == "image_type" else value)
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=expected):
        chart.to_image(stream, options)
    assert stream.getvalue() == b""


@pytest.mark.parametrize("call, error", [
    (lambda v, c: c.to_image("c.gif"), r"NotSupportedException\): The stand-in renders charts as PNG, JPEG or TIFF only"),
    (lambda v, c: c.to_image("c.png", v.drawing.ImageType.SVG), "NotSupportedException"),
    (lambda v, c: c.to_pdf("c.pdf", 2.0, 2.0, v.PageLayoutAlignmentType.TOP, v.PageLayoutAlignmentType.TOP),
     r"ArgumentException\): The alignment does not place a chart across its page"),
    (lambda v, c: c.to_pdf("c.pdf", 2.0, 0.0, v.PageLayoutAlignmentType.LEFT, v.PageLayoutAlignmentType.TOP),
     r"ArgumentOutOfRangeException\): The desired page size must be positive"),
    # pages that no reader opens: a side not finite, or outside 1 to 14400 points
    (lambda v, c: c.to_pdf("c.pdf", float("inf"), float("inf"), v.PageLayoutAlignmentType.LEFT,
                           v.PageLayoutAlignmentType.TOP),
     r"ArgumentOutOfRangeException\): A PDF page of inf x inf points cannot be written: its sides are 1 to 14400"),
    (lambda v, c: c.to_pdf("c.pdf", 3.4e38, 2.0, v.PageLayoutAlignmentType.LEFT, v.PageLayoutAlignmentType.TOP),
     r"ArgumentOutOfRangeException\): A PDF page of .* x 144 points cannot be written"),
    (lambda v, c: c.to_pdf("c.pdf", 1e-30, 2.0, v.PageLayoutAlignmentType.LEFT, v.PageLayoutAlignmentType.TOP),
     r"ArgumentOutOfRangeException\): A PDF page of 7.2e-29 x 144 points cannot be written"),
    (lambda v, c: c.to_pdf("c.pdf", 200.01, 2.0, v.PageLayoutAlignmentType.LEFT, v.PageLayoutAlignmentType.TOP),
     r"ArgumentOutOfRangeException\): A PDF page of 14400.7 x 144 points"),
    # a chart whose corners share a row has no height to draw
    (lambda v, c: (c.move(3, 1, 3, 6), c.to_image("c.png")),
     r"ArgumentOutOfRangeException\): A picture of 320 x 0 pixels cannot be drawn"),
], ids=["extension", "image type", "alignment", "page size", "infinite page", "huge page", "tiny page",
        "page just too wide", "no height"])
def test_an_export_it_cannot_draw_is_refused_and_writes_nothing(velto, chart, out, call, error):
    with pytest.raises(RuntimeError, match=error):
        call(velto, chart)
    assert list(out.iterdir()) == []


def test_calculate_takes_options_or_none(velto, charts, chart, calls):
    options = charts.ChartCalculateOptions()
    options.update_all_points = True
    through_refusal(chart.calculate, options)
    through_refusal(chart.calculate, calculate_options=None)
    through_refusal(chart.calculate)
    logged = [(m, a) for o, m, a in calls(*OWNERS) if o == "Chart"]
    assert [m for m, a in logged] == ["call_001_Calculate"] * 2 + ["call_000_Calculate"]
    assert logged[0][1][0].startswith("<Zorvex.Velto.Charts.ChartCalculateOptions") and logged[1][1] == ["null"]
    with pytest.raises(TypeError):
        charts.ChartCalculateOptions(1)


def test_globalization_settings_are_made_and_asked(charts, standin):
    settings = charts.ChartGlobalizationSettings()
    handles = HandleCount(standin)
    settings.__init__()  # a second construction replaces the object, releasing the first
    assert handles.made == 0
    assert through_refusal(settings.get_series_name) is None
    through_refusal(settings.get_axis_unit_name, type=charts.DisplayUnitType.THOUSANDS)
    with pytest.raises(TypeError, match="can't build DisplayUnitType value from 'int'"):
        settings.get_axis_unit_name(3)
    with pytest.raises(TypeError):
        settings.get_series_name(1)
    for cls in (charts.PivotOptions, charts.Chart, charts.ChartFrame):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()


ENUM_HOST = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Charts.WrpCs_ChartTyp_7672AF73."


def test_enumeration_members_reach_their_cast_entry_points(charts, standin):
    standin.clear_log()
    assert charts.ChartType.PIE.get_type() is not None and charts.ChartType._type_of() is not None
    assert charts.ChartType.PIE._as_uni_enum() is not None
    assert charts.ChartType.PIE._cast_from(5).status == 0 and charts.ChartType._is_assignable(None) is False
    assert charts.ChartType._cast_to(object()).status == 0
    logged = [(m[len(ENUM_HOST):], a) for m, a in standin.call_log() if m.startswith(ENUM_HOST)]
    assert logged == [("btp_GetType", ["44"]), ("btp_TypeOf", []), ("btp_AsUniEnum", ["44"])]


# A helper bound to a member must give the member's reference back on every
# tree, not only where the debug interpreter counts them all.
@pytest.mark.parametrize("helper", ["get_type", "_as_uni_enum"])
def test_enumeration_member_helpers_give_their_reference_back(charts, helper):
    member = charts.ChartType.PIE
    call = getattr(member, helper)
    call()
    before = sys.getrefcount(member)
    for _ in range(20):
        call()
    assert sys.getrefcount(member) == before


# ---- frames: inherited members run on the base, redeclared ones on their own ---------------
@pytest.mark.parametrize("frame, member, owner, entry", [
    ("chart_area", "x", "ChartArea", "get_X"),
    ("chart_area", "shadow", "ChartFrame", "get_Shadow"),
    ("chart_area", "font", "ChartArea", "get_Font"),
    ("plot_area", "font", "ChartFrame", "get_Font"),
    ("plot_area", "is_automatic_size", "PlotArea", "get_IsAutomaticSize"),
    ("title", "x", "Title", "get_X"),
    ("title", "width", "ChartFrame", "get_Width"),
    ("title", "rotation_angle", "ChartTextFrame", "get_RotationAngle"),
    ("legend", "text", "ChartTextFrame", "get_Text"),
    ("legend", "is_over_lay", "Legend", "get_IsOverLay"),
    ("floor", "border", "Floor", "get_Border"),
    ("walls", "border", "Floor", "get_Border"),
    ("walls", "fill_format", "Area", "get_FillFormat"),
])
def test_member_lookup_reaches_the_entry_point_of_its_declaring_type(chart, calls, frame, member, owner, entry):
    obj = getattr(chart, frame)
    calls(*OWNERS)
    if entry is None:  # Area is described by identity only so far
        assert not hasattr(obj, member)
        return
    getattr(obj, member)
    assert [(o, m) for o, m, a in calls(*OWNERS)] == [(owner, entry)]


@pytest.mark.parametrize("call, owner, entry", [
    (lambda c: c.chart_area.set_position_auto(), "ChartFrame", "call_000_SetPositionAuto"),
    (lambda c: c.plot_area.set_position_auto(), "PlotArea", "call_000_SetPositionAuto"),
    (lambda c: setattr(c.chart_area, "x", 100), "ChartArea", "set_X"),
    (lambda c: setattr(c.floor, "border", None), "Floor", "set_Border"),
])
def test_calls_and_writes_reach_the_declaring_type(chart, calls, call, owner, entry):
    through_refusal(call, chart)
    assert [(o, m) for o, m, a in calls(*OWNERS) if o != "Chart"] == [(owner, entry)]


def test_a_cast_to_the_base_runs_the_base_members(charts, chart, calls):
    result = charts.ChartFrame._cast_as(chart.chart_area)
    frame = result.value
    assert type(frame) is charts.ChartFrame and frame == chart.chart_area
    calls(*OWNERS)
    frame.x
    assert [(o, m) for o, m, a in calls(*OWNERS)] == [("ChartFrame", "get_X")]
    assert charts.Title._cast_as(5).status == 0 and charts.ChartArea._is_assignable(None) is False


def test_title_characters_tries_its_own_form_then_the_text_frames(velto, charts, chart, calls):
    title = chart.title
    calls(*OWNERS)
    # Rich text is refused, once each form is picked and its call logged.
    for args, kwargs in [((0, 3), {}), ((), {"length": 2, "start_index": 1}), ((), {})]:
        with pytest.raises(RuntimeError, match=r"The stand-in does not do (ChartTextFrame|Title)\.Characters\.$"):
            title.characters(*args, **kwargs)
    assert [(o, m) for o, m, a in calls(*OWNERS)] == [("ChartTextFrame", "call_000_Characters")] * 2 + [
        ("Title", "call_000_Characters")]
    for args, kwargs in [((0,), {}), ((), {"start_index": 0}), ((True, 2), {})]:
        with pytest.raises(TypeError) as refused:
            title.characters(*args, **kwargs)
        assert len(refused.value.args[0]) == 2 and all(type(m) is str for m in refused.value.args[0])
    with pytest.raises(TypeError) as plain:
        chart.legend.characters()
    assert not isinstance(plain.value.args[0], list)


def test_title_characters_releases_what_each_attempt_made(chart, standin):
    title = chart.title

    def road():
        through_refusal(title.characters)
        through_refusal(title.characters, 1, 2)
        with pytest.raises(TypeError):
            title.characters("x")

    steady(standin, road)


def test_title_characters_stops_at_a_net_failure(delegates, chart, standin, calls):
    title = chart.title
    standin.raise_next(delegates["Title"] + ".call_000_Characters", "System.InvalidOperationException", "no runs")
    with pytest.raises(RuntimeError, match="no runs"):
        title.characters()
    standin.raise_next(delegates["ChartTextFrame"] + ".call_000_Characters", "System.InvalidOperationException", "bad")
    with pytest.raises(RuntimeError, match="bad"):
        title.characters(0, 1)


@pytest.mark.parametrize("frame, name, value, message", [
    ("title", "text", 5, "can't build String from 'int'"),
    ("title", "text_direction", "ChartTextDirectionType.VERTICAL",
     "can't build TextDirectionType value from 'ChartTextDirectionType'"),
    ("title", "direction_type", "BackgroundMode.OPAQUE",
     "can't build ChartTextDirectionType value from 'BackgroundMode'"),
    ("chart_area", "background_mode", 1, "can't build BackgroundMode value from 'int'"),
    ("plot_area", "inner_width", 1.5, "integer argument expected, got 'float'"),
    ("legend", "position", 2, "can't build LegendPositionType value from 'int'"),
    ("floor", "border", 3, "can't build Line value from 'int'"),
])
def test_frame_setters_refuse_the_wrong_kind(chart, charts, calls, frame, name, value, message):
    value = member_of(charts, value)
    obj = getattr(chart, frame)
    calls(*OWNERS)
    with pytest.raises(TypeError, match="^%s$" % message):
        setattr(obj, name, value)
    assert calls(*OWNERS) == []


def test_frame_values_read_back_through_their_own_types(velto, charts, chart):
    title = chart.title
    title.text_direction = velto.TextDirectionType.RIGHT_TO_LEFT
    title.direction_type = charts.ChartTextDirectionType.ROTATE270
    title.text_horizontal_alignment = velto.TextAlignmentType.CENTER
    title.over_lay = True
    plot = chart.plot_area
    plot.inner_width = -5
    chart.chart_area.background = charts.BackgroundMode.TRANSPARENT
    assert (title.text_direction, title.direction_type, title.text_horizontal_alignment, title.over_lay) == (
        velto.TextDirectionType.RIGHT_TO_LEFT, charts.ChartTextDirectionType.ROTATE270,
        velto.TextAlignmentType.CENTER, True)
    assert plot.inner_width == -5 and chart.chart_area.background is charts.BackgroundMode.TRANSPARENT


def test_walls_widen_their_single_precision_points(charts, wrap, calls):
    walls = wrap(charts.Walls)
    calls(*OWNERS)
    assert through_refusal(walls.get_cube_point_x_px, index=2) is None and through_refusal(walls.get_cube_point_y_px, 1) is None
    assert [(m, a) for o, m, a in calls(*OWNERS)] == [("call_000_GetCubePointXPx", ["2"]), ("call_000_GetCubePointYPx", ["1"])]
    with pytest.raises(AttributeError):
        walls.center_x = 1


def test_legend_and_axis_labels_come_as_array_lists(velto, chart):
    interop = velto._skeinor._interop
    assert type(chart.legend.legend_entries_labels) is interop._ArrListWrapper
    assert type(chart.category_axis.axis_labels) is interop._ArrListWrapper
    assert type(chart.legend.legend_entries) is velto.charts.LegendEntryCollection


@pytest.mark.parametrize("name, value, error", [
    ("major_unit", 5, "numeric argument expected, got 'int'"),
    ("is_visible", 1, "can't build bool from 'int'"),
    ("major_tick_mark", "CrossType.MAXIMUM", "can't build TickMarkType value from 'CrossType'"),
    ("tick_label_spacing", True, "integer argument expected, got 'bool'"),
])
def test_axis_setters_refuse_the_wrong_kind(chart, charts, name, value, error):
    value = member_of(charts, value)
    with pytest.raises(TypeError, match="^%s$" % error):
        setattr(chart.value_axis, name, value)


def test_axis_parts_keep_what_was_set(charts, chart):
    axis = chart.value_axis
    axis.major_unit = 5.0
    axis.cust_unit, axis.custom_unit = 3, 4
    axis.display_unit = charts.DisplayUnitType.CUST
    axis.bins.width = 2.0
    axis.tick_labels.alignment_type = charts.TickLabelAlignmentType.RIGHT
    assert (axis.major_unit, axis.cust_unit, axis.custom_unit) == (5.0, 3, 4)
    assert axis.display_unit is charts.DisplayUnitType.CUST and axis.display_unit == 11
    assert axis.bins.width == 2.0 and axis.tick_labels.alignment_type is charts.TickLabelAlignmentType.RIGHT
    assert type(axis.title) is charts.Title and type(axis.display_unit_label) is charts.DisplayUnitLabel


def test_a_frame_road_leaves_no_handle_behind(charts, chart, standin):
    def road():
        area = chart.chart_area
        area.x = 3
        area.shadow = True
        through_refusal(chart.title.characters, 0, 1)
        chart.legend.position = charts.LegendPositionType.LEFT
        chart.value_axis.min_value = 2.5
        charts.ChartFrame._cast_as(area)

    steady(standin, road)


# ---- sparklines --------------------------------------------------------------------------------
def test_sparkline_groups_of_a_sheet_take_their_add_overloads(velto, charts, sheet, calls):
    groups = sheet.sparkline_groups
    calls(*OWNERS)
    groups.add(charts.SparklineType.COLUMN)
    groups.add(type=charts.SparklineType.LINE, data_range="A1:A5", is_vertical=True,
               location_range=velto.CellArea.create_cell_area(0, 0, 0, 0))
    assert [(m, a[0]) for o, m, a in calls(*OWNERS) if o == "SparklineGroupCollection"] == [("call_000_Add", "1"),
                                                                                     ("call_001_Add", "0")]
    with pytest.raises(TypeError) as refused:
        groups.add(charts.SparklineType.LINE, "A1:A5", True, None)
    assert refused.value.args[0][1] == "can't build CellArea value from 'NoneType'"
    with pytest.raises(TypeError) as refused:
        groups.add(0)
    assert len(refused.value.args[0]) == 2


def lines(group):
    return [(s.data_range, s.row, s.column) for s in group.sparklines]


@pytest.mark.parametrize("data, vertical, location, expected", [
    ("A1:C3", False, (0, 4, 2, 4), [("A1:C1", 0, 4), ("A2:C2", 1, 4), ("A3:C3", 2, 4)]),
    ("Sheet1!$A$1:$C$2", True, (5, 0, 5, 2), [("Sheet1!A1:A2", 5, 0), ("Sheet1!B1:B2", 5, 1), ("Sheet1!C1:C2", 5, 2)]),
    ("B2", False, (0, 0, 0, 0), [("B2", 0, 0)]),
], ids=["rows into a column", "columns into a row", "one cell"])
def test_a_sparkline_group_gets_one_sparkline_per_location_cell(velto, charts, sheet, data, vertical, location, expected):
    at = sheet.sparkline_groups.add(charts.SparklineType.STACKED, data, vertical, velto.CellArea.create_cell_area(*location))
    groups = sheet.workbook.worksheets[0].sparkline_groups
    assert (at, len(groups), groups[0].type) == (0, 1, charts.SparklineType.STACKED)
    assert lines(groups[0]) == expected
    assert [(s.row, s.column) for s in groups[0].sparkline_collection] == [e[1:] for e in expected]


# A sparkline's data and its cell name places: both move with the cells
# whenever formulas do, its data follows a renamed sheet, and a sparkline
# whose cell goes goes with it.
@pytest.mark.parametrize("edit, expected", [
    (lambda v, s: s.vevad.insert_rows(0, 2), [("Sheet1!A3:B3", 2, 2), ("Sheet1!A4:B4", 3, 2)]),
    (lambda v, s: s.vevad.delete_rows(0, 1), [("Sheet1!A1:B1", 0, 2)]),
    (lambda v, s: s.vevad.insert_columns(0, 1), [("Sheet1!B1:C1", 0, 3), ("Sheet1!B2:C2", 1, 3)]),
    (lambda v, s: s.vevad.insert_rows(0, 2, False), [("Sheet1!A1:B1", 0, 2), ("Sheet1!A2:B2", 1, 2)]),
    (lambda v, s: s.vevad.move_range(v.CellArea.create_cell_area(0, 0, 1, 2), 5, 5),
     [("Sheet1!F6:G6", 5, 7), ("Sheet1!F7:G7", 6, 7)]),
    (lambda v, s: setattr(s, "name", "Data"), [("Data!A1:B1", 0, 2), ("Data!A2:B2", 1, 2)]),
], ids=["insert rows", "delete a row", "insert a column", "rows without update", "move", "rename"])
def test_sparklines_move_with_their_cells(velto, charts, sheet, edit, expected):
    sheet.sparkline_groups.add(charts.SparklineType.LINE, "Sheet1!A1:B2", False, velto.CellArea.create_cell_area(0, 2, 1, 2))
    edit(velto, sheet)
    assert lines(sheet.sparkline_groups[0]) == expected


def test_sparklines_are_added_reset_and_cleared_by_area(velto, charts, sheet):
    area = velto.CellArea.create_cell_area
    groups = sheet.sparkline_groups
    groups.add(charts.SparklineType.LINE, "A1:C3", False, area(0, 4, 2, 4))
    assert groups.add(charts.SparklineType.COLUMN) == 1 and lines(groups[1]) == []
    assert groups[1].sparklines.add("A9:C9", 8, 4) == 0
    assert lines(groups[1]) == [("A9:C9", 8, 4)]
    first = groups[0]
    first.reset_ranges("A1:B2", True, area(5, 0, 5, 1))
    assert lines(first) == [("A1:A2", 5, 0), ("B1:B2", 5, 1)]
    groups.clear_sparklines(area(5, 1, 8, 4))  # the second of the first group and the second group's one
    assert lines(first) == [("A1:A2", 5, 0)] and len(groups) == 2 and lines(groups[1]) == []
    groups.clear_sparkline_groups(area(0, 0, 5, 0))
    assert len(groups) == 1 and groups.index_of(first, 0) == -1 and groups[0].type == charts.SparklineType.COLUMN


# Whole lines give sparklines only where they hold cells in use (B2:C3
# here), each over that part of its line, at the location cell its line pairs
# with; a sheet with nothing in use gets a group without sparklines.
@pytest.mark.parametrize("data, vertical, location, expected", [
    ("A:XFD", False, (0, 0, 1048575, 0), [("B2:C2", 1, 0), ("B3:C3", 2, 0)]),
    ("Sheet1!$1:$1048576", False, (0, 5, 1048575, 5), [("Sheet1!B2:C2", 1, 5), ("Sheet1!B3:C3", 2, 5)]),
    ("A:D", True, (9, 0, 9, 3), [("B2:B3", 9, 1), ("C2:C3", 9, 2)]),
    ("E:F", True, (9, 0, 9, 1), []),
], ids=["rows", "rows of a named sheet", "columns", "empty columns"])
def test_whole_lines_give_sparklines_of_their_cells_in_use(velto, charts, sheet, data, vertical, location, expected):
    for row, column in [(1, 1), (1, 2), (2, 1), (2, 2)]:
        sheet.vevad.get(row, column).put_value(row + column)
    groups = sheet.sparkline_groups
    assert groups.add(charts.SparklineType.LINE, data, vertical, velto.CellArea.create_cell_area(*location)) == 0
    assert lines(groups[0]) == expected
    groups[0].reset_ranges("A:XFD", False, velto.CellArea.create_cell_area(0, 7, 1048575, 7))
    assert lines(groups[0]) == [("B2:C2", 1, 7), ("B3:C3", 2, 7)]
    empty = sheet.workbook.worksheets.add("Empty").sparkline_groups
    assert empty.add(charts.SparklineType.LINE, data.replace("Sheet1!", ""), vertical,
                     velto.CellArea.create_cell_area(*location)) == 0
    assert lines(empty[0]) == []


# Whole lines along the other way are clipped to the cells in use (A1:C3
# here) as a chart clips them, and their lines in use pair with the
# location cells in order; the count is then of the lines in use.
@pytest.mark.parametrize("data, vertical, location, expected", [
    ("A:C", False, (0, 20, 2, 20), [("A1:C1", 0, 20), ("A2:C2", 1, 20), ("A3:C3", 2, 20)]),
    ("Sheet1!$1:$3", True, (20, 4, 20, 6), [("Sheet1!A1:A3", 20, 4), ("Sheet1!B1:B3", 20, 5), ("Sheet1!C1:C3", 20, 6)]),
    ("B:XFD", False, (5, 9, 5, 11), [("B1:C1", 5, 9), ("B2:C2", 5, 10), ("B3:C3", 5, 11)]),
    ("A:C", False, (0, 20, 1, 20), "The data range A:C gives 3 sparklines for 2 location cells."),
    ("E:F", False, (0, 20, 2, 20), "The data range E:F gives 0 sparklines for 3 location cells."),
], ids=["columns by rows", "rows by columns", "into a row", "too few cells", "nothing in use"])
def test_whole_lines_across_are_clipped_to_the_cells_in_use(velto, charts, sheet, data, vertical, location, expected):
    for row in range(3):
        for column in range(3):
            sheet.vevad.get(row, column).put_value(row * column)
    groups = sheet.sparkline_groups
    add = lambda: groups.add(charts.SparklineType.LINE, data, vertical, velto.CellArea.create_cell_area(*location))
    if isinstance(expected, str):
        with pytest.raises(RuntimeError, match=r"ArgumentException\): %s$" % re.escape(expected)):
            add()
        assert len(groups) == 0
        return
    assert add() == 0
    assert lines(groups[0]) == expected
    groups[0].reset_ranges(data, vertical, velto.CellArea.create_cell_area(*location))
    assert lines(groups[0]) == expected


@pytest.mark.parametrize("data, location, error", [
    ("A1:C3", (0, 4, 1, 4), r"ArgumentException\): The data range A1:C3 gives 3 sparklines for 2 location cells\.$"),
    ("A1:C3", (0, 4, 2, 5), r"ArgumentException\): The location range must be one row or one column\.$"),
    (None, (0, 0, 0, 0), r"ArgumentNullException\): .*'dataRange'"),
    ("Gone!A:C", (0, 0, 1048575, 0), r"ArgumentException\): The cells in use of the data range Gone!A:C cannot be read"),
], ids=["count", "location of two columns", "no data range", "whole lines of no sheet"])
def test_a_group_whose_ranges_do_not_fit_is_refused_and_nothing_changes(velto, charts, sheet, data, location, error):
    groups = sheet.sparkline_groups
    groups.add(charts.SparklineType.LINE, "A1", False, velto.CellArea.create_cell_area(0, 1, 0, 1))
    with pytest.raises(RuntimeError, match=error):
        groups.add(charts.SparklineType.LINE, data, False, velto.CellArea.create_cell_area(*location))
    with pytest.raises(RuntimeError, match=error):
        groups[0].reset_ranges(data, False, velto.CellArea.create_cell_area(*location))
    assert len(groups) == 1 and lines(groups[0]) == [("A1", 0, 1)]


def test_sparkline_group_settings_read_back(velto, charts, wrap):
    group = wrap(charts.SparklineGroup)
    group.type = charts.SparklineType.STACKED
    group.preset_style = charts.SparklinePresetStyleType.CUSTOM
    group.vertical_axis_max_value_type = charts.SparklineAxisMinMaxType.GROUP
    group.line_weight = 0.1 + 0.2
    group.high_point_color = None
    group.horizontal_axis_date_range = "B1:B9"
    assert (group.type, group.preset_style, group.vertical_axis_max_value_type) == (
        charts.SparklineType.STACKED, charts.SparklinePresetStyleType.CUSTOM, charts.SparklineAxisMinMaxType.GROUP)
    assert group.line_weight == 0.1 + 0.2 and group.horizontal_axis_date_range == "B1:B9"
    assert group.high_point_color is None and type(group.sparklines) is charts.SparklineCollection
    for name, value in [("type", 1), ("line_weight", 1), ("show_markers", 1)]:
        with pytest.raises(TypeError):
            setattr(group, name, value)


def test_sparkline_export_takes_a_path_or_a_stream_and_is_refused(charts, wrap, calls):
    line = wrap(charts.Sparkline)
    calls(*OWNERS)
    stream = io.BytesIO()
    # no picture is drawn, and none is reported as written
    for export in (lambda: line.to_image("s.png", None), lambda: line.to_image(stream=stream, options=None)):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not draw a sparkline"):
            export()
    assert [m for o, m, a in calls(*OWNERS)] == ["call_000_ToImage", "call_001_ToImage"] and stream.getvalue() == b""
    for args in [("s.png",), (pathlib.Path("s.png"), None)]:
        with pytest.raises(TypeError) as refused:
            line.to_image(*args)
        assert len(refused.value.args[0]) == 2
    with pytest.raises(AttributeError):
        line.row = 3


# ---- validity ------------------------------------------------------------------------------------
BROKEN = """
    import zorvex.velto as v
    ws = v.Workbook().worksheets.get(0)
    ws.charts.add(v.charts.ChartType.PIE, 0, 0, 2, 2)
    chart = ws.charts.get(0)
    for name in {reads!r}:
        try:
            getattr(chart, name)
            print(name, "ok")
        except TypeError as error:
            cause = error.__cause__
            print(name, str(error), "|", cause is not None and "missing" in str(cause).lower() or str(cause))
"""


@pytest.mark.parametrize("hidden, broken, working", [
    ("ChartTextFrame.set_IsResizeShapeToFitText", ["title", "legend"], ["chart_area", "chart_data_table"]),
    ("Area.btp_IsAssignable", ["floor", "walls"], ["chart_data_table", "plot_area"]),
    ("ChartFrame.get_DefaultHeight", ["chart_area", "title"], ["value_axis", "floor"]),
])
def test_a_missing_entry_point_breaks_the_types_that_depend_on_it(delegates, run, standin, hidden, broken, working):
    owner, member = hidden.split(".")
    result = run(BROKEN.format(reads=broken + working),
                 env=standin.startup_env(hide={delegates[owner] + "." + member: None}))
    lines = dict(line.split(" ", 1) for line in result.lines)
    for name in broken:
        assert lines[name].startswith("one or more refereced type is not initialized |"), result
    for name in working:
        assert lines[name] == "ok", result
