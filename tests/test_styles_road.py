"""Formatting through the module against the stand-in: a style given to a
cell and read back, the colour and border overloads, the by-reference lists
of the gradient reader, signed ARGB words and the enumerations."""
import re
import sys

import pytest
from support.handles import HandleCount

from support.refused import refusal, through_refusal



@pytest.fixture
def pc():
    import zorvex.pycanvas

    return zorvex.pycanvas


@pytest.fixture
def cell(velto):
    return velto.Workbook().worksheets.get(0).vevad.get("B2")


# ---- the main road: a cell's style -------------------------------------------------------
def test_a_cell_keeps_a_copy_of_the_style_it_is_given(velto, standin, pc, cell):
    before = HandleCount(standin)
    style = cell.get_style()
    font = style.font
    font.name, font.size, font.is_bold, font.color = "Arial", 14, True, pc.Color(0xFF102030)
    style.custom = "0.00%"
    style.background_argb_color = -16777216
    style.horizontal_alignment = velto.TextAlignmentType.CENTER
    style.borders.get(velto.BorderType.TOP_BORDER).line_style = velto.CellBorderType.THICK
    assert cell.get_style().font.name == "Sans"  # the workbook's default, not the cell's until it is set
    cell.set_style(style)
    style.font.name = "changed later"

    back = cell.get_style()
    assert (back.font.name, back.font.size, back.font.is_bold, back.font.color.argb) == ("Arial", 14, True, 0xFF102030)
    assert (back.custom, back.background_argb_color) == ("0.00%", -16777216)
    assert back.horizontal_alignment is velto.TextAlignmentType.CENTER
    borders = back.borders
    assert borders.get(velto.BorderType.TOP_BORDER).line_style is velto.CellBorderType.THICK
    assert borders.get(velto.BorderType.LEFT_BORDER).line_style is velto.CellBorderType.NONE
    other = cell.worksheet.vevad.get("B3").get_style()
    assert other.font.name == "Sans" and other.custom is None  # the workbook's default
    del style, font, back, borders, other
    assert before.made == 0


def test_set_style_refuses_what_is_no_style(velto, cell):
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        cell.set_style(None)
    with pytest.raises(TypeError, match="can't build Style value from 'zorvex.velto.Font'"):
        cell.set_style(velto.Style().font)


# ---- set_border: two colour converters in trial order -------------------------------------
def test_set_border_picks_the_overload_by_the_colour_kind(velto, pc, calls):
    style, colour = velto.Style(), velto.Workbook().create_vevad_color()
    top, thin = velto.BorderType.TOP_BORDER, velto.CellBorderType.THIN
    assert through_refusal(style.set_border, top, thin, pc.Color(0xFF0000FF)) in (False, None)
    assert through_refusal(style.set_border, border_type=top | velto.BorderType.LEFT_BORDER, border_style=thin,
                           border_color=colour) in (False, None)
    assert through_refusal(style.set_border, top, thin, None) in (False, None)  # the colour converter refuses None, the handle one takes it
    assert [(m, a[:2]) for m, a in calls.of("Style") if m.endswith("SetBorder")] == [
        ("call_000_SetBorder", ["4", "1"]), ("call_001_SetBorder", ["5", "1"]), ("call_001_SetBorder", ["4", "1"])]


@pytest.mark.parametrize("args, messages", [
    (lambda v: (v.BorderType.TOP_BORDER, v.CellBorderType.THIN, "red"),
     ["can't build Color value from 'str'", "can't build VevadColor value from 'str'"]),
    (lambda v: (4, v.CellBorderType.THIN, None),
     ["can't build BorderType value from 'int'", "can't build BorderType value from 'int'"]),
])
def test_set_border_refused_by_both_raises_both_messages_in_trial_order(velto, calls, args, messages):
    with pytest.raises(TypeError) as caught:
        velto.Style().set_border(*args(velto))
    assert caught.value.args == (messages,)
    assert [m for m, _ in calls.of("Style") if m.endswith("SetBorder")] == []


