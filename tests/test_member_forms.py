"""Member forms beyond plain numbers, strings and wrapped objects, run through
real members of the module against the stand-in: the integer indexer, colour
results, dates, times, decimals, GUIDs, versions, narrow integers, byte
arrays, by-reference lists, enumerators, array lists, collections and typed
arrays."""
import array
import datetime
import decimal
import gc
import importlib
import sys

import pytest
from support.handles import HandleCount

from support.refused import refusal, through_refusal



@pytest.fixture
def grid(velto):
    return velto.Workbook().worksheets.get(0).vevad


@pytest.fixture
def no_leaks(velto, standin):
    """Fails the test when a handle stays live or a reference count moved."""
    handles = HandleCount(standin)
    yield
    gc.collect()
    assert handles.made == 0


# ---- the integer indexer -------------------------------------------------------------
INDEXERS = [
    ("RowCollection", lambda grid: grid.rows, "Row"),
    ("Row", lambda grid: grid.rows.get_row_by_index(2), "Cell"),
]


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
def test_indexer_wraps_the_element_as_the_declared_type(velto, grid, calls, owner, make, element):
    holder = make(grid)
    item = holder[7]
    assert type(item) is getattr(velto, element)
    assert ("btp_SqGetItem", ["7"]) in calls.of(owner)


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
@pytest.mark.parametrize("index", [2 ** 31, -2 ** 31 - 1, 2 ** 40])
def test_indexer_refuses_indices_beyond_32_bits_without_calling_net(grid, calls, owner, make, element, index):
    holder = make(grid)
    with pytest.raises(OverflowError) as info:
        holder[index]
    assert str(info.value) == "the index (%d) is out of the INT32 range" % index
    assert [c for c in calls.of(owner) if c[0] == "btp_SqGetItem"] == []


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
def test_negative_index_reaches_net_which_reports_it_out_of_range(grid, calls, owner, make, element):
    holder = make(grid)
    with pytest.raises(IndexError, match="^list index out of range$"):
        holder[-1]
    assert ("btp_SqGetItem", ["-1"]) in calls.of(owner)


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
def test_indexed_elements_release_their_handles(grid, no_leaks, owner, make, element):
    holder = make(grid)
    refs = sys.getrefcount(holder)
    for i in range(5):
        holder[i]
    try:
        holder[-1]
    except IndexError:
        pass
    assert sys.getrefcount(holder) == refs


# ---- colours -------------------------------------------------------------------------
@pytest.fixture(scope="module")
def pycanvas(velto):
    import zorvex.pycanvas
    return zorvex.pycanvas


def test_colour_method_results_come_back_as_sibling_colours(velto, book, calls, pycanvas):
    # The stand-in does not match colours: the argument reaches .NET, logged, and is refused.
    with pytest.raises(RuntimeError, match=refusal("Workbook.GetMatchingColor")):
        book.get_matching_color(raw_color=pycanvas.Color(0x11223344, 7))
    through_refusal(book.get_theme_color, velto.ThemeColorType.ACCENT1)
    assert calls.of("Workbook") == [("call_000_GetMatchingColor", ["#11223344"]), ("call_000_GetThemeColor", ["4"])]


def test_tab_colour_round_trips(sheet, calls, pycanvas):
    assert sheet.tab_color == pycanvas.Color(0)
    sheet.tab_color = pycanvas.Color(0xFF00FF00, 3)
    got = sheet.tab_color
    assert (got.argb, got.known_color) == (0xFF00FF00, 3)
    assert ("set_TabColor", ["#FF00FF00"]) in calls.of("Worksheet")


@pytest.mark.parametrize("value", [5, None, "red", 0xFF00FF00])
@pytest.mark.parametrize("use", [
    lambda book, sheet, value: setattr(sheet, "tab_color", value),
    lambda book, sheet, value: book.get_matching_color(value),
], ids=["setter", "argument"])
def test_colour_refuses_other_kinds_before_net_is_called(book, sheet, calls, use, value):
    with pytest.raises(TypeError) as info:
        use(book, sheet, value)
    assert str(info.value) == "can't build Color value from '%s'" % type(value).__name__
    assert [c for c in calls.of("Worksheet") + calls.of("Workbook") if "Color" in c[0]] == []


