"""The format-specific options, the one-call conversion and the JSON range
export and import through the module against the stand-in: the road a
script takes, what each step passes to .NET, the refusals on the Python
side, and the handles it leaves behind."""
import datetime
import gc
import json
import os
import re
import sys

import pytest

from support.refcounts import steady
from support.refused import through_refusal
from support.handles import HandleCount

NS = "WrpNs_Zorvex.WrpNs_Velto."
CONVERSION = "855098AA"
JSON_UTILITY = "7DDD8CE4"
SQL_OPTIONS = "D1E98EB9"
CELL_FIELDS = "9F31F3F5"
PAGE_BACKGROUND = "C83B1961"


@pytest.fixture
def utility(velto):
    return velto.utility


@pytest.fixture
def grid(velto):
    """A sheet's vevad holding a two-column table with a header row."""
    vevad = velto.Workbook().worksheets[0].vevad
    for name, value in [("A1", "name"), ("B1", "n"), ("A2", "pen"), ("B2", 3), ("A3", 'say "hi"'), ("B3", 2.5)]:
        vevad.get(name).put_value(value)
    return vevad


def kept(target, values):
    """Sets each (name, value), then reads them all back: equal and of the same type."""
    for name, value in values:
        setattr(target, name, value)
    for name, value in values:
        got = getattr(target, name)
        assert got == value and type(got) is type(value), name


def refused(call, count):
    """The TypeError of an overload group where no overload parsed: its one
    argument is the list of each attempt's message."""
    with pytest.raises(TypeError) as error:
        call()
    messages = error.value.args[0]
    assert len(error.value.args) == 1 and type(messages) is list and len(messages) == count
    assert all(type(m) is str for m in messages)
    return messages


def static_calls(standin, N):
    """The static entry points called on the delegate class with that N
    since the last look, with all their arguments (there is no handle)."""
    out = [(m.rpartition(".")[2], args) for m, args in standin.call_log() if m.rpartition(".")[0].endswith("_" + N)]
    standin.clear_log()
    return out


# ---- conversion ------------------------------------------------------------------------
@pytest.fixture
def csv_file(velto, tmp_path):
    book = velto.Workbook()
    book.worksheets[0].vevad.get("B2").put_value("x")
    path = str(tmp_path / "in.csv")
    book.save(path)
    return path



def read_text(path):
    with open(path) as f:  # closed at once: an unclosed file warns once per path
        return f.read()

def test_convert_reads_the_source_and_writes_the_result_in_one_call(velto, utility, standin, csv_file, tmp_path):
    target = str(tmp_path / "out.tsv")
    convert = utility.ConversionUtility.convert
    standin.clear_log()
    assert convert(csv_file, target) is None
    assert read_text(target).splitlines() == ["\t", "\tx"]
    assert convert(save_as=target, source=csv_file) is None
    assert convert(csv_file, None, target, None) is None
    options = velto.TxtSaveOptions()
    options.separator = ";"
    assert convert(source=csv_file, save_as=target, load_options=velto.TxtLoadOptions(), save_options=options) is None
    assert read_text(target).splitlines() == [";", ";x"]
    shown = [repr(csv_file), repr(target)]
    calls = static_calls(standin, CONVERSION)
    assert calls[:3] == [("call_000_Convert", shown), ("call_000_Convert", shown),
                         ("call_001_Convert", [shown[0], "null", shown[1], "null"])]
    member, (source, load, save_as, save) = calls[3]
    assert (member, source, save_as) == ("call_001_Convert", shown[0], shown[1])
    assert load.startswith("<Zorvex.Velto.TxtLoadOptions#") and save.startswith("<Zorvex.Velto.TxtSaveOptions#")
    steady(standin, lambda: convert(csv_file, None, target, options))


def test_convert_tries_two_forms_and_lists_both_refusals(velto, utility, standin, csv_file, tmp_path):
    convert = utility.ConversionUtility.convert
    standin.clear_log()
    for call in [lambda: convert(), lambda: convert("a.csv"), lambda: convert("a", "b", "c"),
                 lambda: convert(source="a", save_as="b", load_options=None)]:
        refused(call, 2)
    first, _ = refused(lambda: convert(5, "out.csv"), 2)
    assert first == "can't build String from 'int'"
    _, second = refused(lambda: convert("a.csv", velto.utility.JsonLayoutOptions(), "b.csv", None), 2)
    assert second == "can't build LoadOptions value from 'zorvex.velto.utility.JsonLayoutOptions'"
    _, second = refused(lambda: convert("a.csv", None, "b.csv", velto.TxtLoadOptions()), 2)
    assert second == "can't build SaveOptions value from 'zorvex.velto.TxtLoadOptions'"
    assert static_calls(standin, CONVERSION) == []
    # What the wrapper passes unchecked, .NET answers: null paths, a missing
    # source, a format the stand-in cannot write or read.
    missing, target = str(tmp_path / "none.csv"), str(tmp_path / "b.csv")
    for call, text in [(lambda: convert(None, None), "ArgumentNullException"),
                       (lambda: convert(missing, target), "none.csv"),
                       (lambda: convert(csv_file, None, str(tmp_path / "o.sql"), velto.saving.SqlScriptSaveOptions()),
                        "Saving SQL_SCRIPT is not available"),
                       (lambda: convert(csv_file, velto.numbers.NumbersLoadOptions(), target, None),
                        "Loading NUMBERS is not available")]:
        with pytest.raises(RuntimeError, match=text):
            call()
    assert [c[0] for c in static_calls(standin, CONVERSION)] == ["call_000_Convert"] * 2 + ["call_001_Convert"] * 2
    assert not os.path.exists(target)