def test_a_dotnet_error_in_the_first_overload_ends_the_group(velto, standin, delegates, pc, calls):
    style = velto.Style()
    standin.raise_next(delegates.entry("Style.call_000_SetBorder"), "System.ArgumentException", "no such border")
    with pytest.raises(RuntimeError, match="no such border"):
        style.set_border(velto.BorderType.TOP_BORDER, velto.CellBorderType.THIN, pc.Color(1))
    assert [m for m, _ in calls.of("Style") if m.endswith("SetBorder")] == ["call_000_SetBorder"]


# ---- get_two_color_gradient: four by-reference lists ------------------------------------------
class ListSubclass(list):
    pass


@pytest.mark.parametrize("make, expected", [
    # Empty lists: zero inputs, and the stand-in answers them changed.
    (lambda pc, G: ([], [], [], []), lambda pc, G: (0, 0, G.DIAGONAL_UP, 1)),
    # Element 0 is the input and is replaced; the colours come back swapped.
    (lambda pc, G: ([pc.Color(7)], [pc.Color(9)], [G.FROM_CENTER], [5]), lambda pc, G: (9, 7, G.FROM_CORNER, 6)),
    # None is as good as an empty list.
    (lambda pc, G: ([None], [None], [None], [None]), lambda pc, G: (0, 0, G.DIAGONAL_UP, 1)),
    # Only element 0 is read and replaced.
    (lambda pc, G: ([pc.Color(3), "x", "y"], [], [], [2, "z"]), lambda pc, G: (0, 3, G.DIAGONAL_UP, 3)),
])
def test_gradient_lists_carry_values_both_ways(velto, pc, make, expected):
    from zorvex.velto.drawing import GradientStyleType as G
    lists = make(pc, G)
    tails = [list(x[1:]) for x in lists]
    assert velto.Style().get_two_color_gradient(*lists) is None
    c1, c2, kind, variant = expected(pc, G)
    assert (lists[0][0].argb, lists[1][0].argb, lists[2][0], lists[3][0]) == (c1, c2, kind, variant)
    assert [list(x[1:]) for x in lists] == tails


@pytest.mark.parametrize("bad", [(), ListSubclass(), ("x",)])
def test_gradient_lists_must_be_exact_lists(velto, bad):
    name = type(bad).__name__
    others = [[], [], []]
    with pytest.raises(TypeError, match=r"argument should be empty list or list contains default value, not '%s'" % name):
        velto.Style().get_two_color_gradient(*others[:1], bad, *others[1:])
    assert others == [[], [], []]


def test_a_refused_input_leaves_every_list_untouched(velto, pc):
    lists = [[pc.Color(1)], [], [2], []]  # 2 is no GradientStyleType
    with pytest.raises(TypeError, match="can't build GradientStyleType value from 'int'"):
        velto.Style().get_two_color_gradient(*lists)
    assert [len(x) for x in lists] == [1, 0, 1, 0] and lists[2] == [2]


def test_the_stored_gradient_comes_back_and_references_balance(velto, pc):
    from zorvex.velto.drawing import GradientStyleType as G
    style = velto.Style()
    style.set_two_color_gradient(pc.Color(0xFF000001), pc.Color(0xFF000002), G.VERTICAL, -3)
    lists = [[], [], [G.HORIZONTAL], [7]]
    style.get_two_color_gradient(*lists)
    before = [sys.getrefcount(G.HORIZONTAL), sys.getrefcount(G.VERTICAL)]
    for _ in range(5):
        style.get_two_color_gradient(*lists)
    assert (lists[0][0].argb, lists[1][0].argb, lists[2][0], lists[3][0]) == (0xFF000001, 0xFF000002, G.VERTICAL, -3)
    assert style.is_gradient is True
    assert [sys.getrefcount(G.HORIZONTAL), sys.getrefcount(G.VERTICAL)] == before