def test_net_exception_gives_no_colour(delegates, velto, book, standin):
    standin.raise_next(delegates["Workbook"] + ".call_000_GetThemeColor", "System.ArgumentException", "no theme")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): no theme$"):
        book.get_theme_color(velto.ThemeColorType.BACKGROUND1)


# ---- dates -------------------------------------------------------------------------
def ticks(value, kind=0):
    """The .NET date-time word of a naive datetime: 100 ns since 0001-01-01, kind on top."""
    return (value - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10 | kind << 62


PLUS_TWO = datetime.timezone(datetime.timedelta(hours=2))
DATES = [
    (datetime.datetime(2024, 1, 31, 12, 0), ticks(datetime.datetime(2024, 1, 31, 12, 0))),
    (datetime.datetime(2024, 1, 31, 12, 0, 0, 7, tzinfo=PLUS_TWO), ticks(datetime.datetime(2024, 1, 31, 10, 0, 0, 7), 1)),
    (datetime.date(2024, 1, 2), ticks(datetime.datetime(2024, 1, 2))),
    (datetime.time(1, 0, tzinfo=PLUS_TWO), ticks(datetime.datetime(1, 1, 1, 23, 0), 1)),
    (datetime.datetime.max, ticks(datetime.datetime.max)),
]


@pytest.mark.parametrize("value, word", DATES)
def test_date_arguments_pass_the_net_word(velto, calls, value, word):
    # The engine answers with the serial number of the 1904 date system; a
    # time alone (a word on 0001-01-01) is the fraction of a day.
    moment = word & (1 << 62) - 1
    days = (moment - (ticks(datetime.datetime(1904, 1, 1)) if moment >= 864000000000 else 0)) / 864000000000
    assert velto.VevadHelper.get_double_from_date_time(value, True) == pytest.approx(days, abs=1e-9)
    assert calls.of("VevadHelper") == [("call_000_GetDoubleFromDateTime", [str(word), "True"])]


@pytest.mark.parametrize("value, error, message", [
    ("2024-01-31", TypeError, "can't build DateTime from 'str'"),
    (1.5, TypeError, "can't build DateTime from 'float'"),
    (None, TypeError, "can't build DateTime from 'NoneType'"),
    (datetime.datetime.min.replace(tzinfo=PLUS_TWO), OverflowError, "value too large or too small for .Net DateTime"),
])
def test_date_arguments_refused_before_net_is_called(velto, calls, value, error, message):
    with pytest.raises(error) as info:
        velto.VevadHelper.get_double_from_date_time(date_time=value, date1904=False)
    assert str(info.value) == message
    assert calls.of("VevadHelper") == []


def test_date_results_come_back_as_datetimes(velto, grid, calls):
    # The engine answers with the date of the serial number, unspecified kind.
    got = velto.VevadHelper.get_date_time_from_double(45000.5, False)
    assert (type(got), got, got.tzinfo) == (datetime.datetime, datetime.datetime(2023, 3, 15, 12, 0), None)
    assert calls.of("VevadHelper") == [("call_000_GetDateTimeFromDouble", ["45000.5", "False"])]
    cell = grid.get("A1")
    cell.put_value(datetime.date(2024, 1, 2))
    assert (type(cell.date_time_value), cell.date_time_value) == (datetime.datetime, datetime.datetime(2024, 1, 2))


def test_date_result_with_net_exception_gives_nothing(delegates, velto, standin):
    standin.raise_next(delegates["VevadHelper"] + ".call_000_GetDateTimeFromDouble", "System.ArgumentException",
                       "not a date")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): not a date$"):
        velto.VevadHelper.get_date_time_from_double(-1e300, False)


