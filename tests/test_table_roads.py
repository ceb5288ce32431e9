"""Tables, their columns and styles, slicers and timelines through the
module against the stand-in: the road a script takes, the entry point each
step reaches with what it passes, and the handles it leaves behind."""
import gc

import pytest

from support.refused import refusal, through_refusal

from support.refcounts import expect, steady
from support.handles import HandleCount

def kept(target, values):
    """Sets each (name, value) and then reads them all back: equal, and of
    the same type."""
    for name, value in values:
        setattr(target, name, value)
    for name, value in values:
        got = getattr(target, name)
        assert got == value and type(got) is type(value), name


# ---- the typed collections ---------------------------------------------------------------
# collection, its N, the element's class name
COLLECTIONS = [
    ("tables.ListObjectCollection", "B1D7D8E2", "ListObject"),
    ("tables.ListColumnCollection", "EA7FD9BD", "ListColumn"),
    ("tables.TableStyleCollection", "FFE9226C", "TableStyle"),
    ("tables.TableStyleElementCollection", "61295315", "TableStyleElement"),
    ("slicers.SlicerCollection", "1866712B", "Slicer"),
    ("slicers.SlicerCacheItemCollection", "112FC00D", "SlicerCacheItem"),
    ("timelines.TimelineCollection", "A8D8FCE0", "Timeline"),
    ("pivot.PivotFilterCollection", "AB7DC2E9", "PivotFilter"),
    ("pivot.PivotTableFormatCollection", "BE05F747", "PivotTableFormat"),
    ("pivot.PivotAreaFilterCollection", "846D8A93", "PivotAreaFilter"),
    ("pivot.PivotFormatConditionCollection", "0B3D8250", "PivotFormatCondition"),
    ("revisions.RevisionLogCollection", "F4EAE682", "RevisionLog"),
    ("revisions.RevisionCollection", "681CDA98", "Revision"),
    ("vba.VbaModuleCollection", "21AE929B", "VbaModule"),
    ("vba.VbaProjectReferenceCollection", "4DDD795C", "VbaProjectReference"),
    ("webextensions.WebExtensionCollection", "18F6131A", "WebExtension"),
    ("webextensions.WebExtensionTaskPaneCollection", "DF8DC51E", "WebExtensionTaskPane"),
    ("webextensions.WebExtensionBindingCollection", "A95AECD7", "WebExtensionBinding"),
    ("webextensions.WebExtensionPropertyCollection", "37C1CCB3", "WebExtensionProperty"),
    ("webextensions.WebExtensionReferenceCollection", "EB15ACE7", "WebExtensionReference"),
    ("ods.OdsCellFieldCollection", "9F31F3F5", "OdsCellField"),
]
# The collections that Python makes itself.
CONSTRUCTIBLE = {"pivot.PivotAreaFilterCollection", "webextensions.WebExtensionBindingCollection",
                 "webextensions.WebExtensionPropertyCollection", "webextensions.WebExtensionReferenceCollection"}


@pytest.mark.parametrize("path, N, element", COLLECTIONS)
def test_collections_search_copy_and_refuse_what_fits_no_form(made, entries, standin, path, N, element):
    items = made(path, 3)
    first, last = items[0], items[2]
    assert type(first).__name__ == element and len(items) == 3
    assert (items.index_of(last, 0), items.index_of(first, 1), items.index_of(None, 0)) == (2, -1, -1)
    assert (items.index_of(last, 0, 2), items.last_index_of(first), items.last_index_of(last, 1)) == (-1, 0, -1)
    assert items.last_index_of(item=first, index=2, count=3) == 0
    out = [None] * 4
    assert items.copy_to(out) is None
    assert [type(x).__name__ for x in out] == [element] * 3 + ["NoneType"]
    items.copy_to(1, out, 0, 1)
    assert [e[0] for e in entries(N)] == ["call_000_IndexOf", "call_000_IndexOf", "call_000_IndexOf",
                                          "call_001_IndexOf", "call_000_LastIndexOf", "call_001_LastIndexOf",
                                          "call_002_LastIndexOf", "call_000_CopyTo", "call_001_CopyTo"]
    # .NET refuses what a .NET array would not take: nothing is written.
    for call, text in [(lambda: items.copy_to([]), "Destination array was not long enough"),
                       (lambda: items.index_of(first, 4), "ArgumentOutOfRange"),
                       (lambda: items.binary_search(first), "Failed to compare two elements")]:
        with pytest.raises(RuntimeError, match=text):
            call()
    refused = [(lambda: items.index_of(first), 2, None),
               (lambda: items.last_index_of(first, count=2), 3, None),
               (lambda: items.index_of(5, 0), 2, "can't build %s value from 'int'" % element),
               (lambda: items.copy_to(0), 2, None)]
    for call, count, text in refused:
        with pytest.raises(TypeError) as error:
            call()
        assert len(error.value.args[0]) == count and all(type(m) is str for m in error.value.args[0])
        if text:
            assert error.value.args[0] == [text] * count
    with pytest.raises(TypeError, match="^can't build %s value from 'int'$" % element):
        items.binary_search(5)
    for value, error in [(True, TypeError), (2**31, OverflowError), ("8", TypeError)]:
        with pytest.raises(error):
            items.capacity = value
    with pytest.raises(TypeError):
        del items.capacity
    items.capacity = 16
    assert items.capacity == 16 and entries(N)[-2:] == [("set_Capacity", ["16"]), ("get_Capacity", [])]
    steady(standin, lambda: (items.index_of(last, 0), items.copy_to([None] * 3), list(items)))


@pytest.mark.parametrize("path", [p for p, _, _ in COLLECTIONS if p not in CONSTRUCTIBLE])
def test_collections_cannot_be_made_from_python(mods, path):
    module, _, name = path.partition(".")
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(getattr(mods, module), name)()


class Fake:
    """Carries the host marker of a wrapper, without being one."""
    _zorvex_clr_host = None


def test_an_object_with_the_host_marker_alone_is_no_wrapper(made, mods, entries):
    tables = made("tables.ListObjectCollection", 1)
    with pytest.raises(TypeError, match="can't build ListObject value from 'Fake'"):
        tables.binary_search(Fake())
    with pytest.raises(TypeError, match="can't build ListObject value from 'Fake'"):
        tables.append(Fake())
    assert mods.tables.ListObject._is_assignable(Fake()) is False
    assert mods.tables.ListObject._cast_to(Fake()).status == 0
    assert entries("B1D7D8E2") == [] and len(tables) == 1


