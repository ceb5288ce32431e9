"""Hostile input and values at the extremes of their types: deep JSON, ranges
of the whole sheet, counts and places at the ends of 32 bits, chart data
that names no cells. Each is refused with .NET's words and nothing changed,
never a crash, an overflow or a C++ library's text."""
import json
import os
import re

import pytest

M = 2**31 - 1


def area(velto, *corners):
    return velto.CellArea.create_cell_area(*corners)


# ---- JSON nested deeper than the import reads ------------------------------------
# In a child: a recursion without a bound ends the process, which must fail
# the test rather than the worker. The thread's small stack is where 1,000
# levels were already too many.
NESTED = """
import json, threading
import zorvex.velto as velto
book = velto.Workbook()
grid = book.worksheets.get(0).vevad
def attempt(text):
    try:
        velto.utility.JsonUtility.import_data(text, grid, 0, 0, velto.utility.JsonLayoutOptions())
        return None
    except RuntimeError as e:
        return str(e)
outcome = {}
def deep(levels):
    return '[{"a":' + '[' * levels + ']' * levels + '}]'
outcome["main"] = attempt(deep(30000))
threading.stack_size(256 * 1024)
worker = threading.Thread(target=lambda: outcome.__setitem__("thread", attempt(deep(1000))))
worker.start()
worker.join()
outcome["at the limit"] = attempt('[' * 64 + ']' * 64)
outcome["cells"] = grid.max_data_row
print(json.dumps(outcome))
"""


def test_json_nested_beyond_the_limit_is_refused_in_any_stack(run):
    done = run(NESTED)
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    for road in ("main", "thread"):
        assert re.fullmatch(r"Proxy error\(System\.ArgumentException\): The JSON text nests arrays and objects deeper than "
                            r"its nesting limit of 64 levels, at position \d+\. \(Parameter 'json'\)", outcome[road]), outcome
    # 64 levels are read, and then refused as rows of nested values
    assert "NotSupportedException" in outcome["at the limit"]
    assert outcome["cells"] == -1  # nothing was written


# ---- what one call may build ---------------------------------------------------------
under_an_address_limit = pytest.mark.skipif(
    "sanitize" in os.environ.get("VELTO_TREE", ""),
    reason="the sanitizer's shadow memory leaves no room under an address-space limit")


def outcome_of(run, code):
    done = run(code, timeout=60)
    assert done.returncode == 0, done
    return json.loads(done.lines[-1])


# Under a memory limit, so that a read without a bound fails the test in
# seconds instead of taking the machine's memory.
WHOLE_SHEET = """
import json, resource
import zorvex.velto as velto
resource.setrlimit(resource.RLIMIT_AS, (3 << 30, resource.RLIM_INFINITY))
grid = velto.Workbook().worksheets.get(0).vevad
outcome = []
for attempt in (lambda: grid.create_range("A1:XFD1048576").value,
                lambda: setattr(grid.create_range("A1:XFD1048576"), "value", 1),
                lambda: grid.create_range("A1:J1000001").value):
    try:
        attempt()
        outcome.append(None)
    except (RuntimeError, MemoryError) as e:
        outcome.append(str(e))
print(json.dumps(outcome))
"""


@under_an_address_limit
def test_a_range_beyond_what_one_call_builds_is_refused_before_it_allocates(run):
    cells = r"(17179869184|10000010)"
    for error in outcome_of(run, WHOLE_SHEET):
        assert error and re.fullmatch(r"Proxy error\(System\.ArgumentException\): (Reading|Setting one value into) the "
                                      + cells + r" cells of A1:(XFD1048576|J1000001) is more than the stand-in holds in "
                                      r"one call: at most 10000000 cells", error), error


def test_a_range_within_the_bound_reads_whole(sheet):
    grid = sheet.vevad
    grid.get(2, 3).put_value(7)
    block = grid.create_range("A1:E4").value
    assert len(block) == 4 and {len(row) for row in block} == {5} and block[2][3] == 7