# The eight overloads of put_value, tried in order: exact bool, int, float,
# three string forms, a date or time, then any variant.
@pytest.mark.parametrize("args, entry, shown", [
    ((True,), "call_000_PutValue", ["True"]),
    ((3,), "call_001_PutValue", ["3"]),
    ((2.5,), "call_002_PutValue", ["2.5"]),
    (("x", True, False), "call_003_PutValue", ["'x'", "True", "False"]),
    (("x", True), "call_004_PutValue", ["'x'", "True"]),
    (("x",), "call_005_PutValue", ["'x'"]),
    ((None,), "call_005_PutValue", ["None"]),
    ((datetime.date(2024, 1, 2),), "call_006_PutValue", [str(ticks(datetime.datetime(2024, 1, 2)))]),
    ((datetime.datetime(2024, 1, 2, 3, 4),), "call_006_PutValue", [str(ticks(datetime.datetime(2024, 1, 2, 3, 4)))]),
    ((2 ** 40,), "call_007_PutValue", ["variant(6,<python object>)"]),
    ((decimal.Decimal(1),), "call_007_PutValue", ["variant(8,<python object>)"]),
    (([1, 2],), "call_007_PutValue", ["variant(15,<python object>)"]),
])
def test_put_value_takes_the_first_overload_that_parses(grid, calls, args, entry, shown):
    if isinstance(args[0], (decimal.Decimal, list)):
        # The engine's cells hold no decimals or lists: .NET refuses them.
        with pytest.raises(RuntimeError, match="InvalidCastException"):
            grid.get("B2").put_value(*args)
    else:
        grid.get("B2").put_value(*args)
    assert [c for c in calls.of("Cell") if c[0].endswith("PutValue")] == [(entry, shown)]


def test_put_value_without_a_fitting_overload_reports_all_eight(grid, calls):
    with pytest.raises(TypeError) as info:
        grid.get("B2").put_value(object())
    messages = info.value.args[0]
    assert len(messages) == 8 and messages[-1] == "unknown variant type"
    assert messages[6] == "can't build DateTime from 'object'"
    assert [c for c in calls.of("Cell") if c[0].endswith("PutValue")] == []


class Boom(Exception):
    pass


class FailingZone(datetime.tzinfo):
    """A zone whose offset raises the given exception: code of the caller's
    own that a converter runs halfway through the overload trial."""

    def __init__(self, error):
        self.error = error

    def utcoffset(self, when):
        raise self.error


# Only a conversion failure moves the trial on; anything else ends it with
# that very error, although the last overload would take any object.
# Each run raises an error of its own: one raised again and again would keep
# every run's traceback.
@pytest.mark.parametrize("make_error", [lambda: MemoryError("no room"), KeyboardInterrupt, lambda: Boom("user code")],
                         ids=["MemoryError", "KeyboardInterrupt", "user exception"])
@pytest.mark.parametrize("keyword", [False, True], ids=["positional", "keyword"])
def test_error_that_is_no_conversion_failure_ends_the_overload_group(grid, calls, make_error, keyword):
    error = make_error()
    cell = grid.get("B2")
    value = datetime.datetime(2024, 1, 2, tzinfo=FailingZone(error))
    with pytest.raises(type(error)) as info:
        cell.put_value(date_time=value) if keyword else cell.put_value(value)
    assert info.value is error
    assert [c for c in calls.of("Cell") if c[0].endswith("PutValue")] == []


# The shortcut for exact built-in arguments must land where the ordered
# trial does, also where the value, not its type, decides.
@pytest.mark.parametrize("args, kwargs, entry", [
    ((2 ** 31 - 1,), {}, "call_001_PutValue"),
    ((2 ** 31,), {}, "call_007_PutValue"),
    ((-2 ** 31 - 1,), {}, "call_007_PutValue"),
    ((), {"int_value": 3}, "call_001_PutValue"),
    (("x",), {"is_converted": True}, "call_004_PutValue"),
    ((False,), {}, "call_000_PutValue"),
])
def test_put_value_shortcut_agrees_with_the_ordered_trial(grid, calls, args, kwargs, entry):
    grid.get("B2").put_value(*args, **kwargs)
    assert [c[0] for c in calls.of("Cell") if c[0].endswith("PutValue")] == [entry]


def test_arguments_no_overload_takes_list_every_message_in_order(grid, calls):
    with pytest.raises(TypeError) as info:
        grid.get("B2").put_value("x", 1)
    messages = info.value.args[0]
    assert len(messages) == 8
    assert messages[3] == "can't build bool from 'int'" and messages[4] == "can't build bool from 'int'"
    assert [c for c in calls.of("Cell") if c[0].endswith("PutValue")] == []


# ---- narrow integers -----------------------------------------------------------------
@pytest.fixture(params=["row", "column"])
def line(request, grid):
    return grid.rows.get_row_by_index(1) if request.param == "row" else grid.columns.get_column_by_index(1)


@pytest.mark.parametrize("value", [0, 7, 255])
def test_group_level_keeps_an_unsigned_byte(line, value):
    line.group_level = value
    assert line.group_level == value


