"""Calculation, defined names, watches, scenarios, interrupt monitors and the
globalization settings through the module against the stand-in."""
import re
import sys

import pytest
from support.handles import HandleCount

from support.refused import refusal, through_refusal

NAMES, NAME = "NameCollection", "Name"
GLOBALIZATION, SETTABLE = "GlobalizationSettings", "SettableGlobalizationSettings"
ABSTRACT_MONITOR = "AbstractInterruptMonitor"


# ---- defined names, held per workbook ---------------------------------------------------
def test_names_are_added_found_renamed_and_removed(velto, standin):
    before = HandleCount(standin)
    wb = velto.Workbook()
    assert [wb.worksheets.names.add(t) for t in ("Total", "Rate")] == [0, 1]
    names = wb.worksheets.names  # another handle to the same list
    total = names.get("TOTAL")
    assert total.text == "Total" and names.get(1).text == "Rate" and names.get("missing") is None
    total.text = "Sum"
    total.refers_to = "=Sheet1!$A$1"
    assert names.get("sum").refers_to == "=Sheet1!$A$1" and names.get("Total") is None
    names.remove_a_name("SUM")
    names.remove_a_name("not there")
    copied = [None]
    names.copy_to(copied)
    assert [n.text for n in copied] == ["Rate"] and names.index_of(copied[0], 0) == 0
    assert velto.Workbook().worksheets.names.get("Rate") is None  # each workbook its own names
    del wb, names, total, copied
    assert before.made == 0


@pytest.mark.parametrize("call, error", [
    (lambda names: names.add("Rate"), "ArgumentException"),
    (lambda names: names.add(None), "ArgumentNullException"),
    (lambda names: names.get(5), "ArgumentOutOfRangeException"),
    (lambda names: names.index_of(None, 3), "ArgumentOutOfRangeException"),
])
def test_name_list_refusals_are_dotnet_exceptions(velto, call, error):
    names = velto.Workbook().worksheets.names
    names.add("Rate")
    with pytest.raises(RuntimeError, match=error):
        call(names)
    assert names.get(0).text == "Rate" and names.get(1 - 1) is not None


# A name breaks the naming rules: the fault the refusal names.
BAD_NAMES = [
    ("bad name!", "a name holds no ' '"),
    ("1abc", "a name starts with a letter, '_' or '\\'"),
    ("A1", "a name is no cell reference"),
    ("xfd1048576", "a name is no cell reference"),
    ("R1C1", "a name is no cell reference"),
    ("r", "a name is no cell reference"),
    ("RC2", "a name is no cell reference"),
    ("Rate%", "a name holds no '%'"),
    ("x" * 256, "a name has at most 255 characters"),
]
# Each road that gives a name its text.
NAMING = {
    "added": lambda book, text: book.worksheets.names.add(text),
    "a range named": lambda book, text: setattr(book.worksheets[0].vevad.create_range("A1:B2"), "name", text),
    "renamed": lambda book, text: setattr(book.worksheets.names[0], "text", text),
}


@pytest.mark.parametrize("road", list(NAMING))
@pytest.mark.parametrize("text, fault", BAD_NAMES, ids=[t[:12] for t, _ in BAD_NAMES])
def test_a_name_that_breaks_the_naming_rules_is_refused_on_every_road(velto, road, text, fault):
    book = velto.Workbook()
    book.worksheets.names.add("Rate")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(Zorvex.Velto.VevadException\): Invalid name '%s': %s\.$"
                       % (re.escape(text), re.escape(fault))):
        NAMING[road](book, text)
    assert [n.text for n in book.worksheets.names] == ["Rate"]


# A sheet, then a name within the rules: a name only that sheet would see.
@pytest.mark.parametrize("road", list(NAMING))
@pytest.mark.parametrize("text", ["Src!Local", "'My Sheet'!Local", "Sheet1!_x.1"])
def test_a_name_scoped_to_a_sheet_is_refused_as_not_supported(velto, road, text):
    book = velto.Workbook()
    book.worksheets.names.add("Rate")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NotSupportedException\): .*scoped to a sheet \('%s'\)"
                       % re.escape(text)):
        NAMING[road](book, text)
    assert [n.text for n in book.worksheets.names] == ["Rate"]


