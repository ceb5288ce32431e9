"""The stand-in .NET side answers from the engine: workbooks, sheets, cells.

Everything is reached through the module's members; the array imports,
whose Python form is not generated yet, and the date-time words of the
local kind, which no Python value converts to, are called at their entry
points (engine_calls), the way their host classes will call them.
"""
import ctypes
import datetime
import decimal
import gc
import io
import os
import sys

import pytest

from support.engine_calls import HANDLE, PYOBJ, VariantArg, entries, stream, text
from support.handles import HandleCount

I32 = ctypes.c_int32
BOOL = ctypes.c_bool


class DateTimeValue(ctypes.Structure):
    _fields_ = [("ticks", ctypes.c_int64), ("offset", ctypes.c_int64)]


def array(obj):
    """A Python list or sequence handed over as the array converter does."""
    arg = VariantArg(2 if isinstance(obj, list) else 3, 0, id(obj))
    arg._keep = obj
    return arg


@pytest.fixture(scope="module")
def api(velto, delegates):
    entry = entries(delegates)

    class Api:
        new_workbook = entry("Workbook", "ctor_000_Workbook", HANDLE)
        worksheets = entry("Workbook", "get_Worksheets", HANDLE, HANDLE)
        sheet_at = entry("WorksheetCollection", "call_000_Get", HANDLE, HANDLE, I32)
        vevad = entry("Worksheet", "get_Vevad", HANDLE, HANDLE)
        cell_at = entry("Vevad", "call_000_Get", HANDLE, HANDLE, I32, I32)
        import_strings = entry("Vevad", "call_000_ImportArray", None, HANDLE, ctypes.c_void_p, I32, I32, BOOL)
        import_ints = entry("Vevad", "call_001_ImportArray", None, HANDLE, ctypes.c_void_p, I32, I32, BOOL)
        import_doubles = entry("Vevad", "call_002_ImportArray", None, HANDLE, ctypes.c_void_p, I32, I32, BOOL)
        import_objects = entry("Vevad", "call_000_ImportObjectArray", None, HANDLE, ctypes.c_void_p, I32, I32, BOOL)
        put_string = entry("Cell", "call_005_PutValue", None, HANDLE, ctypes.c_void_p)
        put_date_time = entry("Cell", "call_006_PutValue", None, HANDLE, ctypes.c_uint64)
        date_time_value = entry("Cell", "get_DateTimeValue", None, HANDLE, ctypes.POINTER(DateTimeValue))
        value = entry("Cell", "get_Value", PYOBJ, HANDLE)
        type = entry("Cell", "get_Type", I32, HANDLE)
        string_value = entry("Cell", "get_StringValue", PYOBJ, HANDLE)

    return Api


class Handles:
    """Owns the handles a test receives, as the module owns its objects."""

    def __init__(self, standin):
        self.standin = standin
        self.owned = []

    def __call__(self, handle):
        assert handle, "an entry point returned a null handle"
        self.owned.append(handle)
        return handle

    def release(self):
        for handle in reversed(self.owned):
            assert self.standin._lib().standin_free_handle(handle) == 1
        self.owned.clear()


@pytest.fixture
def own(standin):
    before = HandleCount(standin)
    handles = Handles(standin)
    yield handles
    handles.release()
    assert before.made == 0


@pytest.fixture
def raw_grid(api, own):
    """The grid of a new workbook's first sheet, as a bare handle."""
    wb = own(api.new_workbook())
    return own(api.vevad(own(api.sheet_at(own(api.worksheets(wb)), 0))))


@pytest.fixture
def book(velto, standin):
    """A new workbook and the grid of its first sheet; every handle the test
    made is released once the objects go."""
    before = HandleCount(standin)
    wb = velto.Workbook()
    objects = [wb, wb.worksheets.get(0).vevad]
    del wb
    yield objects
    objects.clear()
    gc.collect()
    assert before.made == 0


def put_grid(grid, rows):
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            if value is not None:
                grid.get(r, c).value = value


def read_grid(grid, rows, columns):
    return [[grid.get(r, c).string_value for c in range(columns)] for r in range(rows)]


# ---- workbooks -------------------------------------------------------------------

def test_new_workbook_has_one_sheet_named_sheet1(velto):
    wb = velto.Workbook()
    sheets = wb.worksheets
    assert sheets == wb.worksheets
    assert sheets.get(0).name == "Sheet1"
    # Only the first sheet exists: the second index is refused.
    with pytest.raises(RuntimeError, match="IndexOutOfRange"):
        sheets.get(1)


def test_workbook_loads_csv_from_a_path(velto, tmp_path):
    path = tmp_path / "data.csv"
    path.write_text('name,qty\n"a,b",3\n')
    wb = velto.Workbook(str(path))
    assert type(wb) is velto.Workbook
    grid = wb.worksheets.get(0).vevad
    assert read_grid(grid, 2, 2) == [["name", "qty"], ["a,b", "3"]]
    assert grid.get(1, 1).type == velto.CellValueType.IS_NUMERIC
    # The workbook knows the file it came from; a new one knows none.
    assert wb.file_name == str(path) and velto.Workbook().file_name is None
    wb.file_name = "other.csv"
    assert wb.file_name == "other.csv"


@pytest.mark.parametrize("name, message", [
    ("book.xlsx", "XLSX is not available in the stand-in"),
    ("missing.csv", "FileNotFoundException"),
])
def test_workbook_refuses_what_the_stand_in_cannot_load(velto, standin, tmp_path, name, message):
    path = tmp_path / name
    if name.endswith(".xlsx"):
        path.write_bytes(b"PK\x03\x04")
    before = HandleCount(standin)
    with pytest.raises(RuntimeError, match=message):
        velto.Workbook(str(path))
    # A failed load leaves no half-built workbook behind.
    gc.collect()
    assert before.made == 0


