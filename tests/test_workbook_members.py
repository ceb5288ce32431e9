"""Members of the workbook, its settings, its sheets and the sheet collection,
run through the module against the stand-in."""
import io
import pathlib

import pytest

from support.refused import refusal, through_refusal

@pytest.fixture
def objects(velto, tmp_path, monkeypatch):
    # Saving writes real files; keep them out of the working folder.
    monkeypatch.chdir(tmp_path)
    # A CSV workbook, so that saving without a format can write it.
    wb = velto.Workbook(velto.FileFormatType.CSV)
    sheets = wb.worksheets
    return {"Workbook": wb, "WorkbookSettings": wb.settings, "Worksheet": sheets.get(0),
            "WorksheetCollection": sheets}


# ---- overload groups: which entry point each argument set selects ----------------------
@pytest.mark.parametrize("owner, call, entry, args", [
    ("Workbook", lambda v, o: o.save("book.csv", v.SaveFormat.CSV), "call_000_Save", ["'book.csv'", "1"]),
    ("Workbook", lambda v, o: o.save("book.csv"), "call_001_Save", ["'book.csv'"]),
    ("Workbook", lambda v, o: o.save(file_name="b.tsv", save_options=None), "call_002_Save", ["'b.tsv'", "null"]),
    ("Workbook", lambda v, o: o.save(io.BytesIO(), v.SaveFormat.CSV), "call_003_Save", [None, "1"]),
    ("Workbook", lambda v, o: o.save(io.BytesIO(), None), "call_004_Save", [None, "null"]),
    ("Workbook", lambda v, o: o.save(stream=io.BytesIO(), save_format=v.SaveFormat.TAB_DELIMITED), "call_003_Save",
     [None, "11"]),
    ("Workbook", lambda v, o: o.calculate_formula(), "call_000_CalculateFormula", []),
    ("Workbook", lambda v, o: o.calculate_formula(True), "call_001_CalculateFormula", ["True"]),
    ("Workbook", lambda v, o: o.calculate_formula(None), "call_002_CalculateFormula", ["null"]),
    ("Workbook", lambda v, o: o.calculate_formula(options=None), "call_002_CalculateFormula", ["null"]),
    ("Workbook", lambda v, o: o.copy(o, None), "call_000_Copy", [None, "null"]),
    ("Workbook", lambda v, o: o.copy(source=o), "call_001_Copy", [None]),
    ("Workbook", lambda v, o: o.refresh_dynamic_array_formulas(False, None),
     "call_001_RefreshDynamicArrayFormulas", ["False", "null"]),
    ("Workbook", lambda v, o: o.import_xml("u.xml", "S", 1, 2), "call_000_ImportXml", ["'u.xml'", "'S'", "1", "2"]),
    ("Workbook", lambda v, o: o.export_xml("m", io.BytesIO()), "call_001_ExportXml", ["'m'", None]),
    ("Worksheet", lambda v, o: o.freeze_panes(2, 3, 2, 3), "call_000_FreezePanes", ["2", "3", "2", "3"]),
    ("Worksheet", lambda v, o: o.freeze_panes("D3", 2, 3), "call_001_FreezePanes", ["'D3'", "2", "3"]),
    ("Worksheet", lambda v, o: o.auto_fit_row(1, 0, 5), "call_000_AutoFitRow", ["1", "0", "5"]),
    ("Worksheet", lambda v, o: o.auto_fit_row(1, 0, 5, None), "call_001_AutoFitRow", ["1", "0", "5", "null"]),
    ("Worksheet", lambda v, o: o.auto_fit_row(0, 5, 0, 3), "call_002_AutoFitRow", ["0", "5", "0", "3"]),
    ("Worksheet", lambda v, o: o.auto_fit_row(1), "call_003_AutoFitRow", ["1"]),
    ("Worksheet", lambda v, o: o.auto_fit_rows(True), "call_001_AutoFitRows", ["True"]),
    ("Worksheet", lambda v, o: o.auto_fit_rows(None), "call_002_AutoFitRows", ["null"]),
    ("Worksheet", lambda v, o: o.protect(v.ProtectionType.ALL, None, None), "call_001_Protect",
     ["0", "None", "None"]),
    ("Worksheet", lambda v, o: o.calculate_formula("=1+1"), "call_000_CalculateFormula", ["'=1+1'"]),
    ("Worksheet", lambda v, o: o.calculate_formula("=A1", None, None, 0, 0, None), "call_002_CalculateFormula",
     ["'=A1'", "null", "null", "0", "0", "null"]),
    # None is a null formula for the first two, but True is no CalculationOptions.
    ("Worksheet", lambda v, o: o.calculate_formula(None, True), "call_003_CalculateFormula", ["null", "True"]),
    ("WorksheetCollection", lambda v, o: o.get(0), "call_000_Get", ["0"]),
    ("WorksheetCollection", lambda v, o: o.get(sheet_name="Sheet1"), "call_001_Get", ["'Sheet1'"]),
    ("WorksheetCollection", lambda v, o: o.get(sheet_name="Other"), "call_001_Get", ["'Other'"]),
    ("WorksheetCollection", lambda v, o: o.add(v.SheetType.CHART), "call_000_Add", ["2"]),
    ("WorksheetCollection", lambda v, o: o.add(), "call_001_Add", []),
    ("WorksheetCollection", lambda v, o: o.add("Data"), "call_002_Add", ["'Data'"]),
    ("WorksheetCollection", lambda v, o: o.register_add_in_function(3, "f"), "call_001_RegisterAddInFunction",
     ["3", "'f'"]),
    ("WorksheetCollection", lambda v, o: o.last_index_of(None), "call_000_LastIndexOf", ["null"]),
    ("WorksheetCollection", lambda v, o: o.index_of(None, 1, 2), "call_001_IndexOf", ["null", "1", "2"]),
])
def test_overload_chosen_by_the_arguments(velto, objects, calls, owner, call, entry, args):
    through_refusal(call, velto, objects[owner])
    logged = calls.of(owner)
    assert [name for name, _ in logged] == [entry]
    # None marks a stream or an object, which the log shows by its handle only
    assert [a for a, want in zip(logged[0][1], args) if want is not None] == [w for w in args if w is not None]
    assert len(logged[0][1]) == len(args)