# ---- signed ARGB words ---------------------------------------------------------------
@pytest.mark.parametrize("owner, prop", [
    (lambda v: v.Style(), "background_argb_color"), (lambda v: v.Style(), "foreground_argb_color"),
    (lambda v: v.Style().font, "argb_color"), (lambda v: v.Style().borders.get(v.BorderType.TOP_BORDER), "argb_color"),
    (lambda v: v.Workbook().create_vevad_color(), "argb"),
])
def test_argb_words_are_signed_32_bits(velto, owner, prop):
    target = owner(velto)
    setattr(target, prop, -16777216)
    assert getattr(target, prop) == -16777216
    with pytest.raises(OverflowError):
        setattr(target, prop, 0xFF000000)
    with pytest.raises(TypeError, match="integer argument expected, got 'bool'"):
        setattr(target, prop, True)
    assert getattr(target, prop) == -16777216


# ---- enumerations ------------------------------------------------------------------------
# Each enumeration with a property that reads it back and a handle-free way
# to hand it to .NET.
ENUM_PROPERTIES = {
    "BackgroundType": (lambda v: v.Style(), "pattern", "Pattern"),
    "CellBorderType": (lambda v: v.Style().borders, "diagonal_style", "DiagonalStyle"),
    "ColorType": (lambda v: v.Workbook().create_vevad_color(), "type", "Type"),  # read only
    "ThemeColorType": (lambda v: v.ThemeColor(v.ThemeColorType.ACCENT1, 0.5), "color_type", "ColorType"),
    "TextAlignmentType": (lambda v: v.Style(), "vertical_alignment", "VerticalAlignment"),
    "TextDirectionType": (lambda v: v.Style(), "text_direction", "TextDirection"),
    "FontUnderlineType": (lambda v: v.Style().font, "underline", "Underline"),
    "TextCapsType": (lambda v: v.Style().font, "caps_type", "CapsType"),
    "TextStrikeType": (lambda v: v.Style().font, "strike_type", "StrikeType"),
    "FontSchemeType": (lambda v: v.Style().font, "scheme_type", "SchemeType"),
    "CalcModeType": (lambda v: v.Workbook().settings.formula_settings, "calculation_mode", "CalculationMode"),
    "CalculationPrecisionStrategy": (lambda v: v.CalculationOptions(), "precision_strategy", "PrecisionStrategy"),
}
# The arguments-only ones: a call that takes the enumeration.
ENUM_ARGUMENTS = {
    "BorderType": lambda v, x: v.Style().borders.get(x),
    "StyleModifyFlag": lambda v, x: through_refusal(v.Style().is_modified, x),
    "ConsolidationFunction": lambda v, x: through_refusal(v.GlobalizationSettings().get_total_name, x),
    "NameScopeType": lambda v, x: through_refusal(v.Workbook().worksheets.names.filter, x, 0),
}


def hand_over(velto, name, value):
    if name in ENUM_ARGUMENTS:
        return ENUM_ARGUMENTS[name](velto, value)
    make, prop, _ = ENUM_PROPERTIES[name]
    target = make(velto)
    setattr(target, prop, value)
    return getattr(target, prop)


@pytest.mark.parametrize("name", sorted(set(ENUM_PROPERTIES) - {"ColorType"} | set(ENUM_ARGUMENTS)))
def test_every_enumeration_takes_only_its_members(velto, name):
    cls = getattr(velto, name)
    other = velto.SaveFormat.CSV
    first = list(cls.__members__.values())[0]
    for wrong in (int(first), True, other):
        with pytest.raises(TypeError, match="can't build %s value from '%s'" % (name, type(wrong).__name__)):
            hand_over(velto, name, wrong)
    result = hand_over(velto, name, first)
    if name in ENUM_PROPERTIES:
        assert result is first