# ---- JSON ranges -----------------------------------------------------------------------
def test_a_range_exports_as_json_through_either_options_type(velto, utility, grid, standin):
    export = utility.JsonUtility.export_range_to_json
    area = grid.create_range("A1:B3")
    standin.clear_log()
    assert export(area, None) == '[["name","n"],["pen",3],["say \\"hi\\"",2.5]]'
    options = utility.ExportRangeToJsonOptions()
    options.has_header_row, options.indent = True, "  "
    assert export(range=area, options=options).splitlines() == [
        "[", '  {"name": "pen", "n": 3},', '  {"name": "say \\"hi\\"", "n": 2.5}', "]"]
    json_options = velto.JsonSaveOptions()
    json_options.export_as_string = True
    assert export(area, json_options) == '[["name","n"],["pen","3"],["say \\"hi\\"","2.5"]]'
    assert [c[0] for c in static_calls(standin, JSON_UTILITY)] == [
        "call_000_ExportRangeToJson", "call_000_ExportRangeToJson", "call_001_ExportRangeToJson"]
    first, second = refused(lambda: export(area, 5), 2)
    assert (first, second) == ("can't build ExportRangeToJsonOptions value from 'int'",
                               "can't build JsonSaveOptions value from 'int'")
    assert refused(lambda: export(grid, None), 2)[0] == "can't build Range value from 'zorvex.velto.Vevad'"
    assert static_calls(standin, JSON_UTILITY) == []
    # Constructible, with the class's own static methods on its instances.
    assert utility.JsonUtility().export_range_to_json is export
    steady(standin, lambda: (export(area, options), export(area, json_options)))


def test_numbers_exported_as_text_say_what_their_cells_show(velto, utility, grid):
    grid.get("D1").put_value(0.1 + 0.2)
    styled = grid.get("E1")
    style = styled.get_style()
    style.number = 4
    styled.set_style(style)
    styled.put_value(1234.5)
    options = velto.JsonSaveOptions()
    options.export_as_string = True
    assert utility.JsonUtility.export_range_to_json(grid.create_range("D1:E1"), options) == '[["0.3","1,234.50"]]'
    as_numbers = utility.JsonUtility.export_range_to_json(grid.create_range("D1:E1"), None)
    assert as_numbers == "[[0.30000000000000004,1234.5]]"


def test_a_range_with_a_formula_that_holds_no_value_is_refused_as_json(utility, grid):
    export = utility.JsonUtility.export_range_to_json
    grid.get("C2").formula = "=B2*2"
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): Cell C2 of sheet '.*' holds the formula =B2\*2 "
                                           r"and no value: the stand-in does not calculate formulas"):
        export(grid.create_range("A1:C3"), None)
    assert export(grid.create_range("B1:B3"), None) == '[["n"],[3],[2.5]]'
    grid.get("C2").set_formula("=B2*2", 6)
    assert export(grid.create_range("C2"), None) == "[[6]]"


def test_json_text_imports_into_vevad_and_answers_the_rows_and_columns_written(utility, grid, generic, standin):
    import_data = utility.JsonUtility.import_data
    written = import_data('[{"a": 1, "b": "x"}, {"b": true}]', grid, 5, 1, None)
    assert type(written) is generic._ArrayWrapper_A4A29720 and list(written) == [3, 2]
    assert [grid.get(name).value for name in ("B6", "C6", "B7", "C7", "C8")] == ["a", "b", 1, "x", True]
    layout = utility.JsonLayoutOptions()
    layout.ignore_title = True
    assert list(import_data(json="[[1.5, null], [2]]", vevad=grid, row=9, column=0, option=layout)) == [2, 2]
    assert (grid.get("A10").value, grid.get("A11").value) == (1.5, 2)
    assert import_data("[]", grid, 0, 0, None) is None
    standin.clear_log()
    for args, error, text in [
        (("[]", grid, True, 0, None), TypeError, "^integer argument expected, got 'bool'$"),
        (("[]", grid, 2**31, 0, None), OverflowError, "^value '2147483648' is out of the INT32 range$"),
        ((5, grid, 0, 0, None), TypeError, "^can't build String from 'int'$"),
        (("[]", grid, 0, 0, grid), TypeError, "^can't build JsonLayoutOptions value from 'zorvex.velto.Vevad'$"),
        (("[]", grid, 0), TypeError, "argument"),
    ]:
        with pytest.raises(error, match=text):
            import_data(*args)
    assert static_calls(standin, JSON_UTILITY) == []
    for args, text in [(("[1]", grid, -1, 0, None), "outside|ArgumentOutOfRange"), (("[1", grid, 0, 0, None), "FormatException"),
                       ((None, grid, 0, 0, None), "ArgumentNullException"), (("[1]", None, 0, 0, None), "NullReference")]:
        with pytest.raises(RuntimeError, match=text):
            import_data(*args)
    calls = static_calls(standin, JSON_UTILITY)
    assert [c[0] for c in calls] == ["call_000_ImportData"] * 4
    assert calls[0][1][2:] == ["-1", "0", "null"] and calls[2][1][0] == "None"  # passed as given