@pytest.mark.parametrize("owner, call, messages", [
    ("Workbook", lambda v, o: o.save(pathlib.PurePosixPath("b.xlsx")),
     ["can't build String from 'PurePosixPath'"] * 3 + ["can't build Stream from 'PurePosixPath'"] * 2),
    ("Workbook", lambda v, o: o.save("b.xlsx", 6), ["can't build SaveFormat value from 'int'", None,
                                                     "can't build SaveOptions value from 'int'",
                                                     "can't build Stream from 'str'",
                                                     "can't build Stream from 'str'"]),
    ("Workbook", lambda v, o: o.calculate_formula(1), [None, "can't build bool from 'int'",
                                                        "can't build CalculationOptions value from 'int'"]),
    ("Workbook", lambda v, o: o.copy(o, 5), ["can't build CopyOptions value from 'int'", None]),
    ("Workbook", lambda v, o: o.refresh_dynamic_array_formulas(1), ["can't build bool from 'int'", None]),
    ("Worksheet", lambda v, o: o.freeze_panes(2, 3), [None, "can't build String from 'int'"]),
    ("Worksheet", lambda v, o: o.protect(0), ["can't build ProtectionType value from 'int'", None]),
    ("Worksheet", lambda v, o: o.auto_fit_rows(1), [None, "can't build bool from 'int'",
                                                     "can't build AutoFitterOptions value from 'int'", None, None]),
    ("WorksheetCollection", lambda v, o: o.add(1), ["can't build SheetType value from 'int'", None,
                                                     "can't build String from 'int'"]),
    ("WorksheetCollection", lambda v, o: o.get(True), ["integer argument expected, got 'bool'",
                                                        "can't build String from 'bool'"]),
    ("WorksheetCollection", lambda v, o: o.get(2 ** 31), ["value '2147483648' is out of the INT32 range",
                                                           "can't build String from 'int'"]),
    ("WorksheetCollection", lambda v, o: o.index_of(None), [None, None]),
])
def test_no_overload_fits_lists_every_refusal_in_order(velto, objects, calls, owner, call, messages):
    with pytest.raises(TypeError) as info:
        call(velto, objects[owner])
    assert len(info.value.args) == 1
    got = info.value.args[0]
    assert isinstance(got, list) and all(isinstance(text, str) for text in got)
    # None stands for the interpreter's own argument-count text
    assert [g for g, want in zip(got, messages) if want is not None] == [w for w in messages if w is not None]
    assert len(got) == len(messages)
    assert calls.of(owner) == []