@pytest.mark.parametrize("text", ["_total", "\\path", "Rate.2023", "ok?", "XFE1", "RCX", "Änderung", "CR"])
def test_names_within_the_rules_are_taken(velto, text):
    book = velto.Workbook()
    names = book.worksheets.names
    names.add("Rate")
    names[0].text = text
    assert names[names.add(text + "x")].text == text + "x" and names[0].text == text


@pytest.mark.parametrize("call, entry, args", [
    (lambda n: n.get(0), "call_000_Get", ["0"]),
    (lambda n: n.get("Total"), "call_001_Get", ["'Total'"]),
    (lambda n: n.get(text="Total"), "call_001_Get", ["'Total'"]),
    (lambda n: n.get(None), "call_001_Get", ["None"]),  # the int converter refuses None
    (lambda n: n.last_index_of(None), "call_000_LastIndexOf", ["null"]),
    (lambda n: n.last_index_of(None, 0, 1), "call_002_LastIndexOf", ["null", "0", "1"]),
])
def test_name_collection_overloads(velto, calls, call, entry, args):
    names = velto.Workbook().worksheets.names
    names.add("Total")
    calls.of(NAMES)
    call(names)
    assert calls.of(NAMES) == [(entry, args)]


@pytest.mark.parametrize("value", [True, 1.5, 2 ** 31])
def test_name_get_refuses_values_both_overloads_refuse(velto, value):
    with pytest.raises(TypeError) as caught:
        velto.Workbook().worksheets.names.get(value)
    (messages,) = caught.value.args
    assert len(messages) == 2 and "can't build String from" in messages[1]


@pytest.mark.parametrize("call, entry", [
    (lambda n: n.get_range(), "call_000_GetRange"),
    (lambda n: n.get_range(True), "call_001_GetRange"),
    (lambda n: n.get_range(0, 4, 2), "call_002_GetRange"),
    (lambda n: n.get_ranges(recalculate=True), "call_001_GetRanges"),
    (lambda n: n.get_refers_to(False, True, 3, 4), "call_001_GetRefersTo"),
])
def test_name_overloads(velto, calls, call, entry):
    names = velto.Workbook().worksheets.names
    names.add("x")
    name = names.get(0)
    calls.of(NAME)
    through_refusal(call, name)
    assert [m for m, _ in calls.of(NAME)] == [entry]


def test_get_range_with_an_int_fails_every_overload(velto):
    names = velto.Workbook().worksheets.names
    names.add("x")
    with pytest.raises(TypeError) as caught:
        names.get(0).get_range(1)
    assert len(caught.value.args[0]) == 3


# ---- cell watches and scenarios, held per sheet -------------------------------------------
def test_cell_watches_are_kept_by_their_sheet(velto, standin):
    before = HandleCount(standin)
    wb = velto.Workbook()
    wb.worksheets.add()
    first, second = wb.worksheets.get(0), wb.worksheets.get(1)
    assert (first.cell_watches.add(1, 2), first.cell_watches.add("C5"), second.cell_watches.add(0, 0)) == (0, 1, 0)
    watches = [None, None]
    first.cell_watches.copy_to(watches)
    assert [(w.row, w.column, w.cell_name) for w in watches] == [(1, 2, "C2"), (4, 2, "C5")]
    with pytest.raises(RuntimeError, match="ArgumentException"):
        first.cell_watches.add("not a cell")
    with pytest.raises(TypeError):
        first.cell_watches.add(True, 2)  # neither (int, int) nor (str)
    del wb, first, second, watches
    assert before.made == 0


def watched(watch):
    return watch.row, watch.column, watch.cell_name


# A watch's row, column and cell name are one place: whichever view is set,
# every view, and the list, read the same cell.
@pytest.mark.parametrize("prop, value, place", [
    ("row", 10, (10, 3, "D11")),
    ("row", 1048575, (1048575, 3, "D1048576")),
    ("column", 0, (3, 0, "A4")),
    ("column", 16383, (3, 16383, "XFD4")),
    ("cell_name", "B2", (1, 1, "B2")),
    ("cell_name", "xfd1048576", (1048575, 16383, "XFD1048576")),
])
def test_a_watch_reads_one_place_whichever_view_set_it(sheet, prop, value, place):
    sheet.cell_watches.add(3, 3)
    watch = sheet.cell_watches[0]
    setattr(watch, prop, value)
    assert watched(watch) == place == watched(sheet.cell_watches[0])