def test_module_releases_each_workbook_handle_once(velto, standin, tmp_path):
    path = tmp_path / "one.csv"
    path.write_text("1\n")
    before = HandleCount(standin)
    objects = [velto.Workbook(), velto.Workbook(str(path))]
    objects += [wb.worksheets for wb in objects]
    assert before.made == 4
    del objects
    gc.collect()
    assert before.made == 0


# ---- sheets ----------------------------------------------------------------------

def test_sheets_are_added_found_and_removed_by_name(book):
    wb, _ = book
    sheets = wb.worksheets
    assert sheets.add() == 1
    data = sheets.add("Data")
    assert data.index == 2
    assert sheets.get(1).name == "Sheet2"
    # Sheet names compare without regard to case.
    assert sheets.get("DATA").index == 2
    assert sheets.get("nothing") is None
    sheets.remove_by_name("Sheet2")
    assert data.index == 1
    sheets.remove_by_index(0)
    assert sheets.get(0).name == "Data"
    # The last sheet stays.
    with pytest.raises(RuntimeError, match="InvalidOperation"):
        sheets.remove_by_index(0)


@pytest.mark.parametrize("new_name, error", [
    ("Totals", None),
    ("sheet2", "already has a sheet named"),
    ("bad/name", "ArgumentException"),
    ("", "ArgumentException"),
    (None, "ArgumentNullException"),
])
def test_renaming_keeps_names_unique_and_valid(book, new_name, error):
    wb, _ = book
    sheets = wb.worksheets
    sheets.add()
    first = sheets.get(0)
    if error:
        with pytest.raises(RuntimeError, match=error):
            first.name = new_name
        assert first.name == "Sheet1"
    else:
        first.name = new_name
        assert sheets.get(0).name == new_name


def _other_book(velto, name):
    other = velto.Workbook()
    other.worksheets[0].name = name
    return other


# The names a workbook's sheets take, through every road that changes them,
# as a rename and an add see them.
@pytest.mark.parametrize("change, act, error", [
    (lambda v, wb: None, lambda wb: setattr(wb.worksheets[0], "name", "SHEET1"), None),
    (lambda v, wb: setattr(wb.worksheets[1], "name", "Data"), lambda wb: setattr(wb.worksheets[0], "name", "sheet2"), None),
    (lambda v, wb: setattr(wb.worksheets[1], "name", "Data"), lambda wb: setattr(wb.worksheets[0], "name", "DATA"),
     "already has a sheet named 'Data'"),
    (lambda v, wb: wb.worksheets.remove_by_name("Sheet2"), lambda wb: setattr(wb.worksheets[0], "name", "SHEET2"), None),
    (lambda v, wb: wb.worksheets.add_copy(0), lambda wb: setattr(wb.worksheets[1], "name", "sheet1 (2)"),
     "already has a sheet named 'Sheet1 \\(2\\)'"),
    (lambda v, wb: wb.copy(_other_book(v, "Other")), lambda wb: wb.worksheets.add("Sheet2"), None),
    (lambda v, wb: wb.copy(_other_book(v, "Other")), lambda wb: wb.worksheets.add("other"),
     "already has a sheet named 'Other'"),
    (lambda v, wb: wb.combine(_other_book(v, "Extra")), lambda wb: setattr(wb.worksheets[0], "name", "extra"),
     "already has a sheet named 'Extra'"),
], ids=["its own in another case", "a renamed sheet's old name", "a renamed sheet's new name", "a removed sheet's",
        "a copy's", "a copied workbook's dropped one", "a copied workbook's", "a combined workbook's"])
def test_a_sheet_name_is_taken_while_a_sheet_has_it(velto, change, act, error):
    wb = velto.Workbook()
    wb.worksheets.add()
    change(velto, wb)
    names = [s.name for s in wb.worksheets]
    if error is None:
        act(wb)
        assert [s.name for s in wb.worksheets] != names
        return
    with pytest.raises(RuntimeError, match=error):
        act(wb)
    assert [s.name for s in wb.worksheets] == names


@pytest.mark.parametrize("change, visible, visibility", [
    (lambda v, s: None, True, "VISIBLE"),                                   # a new sheet shows
    (lambda v, s: setattr(s, "is_visible", False), False, "HIDDEN"),
    (lambda v, s: setattr(s, "visibility_type", v.VisibilityType.HIDDEN), False, "HIDDEN"),
    (lambda v, s: (setattr(s, "visibility_type", v.VisibilityType.VERY_HIDDEN), setattr(s, "is_visible", False)),
     False, "VERY_HIDDEN"),
    (lambda v, s: (setattr(s, "is_visible", False), setattr(s, "is_visible", True)), True, "VISIBLE"),
])
def test_a_sheet_shows_as_its_visibility_says(velto, book, change, visible, visibility):
    sheet = book[0].worksheets.get(0)
    book[0].worksheets.add()  # stays in view: a workbook keeps one sheet visible
    change(velto, sheet)
    assert (sheet.is_visible, sheet.visibility_type) == (visible, getattr(velto.VisibilityType, visibility))
    asked = book[0].worksheets.add(velto.SheetType.CHART)  # the stand-in makes worksheets only, and says so
    assert sheet.type == book[0].worksheets.get(asked).type == velto.SheetType.WORKSHEET
    sheet.type = velto.SheetType.CHART
    assert sheet.type == velto.SheetType.CHART