@pytest.mark.parametrize("name", sorted(ENUM_PROPERTIES))
def test_a_value_that_is_no_member_fails_with_the_class_s_error(velto, standin, probe, name):
    make, prop, dotnet = ENUM_PROPERTIES[name]
    target = make(velto)
    cls = getattr(velto, name)
    stray = max(int(m) for m in cls) + 1000
    assert standin.set_int_property(probe.refobj_handle(target)[1], dotnet, stray)
    before = sys.getrefcount(cls)
    for _ in range(3):
        with pytest.raises(ValueError):
            getattr(target, prop)
    assert sys.getrefcount(cls) == before


@pytest.mark.parametrize("value, sent", [
    (lambda B: B.TOP_BORDER, 4),
    (lambda B: B.TOP_BORDER | B.BOTTOM_BORDER, 12),
    # ~ is the complement within the members' bits on every interpreter.
    (lambda B: ~B.TOP_BORDER, 0xFB),
    (lambda B: ~(B.LEFT_BORDER | B.VERTICAL), 0xBE),
])
def test_flag_values_reach_dotnet_as_the_union_of_their_bits(velto, calls, value, sent):
    borders = velto.Style().borders
    calls.of("Style")
    borders.get(value(velto.BorderType))
    log = [a for m, a in calls.of("BorderCollection") if m == "call_000_Get"]
    assert log == [[str(sent)]]


def test_flag_values_beyond_32_bits_overflow_instead_of_losing_bits(velto):
    too_wide = velto.StyleModifyFlag(velto.StyleModifyFlag.FONT_SIZE | (1 << 40))
    with pytest.raises(OverflowError, match=r"^value '%d' is out of the INT32 range$" % int(too_wide)):
        velto.Style().is_modified(too_wide)
    assert through_refusal(velto.Style().is_modified, velto.StyleModifyFlag.ALL) in (False, None)


# ---- each type as a user meets it: values of every kind, constructors, casts -------------
def font(v):
    return v.Style().font


ROUND_TRIPS = [
    (font, "script_offset", 1.5), (font, "double_size", 11.5), (font, "size", 11), (font, "is_italic", True),
    (font, "name", "Sch\u00f6n \u2713 \U0001F600"), (font, "name", None),
    (font, "strike_type", "TextStrikeType.NONE"), (font, "theme_color", "theme"), (font, "color", "colour"),
    (lambda v: v.Workbook().create_vevad_color(), "transparency", 0.25),
    (lambda v: v.Workbook().create_vevad_color(), "is_shape_color", True),
    (lambda v: v.Workbook().create_vevad_color(), "color_index", -3),
    (lambda v: v.Workbook().create_vevad_color(), "theme_color", None),
    (lambda v: v.Style().borders.get(v.BorderType.DIAGONAL_UP), "color", "colour"),
    (lambda v: v.Style().borders, "diagonal_color", "colour"),
    (lambda v: v.Style(), "foreground_theme_color", "theme"),
    (lambda v: v.Style(), "is_locked", True), (lambda v: v.Style(), "rotation_angle", -90),
    (lambda v: v.ThemeColor(v.ThemeColorType.TEXT1, 0.0), "tint", -0.5),
    (lambda v: v.Workbook().settings.default_style_settings, "font_size", 11.0),
    (lambda v: v.Workbook().settings.default_style_settings, "font_name", "Calibri"),
    (lambda v: v.Workbook().settings.default_style_settings, "horizontal_alignment", "TextAlignmentType.LEFT"),
    (lambda v: v.StyleFlag(), "font_bold", True), (lambda v: v.StyleFlag(), "quote_prefix", True),
    (lambda v: v.Workbook().worksheets.dxfs, "capacity", 7),
    (lambda v: v.FormulaParseOptions(), "r1c1_style", True),
    (lambda v: v.FormulaParseOptions(), "custom_function_definition", "definition"),
    (lambda v: v.Workbook().settings.formula_settings, "max_change", 0.001),
    (lambda v: v.Workbook().settings.formula_settings, "calculation_id", "191029"),
    (lambda v: v.Workbook().settings.formula_settings, "max_iteration", 100),
]


