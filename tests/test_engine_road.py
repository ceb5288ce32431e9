"""The stand-in .NET side answers from the engine: workbooks, sheets, cells.

Constructors and the sheet-list getter are reached through the module; the
members whose wrappers are not generated yet are called at their entry
points (engine_calls), the way their host classes will call them.
"""
import ctypes
import gc
import io

import pytest

from engine_calls import HANDLE, PYOBJ, entry, stream, text

I32 = ctypes.c_int32
BOOL = ctypes.c_bool


@pytest.fixture(scope="module")
def api(velto):
    class Api:
        new_workbook = entry("Workbook", "ctor_000_Workbook", HANDLE)
        open_workbook = entry("Workbook", "ctor_002_Workbook", HANDLE, ctypes.c_void_p)
        save_as = entry("Workbook", "call_000_Save", None, HANDLE, ctypes.c_void_p, I32)
        save = entry("Workbook", "call_001_Save", None, HANDLE, ctypes.c_void_p)
        save_stream = entry("Workbook", "call_003_Save", None, HANDLE, ctypes.c_void_p, I32)
        worksheets = entry("Workbook", "get_Worksheets", HANDLE, HANDLE)
        sheet_at = entry("WorksheetCollection", "call_000_Get", HANDLE, HANDLE, I32)
        sheet_named = entry("WorksheetCollection", "call_001_Get", HANDLE, HANDLE, ctypes.c_void_p)
        add = entry("WorksheetCollection", "call_001_Add", I32, HANDLE)
        add_named = entry("WorksheetCollection", "call_002_Add", HANDLE, HANDLE, ctypes.c_void_p)
        remove_by_name = entry("WorksheetCollection", "call_000_RemoveByName", None, HANDLE, ctypes.c_void_p)
        remove_by_index = entry("WorksheetCollection", "call_000_RemoveByIndex", None, HANDLE, I32)
        sheet_name = entry("Worksheet", "get_Name", PYOBJ, HANDLE)
        rename = entry("Worksheet", "set_Name", None, HANDLE, ctypes.c_void_p)
        sheet_index = entry("Worksheet", "get_Index", I32, HANDLE)
        vevad = entry("Worksheet", "get_Vevad", HANDLE, HANDLE)
        cell_at = entry("Vevad", "call_000_Get", HANDLE, HANDLE, I32, I32)
        cell_named = entry("Vevad", "call_001_Get", HANDLE, HANDLE, ctypes.c_void_p)
        max_data_row = entry("Vevad", "get_MaxDataRow", I32, HANDLE)
        max_data_column = entry("Vevad", "get_MaxDataColumn", I32, HANDLE)
        insert_rows = entry("Vevad", "call_002_InsertRows", None, HANDLE, I32, I32)
        delete_rows = entry("Vevad", "call_000_DeleteRows", BOOL, HANDLE, I32, I32)
        insert_column = entry("Vevad", "call_001_InsertColumn", None, HANDLE, I32)
        delete_column = entry("Vevad", "call_001_DeleteColumn", None, HANDLE, I32)
        copy_rows = entry("Vevad", "call_000_CopyRows", None, HANDLE, HANDLE, I32, I32, I32)
        merge = entry("Vevad", "call_000_Merge", None, HANDLE, I32, I32, I32, I32)
        put_bool = entry("Cell", "call_000_PutValue", None, HANDLE, BOOL)
        put_int = entry("Cell", "call_001_PutValue", None, HANDLE, I32)
        put_double = entry("Cell", "call_002_PutValue", None, HANDLE, ctypes.c_double)
        put_string_converted = entry("Cell", "call_004_PutValue", None, HANDLE, ctypes.c_void_p, BOOL)
        put_string = entry("Cell", "call_005_PutValue", None, HANDLE, ctypes.c_void_p)
        type = entry("Cell", "get_Type", I32, HANDLE)
        string_value = entry("Cell", "get_StringValue", PYOBJ, HANDLE)
        int_value = entry("Cell", "get_IntValue", I32, HANDLE)
        double_value = entry("Cell", "get_DoubleValue", ctypes.c_double, HANDLE)
        bool_value = entry("Cell", "get_BoolValue", BOOL, HANDLE)
        name = entry("Cell", "get_Name", PYOBJ, HANDLE)
        row = entry("Cell", "get_Row", I32, HANDLE)
        column = entry("Cell", "get_Column", I32, HANDLE)
        formula = entry("Cell", "get_Formula", PYOBJ, HANDLE)
        set_formula = entry("Cell", "set_Formula", None, HANDLE, ctypes.c_void_p)
        cell_index_to_name = entry("VevadHelper", "call_000_CellIndexToName", PYOBJ, I32, I32)
        column_name_to_index = entry("VevadHelper", "call_000_ColumnNameToIndex", I32, ctypes.c_void_p)
        row_name_to_index = entry("VevadHelper", "call_000_RowNameToIndex", I32, ctypes.c_void_p)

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
    before = standin.live_handles()
    handles = Handles(standin)
    yield handles
    handles.release()
    assert standin.live_handles() == before


