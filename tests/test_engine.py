"""The stand-in spreadsheet engine, driven through the engine_probe executable.

Each test runs one probe process on a fresh workbook; commands are the
probe's own language (tests/native/engine_probe.cpp). Results are checked
against the grid's state, so a shift that echoes its input instead of moving
cells fails.
"""
import datetime
import os
import re
import subprocess

import pytest

TICKS_PER_DAY = 864000000000


@pytest.fixture
def engine(variants):
    probe = os.path.join(variants, "engine_probe")

    def run(*commands):
        done = subprocess.run([probe, *commands], capture_output=True, text=True, timeout=60)
        assert done.returncode == 0, done.stderr
        lines = done.stdout.splitlines()
        assert not any(line.startswith("probe-error") for line in lines), lines
        return lines

    return run


def quoted(text):
    """A probe word that carries `text` exactly."""
    out = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\r", "\\r").replace("\t", "\\t")
    return '"' + out + '"'


def ticks(moment):
    delta = moment - datetime.datetime(1, 1, 1)
    return delta.days * TICKS_PER_DAY + delta.seconds * 10**7 + delta.microseconds * 10


def grid(*rows):
    """The probe's dump of a grid written as rows of integers, "." for empty."""
    cells = []
    for r, row in enumerate(rows):
        for c, word in enumerate(row.split()):
            if word != ".":
                cells.append("%s%d=int:%s" % (chr(ord("A") + c), r + 1, word))
    return " ".join(cells) or "empty"


NINE = ("block 0 0 int:1 int:2 int:3 / int:4 int:5 int:6 / int:7 int:8 int:9",)


# ---- names and indices ---------------------------------------------------------


@pytest.mark.parametrize(
    "name,row,column",
    [("A1", 0, 0), ("B3", 2, 1), ("Z1", 0, 25), ("AA1", 0, 26), ("AZ10", 9, 51), ("ZZ7", 6, 701),
     ("AAA1", 0, 702), ("XFD1048576", 1048575, 16383)],
)
def test_cell_names_and_indices_both_ways(engine, name, row, column):
    assert engine("name-to-index " + name, "index-to-name %d %d" % (row, column)) == ["%d %d" % (row, column), name]


def test_lower_case_cell_names_are_read(engine):
    assert engine("name-to-index xfd1", "col-to-index ab") == ["0 16383", "27"]


@pytest.mark.parametrize(
    "column,name", [(0, "A"), (25, "Z"), (26, "AA"), (701, "ZZ"), (702, "AAA"), (16383, "XFD")]
)
def test_column_names_and_indices_both_ways(engine, column, name):
    assert engine("col-to-index " + name, "index-to-col %d" % column) == [str(column), name]


@pytest.mark.parametrize(
    "command,shown,reason",
    [
        ("name-to-index A0", "'A0'", "rows are numbered from 1"),
        ("name-to-index 1A", "'1A'", "must start with a column name"),
        ('name-to-index ""', "''", "empty"),
        ("name-to-index XFE1", "'XFE1'", "column XFE is beyond the last column XFD"),
        ("name-to-index AAAAAAAAAAAAAAA1", "'AAAAAAAAAAAAAAA1'", "beyond the last column"),
        ("name-to-index A1048577", "'A1048577'", "row 1048577 is beyond the last row"),
        ("name-to-index A99999999999999999999", "'A99999999999999999999'", "beyond the last row"),
        ("name-to-index B", "'B'", "no row number"),
        ("name-to-index A1B", "'A1B'", "unexpected 'B'"),
        ("name-to-index A-1", "'A-1'", "unexpected '-'"),
        ("col-to-index XFE", "'XFE'", "beyond the last column"),
        ("col-to-index A1", "'A1'", "'1' is no letter"),
        ('col-to-index ""', "''", "empty"),
        ("row-to-index 0", "'0'", "rows are numbered from 1"),
        ("row-to-index 1048577", "'1048577'", "beyond the last row"),
        ("area A1:", "'A1:'", "two names"),
    ],
)
def test_bad_names_are_refused_naming_the_input(engine, command, shown, reason):
    (line,) = engine(command)
    assert line.startswith("error System.ArgumentException: ")
    assert shown in line and reason in line


@pytest.mark.parametrize(
    "command", ["index-to-name -1 0", "index-to-name 1048576 0", "index-to-name 0 16384", "index-to-col -1",
                "index-to-row 1048576"]
)
def test_indices_off_the_sheet_are_out_of_range(engine, command):
    (line,) = engine(command)
    assert line.startswith("error System.ArgumentOutOfRangeException: ")


@pytest.mark.parametrize(
    "address,bounds",
    [("B2:D5", "1 1 4 3"), ("D5:B2", "1 1 4 3"), ("C7", "6 2 6 2"), ("B:D", "0 1 1048575 3"),
     ("3:4", "2 0 3 16383")],
)
def test_area_addresses(engine, address, bounds):
    assert engine("area " + address) == [bounds]


# ---- values ------------------------------------------------------------------------

DATE = ticks(datetime.datetime(2024, 2, 29, 13, 45, 30, 250000))


@pytest.mark.parametrize(
    "literal,shown",
    [
        ("str:hello", 'IS_STRING str:"hello"'),
        ('"str:"', 'IS_STRING str:""'),
        ("int:-2147483648", "IS_NUMERIC int:-2147483648"),
        ("int64:9007199254740993", "IS_NUMERIC int64:9007199254740993"),
        ("double:0.1", "IS_NUMERIC double:0.1"),
        ("double:-1.5E-300", "IS_NUMERIC double:-1.5E-300"),
        ("bool:true", "IS_BOOL bool:true"),
        ("bool:false", "IS_BOOL bool:false"),
        ("date:%d" % DATE, "IS_DATE_TIME date:%d" % DATE),
        ("date:%d" % (DATE | 1 << 62), "IS_DATE_TIME date:%d" % (DATE | 1 << 62)),
        ("date:%d" % (DATE | 2 << 62), "IS_DATE_TIME date:%d" % (DATE | 2 << 62)),
        ("error:#DIV/0!", "IS_ERROR error:#DIV/0!"),
        ("none", "IS_NULL none"),
    ],
)
def test_values_keep_their_kind(engine, literal, shown):
    assert engine("put C4 str:before", "put C4 " + literal, "show C4") == [shown]