def value_for(v, pc, token):
    if token == "theme":
        return v.ThemeColor(v.ThemeColorType.ACCENT2, 0.25)
    if token == "colour":
        return pc.Color(0x80FF00FF)
    if token == "definition":
        return v.CustomFunctionDefinition()
    if isinstance(token, str) and token.split(".")[0] in ("TextStrikeType", "TextAlignmentType"):
        enum_name, member = token.split(".")
        return getattr(getattr(v, enum_name), member)
    return token


@pytest.mark.parametrize("make, prop, token", ROUND_TRIPS)
def test_values_of_every_kind_round_trip(velto, standin, pc, make, prop, token):
    before = HandleCount(standin)
    target, value = make(velto), value_for(velto, pc, token)
    setattr(target, prop, value)
    back = getattr(target, prop)
    if token == "colour":
        assert (type(back), back.argb) == (pc.Color, 0x80FF00FF)
    elif token in ("theme", "definition"):
        assert back == value and back is not value and type(back) is type(value)
    else:
        assert back == value and type(back) is type(value)
    del target, value, back
    assert before.made == 0


@pytest.mark.parametrize("call, message", [
    (lambda v: v.Font(), "type has no available constructor"),
    (lambda v: v.Border(), "type has no available constructor"),
    (lambda v: v.DxfCollection(), "type has no available constructor"),
    (lambda v: v.Style(1), None),
    (lambda v: v.StyleFlag(all=True), None),
    (lambda v: v.ThemeColor(v.ThemeColorType.TEXT1, 1), "numeric argument expected, got 'int'"),
    (lambda v: v.FontSetting(0, 5), None),
    (lambda v: v.FontSetting(0, 5, v.Workbook()), "can't build WorksheetCollection value from 'zorvex.velto.Workbook'"),
])
def test_constructors_refuse_what_they_cannot_take(velto, standin, call, message):
    before = HandleCount(standin)
    with pytest.raises(TypeError) as caught:
        call(velto)
    if message:
        assert str(caught.value) == message
    assert before.made == 0


def test_constructors_with_arguments_pass_them_on(velto, standin, pc):
    from zorvex.velto.drawing import GradientStyleType as G
    standin.clear_log()
    gradient = velto.TwoColorGradient(pc.Color(0xFF000001), pc.Color(0xFF000002), G.FROM_CORNER, -1)
    run = velto.FontSetting(start_index=0, length=5, sheets=velto.Workbook().worksheets)
    theme = velto.ThemeColor(tint=0.5, type=velto.ThemeColorType.ACCENT6)
    log = {m.rsplit(".", 1)[1]: a for m, a in standin.call_log()}
    assert log["ctor_000_TwoColorGradient"] == ["#FF000001", "#FF000002", "3", "-1"]
    assert log["ctor_000_FontSetting"][:2] == ["0", "5"] and log["ctor_000_ThemeColor"] == ["9", "0.5"]
    assert (type(run.font), run.start_index, type(gradient), type(theme)) == (velto.Font, 0, velto.TwoColorGradient,
                                                                              velto.ThemeColor)


def test_a_failing_constructor_leaves_no_handle(velto, standin, delegates):
    before = HandleCount(standin)
    standin.raise_next(delegates.entry("ThemeColor.ctor_000_ThemeColor"), "System.ArgumentException", "no such slot")
    with pytest.raises(RuntimeError, match="no such slot"):
        velto.ThemeColor(velto.ThemeColorType.TEXT1, 0.0)
    assert before.made == 0