# A place off the sheet, a text that names no cell, or a cell another watch of
# the list has, is refused by each setter of a watch, listed or not, with
# nothing changed.
@pytest.mark.parametrize("prop, value, refused", [
    ("row", -5, "ArgumentOutOfRangeException"),
    ("row", 1048576, "ArgumentOutOfRangeException"),
    ("row", 2**31 - 1, "ArgumentOutOfRangeException"),
    ("row", -2**31, "ArgumentOutOfRangeException"),
    ("column", -1, "ArgumentOutOfRangeException"),
    ("column", 16384, "ArgumentOutOfRangeException"),
    ("column", 2**31 - 1, "ArgumentOutOfRangeException"),
    ("cell_name", "A0", "ArgumentException.*rows are numbered from 1"),
    ("cell_name", "A1048577", "ArgumentException.*beyond the last row"),
    ("cell_name", "XFE1", "ArgumentException.*beyond the last column"),
    ("cell_name", "B2:C3", "ArgumentException.*Invalid cell name"),
    ("cell_name", "", "ArgumentException.*the name is empty"),
    ("cell_name", "watched", "ArgumentException.*Invalid cell name"),
    ("cell_name", None, "ArgumentNullException"),
])
@pytest.mark.parametrize("listed", [True, False], ids=["listed", "constructed"])
def test_a_watch_refuses_a_place_that_is_no_cell_of_the_sheet(velto, sheet, listed, prop, value, refused):
    if listed:
        sheet.cell_watches.add(3, 3)
        watch = sheet.cell_watches[0]
    else:
        watch = velto.CellWatch()
        watch.row, watch.column = 3, 3
    with pytest.raises(RuntimeError, match=refused):
        setattr(watch, prop, value)
    assert watched(watch) == (3, 3, "D4")
    assert [watched(w) for w in sheet.cell_watches] == ([(3, 3, "D4")] if listed else [])


# Each: the watch that moves onto B2, which the first one watches.
@pytest.mark.parametrize("moving, prop, value", [(1, "row", 1), (2, "column", 1), (1, "cell_name", "B2")])
def test_a_watch_moved_onto_another_watchs_cell_is_refused(sheet, moving, prop, value):
    for cell in ((1, 1), (3, 1), (1, 3)):  # B2, B4, D2
        sheet.cell_watches.add(*cell)
    before = [watched(w) for w in sheet.cell_watches]
    with pytest.raises(RuntimeError, match="the key of an element is unique in it"):
        setattr(sheet.cell_watches[moving], prop, value)
    assert [watched(w) for w in sheet.cell_watches] == before


# A watch made by its constructor stands on A1 and names the cell it is
# placed on, before it is listed and after.
def test_a_constructed_watch_names_the_cell_it_is_placed_on(velto, sheet):
    watch = velto.CellWatch()
    assert watched(watch) == (0, 0, "A1")
    watch.row, watch.column = 6, 2
    assert watched(watch) == (6, 2, "C7")
    sheet.cell_watches.append(watch)
    sheet.vevad.insert_rows(0, 1)
    assert [watched(w) for w in sheet.cell_watches] == [(7, 2, "C8")] == [watched(watch)]


def test_scenarios_and_their_input_cells(velto):
    sheet = velto.Workbook().worksheets.get(0)
    assert [sheet.scenarios.add(n) for n in ("best", "worst")] == [0, 1]
    scenarios = [None, None]
    sheet.scenarios.copy_to(scenarios)
    best = scenarios[0]
    assert best.name == "best"
    inputs = best.input_vevad
    assert inputs.add(2, 1, "100") == 0 and best.input_vevad.add(3, 1, None) == 1
    cells = [None, None]
    inputs.copy_to(cells)
    assert [(c.name, c.value) for c in cells] == [("B3", "100"), ("B4", None)]
    assert scenarios[1].input_vevad.last_index_of(cells[0]) == -1
    assert sheet.scenarios.last_index_of(scenarios[1]) == 1