@pytest.mark.parametrize("owner, call, entry, parameter", [
    ("Workbook", lambda o: o.save(None), "call_001_Save", "fileName"),
    ("WorksheetCollection", lambda o: o.get(None), "call_001_Get", "sheetName"),
])
def test_none_picks_the_string_overload_and_dotnet_refuses_it(objects, calls, owner, call, entry, parameter):
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentNullException\): .*'%s'" % parameter):
        call(objects[owner])
    assert calls.of(owner) == [(entry, ["None"])]


def test_a_net_error_in_the_overload_that_parsed_is_final(delegates, velto, objects, standin, calls):
    standin.raise_next(delegates["Workbook"] + ".call_001_Save", "System.ArgumentNullException", "no file name")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentNullException\): no file name$"):
        objects["Workbook"].save(None)
    assert [name for name, _ in calls.of("Workbook")] == ["call_001_Save"]


@pytest.mark.parametrize("owner, call", [
    ("Workbook", lambda o: o.remove_macro(1)),
    ("Workbook", lambda o: o.has_exernal_links(None)),
    ("Worksheet", lambda o: o.get_panes(0)),
    ("WorksheetCollection", lambda o: o.sort_names(x=1)),
])
def test_no_argument_methods_refuse_arguments_before_net_is_called(objects, calls, owner, call):
    with pytest.raises(TypeError):
        call(objects[owner])
    assert calls.of(owner) == []


# ---- results ---------------------------------------------------------------------------
@pytest.mark.parametrize("owner, call, result_type", [
    ("Workbook", lambda o: o.create_style(), "Style"),
    ("Workbook", lambda o: o.create_vevad_color(), "VevadColor"),
    ("WorksheetCollection", lambda o: o.add("Data"), "Worksheet"),
    ("WorksheetCollection", lambda o: o.get(0), "Worksheet"),
    ("WorksheetCollection", lambda o: o.create_range("A1:B2", 0), "Range"),
])
def test_class_results_are_wrapped_with_the_declared_type(velto, objects, owner, call, result_type):
    assert type(call(objects[owner])) is getattr(velto, result_type)


def test_the_sheet_list_makes_ranges_of_its_sheets_and_no_unions(objects):
    sheets = objects["WorksheetCollection"]
    sheets.add("Data")
    made = sheets.create_range("B2:C4", 1)
    assert (made.address, made.worksheet.name, made.row_count) == ("B2:C4", "Data", 3)
    made.value = [[1, 2], [3, 4], [5, 6]]
    assert sheets.get("Data").vevad.get("C4").value == 6
    with pytest.raises(RuntimeError, match=r"IndexOutOfRangeException\): Sheet index 7 is outside 0 to 1"):
        sheets.create_range("A1", 7)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not make union ranges\.$"):
        sheets.create_union_range("A1,C3", 0)