@pytest.mark.parametrize(
    "text,shown",
    [
        ("42", "int:42"),
        (" 42 ", "int:42"),
        ("-7", "int:-7"),
        ("3000000000", "int64:3000000000"),
        ("99999999999999999999", "double:1E+20"),
        ("4.5", "double:4.5"),
        ("1e3", "double:1000"),
        ("TRUE", "bool:true"),
        ("false", "bool:false"),
        ("2024-02-29", "date:%d" % ticks(datetime.datetime(2024, 2, 29))),
        ("2024-02-30", 'str:"2024-02-30"'),
        ("#N/A", "error:#N/A"),
        ("4.5.6", 'str:"4.5.6"'),
        ("abc", 'str:"abc"'),
        ("1,234", "int:1234"),
        ("-1,234,567.25", "double:-1234567.25"),
        ("12,34", 'str:"12,34"'),
        ("1,2345", 'str:"1,2345"'),
        (",123", 'str:",123"'),
        ("12%", "double:0.12"),
        ("1,250 %", "double:12.5"),
        ("%", 'str:"%"'),
        ("3/15/2023", "date:%d" % ticks(datetime.datetime(2023, 3, 15))),
        ("3/15/23", "date:%d" % ticks(datetime.datetime(2023, 3, 15))),
        ("1/2/45", "date:%d" % ticks(datetime.datetime(1945, 1, 2))),
        ("2/30/2023", 'str:"2/30/2023"'),
        ("2023/3/15 7:05 pm", "date:%d" % ticks(datetime.datetime(2023, 3, 15, 19, 5))),
        ("15-mar-2023", "date:%d" % ticks(datetime.datetime(2023, 3, 15))),
        ("2023-03-15 12:30", "date:%d" % ticks(datetime.datetime(2023, 3, 15, 12, 30))),
        # A time alone stands on serial 0, the 1900 system's 1900-01-00.
        ("12:30", "date:%d" % ticks(datetime.datetime(1899, 12, 31, 12, 30))),
        ("12:30:15.5", "date:%d" % ticks(datetime.datetime(1899, 12, 31, 12, 30, 15, 500000))),
        ("12:00 AM", "date:%d" % ticks(datetime.datetime(1899, 12, 31))),
        ("13:00 PM", 'str:"13:00 PM"'),
        ("24:00", "double:1"),  # hours of a whole day: the duration of one day
        ("12:3", 'str:"12:3"'),
    ],
)
def test_converted_text_becomes_its_value(engine, text, shown):
    assert engine("put A1 conv:" + quoted(text), "show A1")[0].split(" ", 1)[1] == shown


@pytest.mark.parametrize(
    "literal,what,expected",
    [
        ("double:3.9", "int", "3"),
        ("double:-3.9", "int", "-3"),
        ("bool:true", "int", "1"),
        ("str:12", "int", "12"),
        ("none", "int", "0"),
        ("int:7", "double", "7"),
        ("str:2.25", "double", "2.25"),
        ("date:%d" % ticks(datetime.datetime(1900, 1, 1, 12)), "double", "1.5"),
        ("int:0", "bool", "false"),
        ("double:0.5", "bool", "true"),
        ("str:True", "bool", "true"),
        ("int:5", "string", '"5"'),
        ("int64:-9000000000", "string", '"-9000000000"'),
        ("double:0.30000000000000004", "string", '"0.3"'),
        ("double:1e20", "string", '"1E+20"'),
        ("double:0.00000015", "string", '"1.5E-07"'),
        ("bool:false", "string", '"FALSE"'),
        ("date:%d" % DATE, "string", '"2024-02-29 13:45:30.2500000"'),
        ("error:#REF!", "string", '"#REF!"'),
        ("none", "string", '""'),
        ("double:1.5", "date", str(ticks(datetime.datetime(1900, 1, 1, 12)))),
        # The 1900 system counts a 29 February 1900: one day apart before it.
        ("date:%d" % ticks(datetime.datetime(1900, 2, 28)), "double", "59"),
        ("date:%d" % ticks(datetime.datetime(1900, 3, 1)), "double", "61"),
        ("date:%d" % ticks(datetime.datetime(1899, 12, 31, 6)), "double", "0.25"),
        ("double:59.5", "date", str(ticks(datetime.datetime(1900, 2, 28, 12)))),
        ("double:61", "date", str(ticks(datetime.datetime(1900, 3, 1)))),
        ("double:45000", "date", str(ticks(datetime.datetime(2023, 3, 15)))),
        ("double:1.5", "float", "1.5"),
    ],
)
def test_typed_reads_convert(engine, literal, what, expected):
    assert engine("put A1 " + literal, "read A1 " + what) == [expected]


@pytest.mark.parametrize(
    "literal,what,error",
    [
        ("str:abc", "int", "System.InvalidCastException"),
        ("str:abc", "double", "System.InvalidCastException"),
        ("str:maybe", "bool", "System.InvalidCastException"),
        ("error:#N/A", "int", "System.InvalidCastException"),
        ("bool:true", "date", "System.InvalidCastException"),
        ("double:1e10", "int", "System.OverflowException"),
        ("int64:3000000000", "int", "System.OverflowException"),
        ("double:1e10", "date", "System.ArgumentException"),
        ("double:60.5", "date", "System.ArgumentException"),  # 29 February 1900
    ],
)
def test_typed_reads_refuse_what_does_not_convert(engine, literal, what, error):
    (line,) = engine("put A1 " + literal, "read A1 " + what)
    assert line.startswith("error %s: " % error)


def test_date_time_words_beyond_the_last_date_are_refused(engine):
    too_late = ticks(datetime.datetime(9999, 12, 31, 23, 59, 59, 999999)) + 10
    lines = engine("put A1 int:1", "put A1 date:%d" % too_late, "show A1")
    assert lines[0].startswith("error System.ArgumentOutOfRangeException: ")
    assert lines[1] == "IS_NUMERIC int:1"


def test_formulas_are_kept_as_text_beside_the_value(engine):
    assert engine(
        "put A1 int:5", "formula A1 =B1*2", "show A1", "put B1 int:100", "show A1",
        "formula A2 =SUM(A1:B1)", "show A2", "put A1 int:7", "show A1", "formula A2", "dump",
    ) == ["IS_NUMERIC int:5 =B1*2", "IS_NUMERIC int:5 =B1*2", "IS_NULL none =SUM(A1:B1)", "IS_NUMERIC int:7",
          "A1=int:7 B1=int:100"]


def test_a_formula_must_start_with_an_equals_sign(engine):
    lines = engine("put A1 int:5", "formula A1 B1*2", "show A1")
    assert lines[0].startswith("error System.ArgumentException: ") and "'B1*2'" in lines[0]
    assert lines[1] == "IS_NUMERIC int:5"