# Conversion asked for: JSON texts convert as the same text typed into a cell,
# and the layout's formats show the numbers and dates.
@pytest.mark.parametrize("settings, values, shown", [
    ({}, ["5", "2024-01-31", 1, "(100)", "x"], ["5", "2024-01-31", "1", "(100)", "x"]),
    ({"convert_numeric_or_date": True},
     [5, datetime.datetime(2024, 1, 31), 1, -100, "x"], ["5", "2024-01-31 00:00:00", "1", "-100", "x"]),
    ({"convert_numeric_or_date": True, "number_format": "0.00", "date_format": "yyyy-mm-dd"},
     [5, datetime.datetime(2024, 1, 31), 1, -100, "x"], ["5.00", "2024-01-31", "1.00", "-100.00", "x"]),
    ({"number_format": "0.00"}, ["5", "2024-01-31", 1, "(100)", "x"], ["5", "2024-01-31", "1.00", "(100)", "x"]),
], ids=["as text", "converted", "with formats", "format without conversion"])
def test_an_import_converts_and_formats_as_its_layout_asks(utility, grid, settings, values, shown):
    layout = utility.JsonLayoutOptions()
    for name, value in settings.items():
        setattr(layout, name, value)
    assert list(utility.JsonUtility.import_data('[["5", "2024-01-31", 1, "(100)", "x"]]', grid, 9, 0, layout)) == [1, 5]
    cells = [grid.get(9, column) for column in range(5)]
    assert [c.value for c in cells] == values
    assert [c.string_value for c in cells] == shown


@pytest.mark.parametrize("ignore_null, kept_value", [(False, None), (True, "old")])
def test_a_null_empties_its_cell_unless_nulls_are_ignored(utility, grid, ignore_null, kept_value):
    grid.get("A10").put_value("old")
    layout = utility.JsonLayoutOptions()
    layout.ignore_null = ignore_null
    utility.JsonUtility.import_data("[[null, 2]]", grid, 9, 0, layout)
    assert (grid.get("A10").value, grid.get("B10").value) == (kept_value, 2)


def test_the_title_style_styles_the_title_row_only(velto, utility, grid):
    style = grid.get("A1").get_style()
    style.font.is_bold = True
    layout = utility.JsonLayoutOptions()
    layout.title_style = style
    utility.JsonUtility.import_data('[{"a": 1, "b": 2}]', grid, 9, 0, layout)
    assert [grid.get(row, column).get_style().font.is_bold for row in (9, 10) for column in (0, 1)] == [
        True, True, False, False]
    style.font.is_bold = False  # the cells keep a copy
    assert grid.get(9, 0).get_style().font.is_bold


# What an import gives its cells beside their values waits for all of them:
# a text past what a cell holds, met after other cells were written, leaves
# every cell's value and style as they were.
LONG = "x" * 40000


NUMBERS = {"number_format": "0.00"}
DATES = {"convert_numeric_or_date": True, "date_format": "yyyy-mm-dd"}
TITLES = {"title_style": "bold"}
IN_AN_OBJECT = [{"n": 5, "d": "2024-01-31", "x": LONG}]
IN_AN_ARRAY = [[5, "2024-01-31"], [7, LONG]]
AS_A_TITLE = [{"n": 5, "d": "2024-01-31", LONG: 1}]


@pytest.mark.parametrize("settings, rows", [
    (NUMBERS, IN_AN_OBJECT), (NUMBERS, IN_AN_ARRAY), (DATES, IN_AN_OBJECT), (DATES, IN_AN_ARRAY),
    (TITLES, IN_AN_OBJECT), (TITLES, AS_A_TITLE),
], ids=["number format, an object's value", "number format, an array's value", "date format, an object's value",
        "date format, an array's value", "title style, an object's value", "title style, a title"])