# ---- tables ------------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry, area", [
    ((0, 0, 4, 2, True), {}, "call_000_Add", (0, 0, 4, 2)),
    (("B2", "D5", False), {}, "call_001_Add", (1, 1, 4, 3)),
    ((), {"start_cell": "A1", "end_cell": "C5", "has_headers": True}, "call_001_Add", (0, 0, 4, 2)),
    ((), {"start_row": 1, "start_column": 0, "end_row": 2, "end_column": 0, "has_headers": True}, "call_000_Add",
     (1, 0, 2, 0)),
])
def test_a_sheet_adds_tables_over_a_cell_area(sheet, mods, entries, args, kwargs, entry, area):
    tables = sheet.list_objects
    assert tables.add(*args, **kwargs) == 0
    with pytest.raises(RuntimeError, match=r"ArgumentException.*overlaps the table 'Table1'"):
        tables.add(*args, **kwargs)  # the same cells again
    assert [e[0] for e in entries("B1D7D8E2")] == [entry, entry]
    table = sheet.list_objects[0]
    assert type(table) is mods.tables.ListObject and len(sheet.list_objects) == 1
    assert (table.start_row, table.start_column, table.end_row, table.end_column) == area
    columns = table.list_columns
    assert type(columns) is mods.tables.ListColumnCollection and columns is not table.list_columns
    assert [c.name for c in columns] == ["Column%d" % n for n in range(1, area[3] - area[1] + 2)]


@pytest.mark.parametrize("first, second", [
    ((0, 0, 4, 2), (4, 2, 8, 3)),  # one corner cell shared
    ((0, 0, 9, 9), (3, 3, 4, 4)),  # inside
    ((3, 3, 4, 4), (0, 0, 9, 9)),  # around
    ((0, 2, 0, 2), (0, 0, 0, 5)),  # one header cell
])
def test_a_table_over_cells_of_another_table_is_refused(sheet, first, second):
    tables = sheet.list_objects
    tables.add(*first, True)
    with pytest.raises(RuntimeError, match=r"ArgumentException.*overlaps the table 'Table1'"):
        tables.add(*second, True)
    below = max(first[2], second[2]) + 1
    tables.add(below, 0, below + 1, 1, False)  # below both: taken
    assert len(tables) == 2
    table = tables[1]
    with pytest.raises(RuntimeError, match=r"ArgumentException.*overlaps"):
        table.resize(*second, True)
    assert (table.start_row, table.end_row) == (below, below + 1)


def test_tables_are_named_apart_across_the_workbook(book, sheet):
    tables = sheet.list_objects
    tables.add(0, 0, 2, 2, True)
    tables.add(5, 0, 6, 2, True)
    assert [t.display_name for t in tables] == ["Table1", "Table2"]
    tables[0].display_name = "Sales"
    other = book.worksheets[book.worksheets.add()].list_objects
    other.add(0, 0, 1, 1, False)
    assert other[0].display_name == "Table1"  # the first name no table of the workbook has
    for name in ("Table2", "sales"):
        with pytest.raises(RuntimeError, match=r"ArgumentException.*'%s' is already" % name):
            other[0].display_name = name
    assert other[0].display_name == "Table1"
    other[0].display_name = "Table1"  # its own name again
    tables[1].convert_to_range()
    other[0].display_name = "Table2"  # free once its table went
    assert [t.display_name for t in tables] + [other[0].display_name] == ["Sales", "Table2"]


def test_a_table_s_columns_follow_the_columns_inserted_and_deleted_inside_it(sheet):
    sheet.list_objects.add(0, 1, 4, 3, True)
    other = sheet.list_objects[sheet.list_objects.add(0, 6, 4, 6, True)]
    table = sheet.list_objects[0]
    table.list_columns[1].name = "Price"
    sheet.vevad.insert_columns(2, 2, True)  # after the first column: two new ones, named apart from the rest
    assert [c.name for c in table.list_columns] == ["Column1", "Column2", "Column4", "Price", "Column3"]
    assert (table.start_column, table.end_column, other.start_column, other.end_column) == (1, 5, 8, 8)
    sheet.vevad.delete_columns(0, 3, True)  # the column before the table and its first two
    assert [c.name for c in table.list_columns] == ["Column4", "Price", "Column3"]
    assert (table.start_column, table.end_column, [c.name for c in other.list_columns]) == (0, 2, ["Column1"])
    sheet.vevad.delete_columns(5, 1, True)
    assert len(sheet.list_objects) == 1 and sheet.list_objects[0] == table


# Cut and paste carries a whole table along; a move that would cut into a
# table, or paste cells over one, is refused and changes nothing.
@pytest.mark.parametrize("source, to, place", [
    ((0, 0, 5, 4), (10, 2), (10, 3, 14, 5)),
    ((0, 1, 4, 3), (0, 5), (0, 5, 4, 7)),
    ((0, 0, 0, 0), (20, 20), (0, 1, 4, 3)),  # beside the table
    ((0, 1, 0, 1), (9, 9), "cut into or cover the table at B1:D5"),
    ((9, 9, 9, 9), (4, 3), "cut into or cover the table at B1:D5"),
])
def test_a_move_carries_a_whole_table_or_refuses(velto, sheet, source, to, place):
    table = sheet.list_objects[sheet.list_objects.add(0, 1, 4, 3, True)]
    move = lambda: sheet.vevad.move_range(velto.CellArea.create_cell_area(*source), *to)
    if isinstance(place, str):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): Moving .* would " + place):
            move()
        place = (0, 1, 4, 3)
    else:
        move()
    assert (table.start_row, table.start_column, table.end_row, table.end_column) == place


# A shift of cells moves a table whose columns (or rows) it takes whole; one
# through part of a table is refused, as a cut through it is, and changes
# nothing: its header and its body would part.
@pytest.mark.parametrize("edit, place", [
    (("insert_range", (45, 0, 45, 2), 3, "RIGHT"), "Inserting 3 columns at column index 0 in rows 46:46"),
    (("insert_range", (0, 3, 0, 3), 1, "DOWN"), "Inserting 1 row at row index 0 in columns D:D"),
    (("delete_range", 0, 3, 0, 3, "UP"), "Deleting 1 row at row index 0 in columns D:D"),
    (("delete_range", 47, 0, 47, 1, "LEFT"), "Deleting 2 columns at column index 0 in rows 48:48"),
    (("insert_range", (0, 1, 0, 6), 2, "DOWN"), (47, 2, 51, 5)),
    (("delete_range", 45, 0, 49, 0, "LEFT"), (45, 1, 49, 4)),
    (("insert_range", (0, 3, 0, 3), 1, "RIGHT"), (45, 2, 49, 5)),  # beside it: not moved
], ids=["right beside the header", "down through a column", "up through a column", "left inside",
        "down over its columns", "left over its rows", "a row above"])