def test_adding_a_taken_name_is_refused(book):
    wb, _ = book
    with pytest.raises(RuntimeError, match="already has a sheet named"):
        wb.worksheets.add("SHEET1")


# ---- cells: the typed writes -------------------------------------------------------

@pytest.mark.parametrize("args, kind, as_text, read", [
    ((42,), 2, "42", ("int_value", 42)),
    ((2.5,), 2, "2.5", ("double_value", 2.5)),
    ((True,), 16, "TRUE", ("bool_value", True)),
    (("héllo",), 8, "héllo", ("string_value", "héllo")),
    ((None,), 1, "", ("string_value", "")),
    (("12", True), 2, "12", ("int_value", 12)),
    (("12", False), 8, "12", ("string_value", "12")),
    (("FALSE", True, False), 16, "FALSE", ("bool_value", False)),
    (("#DIV/0!", True), 32, "#DIV/0!", ("string_value", "#DIV/0!")),
    (("2024-01-02", True), 4, "2024-01-02 00:00:00", ("string_value", "2024-01-02 00:00:00")),
    ((datetime.date(2024, 1, 2),), 4, "2024-01-02 00:00:00", ("date_time_value", datetime.datetime(2024, 1, 2))),
    ((2**40,), 2, "1.09951E+12", ("double_value", 2.0**40)),  # General shows 12 digits or more in scientific notation
])
def test_values_round_trip_with_their_type(book, args, kind, as_text, read):
    _, grid = book
    grid.get(3, 2).put_value(*args)
    # A second object for the same place reads what the first one wrote.
    again = grid.get("C4")
    assert again.type == kind
    assert again.string_value == as_text
    getter, expected = read
    assert getattr(again, getter) == expected


# ---- cells: values through the module ------------------------------------------

UTC = datetime.timezone.utc


@pytest.mark.parametrize("value, kind, as_text, typed", [
    (None, "IS_NULL", "", None),
    (True, "IS_BOOL", "TRUE", ("bool_value", True)),
    (7, "IS_NUMERIC", "7", ("int_value", 7)),
    (-2**31, "IS_NUMERIC", "-2147483648", ("int_value", -2**31)),
    (2**40, "IS_NUMERIC", "1.09951E+12", ("double_value", 2.0**40)),
    (2.5, "IS_NUMERIC", "2.5", ("double_value", 2.5)),
    ("héllo ☃", "IS_STRING", "héllo ☃", ("string_value", "héllo ☃")),
    ("12", "IS_STRING", "12", ("int_value", 12)),
    (datetime.datetime(2024, 1, 2, 3, 4, 5), "IS_DATE_TIME", "2024-01-02 03:04:05", None),
    (datetime.datetime(2024, 1, 2, 3, 4, 5, 600000, tzinfo=UTC), "IS_DATE_TIME", "2024-01-02 03:04:05.6000000", None),
])
def test_value_property_round_trips_every_kind(velto, book, value, kind, as_text, typed):
    _, grid = book
    grid.get("C4").value = value
    cell = grid.get(3, 2)
    back = cell.value
    assert back == value and type(back) is type(value)
    assert cell.type == getattr(velto.CellValueType, kind)
    assert cell.string_value == as_text
    if typed:
        getter, expected = typed
        assert getattr(cell, getter) == expected