# The C++ library's failure to allocate reaches a user as .NET's, in its
# words: here a block of cells within the bound under a limit too small
# for it.
SHORT_OF_MEMORY = """
import json, resource
import zorvex.velto as velto
grid = velto.Workbook().worksheets.get(0).vevad
used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
resource.setrlimit(resource.RLIMIT_AS, (used + (64 << 20), resource.RLIM_INFINITY))
try:
    grid.create_range("A1:J999999").value
    error = None
except (RuntimeError, MemoryError) as e:
    error = "%s: %s" % (type(e).__name__, e)
print(json.dumps(error))
"""


@under_an_address_limit
def test_memory_running_out_is_dotnet_s_out_of_memory(run):
    error = outcome_of(run, SHORT_OF_MEMORY)
    assert error == ("RuntimeError: Proxy error(System.OutOfMemoryException): Insufficient memory to continue the execution "
                     "of the program."), error


# ---- counts at the ends of 32 bits -------------------------------------------------
# Each list with a way to add its n-th element.
LISTS = {
    "notes": lambda v, s: (s.comments, lambda n: s.comments.add(n, 0)),
    "links": lambda v, s: (s.hyperlinks, lambda n: s.hyperlinks.add("A1", 1, 1, "https://example.org")),
    "shapes": lambda v, s: (s.shapes, lambda n: s.shapes.add_rectangle(1, 0, 1, 0, 20, 20)),
    "charts": lambda v, s: (s.charts, lambda n: s.charts.add(v.charts.ChartType.BAR, 0, 0, 5, 5)),
    "validations": lambda v, s: (s.validations, lambda n: s.validations.add(area(v, n, 0, n, 1))),
    "page breaks": lambda v, s: (s.horizontal_page_breaks, lambda n: s.horizontal_page_breaks.add(n + 4)),
    "sheets": lambda v, s: (s.workbook.worksheets, lambda n: s.workbook.worksheets.add()),
}
SEARCHED = [kind for kind in LISTS if kind != "sheets"]  # the sheets' searches are refused whole


@pytest.mark.parametrize("search, index", [
    ("index_of", -2**31), ("index_of", M), ("last_index_of", M), ("last_index_of", -2**31),
])
@pytest.mark.parametrize("kind", SEARCHED)
def test_a_list_search_from_an_extreme_index_is_refused(velto, sheet, kind, search, index):
    elements, add = LISTS[kind](velto, sheet)
    add(0)
    item = elements[len(elements) - 1]
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): Index was out of range.*\(Parameter 'index'\)"):
        getattr(elements, search)(item, index)
    assert elements.index_of(item, 0) == len(elements) - 1


@pytest.mark.parametrize("kind", list(LISTS))
def test_a_capacity_below_zero_or_the_count_is_refused_on_every_list(velto, sheet, kind):
    elements, add = LISTS[kind](velto, sheet)
    add(0)
    add(1)
    count = len(elements)
    before = elements.capacity
    for refused in (-1, -2**31, count - 1):
        with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
            elements.capacity = refused
        assert elements.capacity == before
    elements.capacity = count + 5
    assert elements.capacity == count + 5


@pytest.mark.parametrize("holder", ["names", "tables"])
def test_a_capacity_below_zero_is_refused_on_a_list_nothing_fills(book, sheet, holder):
    elements = book.worksheets.names if holder == "names" else sheet.list_objects
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The capacity -1 is outside 0 to 2147483647"):
        elements.capacity = -1
    assert elements.capacity == 0


# ---- areas and places off the sheet --------------------------------------------------
def chart_state(s):
    return [(c.chart_object.upper_left_row, c.chart_object.upper_left_column) for c in s.charts]


def kept_state(velto, s):
    """What the roads below may change, read as it stands."""
    rules = [[(a.start_row, a.start_column, a.end_row, a.end_column) for a in r.areas] for r in s.validations]
    formats = s.conditional_formattings[0]
    format_areas = [(a.start_row, a.end_row) for a in (formats.get_cell_area(i) for i in range(formats.range_count))]
    return (rules, format_areas, chart_state(s), len(s.shapes), [(c.row, c.column) for c in s.comments],
            s.vevad.get(3, 3).get_style().number)