@pytest.fixture
def book(api, own):
    """A new workbook, its sheet list and the grid of its first sheet."""
    wb = own(api.new_workbook())
    sheets = own(api.worksheets(wb))
    grid = own(api.vevad(own(api.sheet_at(sheets, 0))))
    return wb, sheets, grid


def put_grid(api, own, grid, rows):
    for r, values in enumerate(rows):
        for c, value in enumerate(values):
            if value is not None:
                api.put_string_converted(own(api.cell_at(grid, r, c)), text(str(value)), True)


def read_grid(api, own, grid, rows, columns):
    return [[api.string_value(own(api.cell_at(grid, r, c))) for c in range(columns)] for r in range(rows)]


# ---- through the module ---------------------------------------------------------

def test_new_workbook_has_one_sheet_named_sheet1(api, own, velto):
    wb = velto.Workbook()
    sheets = wb.worksheets
    assert sheets == wb.worksheets
    # Only the first sheet exists: the second index is refused.
    handle = own(api.worksheets(own(api.new_workbook())))
    assert api.sheet_name(own(api.sheet_at(handle, 0))) == "Sheet1"
    with pytest.raises(RuntimeError, match="IndexOutOfRange"):
        api.sheet_at(handle, 1)


def test_workbook_loads_csv_from_a_path(api, own, velto, tmp_path):
    path = tmp_path / "data.csv"
    path.write_text('name,qty\n"a,b",3\n')
    wb = velto.Workbook(str(path))
    assert type(wb) is velto.Workbook
    # The same load at the entry point, to read the cells back.
    loaded = own(api.open_workbook(text(str(path))))
    grid = own(api.vevad(own(api.sheet_at(own(api.worksheets(loaded)), 0))))
    assert read_grid(api, own, grid, 2, 2) == [["name", "qty"], ["a,b", "3"]]
    assert api.type(own(api.cell_at(grid, 1, 1))) == 2  # IsNumeric


@pytest.mark.parametrize("name, message", [
    ("book.xlsx", "XLSX is not available in the stand-in"),
    ("missing.csv", "FileNotFoundException"),
])
def test_workbook_refuses_what_the_stand_in_cannot_load(velto, tmp_path, name, message):
    path = tmp_path / name
    if name.endswith(".xlsx"):
        path.write_bytes(b"PK\x03\x04")
    with pytest.raises(RuntimeError, match=message):
        velto.Workbook(str(path))


def test_module_releases_each_workbook_handle_once(velto, standin, tmp_path):
    path = tmp_path / "one.csv"
    path.write_text("1\n")
    gc.collect()
    before = standin.live_handles()
    objects = [velto.Workbook(), velto.Workbook(str(path))]
    objects += [wb.worksheets for wb in objects]
    assert standin.live_handles() == before + 4
    del objects
    gc.collect()
    assert standin.live_handles() == before


# ---- sheets ----------------------------------------------------------------------

def test_sheets_are_added_found_and_removed_by_name(api, own, book):
    _, sheets, _ = book
    assert api.add(sheets) == 1
    data = own(api.add_named(sheets, text("Data")))
    assert api.sheet_index(data) == 2
    assert api.sheet_name(own(api.sheet_at(sheets, 1))) == "Sheet2"
    # Sheet names compare without regard to case.
    assert api.sheet_index(own(api.sheet_named(sheets, text("DATA")))) == 2
    assert not api.sheet_named(sheets, text("nothing"))
    api.remove_by_name(sheets, text("Sheet2"))
    assert api.sheet_index(data) == 1
    api.remove_by_index(sheets, 0)
    assert api.sheet_name(own(api.sheet_at(sheets, 0))) == "Data"
    # The last sheet stays.
    with pytest.raises(RuntimeError, match="InvalidOperation"):
        api.remove_by_index(sheets, 0)


@pytest.mark.parametrize("new_name, error", [
    ("Totals", None),
    ("sheet2", "already has a sheet named"),
    ("bad/name", "ArgumentException"),
    ("", "ArgumentException"),
    (None, "ArgumentNullException"),
])
def test_renaming_keeps_names_unique_and_valid(api, own, book, new_name, error):
    _, sheets, _ = book
    api.add(sheets)
    first = own(api.sheet_at(sheets, 0))
    if error:
        with pytest.raises(RuntimeError, match=error):
            api.rename(first, text(new_name))
        assert api.sheet_name(first) == "Sheet1"
    else:
        api.rename(first, text(new_name))
        assert api.sheet_name(own(api.sheet_at(sheets, 0))) == new_name