@pytest.mark.parametrize("value, expected", [
    # An aware value is stored as the UTC instant.
    (datetime.datetime(2024, 1, 2, 12, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
     datetime.datetime(2024, 1, 2, 10, 0, tzinfo=UTC)),
    (datetime.date(2024, 1, 2), datetime.datetime(2024, 1, 2)),
])
def test_aware_datetimes_and_dates_are_stored_as_instants(book, value, expected):
    _, grid = book
    cell = grid.get(0, 0)
    cell.value = value
    assert cell.value == expected and cell.value.tzinfo == expected.tzinfo


@pytest.mark.parametrize("value", [decimal.Decimal("1.5"), datetime.timedelta(days=1), b"raw", [1, 2]])
def test_value_a_cell_cannot_hold_is_refused_and_changes_nothing(book, value):
    _, grid = book
    cell = grid.get(0, 0)
    cell.value = "kept"
    gc.collect()
    count = sys.getrefcount(value)
    for _ in range(3):
        with pytest.raises(RuntimeError, match="InvalidCastException"):
            cell.value = value
    assert sys.getrefcount(value) == count
    assert (cell.value, grid.max_data_row) == ("kept", 0)


def test_typed_read_of_the_wrong_kind_is_an_invalid_cast(book):
    _, grid = book
    cell = grid.get(0, 0)
    cell.value = "words"
    with pytest.raises(RuntimeError, match="InvalidCast"):
        cell.int_value


KIND_UTC, KIND_LOCAL = 1 << 62, 2 << 62
TICKS_2024 = (datetime.datetime(2024, 1, 2) - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10


@pytest.mark.parametrize("word, expected", [
    (TICKS_2024, datetime.datetime(2024, 1, 2)),
    (TICKS_2024 | KIND_UTC, datetime.datetime(2024, 1, 2, tzinfo=UTC)),
    # The stand-in knows no local zone: a local value reads at offset 0.
    (TICKS_2024 | KIND_LOCAL, datetime.datetime(2024, 1, 2, tzinfo=datetime.timezone(datetime.timedelta(0)))),
    (TICKS_2024 + 1234567, datetime.datetime(2024, 1, 2, 0, 0, 0, 123456)),
])
def test_date_time_kinds_reach_python_as_written(api, own, raw_grid, word, expected):
    cell = own(api.cell_at(raw_grid, 0, 0))
    api.put_date_time(cell, word)
    assert api.type(cell) == 4
    value = api.value(cell)
    assert value == expected and value.utcoffset() == expected.utcoffset()
    record = DateTimeValue(-1, -1)
    api.date_time_value(cell, ctypes.byref(record))
    assert (record.ticks % 2**64, record.offset) == (word, 0)


def test_date_time_read_of_text_is_refused_and_leaves_the_record(api, own, raw_grid):
    cell = own(api.cell_at(raw_grid, 0, 0))
    api.put_string(cell, text("words"))
    record = DateTimeValue(5, 6)
    with pytest.raises(RuntimeError, match="InvalidCast"):
        api.date_time_value(cell, ctypes.byref(record))
    assert (record.ticks, record.offset) == (5, 6)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRange"):
        api.put_date_time(cell, 3155378976000000000)
    assert api.string_value(cell) == "words"


@pytest.mark.parametrize("name, row, column", [("A1", 0, 0), ("c4", 3, 2), ("XFD1048576", 1048575, 16383)])
def test_cells_by_name_and_by_position_are_the_same_cell(book, name, row, column):
    _, grid = book
    by_name = grid.get(name)
    assert (by_name.row, by_name.column) == (row, column)
    by_position = grid.get(row, column)
    assert by_position.name == name.upper()
    assert by_position == by_name and by_position is not by_name


@pytest.mark.parametrize("name", ["", "A0", "1A", "XFE1", "A1048577", "A 1", None])
def test_bad_cell_name_is_refused_and_changes_nothing(velto, standin, book, name):
    _, grid = book
    grid.get(0, 0).value = 7
    before = HandleCount(standin)
    with pytest.raises(RuntimeError, match="Argument"):
        grid.get(name)
    assert before.made == 0
    assert (grid.max_data_row, grid.max_data_column) == (0, 0)
    assert grid.get(0, 0).int_value == 7


def test_formula_is_kept_with_the_value(book):
    _, grid = book
    cell = grid.get(1, 1)
    cell.value = 3
    cell.formula = "=A1+2"
    assert (cell.formula, cell.int_value) == ("=A1+2", 3)
    with pytest.raises(RuntimeError, match="Argument"):
        cell.formula = "A1+2"
    assert cell.formula == "=A1+2"


# ---- importing arrays (no Python form yet) ----------------------------------------

@pytest.mark.parametrize("call, data, vertical, expected", [
    ("import_strings", ["a", None, "c"], False, [["a", "", "c"]]),
    ("import_strings", ("x", "y"), True, [["x"], ["y"]]),
    ("import_strings", "ab", False, [["a", "b"]]),
    ("import_ints", [1, -2, 3], False, [["1", "-2", "3"]]),
    ("import_ints", (4, 5), True, [["4"], ["5"]]),
    ("import_doubles", [1.5, 2], False, [["1.5", "2"]]),
    ("import_objects", [True, 2, "t", None, 2.5], False, [["TRUE", "2", "t", "", "2.5"]]),
])
def test_import_array_reads_lists_and_sequences(api, own, raw_grid, call, data, vertical, expected):
    getattr(api, call)(raw_grid, array(data), 1, 1, vertical)
    got = [[api.string_value(own(api.cell_at(raw_grid, 1 + r, 1 + c))) for c in range(len(expected[0]))]
           for r in range(len(expected))]
    assert got == expected


# The ints are past the interpreter's cache of small ones: a cached 1 is
# shared by the whole process, whose other threads (a test runner's worker
# among them) take and drop references to it between the two counts.
@pytest.mark.parametrize("call, data, error", [
    ("import_strings", ["ok", 7005], "InvalidCast"),
    ("import_ints", (7001, "2"), "InvalidCast"),
    ("import_ints", [7001, 2**31], "Overflow"),
    ("import_ints", [7001, True], "InvalidCast"),
    ("import_doubles", [1.0, "x"], "InvalidCast"),
    ("import_objects", [7001, decimal.Decimal(2)], "InvalidCast"),
])
def test_import_array_with_a_bad_element_changes_nothing(api, own, raw_grid, call, data, error):
    gc.collect()
    counts = [sys.getrefcount(data)] + [sys.getrefcount(e) for e in data]
    with pytest.raises(RuntimeError, match=error):
        getattr(api, call)(raw_grid, array(data), 0, 0, False)
    gc.collect()
    assert [sys.getrefcount(data)] + [sys.getrefcount(e) for e in data] == counts
    assert api.type(own(api.cell_at(raw_grid, 0, 0))) == 1


def test_import_array_refuses_null_and_an_array_off_the_sheet(api, own, raw_grid):
    with pytest.raises(RuntimeError, match="ArgumentNull"):
        api.import_strings(raw_grid, VariantArg(0, 0, None), 0, 0, False)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRange"):
        api.import_ints(raw_grid, array([1, 2]), 0, 16383, False)
    assert api.type(own(api.cell_at(raw_grid, 0, 16383))) == 1


def test_import_array_sees_a_failing_sequence_as_a_python_error(api, raw_grid):
    class Broken:
        def __len__(self):
            return 2

        def __getitem__(self, index):
            raise KeyError("element %d" % index)

    with pytest.raises(KeyError, match="element 0"):
        api.import_strings(raw_grid, array(Broken()), 0, 0, False)


# ---- structure -------------------------------------------------------------------

GRID = [[1, 2, 3], [4, 5, 6], [7, 8, 9]]


@pytest.mark.parametrize("edit, expected", [
    (lambda v, g: g.insert_rows(1, 2),
     [["1", "2", "3"], ["", "", ""], ["", "", ""], ["4", "5", "6"], ["7", "8", "9"]]),
    (lambda v, g: g.delete_rows(0, 2), [["7", "8", "9"], ["", "", ""]]),
    (lambda v, g: g.insert_column(0), [["", "1", "2", "3"], ["", "4", "5", "6"]]),
    (lambda v, g: g.delete_column(1), [["1", "3", ""], ["4", "6", ""]]),
    (lambda v, g: g.copy_rows(g, 0, 2, 1), [["1", "2", "3"], ["4", "5", "6"], ["1", "2", "3"]]),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 1, 0, 1), v.ShiftType.DOWN),
     [["1", "", "3"], ["4", "2", "6"], ["7", "5", "9"], ["", "8", ""]]),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area("A2", "A2"), 2, v.ShiftType.RIGHT),
     [["1", "2", "3", "", ""], ["", "", "4", "5", "6"]]),
    (lambda v, g: g.delete_range(0, 0, 0, 1, v.ShiftType.UP), [["4", "5", "3"], ["7", "8", "6"], ["", "", "9"]]),
    (lambda v, g: g.delete_range(1, 0, 1, 0, v.ShiftType.LEFT), [["1", "2", "3"], ["5", "6", ""]]),
    (lambda v, g: g.clear_contents(v.CellArea.create_cell_area(0, 0, 1, 1)), [["", "", "3"], ["", "", "6"]]),
    (lambda v, g: g.clear_contents(1, 1, 2, 2), [["1", "2", "3"], ["4", "", ""], ["7", "", ""]]),
    (lambda v, g: g.create_range("A3:B3").copy(g.create_range("B1:C1")), [["1", "2", "3"], ["4", "5", "6"], ["2", "3", "9"]]),
    (lambda v, g: g.move_range(v.CellArea.create_cell_area(0, 0, 0, 0), 3, 3),
     [["", "2", "3", ""], ["4", "5", "6", ""], ["7", "8", "9", ""], ["", "", "", "1"]]),
])
def test_structure_edits_move_other_cells(velto, book, edit, expected):
    _, grid = book
    put_grid(grid, GRID)
    assert edit(velto, grid) in (None, True)
    assert read_grid(grid, len(expected), len(expected[0])) == expected