@pytest.mark.parametrize("value, error, message", [
    (256, OverflowError, "value '256' is out of the UINT8 range"),
    (-1, OverflowError, None),  # the interpreter's own text of unsigned conversion
    (True, TypeError, "integer argument expected, got 'bool'"),
    (1.0, TypeError, "integer argument expected, got 'float'"),
])
def test_group_level_refuses_what_is_no_unsigned_byte(line, value, error, message):
    line.group_level = 3
    with pytest.raises(error) as info:
        line.group_level = value
    if message:
        assert str(info.value) == message
    assert line.group_level == 3


@pytest.mark.parametrize("args, entry, shown", [
    ((32767,), "call_000_EndCellInColumn", ["32767"]),
    ((-32768,), "call_000_EndCellInColumn", ["-32768"]),
    ((0, 9, 1, 2), "call_001_EndCellInColumn", ["0", "9", "1", "2"]),
])
def test_short_arguments_pass_16_bit_values(velto, grid, calls, args, entry, shown):
    through_refusal(grid.end_cell_in_column, *args)
    assert calls.of("Vevad") == [(entry, shown)]


@pytest.mark.parametrize("args, message", [
    ((32768,), "value '32768' is out of the INT16 range"),
    ((-32769,), "value '-32769' is out of the INT16 range"),
    ((False,), "integer argument expected, got 'bool'"),
])
def test_short_arguments_refuse_beyond_16_bits(grid, calls, args, message):
    with pytest.raises(TypeError) as info:
        grid.end_cell_in_column(*args)
    assert info.value.args[0][0] == message
    assert calls.of("Vevad") == []


# ---- byte arrays ---------------------------------------------------------------------
@pytest.fixture(params=["sheet", "page setup"])
def imaged(request, sheet):
    """(owner type, object, name of its byte-array property)."""
    if request.param == "sheet":
        return "Worksheet", sheet, "background_image"
    return "PageSetup", sheet.page_setup, "printer_settings"


@pytest.mark.parametrize("value, shown, back", [
    (b"\x00\xff\x10", "b'00ff10'", bytearray(b"\x00\xff\x10")),
    (bytearray(b"ab"), "b'6162'", bytearray(b"ab")),
    (memoryview(b"xyz")[1:], "b'797a'", bytearray(b"yz")),
    (array.array("B", [1, 2]), "b'0102'", bytearray(b"\x01\x02")),
    (b"", "b''", bytearray()),
    (None, "None", None),
])
def test_byte_arrays_round_trip(calls, imaged, value, shown, back):
    owner, obj, name = imaged
    setattr(obj, name, value)
    got = getattr(obj, name)
    assert (type(got), got) == (type(back), back)
    assert [c for c in calls.of(owner) if c[0].startswith("set_")] == [("set_" + SNAKE_TO_NET[name], [shown])]


SNAKE_TO_NET = {"background_image": "BackgroundImage", "printer_settings": "PrinterSettings"}


@pytest.mark.parametrize("value, error, message", [
    ("text", TypeError, "can't build byte[] from 'str'"),
    (7, TypeError, "can't build byte[] from 'int'"),
    ([1, 2], TypeError, "can't build byte[] from 'list'"),
    (memoryview(bytes(range(8)))[::2], BufferError, "buffer is not contiguous"),
])
def test_byte_arrays_refuse_what_offers_no_contiguous_buffer(calls, imaged, value, error, message):
    owner, obj, name = imaged
    with pytest.raises(error) as info:
        setattr(obj, name, value)
    assert str(info.value) == message
    assert [c for c in calls.of(owner) if c[0].startswith("set_")] == []


# (module, type, the entry point, how the strided bytes reach it); none is called
STRIDED_ROADS = [
    ("", "PageSetup", "set_PrinterSettings", lambda obj, data: setattr(obj, "printer_settings", data)),
    ("drawing", "FillFormat", "set_ImageData", lambda obj, data: setattr(obj, "image_data", data)),
    ("drawing", "TextureFill", "set_ImageData", lambda obj, data: setattr(obj, "image_data", data)),
    ("drawing", "Picture", "set_Data", lambda obj, data: setattr(obj, "data", data)),
    ("drawing", "OleObject", "set_ObjectData", lambda obj, data: setattr(obj, "object_data", data)),
    ("charts", "Chart", "call_000_ChangeTemplate", lambda obj, data: obj.change_template(data)),
    ("markup", "CustomXmlPartCollection", "call_000_Add", lambda obj, data: obj.add(b"<a/>", data)),
    ("", "MemoryFontSource", "ctor_000_MemoryFontSource", lambda cls, data: cls(data)),
]