def test_a_shift_moves_a_whole_table_or_refuses(velto, sheet, edit, place):
    table = sheet.list_objects[sheet.list_objects.add(45, 2, 49, 5, True)]
    sheet.vevad.get(47, 3).put_value(7)
    names = ["Column1", "Column2", "Column3", "Column4"]
    name, *args = edit
    args = [velto.CellArea.create_cell_area(*a) if isinstance(a, tuple) else a for a in args]
    args[-1] = getattr(velto.ShiftType, args[-1])
    if isinstance(place, str):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): %s would cut into the table at C46:F50; "
                                               r"the stand-in shifts only whole tables\.$" % place):
            getattr(sheet.vevad, name)(*args)
        place = (45, 2, 49, 5)
    else:
        getattr(sheet.vevad, name)(*args)
    assert (table.start_row, table.start_column, table.end_row, table.end_column) == place
    assert header_row(sheet, table) == (names, names)
    assert sheet.vevad.get(47 + place[0] - 45, 3 + place[1] - 2).value == 7


@pytest.mark.parametrize("args, message", [
    ((None, None, True), "ArgumentNullException"),  # two null strings reach .NET
    (("A1", "??", True), "Invalid cell name"),
    ((3, 0, 1, 0, True), "no cell area"),
])
def test_a_table_over_no_area_is_refused_by_net(sheet, entries, args, message):
    with pytest.raises(RuntimeError, match=message):
        sheet.list_objects.add(*args)
    assert len(sheet.list_objects) == 0
    if args[0] is None:
        assert entries("B1D7D8E2") == [("call_001_Add", ["None", "None", "True"])]


def test_table_add_that_fits_no_form_lists_both(sheet, entries):
    with pytest.raises(TypeError) as refused:
        sheet.list_objects.add(0, 0, 4, 2, 1)
    assert len(refused.value.args[0]) == 2 and refused.value.args[0][0] == "can't build bool from 'int'"
    assert entries("B1D7D8E2") == []


@pytest.mark.parametrize("call, entry, shown", [
    (lambda t: t.put_cell_value(0, 1, "x"), "call_000_PutCellValue", ["0", "1", "variant("]),
    (lambda t: t.put_cell_value(0, 1, "x", True), "call_001_PutCellValue", ["0", "1", "variant(", "True"]),
    (lambda t: t.put_cell_value(row_offset=0, column_offset=1, value=2.5, is_totals_row_label=False),
     "call_001_PutCellValue", ["0", "1", "variant(", "False"]),
    (lambda t: t.put_cell_value(0, 0, None), "call_000_PutCellValue", ["0", "0", "variant(0,"]),
    (lambda t: t.put_cell_formula(0, 0, None), "call_000_PutCellFormula", ["0", "0", "None"]),
    (lambda t: t.put_cell_formula(1, 2, "=A1", True), "call_001_PutCellFormula", ["1", "2", "'=A1'", "True"]),
    (lambda t: t.convert_to_range(), "call_000_ConvertToRange", []),
    (lambda t: t.convert_to_range(None), "call_001_ConvertToRange", ["null"]),
    (lambda t: t.resize(0, 0, 3, 3, False), "call_000_Resize", ["0", "0", "3", "3", "False"]),
    (lambda t: t.apply_style_to_range(), "call_000_ApplyStyleToRange", []),
])
def test_table_methods_reach_their_form(sheet, entries, call, entry, shown):
    sheet.list_objects.add(0, 0, 4, 2, True)
    table = sheet.list_objects[0]
    entries("AF254F48")
    assert through_refusal(call, table) is None
    (name, args), = entries("AF254F48")
    assert name == entry and len(args) == len(shown) and all(a.startswith(s) for a, s in zip(args, shown))


def table_grid(sheet):
    """Headers 'Name', blank, 'Size' in A1:C1 and two rows of data."""
    grid = sheet.vevad
    grid.get("A1").put_value("Name")
    grid.get("C1").put_value("Size")
    for r, row in enumerate([("a", 1, 2.5), ("b", 2, 3.5)], start=1):
        for c, value in enumerate(row):
            grid.get(r, c).put_value(value)
    return grid


@pytest.mark.parametrize("headers, names", [
    (True, ["Name", "Column2", "Size"]),
    (False, ["Column1", "Column2", "Column3"]),
], ids=["header row", "no header row"])
def test_a_tables_columns_take_the_names_of_its_header_cells(sheet, headers, names):
    table_grid(sheet)
    sheet.list_objects.add(0, 0, 2, 2, headers)
    assert [c.name for c in sheet.list_objects[0].list_columns] == names


def test_a_table_puts_values_into_its_area_and_renames_from_its_header(sheet):
    grid = table_grid(sheet)
    sheet.list_objects.add(0, 0, 2, 2, True)
    table = sheet.list_objects[0]
    table.put_cell_value(2, 1, 9)
    table.put_cell_value(0, 1, "Count", False)
    assert (grid.get("B3").value, grid.get("B1").value) == (9, "Count")
    assert [c.name for c in table.list_columns] == ["Name", "Count", "Size"]
    for offsets in [(3, 0), (0, 3), (-1, 0)]:
        with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
            table.put_cell_value(*offsets, "x")
    assert grid.get("A4").value is None and grid.get("D1").value is None


def header_row(sheet, table):
    """The header cells of the table's columns and the names of its columns."""
    cells = [sheet.vevad.get(table.start_row, c).value for c in range(table.start_column, table.end_column + 1)]
    return cells, [c.name for c in table.list_columns]


# A blank header gets "ColumnN", N the column's position or the first
# number after it that no column has, and the name is written into the cell.
@pytest.mark.parametrize("texts, names", [
    (["Name", None, "Size"], ["Name", "Column2", "Size"]),
    (["Name", None, "Column2"], ["Name", "Column3", "Column2"]),
    ([None, "Column1", None], ["Column2", "Column1", "Column3"]),
], ids=["blank", "its number taken by a later header", "the first blank's number taken"])
def test_a_blank_header_cell_is_filled_with_the_columns_name(sheet, texts, names):
    for c, text in enumerate(texts):
        if text:
            sheet.vevad.get(0, c).put_value(text)
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 2, 2, True)]
    assert header_row(sheet, table) == (names, names)