def test_results_come_back_as_the_declared_class_and_cast_to_the_real_one(velto):
    wb = velto.Workbook()
    wb.interrupt_monitor = velto.ThreadInterruptMonitor(True)
    declared = wb.interrupt_monitor
    assert type(declared) is velto.AbstractInterruptMonitor
    assert velto.ThreadInterruptMonitor._is_assignable(declared) is True
    cast = velto.ThreadInterruptMonitor._cast_to(declared)
    assert cast.status != 0 and type(cast.value) is velto.ThreadInterruptMonitor and cast.value == declared
    assert velto.Style._cast_as(declared).value is None
    with pytest.raises(RuntimeError, match=refusal("VevadFactory.CreateStyle")):
        velto.VevadFactory().create_style()  # no workbook behind it to keep the style


# ---- the styles a workbook names, and what a number format shows ---------------------------
def test_a_workbook_finds_its_styles_by_name_and_none_for_another(velto):
    book = velto.Workbook()
    made = book.create_style()
    made.name = "Totals"
    found = book.get_named_style("Totals")
    assert found == made and found.name == "Totals"
    assert book.get_named_style("Normal") == book.default_style
    for name in ["totals ", "Nothing", ""]:
        assert book.get_named_style(name) is None, name
    made.name = "Sums"  # found by the name it carries now
    assert book.get_named_style("Totals") is None and book.get_named_style("Sums") == made


@pytest.mark.parametrize("spelling", ["Loud", "LOUD", "lOUD", "Äpfel", "ÄPFEL", "äpfel"])
def test_a_workbook_finds_one_style_for_every_spelling_of_its_name(velto, spelling):
    book = velto.Workbook()
    made = book.create_style()
    made.name = "Loud" if spelling.lower() == "loud" else "Äpfel"
    assert book.get_named_style(spelling) == made
    assert book.get_named_style(spelling.swapcase()) == made
    assert book.get_named_style("NORMAL") == book.default_style


def _copied_in(velto, book, road):
    source = velto.Workbook()
    theirs = source.create_style()
    theirs.name, theirs.number = "LOUD", 4
    cell = source.worksheets[0].vevad.get("A1")
    cell.put_value(5)
    cell.set_style(theirs)
    road(source.worksheets[0], book.worksheets[0])


def _free_style(velto, name):
    style = velto.Style()
    style.name = name
    return style


def _default_renamed(book):
    book.default_style.name = "Base"
    book.get_named_style("Quiet").name = "Normal"


# Each road gives the workbook a second style of a name it has, in any case
# or alike: (what it does first, if anything, and the road).
STYLE_ROADS = {
    "made renamed": (None, lambda velto, book: setattr(book.get_named_style("Quiet"), "name", "LOUD")),
    "made renamed alike": (None, lambda velto, book: setattr(book.get_named_style("Quiet"), "name", "Loud")),
    "made renamed as the default": (None, lambda velto, book: setattr(book.get_named_style("Quiet"), "name", "normal")),
    "default renamed": (None, lambda velto, book: setattr(book.default_style, "name", "quiet")),
    "default set": (None, lambda velto, book: setattr(book, "default_style", _free_style(velto, "lOUD"))),
    "default set unnamed": (_default_renamed, lambda velto, book: setattr(book, "default_style", velto.Style())),
    "cell copied in": (None, lambda velto, book: _copied_in(
        velto, book, lambda src, dst: dst.vevad.get("A1").copy(src.vevad.get("A1")))),
    "range copied in": (None, lambda velto, book: _copied_in(
        velto, book, lambda src, dst: dst.vevad.create_range("A1:B1").copy(src.vevad.create_range("A1:B1")))),
    "rows copied in": (None, lambda velto, book: _copied_in(
        velto, book, lambda src, dst: dst.vevad.copy_rows(src.vevad, 0, 0, 1))),
    "sheet copied in": (None, lambda velto, book: _copied_in(velto, book, lambda src, dst: dst.copy(src))),
    "workbook combined": (None, lambda velto, book: _copied_in(
        velto, book, lambda src, dst: dst.workbook.combine(src.workbook))),
}