@pytest.mark.parametrize("module, type_name, entry, road", STRIDED_ROADS, ids=[r[1] for r in STRIDED_ROADS])
@pytest.mark.parametrize("strided", [memoryview(b"abcdef")[::2], memoryview(bytes(12)).cast("B", (3, 4))[::2]],
                         ids=["1-d", "2-d"])
def test_every_byte_array_refuses_a_strided_buffer_for_what_it_is(velto, probe, standin, module, type_name, entry,
                                                                   road, strided):
    namespace = importlib.import_module("zorvex.velto" + ("." + module if module else ""))
    cls = getattr(namespace, type_name)
    net_name = "Zorvex.Velto." + (module.capitalize() + "." if module else "") + type_name
    target = cls if type_name == "MemoryFontSource" else probe.wrap(standin.new_object(net_name), cls)
    standin.clear_log()
    with pytest.raises(BufferError) as info:
        road(target, strided)
    assert str(info.value) == "buffer is not contiguous"
    assert [m for m, _ in standin.call_log() if m.endswith("." + entry)] == []


@pytest.mark.parametrize("fail", [False, True], ids=["success", "net exception"])
def test_the_lent_buffer_is_released_after_the_call(delegates, standin, imaged, fail):
    owner, obj, name = imaged
    data = bytearray(b"abc")
    refs = sys.getrefcount(data)
    if fail:
        standin.raise_next(delegates[owner] + ".set_" + SNAKE_TO_NET[name], "System.Exception", "refused")
        with pytest.raises(RuntimeError):
            setattr(obj, name, data)
    else:
        setattr(obj, name, data)
    data.extend(b"def")  # a buffer still exported would refuse the resize
    assert sys.getrefcount(data) == refs


# ---- by-reference lists ----------------------------------------------------------------
class ListSubclass(list):
    pass


# The stand-in hands each incoming value back as the outgoing one.
@pytest.mark.parametrize("lists, sent, after", [
    (([], [], [], []), ["0"] * 4, [[0], [0], [0], [0]]),
    (([5], [None], [7, "kept"], [-2]), ["5", "0", "7", "-2"], [[5], [0], [7, "kept"], [-2]]),
    (([2 ** 31 - 1], [], [], [-2 ** 31]), [str(2 ** 31 - 1), "0", "0", str(-2 ** 31)],
     [[2 ** 31 - 1], [0], [0], [-2 ** 31]]),
])
def test_freezed_panes_fill_the_lists(sheet, calls, lists, sent, after):
    answer = through_refusal(sheet.get_freezed_panes, *lists)
    assert calls.of("Worksheet") == [("call_000_GetFreezedPanes", sent)]
    # Refused, the stand-in writes no outgoing value and the lists stay.
    assert (answer, list(lists)) in ((False, after), (None, [list(x) for x in lists]))


def test_by_reference_lists_by_keyword_and_shared(sheet):
    shared = []
    through_refusal(sheet.get_freezed_panes, freezed_columns=shared, freezed_rows=shared, column=[4], row=shared)
    assert shared in ([0], [])


@pytest.mark.parametrize("bad, error, message", [
    ((1,), TypeError, "argument should be empty list or list contains default value, not 'tuple'"),
    (ListSubclass(), TypeError, "argument should be empty list or list contains default value, not 'ListSubclass'"),
    (None, TypeError, "argument should be empty list or list contains default value, not 'NoneType'"),
    (["x"], TypeError, "integer argument expected, got 'str'"),
    ([True], TypeError, "integer argument expected, got 'bool'"),
    ([2 ** 40], OverflowError, "value '1099511627776' is out of the INT32 range"),
])
def test_by_reference_lists_refuse_before_net_is_called(sheet, calls, bad, error, message):
    others = [[1], [2], [3]]
    with pytest.raises(error) as info:
        sheet.get_freezed_panes(others[0], others[1], bad, others[2])
    assert str(info.value) == message
    assert calls.of("Worksheet") == []
    assert others == [[1], [2], [3]]