def test_a_table_without_a_header_row_writes_no_names_into_its_cells(sheet):
    grid = table_grid(sheet)
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 2, 2, False)]
    assert header_row(sheet, table) == (["Name", None, "Size"], ["Column1", "Column2", "Column3"])
    table.list_columns[1].name = "Count"  # no header cell to write
    sheet.vevad.insert_columns(1, 1, True)
    assert grid.get("B1").value is None and grid.get("C1").value is None


def test_columns_inserted_inside_a_table_write_their_names_into_the_header_row(velto, sheet):
    table_grid(sheet)
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 2, 2, True)]
    sheet.vevad.insert_columns(1, 2, True)  # positions 2 and 3: Column2 is taken
    names = ["Name", "Column3", "Column4", "Column2", "Size"]
    assert header_row(sheet, table) == (names, names)
    sheet.vevad.insert_range(velto.CellArea.create_cell_area(0, 5, 2, 5), 1, velto.ShiftType.RIGHT)  # beside it
    assert header_row(sheet, table) == (names, names)
    sheet.vevad.delete_columns(1, 3, True)
    assert header_row(sheet, table) == (["Name", "Size"], ["Name", "Size"])


# The header cells have moved on when the new columns are named: each
# old column keeps its own name, and the new ones take the next free ones.
@pytest.mark.parametrize("at, count, names", [
    (4, 1, ["Column1", "Column2", "Column5", "Column3", "Column4"]),
    (3, 2, ["Column1", "Column5", "Column6", "Column2", "Column3", "Column4"]),
])
def test_columns_inserted_inside_a_table_take_the_next_free_names(sheet, at, count, names):
    table = sheet.list_objects[sheet.list_objects.add(0, 2, 3, 5, True)]
    sheet.vevad.insert_columns(at, count)
    assert header_row(sheet, table) == (names, names)


def test_a_columns_name_and_its_header_cell_are_one(sheet):
    grid = table_grid(sheet)
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 2, 2, True)]
    column = table.list_columns[1]
    column.name = "Count"  # renaming writes the header cell
    assert grid.get("B1").value == "Count" and table.list_columns[1].name == "Count"
    grid.get("C1").put_value("Weight")  # writing the header cell renames the column
    sheet.slicers.add(table, 2, "H1")  # in every view of it
    assert sheet.slicers[0].name == "Weight"
    assert [c.name for c in table.list_columns] == ["Name", "Count", "Weight"]
    sheet.vevad.insert_columns(1, 1, True)  # the column moves on, with its cell
    column.name = "Total"
    assert (grid.get("C1").value, grid.get("B1").value) == ("Total", "Column2")
    assert header_row(sheet, table)[1] == ["Name", "Column2", "Total", "Weight"]
    table.put_cell_value(0, 0, None)  # a header the table blanks is named again, as at first
    assert header_row(sheet, table)[0][0] == "Column1"
    column = table.list_columns[2]
    table.convert_to_range()
    column.name = "Gone"  # a column of no table on a sheet stands on no cell
    assert grid.get("C1").value == "Total" and column.name == "Gone"


# An insert that would push a table past the sheet's last row or column is
# refused, as it is for a value there, and changes nothing.
@pytest.mark.parametrize("area, edit, text", [
    ((0, 16380, 3, 16383), ("insert_columns", 16381, 1, True), "1 column at column index 16381"),
    ((0, 16380, 3, 16383), ("insert_columns", 0, 2, True), "2 columns at column index 0"),
    ((1048572, 0, 1048575, 2), ("insert_rows", 1048573, 3, True), "3 rows at row index 1048573"),
    ((1048572, 0, 1048575, 2), ("insert_range", (0, 0, 0, 2), 1, "DOWN"), "1 row at row index 0"),
    ((0, 16380, 3, 16383), ("insert_range", (0, 16380, 3, 16380), 1, "RIGHT"), "1 column at column index 16380"),
], ids=["columns inside", "columns before", "rows inside", "a range above", "a range inside"])
def test_an_insert_that_would_push_a_table_off_the_sheet_is_refused(velto, sheet, area, edit, text):
    table = sheet.list_objects[sheet.list_objects.add(*area, True)]
    sheet.vevad.get(area[0] + 1, area[1]).put_value(7)
    before = (header_row(sheet, table), (table.start_row, table.start_column, table.end_row, table.end_column))
    name, *args = edit
    if name == "insert_range":
        args = [velto.CellArea.create_cell_area(*args[0]), args[1], getattr(velto.ShiftType, args[2])]
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): Inserting %s would push the table at "
                                           r"\w+:\w+ off the sheet$" % text):
        getattr(sheet.vevad, name)(*args)
    after = (header_row(sheet, table), (table.start_row, table.start_column, table.end_row, table.end_column))
    assert after == before and sheet.vevad.get(area[0] + 1, area[1]).value == 7


def test_a_table_grows_to_the_sheets_edge_and_back_in_one_edit(sheet):
    table = sheet.list_objects[sheet.list_objects.add(0, 0, 4, 2, True)]
    sheet.vevad.insert_columns(1, 16381, True)  # the most columns that fit
    names, cells = [c.name for c in table.list_columns], header_row(sheet, table)[0]
    assert (table.end_column, len(names), len(set(names))) == (16383, 16384, 16384)
    assert names[:4] == ["Column1", "Column4", "Column5", "Column6"] and names[-2:] == ["Column2", "Column3"]
    assert cells == names
    with pytest.raises(RuntimeError, match="would push the table at A1:XFD5 off the sheet"):
        sheet.vevad.insert_columns(16383, 1, True)
    sheet.vevad.delete_columns(1, 16381, True)
    assert header_row(sheet, table) == (["Column1", "Column2", "Column3"], ["Column1", "Column2", "Column3"])


def test_a_table_resizes_to_a_new_area_and_converts_to_a_plain_range(sheet, velto):
    grid = table_grid(sheet)
    grid.get("D1").put_value("Extra")
    sheet.list_objects.add(0, 0, 2, 1, True)
    table = sheet.list_objects[0]
    table.resize(0, 1, 2, 3, True)
    assert (table.start_row, table.start_column, table.end_row, table.end_column) == (0, 1, 2, 3)
    # B1 was blank and holds the name the table gave it, which it keeps.
    assert [c.name for c in table.list_columns] == ["Column2", "Size", "Extra"]
    with pytest.raises(RuntimeError, match="no cell area"):
        table.resize(2, 0, 1, 0, True)
    options = velto.tables.TableToRangeOptions()
    options.last_row = 1
    with pytest.raises(RuntimeError, match="NotSupportedException.*LastRow"):
        table.convert_to_range(options)
    sheet.list_objects.add(5, 0, 6, 0, False)
    table.convert_to_range()
    assert len(sheet.list_objects) == 1 and sheet.list_objects[0].start_row == 5
    assert grid.get("C1").value == "Size"


