"""A sheet's page setup, its headers and footers with their commands and
pictures, and its manual page breaks, run through the module against the
stand-in: the roads a script takes, the entry points each step reaches, the
errors of values of the wrong kind, and the handles each road leaves."""
import pytest

from support.refcounts import steady
from support.refused import through_refusal
from support.handles import HandleCount

OWNERS = ("PageSetup", "HorizontalPageBreakCollection", "VerticalPageBreakCollection")
LAST_ROW, LAST_COLUMN = 1048575, 16383


@pytest.fixture
def setup(sheet):
    return sheet.page_setup


# ---- properties ------------------------------------------------------------------------------
def values(v):
    """One value of each kind the page setup's properties take."""
    return [("print_area", "A1:C4"), ("print_title_rows", None), ("black_and_white", True),
            ("center_vertically", False), ("left_margin", 1.5), ("bottom_margin_inch", 0.25), ("zoom", 400),
            ("print_copies", 2**31 - 1), ("printer_settings", bytearray(b"\x00\x01")),
            ("paper_size", v.PaperSizeType.PAPER_A4), ("orientation", v.PageOrientationType.PORTRAIT),
            ("order", v.PrintOrderType.OVER_THEN_DOWN), ("print_comments", v.PrintCommentsType.PRINT_SHEET_END),
            ("print_errors", v.PrintErrorsType.PRINT_ERRORS_NA), ("is_hf_diff_odd_even", True)]


def test_the_sheets_page_setup_keeps_a_value_of_each_kind(velto, sheet, setup, calls):
    again = sheet.page_setup
    assert again is not setup and again == setup and type(setup) is velto.PageSetup
    for name, value in values(velto):
        setattr(setup, name, value)
    for name, value in values(velto):
        got = getattr(sheet.page_setup, name)
        assert got == value and type(got) is type(value), name
    setters = {member: args for _, member, args in calls(*OWNERS) if member.startswith("set_")}
    assert setters["set_PaperSize"] == ["9"] and setters["set_PrintTitleRows"] == ["None"]
    assert setters["set_PrinterSettings"] == ["b'0001'"]
    for given in (b"\x07", memoryview(b"\x07"), None):
        setup.printer_settings = given
        assert setup.printer_settings == (None if given is None else bytearray(b"\x07"))
    assert type(setup.ods_page_background) is velto.ods.OdsPageBackground
    # A4 set above: its width in inches.
    assert (setup.paper_width, setup.is_automatic_paper_size) == (pytest.approx(210 / 25.4), False)