def test_net_exception_leaves_the_lists_untouched(delegates, sheet, standin):
    lists = [[1], [], [3], []]
    standin.raise_next(delegates["Worksheet"] + ".call_000_GetFreezedPanes", "System.Exception", "no panes")
    with pytest.raises(RuntimeError, match="no panes"):
        sheet.get_freezed_panes(*lists)
    assert lists == [[1], [], [3], []]


def test_by_reference_lists_keep_reference_counts(sheet, no_leaks):
    element = 10 ** 6 + 1  # not a cached small int
    lists = [[element], [], [None], [element]]
    lists_before = [sys.getrefcount(x) for x in lists]
    element_before = sys.getrefcount(element)
    for _ in range(3):
        through_refusal(sheet.get_freezed_panes, *lists)
    gc.collect()
    assert [sys.getrefcount(x) for x in lists] == lists_before
    # A list that got a value back let go of the element it held once; one
    # whose call was refused keeps it.
    if lists[1] == [0]:
        assert sys.getrefcount(element) == element_before - 2
        assert lists == [[element], [0], [0], [element]] and lists[0][0] is not element
    else:
        assert sys.getrefcount(element) == element_before and lists == [[element], [], [None], [element]]


def test_static_method_with_by_reference_lists(velto, calls):
    row, column = [], [9]
    assert velto.VevadHelper.cell_name_to_index("B3", row, column) is None
    assert calls.of("VevadHelper") == [("call_000_CellNameToIndex", ["'B3'", "0", "9"])]
    assert (row, column) == ([2], [1])
    with pytest.raises(TypeError, match="^argument should be empty list or list contains default value, not 'int'$"):
        velto.VevadHelper.cell_name_to_index(cell_name="B3", row=0, column=[])


# ---- enumerators, array lists, collections -------------------------------------------------
@pytest.fixture(scope="module")
def interop(velto):
    return velto._skeinor._interop


ENUMERATORS = [
    ("Vevad", lambda g: g, lambda o: o.get_row_enumerator(), "call_000_GetRowEnumerator", []),
    ("Range", lambda g: g.create_range("A1:B2"), lambda o: o.get_enumerator(), "call_000_GetEnumerator", []),
    ("Row", lambda g: g.rows.get_row_by_index(0), lambda o: o.get_enumerator(True, False),
     "call_000_GetEnumerator", ["True", "False"]),
    ("RowCollection", lambda g: g.rows, lambda o: o.get_enumerator(reversed=False, sync=True),
     "call_000_GetEnumerator", ["False", "True"]),
]


@pytest.mark.parametrize("owner, make, call, entry, shown", ENUMERATORS, ids=[c[3] + "-" + c[0] for c in ENUMERATORS])
def test_enumerator_results_are_iterator_wrappers(grid, calls, interop, standin, owner, make, call, entry, shown):
    obj = make(grid)
    handles = HandleCount(standin)
    got = call(obj)
    assert type(got) is interop._IterWrapper
    assert list(got) == []
    assert [c for c in calls.of(owner) if c[0] == entry] == [(entry, shown)]
    del got
    gc.collect()
    assert handles.made == 0


# Enumerators the stand-in cannot fill (it calculates nothing) are refused
# once their call reached .NET with its arguments.
@pytest.mark.parametrize("owner, make, call, entry, shown", [
    ("Vevad", lambda g: g, lambda o: o.get_dependents_in_calculation(1, 2, True),
     "call_000_GetDependentsInCalculation", ["1", "2", "True"]),
    ("Vevad", lambda g: g, lambda o: o.get_vevad_with_place_in_cell_picture(),
     "call_000_GetVevadWithPlaceInCellPicture", []),
    ("Cell", lambda g: g.get("A1"), lambda o: o.get_precedents_in_calculation(),
     "call_000_GetPrecedentsInCalculation", []),
    ("Cell", lambda g: g.get("A1"), lambda o: o.get_dependents_in_calculation(recursive=False),
     "call_000_GetDependentsInCalculation", ["False"]),
])
def test_enumerators_the_stand_in_cannot_fill_are_refused(grid, calls, standin, owner, make, call, entry, shown):
    obj = make(grid)
    gc.collect()
    handles = standin.settled_handles()
    with pytest.raises(RuntimeError, match=refusal("%s.%s" % (owner, entry[9:]))):
        call(obj)
    assert [c for c in calls.of(owner) if c[0] == entry] == [(entry, shown)]
    gc.collect()
    assert standin.live_handles() == handles