def test_cell_names_its_address_not_the_moved_value(book):
    _, grid = book
    cell = grid.get("A2")
    cell.value = 5
    grid.insert_rows(0, 1)
    assert cell.string_value == ""
    assert grid.get("A3").int_value == 5


@pytest.mark.parametrize("edit, error", [
    (lambda v, g: g.insert_rows(-1, 1), "ArgumentOutOfRange"),
    (lambda v, g: g.merge(1, 1, 2, 2), "InvalidOperation"),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(2, 0, 1, 0), v.ShiftType.DOWN), "Argument"),
    (lambda v, g: g.insert_range(v.CellArea.create_cell_area(0, 0, 0, 0), v.ShiftType.NONE), "Argument"),
    (lambda v, g: g.clear_contents(0, 0, 0, 16384), "Argument"),
    (lambda v, g: g.delete_range(0, 0, 1048575, 0, v.ShiftType.DOWN), "Argument"),
    (lambda v, g: g.create_range("A1:B2").copy(None), "ArgumentNull"),
])
def test_refused_edit_leaves_the_grid_as_it_was(velto, book, edit, error):
    _, grid = book
    put_grid(grid, GRID)
    grid.merge(0, 0, 2, 2)
    with pytest.raises(RuntimeError, match=error):
        edit(velto, grid)
    assert read_grid(grid, 3, 3) == [[str(v) for v in row] for row in GRID]
    assert grid.get(1, 1).is_merged and not grid.get(2, 2).is_merged


def test_copy_rows_between_workbooks(velto, book):
    _, grid = book
    put_grid(grid, GRID)
    other = velto.Workbook().worksheets.get(0).vevad
    other.copy_rows(grid, 1, 0, 2)
    assert read_grid(other, 2, 3) == [["4", "5", "6"], ["7", "8", "9"]]


def test_merge_state_and_merged_range(book):
    _, grid = book
    grid.merge(1, 1, 2, 3)
    merged = grid.get("C3").get_merged_range()
    assert (merged.address, merged.row_count, merged.column_count) == ("B2:D3", 2, 3)
    assert grid.get("E3").get_merged_range() is None
    grid.create_range("B2:D3").un_merge()
    assert not grid.get("C3").is_merged
    grid.create_range(0, 0, 1, 2).merge()
    assert grid.get("B1").is_merged
    grid.clear_merged_vevad()
    assert not grid.get("B1").is_merged


# ---- ranges ----------------------------------------------------------------------

@pytest.mark.parametrize("args, address, rows, columns", [
    (("B2", "C4"), "B2:C4", 3, 2),
    ((1, 1, 3, 2), "B2:C4", 3, 2),
    (("C4:B2",), "B2:C4", 3, 2),
    ((2, 2, True), "C1:D1048576", 1048576, 2),
    ((2, 1, False), "A3:XFD3", 1, 16384),
])
def test_create_range_picks_its_place(book, args, address, rows, columns):
    _, grid = book
    r = grid.create_range(*args)
    assert (r.address, r.row_count, r.column_count) == (address, rows, columns)


def test_range_value_reads_and_writes_its_cells(book):
    _, grid = book
    r = grid.create_range("A1:B2")
    r.value = [[1, "x"], [2.5, None]]
    assert r.value == [[1, "x"], [2.5, None]]
    assert grid.create_range("B1").value == "x"
    r.value = True
    assert r.value == [[True, True], [True, True]]
    assert (r.first_row, r.first_column, r.refers_to) == (0, 0, "=Sheet1!$A$1:$B$2")
    assert r.get(1, 1).name == "B2" and r.get_offset(1, 1).address == "B2:C3"