def test_adding_a_taken_name_is_refused(api, own, book):
    _, sheets, _ = book
    with pytest.raises(RuntimeError, match="already has a sheet named"):
        api.add_named(sheets, text("SHEET1"))


# ---- cells -----------------------------------------------------------------------

@pytest.mark.parametrize("put, value, kind, as_text, read", [
    ("put_int", 42, 2, "42", ("int_value", 42)),
    ("put_double", 2.5, 2, "2.5", ("double_value", 2.5)),
    ("put_bool", True, 16, "TRUE", ("bool_value", True)),
    ("put_string", "héllo", 8, "héllo", ("string_value", "héllo")),
    ("put_string", None, 1, "", ("string_value", "")),
    ("converted", "12", 2, "12", ("int_value", 12)),
    ("converted", "FALSE", 16, "FALSE", ("bool_value", False)),
    ("converted", "#DIV/0!", 32, "#DIV/0!", ("string_value", "#DIV/0!")),
    ("converted", "2024-01-02", 4, "2024-01-02 00:00:00", ("string_value", "2024-01-02 00:00:00")),
])
def test_values_round_trip_with_their_type(api, own, book, put, value, kind, as_text, read):
    _, _, grid = book
    cell = own(api.cell_at(grid, 3, 2))
    if put == "converted":
        api.put_string_converted(cell, text(value), True)
    elif put == "put_string":
        api.put_string(cell, text(value))
    else:
        getattr(api, put)(cell, value)
    # A second handle to the same place reads what the first one wrote.
    again = own(api.cell_named(grid, text("C4")))
    assert api.type(again) == kind
    assert api.string_value(again) == as_text
    getter, expected = read
    assert getattr(api, getter)(again) == expected


def test_unconverted_numeric_text_stays_text(api, own, book):
    _, _, grid = book
    cell = own(api.cell_at(grid, 0, 0))
    api.put_string_converted(cell, text("12"), False)
    assert api.type(cell) == 8


def test_typed_read_of_the_wrong_kind_is_an_invalid_cast(api, own, book):
    _, _, grid = book
    cell = own(api.cell_at(grid, 0, 0))
    api.put_string(cell, text("words"))
    with pytest.raises(RuntimeError, match="InvalidCast"):
        api.int_value(cell)


@pytest.mark.parametrize("name, row, column", [("A1", 0, 0), ("c4", 3, 2), ("XFD1048576", 1048575, 16383)])
def test_cells_by_name_and_by_position_are_the_same_cell(api, own, book, name, row, column):
    _, _, grid = book
    by_name = own(api.cell_named(grid, text(name)))
    assert (api.row(by_name), api.column(by_name)) == (row, column)
    by_position = own(api.cell_at(grid, row, column))
    assert api.name(by_position) == name.upper()


@pytest.mark.parametrize("name", ["", "A0", "1A", "XFE1", "A1048577", "A 1", None])
def test_bad_cell_name_is_refused_and_changes_nothing(api, own, book, name):
    _, _, grid = book
    api.put_int(own(api.cell_at(grid, 0, 0)), 7)
    with pytest.raises(RuntimeError, match="Argument"):
        api.cell_named(grid, text(name))
    assert (api.max_data_row(grid), api.max_data_column(grid)) == (0, 0)
    assert api.int_value(own(api.cell_at(grid, 0, 0))) == 7


def test_formula_is_kept_with_the_value(api, own, book):
    _, _, grid = book
    cell = own(api.cell_at(grid, 1, 1))
    api.put_int(cell, 3)
    api.set_formula(cell, text("=A1+2"))
    assert (api.formula(cell), api.int_value(cell)) == ("=A1+2", 3)
    with pytest.raises(RuntimeError, match="Argument"):
        api.set_formula(cell, text("A1+2"))
    assert api.formula(cell) == "=A1+2"


# ---- structure -------------------------------------------------------------------

GRID = [[1, 2, 3], [4, 5, 6], [7, 8, 9]]


@pytest.mark.parametrize("edit, expected", [
    (lambda api, g: api.insert_rows(g, 1, 2),
     [["1", "2", "3"], ["", "", ""], ["", "", ""], ["4", "5", "6"], ["7", "8", "9"]]),
    (lambda api, g: api.delete_rows(g, 0, 2), [["7", "8", "9"], ["", "", ""]]),
    (lambda api, g: api.insert_column(g, 0), [["", "1", "2", "3"], ["", "4", "5", "6"]]),
    (lambda api, g: api.delete_column(g, 1), [["1", "3", ""], ["4", "6", ""]]),
    (lambda api, g: api.copy_rows(g, g, 0, 2, 1), [["1", "2", "3"], ["4", "5", "6"], ["1", "2", "3"]]),
])
def test_structure_edits_move_other_cells(api, own, book, edit, expected):
    _, _, grid = book
    put_grid(api, own, grid, GRID)
    edit(api, grid)
    assert read_grid(api, own, grid, len(expected), len(expected[0])) == expected