def test_table_properties_of_each_kind_and_its_refusals(made, mods, entries, standin, probe):
    table = made("tables.ListObject")
    T = mods.tables
    values = [("show_header_row", True), ("show_totals", False), ("display_name", "Sales"), ("comment", None),
              ("table_style_type", T.TableStyleType.TABLE_STYLE_MEDIUM2), ("table_style_name", ""),
              ("alternative_text", "alt"), ("show_table_style_row_stripes", True)]
    kept(table, values)
    assert ("set_TableStyleType", ["23"]) in entries("AF254F48")
    assert table.data_source_type is T.TableDataSourceType.WORKSHEET and table.data_source_type == 0
    results = [table.auto_filter, table.xml_map, table.query_table]
    assert [type(r).__name__ for r in results] == ["AutoFilter", "XmlMap", "QueryTable"]
    # A table the stand-in made alone stands on no sheet: it has no range of
    # cells and filters none (what a sheet's table does is in its own roads).
    for call, what in ((table.filter, "ListObject.Filter"), (lambda: table.data_range, "ListObject.DataRange")):
        with pytest.raises(RuntimeError, match=refusal(what)):
            call()
    refusals = [("table_style_type", 3, TypeError, "can't build TableStyleType value from 'int'"),
                ("table_style_type", T.TotalsCalculation.SUM, TypeError, "from 'TotalsCalculation'"),
                ("show_totals", 1, TypeError, "can't build bool from 'int'"),
                ("display_name", 5, TypeError, "can't build String from 'int'"),
                ("start_row", 1, AttributeError, None)]
    entries("AF254F48")
    for name, value, error, text in refusals:
        with pytest.raises(error, match=text):
            setattr(table, name, value)
    assert entries("AF254F48") == []
    with pytest.raises(TypeError) as refused:
        table.convert_to_range(5)
    assert refused.value.args[0][1] == "can't build TableToRangeOptions value from 'int'"
    # A value .NET gives that is no member is the enumeration's own refusal.
    assert standin.set_int_property(probe.handle_of(table), "DataSourceType", 9)
    with pytest.raises(ValueError, match="9 is not a valid TableDataSourceType"):
        table.data_source_type
    # The value converted for a form that then fails is let go with it.
    value = ["kept", 2.5]
    expect(table.put_cell_value, 70001, 70002, value, 70003, error=TypeError)

    def put_refused():  # a table on no sheet has no cells to put a value in
        with pytest.raises(RuntimeError, match="only in a sheet's own collection"):
            table.put_cell_value(0, 0, [1, "a"])

    steady(standin, lambda: (table.list_columns, table.display_name, put_refused()))


def test_table_to_range_options_are_made_kept_and_made_anew(mods, made, entries, standin, probe):
    T = mods.tables
    options = T.TableToRangeOptions()
    assert options.last_row == 0
    options.last_row = 10
    assert options.last_row == 10
    for args, kwargs in [((5,), {}), ((), {"last_row": 5})]:
        with pytest.raises(TypeError):
            T.TableToRangeOptions(*args, **kwargs)
    for value, error in [(True, TypeError), (2**31, OverflowError)]:
        with pytest.raises(error):
            options.last_row = value
    assert options.last_row == 10
    table = made("tables.ListObject")
    entries("AF254F48")
    with pytest.raises(RuntimeError, match="does not do TableToRangeOptions.LastRow"):  # logged, then refused
        table.convert_to_range(options)
    assert entries("AF254F48") == [("call_001_ConvertToRange", ["<Zorvex.Velto.Tables.TableToRangeOptions#%d>"
                                                                % standin.object_id(probe.handle_of(options))])]
    # Running the initialiser again gives a new .NET object and frees the old one.
    live = HandleCount(standin)
    old = standin.object_id(probe.handle_of(options))
    options.__init__()
    assert live.made == 0 and standin.object_id(probe.handle_of(options)) != old
    assert options.last_row == 0
    # A constructor .NET refuses leaves the object with no handle, freed once.
    standin.raise_next("WrpNs_Zorvex.WrpNs_Velto.WrpNs_Tables.WrpCs_TableToR_0AF6F310.ctor_000_TableToRangeOptions",
                       "System.InvalidOperationException", "no options now")
    with pytest.raises(RuntimeError, match="no options now"):
        options.__init__()
    del options
    gc.collect()
    assert live.made == -1

    def converted():  # a table on no sheet has no sheet to leave
        with pytest.raises(RuntimeError, match="only in a sheet's own collection"):
            table.convert_to_range(T.TableToRangeOptions())

    steady(standin, lambda: (T.TableToRangeOptions().__init__(), converted()))


def test_column_members_and_their_refusals(made, mods, entries):
    column = made("tables.ListColumn")
    T = mods.tables
    # No totals row is laid out: the call is logged, and refused by name.
    with pytest.raises(RuntimeError, match="does not do ListColumn.TotalsCalculation away from its default"):
        column.totals_calculation = T.TotalsCalculation.SUM
    column.name = None
    assert column.totals_calculation is T.TotalsCalculation.NONE and column.name is None
    assert through_refusal(column.get_custom_totals_row_formula, is_local=False, is_r1c1=True) is None
    through_refusal(column.set_custom_calculated_formula, "=[@A]*2", False, True)
    through_refusal(column.set_data_style, None)
    assert [e for e in entries("645CD677") if e[0].startswith(("set_", "call_000_S", "call_000_GetCustomT"))] == [
        ("set_TotalsCalculation", ["6"]), ("set_Name", ["None"]), ("call_000_GetCustomTotalsRowFormula", ["True", "False"]),
        ("call_000_SetCustomCalculatedFormula", ["'=[@A]*2'", "False", "True"]), ("call_000_SetDataStyle", ["null"])]
    for call, text in [(lambda: setattr(column, "totals_calculation", 6), "can't build TotalsCalculation value from 'int'"),
                       (lambda: setattr(column, "name", 5), "can't build String from 'int'"),
                       (lambda: column.get_custom_totals_row_formula(True), None),
                       (lambda: column.get_custom_totals_row_formula(1, 0), "can't build bool from 'int'"),
                       (lambda: column.get_data_style(None), None),
                       (lambda: column.set_data_style(5), "can't build Style value from 'int'"),
                       (lambda: T.ListColumn(), "type has no available constructor")]:
        with pytest.raises(TypeError, match=text):
            call()
    with pytest.raises(AttributeError):
        column.range = None
    assert entries("645CD677") == []