@pytest.mark.parametrize("name, value, error, message", [
    ("left_margin", 1, TypeError, "numeric argument expected, got 'int'"),
    ("zoom", True, TypeError, "integer argument expected, got 'bool'"),
    ("zoom", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("print_gridlines", 1, TypeError, "can't build bool from 'int'"),
    ("print_area", 5, TypeError, "can't build String from 'int'"),
    ("printer_settings", "text", TypeError, "can't build byte[] from 'str'"),
    ("paper_size", 9, TypeError, "can't build PaperSizeType value from 'int'"),
    ("paper_size", "PrintSizeType.FIT", TypeError, "can't build PaperSizeType value from 'PrintSizeType'"),
    ("orientation", 1, TypeError, "can't build PageOrientationType value from 'int'"),
    ("order", "PrintErrorsType.PRINT_ERRORS_DASH", TypeError, "can't build PrintOrderType value from 'PrintErrorsType'"),
    ("print_comments", 0, TypeError, "can't build PrintCommentsType value from 'int'"),
    ("print_errors", None, TypeError, "can't build PrintErrorsType value from 'NoneType'"),
    ("paper_width", 1.0, AttributeError, None),
    ("ods_page_background", None, AttributeError, None),
])
def test_a_value_of_the_wrong_kind_is_refused_before_net_is_called(velto, setup, calls, name, value, error, message):
    if isinstance(value, str) and "." in value:
        enum_name, member = value.split(".")
        value = getattr(getattr(velto, enum_name), member)
    with pytest.raises(error) as refused:
        setattr(setup, name, value)
    if message:
        assert str(refused.value) == message
    assert calls(*OWNERS) == []


def test_no_property_can_be_deleted_and_a_strided_buffer_is_refused(setup, calls):
    for name in ("zoom", "print_area", "paper_size"):
        with pytest.raises(TypeError):
            delattr(setup, name)
    with pytest.raises(BufferError):
        setup.printer_settings = memoryview(b"abcd")[::2]
    assert calls(*OWNERS) == []


@pytest.mark.parametrize("net_name, value", [("PaperSize", 48), ("PaperSize", 119), ("Order", 2), ("PrintErrors", -1)])
def test_a_value_no_member_carries_fails_the_read(velto, standin, probe, setup, net_name, value):
    assert standin.set_int_property(probe.handle_of(setup), net_name, value)
    name = {"PaperSize": "paper_size", "Order": "order", "PrintErrors": "print_errors"}[net_name]
    with pytest.raises(ValueError):
        getattr(setup, name)


def test_paper_and_fit_to_pages_calls_set_what_they_name(velto, setup, calls):
    setup.set_fit_to_pages(1, 2)
    setup.custom_paper_size(8.5, 11.0)
    assert (setup.fit_to_pages_wide, setup.fit_to_pages_tall) == (1, 2)
    assert (setup.paper_width, setup.paper_height, setup.paper_size) == (8.5, 11.0, velto.PaperSizeType.CUSTOM)
    assert [c[1:] for c in calls(*OWNERS) if c[1].startswith("call_")] == [
        ("call_000_SetFitToPages", ["1", "2"]), ("call_000_CustomPaperSize", ["8.5", "11"])]
    with pytest.raises(TypeError, match=r"numeric argument expected, got 'int'"):
        setup.custom_paper_size(8, 11)
    with pytest.raises(TypeError, match="integer argument expected, got 'float'"):
        setup.set_fit_to_pages(wide=1.0, tall=2)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        setup.custom_paper_size(0.0, 11.0)
    assert setup.paper_width == 8.5


def test_copy_takes_a_page_setup_or_none_for_either_argument(sheet, setup, velto, calls):
    other = velto.Workbook().worksheets.get(0).page_setup
    through_refusal(setup.copy, other, None)
    through_refusal(setup.copy, source=None, copy_options=None)
    copies = [c[2] for c in calls(*OWNERS) if c[1] == "call_000_Copy"]
    assert copies[0][1] == "null" and copies[0][0].startswith("<Zorvex.Velto.PageSetup#") and copies[1] == ["null", "null"]
    with pytest.raises(TypeError, match=r"can't build PageSetup value from 'zorvex.velto.Worksheet'"):
        setup.copy(sheet, None)
    with pytest.raises(TypeError, match=r"can't build CopyOptions value from 'zorvex.velto.PageSetup'"):
        setup.copy(other, other)
    # A foreign wrapper is asked about once, and the copy never runs.
    assert [c[1] for c in calls(*OWNERS)] == ["btp_IsAssignable"]


# ---- headers and footers -------------------------------------------------------------------
KINDS = ["header", "footer", "even_header", "even_footer", "first_page_header", "first_page_footer"]


def test_each_kind_and_section_of_script_keeps_its_own_text(setup, calls):
    for n, kind in enumerate(KINDS):
        getattr(setup, "set_" + kind)(n % 3, "&P %s" % kind)
    for n, kind in enumerate(KINDS):
        get = getattr(setup, "get_" + kind)
        assert [get(section) for section in range(3)] == [("&P %s" % kind if s == n % 3 else None) for s in range(3)]
    assert calls(*OWNERS)[0] == ("PageSetup", "call_000_SetHeader", ["0", "'&P header'"])
    setup.set_footer(section=1, footer_script=None)
    assert setup.get_footer(1) is None
    setup.clear_header_footer()
    assert all(getattr(setup, "get_" + kind)(s) is None for kind in KINDS for s in range(3))


@pytest.mark.parametrize("call, error, message", [
    (lambda s: s.get_header(True), TypeError, "integer argument expected, got 'bool'"),
    (lambda s: s.set_header(0, 5), TypeError, "can't build String from 'int'"),
    (lambda s: s.set_even_footer(0), TypeError, "footer_script"),
    (lambda s: s.get_first_page_header(3), RuntimeError, "ArgumentOutOfRangeException"),
    (lambda s: s.set_footer(-1, "x"), RuntimeError, "ArgumentOutOfRangeException"),
])
def test_a_script_call_with_a_bad_section_or_text_fails(setup, call, error, message):
    with pytest.raises(error, match=message):
        call(setup)


@pytest.mark.parametrize("script, tokens", [
    ("&P of &N", [("CURRENT_PAGE", None), ("TEXT", " of "), ("PAGECOUNT", None)]),
    ("&A - &F (&Z) &D &T&G", [("SHEET_NAME", None), ("TEXT", " - "), ("FILE_NAME", None), ("TEXT", " ("),
                              ("FILE_PATH", None), ("TEXT", ") "), ("CURRENT_DATE", None), ("TEXT", " "),
                              ("CURRENT_TIME", None), ("PICTURE", None)]),
    ("R&&D", [("TEXT", "R&D")]),
    ("", []),
])
def test_a_script_parses_into_its_commands(velto, setup, standin, script, tokens):
    commands = setup.get_commands(script)
    assert type(commands).__name__ == "_ArrayWrapper_A66CF538" and len(commands) == len(tokens)
    kind = velto.HeaderFooterCommandType
    got = [(c.type, c.text, c.font) for c in commands]
    assert got == [(kind[name], text, None) for name, text in tokens]
    assert all(type(c) is velto.HeaderFooterCommand and type(c.type) is kind for c in commands)
    steady(standin, lambda: [c.text for c in setup.get_commands(script)])


def test_commands_of_no_script_are_none_and_a_font_code_is_refused(velto, setup):
    assert setup.get_commands(None) is None
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        setup.get_commands('&"Arial,Bold"&12 title')
    token = setup.get_commands("&N")[0]
    assert token.type is velto.HeaderFooterCommandType.PAGECOUNT and token.type == 2
    assert token.get_type() != velto.HeaderFooterCommandType._type_of()
    for name in ("type", "font", "text"):
        with pytest.raises(AttributeError):
            setattr(token, name, None)


@pytest.mark.parametrize("args, kwargs, entry, shown", [
    ((True, 0), {}, "call_000_GetPicture", ["True", "0"]),
    ((), {"is_header": False, "section": 2}, "call_000_GetPicture", ["False", "2"]),
    ((False, True, True, 0), {}, "call_001_GetPicture", ["False", "True", "True", "0"]),
    ((), {"is_first": True, "is_even": False, "is_header": True, "section": 1}, "call_001_GetPicture",
     ["True", "False", "True", "1"]),
])
def test_get_picture_picks_its_form_by_its_arguments(setup, calls, args, kwargs, entry, shown):
    assert setup.get_picture(*args, **kwargs) is None  # no picture put there yet
    assert calls(*OWNERS) == [("PageSetup", entry, shown)]


@pytest.mark.parametrize("args, messages", [
    ((1, 0), ["can't build bool from 'int'"] * 2),
    ((True,), ["function missing required argument 'section' (pos 2)",
               "function missing required argument 'is_even' (pos 2)"]),
])
def test_get_picture_that_fits_no_form_lists_both(setup, calls, args, messages):
    with pytest.raises(TypeError) as refused:
        setup.get_picture(*args)
    assert refused.value.args == (messages,)
    assert calls(*OWNERS) == []


def test_a_net_failure_of_the_first_picture_form_is_final(delegates, setup, standin, calls):
    standin.raise_next(delegates["PageSetup"] + ".call_000_GetPicture", "System.InvalidOperationException", "busy")
    with pytest.raises(RuntimeError, match="busy"):
        setup.get_picture(True, 0)
    assert [c[1] for c in calls(*OWNERS)] == ["call_000_GetPicture"]


def test_a_picture_put_into_a_section_is_the_one_read_from_it(velto, setup, standin):
    put = setup.set_header_picture(0, b"\x89PNG")
    assert type(put) is velto.drawing.Picture and put.data == bytearray(b"\x89PNG")
    read = setup.get_picture(True, 0)
    assert read == put and read.data == bytearray(b"\x89PNG") and setup.get_picture(False, 0) is None
    assert setup.set_footer_picture(2, memoryview(b"GIF")).data == bytearray(b"GIF")
    assert setup.get_picture(False, False, False, 2).data == bytearray(b"GIF")
    setup.set_picture(True, False, True, 1, b"first")
    assert setup.get_picture(True, False, True, 1).data == bytearray(b"first") and setup.get_picture(True, 1) is None
    assert setup.set_picture(True, False, True, 1, None) is None
    assert setup.get_picture(True, False, True, 1) is None
    with pytest.raises(TypeError, match=r"can't build byte\[\] from 'str'"):
        setup.set_header_picture(0, "png")
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        setup.set_picture(False, False, True, 3, b"x")
    setup.clear_header_footer()
    assert setup.get_picture(True, 0) is None and setup.get_picture(False, 2) is None

    def road():
        setup.set_header_picture(1, b"again")
        assert setup.get_picture(True, 1).data == bytearray(b"again")
    steady(standin, road)


def test_page_setup_casts_and_releases_its_handles(velto, sheet, setup, standin):
    with pytest.raises(TypeError, match="type has no available constructor"):
        velto.PageSetup()
    cast = velto.PageSetup._cast_as(setup)
    assert cast.status != 0 and type(cast.value) is velto.PageSetup and cast.value == setup
    assert velto.PageSetup._is_assignable(setup) and not velto.PageSetup._is_assignable(sheet)
    assert not velto.PageSetup._is_assignable(None) and velto.PageSetup._cast_as(None).status == 0
    assert setup._cast_from(sheet).status == 0

    def road():
        page = sheet.page_setup
        page.zoom, page.paper_size = 80, velto.PaperSizeType.PAPER_B3
        page.set_header(1, "&P")
        assert (page.zoom, page.paper_size, page.get_header(1)) == (80, velto.PaperSizeType.PAPER_B3, "&P")
        assert page.ods_page_background is not None and velto.PageSetup._cast_as(page).value == page
    steady(standin, road)


def test_the_other_users_of_the_page_enumerations_take_only_their_members(velto, sheet, tmp_path):
    sheet.charts.add(velto.charts.ChartType.PIE, 0, 0, 2, 2)
    chart = sheet.charts.get(0)
    chart.print_size = velto.PrintSizeType.FIT
    assert chart.print_size is velto.PrintSizeType.FIT and chart.page_setup == chart.page_setup
    with pytest.raises(TypeError, match="can't build PrintSizeType value from 'PaperSizeType'"):
        chart.print_size = velto.PaperSizeType.CUSTOM
    with pytest.raises(TypeError) as refused:
        chart.to_pdf(str(tmp_path / "c.pdf"), 1.0, 1.0, 0, velto.PageLayoutAlignmentType.TOP)
    assert "can't build PageLayoutAlignmentType value from 'int'" in refused.value.args[0]


# ---- page breaks -----------------------------------------------------------------------------
H, V = "horizontal_page_breaks", "vertical_page_breaks"


@pytest.mark.parametrize("which, args, kwargs, entry, bounds", [
    (H, (5,), {}, "call_001_Add", (5, 0, LAST_COLUMN)),
    (H, (), {"row": 4}, "call_001_Add", (4, 0, LAST_COLUMN)),
    (H, (1, 2), {}, "call_002_Add", (1, 2, LAST_COLUMN)),
    (H, (), {"row": 1, "column": 2}, "call_002_Add", (1, 2, LAST_COLUMN)),
    (H, (1, 2, 3), {}, "call_000_Add", (1, 2, 3)),
    (H, ("B3",), {}, "call_003_Add", (2, 1, LAST_COLUMN)),
    (H, (), {"cell_name": "C1"}, "call_003_Add", (0, 2, LAST_COLUMN)),
    (V, (7,), {}, "call_001_Add", (7, 0, LAST_ROW)),
    (V, (), {"column": 7}, "call_001_Add", (7, 0, LAST_ROW)),
    (V, (1, 2), {}, "call_002_Add", (2, 1, LAST_ROW)),
    (V, (1, 2, 3), {}, "call_000_Add", (3, 1, 2)),
    (V, (), {"start_row": 1, "end_row": 2, "column": 3}, "call_000_Add", (3, 1, 2)),
    (V, ("B3",), {}, "call_003_Add", (1, 2, LAST_ROW)),
])
def test_add_picks_its_form_and_puts_a_break_with_its_bounds(velto, sheet, calls, which, args, kwargs, entry, bounds):
    breaks = getattr(sheet, which)
    assert breaks.add(*args, **kwargs) == 0
    with pytest.raises(RuntimeError, match="the key of an element is unique in it"):
        breaks.add(*args, **kwargs)  # a line keeps one break
    owner = "HorizontalPageBreakCollection" if which == H else "VerticalPageBreakCollection"
    shown = [a if isinstance(a, int) else repr(a) for a in list(args) + list(kwargs.values())]
    assert calls(*OWNERS) == [(owner, entry, [str(a) for a in shown])] * 2
    assert len(getattr(sheet, which)) == 1
    added = getattr(sheet, which)[0]  # the sheet keeps it, whichever collection object asks
    names = ("row", "start_column", "end_column") if which == H else ("column", "start_row", "end_row")
    assert type(added) is (velto.HorizontalPageBreak if which == H else velto.VerticalPageBreak)
    assert tuple(getattr(added, n) for n in names) == bounds


# The print ranges and the breaks name places on the sheet: they move with
# its cells whenever formulas do, and a break goes with its line.
@pytest.mark.parametrize("edit, expected", [
    (lambda s: s.vevad.insert_rows(0, 2), ("Sheet1!$A$7:$C$12", "$3:$4", "$A:$B", [9, 5], [4])),
    (lambda s: s.vevad.delete_rows(3, 1), ("Sheet1!$A$4:$C$9", "$1:$2", "$A:$B", [6], [4])),
    (lambda s: s.vevad.insert_columns(0, 1), ("Sheet1!$B$5:$D$10", "$1:$2", "$B:$C", [7, 3], [5])),
    (lambda s: s.vevad.delete_column(4), ("Sheet1!$A$5:$C$10", "$1:$2", "$A:$B", [7, 3], [])),
    (lambda s: s.vevad.insert_rows(0, 2, False), ("Sheet1!$A$5:$C$10", "$1:$2", "$A:$B", [7, 3], [4])),
    (lambda s: setattr(s, "name", "Data"), ("Data!$A$5:$C$10", "$1:$2", "$A:$B", [7, 3], [4])),
], ids=["insert rows", "delete a break's row", "insert a column", "delete a break's column", "rows without update",
        "rename"])
def test_print_ranges_and_breaks_move_with_the_cells(sheet, edit, expected):
    setup = sheet.page_setup
    setup.print_area = "Sheet1!$A$5:$C$10"
    setup.print_title_rows = "$1:$2"
    setup.print_title_columns = "$A:$B"
    sheet.horizontal_page_breaks.add(7)
    sheet.horizontal_page_breaks.add(3)
    sheet.vertical_page_breaks.add(4)
    edit(sheet)
    assert (setup.print_area, setup.print_title_rows, setup.print_title_columns,
            [b.row for b in sheet.horizontal_page_breaks], [b.column for b in sheet.vertical_page_breaks]) == expected


@pytest.mark.parametrize("which, args, kwargs", [
    (H, (True,), {}), (V, (True,), {}), (V, (), {"row": 4}), (H, (), {"column": 4}), (H, (1.0,), {}),
])
def test_add_that_fits_no_form_lists_all_four(sheet, calls, which, args, kwargs):
    breaks = getattr(sheet, which)
    with pytest.raises(TypeError) as refused:
        breaks.add(*args, **kwargs)
    messages = refused.value.args[0]
    assert len(messages) == 4 and all(type(m) is str for m in messages)
    if args and args[0] is True:
        assert messages[1] == "integer argument expected, got 'bool'" and messages[3] == "can't build String from 'bool'"
    assert calls(*OWNERS) == [] and len(breaks) == 0


@pytest.mark.parametrize("args, exception", [
    ((None,), "ArgumentNullException"),  # the int forms refuse None: it reaches the cell-name form
    (("B0",), "ArgumentException"),
    ((-1,), "ArgumentOutOfRangeException"),
    ((1, 5, 2), "ArgumentOutOfRangeException"),
    ((0, 0, LAST_COLUMN + 1), "ArgumentOutOfRangeException"),
])
def test_add_that_net_refuses_adds_nothing(sheet, calls, args, exception):
    breaks = sheet.horizontal_page_breaks
    with pytest.raises(RuntimeError, match=exception):
        breaks.add(*args)
    assert len(calls(*OWNERS)) == 1 and len(breaks) == 0


def test_searches_and_copies_call_their_forms(velto, sheet, calls):
    breaks = sheet.horizontal_page_breaks
    breaks.add(1)
    breaks.add(4)
    first, second = breaks[0], breaks[1]
    calls(*OWNERS)
    # The lists search and copy the breaks they hold, each by its identity.
    assert breaks.index_of(second, 0) == 1 and breaks.index_of(first, 1, 1) == -1
    assert [breaks.last_index_of(*a) for a in ((first,), (second, 1), (second, 0, 1))] == [0, 1, -1]
    out = [None] * 3
    breaks.copy_to(out)
    assert [b.row for b in out[:2]] == [1, 4] and out[2] is None
    breaks.copy_to(1, out, 0, 1)
    assert out[0].row == 4
    # A break has no order of its own: as with .NET's default comparer a
    # binary search finds a break by its reference and puts null first, and
    # one that compares two breaks fails.
    assert (breaks.binary_search(item=first), breaks.binary_search(None)) == (0, -1)
    with pytest.raises(RuntimeError, match=r"InvalidOperationException\): Failed to compare two elements"):
        breaks.binary_search(second)
    assert [c[1] for c in calls(*OWNERS)] == ["call_000_IndexOf", "call_001_IndexOf", "call_000_LastIndexOf",
                                       "call_001_LastIndexOf", "call_002_LastIndexOf", "call_000_CopyTo",
                                       "call_001_CopyTo"] + ["call_000_BinarySearch"] * 3
    with pytest.raises(TypeError) as refused:
        breaks.index_of(first)
    assert len(refused.value.args[0]) == 2
    sheet.vertical_page_breaks.add(3)
    with pytest.raises(TypeError, match="can't build HorizontalPageBreak value from 'zorvex.velto.VerticalPageBreak'"):
        breaks.binary_search(sheet.vertical_page_breaks[0])
    assert calls(*OWNERS) == [("VerticalPageBreakCollection", "call_001_Add", ["3"])]


@pytest.mark.parametrize("value, error, message", [
    (2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    (1.0, TypeError, "integer argument expected, got 'float'"),
    (None, TypeError, "integer argument expected, got 'NoneType'"),
])
def test_capacity_keeps_an_int_and_refuses_others(sheet, calls, value, error, message):
    breaks = sheet.vertical_page_breaks
    breaks.capacity = 8
    with pytest.raises(error, match=message):
        breaks.capacity = value
    assert sheet.vertical_page_breaks.capacity == 8
    assert [c[1] for c in calls(*OWNERS)] == ["set_Capacity", "get_Capacity"]


def test_a_break_collection_is_a_python_list_of_its_breaks(velto, sheet, standin):
    breaks = sheet.horizontal_page_breaks
    for row in (3, 1, 2):
        breaks.add(row)
    assert len(breaks) == 3 and breaks.length == 3 and breaks[-1].row == 2
    part = breaks[0:2]
    assert type(part) is list and [b.row for b in part] == [3, 1]
    assert [b.row for b in breaks] == [3, 1, 2] and breaks[0] in breaks
    with pytest.raises(TypeError, match="can't build HorizontalPageBreak value from 'str'"):
        "A1" in breaks
    with pytest.raises(IndexError):
        breaks[3]
    del breaks[0]
    assert [b.row for b in sheet.horizontal_page_breaks] == [1, 2]
    assert breaks.pop().row == 2 and len(breaks) == 1
    breaks.clear()
    assert len(sheet.horizontal_page_breaks) == 0

    def road():
        sheet.horizontal_page_breaks.add("A5")
        assert [b.row for b in sheet.horizontal_page_breaks][-1] == 4
        sheet.horizontal_page_breaks.pop()
    steady(standin, road)


@pytest.mark.parametrize("type_name, call", [
    ("PageSetup", lambda o: o.set_header(0, "x")),
    ("PageSetup", lambda o: o.get_commands("&P")),
    ("PageSetup", lambda o: o.set_picture(True, False, True, 0, b"x")),
    ("PageSetup", lambda o: o.get_picture(True, 0)),
    ("PageSetup", lambda o: o.clear_header_footer()),
    ("PageSetup", lambda o: o.custom_paper_size(1.0, 1.0)),
    ("HorizontalPageBreakCollection", lambda o: o.add(1)),
    ("VerticalPageBreakCollection", lambda o: o.add("A1")),
])
def test_an_object_that_holds_no_net_object_gets_nets_null_reference_error(velto, standin, type_name, call):
    cls = getattr(velto, type_name)
    empty = cls.__new__(cls)
    handles = HandleCount(standin)
    with pytest.raises(RuntimeError, match="NullReferenceException"):
        call(empty)
    assert handles.made == 0


# ---- validity --------------------------------------------------------------------------------
BROKEN = """
import zorvex.velto as v
sheet = v.Workbook().worksheets.get(0)
for name in ("horizontal_page_breaks", "vertical_page_breaks", "page_setup"):
    try:
        getattr(sheet, name)
        print(name, "ok")
    except TypeError as error:
        print(name, str(error), "|", str(error.__cause__))
print("break", v.HorizontalPageBreak._type_of() is not None)
"""


@pytest.mark.parametrize("hidden, broken, chained", [
    ("Zorvex.Skeinor.Generic.SiApiCntCollection_5189FE62.Clear", "horizontal_page_breaks", True),
    ("Zorvex.Skeinor.Generic.SiApiCntList_659FB64B.Sort", "vertical_page_breaks", True),
    ("PageSetup.btp_IsAssignable", "page_setup", False),
])
def test_a_missing_entry_point_breaks_only_its_type(delegates, run, standin, hidden, broken, chained):
    hidden = delegates.entry(hidden)
    result = run(BROKEN, env=standin.startup_env(hide={hidden: None}))
    lines = dict(line.split(" ", 1) for line in result.lines)
    member = hidden.rpartition(".")[2]
    for name in ("horizontal_page_breaks", "vertical_page_breaks", "page_setup"):
        if name != broken:
            assert lines[name] == "ok", result
    text = lines[broken]
    if chained:
        assert text.startswith("one or more refereced type is not initialized |"), result
        assert "Method '%s' not found" % member in text.split("|")[1]
    else:
        assert text.startswith("While initializing the host for the '%s (Assembly=" % delegates["PageSetup"]), result
        assert "Method 'btp_IsAssignable' not found" in text.split("|")[0]
    assert lines["break"] == "True"