OFF_THE_SHEET = {
    "rule over the last row": lambda v, s: s.validations.add(area(v, 0, 0, M, 3)),
    "rule above the first row": lambda v, s: s.validations.add(area(v, -1, 0, 3, 3)),
    "rule area over the last row": lambda v, s: s.validations[0].add_area(area(v, 0, 0, M, 3)),
    "rule area before the first row": lambda v, s: s.validations[0].add_area(area(v, -1, 0, 3, 3)),
    "rule areas": lambda v, s: s.validations[0].add_areas([area(v, 5, 5, 6, 6), area(v, 0, 0, M, 3)], False, False),
    "format area": lambda v, s: s.conditional_formattings[0].add_area(area(v, 0, 0, M, M)),
    "chart over the last row": lambda v, s: s.charts.add(v.charts.ChartType.BAR, 0, 0, M, 5),
    "floating chart past 32 bits": lambda v, s: s.charts.add_floating_chart(v.charts.ChartType.BAR, M, 0, 100, 100),
    "floating chart below the last row": lambda v, s: s.charts.add_floating_chart(v.charts.ChartType.BAR, 0, M - 200, 100, 100),
    "floating chart past 32 bits down": lambda v, s: s.charts.add_floating_chart(v.charts.ChartType.BAR, 0, M, 100, 100),
    "chart row above the first": lambda v, s: setattr(s.charts[0].chart_object, "upper_left_row", -1),
    "chart row past the last": lambda v, s: setattr(s.charts[0].chart_object, "upper_left_row", M),
    "chart column past the last": lambda v, s: setattr(s.charts[0].chart_object, "lower_right_column", 16384),
    "shape past the last row": lambda v, s: s.shapes.add_rectangle(M, 0, 0, 0, 50, 50),
    "shape before the first column": lambda v, s: s.shapes.add_rectangle(0, 0, -1, 0, 50, 50),
    "shape's row above the first": lambda v, s: setattr(s.shapes[0], "upper_left_row", -1),
    "formats cleared past the sheet": lambda v, s: s.vevad.clear_formats(0, 0, M, M),
    "formats cleared backwards": lambda v, s: s.vevad.clear_formats(3, 3, -1, -1),
    "formats cleared by an area past the sheet": lambda v, s: s.vevad.clear_formats(area(v, 0, 0, M, 0)),
    "note removed past the last row": lambda v, s: s.comments.remove_at(M, 0),
    "note removed before the first column": lambda v, s: s.comments.remove_at(0, -1),
}


@pytest.fixture
def furnished(velto, sheet):
    """A sheet with one of each thing the roads below touch."""
    sheet.validations.add(area(velto, 1, 1, 2, 2))
    sheet.conditional_formattings.add()
    sheet.conditional_formattings[0].add_area(area(velto, 0, 0, 1, 1))
    sheet.charts.add(velto.charts.ChartType.BAR, 4, 4, 10, 8)
    sheet.shapes.add_rectangle(2, 0, 2, 0, 30, 30)
    sheet.comments.add(5, 0)
    style = sheet.vevad.get(3, 3).get_style()
    style.number = 4
    sheet.vevad.get(3, 3).set_style(style)
    return sheet


@pytest.mark.parametrize("road", list(OFF_THE_SHEET.values()), ids=list(OFF_THE_SHEET))
def test_an_area_or_place_off_the_sheet_is_refused_with_nothing_changed(velto, furnished, road):
    before = kept_state(velto, furnished)
    with pytest.raises(RuntimeError, match=r"System\.Argument(OutOfRange)?Exception\): .*"
                                           r"(beyond the sheet|ends before it starts|outside 0 to|placement on the sheet)"):
        road(velto, furnished)
    assert kept_state(velto, furnished) == before
    # nothing kept that the next edit of the grid could not move
    furnished.vevad.move_range(area(velto, 20, 0, 21, 1), 30, 0)
    furnished.vevad.insert_rows(0, 1)
    assert [(a.start_row, a.end_row) for a in furnished.validations[0].areas] == [(2, 3)]