@pytest.mark.parametrize("prepare, road", STYLE_ROADS.values(), ids=STYLE_ROADS.keys())
def test_a_second_named_style_of_a_taken_name_is_refused_in_any_case(velto, prepare, road):
    book = velto.Workbook()
    styles = book.create_style(), book.create_style(), book.default_style
    styles[0].name, styles[0].number, styles[1].name = "Loud", 4, "Quiet"
    if prepare:
        prepare(book)
    shown = lambda: ([s.name for s in styles], book.default_style == styles[2],
                     [book.get_named_style(s.name.upper()) == s for s in styles], book.worksheets[0].vevad.get("A1").value)
    before = shown()
    with pytest.raises(RuntimeError, match="ArgumentException.*already holds a Zorvex.Velto.Style whose Name"):
        road(velto, book)
    assert shown() == before and before[1:] == (True, [True] * 3, None)
    styles[0].name = "LOUD"  # its own name, in another case
    assert book.get_named_style("loud") == styles[0]


def test_the_default_style_has_the_workbooks_default_font_until_set(velto):
    book = velto.Workbook()
    font = book.default_style.font
    assert (font.name, font.size, font.double_size) == ("Sans", 11, 11.0)
    font.name, font.size = "Serif", 14
    again = book.default_style.font
    assert (again.name, again.size) == ("Serif", 14)


def with_format(style, number, custom):
    """The style with that built-in number and, unless None, that custom format."""
    style.number = number
    if custom is not None:
        style.custom = custom
    return style


@pytest.mark.parametrize("number, custom, percent", [
    (0, None, False),
    (9, None, True),
    (10, None, True),
    (4, None, False),
    (0, "0.0%", True),
    (0, '0.0"%"', False),
    (0, "0\\%", False),
    (9, "0.00", False),  # a custom format wins over the number
])
def test_a_style_is_percent_by_its_number_format(velto, number, custom, percent):
    style = with_format(velto.Workbook().create_style(), number, custom)
    assert style.is_percent is percent


# ---- number formats: what a cell shows ----------------------------------------------------
@pytest.mark.parametrize("number, custom, value, shown, plain", [
    (4, None, 1234.5, "1,234.50", "1234.5"),
    (10, None, 0.1, "10.00%", "0.1"),
    (11, None, 1234.5, "1.23E+03", "1234.5"),
    (0, "#,##0.00", 1234.5, "1,234.50", "1234.5"),
    (0, '0.00;(0.00);"nil"', -2, "(2.00)", "-2"),
    (0, '0.00;(0.00);"nil"', 0, "nil", "0"),
    (14, None, 45000, "3/15/2023", "45000"),
    (0, "yyyy-mm-dd h:mm", __import__("datetime").datetime(2023, 3, 15, 18, 30), "2023-03-15 18:30",
     "2023-03-15 18:30:00"),
    (0, "[h]:mm", 1.25, "30:00", "1.25"),
    (9, "@", 7, "7", "7"),  # a custom format wins over the number
    (4, None, "text", "text", "text"),
])
def test_a_cell_shows_its_value_through_its_number_format(velto, cell, number, custom, value, shown, plain):
    style = with_format(cell.get_style(), number, custom)
    cell.set_style(style)
    cell.put_value(value)
    strategy = velto.CellValueFormatStrategy
    assert cell.string_value == cell.display_string_value == cell.get_string_value(strategy.CELL_STYLE) == shown
    assert cell.string_value_without_format == cell.get_string_value(strategy.NONE) == plain