def test_an_import_refused_after_some_cells_leaves_their_values_and_styles(velto, utility, settings, rows):
    grid = velto.Workbook().worksheets[0].vevad
    grid.get("A1").put_value("old")
    layout = utility.JsonLayoutOptions()
    for name, value in settings.items():
        if value == "bold":
            value = grid.get("A1").get_style()
            value.font.is_bold = True
        setattr(layout, name, value)
    cells = [grid.get(row, column) for row in range(3) for column in range(3)]
    def state():
        return [(c.value, c.get_style().custom, c.get_style().font.is_bold) for c in cells]
    before = state()
    with pytest.raises(RuntimeError, match="32767"):
        utility.JsonUtility.import_data(json.dumps(rows), grid, 0, 0, layout)
    assert state() == before


# Only JSON's numbers are numbers: what C's reader would also take (words,
# hexadecimals, signs, bare points, leading zeros) is bad input, named with its
# place, and the row's earlier value is not written either.
@pytest.mark.parametrize("word, what", [
    ("nan", "no JSON value"), ("NaN", "no JSON value"), ("inf", "no JSON value"), ("-Infinity", "no JSON value"),
    ("0x10", "no JSON value"), ("+5", "no JSON value"), (".5", "no JSON value"), ("5.", "no JSON value"),
    ("00012", "no JSON value"), ("-", "no JSON value"), ("1e", "no JSON value"), ("1.5e+", "no JSON value"),
    ("1e400", "a number beyond what a cell holds"),
])
def test_a_number_json_does_not_write_is_refused_by_its_text_and_place(utility, grid, word, what):
    with pytest.raises(RuntimeError, match=r"FormatException\): The JSON text has '%s' at position 5, which is %s\.$"
                       % (re.escape(word), what)):
        utility.JsonUtility.import_data("[[1, %s]]" % word, grid, 9, 0, None)
    assert [grid.get(9, column).value for column in (0, 1)] == [None, None]


@pytest.mark.parametrize("text, value", [
    ("-0", 0), ("0", 0), ("1e5", 100000), ("1.5E-3", 0.0015), ("0.25", 0.25), ("-12.5e+1", -125), ("10E0", 10),
    ("1e-400", 0),
])
def test_json_numbers_import_as_numbers(utility, grid, text, value):
    assert list(utility.JsonUtility.import_data("[[%s,\n%s ]]" % (text, text), grid, 9, 0, None)) == [1, 2]
    assert [grid.get(9, column).value for column in (0, 1)] == [value, value]


# Well-formed JSON the import does not lay out is unsupported, not bad input,
# and is refused before the first row is written.
@pytest.mark.parametrize("text", ['[[1, [2, 3]]]', '[{"a": 1}, {"b": {"c": 2}}]', '[[1], [{"a": 1}]]'],
                         ids=["array in a row", "object in an object", "object in a later row"])
def test_nested_json_is_refused_as_not_supported(utility, grid, text):
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in imports rows of plain JSON values "
                                           r"only, not an array or object nested in a row\.$"):
        utility.JsonUtility.import_data(text, grid, 9, 0, None)
    assert [grid.get(row, 0).value for row in (9, 10)] == [None, None]


@pytest.mark.parametrize("path, values", [
    ("ExportRangeToJsonOptions", [("has_header_row", True), ("export_as_string", True), ("export_empty_vevad", False),
                                  ("indent", "\t")]),
    ("JsonLayoutOptions", [("array_as_table", True), ("ignore_null", True), ("ignore_array_title", False),
                           ("ignore_object_title", True), ("ignore_title", True), ("convert_numeric_or_date", True),
                           ("number_format", "0.00"), ("date_format", "yyyy-mm-dd"), ("kept_schema", True)]),
])
def test_json_options_keep_their_settings_and_refuse_other_kinds(utility, standin, path, values):
    options = getattr(utility, path)()
    kept(options, values)
    for name, value in values:
        wrong, text = (1, "can't build bool from 'int'") if type(value) is bool else (1, "can't build String from 'int'")
        with pytest.raises(TypeError, match="^%s$" % text):
            setattr(options, name, wrong)
        with pytest.raises(TypeError):
            delattr(options, name)
    text = [name for name, value in values if type(value) is str][0]
    setattr(options, text, None)
    assert getattr(options, text) is None
    steady(standin, lambda: kept(options, values))


def test_the_layout_title_style_is_a_style_or_none(velto, utility, standin):
    layout = utility.JsonLayoutOptions()
    style = velto.Workbook().create_style()
    style.name = "Title"
    layout.title_style = style
    got = layout.title_style
    assert type(got) is velto.Style and got == style and got is not style
    layout.title_style = None
    assert layout.title_style is None
    with pytest.raises(TypeError, match="^can't build Style value from 'zorvex.velto.utility.JsonLayoutOptions'$"):
        layout.title_style = layout
    # The layout of the JSON load options is the same type, and passes as an import's option.
    loaded = velto.JsonLoadOptions().layout_options
    assert type(loaded) is utility.JsonLayoutOptions
    vevad = velto.Workbook().worksheets[0].vevad
    assert list(utility.JsonUtility.import_data("[7]", vevad, 0, 0, loaded)) == [1, 1]