def test_places_on_the_sheet_s_edges_are_taken(velto, furnished):
    furnished.validations.add(area(velto, 0, 0, 1048575, 16383))
    furnished.charts.add(velto.charts.ChartType.BAR, 1048570, 16380, 1048575, 16383)
    furnished.shapes.add_rectangle(1048575, 0, 16383, 0, 1, 1)
    furnished.vevad.clear_formats(0, 0, 1048575, 16383)
    furnished.comments.remove_at(1048575, 16383)
    chart = furnished.charts[0].chart_object
    chart.upper_left_row = 0
    chart.lower_right_column = 16383
    assert (chart.upper_left_row, chart.lower_right_column) == (0, 16383)
    assert furnished.vevad.get(3, 3).get_style().number == 0


# ---- chart data that names no cells --------------------------------------------------
def series_of(chart):
    return [(s.name, s.values) for s in chart.n_series]


NO_CELLS = ["", "A1:", "#REF!", "A1:B2147483647", "Nope!A1:B2", "1,,2", "Sheet1!"]
CHART_ROADS = {
    "data range": lambda v, s, c, text: c.set_chart_data_range(text, True),
    "series": lambda v, s, c, text: c.n_series.add(text, True),
    "chart": lambda v, s, c, text: s.charts.add(v.charts.ChartType.BAR, text, True, 10, 0, 20, 5),
}


@pytest.mark.parametrize("text", NO_CELLS)
@pytest.mark.parametrize("road", list(CHART_ROADS.values()), ids=list(CHART_ROADS))
def test_chart_data_that_names_no_cells_is_refused_with_nothing_changed(velto, sheet, road, text):
    for row, values in enumerate([["", "x", "y"], ["a", 1, 2], ["b", 3, 4]]):
        for column, value in enumerate(values):
            sheet.vevad.get(row, column).put_value(value)
    chart = sheet.charts[sheet.charts.add(velto.charts.ChartType.BAR, "A1:C3", True, 5, 0, 9, 5)]
    before = series_of(chart)
    with pytest.raises(RuntimeError, match=r"ArgumentException\): The data range .* cannot be read: it names no "):
        road(velto, sheet, chart, text)
    assert series_of(chart) == before == [("x", "B2:B3"), ("y", "C2:C3")]
    assert len(sheet.charts) == 1


@pytest.mark.parametrize("text", ["1,2,3", "{1, 2.5, -3}", '="a","b"'])
def test_a_list_of_values_stays_one_series(velto, sheet, text):
    chart = sheet.charts[sheet.charts.add(velto.charts.ChartType.BAR, 5, 0, 9, 5)]
    chart.n_series.add(text, True)
    assert [s.values for s in chart.n_series] == [text]


# ---- limits of the printed page ---------------------------------------------------------
@pytest.mark.parametrize("direction", ["horizontal_page_breaks", "vertical_page_breaks"])
def test_a_sheet_holds_1026_manual_page_breaks_in_each_direction(sheet, direction):
    breaks = getattr(sheet, direction)
    for line in range(1, 1027):
        breaks.add(line)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): A sheet holds at most 1026 manual page breaks "
                                           r"in each direction\."):
        breaks.add(2000)
    assert len(breaks) == 1026 and breaks[1025].__getattribute__("row" if "horizontal" in direction else "column") == 1026


@pytest.mark.parametrize("holder", ["sheet", "page setup"])
def test_the_zoom_of_the_sheet_and_the_printed_page_keeps_10_to_400(sheet, holder):
    target = sheet if holder == "sheet" else sheet.page_setup
    assert target.zoom == 100
    for refused in (9, 401, 0, -1, M):
        with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The zoom %d is outside 10 to 400\. "
                                               r"\(Parameter 'value'\)" % refused):
            target.zoom = refused
        assert target.zoom == 100
    for taken in (10, 400):
        target.zoom = taken
        assert target.zoom == taken


# ---- imports whole or not at all -----------------------------------------------------
LAST_ROW, LAST_COLUMN = 1048575, 16383

# Each writes from its first cell on the sheet and runs off it.
IMPORTS_OFF_THE_SHEET = {
    "rows past the last": ("[[1],[2],[3]]", LAST_ROW - 1, 0, "3 rows and 1 columns at A1048575"),
    "columns past the last": ("[[1, 2, 3]]", 0, LAST_COLUMN - 1, "1 rows and 3 columns at XFC1"),
    "titles past the last column": ('[{"a": 1}, {"b": 2}, {"c": 3}]', 5, LAST_COLUMN - 1, "4 rows and 3 columns at XFC6"),
    "a title row on the last row": ('[{"a": 1}]', LAST_ROW, 0, "2 rows and 1 columns at A1048576"),
}