@pytest.mark.parametrize("owner, call, result", [
    ("WorksheetCollection", lambda o: o.add(), 1),  # the index of the new sheet after Sheet1
])
def test_plain_results(objects, owner, call, result):
    value = call(objects[owner])
    assert value == result and type(value) is type(result)


# What the stand-in does not do is refused after the call was logged, where
# the fallback behaviour answered a default as if done.
@pytest.mark.parametrize("owner, call, what", [
    ("Worksheet", lambda o: o.get_panes(), "Worksheet.GetPanes"),
    ("Worksheet", lambda o: o.get_advanced_filter(), "Worksheet.GetAdvancedFilter"),
    ("Workbook", lambda o: o.has_exernal_links(), "Workbook.HasExernalLinks"),
    ("Workbook", lambda o: o.remove_unused_styles(), "Workbook.RemoveUnusedStyles"),
    ("WorksheetCollection", lambda o: o.binary_search(None), "WorksheetCollection.BinarySearch"),
    ("Worksheet", lambda o: o.replace("a", "b"), "Worksheet.Replace"),
])
def test_what_the_stand_in_does_not_do_is_refused(objects, calls, owner, call, what):
    with pytest.raises(RuntimeError, match=refusal(what)):
        call(objects[owner])
    assert calls.of(owner), "refused before the call was logged"


def test_colour_arguments_cross_as_records(velto, objects, calls):
    from zorvex import pycanvas
    wb = objects["Workbook"]
    through_refusal(wb.change_palette, pycanvas.Color(0x11223344), 5)
    assert through_refusal(wb.is_color_in_palette, color=pycanvas.Color(0x11223344)) in (False, None)
    through_refusal(wb.set_theme_color, velto.ThemeColorType.ACCENT1, pycanvas.Color(0x010203))
    logged = calls.of("Workbook")
    assert [name for name, _ in logged] == ["call_000_ChangePalette", "call_000_IsColorInPalette",
                                            "call_000_SetThemeColor"]
    assert logged[0][1][1] == "5" and logged[2][1][0] == "4"
    assert "11223344" in logged[0][1][0].lower() and "10203" in logged[2][1][1].lower()


@pytest.mark.parametrize("owner, call, message", [
    ("WorkbookSettings", lambda v, o: o.get_theme_font(1), "can't build FontSchemeType value from 'int'"),
    ("WorkbookSettings", lambda v, o: o.set_page_orientation_type(v.SaveFormat.CSV),
     "can't build PageOrientationType value from 'SaveFormat'"),
    ("Workbook", lambda v, o: o.create_builtin_style(0), "can't build BuiltinStyleType value from 'int'"),
    ("Workbook", lambda v, o: o.start_access_cache(None), "can't build AccessCacheOptions value from 'NoneType'"),
    ("Workbook", lambda v, o: o.set_theme_color(4, None), "can't build ThemeColorType value from 'int'"),
    ("Workbook", lambda v, o: o.combine(5), "can't build Workbook value from 'int'"),
    ("Worksheet", lambda v, o: o.move_to(1.0), "integer argument expected, got 'float'"),
    ("WorksheetCollection", lambda v, o: o.swap_sheet(0, "1"), "integer argument expected, got 'str'"),
])
def test_single_methods_pass_converter_errors_unchanged(velto, objects, calls, owner, call, message):
    with pytest.raises(TypeError) as info:
        call(velto, objects[owner])
    assert str(info.value) == message
    assert calls.of(owner) == []


def test_settings_methods_pass_the_member_value(velto, objects, calls):
    s = objects["WorkbookSettings"]
    assert through_refusal(s.get_theme_font, velto.FontSchemeType.MINOR) is None
    through_refusal(s.set_page_orientation_type, page_orientation_type=velto.PageOrientationType.PORTRAIT)
    assert calls.of("WorkbookSettings") == [("call_000_GetThemeFont", ["2"]), ("call_000_SetPageOrientationType", ["1"])]