def test_enumerations_keep_their_order_and_refuse_unknown_values(mods):
    T, P = mods.tables, mods.pivot
    assert [m.name for m in T.TotalsCalculation][:3] == ["SUM", "COUNT", "AVERAGE"] and T.TotalsCalculation(3).name == "COUNT_NUMS"
    assert (list(T.TableStyleElementType)[0].name, T.TableStyleElementType(0).name) == ("BLANK_ROW", "WHOLE_TABLE")
    assert [m.name for m in P.PivotTableSelectionType] == ["DATA_AND_LABEL", "DATA_ONLY", "LABEL_ONLY"]
    groups = P.PivotGroupByType
    assert len(groups) == 8 and groups.NUMBERS is groups.RANGE_OF_VALUES and groups(0).name == "RANGE_OF_VALUES"
    assert len(groups.__members__) == 9 and [m.name for m in groups][-1] == "YEARS"
    assert (len(T.TableStyleType), T.TableStyleType(60).name, P.PivotFilterType.M10) == (62, "TABLE_STYLE_DARK11", 36)
    for cls in (T.TotalsCalculation, P.PivotAreaType, mods.slicers.SlicerStyleType):
        with pytest.raises(ValueError):
            cls(99)


# ---- styles ------------------------------------------------------------------------------
def test_workbook_table_styles_add_named_styles_with_their_elements(velto, mods, entries, standin):
    T = mods.tables
    book = velto.Workbook()
    styles = book.worksheets.table_styles
    assert type(styles) is T.TableStyleCollection
    assert (styles.add_table_style("Mine"), styles.add_pivot_table_style("Pivots")) == (0, 1)
    assert [s.name for s in book.worksheets.table_styles] == ["Mine", "Pivots"]
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        styles.add_table_style(None)
    assert len(styles) == 2
    entries("FFE9226C")
    assert through_refusal(styles.get_builtin_table_style, T.TableStyleType.TABLE_STYLE_MEDIUM2) is None
    assert entries("FFE9226C") == [("call_000_GetBuiltinTableStyle", ["23"])]
    with pytest.raises(TypeError, match="can't build TableStyleType value from 'int'"):
        styles.get_builtin_table_style(23)
    with pytest.raises(TypeError, match="list indices must be integers or slices, not str"):
        styles["Mine"]
    styles.default_table_style_name = None
    assert styles.default_table_style_name is None
    elements = styles[0].table_style_elements
    assert type(elements) is T.TableStyleElementCollection and elements is not styles[0].table_style_elements
    assert elements.add(T.TableStyleElementType.HEADER_ROW) == 0 and elements.add(T.TableStyleElementType.WHOLE_TABLE) == 1
    assert entries("61295315")[:2] == [("call_000_Add", ["9"]), ("call_000_Add", ["0"])]
    element = styles[0].table_style_elements[0]
    assert element.type is T.TableStyleElementType.HEADER_ROW
    with pytest.raises(TypeError, match="can't build TableStyleElementType value from 'int'"):
        elements.add(9)
    element.size = 3
    through_refusal(element.set_element_style, style=velto.Style())
    assert element.size == 3 and through_refusal(element.get_element_style) is None
    for call, error in [(lambda: setattr(element, "size", 2**31), OverflowError),
                        (lambda: delattr(element, "size"), TypeError),
                        (lambda: setattr(element, "type", T.TableStyleElementType.TOTAL_ROW), AttributeError),
                        (lambda: delattr(styles[0], "name"), AttributeError),
                        (lambda: element.get_element_style(1), TypeError)]:
        with pytest.raises(error):
            call()
    steady(standin, lambda: (styles[0].table_style_elements[0].type, through_refusal(styles.get_builtin_table_style,
        T.TableStyleType.NONE), styles.add_table_style("More")))


# ---- slicers and timelines ---------------------------------------------------------------
SOURCE = [["Region", "Item", "Sales"], ["East", "Pen", 3], ["West", "Ink", 4]]


@pytest.fixture
def sources(sheet, made):
    """A pivot table, one of its fields, a table and one of its columns."""
    for r, row in enumerate(SOURCE):
        for c, value in enumerate(row):
            sheet.vevad.get(r, c).put_value(value)
    sheet.pivot_tables.add("A1:C3", "E3", "Sales")
    sheet.list_objects.add(0, 0, 2, 2, True)
    pt, table = sheet.pivot_tables[0], sheet.list_objects[0]
    return {"pt": pt, "f": pt.base_fields[0], "t": table, "c": table.list_columns[1], "sheet": sheet}


def resolved(values, args, kwargs):
    return tuple(values.get(a, a) for a in args), {k: values.get(v, v) for k, v in kwargs.items()}


@pytest.mark.parametrize("args, kwargs, entry", [
    (("pt", "A1", "Region"), {}, "call_000_Add"),
    (("pt", 3, 0, "Region"), {}, "call_001_Add"),
    (("pt", 3, 0, 1), {}, "call_002_Add"),
    (("pt", "A1", 0), {}, "call_003_Add"),
    (("pt", 3, 0, "f"), {}, "call_004_Add"),
    (("pt", "A1", "f"), {}, "call_005_Add"),
    (("t", 0, "A1"), {}, "call_006_Add"),
    (("t", "c", "A1"), {}, "call_007_Add"),
    (("t", "c", 3, 0), {}, "call_008_Add"),
    ((), {"pivot": "pt", "dest_cell_name": "A1", "base_field_index": 2}, "call_003_Add"),
    ((), {"table": "t", "list_column": "c", "row": 3, "column": 0}, "call_008_Add"),
    ((None, "A1", "Region"), {}, "call_000_Add"),  # a null pivot table
    ((None, 0, "A1"), {}, "call_006_Add"),  # None fails the pivot forms' cell or field
])
def test_slicers_add_picks_its_form_by_the_source_and_the_place(sources, entries, args, kwargs, entry):
    args, kwargs = resolved(sources, args, kwargs)
    if args[:1] == (None,):
        with pytest.raises(RuntimeError, match=r"ArgumentNullException\): Value cannot be null\. \(Parameter '(pivot|table)'\)"):
            sources["sheet"].slicers.add(*args, **kwargs)
    else:
        assert sources["sheet"].slicers.add(*args, **kwargs) == 0
    (name, shown), = entries("1866712B")
    assert name == entry and (shown[0] == "null") == (args[:1] == (None,))