@pytest.mark.parametrize("formula, fault", [
    ("=SUM(A1:A3", "a parenthesis is not closed"),
    ("=((1)", "a parenthesis is not closed"),
    ("=(((1", "parentheses are not closed"),
    ("=SUM(A1))", "a closing parenthesis has no opening one"),
    ("=)(", "a closing parenthesis has no opening one"),
    ('="abc', "a text's quote is not closed"),
    ('="a""', "a text's quote is not closed"),
    ("='Sheet 1!A1", "a sheet name's quote is not closed"),
])
def test_a_formula_that_does_not_read_as_a_whole_is_refused(engine, formula, fault):
    lines = engine("put A1 int:5", "formula A1 " + quoted(formula), "show A1")
    assert lines == ["error Zorvex.Velto.VevadException: Invalid formula %s in cell A1: %s." % (formula, fault),
                     "IS_NUMERIC int:5"]


@pytest.mark.parametrize("formula", ['="(("', "='(Sheet'!A1+(1)", '="a""b"&")"', "=CONCAT(\"'\")"])
def test_parentheses_and_quotes_inside_quotes_do_not_count(engine, formula):
    assert engine("formula A1 " + quoted(formula), "show A1") == ["IS_NULL none " + formula]


# ---- extent and used range -----------------------------------------------------------


def test_extent_and_used_range(engine):
    assert engine(
        "extent", "used",
        "put C3 int:1", "put E2 str:x", "extent", "used",
        "merge B7:D8", "extent", "used",
        "put E2 none", "put C3 none", "extent", "used", "unmerge B7", "used",
    ) == [
        "-1 -1 -1 -1 -1 -1 0", "none",
        "1 2 2 4 2 4 2", "C2:E3",
        "1 2 2 4 7 4 2", "B2:E8",
        "-1 -1 -1 -1 7 3 0", "B7:D8", "none",
    ]


# ---- inserting, deleting, copying and moving ---------------------------------------------


@pytest.mark.parametrize(
    "command,expected",
    [
        ("insert-rows 1 2", grid("1 2 3", ". . .", ". . .", "4 5 6", "7 8 9")),
        ("insert-rows 3 1", grid("1 2 3", "4 5 6", "7 8 9")),
        ("insert-rows 0 0", grid("1 2 3", "4 5 6", "7 8 9")),
        ("delete-rows 0 1", grid("4 5 6", "7 8 9")),
        ("delete-rows 1 5", grid("1 2 3")),
        ("insert-cols 1 1", grid("1 . 2 3", "4 . 5 6", "7 . 8 9")),
        ("delete-cols 0 2", grid("3", "6", "9")),
        ("insert-range B2:B2 down 1", grid("1 2 3", "4 . 6", "7 5 9", ". 8 .")),
        ("insert-range B2:C2 right", grid("1 2 3", "4 . . 5 6", "7 8 9")),
        ("insert-range A1:C1 down", grid(". . .", "1 2 3", "4 5 6", "7 8 9")),
        ("delete-range B1:B2 up", grid("1 8 3", "4 . 6", "7 . 9")),
        ("delete-range A2:B2 left", grid("1 2 3", "6 . .", "7 8 9")),
        ("delete-range B2:B2 none", grid("1 2 3", "4 . 6", "7 8 9")),
        ("copy-rows 0 4 2", grid("1 2 3", "4 5 6", "7 8 9", ". . .", "1 2 3", "4 5 6")),
        ("copy-rows 0 1 2", grid("1 2 3", "1 2 3", "4 5 6")),
        ("copy-cols 2 0 1", grid("3 2 3", "6 5 6", "9 8 9")),
        ("copy-range A1:B2 3 3", grid("1 2 3", "4 5 6", "7 8 9", ". . . 1 2", ". . . 4 5")),
        ("copy-range A1:B2 1 1", grid("1 2 3", "4 1 2", "7 4 5")),
        ("copy-range E5:F6 0 0", grid(". . 3", ". . 6", "7 8 9")),
        ("move-range A1:B1 4 0", grid(". . 3", "4 5 6", "7 8 9", ". . .", "1 2")),
        ("move-range A1:B2 1 1", grid(". . 3", ". 1 2", "7 4 5")),
        ("clear B2:C3", grid("1 2 3", "4 . .", "7 . .")),
        ("clear-contents A1:A3", grid(". 2 3", ". 5 6", ". 8 9")),
    ],
)
def test_structure_edits_move_cells(engine, command, expected):
    assert engine(*NINE, command, "dump") == [expected]


def test_copies_are_independent_of_their_source(engine):
    assert engine(*NINE, "copy-rows 0 5 1", "put A1 int:100", "show A6") == ["IS_NUMERIC int:1"]


def test_rows_and_ranges_copy_between_sheets_and_workbooks(engine):
    assert engine(
        "add", "select 1", "put A1 str:one", "put B2 str:two", "merge C1:D2",
        "select 0", "copy-rows 0 3 2 1", "copy-range B2:B2 0 5 1",
        "book other", "copy-cols 1 0 1 wb:1", "dump", "book wb", "dump", "merges",
    ) == ["1", 'A2=str:"two"', 'F1=str:"two" A4=str:"one" B5=str:"two"', "C4:D5"]


@pytest.mark.parametrize(
    "command,merges",
    [
        ("insert-rows 0 1", "B3:C4"),
        ("insert-rows 2 1", "B2:C4"),
        ("insert-rows 4 1", "B2:C3"),
        ("delete-rows 1 1", "B2:C2"),
        ("delete-rows 0 2", "B1:C1"),
        ("delete-rows 1 2", "none"),
        ("insert-cols 2 3", "B2:F3"),
        ("delete-cols 1 1", "B2:B3"),
        ("delete-cols 1 2", "none"),
        ("insert-range A1:A1 down 4", "B2:C3"),
        ("insert-range B1:C1 down 1", "B3:C4"),
        ("insert-range A2:A3 right", "C2:D3"),
        ("delete-range B1:C1 up", "B1:C2"),
        ("delete-range A2:A3 left", "A2:B3"),
        ("delete-range B2:C3 up", "none"),
        ("copy-range B2:C3 5 5", "B2:C3 F6:G7"),
        ("move-range B2:C3 5 5", "F6:G7"),
        ("clear A1:D4", "none"),
    ],
)
def test_merged_areas_follow_structure_edits(engine, command, merges):
    assert engine("merge B2:C3", command, "merges") == [merges]