@pytest.mark.parametrize("address, region", [
    ("B2", "B2:C3"),   # the block of data it lies in
    ("A1", "A1:C3"),   # a corner touching the block grows into it
    ("D4", "B2:E5"),   # an empty cell between two blocks joins them
    ("G8", "G8"),      # nothing around: the range itself
])
def test_current_region_is_the_block_of_data_around_the_range(book, address, region):
    _, grid = book
    for name, value in (("B2", 1), ("C3", 2), ("E5", 3)):
        grid.get(name).value = value
    assert grid.create_range(address).current_region.address == region


def test_a_range_measures_its_lines_in_points(book):
    _, grid = book
    r = grid.create_range("B2:C3")
    assert (r.left, r.top, r.width, r.height) == (48.0, 15.0, 96.0, 30.0)
    grid.set_column_width(1, 20.0)   # 145 pixels
    grid.set_row_height(2, 40.0)
    grid.columns.get(0).is_hidden = True
    assert (r.left, r.top, r.width, r.height) == (0.0, 15.0, 108.75 + 48.0, 55.0)


def test_copies_of_a_range_carry_what_each_form_says(book):
    _, grid = book
    source = grid.create_range("A1:B2")
    source.value = [[1, 2], [3, 4]]
    grid.get("A1").formula = "=B2"
    style = grid.get("B2").get_style()
    style.number = 4
    grid.get("B2").set_style(style)
    source.merge()
    grid.get("E2").set_style(style)    # a styled cell the copy makes plain again
    grid.create_range("D1:E2").copy(source)
    assert (grid.get("D1").formula, grid.get("E2").get_style().number, grid.get("D1").is_merged) == ("=E2", 4, True)
    assert grid.get("D2").get_style().number == 0
    target = grid.create_range("G1")
    target.copy_value(source)
    assert grid.create_range("G1:H2").value == [[1, 2], [3, 4]]
    assert (grid.get("G1").formula, grid.get("H2").get_style().number, grid.get("G1").is_merged) == ("", 0, False)


def paste_fixture(grid):
    """A1:B2 with a formula, a styled cell and a wide column, pasted over
    D1:E2, which holds a value and a style of its own."""
    grid.create_range("A1:B2").value = [[None, 2], [3, 4]]
    grid.get("A1").set_formula("=B2", 4)
    style = grid.get("B2").get_style()
    style.number = 4
    grid.get("B2").set_style(style)
    grid.set_column_width(0, 20.0)
    grid.get("D1").put_value("old")
    style.number = 9
    grid.get("E2").set_style(style)


def pasted(grid):
    d1 = grid.get("D1")
    return d1.value, d1.formula, grid.get("E2").get_style().number, grid.get_column_width(3)


@pytest.mark.parametrize("paste_type, expected", [
    ("ALL", (4, "=E2", 4, 8.43)),
    ("DEFAULT", (4, "=E2", 4, 8.43)),
    ("FORMULAS", (4, "=E2", 9, 8.43)),
    ("VALUES", (4, "", 9, 8.43)),
    ("FORMATS", ("old", "", 4, 8.43)),
    ("VALUES_AND_FORMATS", (4, "", 4, 8.43)),
    ("COLUMN_WIDTHS", ("old", "", 9, 20.0)),
])
def test_a_paste_takes_what_its_paste_type_says(velto, book, paste_type, expected):
    _, grid = book
    paste_fixture(grid)
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType[paste_type]
    grid.create_range("D1").copy(grid.create_range("A1:B2"), options)
    assert pasted(grid) == expected


def option(name, value):
    def set_it(v, options):
        setattr(options, name, value(v) if callable(value) else value)
    return set_it


@pytest.mark.parametrize("adjust, refused", [
    (option("paste_type", lambda v: v.PasteType.COMMENTS), "PasteType 6"),
    (option("paste_type", lambda v: v.PasteType.VALIDATION), "PasteType 10"),
    (option("paste_type", lambda v: v.PasteType.FORMULAS_AND_NUMBER_FORMATS), "PasteType 9"),
    (option("paste_type", lambda v: v.PasteType.ALL_EXCEPT_BORDERS), "PasteType 2"),
    (option("skip_blanks", True), "SkipBlanks"),
    (option("transpose", True), "Transpose"),
    (option("only_visible_vevad", True), "OnlyVisibleVevad"),
    (option("operation_type", lambda v: v.PasteOperationType.ADD), "OperationType"),
])
def test_a_paste_the_stand_in_cannot_make_is_refused_and_changes_nothing(velto, book, adjust, refused):
    _, grid = book
    paste_fixture(grid)
    options = velto.PasteOptions()
    adjust(velto, options)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): Range\.Copy: .*" + refused):
        grid.create_range("D1").copy(grid.create_range("A1:B2"), options)
    assert pasted(grid) == ("old", "", 9, 8.43)


def test_pasting_the_values_of_formulas_never_calculated_is_refused(velto, book):
    _, grid = book
    grid.get("A1").formula = "=B1"
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType.VALUES
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): Range\.Copy: .*calculate formulas"):
        grid.create_range("C1").copy(grid.create_range("A1"), options)
    assert grid.get("C1").type == velto.CellValueType.IS_NULL