def test_a_cell_without_a_style_shows_the_default_style_as_it_is_now(velto):
    book = velto.Workbook()
    cell, styled = book.worksheets[0].vevad.get("A1"), book.worksheets[0].vevad.get("A2")
    styled.set_style(with_format(book.create_style(), 0, "0.000"))
    for each in (cell, styled):
        each.put_value(1.5)
    default = book.default_style
    default.custom = "0.00"
    default.font.name = "Serif"
    assert (cell.string_value, cell.get_style().custom, cell.get_style().font.name) == ("1.50", "0.00", "Serif")
    assert (cell.number_category_type, styled.string_value) == (velto.NumberCategoryType.NUMBER, "1.500")
    default.custom = "yyyy-mm-dd"
    assert (cell.string_value, cell.number_category_type) == ("1900-01-01", velto.NumberCategoryType.DATE)
    assert cell.string_value_without_format == "1.5"


@pytest.mark.parametrize("number, custom, category", [
    (0, None, "GENERAL"), (0, "General", "GENERAL"), (49, None, "TEXT"), (0, "@", "TEXT"), (0, '"Name: "@', "TEXT"),
    (2, None, "NUMBER"), (0, "0.00", "NUMBER"), (7, None, "NUMBER"), (10, None, "NUMBER"),
    (0, '#,##0;[Red]-#,##0;"zero"', "NUMBER"), (14, None, "DATE"), (0, "yyyy-mm-dd", "DATE"),
    (22, None, "DATE"), (20, None, "TIME"), (0, "[h]:mm:ss", "TIME"), (0, "mm:ss.0", "TIME"),
    (12, None, "FRACTION"), (0, "# ??/??", "FRACTION"), (11, None, "SCIENTIFIC"), (0, "##0.0E+0", "SCIENTIFIC"),
    (14, "0.00", "NUMBER"),  # the custom code wins over the number
])
def test_a_cell_s_number_category_follows_its_number_format(velto, cell, number, custom, category):
    cell.set_style(with_format(cell.get_style(), number, custom))
    assert cell.number_category_type == getattr(velto.NumberCategoryType, category)


# A character that a format skips, pads with or repeats is a whole UTF-8
# character of one, two, three or four bytes.
@pytest.mark.parametrize("code, shown", [
    ("_é0", " 5"), ("_€0_€", " 5 "), ("_😀0", " 5"), ("*é0", "5"), ("0*€", "5"), ("\\é0", "é5"), ('\\😀0\\€', "😀5€"),
    ("0.0_é;(0.0)_é", "5.0 "), ('"ü"0_ä', "ü5 "),
])
def test_a_number_format_steps_over_whole_characters(cell, code, shown):
    cell.set_style(with_format(cell.get_style(), 0, code))
    cell.put_value(5)
    assert cell.string_value == shown and "\ufffd" not in cell.string_value


@pytest.mark.parametrize("number, custom, named", [(27, None, "27"), (0, "# ?/?", "# ?/?"), (0, "[>5]0", "[>5]0")])
def test_a_format_the_engine_does_not_render_refuses_the_shown_text(velto, cell, number, custom, named):
    style = with_format(cell.get_style(), number, custom)
    cell.set_style(style)
    cell.put_value(1.5)
    for read in (lambda: cell.string_value, lambda: cell.display_string_value,
                 lambda: cell.get_string_value(velto.CellValueFormatStrategy.DISPLAY_STRING)):
        with pytest.raises(RuntimeError, match=r"NotSupportedException.*" + re.escape(named)):
            read()
    assert cell.string_value_without_format == "1.5" and cell.value == 1.5


@pytest.mark.parametrize("number, custom, dated", [
    (14, None, True), (22, None, True), (46, None, True), (0, "yyyy-mm-dd", True), (0, "h:mm AM/PM", True),
    (0, None, False), (4, None, False), (10, None, False), (0, '"d"0.00', False), (14, "0.00", False),
    (27, None, False),
])
def test_a_style_is_date_time_by_its_number_format(velto, number, custom, dated):
    style = with_format(velto.Workbook().create_style(), number, custom)
    assert style.is_date_time is dated