@pytest.mark.parametrize(
    "command",
    [
        "insert-range B1:B1 down 1",  # the band edge runs through the merge
        "insert-range B3:C3 down 1",  # inserted inside it
        "delete-range C1:C1 up",
        "delete-range B3:C3 up",
        "insert-range A2:A2 right 1",
        "copy-range A1:A1 2 2",  # pastes into part of it
        "move-range B2:B3 6 6",  # cuts part of it
        "move-range E5:F5 2 1",
    ],
)
def test_edits_that_would_split_a_merge_are_refused(engine, command):
    before = engine(*NINE, "merge B2:C3", "state")[0]
    lines = engine(*NINE, "merge B2:C3", command, "state")
    assert lines[0].startswith("error System.InvalidOperationException: ") and "B2:C3" in lines[0]
    assert lines[1] == before


@pytest.mark.parametrize(
    "command,error",
    [
        ("insert-rows 0 1", "System.InvalidOperationException"),  # pushes A1048576 off the sheet
        ("insert-cols 0 1", "System.InvalidOperationException"),  # pushes XFD1 off the sheet
        ("insert-rows -1 1", "System.ArgumentOutOfRangeException"),
        ("insert-rows 0 -1", "System.ArgumentOutOfRangeException"),
        ("delete-rows 1048575 2", "System.ArgumentOutOfRangeException"),
        ("delete-cols 16384 1", "System.ArgumentOutOfRangeException"),
        ("insert-range A1:B2 up", "System.ArgumentException"),
        ("delete-range A1:B2 down", "System.ArgumentException"),
        ("copy-rows 0 1048575 2", "System.ArgumentOutOfRangeException"),
        ("copy-range A1:C3 1048574 0", "System.ArgumentOutOfRangeException"),
        ("move-range A1:C3 0 16382", "System.ArgumentOutOfRangeException"),
        ("block 1048575 0 int:1 / int:2", "System.ArgumentOutOfRangeException"),
        ("import 0 16383 horizontal int:1 int:2", "System.ArgumentOutOfRangeException"),
    ],
)
def test_refused_edits_leave_the_grid_as_it_was(engine, command, error):
    setup = (*NINE, "put A1048576 str:last", "put XFD1 str:edge")
    before = engine(*setup, "state")[0]
    lines = engine(*setup, command, "state")
    assert lines[0].startswith("error %s: " % error)
    assert lines[1] == before


def test_import_array_writes_a_row_or_a_column(engine):
    assert engine(
        "import 1 1 horizontal int:1 str:x double:2.5", "import 3 0 vertical bool:true none int:3", "dump"
    ) == ['B2=int:1 C2=str:"x" D2=double:2.5 A4=bool:true A6=int:3']


def test_can_delete_tells_whether_a_range_delete_would_pass(engine):
    assert engine("merge B2:C3", "can-delete A1:A5", "can-delete B1:B1", "merges") == ["true", "false", "B2:C3"]


# ---- references in formula text ----------------------------------------------------

NOT_SUPPORTED = "error System.NotSupportedException"


@pytest.mark.parametrize("formula,edit,expected", [
    # relative and absolute cells after the edit move; those before it stay
    ("=C3*3", "rows 0 1", "=C4*3"),
    ("=$C$3+C$3+$C3+A1", "rows 1 2", "=$C$5+C$5+$C5+A1"),
    ("=C3*3", "cols 2 1", "=D3*3"),
    ("=b2+1", "cols 0 1", "=C2+1"),
    # a range that spans the edit grows or shrinks; wholly deleted, #REF!
    ("=SUM(A1:B4)", "rows 2 3", "=SUM(A1:B7)"),
    ("=SUM(A2:B4)", "rows 0 -2", "=SUM(A1:B2)"),
    ("=SUM(A2:B4)", "rows 2 -5", "=SUM(A2:B2)"),
    ("=SUM(A2:B4)+C9", "rows 1 -3", "=SUM(#REF!)+C6"),
    ("=C3", "rows 2 -1", "=#REF!"),
    # whole columns and rows move only along their own axis
    ("=SUM(A:B)+SUM(2:3)", "rows 0 1", "=SUM(A:B)+SUM(3:4)"),
    ("=SUM(A:B)+SUM(2:3)", "cols 0 1", "=SUM(B:C)+SUM(2:3)"),
    # this sheet by name moves, another sheet's references and text stay
    ('=Sheet1!C3+\'Sheet2\'!C3+sheet1!A1+"C3"', "rows 0 1", '=Sheet1!C4+\'Sheet2\'!C3+sheet1!A2+"C3"'),
    ("='My ''Sheet'''!C3+'Sheet1'!C3", "rows 0 1", "='My ''Sheet'''!C3+'Sheet1'!C4"),
    ("=Résumé!C3+Sheet1!C3", "rows 0 1", "=Résumé!C3+Sheet1!C4"),
    # the cells of a sheet that went name no sheet, so nothing moves them
    ("=#REF!C3+Sheet1!C3+#REF!", "rows 0 1", "=#REF!C3+Sheet1!C4+#REF!"),
    # another workbook's sheet of this one's name is not this sheet, however it is written
    ("=[Book2]Sheet1!C3+'[Book2]Sheet1'!C3:D4+Sheet1!C3", "rows 0 1", "=[Book2]Sheet1!C3+'[Book2]Sheet1'!C3:D4+Sheet1!C4"),
    # names, functions and numbers are not references
    ("=LOG10(C3)+ATAN2(1,2)+A1B+1.5E3+TRUE+XFE1", "rows 0 1", "=LOG10(C4)+ATAN2(1,2)+A1B+1.5E3+TRUE+XFE1"),
])
def test_references_move_with_their_cells(engine, formula, edit, expected):
    axis, at, count = edit.split()
    assert engine("shift-refs %s %s %s %s Sheet1 own" % (quoted(formula), axis, at, count)) == [expected]


def test_references_of_a_formula_on_another_sheet_move_only_when_they_name_this_one(engine):
    assert engine("shift-refs %s rows 0 1 Sheet1 other" % quoted("=Sheet1!C3+C3")) == ["=Sheet1!C4+C3"]


@pytest.mark.parametrize("formula,band", [
    ("=SUM(Table1[Amount])", ""),        # a table
    ("=SUM(Sheet1:Sheet3!A1)", ""),      # a span of sheets, however its names are written
    ("=SUM('Sheet1:My S'!A1)", ""),
    ("=SUM(Sheet1:'My S'!A1)", ""),
    ("=SUM(A1:D1)", "1 2"),              # a range cut by the edge of the cells that move
    ("=A1048576", ""),                   # pushed off the sheet
])
def test_references_that_cannot_move_are_refused(engine, formula, band):
    [line] = engine("shift-refs %s rows 0 1 Sheet1 own %s" % (quoted(formula), band))
    assert line.startswith(NOT_SUPPORTED), line