# ---- calculation options ------------------------------------------------------------------
@pytest.mark.parametrize("prop, value", [
    ("ignore_error", True), ("recursive", False), ("calc_stack_size", -5),
    ("precision_strategy", "ROUND"), ("character_encoding", "utf-8"), ("character_encoding", None),
    ("custom_engine", None), ("calculation_monitor", None),
])
def test_calculation_options_round_trip(velto, prop, value):
    if value == "ROUND":
        value = velto.CalculationPrecisionStrategy.ROUND
    options = velto.CalculationOptions()
    setattr(options, prop, value)
    assert getattr(options, prop) == value


def test_linked_data_sources_are_held_by_a_reference_of_their_own(velto):
    options, sources = velto.CalculationOptions(), [velto.Workbook()]
    before = sys.getrefcount(sources)
    options.linked_data_sources = sources
    assert sys.getrefcount(sources) == before + 1  # read during a later calculation
    options.linked_data_sources = None
    assert sys.getrefcount(sources) == before and options.linked_data_sources is None
    with pytest.raises(TypeError, match="can't build Array value from 'int'"):
        options.linked_data_sources = 5


def test_linked_data_sources_go_with_their_options(velto):
    sources = [velto.Workbook()]
    before = sys.getrefcount(sources)
    options = velto.CalculationOptions()
    options.linked_data_sources = sources
    del options  # nothing replaced them: they go with the options themselves
    assert sys.getrefcount(sources) == before


def test_calculation_options_reach_the_calculation(velto, standin):
    wb, options = velto.Workbook(), velto.CalculationOptions()
    standin.clear_log()
    through_refusal(wb.calculate_formula, options)
    assert [m.rsplit(".", 1)[1] for m, _ in standin.call_log()] == ["call_002_CalculateFormula"]


# ---- interrupt monitors ---------------------------------------------------------------------
@pytest.mark.parametrize("make, delegate", [
    (lambda v: v.InterruptMonitor(), ABSTRACT_MONITOR),  # not declared again: the base's entry point
    (lambda v: v.SystemTimeInterruptMonitor(True), "SystemTimeInterruptMonitor"),
    (lambda v: v.ThreadInterruptMonitor(terminate_without_exception=False), "ThreadInterruptMonitor"),
])
def test_monitors_route_terminate_without_exception(velto, calls, make, delegate):
    monitor = make(velto)
    calls.of(delegate)
    assert monitor.terminate_without_exception is False
    assert [m for m, _ in calls.of(delegate)] == ["get_TerminateWithoutException"]
    assert isinstance(monitor, velto.AbstractInterruptMonitor)


def test_a_workbook_gives_its_monitor_back_as_the_declared_class(velto):
    wb = velto.Workbook()
    wb.interrupt_monitor = velto.ThreadInterruptMonitor(False)
    back = wb.interrupt_monitor
    assert type(back) is velto.AbstractInterruptMonitor
    with pytest.raises(TypeError):
        type("M", (velto.InterruptMonitor,), {})
    with pytest.raises(TypeError, match="type has no available constructor"):
        velto.AbstractInterruptMonitor()


# ---- globalization ------------------------------------------------------------------------
def test_settable_settings_reach_the_base_only_for_what_they_do_not_declare(velto, calls):
    settings = velto.SettableGlobalizationSettings()
    calls()
    through_refusal(settings.get_pivot_total_name)
    through_refusal(settings.get_total_name, velto.ConsolidationFunction.SUM)
    with pytest.raises(TypeError, match="can't build ConsolidationFunction value from 'int'"):
        settings.get_total_name(0)  # declared again: the base's reader is not tried
    assert [c[:2] for c in calls()] == [(GLOBALIZATION, "call_000_GetPivotTotalName"), (SETTABLE, "call_000_GetTotalName")]
    assert isinstance(settings, velto.GlobalizationSettings)


@pytest.mark.parametrize("value, error", [
    (";", None), ("\u00e9", None), ("", TypeError), ("ab", TypeError), ("\U0001F600", TypeError), (None, TypeError),
])
def test_separators_are_one_utf16_unit(velto, calls, value, error):
    settings = velto.SettableGlobalizationSettings()
    calls.of(SETTABLE)
    if error:
        with pytest.raises(error):
            settings.set_list_separator(value)
        assert calls.of(SETTABLE) == []
    else:
        through_refusal(settings.set_list_separator, value)
        assert [m for m, _ in calls.of(SETTABLE)] == ["call_000_SetListSeparator"]
    assert isinstance(settings.list_separator, str)