@pytest.mark.parametrize("args, kwargs, entry", [
    (("pt", 0, 0, "Region"), {}, "call_000_Add"),
    (("pt", "A1", "Region"), {}, "call_001_Add"),
    (("pt", 0, 0, 2), {}, "call_002_Add"),
    (("pt", "A1", 2), {}, "call_003_Add"),
    (("pt", 0, 0, "f"), {}, "call_004_Add"),
    (("pt", "A1", "f"), {}, "call_005_Add"),
    (("pt", 0, 0, None), {}, "call_000_Add"),
    (("pt", "A1", None), {}, "call_001_Add"),
    ((), {"pivot": "pt", "dest_cell_name": "A1", "base_field_index": 1}, "call_003_Add"),
    ((), {"pivot": "pt", "row": 1, "column": 2, "base_field": "f"}, "call_004_Add"),
])
def test_timelines_add_picks_its_form_by_the_field_and_the_place(sources, entries, args, kwargs, entry):
    args, kwargs = resolved(sources, args, kwargs)
    if None in args:
        with pytest.raises(RuntimeError, match=r"ArgumentNullException\): .*'baseFieldName'"):
            sources["sheet"].timelines.add(*args, **kwargs)
    else:
        assert sources["sheet"].timelines.add(*args, **kwargs) == 0
    assert [e[0] for e in entries("A8D8FCE0")] == [entry]


def made_by(collection):
    return [(e.name, e.caption) for e in collection]


def cache_of(slicer):
    cache = slicer.slicer_cache
    return cache.name, cache.source_name, [(i.value, i.selected) for i in cache.slicer_cache_items]


@pytest.mark.parametrize("args, name, cache", [
    (("pt", "H1", "Region"), "Region", ("Slicer_Region", "Region", [("East", True), ("West", True)])),
    (("pt", 3, 0, 1), "Item", ("Slicer_Item", "Item", [("Pen", True), ("Ink", True)])),
    (("pt", "H1", "f"), "Region", ("Slicer_Region", "Region", [("East", True), ("West", True)])),
    (("t", "c", "H1"), "Item", ("Slicer_Item", "Item", [("Pen", True), ("Ink", True)])),
    (("t", 2, "H1"), "Sales", ("Slicer_Sales", "Sales", [("3", True), ("4", True)])),
], ids=["pivot field by name", "by index", "by field", "table column", "table column by index"])
def test_a_slicer_is_listed_with_its_field_and_its_cache(velto, sources, args, name, cache):
    args, _ = resolved(sources, args, {})
    sheet = sources["sheet"]
    assert sheet.slicers.add(*args) == 0 and sheet.slicers.add(*args) == 1
    listed = sheet.workbook.worksheets[0].slicers
    assert made_by(listed) == [(name, name), (name + " 1", name)]
    assert cache_of(listed[1]) == cache and listed[0].parent == sheet
    assert listed.index_of(listed[1], 0) == 1


@pytest.mark.parametrize("args", [("pt", "H1", "Region"), ("pt", 3, 0, 0), ("pt", "H1", "f")],
                         ids=["by name", "by index", "by field"])
def test_a_slicer_item_is_selected_while_its_pivot_item_is_shown(sources, args):
    args, _ = resolved(sources, args, {})
    sheet, field = sources["sheet"], sources["pt"].base_fields[0]
    sheet.slicers.add(*args)
    sheet.slicers.add(*args)  # a second slicer over the same field
    items = [sheet.slicers[n].slicer_cache.slicer_cache_items for n in (0, 1)]
    items[0][1].selected = False  # deselecting hides the pivot item, for every view of it
    assert field.is_hidden_item(1) and field.pivot_items[1].is_hidden and not field.is_hidden_item(0)
    assert [i.selected for i in items[1]] == [True, False]
    field.hide_item("East", True)  # hiding the pivot item deselects its slicer items
    assert [i.selected for i in sheet.slicers[0].slicer_cache.slicer_cache_items] == [False, False]
    field.pivot_items[1].is_hidden = False
    assert [i.selected for i in items[1]] == [False, True]


def test_a_slicer_over_a_table_column_keeps_its_own_selection(sources):
    sheet = sources["sheet"]
    sheet.slicers.add(sources["t"], sources["c"], "H1")
    item = sheet.slicers[0].slicer_cache.slicer_cache_items[0]
    item.selected = False
    assert not sheet.slicers[0].slicer_cache.slicer_cache_items[0].selected
    assert not any(f.is_hidden_item(0) for f in sources["pt"].base_fields)


@pytest.mark.parametrize("pixels, points", [
    ("width_pixel", "width"), ("height_pixel", "height"), ("column_width_pixel", "column_width"),
    ("row_height_pixel", "row_height"),
])
def test_a_slicer_size_reads_the_same_in_pixels_and_points(sources, pixels, points):
    sheet = sources["sheet"]
    sheet.slicers.add(sources["pt"], "H1", "Region")
    slicer = sheet.slicers[0]
    setattr(slicer, pixels, 96)
    assert getattr(sheet.slicers[0], points) == 72.0
    setattr(slicer, points, 37.5)
    assert getattr(slicer, pixels) == 50


def test_timelines_are_listed_with_their_field(sources):
    sheet, pt = sources["sheet"], sources["pt"]
    assert [sheet.timelines.add(pt, 0, 0, "Item"), sheet.timelines.add(pt, "A1", pt.base_fields[1]),
            sheet.timelines.add(pt, "B2", 0)] == [0, 1, 2]
    assert made_by(sheet.workbook.worksheets[0].timelines) == [("Item", "Item"), ("Item 1", "Item"), ("Region", "Region")]


@pytest.mark.parametrize("collection, args, error", [
    ("slicers", ("pt", "A1", "Nope"), r"ArgumentException\): The pivot table has no field named 'Nope'\.$"),
    ("slicers", ("pt", "A1", 3), r"ArgumentOutOfRangeException\): .*'baseFieldIndex'"),
    ("slicers", ("pt", "??", 0), r"ArgumentException\): Invalid cell name '\?\?'"),
    ("slicers", ("t", 3, "A1"), r"ArgumentOutOfRangeException\): .*'index'"),
    ("slicers", ("t", None, "A1"), r"ArgumentNullException\): .*'listColumn'"),
    ("timelines", ("pt", -1, 0, "Item"), r"ArgumentException\): The area \(-1, 0, -1, 0\) goes beyond the sheet"),
    ("timelines", ("pt", 0, 0, "other"), r"ArgumentException\): The field belongs to another pivot table\.$"),
], ids=["no such field", "field index", "cell name", "column index", "no column", "place", "field of another table"])
def test_an_add_that_cannot_be_made_is_refused_and_adds_nothing(sources, collection, args, error):
    sheet = sources["sheet"]
    sheet.pivot_tables.add("A1:C3", "H9", "Other")
    sources["other"] = sheet.pivot_tables[1].base_fields[0]
    args, _ = resolved(sources, args, {})
    with pytest.raises(RuntimeError, match=error):
        getattr(sheet, collection).add(*args)
    assert len(getattr(sheet, collection)) == 0