# A copy moves the relative parts of every reference by its offset, whatever
# sheet it names, and leaves text literals and names alone.
@pytest.mark.parametrize("formula, rows, columns, expected", [
    ("=A1+$B$2+C$3+$D4", 2, 1, "=B3+$B$2+D$3+$D6"),
    ("=SUM(A1:B2)*LOG10(C3)", 1, 0, "=SUM(A2:B3)*LOG10(C4)"),
    ("=SUM(A:A)+SUM(2:3)+SUM($C:$C)", 5, 2, "=SUM(C:C)+SUM(7:8)+SUM($C:$C)"),
    ("='My Sheet'!A1&\"A1\"&Sheet2!$A1", 0, 3, "='My Sheet'!D1&\"A1\"&Sheet2!$A1"),
    ("=B2+A1:C3", -1, -1, "=A1+#REF!"),
    ("=XFD1048576", 0, 0, "=XFD1048576"),
    ("=XFC1048575", 1, 1, "=XFD1048576"),
    ("=XFD1", 0, 1, "=#REF!"),
])
def test_copied_references_move_by_the_offset(engine, formula, rows, columns, expected):
    assert engine("copy-refs %s %d %d" % (quoted(formula), rows, columns)) == [expected]


# A move takes the references inside the moved block along, absolute or
# not; one inside the place it lands on becomes #REF!; the rest stay.
@pytest.mark.parametrize("formula, move, expected", [
    ("=A1+$B$2+C3", "A1:B2 4 4", "=E5+$F$6+C3"),
    ("=SUM(A1:B2)", "A1:B2 4 4", "=SUM(E5:F6)"),
    ("=E5+A1", "A1 4 4", "=#REF!+E5"),
    ("=Sheet2!A1+A1", "A1 0 1", "=Sheet2!A1+B1"),
])
def test_moved_references_go_with_the_block(engine, formula, move, expected):
    assert engine("move-refs %s %s Sheet1 own" % (quoted(formula), move)) == [expected]


def test_a_move_names_the_other_sheets_references_only_when_they_name_this_one(engine):
    assert engine("move-refs %s A1 3 3 Sheet1 other" % quoted("=Sheet1!A1+A1")) == ["=Sheet1!D4+A1"]


@pytest.mark.parametrize("command", [
    "move-refs %s A1 4 4 Sheet1 own" % quoted("=SUM(A1:B2)"),   # cut apart by the block
    "move-refs %s C3 0 0 Sheet1 own" % quoted("=SUM(A1:B2)"),   # partly covered where it lands
    "copy-refs %s 1 0" % quoted("=[Book2]Sheet1!A1"),
])
def test_references_that_cannot_follow_a_copy_or_move_are_refused(engine, command):
    [line] = engine(command)
    assert line.startswith(NOT_SUPPORTED), line


# ---- merging ------------------------------------------------------------------------


@pytest.mark.parametrize(
    "commands,expected",
    [
        (("merge B2:C3", "merge D4:E5"), "B2:C3 D4:E5"),
        (("merge B2:C3", "merge C3:D4 1 1"), "B2:D4"),  # absorbed into one
        (("merge B2:C3", "merge E2:F3", "merge C2:E2 1 1"), "B2:F3"),  # absorbing can reach further
        (("merge B2:C3", "merge C3:D4 0 0"), "C3:D4"),  # unchecked: replaced
        (("merge B2:C3", "merge E5:F6", "unmerge C3"), "E5:F6"),
        (("merge B2:C3", "unmerge A1:A9"), "B2:C3"),
        (("merge B2:B2",), "none"),
        (("merge-size 1 1 2 3",), "B2:D3"),
    ],
)
def test_merging_and_unmerging(engine, commands, expected):
    assert engine(*commands, "merges") == [expected]


def test_an_overlapping_merge_is_refused_naming_both_areas(engine):
    lines = engine("merge B2:C3", "merge C3:D4", "merges", "merged C3", "merged D4")
    assert lines[0] == "error System.InvalidOperationException: Cannot merge C3:D4: it overlaps the merged area B2:C3"
    assert lines[1:] == ["B2:C3", "B2:C3", "none"]


@pytest.mark.parametrize(
    "command,error",
    [("merge-size 0 0 0 2", "System.ArgumentOutOfRangeException"),
     ("merge-size 1048575 0 2 1", "System.ArgumentOutOfRangeException"),
     ("merge-size -1 0 2 2", "System.ArgumentException")],
)
def test_bad_merge_areas_are_refused(engine, command, error):
    assert engine(command, "merges")[0].startswith("error %s: " % error)


def test_merging_keeps_the_values_of_the_cells(engine):
    assert engine(*NINE, "merge A1:B2", "dump") == [grid("1 2 3", "4 5 6", "7 8 9")]


# ---- heights and widths ------------------------------------------------------------


def test_row_heights_and_column_widths(engine):
    assert engine(
        "row-height 2", "row-height 2 20.5", "row-height 2", "insert-rows 0 1", "row-height 3", "row-height 2",
        "col-width 1", "col-width 1 12", "delete-cols 0 1", "col-width 0",
        "copy-rows 3 9 1", "row-height 9", "row-height 0 410", "row-height 0",
    ) == ["15", "20.5", "20.5", "15", "8.43", "12", "20.5",
          "error System.ArgumentOutOfRangeException: The row height 410 is outside 0 to 409 points", "15"]


# ---- ranges ---------------------------------------------------------------------


@pytest.mark.parametrize(
    "sheet,address,shown",
    [
        ("Sheet1", "B2:D5", "B2:D5 4x3 =Sheet1!$B$2:$D$5"),
        ("Sheet1", "C3", "C3 1x1 =Sheet1!$C$3"),
        ("My Data", "A1:B2", "A1:B2 2x2 ='My Data'!$A$1:$B$2"),
        ("O'Neil", "A1", "A1 1x1 ='O''Neil'!$A$1"),
    ],
)
def test_range_addresses(engine, sheet, address, shown):
    assert engine("rename 0 " + quoted(sheet), "range " + address) == [shown]


def test_range_values_and_moves(engine):
    assert engine(
        *NINE, "range-values A2:B3", "range-set D1:E1 str:x", "range-move A1:B1 5 5", "dump",
    ) == [
        "int:4 int:5 / int:7 int:8",
        "F6:G6",
        'C1=int:3 D1=str:"x" E1=str:"x" A2=int:4 B2=int:5 C2=int:6 A3=int:7 B3=int:8 C3=int:9 F6=int:1 G6=int:2',
    ]


# ---- worksheets -----------------------------------------------------------------