def test_enumerator_result_with_net_exception_gives_nothing(delegates, grid, standin, no_leaks):
    standin.raise_next(delegates["Vevad"] + ".call_000_GetRowEnumerator", "System.Exception", "no rows")
    with pytest.raises(RuntimeError, match="no rows"):
        grid.get_row_enumerator()


def test_array_list_result_wraps_and_goes_back_as_its_handle(sheet, grid, calls, interop, no_leaks):
    ranges = grid.merged_vevad
    assert type(ranges) is interop._ArrListWrapper and len(ranges) == 0
    through_refusal(grid.import_array_list, ranges, 1, 2, False)
    (entry, shown), = [c for c in calls.of("Vevad") if c[0] == "call_000_ImportArrayList"]
    assert shown[0].startswith("variant(0,<System.Collections.ArrayList#") and shown[1:] == ["1", "2", "False"]


@pytest.mark.parametrize("value, shown", [
    ([1, "a"], "variant(2,<python object>)"),
    ((1, 2), "variant(3,<python object>)"),
    ("ab", "variant(3,<python object>)"),
    (None, "variant(0,null)"),
])
def test_array_list_arguments_take_lists_and_sequences(grid, calls, value, shown):
    refs = sys.getrefcount(value)
    through_refusal(grid.import_array_list, array_list=value, first_row=0, first_column=0, is_vertical=True)
    assert [c for c in calls.of("Vevad") if c[0] == "call_000_ImportArrayList"] == \
        [("call_000_ImportArrayList", [shown, "0", "0", "True"])]
    if value is not None:  # None's count moves with everything else
        assert sys.getrefcount(value) == refs


@pytest.mark.parametrize("value", [5, {1: 2}, {1}, iter([1])])
def test_array_list_arguments_refuse_what_is_no_sequence(grid, calls, value):
    with pytest.raises(TypeError) as info:
        grid.import_array_list(value, 0, 0, True)
    assert str(info.value) == "can't build ArrayList value from '%s'" % type(value).__name__
    assert calls.of("Vevad") == []


@pytest.mark.parametrize("value, shown", [
    ([{"a": 1}], "variant(2,<python object>)"),
    (ListSubclass([1]), "variant(2,<python object>)"),
    ((1,), "variant(2,<python object>)"),
    ({"k": 1}, "variant(2,<python object>)"),
])
def test_collection_arguments_take_sized_iterables(grid, calls, value, shown):
    assert through_refusal(grid.import_custom_objects, value, 0, 0, None) in (0, None)
    assert calls.of("Vevad") == [("call_001_ImportCustomObjects", [shown, "0", "0", "null"])]


def test_collection_arguments_refuse_what_has_no_length(grid, calls):
    with pytest.raises(TypeError) as info:
        grid.import_custom_objects(iter([1]), 0, 0, None)
    assert info.value.args[0][1] == "can't build List value from 'list_iterator'"
    assert calls.of("Vevad") == []


# ---- typed arrays ----------------------------------------------------------------------
@pytest.mark.parametrize("value, shown", [
    (["a", "b"], "variant(2,<python object>)"),
    ([1, 2], "variant(2,<python object>)"),  # the elements are read later: the first overload takes any list
    ((1.5,), "variant(3,<python object>)"),
    ("ab", "variant(3,<python object>)"),
    (None, "variant(0,null)"),
])
def test_array_arguments_are_handed_over_unread(grid, calls, value, shown):
    # A member with generic stand-in behaviour: the engine-backed imports read
    # their elements, which is tested with the engine.
    through_refusal(grid.import_formula_array, value, 0, 1, True)
    assert calls.of("Vevad") == [("call_000_ImportFormulaArray", [shown, "0", "1", "True"])]