def test_chart_and_pivot_settings_come_back_as_the_declared_classes(velto):
    from zorvex.velto import charts, settings as pivot_settings
    g = velto.GlobalizationSettings()
    g.chart_settings = velto.SettableChartGlobalizationSettings()
    g.pivot_settings = velto.SettablePivotGlobalizationSettings()
    assert type(g.chart_settings) is charts.ChartGlobalizationSettings
    assert type(g.pivot_settings) is pivot_settings.PivotGlobalizationSettings
    with pytest.raises(TypeError, match="can't build ChartGlobalizationSettings value from"):
        g.chart_settings = velto.SettablePivotGlobalizationSettings()
    with pytest.raises(TypeError):
        velto.SettableChartGlobalizationSettings().get_series_name(1)
    pivot = velto.SettablePivotGlobalizationSettings()
    with pytest.raises(RuntimeError, match=refusal("PivotGlobalizationSettings.GetTextOf4Quaters")):
        pivot.get_text_of_4_quaters()  # a reader only the base has


# ---- validity chains ---------------------------------------------------------------------
CHAIN = """
    import zorvex.velto as v
    for make in ({makes},):
        try:
            make()
            print("made")
        except TypeError as e:
            print(str(e) == "one or more refereced type is not initialized", "Method '%s' not found" % {member!r} in str(e.__cause__ or e))
"""


@pytest.mark.parametrize("hidden, makes", [
    ("AbstractInterruptMonitor.get_TerminateWithoutException",
     "lambda: v.InterruptMonitor(), lambda: v.ThreadInterruptMonitor(True)"),
    ("GlobalizationSettings.call_000_Compare", "lambda: v.SettableGlobalizationSettings()"),
    ("Charts.ChartGlobalizationSettings.call_000_GetOtherName",
     "lambda: v.SettableChartGlobalizationSettings()"),
    ("Settings.PivotGlobalizationSettings.call_000_GetTextOfRange",
     "lambda: v.SettablePivotGlobalizationSettings()"),
])
def test_a_missing_base_host_makes_every_subclass_not_valid(run, standin, delegates, hidden, makes):
    member = hidden.rsplit(".", 1)[1]
    result = run(CHAIN.format(makes=makes, member=member), env=standin.startup_env(hide={delegates.entry(hidden): None}))
    assert result.returncode == 0, result
    assert set(result.lines) == {"True True"}


def test_a_missing_enumeration_delegate_still_imports(run, standin, delegates):
    result = run("""
        import zorvex.velto as v
        print(int(v.BorderType.TOP_BORDER | v.BorderType.LEFT_BORDER), list(v.TextStrikeType)[2].name)
        try:
            v.TextStrikeType.NONE.get_type()
        except TypeError as e:
            print("btp_GetType" in str(e))
    """, env=standin.startup_env(hide={delegates.entry("TextStrikeType.btp_GetType"): None}))
    assert result.returncode == 0, result
    assert result.lines == ["5 NONE", "True"]


# ---- the circular-reference monitor walks a Python iterator ------------------------------
def test_on_circular_advances_the_python_iterator_from_dotnet(velto):
    monitor = velto.CalculationOptions().calculation_monitor
    cells = iter(["A1", "B2"])
    assert monitor.on_circular(cells) is True
    assert next(cells, "exhausted") == "exhausted"
    assert monitor.on_circular(iter(())) is False

    def failing():
        yield "A1"
        raise KeyError("stop")

    with pytest.raises(KeyError):
        monitor.on_circular(failing())
    with pytest.raises(TypeError, match="can't build IEnumerator value from 'list'"):
        monitor.on_circular(["A1"])


# ---- overload groups stop at an error that is no refusal --------------------------------------
def test_an_interrupt_while_parsing_ends_the_group(velto, standin):
    import datetime

    class Stubborn(datetime.datetime):
        def utcoffset(self):
            raise KeyboardInterrupt("stop")

    cell = velto.Workbook().worksheets.get(0).vevad.get("A1")
    standin.clear_log()
    with pytest.raises(KeyboardInterrupt):
        cell.put_value(Stubborn(2020, 1, 1, tzinfo=datetime.timezone.utc))
    assert standin.call_log() == []  # the object overload after it never ran