# ---- properties -------------------------------------------------------------------------
@pytest.mark.parametrize("owner, name, value", [
    ("Workbook", "file_name", "book.xlsx"),
    ("Workbook", "file_name", None),
    ("Workbook", "ribbon_xml", "<customUI/>"),
    ("Workbook", "file_format", lambda v: v.FileFormatType.XLSB),
    ("WorkbookSettings", "author", "Ann"),
    ("WorkbookSettings", "password", None),
    ("WorkbookSettings", "date1904", True),
    ("WorkbookSettings", "max_rows_of_shared_formula", -17),
    ("WorkbookSettings", "sheet_tab_bar_width", 450),
    ("WorkbookSettings", "update_links_type", lambda v: v.UpdateLinksType.NEVER),
    ("WorkbookSettings", "compliance", lambda v: v.OoxmlCompliance.ISO_29500_2008_STRICT),
    ("WorkbookSettings", "display_drawing_objects", lambda v: v.DisplayDrawingObjects.HIDE),
    ("WorkbookSettings", "memory_setting", lambda v: v.MemorySetting.MEMORY_PREFERENCE),
    ("Worksheet", "name", "Data"),
    ("Worksheet", "zoom", 400),
    ("Worksheet", "is_visible", False),
    ("Worksheet", "type", lambda v: v.SheetType.CHART),
    ("Worksheet", "visibility_type", lambda v: v.VisibilityType.VERY_HIDDEN),
    ("Worksheet", "view_type", lambda v: v.ViewType.PAGE_LAYOUT_VIEW),
    ("WorksheetCollection", "active_sheet_index", 0),
    ("WorksheetCollection", "active_sheet_name", "Sheet1"),
    ("WorksheetCollection", "is_refresh_all_connections", True),
    ("WorksheetCollection", "capacity", 8),
])
def test_properties_keep_what_was_set(velto, objects, owner, name, value):
    if callable(value):
        value = value(velto)
    objects["WorksheetCollection"].add()  # a sheet stays in view while the first is hidden
    obj = objects[owner]
    setattr(obj, name, value)
    got = getattr(obj, name)
    assert got == value and type(got) is type(value)


@pytest.mark.parametrize("owner, name", [
    ("Workbook", "default_style"), ("Workbook", "interrupt_monitor"), ("WorksheetCollection", "xml_maps"),
])
def test_class_properties_take_none_and_their_own_objects(velto, objects, owner, name):
    obj = objects[owner]
    own = getattr(obj, name)  # the stand-in makes one on first read
    setattr(obj, name, None)
    assert getattr(obj, name) is None
    setattr(obj, name, own)
    assert getattr(obj, name) == own


def test_object_property_round_trips_a_variant(objects):
    sheets = objects["WorksheetCollection"]
    assert sheets.ole_size is None
    sheets.ole_size = "A1:C3"
    assert sheets.ole_size == "A1:C3"