def test_a_slicer_over_a_table_of_another_sheet_is_refused(velto, sources):
    book = sources["sheet"].workbook
    other = book.worksheets[book.worksheets.add()]
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in makes slicers only over a table of "
                                           r"their own sheet\.$"):
        other.slicers.add(sources["t"], 0, "A1")
    assert len(other.slicers) == 0


# Where a slicer's list stands, after each road that takes it out of its sheet's.
@pytest.mark.parametrize("take_out", [lambda s: s.clear(), lambda s: s.pop(), lambda s: s.__delitem__(slice(None))],
                         ids=["clear", "pop", "del [:]"])
@pytest.mark.parametrize("elsewhere", [False, True], ids=["a sheet of its workbook", "another workbook"])
def test_a_slicer_moved_into_another_sheets_list_answers_that_sheet(velto, sources, take_out, elsewhere):
    home = sources["sheet"]
    other = velto.Workbook().worksheets[0] if elsewhere else home.workbook.worksheets.add("Other")
    slicer = home.slicers[home.slicers.add(sources["t"], 0, "H1")]
    take_out(home.slicers)
    assert slicer.parent is None
    other.slicers.append(slicer)
    parent = slicer.parent
    assert (parent.name, [s.name for s in parent.slicers], len(home.slicers)) == (other.name, [slicer.name], 0)

@pytest.mark.parametrize("collection, args, count, first", [
    ("slicers", ("pt", "A1", 1.5), 9, "can't build String from 'float'"),
    ("slicers", ("t", "A1", "c"), 9, "can't build PivotTable value from 'zorvex.velto.tables.ListObject'"),
    ("timelines", ("pt", 0, 0, True), 6, "can't build String from 'bool'"),
    ("timelines", ("pt", "A1"), 6, None),
])
def test_adds_that_fit_no_form_list_every_form(sources, entries, collection, args, count, first):
    args, _ = resolved(sources, args, {})
    with pytest.raises(TypeError) as refused:
        getattr(sources["sheet"], collection).add(*args)
    messages = refused.value.args[0]
    assert len(messages) == count and all(type(m) is str for m in messages)
    assert first is None or messages[0] == first
    assert entries("1866712B") == [] and entries("A8D8FCE0") == []


def test_slicer_properties_of_each_kind_and_their_refusals(made, mods, velto, sources, entries, standin, probe):
    slicer = made("slicers.Slicer")
    S, drawing = mods.slicers, velto.drawing
    values = [("width", 100.0), ("left_pixel", 10), ("is_printable", True), ("title", None), ("caption", "Region"),
              ("style_type", S.SlicerStyleType.SLICER_STYLE_LIGHT4), ("placement", drawing.PlacementType.FREE_FLOATING),
              ("row_height", 0.5), ("number_of_columns", 2)]
    kept(slicer, values)
    assert ("set_StyleType", ["3"]) in entries("7682F9D5")
    refusals = [("width", 100, "numeric argument expected, got 'int'"),
                ("left_pixel", 10.0, "integer argument expected, got 'float'"),
                ("is_printable", 1, "can't build bool from 'int'"),
                ("style_type", 3, "can't build SlicerStyleType value from 'int'"),
                ("placement", 1, "can't build PlacementType value from 'int'"),
                ("title", b"x", "can't build String from 'bytes'")]
    for name, value, text in refusals:
        with pytest.raises(TypeError, match=text):
            setattr(slicer, name, value)
    with pytest.raises(OverflowError, match="value '2147483648' is out of the INT32 range"):
        slicer.top_pixel = 2**31
    for name in ("slicer_cache", "parent"):
        with pytest.raises(AttributeError):
            setattr(slicer, name, None)
    assert entries("7682F9D5") == []
    cache = slicer.slicer_cache
    assert type(cache) is S.SlicerCache and cache is not slicer.slicer_cache
    through_refusal(slicer.add_pivot_connection, sources["pt"])
    through_refusal(slicer.remove_pivot_connection, pivot=None)
    through_refusal(slicer.refresh)
    assert [(n, a[0] if a else None) for n, a in entries("7682F9D5") if n.startswith("call_")] == [
        ("call_000_AddPivotConnection", "<Zorvex.Velto.Pivot.PivotTable#%d>" % standin.object_id(
            probe.handle_of(sources["pt"]))),
        ("call_000_RemovePivotConnection", "null"), ("call_000_Refresh", None)]
    for call in (lambda: slicer.refresh(1), lambda: slicer.add_pivot_connection(sources["t"])):
        with pytest.raises(TypeError):
            call()
    steady(standin, lambda: (slicer.slicer_cache.slicer_cache_items, slicer.parent, slicer.width))


def test_slicer_cache_and_its_items(made, mods, entries):
    S = mods.slicers
    cache = made("slicers.SlicerCache")
    cache.cross_filter_type = S.SlicerCacheCrossFilterType.SHOW_ITEMS_WITH_NO_DATA
    assert cache.cross_filter_type is S.SlicerCacheCrossFilterType.SHOW_ITEMS_WITH_NO_DATA
    assert ("set_CrossFilterType", ["2"]) in entries("A2ABB5D4")
    with pytest.raises(TypeError, match="can't build SlicerCacheCrossFilterType value from 'int'"):
        cache.cross_filter_type = 2
    assert (cache.list, cache.name, type(cache.slicer_cache_items)) == (False, None, S.SlicerCacheItemCollection)
    item = made("slicers.SlicerCacheItemCollection", 2)[1]
    item.selected = True
    assert item.selected is True and item.value is None
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        item.selected = 1
    with pytest.raises(AttributeError):
        item.value = 1


def test_timeline_properties(made, entries):
    timeline = made("timelines.Timeline")
    timeline.caption = None
    timeline.left_pixel = -5
    assert (timeline.caption, timeline.left_pixel) == (None, -5)
    assert entries("A6982769")[:2] == [("set_Caption", ["None"]), ("set_LeftPixel", ["-5"])]
    for value, error in [(2**31, OverflowError), (True, TypeError)]:
        with pytest.raises(error):
            timeline.left_pixel = value