def test_a_new_workbook_has_one_sheet_and_default_names_count_on(engine):
    assert engine("sheets", "add", "add", "sheets", "remove 1", "add", "sheets", "find sheet3", "find nope") == [
        "Sheet1", "1", "2", "Sheet1|Sheet2|Sheet3", "2", "Sheet1|Sheet3|Sheet4", "1", "-1"]


@pytest.mark.parametrize(
    "command,error,text",
    [
        ("add DATA", "System.ArgumentException", "already has a sheet named 'Data'"),
        ("rename 0 data", "System.ArgumentException", "already has a sheet named 'Data'"),
        ('add ""', "System.ArgumentException", "cannot be empty"),
        ("add a/b", "System.ArgumentException", "'/'"),
        ("add q[1]", "System.ArgumentException", "'['"),
        ("add " + "x" * 32, "System.ArgumentException", "longer than 31"),
        ("add 'quoted'", "System.ArgumentException", "apostrophe"),
        ("rename 5 Other", "System.IndexOutOfRangeException", "Sheet index 5"),
        ("remove -1", "System.IndexOutOfRangeException", "Sheet index -1"),
        ("remove-name Nope", "System.ArgumentException", "'Nope'"),
    ],
)
def test_refused_sheet_edits_leave_the_sheets_as_they_were(engine, command, error, text):
    lines = engine("add Data", command, "sheets")
    assert lines[1].startswith("error %s: " % error) and text in lines[1]
    assert lines[2] == "Sheet1|Data"


def test_names_may_be_reused_by_the_sheet_itself_and_hold_any_other_text(engine):
    assert engine("add Data", "rename 1 DATA", "rename 0 " + quoted("Jan 2024 (€)"), "sheets") == [
        "1", "Jan 2024 (€)|DATA"]


def test_the_last_sheet_cannot_be_removed(engine):
    lines = engine("remove 0", "sheets")
    assert lines[0].startswith("error System.InvalidOperationException: ") and "'Sheet1'" in lines[0]
    assert lines[1] == "Sheet1"


def test_a_removed_sheet_is_detached_and_keeps_its_cells(engine):
    assert engine("add Data", "select Data", "put A1 int:3", "remove-name data", "sheet", "show A1", "sheets") == [
        "1", "Data -1 detached", "IS_NUMERIC int:3", "Sheet1"]


def test_sheet_copies_get_free_names_and_their_own_cells(engine):
    assert engine(
        "put A1 int:1", "merge B1:C1", "copy-sheet 0", "copy-sheet 0", "sheets",
        "select 1", "put A1 int:2", "dump", "merges", "select 0", "dump",
    ) == ["1", "2", "Sheet1|Sheet1 (2)|Sheet1 (3)", "A1=int:2", "B1:C1", "A1=int:1"]


def test_active_sheet_follows_moves_and_removals(engine):
    assert engine("add", "add", "active 2", "move-sheet 2 0", "active", "remove 0", "active", "sheets") == [
        "1", "2", "0 Sheet3", "0 Sheet1", "Sheet1|Sheet2"]


def test_combining_renames_clashing_sheets(engine):
    assert engine("book two", "add Extra", "book wb", "combine two", "sheets") == [
        "1", "Sheet1|Sheet1 (2)|Extra"]


def test_replace_counts_changed_cells_in_every_sheet(engine):
    assert engine("put A1 str:cat", "put A2 str:concat", "put A3 int:5", "add", "select 1", "put B1 str:catcat",
                  "replace cat dog", "dump") == ["1", "3", 'B1=str:"dogdog"']


# ---- comma- and tab-separated text ------------------------------------------------

ALL_KINDS = (
    'put A1 str:"plain words"',
    'put B1 str:"a,b"',
    'put C1 str:"a\\tb"',
    'put D1 str:"say \\"hi\\""',
    'put E1 str:"two\\nlines"',
    'put F1 str:" padded "',
    "put G1 str:007",
    "put H1 str:TRUE",
    'put I1 "str:"',
    "put A2 int:-42",
    "put B2 int64:9007199254740993",
    "put C2 double:0.1",
    "put D2 double:-2.5E-300",
    "put E2 bool:true",
    "put F2 bool:false",
    "put G2 date:%d" % DATE,
    "put H2 error:#DIV/0!",
    "put J3 str:café",
)


def converted_on_load(dump):
    """A load converts quoted fields as typed ones: the texts that read as a
    number or a flag come back as one, every other value as it was."""
    return dump.replace('G1=str:"007"', "G1=int:7").replace('H1=str:"TRUE"', "H1=bool:true")


@pytest.mark.parametrize("fmt,suffix", [("csv", ".csv"), ("tsv", ".tsv"), ("auto", ".csv"), ("auto", ".txt")])
def test_saving_and_loading_keeps_every_value(engine, tmp_path, fmt, suffix):
    path = str(tmp_path / ("sample" + suffix))
    lines = engine(*ALL_KINDS, "dump", "save %s %s" % (quoted(path), fmt), "new", "open %s %s" % (quoted(path), fmt),
                   "dump", "sheets")
    assert lines[1] == converted_on_load(lines[0])
    assert lines[2] == "sample"


@pytest.mark.parametrize("fmt", ["csv", "tsv"])
def test_streams_round_trip_too(engine, fmt):
    saved = engine(*ALL_KINDS, "save-stream " + fmt)[0]
    lines = engine(*ALL_KINDS, "dump", "open-stream auto " + saved, "dump", "sheets", "file")
    assert lines[1] == converted_on_load(lines[0])
    assert lines[2:] == ["Sheet1", '"" ' + fmt.upper()]


@pytest.mark.parametrize(
    "literal,field",
    [
        ("str:plain", "plain"),
        ('str:"a,b"', '"a,b"'),
        ('str:"a\\tb"', '"a\tb"'),
        ('str:"say \\"hi\\""', '"say ""hi"""'),
        ('str:"x\\ny"', '"x\ny"'),
        ('str:" x"', '" x"'),
        ("str:007", '"007"'),
        ("str:1e5", '"1e5"'),
        ("str:false", '"false"'),
        ("str:#N/A", '"#N/A"'),
        ('"str:"', '""'),
        ("int:7", "7"),
        ("double:0.1", "0.1"),
        ("double:1e300", "1E+300"),
        # a number as a cell shows it: fifteen digits, and no sign on zero
        ("double:0.30000000000000004", "0.3"),
        ("double:-0.0", "0"),
        ("bool:true", "TRUE"),
        ("error:#N/A", "#N/A"),
        ("date:%d" % ticks(datetime.datetime(2000, 1, 2, 3, 4, 5)), "2000-01-02 03:04:05"),
    ],
)
def test_fields_are_quoted_only_where_needed(engine, literal, field):
    assert engine("put A1 " + literal, "put B1 int:1", "save-stream csv") == [quoted(field + ",1\r\n")]