@pytest.mark.parametrize("owner, name, value, error, message", [
    ("Workbook", "file_format", 6, TypeError, "can't build FileFormatType value from 'int'"),
    ("Workbook", "file_name", b"x", TypeError, "can't build String from 'bytes'"),
    # another wrapped object that .NET does not take as a Style
    ("Workbook", "default_style", lambda v, o: o, TypeError, "can't build Style value from 'zorvex.velto.Workbook'"),
    ("Workbook", "interrupt_monitor", 0, TypeError, "can't build AbstractInterruptMonitor value from 'int'"),
    ("WorkbookSettings", "date1904", 1, TypeError, "can't build bool from 'int'"),
    ("WorkbookSettings", "significant_digits", True, TypeError, "integer argument expected, got 'bool'"),
    ("WorkbookSettings", "significant_digits", 2 ** 31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("WorkbookSettings", "language_code", 1, TypeError, "can't build CountryCode value from 'int'"),
    ("WorkbookSettings", "region", lambda v, o: v.FileFormatType.XLSX, TypeError,
     "can't build CountryCode value from 'FileFormatType'"),
    ("WorkbookSettings", "number_group_separator", "\U0001F600", TypeError, "string must contain one UTF-16 code unit"),
    ("WorkbookSettings", "memory_setting", None, TypeError, "can't build MemorySetting value from 'NoneType'"),
    ("Worksheet", "type", 2, TypeError, "can't build SheetType value from 'int'"),
    ("Worksheet", "visibility_type", 0, TypeError, "can't build VisibilityType value from 'int'"),
    ("Worksheet", "view_type", lambda v, o: v.SheetType.CHART, TypeError, "can't build ViewType value from 'SheetType'"),
    ("Worksheet", "is_visible", 1, TypeError, "can't build bool from 'int'"),
    ("Worksheet", "zoom", 2 ** 31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("WorksheetCollection", "active_sheet_index", "1", TypeError, "integer argument expected, got 'str'"),
    ("WorksheetCollection", "xml_maps", 1.5, TypeError, "can't build XmlMapCollection value from 'float'"),
])
def test_setters_refuse_other_kinds_before_net_is_called(velto, objects, calls, owner, name, value, error, message):
    if callable(value):
        value = value(velto, objects["Workbook"])
    obj = objects[owner]
    calls.of(owner)
    with pytest.raises(error) as info:
        setattr(obj, name, value)
    assert str(info.value) == message
    assert not [entry for entry, _ in calls.of(owner) if entry.startswith("set_")]


@pytest.mark.parametrize("owner, name", [
    ("WorkbookSettings", "protection_type"), ("WorkbookSettings", "max_row"), ("Worksheet", "pane_state"),
    ("Worksheet", "index"), ("WorksheetCollection", "names"), ("Workbook", "theme"),
])
def test_read_only_properties_refuse_assignment(objects, calls, owner, name):
    with pytest.raises(AttributeError):
        setattr(objects[owner], name, None)
    assert calls.of(owner) == []


@pytest.mark.parametrize("owner, name", [
    ("Workbook", "file_name"), ("Worksheet", "name"), ("WorksheetCollection", "capacity"),
])
def test_deleting_a_property_is_refused(objects, calls, owner, name):
    with pytest.raises(TypeError):
        delattr(objects[owner], name)
    assert calls.of(owner) == []


# The stand-in's getters give 0 until something is set; an unprotected
# workbook's protection is none.
@pytest.mark.parametrize("owner, name, expected", [
    ("WorkbookSettings", "protection_type", lambda v: v.ProtectionType.NONE),
    ("Worksheet", "pane_state", lambda v: v.PaneStateType.FROZEN),
    ("Worksheet", "visibility_type", lambda v: v.VisibilityType.VISIBLE),
    ("Workbook", "file_format", lambda v: v.FileFormatType.CSV),
])
def test_enumeration_getters_give_members_or_the_class_error(velto, objects, owner, name, expected):
    obj = objects[owner]
    if expected is None:
        with pytest.raises(ValueError):
            getattr(obj, name)
        return
    member = expected(velto)
    assert getattr(obj, name) is member


def test_worksheet_reaches_its_workbook_and_grid(velto, objects):
    ws = objects["Worksheet"]
    assert type(ws.workbook) is velto.Workbook and type(ws.vevad) is velto.Vevad
    assert ws.vevad is not ws.vevad and ws.vevad == ws.vevad
    with ws as same:
        assert same is ws


# ---- the length of a cell's text -------------------------------------------------------------
LONGEST = 32767  # UTF-16 units a spreadsheet's cell holds
# (how a script writes a cell's text)
TEXT_WRITES = [
    ("put_value", lambda grid, text: grid.get("B2").put_value(text)),
    ("value", lambda grid, text: setattr(grid.get("B2"), "value", text)),
    ("range", lambda grid, text: setattr(grid.create_range("B2:C2"), "value", text)),
    ("link", lambda grid, text: grid.create_range("B2").add_hyperlink("https://example.org", text, None)),
]
# (text, whether a cell holds it): counted in UTF-16 units, a pair for a
# character beyond 16 bits, not in bytes or in characters
TEXTS = [
    ("x" * LONGEST, True),
    ("x" * (LONGEST + 1), False),
    ("\u00e9" * LONGEST, True),           # two bytes each, one unit
    ("\U0001F600" * (LONGEST // 2), True),
    ("\U0001F600" * (LONGEST // 2) + "xx", False),
]


@pytest.mark.parametrize("write", [w[1] for w in TEXT_WRITES], ids=[w[0] for w in TEXT_WRITES])
@pytest.mark.parametrize("text, held", TEXTS, ids=["longest", "one more", "two-byte", "pairs", "pairs and more"])
def test_the_settings_check_holds_a_cells_text_to_a_spreadsheets_length(velto, write, text, held):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    assert book.settings.check_excel_restriction is True  # as a new spreadsheet checks
    grid.get("B2").put_value("before")
    if held:
        write(grid, text)
        assert grid.get("B2").value == text
        return
    with pytest.raises(RuntimeError, match=r"VevadException\): Cell B2 holds at most 32767 characters; the text has "):
        write(grid, text)
    assert (grid.get("B2").value, grid.get("C2").value, len(book.worksheets[0].hyperlinks)) == ("before", None, 0)


@pytest.mark.parametrize("write", [w[1] for w in TEXT_WRITES], ids=[w[0] for w in TEXT_WRITES])
def test_with_the_check_off_a_long_text_is_kept_whole(velto, write, tmp_path):
    book = velto.Workbook()
    book.settings.check_excel_restriction = False
    grid = book.worksheets[0].vevad
    write(grid, "y" * 40000)
    assert grid.get("B2").value == "y" * 40000 and book.settings.check_excel_restriction is False
    copy = velto.Workbook()
    copy.copy(book)  # the copy takes the setting with the cells
    assert copy.settings.check_excel_restriction is False
    # A file is read whole; the check holds the writes that follow.
    book.save(str(tmp_path / "long.csv"), velto.SaveFormat.CSV)
    loaded = velto.Workbook(str(tmp_path / "long.csv"))
    assert loaded.worksheets[0].vevad.get("B2").value == "y" * 40000
    assert loaded.settings.check_excel_restriction is True
    with pytest.raises(RuntimeError, match="VevadException"):
        loaded.worksheets[0].vevad.get("A1").put_value("y" * 40000)


def unchecked_book(velto, text=None, formula=None):
    """A workbook whose check is off, its first sheet's B2 holding the text
    or the formula."""
    book = velto.Workbook()
    book.settings.check_excel_restriction = False
    cell = book.worksheets[0].vevad.get("B2")
    if text is not None:
        cell.put_value(text)
    if formula is not None:
        cell.formula = formula
    return book


def first_cells(book):
    return [[sheet.vevad.get(r, c).value for r in range(3) for c in range(3)] for sheet in book.worksheets]


# Every road that gives a cell a text, the roads that bring it from where
# the check was off included: the first sheet's A1 holds "y", the second
# sheet's 20,000 of them, which a replace of "y" by "yy" would double.
LONG_TEXT_ROADS = {
    "replace": lambda v, wb, g: wb.replace("y", "yy"),
    "put_value": lambda v, wb, g: g.get("B2").put_value("y" * 40000),
    "range value": lambda v, wb, g: setattr(g.create_range("B2:C2"), "value", [["z", "y" * 40000]]),
    "import_array": lambda v, wb, g: g.import_array(["z", "y" * 40000], 1, 1, False),
    "JSON import": lambda v, wb, g: v.utility.JsonUtility.import_data(
        '[["z", "%s"]]' % ("y" * 40000), g, 1, 1, v.utility.JsonLayoutOptions()),
    "range copy": lambda v, wb, g: g.create_range("B2").copy(
        unchecked_book(v, "y" * 40000).worksheets[0].vevad.create_range("B2")),
    "copy_row": lambda v, wb, g: g.copy_row(unchecked_book(v, "y" * 40000).worksheets[0].vevad, 1, 1),
    "sheet copy": lambda v, wb, g: wb.worksheets[0].copy(unchecked_book(v, "y" * 40000).worksheets[0]),
    "combine": lambda v, wb, g: wb.combine(unchecked_book(v, "y" * 40000)),
}


@pytest.mark.parametrize("road", list(LONG_TEXT_ROADS))
def test_no_road_gives_a_cell_a_longer_text_than_it_holds_and_a_refusal_changes_no_cell(velto, road):
    book = velto.Workbook()
    book.worksheets[0].vevad.get("A1").put_value("y")
    book.worksheets[book.worksheets.add()].vevad.get("A1").put_value("y" * 20000)
    before = first_cells(book)
    with pytest.raises(RuntimeError, match=r"VevadException\): Cell [A-C][1-3] holds at most 32767 characters; the text has 40000\."):
        LONG_TEXT_ROADS[road](velto, book, book.worksheets[0].vevad)
    assert first_cells(book) == before and len(book.worksheets) == 2


def test_a_replace_measures_its_new_texts_in_utf16_units(velto):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.get("A1").put_value("y" * 20000)
    assert book.replace("y", "\u00e9") == 1  # two bytes each, one unit
    assert grid.get("A1").value == "\u00e9" * 20000


FORMULA_LONGEST = 8192  # the characters of a formula a spreadsheet's cell takes


def formula_of(length):
    """A sum of ones of that many characters, its "=" included."""
    return "=" + "1+" * ((length - 2) // 2) + "1" * (1 + length % 2)


# Every road that gives a cell a formula: a script's setters, and the copies
# from a workbook that did not check it.
FORMULA_ROADS = {
    "formula": lambda v, wb, g, f: setattr(g.get("B2"), "formula", f),
    "formula_local": lambda v, wb, g, f: setattr(g.get("B2"), "formula_local", f),
    "set_formula": lambda v, wb, g, f: g.get("B2").set_formula(f, None),
    "range copy": lambda v, wb, g, f: g.create_range("B2").copy(unchecked_book(v, formula=f).worksheets[0].vevad.create_range("B2")),
    "copy_row": lambda v, wb, g, f: g.copy_row(unchecked_book(v, formula=f).worksheets[0].vevad, 1, 1),
    "sheet copy": lambda v, wb, g, f: wb.worksheets[0].copy(unchecked_book(v, formula=f).worksheets[0]),
}


@pytest.mark.parametrize("road", list(FORMULA_ROADS))
@pytest.mark.parametrize("length, checked, taken", [
    (FORMULA_LONGEST, True, True),
    (FORMULA_LONGEST + 1, True, False),
    (10000, True, False),
    (10000, False, True),
], ids=["longest", "one more", "10,000", "10,000 unchecked"])
def test_a_formula_longer_than_a_cell_takes_is_refused_while_the_check_is_on(velto, road, length, checked, taken):
    book = velto.Workbook()
    book.settings.check_excel_restriction = checked
    grid = book.worksheets[0].vevad
    grid.get("B2").put_value("before")
    formula = formula_of(length)
    assert len(formula) == length
    if taken:
        FORMULA_ROADS[road](velto, book, grid, formula)
        assert len(grid.get("B2").formula) == length
        return
    with pytest.raises(RuntimeError, match=r"VevadException\): Cell B2 holds a formula of at most 8192 characters; "
                                           r"the formula has %d\." % length):
        FORMULA_ROADS[road](velto, book, grid, formula)
    assert (grid.get("B2").value, grid.get("B2").formula, grid.get("A1").value) == ("before", "", None)