def test_cell_handle_names_its_address_not_the_moved_value(api, own, book):
    _, _, grid = book
    cell = own(api.cell_named(grid, text("A2")))
    api.put_int(cell, 5)
    api.insert_rows(grid, 0, 1)
    assert api.string_value(cell) == ""
    assert api.int_value(own(api.cell_named(grid, text("A3")))) == 5


def test_refused_edit_leaves_the_grid_as_it_was(api, own, book):
    _, _, grid = book
    put_grid(api, own, grid, GRID)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRange"):
        api.insert_rows(grid, -1, 1)
    api.merge(grid, 0, 0, 2, 2)
    with pytest.raises(RuntimeError):
        api.merge(grid, 1, 1, 2, 2)
    assert read_grid(api, own, grid, 3, 3) == [[str(v) for v in row] for row in GRID]


def test_copy_rows_between_workbooks(api, own, book):
    _, _, grid = book
    put_grid(api, own, grid, GRID)
    other = own(api.vevad(own(api.sheet_at(own(api.worksheets(own(api.new_workbook()))), 0))))
    api.copy_rows(other, grid, 1, 0, 2)
    assert read_grid(api, own, other, 2, 3) == [["4", "5", "6"], ["7", "8", "9"]]


# ---- saving and loading ------------------------------------------------------------

CSV, TSV = 1, 11


@pytest.mark.parametrize("suffix, fmt", [(".csv", None), (".csv", CSV), (".txt", TSV), (".tsv", None)])
def test_save_and_load_round_trip_through_a_path(api, own, book, tmp_path, suffix, fmt):
    wb, _, grid = book
    rows = [["x", "a,b", 'q"t'], [1, 2.5, "TRUE"]]
    put_grid(api, own, grid, rows)
    path = str(tmp_path / ("out" + suffix))
    if fmt is None:
        api.save(wb, text(path))
    else:
        api.save_as(wb, text(path), fmt)
    loaded = own(api.open_workbook(text(path)))
    again = own(api.vevad(own(api.sheet_at(own(api.worksheets(loaded)), 0))))
    assert read_grid(api, own, again, 2, 3) == read_grid(api, own, grid, 2, 3)


@pytest.mark.parametrize("name, fmt, message", [
    ("out.xlsx", 0, "XLSX is not available in the stand-in"),
    ("out.csv", 6, "XLSX is not available in the stand-in"),
    ("out.pdf", 0, "PDF is not available in the stand-in"),
])
def test_other_formats_are_refused_naming_the_format(api, book, tmp_path, name, fmt, message):
    wb, _, _ = book
    path = tmp_path / name
    with pytest.raises(RuntimeError, match=message):
        api.save_as(wb, text(str(path)), fmt)
    assert not path.exists()


def test_save_to_a_stream_needs_the_stream_callbacks_or_says_so(api, own, book):
    # Until the module hands .NET its raw I/O table the stand-in refuses
    # cleanly; once it does, the bytes arrive in the Python stream.
    wb, _, grid = book
    put_grid(api, own, grid, [["cell", 5]])
    out = io.BytesIO()
    try:
        api.save_stream(wb, stream(out), CSV)
    except RuntimeError as error:
        assert "stream callbacks" in str(error)
        assert out.getvalue() == b""
    else:
        assert out.getvalue().splitlines() == [b"cell,5"]


# ---- names and indices ---------------------------------------------------------------

@pytest.mark.parametrize("row, column, name", [(0, 0, "A1"), (9, 27, "AB10"), (1048575, 16383, "XFD1048576")])
def test_cell_index_to_name(api, row, column, name):
    assert api.cell_index_to_name(row, column) == name


@pytest.mark.parametrize("call, arg, expected", [
    ("column_name_to_index", "A", 0),
    ("column_name_to_index", "xfd", 16383),
    ("row_name_to_index", "1", 0),
    ("row_name_to_index", "1048576", 1048575),
])
def test_name_to_index(api, call, arg, expected):
    assert getattr(api, call)(text(arg)) == expected


@pytest.mark.parametrize("call, args", [
    ("cell_index_to_name", (-1, 0)),
    ("cell_index_to_name", (0, 16384)),
    ("column_name_to_index", (text("XFE"),)),
    ("column_name_to_index", (text(""),)),
    ("row_name_to_index", (text("0"),)),
    ("row_name_to_index", (text(None),)),
])
def test_bad_names_and_indices_are_net_exceptions(api, call, args):
    with pytest.raises(RuntimeError, match="Argument"):
        getattr(api, call)(*args)