# ---- SQL script and e-book save options --------------------------------------------------
def test_sql_script_options_carry_each_value_kind(velto, standin, generic, entries):
    saving = velto.saving
    options = saving.SqlScriptSaveOptions()
    assert isinstance(options, velto.SaveOptions) and options.save_format == velto.SaveFormat.SQL_SCRIPT
    kept(options, [("check_if_table_exists", True), ("separator", ";"), ("operator_type", saving.SqlScriptOperatorType.UPDATE),
                   ("primary_key", -2**31), ("start_id", 2**31 - 1), ("id_name", "id"), ("table_name", "T"),
                   ("has_header_row", True), ("clear_data", True)])
    options.id_name = options.table_name = None
    assert (options.id_name, options.table_name) == (None, None)
    for value in ([0, 2], (1,)):
        options.sheet_indexes = value
        got = options.sheet_indexes
        assert type(got) is generic._ArrayWrapper_A4A29720 and list(got) == list(value)
    options.sheet_indexes = got
    assert list(options.sheet_indexes) == [1]
    options.sheet_indexes = None
    assert options.sheet_indexes is None
    area = velto.CellArea.create_cell_area(1, 2, 3, 4)
    options.export_area = area
    got = options.export_area
    assert type(got) is velto.CellArea and got == area and got is not area
    column_map = saving.SqlScriptColumnTypeMap()
    options.column_type_map = column_map
    assert type(options.column_type_map) is saving.SqlScriptColumnTypeMap and options.column_type_map == column_map
    options.column_type_map = None
    assert options.column_type_map is None
    wrapper = velto.saving.EbookSaveOptions()
    entries(SQL_OPTIONS)
    for name, value, error, text in [
        ("separator", "ab", TypeError, "string must contain one UTF-16 code unit"),
        ("separator", "\U0001F600", TypeError, "string must contain one UTF-16 code unit"),
        ("separator", 5, TypeError, "can't build Char from 'int'"),
        ("operator_type", 1, TypeError, "can't build SqlScriptOperatorType value from 'int'"),
        ("operator_type", velto.ods.OdsGeneratorType.OPEN_OFFICE, TypeError,
         "can't build SqlScriptOperatorType value from 'OdsGeneratorType'"),
        ("primary_key", True, TypeError, "integer argument expected, got 'bool'"),
        ("start_id", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
        ("column_type_map", "map", TypeError, "can't build SqlScriptColumnTypeMap value from 'str'"),
        ("column_type_map", wrapper, TypeError,
         "can't build SqlScriptColumnTypeMap value from 'zorvex.velto.saving.EbookSaveOptions'"),
        ("sheet_indexes", 5, TypeError, "can't build Array value from 'int'"),
        ("export_area", None, TypeError, "can't build CellArea value from 'NoneType'"),
        ("check_if_table_exists", 1, TypeError, "can't build bool from 'int'"),
    ]:
        with pytest.raises(error) as caught:
            setattr(options, name, value)
        assert str(caught.value) == text, name
    with pytest.raises(TypeError):
        del options.separator
    # No refused value reached a setter; only the other wrapper was asked about.
    assert [m.rsplit(".", 2)[-2:] for m, _ in standin.call_log()] == [["WrpCs_SqlScrip_1AF12AD0", "btp_IsAssignable"]]
    steady(standin, lambda: kept(options, [("sheet_indexes", None), ("separator", "|"), ("export_area", area)]))


def test_the_column_type_map_answers_its_two_names_and_takes_no_argument(velto, entries):
    column_map = velto.saving.SqlScriptColumnTypeMap()
    entries("1AF12AD0")
    assert (through_refusal(column_map.get_string_type), through_refusal(column_map.get_numberic_type)) == (None, None)
    with pytest.raises(TypeError, match="argument"):
        column_map.get_numberic_type(1)
    assert [e[0] for e in entries("1AF12AD0")] == ["call_000_GetStringType", "call_000_GetNumbericType"]


def test_a_workbook_saves_with_the_sql_script_options_as_dotnet_decides(velto, tmp_path):
    with pytest.raises(RuntimeError, match="Saving SQL_SCRIPT is not available"):
        velto.Workbook().save(str(tmp_path / "book.sql"), velto.saving.SqlScriptSaveOptions())


@pytest.mark.parametrize("args, kwargs, entry, shown", [
    ((), {}, "ctor_000_EbookSaveOptions", []),
    (("EPUB",), {}, "ctor_001_EbookSaveOptions", ["772"]),
    ((), {"save_format": "AZW3"}, "ctor_001_EbookSaveOptions", ["773"]),
])
def test_ebook_options_have_two_constructors_of_their_own(velto, standin, args, kwargs, entry, shown):
    saving, fmt = velto.saving, velto.SaveFormat
    args = tuple(getattr(fmt, a) for a in args)
    kwargs = {k: getattr(fmt, v) for k, v in kwargs.items()}
    standin.clear_log()
    options = saving.EbookSaveOptions(*args, **kwargs)
    calls = [(m.rpartition(".")[2], a) for m, a in standin.call_log() if "_F47CA171." in m]
    assert calls == [(entry, shown)]
    assert isinstance(options, velto.HtmlSaveOptions) and isinstance(options, velto.SaveOptions)
    assert options.save_format == (args or list(kwargs.values()) or [fmt.EPUB])[0]
    kept(options, [("page_title", "Book"), ("export_images_as_base64", True)])
    with pytest.raises(AttributeError):
        options.save_format = fmt.EPUB
    assert type(saving.EbookSaveOptions._cast_to(options).value) is saving.EbookSaveOptions
    assert type(velto.HtmlSaveOptions._cast_as(options).value) is velto.HtmlSaveOptions


def test_ebook_options_list_both_refusals(velto):
    saving = velto.saving
    first, second = refused(lambda: saving.EbookSaveOptions(772), 2)
    assert second == "can't build SaveFormat value from 'int'"
    refused(lambda: saving.EbookSaveOptions(velto.SaveFormat.EPUB, velto.SaveFormat.AZW3), 2)
    refused(lambda: saving.EbookSaveOptions(format=velto.SaveFormat.EPUB), 2)
    refused(lambda: saving.EbookSaveOptions(velto.LoadFormat.EPUB), 2)


@pytest.mark.parametrize("path, delegate, ctor, text", [
    ("saving.EbookSaveOptions", "WrpNs_Saving.WrpCs_EbookSav_F47CA171", "ctor_000_EbookSaveOptions", "page_title"),
    ("saving.SqlScriptSaveOptions", "WrpNs_Saving.WrpCs_SqlScrip_D1E98EB9", "ctor_000_SqlScriptSaveOptions", "table_name"),
    ("numbers.NumbersLoadOptions", "WrpNs_Numbers.WrpCs_NumbersL_5335FEEC", "ctor_000_NumbersLoadOptions", "password"),
    ("ods.OdsPageBackground", "WrpNs_Ods.WrpCs_OdsPageB_C83B1961", "ctor_000_OdsPageBackground", "linked_graphic"),
    ("utility.JsonLayoutOptions", "WrpNs_Utility.WrpCs_JsonLayo_0F5DE4B5", "ctor_000_JsonLayoutOptions", "date_format"),
])
def test_a_second_init_replaces_the_object_and_a_failed_one_keeps_it(velto, standin, path, delegate, ctor, text):
    module, _, name = path.partition(".")
    options = getattr(getattr(velto, module), name)()
    setattr(options, text, "first")
    live = HandleCount(standin)
    options.__init__()
    gc.collect()
    # A new .NET object in place of the first, which is released.
    assert getattr(options, text) is None and live.made == 0
    setattr(options, text, "second")
    standin.raise_next(NS + delegate + "." + ctor, "System.InvalidOperationException", "no more")
    with pytest.raises(RuntimeError, match="no more"):
        options.__init__()
    gc.collect()
    assert getattr(options, text) == "second" and live.made == 0


# ---- Numbers load options and the enumerations of other types' options ------------------------
def test_numbers_options_take_only_table_type_members(velto, standin, probe, csv_file):
    numbers = velto.numbers
    kind = numbers.LoadNumbersTableType
    options = numbers.NumbersLoadOptions()
    assert isinstance(options, velto.LoadOptions) and options.load_format == velto.LoadFormat.NUMBERS
    options.load_table_type = kind.TILE_TABLES
    assert options.load_table_type is kind.TILE_TABLES
    kept(options, [("password", "secret"), ("parsing_formula_on_open", False)])
    through_refusal(options.set_paper_size, velto.PaperSizeType.PAPER_A4)
    combined = kind.ONE_TABLE_PER_SHEET | kind.TILE_TABLES
    assert (type(combined), combined) == (int, 5)
    for value in (combined, 2, True, velto.SaveFormat.CSV):
        with pytest.raises(TypeError, match="^can't build LoadNumbersTableType value from '%s'$" % type(value).__name__):
            options.load_table_type = value
    with pytest.raises(TypeError):
        del options.load_table_type
    assert list(kind) == [kind.ONE_TABLE_PER_SHEET, kind.OVERRIDE_OTHER_TABLES, kind.TILE_TABLES] and kind(4) is kind.TILE_TABLES
    for value in (0, 3):
        with pytest.raises(ValueError):
            kind(value)
    handle = standin.new_object("Zorvex.Velto.Numbers.NumbersLoadOptions")
    standin.set_int_property(handle, "LoadTableType", 3)
    with pytest.raises(ValueError):
        probe.wrap(handle, numbers.NumbersLoadOptions).load_table_type
    # A Workbook takes it as its load options: a table type the text load
    # does not do is refused by name; at its default the load asks for the
    # Numbers format.
    with pytest.raises(RuntimeError, match="does not do NumbersLoadOptions.LoadTableType away from its default"):
        velto.Workbook(csv_file, options)
    options.load_table_type = kind.ONE_TABLE_PER_SHEET
    with pytest.raises(RuntimeError, match="Loading NUMBERS is not available"):
        velto.Workbook(csv_file, options)


@pytest.mark.parametrize("owner, name, member, other", [
    ("JsonSaveOptions", "export_hyperlink_type", "json.JsonExportHyperlinkType.HTML_STRING", "slides.SlideViewType.PRINT"),
    ("PptxSaveOptions", "adjust_font_size_for_row_type", "slides.AdjustFontSizeForRowType.NONE",
     "ods.OdsPageBackgroundType.NONE"),
    ("PptxSaveOptions", "export_view_type", "slides.SlideViewType.VIEW", "json.JsonExportHyperlinkType.DISPLAY_STRING"),
    ("OdsSaveOptions", "generator_type", "ods.OdsGeneratorType.OPEN_OFFICE", "ods.OdsCellFieldType.SHEET_NAME"),
    ("OdsSaveOptions", "odf_strict_version", "ods.OpenDocumentFormatVersionType.ODF13", "ods.OdsPageBackgroundType.GRAPHIC"),
])
def test_save_options_take_the_members_of_their_own_enumeration_only(velto, owner, name, member, other):
    def resolve(path):
        module, cls, attr = path.split(".")
        return getattr(getattr(getattr(velto, module), cls), attr)
    options, value, wrong = getattr(velto, owner)(), resolve(member), resolve(other)
    setattr(options, name, value)
    # Each read calls the enumeration with a temporary int, which it releases.
    number = int(value)
    before = sys.getrefcount(number)
    for _ in range(20):
        assert getattr(options, name) is value
    assert sys.getrefcount(number) == before
    enum_name = type(value).__name__
    for bad in (int(value), wrong):
        with pytest.raises(TypeError, match="^can't build %s value from '%s'$" % (enum_name, type(bad).__name__)):
            setattr(options, name, bad)


# ---- OpenDocument page background and cell fields ------------------------------------------
def test_a_page_background_carries_each_value_kind(velto, standin, entries):
    import zorvex.pycanvas

    ods = velto.ods
    background = ods.OdsPageBackground()
    kept(background, [("type", ods.OdsPageBackgroundType.GRAPHIC), ("graphic_type", ods.OdsPageBackgroundGraphicType.TILE),
                      ("graphic_position_type", ods.OdsPageBackgroundGraphicPositionType.BOTTOM_RIGHT),
                      ("linked_graphic", "pictures/back.png")])
    background.color = zorvex.pycanvas.Color(0xFF112233, 0)
    assert (type(background.color), background.color.argb) == (zorvex.pycanvas.Color, 0xFF112233)
    data = memoryview(b"\x89PNG")
    background.graphic_data = data
    first, second = background.graphic_data, background.graphic_data
    assert type(first) is bytearray and first == b"\x89PNG" and first is not second
    assert background.is_link is False
    entries(PAGE_BACKGROUND)
    background.linked_graphic = None
    background.graphic_data = None
    background.graphic_data = b""
    assert entries(PAGE_BACKGROUND) == [("set_LinkedGraphic", ["None"]), ("set_GraphicData", ["None"]),
                                        ("set_GraphicData", ["b''"])]
    assert background.graphic_data == bytearray()
    entries(PAGE_BACKGROUND)
    for name, value, text in [
        ("type", 1, "can't build OdsPageBackgroundType value from 'int'"),
        ("type", ods.OdsPageBackgroundGraphicType.AREA,
         "can't build OdsPageBackgroundType value from 'OdsPageBackgroundGraphicType'"),
        ("type", ods.OpenDocumentFormatVersionType.NONE,
         "can't build OdsPageBackgroundType value from 'OpenDocumentFormatVersionType'"),
        ("graphic_type", True, "can't build OdsPageBackgroundGraphicType value from 'bool'"),
        ("graphic_position_type", 8, "can't build OdsPageBackgroundGraphicPositionType value from 'int'"),
        ("graphic_data", 5, "can't build byte[] from 'int'"),
        ("graphic_data", "abc", "can't build byte[] from 'str'"),
        ("linked_graphic", b"x", "can't build String from 'bytes'"),
    ]:
        with pytest.raises(TypeError, match="^%s$" % text.replace("[", "\\[").replace("]", "\\]")):
            setattr(background, name, value)
    with pytest.raises(TypeError):
        background.color = 5
    with pytest.raises(AttributeError):
        background.is_link = True
    with pytest.raises(TypeError):
        del background.type
    assert entries(PAGE_BACKGROUND) == []
    assert ods.OdsPageBackgroundGraphicPositionType(8) is ods.OdsPageBackgroundGraphicPositionType.BOTTOM_RIGHT
    with pytest.raises(ValueError):
        ods.OdsPageBackgroundGraphicPositionType(9)
    assert ods.OpenDocumentFormatVersionType.NONE == ods.OdsPageBackgroundType.NONE == 0
    steady(standin, lambda: kept(background, [("graphic_data", bytearray(b"ab")), ("type", ods.OdsPageBackgroundType.COLOR)]))


def test_a_page_setup_gives_its_background_as_a_new_object_each_read(velto, standin):
    page_setup = velto.Workbook().worksheets[0].page_setup
    first, second = page_setup.ods_page_background, page_setup.ods_page_background
    assert type(first) is velto.ods.OdsPageBackground and first is not second and first == second
    first.linked_graphic = "b.png"
    assert second.linked_graphic == "b.png"
    steady(standin, lambda: page_setup.ods_page_background.type)


@pytest.fixture
def fields(velto):
    return velto.Workbook().worksheets[0].vevad.ods_cell_fields


def test_cell_fields_are_added_with_their_cell_kind_and_format(velto, fields, entries, standin):
    ods = velto.ods
    assert type(fields) is ods.OdsCellFieldCollection and len(fields) == 0
    assert fields.add(0, 0, ods.OdsCellFieldType.DATE, None) == 0
    assert fields.add(row=1, column=2, field_type=ods.OdsCellFieldType.TITLE, format="x") == 1
    assert entries(CELL_FIELDS) == [("call_000_Add", ["0", "0", "0", "None"]), ("call_000_Add", ["1", "2", "2", "'x'"])]
    last = fields[-1]
    assert type(last) is ods.OdsCellField and (last.row, last.column, last.custom_format) == (1, 2, "x")
    assert last.field_type is ods.OdsCellFieldType.TITLE and fields[1] == last and fields[1] is not last
    kept(last, [("row", 7), ("column", -1), ("custom_format", "yyyy"), ("field_type", ods.OdsCellFieldType.SHEET_NAME)])
    with pytest.raises(TypeError, match="^can't build OdsCellFieldType value from 'OdsGeneratorType'$"):
        last.field_type = ods.OdsGeneratorType.OPEN_OFFICE
    for args, error, text in [
        ((0, 0, 0, "x"), TypeError, "^can't build OdsCellFieldType value from 'int'$"),
        ((0, 0, ods.OdsCellFieldType.DATE), TypeError, "argument"),
        ((2**31, 0, ods.OdsCellFieldType.DATE, "x"), OverflowError, "^value '2147483648' is out of the INT32 range$"),
        ((True, 0, ods.OdsCellFieldType.DATE, "x"), TypeError, "^integer argument expected, got 'bool'$"),
        ((0, 0, ods.OdsCellFieldType.DATE, 5), TypeError, "^can't build String from 'int'$"),
    ]:
        with pytest.raises(error, match=text):
            fields.add(*args)
    assert entries(CELL_FIELDS) == [] and len(fields) == 2
    with pytest.raises(RuntimeError, match="outside the sheet"):
        fields.add(-1, 0, ods.OdsCellFieldType.DATE, None)
    assert through_refusal(fields.update_fields_value) is None and entries(CELL_FIELDS)[-1] == ("call_000_UpdateFieldsValue", [])
    steady(standin, lambda: (fields[0].field_type, [f.row for f in fields]))


def test_cell_fields_behave_as_a_list_and_search_by_item(velto, fields):
    ods = velto.ods
    assert fields.binary_search(None) == -1  # a null item reaches .NET
    for row in range(3):
        fields.add(row, 0, ods.OdsCellFieldType.DATE, None)
    first, last = fields[0], fields[2]
    assert [f.row for f in fields] == [0, 1, 2] and [f.row for f in fields[0:2]] == [0, 1]
    assert (fields.index_of(None, 0), fields.last_index_of(last), fields.last_index_of(first, 1)) == (-1, 2, 0)
    assert len(refused(lambda: fields.index_of(first), 2)) == 2
    assert len(refused(lambda: fields.last_index_of(first, 0, 1, 2), 3)) == 3
    first_text, _ = refused(lambda: fields.copy_to(5), 2)
    assert first_text == "can't build Array value from 'int'"
    with pytest.raises(IndexError, match="^list index out of range$"):
        fields[len(fields)]
    with pytest.raises(TypeError, match="^list indices must be integers or slices, not str$"):
        fields["a"]
    assert fields.pop().row == 2 and len(fields) == 2
    fields.clear()
    with pytest.raises(IndexError, match="^pop from empty list$"):
        fields.pop()