@pytest.mark.parametrize("text, row, column, block", list(IMPORTS_OFF_THE_SHEET.values()), ids=list(IMPORTS_OFF_THE_SHEET))
def test_an_import_that_runs_off_the_sheet_writes_nothing(velto, sheet, text, row, column, block):
    grid = sheet.vevad
    grid.get(row, column).put_value("kept")
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): A block of %s goes beyond the sheet$" % block):
        velto.utility.JsonUtility.import_data(text, grid, row, column, velto.utility.JsonLayoutOptions())
    assert grid.get(row, column).value == "kept"
    assert (grid.max_data_row, grid.max_data_column) == (row, column)


# A value a cell refuses once the rows before it are written (a text longer
# than a cell holds) leaves those cells as they were too.
def test_an_import_that_a_cell_refuses_part_way_writes_nothing(velto, sheet):
    grid = sheet.vevad
    grid.get("A1").put_value("kept")
    text = json.dumps([{"title": "new", "other": 1}, {"title": "x" * 40000}])
    with pytest.raises(RuntimeError, match=r"VevadException\): Cell A3 holds at most 32767 characters"):
        velto.utility.JsonUtility.import_data(text, grid, 0, 0, velto.utility.JsonLayoutOptions())
    assert [[grid.get(r, c).value for c in range(2)] for r in range(3)] == [["kept", None], [None, None], [None, None]]


def test_an_import_that_ends_on_the_sheet_s_edges_is_taken(velto, sheet):
    grid = sheet.vevad
    written = velto.utility.JsonUtility.import_data('[{"a": 1, "b": 2}]', grid, LAST_ROW - 1, LAST_COLUMN - 1,
                                                    velto.utility.JsonLayoutOptions())
    assert list(written) == [2, 2]
    assert [[grid.get(r, c).value for c in (LAST_COLUMN - 1, LAST_COLUMN)] for r in (LAST_ROW - 1, LAST_ROW)] == \
        [["a", "b"], [1, 2]]


# 611 rows of 16,384 values are 10,010,624 cells: the JSON import and the
# loads refuse them as a range's value does, before they build them.
IMPORTS_PAST_THE_BOUND = """
import io, json, resource
import zorvex.velto as velto
resource.setrlimit(resource.RLIMIT_AS, (3 << 30, resource.RLIM_INFINITY))
rows, width = 611, 16384
grid = velto.Workbook().worksheets.get(0).vevad
json_text = "[" + ",".join(["[" + ",".join(["1"] * width) + "]"] * rows) + "]"
def delimited(separator):
    return ("\\n".join([separator.join(["1"] * width)] * rows)).encode()
outcome = []
for attempt in (lambda: velto.utility.JsonUtility.import_data(json_text, grid, 0, 0, velto.utility.JsonLayoutOptions()),
                lambda: velto.Workbook(io.BytesIO(delimited(",")), velto.TxtLoadOptions(velto.LoadFormat.CSV)),
                lambda: velto.Workbook(io.BytesIO(delimited("\\t")), velto.TxtLoadOptions(velto.LoadFormat.TSV))):
    try:
        attempt()
        outcome.append(None)
    except (RuntimeError, MemoryError) as e:
        outcome.append(str(e))
outcome.append(grid.max_data_row)
print(json.dumps(outcome))
"""


@under_an_address_limit
def test_an_import_beyond_what_one_call_writes_is_refused_before_it_builds(run):
    *errors, written = outcome_of(run, IMPORTS_PAST_THE_BOUND)
    bound = r" the 10010624 cells of the (JSON|delimited) text is more than the stand-in holds in one call: at most 10000000 cells"
    assert re.fullmatch(r"Proxy error\(System\.ArgumentException\): Importing" + bound, errors[0]), errors
    for error in errors[1:]:
        assert error and re.fullmatch(r"Proxy error\(System\.ArgumentException\): Reading" + bound, error), errors
    assert written == -1