def test_array_results_are_typed_arrays_that_go_back_as_handles(velto, book, grid, calls, probe, standin, no_leaks):
    generic = velto._skeinor._generic
    areas = grid.get_merged_areas()
    assert type(areas) is generic._ArrayWrapper_FAC80651 and len(areas) == 0
    # A generic Range[] property (the sheet list's named ranges have behaviour of their own, or are refused).
    union = probe.wrap(standin.new_object("Zorvex.Velto.UnionRange"), velto.UnionRange)
    for result, element in ((book.colors, "ADFCB9C9"), (union.ranges, "64F7D7B5")):
        assert type(result) is getattr(generic, "_ArrayWrapper_" + element)
    ranges = union.ranges
    with pytest.raises(RuntimeError, match="does not make union ranges"):  # but the array reached .NET
        grid.create_range("A1").union_ranges(ranges)
    (entry, shown), = [c for c in calls.of("Range") if c[0] == "call_000_UnionRanges"]
    assert shown[0].startswith("variant(0,<Zorvex.Skeinor.Generic.SiApiArray_64F7D7B5#")
    # An array of another element type is no Range[]: .NET is asked and says no.
    with pytest.raises(TypeError) as info:
        grid.create_range("A1").union_ranges(areas)
    assert info.value.args[0] == "can't build Array value from 'zorvex.velto._skeinor._generic._ArrayWrapper_FAC80651'"


@pytest.mark.parametrize("value", [5, {1: 2}, {1}, iter([1]), 1.5])
def test_array_arguments_refuse_what_is_no_sequence(velto, calls, value):
    with pytest.raises(TypeError) as info:
        velto.VevadHelper.merge_files(value, "cache", "out.xlsx")
    assert str(info.value) == "can't build Array value from '%s'" % type(value).__name__
    assert calls.of("VevadHelper") == []


def test_array_overloads_without_a_fit_report_each_element_type(grid, calls):
    with pytest.raises(TypeError) as info:
        grid.import_array(5, 0, 0, True)
    assert info.value.args[0] == ["can't build Array value from 'int'"] * 3
    assert calls.of("Vevad") == []


@pytest.mark.parametrize("call, entry, shown", [
    (lambda c: c.set_array_formula("=A1", 2, 2, None, [[1, 2], [3, 4]]), "call_003_SetArrayFormula",
     ["'=A1'", "2", "2", "null", "variant(2,<python object>)"]),
    (lambda c: c.set_table_formula(1, 1, "A1", True, ((1,),)), "call_001_SetTableFormula",
     ["1", "1", "'A1'", "True", "variant(3,<python object>)"]),
    (lambda c: c.set_characters([]), "call_000_SetCharacters", ["variant(2,<python object>)"]),
])
def test_nested_and_wrapped_element_arrays(grid, calls, call, entry, shown):
    # the stand-in keeps none of these, but the call arrives as converted
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        call(grid.get("A1"))
    assert [c for c in calls.of("Cell") if c[0] == entry] == [(entry, shown)]


def test_array_arguments_keep_reference_counts(grid, no_leaks):
    values = [["x"], ("y",)]
    before = [sys.getrefcount(v) for v in values]
    for _ in range(3):
        through_refusal(grid.import_formula_array, values[0], 0, 0, True)
        through_refusal(grid.import_formula_array, values[1], 0, 0, True)
    assert [sys.getrefcount(v) for v in values] == before


def test_array_list_property(grid, interop, no_leaks):
    assert type(grid.merged_vevad) is interop._ArrListWrapper


# ---- lifetimes across the forms -----------------------------------------------------------
@pytest.mark.parametrize("action", [
    lambda v, g: g.rows[3][2],
    lambda v, g: g.get("A1").put_value(datetime.datetime(2024, 1, 2)),
    lambda v, g: v.VevadHelper.get_date_time_from_double(1.0, False),
    lambda v, g: g.get_merged_areas(),
    lambda v, g: list(g.get_row_enumerator()),
    lambda v, g: g.import_array(["a", "b"], 0, 0, True),
    lambda v, g: v.VevadHelper.cell_name_to_index("A1", [], [5]),
    lambda v, g: g.rows.get_row_by_index(0).get_enumerator(False, False),
], ids=["indexer", "date argument", "date result", "array result", "enumerator", "array argument", "by-reference",
        "enumerator of a row"])
def test_each_form_releases_its_handles_once_and_keeps_type_counts(velto, grid, standin, action):
    handles = HandleCount(standin)
    refs = [sys.getrefcount(t) for t in (velto.Cell, velto.Row, velto.VevadHelper)]
    for _ in range(3):
        action(velto, grid)
    gc.collect()
    assert handles.made == 0
    assert [sys.getrefcount(t) for t in (velto.Cell, velto.Row, velto.VevadHelper)] == refs