def test_saving_writes_the_rectangle_from_a1(engine):
    assert engine("put B2 int:1", "put D3 str:x", "save-stream tsv") == [quoted("\t\t\t\r\n\t1\t\t\r\n\t\t\tx\r\n")]


def test_an_empty_sheet_saves_as_no_text(engine):
    assert engine("save-stream csv") == ['""']


@pytest.mark.parametrize(
    "text,fmt,dump",
    [
        ("1,2.5,TRUE,x\r\n", "csv", 'A1=int:1 B1=double:2.5 C1=bool:true D1=str:"x"'),
        ('"1","TRUE",""\n', "csv", 'A1=int:1 B1=bool:true C1=str:""'),
        ('"1,234.5","(100)"\n', "csv", "A1=double:1234.5 B1=int:-100"),
        ('"a\r\nb","c""d"\r', "csv", 'A1=str:"a\\r\\nb" B1=str:"c\\"d"'),
        ("a\n\nb", "csv", 'A1=str:"a" A3=str:"b"'),
        ("a,\r\n,b,", "csv", 'A1=str:"a" B2=str:"b"'),
        ("\xef\xbb\xbfx;y", "csv", 'A1=str:"x;y"'),
        ("1\t2\t3,4\n", "auto", 'A1=int:1 B1=int:2 C1=str:"3,4"'),
        ("1,2\t3\n", "auto", 'A1=int:1 B1=str:"2\\t3"'),
        ('"a,b,c"\td\n', "auto", 'A1=str:"a,b,c" B1=str:"d"'),
        ('"a\nb,c"\td\n', "auto", 'A1=str:"a\\nb,c" B1=str:"d"'),
        ('"x""\t,"\ty\n', "auto", 'A1=str:"x\\"\\t," B1=str:"y"'),
        ("1\t2\t3,4\n", "csv", 'A1=str:"1\\t2\\t3" B1=int:4'),
        ("2147483648,-2147483649", "csv", "A1=int64:2147483648 B1=int64:-2147483649"),
        ("1e999,NaN,2024-13-01", "csv", 'A1=str:"1e999" B1=str:"NaN" C1=str:"2024-13-01"'),
        ("", "csv", "empty"),
    ],
)
def test_loading_parses_quotes_numbers_and_booleans(engine, text, fmt, dump):
    word = quoted(text).replace("\xef\xbb\xbf", "\\xef\\xbb\\xbf")
    assert engine("open-stream %s %s" % (fmt, word), "dump") == [dump]


@pytest.mark.parametrize(
    "command,error,text",
    [
        ('open-stream csv "a,\\"open"', "System.FormatException", "Line 1: the quoted field is not closed"),
        ('open-stream csv "x\\n\\"a\\"b"', "System.FormatException", "Line 2: unexpected 'b'"),
        ("open-stream xlsx x", "System.NotSupportedException", "Loading XLSX is not available in the stand-in"),
        ("open-stream 14 x", "System.NotSupportedException", "Loading ODS"),
        ("save-stream 20", "System.NotSupportedException", "Saving XPS is not available"),
        ("save-stream auto", "System.NotSupportedException", "Saving XLSX"),
        ("save-stream 999", "System.NotSupportedException", "Saving format 999"),
    ],
)
def test_unreadable_text_and_other_formats_leave_the_workbook_alone(engine, command, error, text):
    setup = ("put A1 int:1", "add Data")
    before = engine(*setup, "state")[-1]
    lines = engine(*setup, command, "state")
    assert lines[-2].startswith("error %s: " % error) and text in lines[-2]
    assert lines[-1] == before


@pytest.mark.parametrize(
    "name,fmt,error,text",
    [
        ("book.xlsx", "auto", "System.NotSupportedException", "Loading XLSX"),
        ("missing.csv", "auto", "System.IO.FileNotFoundException", "missing.csv"),
        ("missing.csv", "tsv", "System.IO.FileNotFoundException", "missing.csv"),
    ],
)
def test_failed_opens_keep_the_current_workbook(engine, tmp_path, name, fmt, error, text):
    path = str(tmp_path / name)
    with open(str(tmp_path / "book.xlsx"), "w") as f:
        f.write("a,b\n")
    lines = engine("put A1 int:1", "open %s %s" % (quoted(path), fmt), "dump")
    assert lines[0].startswith("error %s: " % error) and text in lines[0]
    assert lines[1] == "A1=int:1"


@pytest.mark.parametrize(
    "name,fmt,error,text",
    [
        ("out.xlsx", "auto", "System.NotSupportedException", "Saving XLSX"),
        ("out.dat", "auto", "System.NotSupportedException", "from its extension"),
        ("no/such/dir/out.csv", "csv", "System.IO.IOException", "no/such/dir/out.csv"),
    ],
)
def test_saving_refuses_other_formats_and_bad_paths(engine, tmp_path, name, fmt, error, text):
    path = str(tmp_path / name)
    (line,) = engine("put A1 int:1", "save %s %s" % (quoted(path), fmt))
    assert line.startswith("error %s: " % error) and text in line
    assert not os.path.exists(path)


def test_saving_writes_the_active_sheet(engine):
    assert engine("put A1 int:1", "add", "select 1", "put A1 int:2", "active 1", "save-stream csv") == [
        "1", quoted("2\r\n")]


def test_a_file_with_an_unknown_extension_loads_by_its_first_line(engine, tmp_path):
    path = tmp_path / "export.dat"
    path.write_bytes(b"name\tqty\r\nbolt\t12\r\n")
    assert engine("open " + quoted(str(path)), "dump", "sheets", "file") == [
        'A1=str:"name" B1=str:"qty" A2=str:"bolt" B2=int:12', "export", quoted(str(path)) + " TSV"]


@pytest.mark.parametrize("fmt, dump", [
    ("auto", 'A1=str:"a" B1=str:"b" C1=str:"c,d"'),
    ("csv", 'A1=str:"a\\tb\\tc" B1=str:"d"'),
])
def test_a_named_format_wins_over_the_guess(engine, tmp_path, fmt, dump):
    path = tmp_path / "export.dat"
    path.write_bytes(b"a\tb\tc,d\r\n")
    assert engine("open %s %s" % (quoted(str(path)), fmt), "dump") == [dump]