@pytest.mark.parametrize("call", [
    lambda v, r: r.union(r), lambda v, r: r.union_rang(r), lambda v, r: r.transpose(),
    lambda v, r: r.auto_fill(r), lambda v, r: r.auto_fill(r, v.AutoFillType.SERIES),
    lambda v, r: r.to_json(None), lambda v, r: r.to_html(None),
    lambda v, r: r.set_outline_borders(v.CellBorderType.THIN, __import__("zorvex.pycanvas").pycanvas.Color(0xFF000000)),
])
def test_what_the_stand_in_does_not_do_for_a_range_is_refused(velto, book, call):
    _, grid = book
    r = grid.create_range("A1:B2")
    r.value = [[1, 2], [3, 4]]
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not "):
        call(velto, r)
    assert r.value == [[1, 2], [3, 4]]


def test_max_display_range_is_the_used_area(book):
    _, grid = book
    assert grid.max_display_range is None
    grid.get("C2").value = 1
    grid.merge(4, 0, 2, 1)
    assert grid.max_display_range.address == "A2:C6"


# ---- rows and columns -----------------------------------------------------------------

@pytest.mark.parametrize("index, expected", [(0, "A3"), (16383, "XFD3"), (-1, IndexError), (16384, IndexError),
                                             (2**31, OverflowError)])
def test_row_item_access(book, index, expected):
    _, grid = book
    row = grid.rows[2]
    if isinstance(expected, str):
        assert row[index].name == expected
    else:
        with pytest.raises(expected):
            row[index]


@pytest.mark.parametrize("index, expected", [(0, 0), (1048575, 1048575), (-1, IndexError), (1048576, IndexError)])
def test_row_collection_item_access(book, index, expected):
    _, grid = book
    if isinstance(expected, int):
        assert grid.rows[index].index == expected
    else:
        with pytest.raises(expected, match="list index out of range"):
            grid.rows[index]


def test_rows_and_columns_carry_their_lines(book):
    _, grid = book
    grid.get("B3").value = 1
    grid.get("D3").value = 2
    grid.get("A9").value = 3
    row = grid.get_row(2)
    assert (row.is_blank, row.first_data_cell.name, row.last_data_cell.name) == (False, "B3", "D3")
    assert grid.rows.count == 2 and grid.rows.get_row_by_index(2) == row
    assert grid.check_row(3) is None and grid.check_column(2) is None
    assert grid.check_column(1).index == 1
    row.height = 30.0
    column = grid.columns.get(4)
    column.is_hidden = True
    assert (grid.get_row(2).height, grid.columns.get_by_index(4).is_hidden) == (30.0, True)


# ---- cell areas ----------------------------------------------------------------------

def test_cell_area_is_a_value(velto, book):
    _, grid = book
    area = velto.CellArea.create_cell_area("B2", "C3")
    assert (area.start_row, area.start_column, area.end_row, area.end_column) == (1, 1, 2, 2)
    same = velto.CellArea.create_cell_area(1, 1, 2, 2)
    assert same == area and hash(same) == hash(area) and same.compare_to(area) == 0
    same.end_row = 5
    assert (area.end_row, same != area, area.compare_to(same)) == (2, True, -1)
    put_grid(grid, GRID)
    # The grid reads the value when it is called; later changes are the box's own.
    grid.clear_contents(area)
    area.start_row = 0
    assert read_grid(grid, 3, 3) == [["1", "2", "3"], ["4", "", ""], ["7", "", ""]]
    assert velto.CellArea().end_column == 0


# ---- saving and loading ------------------------------------------------------------

ROWS = [["x", "a,b", 'q"t'], [1, 2.5, "TRUE"]]


@pytest.mark.parametrize("suffix, fmt", [(".csv", None), (".csv", "CSV"), (".txt", "TSV"), (".tsv", None)])
def test_save_and_load_round_trip_through_a_path(velto, book, tmp_path, suffix, fmt):
    wb, grid = book
    put_grid(grid, ROWS)
    path = str(tmp_path / ("out" + suffix))
    if fmt is None:
        wb.save(path)
    else:
        wb.save(path, getattr(velto.SaveFormat, fmt))
    again = velto.Workbook(path).worksheets.get(0).vevad
    assert read_grid(again, 2, 3) == read_grid(grid, 2, 3)


@pytest.mark.parametrize("fmt", ["CSV", "TSV"])
def test_save_and_load_round_trip_through_a_python_stream(velto, book, fmt):
    wb, grid = book
    put_grid(grid, ROWS)
    out = io.BytesIO()
    wb.save(out, getattr(velto.SaveFormat, fmt))
    assert out.getvalue().splitlines()[0] == (b'x,"a,b","q""t"' if fmt == "CSV" else b'x\t"a,b"\t"q""t"')
    again = velto.Workbook(io.BytesIO(out.getvalue())).worksheets.get(0).vevad
    assert read_grid(again, 2, 3) == read_grid(grid, 2, 3)
    assert again.get("A2").type == velto.CellValueType.IS_NUMERIC


@pytest.mark.parametrize("name, fmt, message", [
    ("out.xlsx", "AUTO", "XLSX is not available in the stand-in"),
    ("out.csv", "XLSX", "XLSX is not available in the stand-in"),
    ("out.ods", "AUTO", "ODS is not available in the stand-in"),
])
def test_other_formats_are_refused_naming_the_format(velto, book, tmp_path, name, fmt, message):
    wb, _ = book
    path = tmp_path / name
    with pytest.raises(RuntimeError, match=message):
        wb.save(str(path), getattr(velto.SaveFormat, fmt))
    assert not path.exists()


WRITTEN = "CSV, TSV, PDF, TIFF, PNG and JPG only"