def test_import_csv_writes_text_at_a_position(engine, tmp_path):
    path = tmp_path / "part.csv"
    path.write_bytes(b"1;x\n2;y\n")
    assert engine(
        "put A1 str:keep", "import-csv %s ; true 1 1" % quoted(str(path)), "import-text 3,4 , false 4 0", "dump",
        "import-text a ,, true 0 0",
    ) == ['A1=str:"keep" B2=int:1 C2=str:"x" B3=int:2 C3=str:"y" A5=str:"3" B5=str:"4"',
          "error System.ArgumentException: The splitter must be one character, not ',,'"]


# ---- number formats --------------------------------------------------------------------


@pytest.mark.parametrize("code,value,shown", [
    # digits, groups, decimals; halves round away from zero on the decimal digits
    ("0", "double:2.5", "3"), ("0", "double:-0.4", "-0"), ("0.00", "double:0.125", "0.13"),
    ("#,##0.00", "double:1234.5", "1,234.50"), ("#,##0", "int:-1234567", "-1,234,567"),
    ("#,##0", "double:0", "0"), ("#.##", "double:1", "1."), ("#.00", "double:0.5", ".50"),
    ("0.0??", "double:1.5", "1.5  "), ("000-00-0000", "int:123456789", "123-45-6789"),
    ("0.0,", "double:12345", "12.3"), ("#,##0", "double:1e20", "100,000,000,000,000,000,000"),
    # a run of commas groups before a digit and scales by a thousand a comma elsewhere
    ("0,,", "double:1234567890", "1235"), ("#,,##0", "int:1234567", "1,234,567"), ("0.0,,", "double:12345678", "12.3"),
    ("#,##0,", "double:1234567", "1,235"), ("0" + "," * 254, "double:1234.5", "0"),
    # percent and scientific
    ("0%", "double:0.256", "26%"), ("0.00%", "double:0.1", "10.00%"),
    ("0.00E+00", "double:1234.5", "1.23E+03"), ("0.00E+00", "double:0.000123", "1.23E-04"),
    ("0.00E+00", "double:0", "0.00E+00"), ("0.00E-00", "double:12345", "1.23E04"),
    ("0.00E+00", "double:9.999", "1.00E+01"), ("00.00E+00", "double:12345", "12.35E+03"),
    ("##0.0E+0", "double:12345", "12.3E+3"), (".00E+00", "double:1234", ".12E+04"), ("##0.0E+0", "double:1234567", "1.2E+6"),
    # literal text, quoted text, escapes, brackets
    ('0.0 "kg"', "double:2", "2.0 kg"), ("\\#0", "int:5", "#5"), ("[Red]0.0", "double:-3.14", "-3.1"),
    ("[$€-407] #,##0.00", "double:5", "€ 5.00"), ('General" units"', "double:0.5", "0.5 units"),
    # sections: negatives, zero, text
    ('#,##0;(#,##0);"zero"', "double:0", "zero"), ("#,##0;(#,##0)", "int:-1234567", "(1,234,567)"),
    ("0;-0;;@", "double:0", ""), ('0.00;;;"t:"@', "str:abc", "t:abc"), ("0.00", "str:abc", "abc"),
    ("_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", "double:-1234.5", " (1,234.50)"),
    ("_(* #,##0.00_);_(* (#,##0.00);_(* \"-\"??_);_(@_)", "double:0", " -   "),
    # general, text placeholder and values that are no numbers
    ("General", "double:0.1", "0.1"), ("@", "double:1234.5", "1234.5"), ("0.00", "bool:true", "TRUE"),
    ("0.00%", "double:inf", "Infinity"),
    # dates and times (serials past 1900-03-01, where every calendar agrees)
    ("yyyy-mm-dd", "double:45000.75", "2023-03-15"), ("m/d/yy", "int:45000", "3/15/23"),
    ("dddd, mmmm d, yyyy h:mm:ss AM/PM", "double:45000.75", "Wednesday, March 15, 2023 6:00:00 PM"),
    ("ddd d-mmm mmmmm", "int:45000", "Wed 15-Mar M"), ("h:mm AM/PM", "double:0.5", "12:00 PM"),
    ("h:mm a/p", "double:0.25", "6:00 a"), ("hh:mm:ss", "double:0.99999999", "00:00:00"),
    ("h:mm", "double:0.4375", "10:30"), ("[h]:mm:ss", "double:1.5", "36:00:00"),
    ("[mm]:ss", "double:0.125", "180:00"), ("mm:ss.0", "double:0.00123", "01:46.3"),
    ("d.m.yyyy", "int:45000", "15.3.2023"), ("0.00", "date:%d" % ticks(datetime.datetime(2023, 3, 15, 12)), "45000.50"),
])
def test_number_formats_show_values(engine, code, value, shown):
    assert engine("format %s %s" % (quoted(code), value)) == [quoted(shown)]


@pytest.mark.parametrize("code,value,why", [
    ("# ?/?", 1, "fractions"), ("[<10]0", 1, "conditions"), ("0 B", 1, "'B'"), ("[Blink]0", 1, r"\[Blink\]"),
    ("yyyy", -1, "negative"), ("yyyy", 3e6, "last date"), ("0;0;0;0;0", 1, "four sections"), ("0 y", 1, "mixed"),
])
def test_number_formats_the_engine_does_not_render_are_refused(engine, code, value, why):
    (line,) = engine("format %s double:%r" % (quoted(code), float(value)))
    assert line.startswith("error System.NotSupportedException: ") and code in line
    assert re.search(why, line), line


@pytest.mark.parametrize("code,dated", [
    ("m/d/yyyy", True), ("h:mm", True), ("[h]:mm:ss", True), ("yyyy-mm-dd", True), ("0.00", False),
    ('"d"0', False), ("General", False), ("@", False), ("0.00;[Red]yyyy", False), ("[<1]0", False),
])
def test_is_date_time_format_reads_the_first_section(engine, code, dated):
    assert engine("is-date-format " + quoted(code)) == [str(dated).lower()]


@pytest.mark.parametrize("number,code", [
    (0, "General"), (4, "#,##0.00"), (10, "0.00%"), (14, "m/d/yyyy"), (22, "m/d/yyyy h:mm"),
    (46, "[h]:mm:ss"), (49, "@"), (23, None), (36, None), (50, None), (-1, None),
])
def test_builtin_number_formats(engine, number, code):
    assert engine("builtin-format %d" % number) == [quoted(code) if code else "none"]


def test_every_builtin_number_format_renders(engine):
    codes = [line for line in engine(*("builtin-format %d" % n for n in range(50))) if line != "none"]
    assert len(codes) == 36
    shown = engine(*("format %s double:1234.5" % code for code in codes))
    assert not any(line.startswith("error") for line in shown if "?/?" not in line), shown