# The refusals name what is written, and every format by its name; the save
# by a file name reads the extension as FileFormatUtil does.
@pytest.mark.parametrize("name, fmt, message", [
    ("out.xps", "AUTO", "Saving XPS is not available in the stand-in; it writes " + WRITTEN),
    ("out.bmp", "BMP", "Saving BMP is not available in the stand-in; it writes " + WRITTEN),
    ("out.csv", "BMP", "Saving BMP is not available in the stand-in; it writes " + WRITTEN),
    (None, "BMP", "Saving BMP is not available in the stand-in; it writes " + WRITTEN),
    ("out.gif", "AUTO", "Saving GIF is not available in the stand-in; it writes " + WRITTEN),
    ("out.nope", "AUTO", "Cannot tell the format to save '.*out.nope' in from its extension; the stand-in writes"
                         " .csv, .tsv, .tab, .txt, .pdf, .tif, .tiff, .png, .jpg and .jpeg$"),
])
def test_save_refusals_name_the_formats_written(velto, tmp_path, name, fmt, message):
    book = velto.Workbook()
    target = io.BytesIO() if name is None else str(tmp_path / name)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): " + message):
        book.save(target, getattr(velto.SaveFormat, fmt))
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("extension", [".csv", ".txt", ".tab", ".pdf", ".tif", ".tiff", ".png", ".jpg", ".jpeg", ".xps",
                                       ".xlsx", ".xls", ".ods", ".bmp", ".svg", ".md", ".mht", ".nope"])
def test_a_save_by_extension_takes_the_format_that_file_format_util_names(velto, tmp_path, extension):
    named = velto.FileFormatUtil.extension_to_save_format(extension)
    by_name, by_format = tmp_path / ("a" + extension), tmp_path / ("b" + extension)
    outcomes = []
    for save in (lambda: velto.Workbook().save(str(by_name)), lambda: velto.Workbook().save(str(by_format), named)):
        try:
            save()
            outcomes.append(None)
        except RuntimeError as e:
            outcomes.append(str(e).replace("b" + extension, "a" + extension))
    if named == velto.SaveFormat.UNKNOWN:
        assert "Cannot tell the format" in outcomes[0]
        return
    assert outcomes[0] == outcomes[1]
    assert (outcomes[0] is None) == by_name.exists() and by_name.exists() == by_format.exists()
    if outcomes[0] is None:
        assert by_name.read_bytes()[:4] == by_format.read_bytes()[:4]


# ---- names and indices ---------------------------------------------------------------

@pytest.mark.parametrize("row, column, name", [(0, 0, "A1"), (9, 27, "AB10"), (1048575, 16383, "XFD1048576")])
def test_cell_index_to_name(velto, row, column, name):
    assert velto.VevadHelper.cell_index_to_name(row, column) == name


@pytest.mark.parametrize("call, arg, expected", [
    ("column_name_to_index", "A", 0),
    ("column_name_to_index", "xfd", 16383),
    ("row_name_to_index", "1", 0),
    ("row_name_to_index", "1048576", 1048575),
])
def test_name_to_index(velto, call, arg, expected):
    assert getattr(velto.VevadHelper, call)(arg) == expected


@pytest.mark.parametrize("call, args", [
    ("cell_index_to_name", (-1, 0)),
    ("cell_index_to_name", (0, 16384)),
    ("column_name_to_index", ("XFE",)),
    ("column_name_to_index", ("",)),
    ("row_name_to_index", ("0",)),
    ("row_name_to_index", (None,)),
])
def test_bad_names_and_indices_are_net_exceptions(velto, call, args):
    with pytest.raises(RuntimeError, match="Argument"):
        getattr(velto.VevadHelper, call)(*args)


@pytest.mark.parametrize("name, expected", [("B3", ([2], [1])), ("xfd1048576", ([1048575], [16383])),
                                            ("B0", "Argument"), (None, "ArgumentNull")])
def test_cell_name_to_index_fills_both_lists(velto, name, expected):
    row, column = [], [5]
    if isinstance(expected, tuple):
        assert velto.VevadHelper.cell_name_to_index(name, row, column) is None
        assert (row, column) == expected
    else:
        with pytest.raises(RuntimeError, match=expected):
            velto.VevadHelper.cell_name_to_index(name, row, column)
        assert (row, column) == ([], [5])


@pytest.mark.parametrize("serial, date1904, value", [
    (45293.0, False, datetime.datetime(2024, 1, 2)),
    (43831.0, True, datetime.datetime(2024, 1, 2)),
    (45293.5, False, datetime.datetime(2024, 1, 2, 12)),
])
def test_serial_numbers_and_date_times_convert_both_ways(velto, serial, date1904, value):
    assert velto.VevadHelper.get_date_time_from_double(serial, date1904) == value
    assert velto.VevadHelper.get_double_from_date_time(value, date1904) == serial


# ---- objects without a .NET object behind them ---------------------------------------------

@pytest.mark.parametrize("type_name, use", [
    ("Cell", lambda o: o.value),
    ("Cell", lambda o: setattr(o, "value", 1)),
    ("Range", lambda o: o.address),
    ("Range", lambda o: o.copy(o)),
    ("Row", lambda o: o[0]),
    ("RowCollection", lambda o: o.count),
    ("CellArea", lambda o: o.start_row),
    ("Vevad", lambda o: o.clear_contents(0, 0, 1, 1)),
    ("Vevad", lambda o: o.max_display_range),
])
def test_null_this_is_a_null_reference_not_a_crash(velto, standin, type_name, use):
    cls = getattr(velto, type_name)
    obj = cls.__new__(cls)
    before = HandleCount(standin)
    with pytest.raises(RuntimeError, match="NullReferenceException"):
        use(obj)
    assert before.made == 0
