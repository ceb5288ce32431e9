"""Conditional formats, validation rules and error checks run through the
module against the stand-in: the roads a script takes, the entry points each
step reaches, and the handles and references it leaves behind."""
import datetime
import enum

import pytest

from support.refused import through_refusal

from support.file_readers import read_picture
from support.refcounts import steady

from veltogen import model


@pytest.fixture(scope="module")
def described(api):
    """The described types by their full .NET name."""
    return api.by_full


@pytest.fixture
def area(velto):
    return velto.CellArea.create_cell_area


@pytest.fixture
def fmt(velto, sheet, area):
    """A sheet's first conditional format over B2:D4 with one cell-value rule."""
    formats = sheet.conditional_formattings
    formats.add()
    f = formats[0]
    f.add_area(area(1, 1, 3, 3))
    f.add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.BETWEEN, "=1", "=5")
    return f


@pytest.fixture
def pc():
    import zorvex.pycanvas

    return zorvex.pycanvas


# ---- conditional formats ------------------------------------------------------------------
def test_the_sheet_keeps_its_formats_and_each_format_its_rules_and_areas(velto, sheet, fmt, area, calls, standin):
    formats = sheet.conditional_formattings
    assert len(formats) == 1 and formats.add() == 1 and len(sheet.conditional_formattings) == 2
    assert type(formats[-1]) is velto.FormatConditionCollection and type(formats[0:1]) is list
    for refused, name in [(5, "int"), (fmt[0], "zorvex.velto.FormatCondition")]:
        with pytest.raises(TypeError, match="can't build FormatConditionCollection value from '%s'" % name):
            formats.index_of(refused, 0)
    calls()
    assert formats.index_of(None, 2) == -1  # a null element is looked for, and not found
    assert calls.of("ConditionalFormattingCollection") == [("call_000_IndexOf", ["null", "2"])]
    kind = velto.FormatConditionType
    assert fmt.add_condition(kind.TOP10) == 1 and fmt.add_condition(type=kind.DUPLICATE_VALUES) == 2
    assert fmt.count == 3 and fmt.range_count == 1
    rule = fmt[0]
    assert (rule.type, rule.operator, rule.formula1, rule.formula2) == (kind.CELL_VALUE, velto.OperatorType.BETWEEN, "=1", "=5")
    assert [r.type for r in fmt] == [kind.CELL_VALUE, kind.TOP10, kind.DUPLICATE_VALUES]
    fmt.remove_condition(1)
    assert [r.type for r in fmt] == [kind.CELL_VALUE, kind.DUPLICATE_VALUES]
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        fmt.remove_condition(5)
    placed = fmt.add(area(7, 0, 8, 0), kind.EXPRESSION, velto.OperatorType.NONE, "=A8>0", None)
    assert type(placed) is velto._skeinor._generic._ArrayWrapper_A4A29720 and list(placed) == [1, 2]
    assert fmt.get_cell_area(1) == area(7, 0, 8, 0) and type(fmt.get_cell_area(0)) is velto.CellArea
    assert fmt.remove_area(0) is None and fmt.range_count == 1
    assert fmt.remove_area(0, 0, 10, 5) is True and fmt.remove_area(0, 0, 10, 5) is False and fmt.range_count == 0
    fmt.add_area(area(2, 2, 2, 2))
    fmt.add_area(area(4, 0, 6, 0))
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        formats.remove_area(5, 0, 1, 1)  # it would cut an area: nothing changes
    formats.remove_area(0, 0, 3, 3)
    assert [fmt.get_cell_area(i) for i in range(fmt.range_count)] == [area(4, 0, 6, 0)]
    for refused in (lambda: formats.remove_area(0, 0, 0, 1), lambda: fmt.remove_area(2**31 - 1, 0, 2, 1)):
        with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
            refused()
    steady(standin, lambda: ([r.formula1 for r in fmt], fmt.add_area(area(0, 0, 0, 0)), list(fmt.add(
        area(1, 1, 1, 1), kind.TOP10, velto.OperatorType.EQUAL, None, None)), fmt.get_cell_area(0)))


def test_a_format_is_indexed_only(delegates, fmt, calls, standin):
    calls()
    assert [r.formula1 for r in fmt] == ["=1"]  # stops at the first index out of range
    with pytest.raises(IndexError, match="list index out of range"):
        fmt[-1]  # no length slot: the index reaches .NET as it is
    with pytest.raises(OverflowError, match="the index \\(2147483648\\) is out of the INT32 range"):
        fmt[2**31]
    assert [a for m, a in calls.of("FormatConditionCollection") if m == "btp_SqGetItem"] == [["0"], ["1"], ["-1"]]
    for refused in (lambda: len(fmt), lambda: fmt[0:1]):
        with pytest.raises(TypeError):
            refused()
    standin.answer_next(delegates["FormatConditionCollection"] + ".btp_SqGetItem", 2)
    assert list(fmt) == []


@pytest.mark.parametrize("owner, args, kwargs, entry", [
    ("FormatCondition", (True, False), {}, "call_000_GetFormula1"),
    ("FormatCondition", (True, False, 3, 4), {}, "call_001_GetFormula1"),
    ("FormatCondition", (3, 4), {}, "call_002_GetFormula1"),
    ("FormatCondition", (), {"is_r1c1": False, "is_local": True}, "call_000_GetFormula1"),
    ("FormatCondition", (), {"row": 3, "column": 4}, "call_002_GetFormula1"),
    ("Validation", (True, False), {}, "call_000_GetFormula1"),
    ("Validation", (True, False, 3, 4), {}, "call_001_GetFormula1"),
    # The two-keyword form refuses the extra keywords, so the four-keyword one is taken.
    ("Validation", (), {"is_r1c1": True, "is_local": False, "row": 3, "column": 4}, "call_001_GetFormula1"),
])
def test_a_condition_s_formula_reader_picks_its_form(fmt, sheet, calls, owner, args, kwargs, entry):
    if owner == "Validation":
        sheet.validations.add()
        rule = sheet.validations[0]
    else:
        rule = fmt[0]
    calls()
    assert through_refusal(rule.get_formula1, *args, **kwargs) is None  # the stand-in builds no text
    assert [m for m, _ in calls.of(owner)] == [entry]


def test_forms_that_fit_no_overload_list_every_attempt(velto, fmt, sheet, standin, area):
    rule, rules = fmt[0], sheet.validations
    icons, values = rule.icon_set.cf_icons, rule.icon_set.cfvos
    formats, checks = sheet.conditional_formattings, sheet.error_check_options
    rules.add()
    checks.add()
    validation, check, corner = rules[0], checks[0], area(0, 0, 0, 0)
    unnamed = "function missing required argument 'index' (pos 2)"
    cases = [
        (lambda: rule.get_formula2("x"), ["can't build bool from 'str'", "can't build bool from 'str'",
                                          "integer argument expected, got 'str'"]),
        (lambda: fmt.add_condition(1), ["can't build FormatConditionType value from 'int'"] * 2),
        (lambda: fmt.remove_area(True), ["integer argument expected, got 'bool'"] * 2),
        (lambda: rules.add(1, 2), ["function takes at most 0 arguments (2 given)",
                                   "function takes at most 1 argument (2 given)"]),
        (lambda: rules.add(cell_area=corner), ["function takes at most 0 keyword arguments (1 given)",
                                               "function missing required argument 'ca' (pos 1)"]),
        (lambda: formats.index_of(None), [unnamed] * 2),
        (lambda: values.index_of(None), [unnamed] * 2),
        (lambda: checks.last_index_of("x"), ["can't build ErrorCheckOption value from 'str'"] * 3),
        (lambda: icons.add(1, 2), ["can't build IconSetType value from 'int'",
                                   "function takes at most 1 argument (2 given)"]),
        (lambda: icons.copy_to(5), ["can't build Array value from 'int'",
                                    "function missing required argument 'array' (pos 2)"]),
        (lambda: validation.get_formula1(1, 0), ["can't build bool from 'int'"] * 2),
        (lambda: validation.add_area(None), ["can't build CellArea value from 'NoneType'"] * 2),
        # Methods of one form raise their converter's own error.
        (lambda: values.add(velto.FormatConditionValueType.NUMBER, 10), "can't build String from 'int'"),
        (lambda: validation.copy(validation, 5), "can't build CopyOptions value from 'int'"),
        (lambda: check.add_range(None), "can't build CellArea value from 'NoneType'"),
        (lambda: check.set_error_check(velto.ErrorCheckType.VALIDATION, 1), "can't build bool from 'int'"),
        (lambda: check.is_error_check(True), "can't build ErrorCheckType value from 'bool'"),
        (lambda: velto.Top10(rank=5), "function takes at most 0 keyword arguments (1 given)"),
    ]
    standin.clear_log()
    for call, messages in cases:
        with pytest.raises(TypeError) as refused:
            call()
        assert refused.value.args[0] == messages
    for call in (lambda: check.get_count_of_range(1), lambda: formats.add(1)):
        with pytest.raises(TypeError, match="takes no arguments \\(1 given\\)"):
            call()
    assert [m for m, _ in standin.call_log() if not m.startswith("Zorvex.Skeinor.")] == []


def test_condition_properties_of_each_kind_read_back_and_refuse_other_kinds(velto, fmt, calls):
    rule = fmt[0]
    style = velto.Workbook().create_style()
    values = [("formula1", "=A1>2"), ("formula2", None), ("operator", velto.OperatorType.GREATER_OR_EQUAL),
              ("stop_if_true", True), ("priority", -2**31), ("type", velto.FormatConditionType.TIME_PERIOD),
              ("text", "due"), ("time_period", velto.TimePeriodType.LAST_7_DAYS)]
    for name, value in values:
        setattr(rule, name, value)
    for name, value in values:
        got = getattr(rule, name)
        assert got == value and type(got) is type(value), name
    rule.style = style
    assert type(rule.style) is velto.Style
    settings = {"icon_set": velto.IconSet, "data_bar": velto.DataBar, "color_scale": velto.ColorScale,
                "top10": velto.Top10, "above_average": velto.AboveAverage}
    for name, kind in settings.items():
        assert type(getattr(rule, name)) is kind
        with pytest.raises(AttributeError):
            setattr(rule, name, None)
    for name, value, error, text in [
        ("operator", 1, TypeError, "can't build OperatorType value from 'int'"),
        ("type", velto.FormatConditionType.TOP10 | velto.FormatConditionType.CELL_VALUE, TypeError,
         "can't build FormatConditionType value from 'int'"),
        ("time_period", velto.OperatorType.EQUAL, TypeError, "can't build TimePeriodType value from 'OperatorType'"),
        ("priority", 2**31, OverflowError, None), ("stop_if_true", 1, TypeError, "can't build bool from 'int'"),
        ("style", 5, TypeError, "can't build Style value from 'int'"),
    ]:
        with pytest.raises(error, match=text):
            setattr(rule, name, value)
    calls()
    rule.operator = velto.OperatorType(9)  # a flag value no member has still goes to .NET as its number
    assert calls.of("FormatCondition") == [("set_Operator", ["9"])] and int(rule.operator) == 9


# ---- thresholds, icons, data bars and colour scales -----------------------------------------------
def test_an_icon_set_holds_its_thresholds_and_icons(velto, fmt, standin):
    icons = fmt[0].icon_set
    values, kind = icons.cfvos, velto.FormatConditionValueType
    assert values.add(kind.PERCENT, "33") == 0 and values.add(type=kind.NUMBER, value=None) == 1
    first = icons.cfvos[0]
    assert (first.type, first.value, values[1].value) == (kind.PERCENT, "33", None)
    for value in (1.5, True, "x", None, 7):
        first.value = value
        assert first.value == value and type(first.value) is type(value)
    with pytest.raises(TypeError, match="unknown variant type"):
        first.value = object()
    assert first.value == 7  # left as it was
    first.is_gte = True
    assert icons.cfvos[0].is_gte is True
    with pytest.raises(TypeError, match="can't build ConditionalFormattingValue value from 'int'"):
        values.append(5)
    values.append(None)
    assert len(values) == 3 and values[2] is None
    shapes = velto.IconSetType
    cf_icons = icons.cf_icons
    assert cf_icons.add(shapes.RATING4, 2) == 0 and cf_icons.add(cf_icons[0]) == 1
    assert cf_icons.add(cficon=cf_icons[1]) == 2
    assert [(i.type, i.index) for i in cf_icons] == [(shapes.RATING4, 2)] * 3
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        cf_icons.add(None)
    icons.type = shapes.CUSTOM_SET
    assert icons.type is shapes.CUSTOM_SET and icons.is_custom is False
    with pytest.raises(TypeError, match="can't build IconSetType value from 'int'"):
        icons.type = 21
    steady(standin, lambda: (icons.cfvos.add(kind.MIN, "0"), icons.cfvos[0].value, len(icons.cf_icons)))


def test_built_in_icon_images_are_asked_of_the_class(delegates, velto, standin):
    icon = velto.ConditionalFormattingIcon
    shapes = velto.IconSetType
    standin.clear_log()
    data = icon.get_icon_image_data(shapes.ARROWS5, 4)
    assert type(data) is bytearray and data == bytearray(b"ICON\x0d\x04")
    assert icon.get_icon_image_data(type=shapes.FLAGS3, index=0) == bytearray(b"ICON\x02\x00")
    member = delegates["ConditionalFormattingIcon"] + ".call_000_GetIconImageData"
    assert standin.call_log() == [(member, ["13", "4"]), (member, ["2", "0"])]  # no handle goes first
    for args, error, text in [((shapes.NONE, 0), RuntimeError, "no built-in icons"),
                              ((shapes.ARROWS3, 3), RuntimeError, "ArgumentOutOfRangeException"),
                              ((20, 0), TypeError, "can't build IconSetType value from 'int'")]:
        with pytest.raises(error, match=text):
            icon.get_icon_image_data(*args)
    steady(standin, lambda: icon.get_icon_image_data(shapes.STARS3, 1))


def test_colours_go_through_the_sibling_module(velto, fmt, sheet, pc, standin, probe):
    bar, scale = fmt[0].data_bar, fmt[0].color_scale
    border, negative = bar.bar_border, bar.negative_bar_format
    targets = [(bar, "axis_color"), (bar, "color"), (border, "color"), (negative, "border_color"),
               (negative, "color"), (scale, "min_color"), (scale, "mid_color"), (scale, "max_color")]
    for n, (owner, name) in enumerate(targets):
        setattr(owner, name, pc.Color(0xFF000000 + n))
    for n, (owner, name) in enumerate(targets):
        got = getattr(owner, name)
        assert (type(got).__module__, got.argb) == ("zorvex.pycanvas", 0xFF000000 + n), name
        standin.clear_log()
        with pytest.raises(TypeError):
            setattr(owner, name, "red")
        assert not [m for m, _ in standin.call_log() if m.rpartition(".")[2].startswith("set_")], name
    # The stand-in evaluates no rules, so a cell's result is refused: a result of its own.
    result = probe.wrap(standin.new_object("Zorvex.Velto.ConditionalFormattingResult"), velto.ConditionalFormattingResult)
    assert type(result.color_scale_result) is pc.Color and type(result.conditional_style) is velto.Style
    assert type(result.conditional_formatting_data_bar) is velto.DataBar
    steady(standin, lambda: (scale.max_color, setattr(bar, "color", pc.Color(1)), bar.bar_border.color))


def test_data_bar_settings_keep_their_kinds(velto, fmt, sheet, calls):
    bar = fmt[0].data_bar
    values = [("axis_position", velto.DataBarAxisPosition.MIDPOINT), ("bar_fill_type", velto.DataBarFillType.GRADIENT),
              ("direction", velto.TextDirectionType(1)), ("min_length", 10), ("max_length", 90), ("show_value", False)]
    for name, value in values:
        setattr(bar, name, value)
        assert getattr(bar, name) == value and type(getattr(bar, name)) is type(value), name
    negative = bar.negative_bar_format
    negative.color_type = negative.border_color_type = velto.DataBarNegativeColorType.SAME_AS_POSITIVE
    assert bar.negative_bar_format.border_color_type is velto.DataBarNegativeColorType.SAME_AS_POSITIVE
    bar.bar_border.type = velto.DataBarBorderType.SOLID
    assert bar.bar_border.type is velto.DataBarBorderType.SOLID
    assert bar.bar_border is not bar.bar_border and bar.bar_border == bar.bar_border
    assert type(bar.min_cfvo) is velto.ConditionalFormattingValue and type(bar.max_cfvo) is velto.ConditionalFormattingValue
    for name, text in [("axis_position", "DataBarAxisPosition"), ("bar_fill_type", "DataBarFillType"),
                       ("direction", "TextDirectionType")]:
        with pytest.raises(TypeError, match="can't build %s value from 'int'" % text):
            setattr(bar, name, 0)
    calls()
    bar.to_image(sheet.vevad.get("A1"), None)
    assert [m for m, _ in calls.of("DataBar")] == ["call_000_ToImage"]
    with pytest.raises(TypeError):
        bar.to_image("A1", None)


def test_average_and_top_ten_rules_are_made_empty(velto, standin):
    for kind, names in [(velto.AboveAverage, ("is_above_average", "is_equal_average", "std_dev")),
                        (velto.Top10, ("is_percent", "is_bottom", "rank"))]:
        rule = kind()
        # A new top-ten rule ranks the top ten.
        assert [getattr(rule, n) for n in names] == [False, False, 10 if kind is velto.Top10 else 0]
        setattr(rule, names[0], True)
        setattr(rule, names[2], -7)
        assert (getattr(rule, names[0]), getattr(rule, names[2])) == (True, -7)
        for bad in ((True,), (1, 2)):
            with pytest.raises(TypeError):
                kind(*bad)
        with pytest.raises(TypeError):
            kind(x=1)
        assert kind._is_assignable(5) is False
        steady(standin, lambda: (rule.__init__(), kind().rank if kind is velto.Top10 else kind().std_dev))
    average = velto.AboveAverage()
    for value, error, text in [(1.5, TypeError, "integer argument expected, got 'float'"),
                               (2**31, OverflowError, "out of the INT32 range")]:
        with pytest.raises(error, match=text):
            average.std_dev = value
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        average.is_above_average = 1


# ---- validation rules -----------------------------------------------------------------------------
def test_the_sheet_keeps_its_rules_and_finds_the_rule_of_a_cell(velto, sheet, area, standin):
    rules = sheet.validations
    assert rules.add() == 0 and rules.add(area(1, 1, 2, 2)) == 1 and rules.add(ca=area(5, 0, 5, 9)) == 2
    assert len(sheet.validations) == 3 and type(rules[0]) is velto.Validation
    assert rules[0] is not rules[0]
    found = rules.get_validation_in_cell(2, 2)
    assert list(found.areas) == [area(1, 1, 2, 2)] and rules.get_validation_in_cell(4, 4) is None
    assert list(rules.get_validation_in_cell(row=5, column=9).areas) == [area(5, 0, 5, 9)]
    with pytest.raises(TypeError, match="can't build Validation value from 'int'"):
        5 in rules
    rule = rules[0]
    rule.add_area(area(0, 0, 0, 0))
    rule.add_area(cell_area=area(3, 3, 3, 3), check_intersection=True, check_edge=False)
    rule.add_areas([area(4, 4, 4, 4), area(6, 6, 6, 6)], False, False)
    rule.remove_areas((area(0, 0, 0, 0),))
    rule.remove_area(area(6, 6, 6, 6))
    shown = rule.areas
    assert type(shown) is velto._skeinor._generic._ArrayWrapper_FAC80651
    assert list(shown) == [area(3, 3, 3, 3), area(4, 4, 4, 4)]
    assert rules.get_validation_in_cell(4, 4) == rule
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        rule.remove_area(area(3, 3, 4, 4))
    with pytest.raises(TypeError):
        rule.add_areas([area(0, 0, 0, 0), 5], False, False)
    assert len(rule.areas) == 2
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        rules.remove_a_cell(5, 9)  # it would cut the third rule's area: nothing changes
    rules.remove_area(area(5, 0, 6, 9))
    assert rules.get_validation_in_cell(5, 0) is None and rules.get_validation_in_cell(2, 2) is not None
    rule.remove_a_cell(row=3, column=3)
    assert list(rule.areas) == [area(4, 4, 4, 4)]
    steady(standin, lambda: (sheet.validations.add(area(9, 9, 9, 9)), list(rules[0].areas),
                             rules.get_validation_in_cell(9, 9), rules.get_validation_in_cell(99, 99)))


def test_a_rule_or_format_leaves_with_the_last_of_its_areas(velto, sheet, area):
    rules, formats = sheet.validations, sheet.conditional_formattings
    rules.add()                                      # no area yet: no edit takes it
    rules.add(area(1, 1, 1, 1))
    rules[1].add_area(area(4, 0, 5, 0))
    formats.add()
    formats[0].add_area(area(4, 2, 4, 2))
    formats[0].add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.EQUAL, "=1", None)
    sheet.vevad.delete_rows(1, 1)
    assert len(rules) == 2 and list(rules[1].areas) == [area(3, 0, 4, 0)] and list(rules[0].areas) == []
    assert rules.get_validation_in_cell(1, 1) is None and rules.get_validation_in_cell(4, 0) == rules[1]
    assert formats[0].range_count == 1 and formats[0].count == 1
    sheet.vevad.delete_rows(3, 2)
    assert len(rules) == 1 and list(rules[0].areas) == [] and len(formats) == 0


# The formulas of rules name cells as a cell's formula does: they move with
# those cells, and follow a renamed sheet, whenever formulas do. Unqualified
# references name the rule's own sheet.
@pytest.mark.parametrize("edit, expected", [
    (lambda v, s, o: s.vevad.insert_rows(0, 2), ("=$A$6>1", "=Sheet1!$B$3:$B$6", "=Sheet1!A3", "=A1")),
    (lambda v, s, o: s.vevad.delete_rows(0, 1), ("=$A$3>1", "=Sheet1!$B$1:$B$3", "=Sheet1!#REF!", "=A1")),
    (lambda v, s, o: s.vevad.insert_columns(0, 1), ("=$B$4>1", "=Sheet1!$C$1:$C$4", "=Sheet1!B1", "=A1")),
    (lambda v, s, o: s.vevad.insert_rows(0, 2, False), ("=$A$4>1", "=Sheet1!$B$1:$B$4", "=Sheet1!A1", "=A1")),
    (lambda v, s, o: s.vevad.move_range(v.CellArea.create_cell_area(3, 0, 3, 0), 9, 3),
     ("=$D$10>1", "=Sheet1!$B$1:$B$4", "=Sheet1!A1", "=A1")),
    (lambda v, s, o: setattr(s, "name", "Data"), ("=$A$4>1", "=Data!$B$1:$B$4", "=Data!A1", "=A1")),
    (lambda v, s, o: o.vevad.insert_rows(0, 2), ("=$A$4>1", "=Sheet1!$B$1:$B$4", "=Sheet1!A1", "=A3")),
], ids=["insert rows", "delete rows", "insert a column", "rows without update", "move", "rename", "other sheet"])
def test_the_formulas_of_rules_move_with_the_cells_they_name(velto, book, sheet, area, edit, expected):
    other = book.worksheets[book.worksheets.add()]
    formats = sheet.conditional_formattings
    formats.add()
    formats[0].add_area(area(0, 5, 3, 5))
    rule = formats[0][formats[0].add_condition(velto.FormatConditionType.EXPRESSION)]
    rule.formula1 = "=$A$4>1"
    sheet.validations.add(area(0, 1, 3, 1))
    sheet.validations[0].formula1 = "=Sheet1!$B$1:$B$4"
    other.validations.add(area(0, 0, 0, 0))
    other.validations[0].formula1 = "=Sheet1!A1"
    other.validations[0].formula2 = "=A1"
    edit(velto, sheet, other)
    assert (rule.formula1, sheet.validations[0].formula1, other.validations[0].formula1,
            other.validations[0].formula2) == expected


# Cut and paste carries the rules' areas inside the moved cells along and
# drops those it covers; one it would split refuses the move, which then
# changes nothing.
@pytest.mark.parametrize("source, to, kept, refused", [
    ((0, 0, 1, 1), (10, 10), ([(10, 10, 11, 11)], [(5, 5, 5, 6)]), None),
    ((5, 5, 5, 6), (0, 4), ([(0, 0, 1, 1)], [(0, 4, 0, 5)]), None),
    ((8, 8, 8, 9), (5, 5), ([(0, 0, 1, 1)], []), None),  # onto the format's whole area
    ((6, 6, 6, 6), (5, 5), None, "split the area F6:G6"),
    ((0, 0, 0, 0), (8, 8), None, "split the area A1:B2"),
    ((7, 7, 7, 7), (0, 1), None, "split the area A1:B2"),
])
def test_a_move_carries_the_areas_of_rules_or_refuses(velto, sheet, area, source, to, kept, refused):
    sheet.validations.add(area(0, 0, 1, 1))
    sheet.conditional_formattings.add()
    sheet.conditional_formattings[0].add_area(area(5, 5, 5, 6))
    def state():
        formats = sheet.conditional_formattings
        return ([(a.start_row, a.start_column, a.end_row, a.end_column) for a in sheet.validations[0].areas],
                [(a.start_row, a.start_column, a.end_row, a.end_column) for f in formats for a in
                 [f.get_cell_area(i) for i in range(f.range_count)]])
    before = state()
    move = lambda: sheet.vevad.move_range(area(*source), *to)
    if refused:
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): Moving .* would " + refused):
            move()
        assert state() == before
    else:
        move()
        assert state() == kept


# A copy would carry the cells' rules along, which the stand-in does not
# copy: a copy from cells with rules is refused; values and formulas alone go.
@pytest.mark.parametrize("copy, refused", [
    (lambda v, g: g.create_range("D1").copy(g.create_range("A1:B2")), "Range.Copy"),
    (lambda v, g: g.get("D1").copy(g.get("B2")), "Cell.Copy"),
    (lambda v, g: g.copy_rows(g, 1, 5, 1), "Vevad.CopyRows"),
    (lambda v, g: g.copy_column(g, 0, 5), "Vevad.CopyColumn"),
    (lambda v, g: g.create_range("D1").copy(g.create_range("A1:B2"), pasting(v, "FORMATS")), "Range.Copy"),
    (lambda v, g: g.create_range("D1").copy(g.create_range("A1:B2"), pasting(v, "VALUES")), None),
    (lambda v, g: g.copy_rows(g, 2, 5, 1), None),
])
def test_a_copy_from_cells_with_rules_is_refused(velto, sheet, area, copy, refused):
    sheet.validations.add(area(0, 0, 1, 1))
    sheet.vevad.get("A1").put_value(1)
    sheet.vevad.get("C3").put_value(3)
    if refused:
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): " + refused + ": .*does not copy"):
            copy(velto, sheet.vevad)
        assert [c.name for c in sheet.vevad] == ["A1", "C3"]
    else:
        copy(velto, sheet.vevad)
        assert len([c.name for c in sheet.vevad]) == 3


def pasting(velto, paste_type):
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType[paste_type]
    return options


@pytest.mark.parametrize("value, formula, back", [
    (0.5, "0.5", 0.5),
    (3, "3", 3),
    (-2**40, str(-2**40), -2**40),
    (1e300, "1E+300", 1e300),
    (True, "TRUE", True),
    ("=$A$1:$A$4", "=$A$1:$A$4", "=$A$1:$A$4"),
    ("a,b,c", "a,b,c", "a,b,c"),
    ("", "", ""),
    (None, None, None),
])
def test_a_validation_value_is_its_formula(sheet, value, formula, back):
    sheet.validations.add()
    rule = sheet.validations[0]
    for set_value, read_formula, read_value in [("value1", "formula1", "value1"), ("value2", "formula2", "value2")]:
        setattr(rule, set_value, value)
        again = sheet.validations[0]
        assert getattr(again, read_formula) == formula
        got = getattr(again, read_value)
        assert got == back and type(got) is type(back)
    rule.formula1, rule.formula2 = "12", "=B2"  # and the other way round
    assert (rule.value1, rule.value2) == (12, "=B2")
    assert rule.formula2 == "=B2" and rule.formula1 == "12"


@pytest.mark.parametrize("value", [datetime.datetime(2024, 1, 2), datetime.time(3, 4), [1]])
def test_a_validation_value_of_another_kind_is_refused_and_keeps_the_formula(sheet, value):
    sheet.validations.add()
    rule = sheet.validations[0]
    rule.formula1 = "=A1"
    with pytest.raises(RuntimeError, match="(NotSupported|InvalidCast)Exception"):
        rule.value1 = value
    assert rule.formula1 == "=A1" and rule.value1 == "=A1"


def test_validation_properties_of_each_kind_read_back_and_refuse_other_kinds(velto, sheet, calls):
    sheet.validations.add()
    rule = sheet.validations[0]
    values = [("type", velto.ValidationType.LIST), ("alert_style", velto.ValidationAlertType.WARNING),
              ("operator", velto.OperatorType.NOT_BETWEEN), ("input_message", "pick one"), ("error_title", None),
              ("show_error", True), ("in_cell_drop_down", False), ("value1", 3), ("value2", "z")]
    for name, value in values:
        setattr(rule, name, value)
    for name, value in values:
        got = getattr(rule, name)
        assert got == value and type(got) is type(value), name
    for name, value, text in [("type", 3, "can't build ValidationType value from 'int'"),
                              ("alert_style", velto.ValidationType.LIST, "can't build ValidationAlertType value from 'ValidationType'"),
                              ("operator", 0, "can't build OperatorType value from 'int'"),
                              ("show_input", None, "can't build bool from 'NoneType'")]:
        with pytest.raises(TypeError, match=text):
            setattr(rule, name, value)
    with pytest.raises(AttributeError):
        rule.areas = None
    calls()
    through_refusal(rule.set_formula1, "=B1", False, True)
    through_refusal(rule.get_formula2, True, True, 1, 2)
    through_refusal(rule.get_value, row=1, column=2, is_value1=True)
    through_refusal(rule.remove_a_cell, 4, 5)
    assert calls.of("Validation") == [
        ("call_000_SetFormula1", ["'=B1'", "False", "True"]), ("call_001_GetFormula2", ["True", "True", "1", "2"]),
        ("call_000_GetValue", ["1", "2", "True"]), ("call_000_RemoveACell", ["4", "5"])]
    through_refusal(rule.copy, sheet.validations[0], None)
    assert [m for m, _ in calls.of("Validation")] == ["call_000_Copy"]
    with pytest.raises(TypeError, match="can't build Validation value from 'int'"):
        rule.copy(5, None)


# ---- error checks -------------------------------------------------------------------------------
def test_error_check_options_switch_kinds_over_areas(velto, sheet, area, calls, standin):
    options = sheet.error_check_options
    assert options.add() == 0 and len(sheet.error_check_options) == 1
    with pytest.raises(TypeError, match="takes no arguments"):
        options.add(0)
    option = options[0]
    kind = velto.ErrorCheckType
    assert option.is_error_check(kind.TEXT_DATE) is True  # on until switched off
    calls()
    option.set_error_check(kind.EVALUATION_ERROR, False)
    assert option.is_error_check(error_check_type=kind.CALC) is False and option.is_error_check(kind.VALIDATION) is True
    assert calls.of("ErrorCheckOption") == [("call_000_SetErrorCheck", ["1", "False"]), ("call_000_IsErrorCheck", ["1"]),
                                         ("call_000_IsErrorCheck", ["128"])]
    option.set_error_check(kind.CALCULATED_COLUMN, True)  # a value that is no single bit
    assert calls.of("ErrorCheckOption") == [("call_000_SetErrorCheck", ["129", "True"])]
    with pytest.raises(TypeError, match="can't build ErrorCheckType value from 'int'"):
        option.is_error_check(1)
    assert option.add_range(area(0, 0, 9, 9)) == 0 and option.add_range(ca=area(20, 0, 20, 0)) == 1
    assert option.get_count_of_range() == 2 and option.get_range(1) == area(20, 0, 20, 0)
    option.remove_range(0)
    assert option.get_count_of_range() == 1 and type(option.get_range(0)) is velto.CellArea
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        option.get_range(1)
    assert (None in options) is False
    with pytest.raises(TypeError, match="can't build ErrorCheckOption value from 'int'"):
        5 in options
    steady(standin, lambda: (option.add_range(area(1, 1, 1, 1)), option.get_range(0), option.is_error_check(kind.CALC),
                             sheet.error_check_options[0]))


# ---- what the typed collections hold -----------------------------------------------------------
# How a script reaches each collection, and adds one element to it.
HOLDERS = {
    "ConditionalFormattingCollection": (lambda v, s, f: s.conditional_formattings, lambda v, c: c.add()),
    "ConditionalFormattingIconCollection": (lambda v, s, f: f[0].icon_set.cf_icons,
                                            lambda v, c: c.add(v.IconSetType.FLAGS3, 1)),
    "ConditionalFormattingValueCollection": (lambda v, s, f: f[0].icon_set.cfvos,
                                             lambda v, c: c.add(v.FormatConditionValueType.NUMBER, "5")),
    "ValidationCollection": (lambda v, s, f: s.validations, lambda v, c: c.add()),
    "ErrorCheckOptionCollection": (lambda v, s, f: s.error_check_options, lambda v, c: c.add()),
}


@pytest.mark.parametrize("name", sorted(HOLDERS))
def test_collections_copy_and_search_what_they_hold(velto, sheet, fmt, standin, described, name):
    reach, add = HOLDERS[name]
    items = reach(velto, sheet, fmt)
    while len(items) < 2:
        add(velto, items)
    first, second = items[0], items[1]
    element, t = type(first), described["Zorvex.Velto." + name]
    standin.clear_log()
    copied, walked = items.copy(), iter(items)
    assert type(copied) is list and copied == [first, second] and list(walked) == copied
    assert type(walked).__name__ == "_IterWrapper_" + t.list_element
    assert [m for m, _ in standin.call_log() if m.startswith(t.delegate + ".")] == []  # the generic layer's work
    whole, part = [None] * 3, ["kept"] * 2
    assert items.copy_to(whole) is None and items.copy_to(1, part, 0, 1) is None
    assert [type(x) for x in whole] == [element, element, type(None)] and whole[:2] == [first, second]
    assert part[0] == second and part[1] == "kept"
    short = [None]
    with pytest.raises(RuntimeError, match="System.ArgumentException"):
        items.copy_to(short)
    assert short == [None]  # refused before anything is written
    found = [items.index_of(second, 0), items.index_of(second, 0, 1), items.index_of(None, 0),
             items.last_index_of(first), items.last_index_of(second, 0), items.last_index_of(second, 1, 2)]
    assert found == [1, -1, -1, 0, -1, 1]
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        items.index_of(first, 3)
    assert items.binary_search(first) == 0  # the element in the middle is itself
    with pytest.raises(RuntimeError, match="InvalidOperationException"):
        items.binary_search(second)  # the elements have no order to search by
    steady(standin, lambda: (items.copy_to([None] * 2), items.index_of(second, 1), items.last_index_of(first)))


# ---- images -------------------------------------------------------------------------------------
def test_icons_and_data_bars_draw_as_bytes(velto, fmt, sheet, calls, standin):
    icons, cell = fmt[0].icon_set.cf_icons, sheet.vevad.get("B2")
    icons.add(velto.IconSetType.RATING5, 3)
    icon = icons[0]
    drawn = velto.ConditionalFormattingIcon.get_icon_image_data(velto.IconSetType.RATING5, 3)
    assert type(icon.image_data) is bytearray and icon.image_data == drawn
    assert icon.get_image_data(cell) == drawn and icon.get_image_data(cell=None) == drawn
    bar, options = fmt[0].data_bar, velto.rendering.ImageOrPrintOptions()
    calls()
    image = bar.to_image(cell, options)
    assert type(image) is bytearray and bar.to_image(cell=cell, img_opts=None) == image
    assert [m for m, _ in calls.of("DataBar")] == ["call_000_ToImage"] * 2
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        bar.to_image(None, None)  # two null handles: .NET decides
    assert calls.of("DataBar") == [("call_000_ToImage", ["null", "null"])]
    for args, text in [(("B2", None), "can't build Cell value from 'str'"),
                       ((cell, 5), "can't build ImageOrPrintOptions value from 'int'")]:
        with pytest.raises(TypeError, match=text):
            bar.to_image(*args)
    assert calls.of("DataBar") == []
    assert read_picture(bytes(image)) == ("png", 64, 20)  # the cell's size
    sheet.vevad.set_column_width_pixel(1, 100)
    assert read_picture(bytes(bar.to_image(cell, None)))[1:] == (100, 20)
    steady(standin, lambda: (bar.to_image(cell, options), icons[0].get_image_data(cell)))
    icon.type = velto.IconSetType.CUSTOM_SET
    with pytest.raises(RuntimeError, match="no built-in icons"):
        icon.image_data


# ---- strict setters -----------------------------------------------------------------------------
# An object of each type whose properties take enumeration members,
# booleans or integers, reached as a script reaches it.
OWNERS = {
    "FormatCondition": lambda v, s, f: f[0],
    "Top10": lambda v, s, f: v.Top10(),
    "ColorScale": lambda v, s, f: f[0].color_scale,
    "DataBar": lambda v, s, f: f[0].data_bar,
    "DataBarBorder": lambda v, s, f: f[0].data_bar.bar_border,
    "NegativeBarFormat": lambda v, s, f: f[0].data_bar.negative_bar_format,
    "IconSet": lambda v, s, f: f[0].icon_set,
    "ConditionalFormattingIcon": lambda v, s, f: (f[0].icon_set.cf_icons.add(v.IconSetType.ARROWS3, 0),
                                                  f[0].icon_set.cf_icons[0])[1],
    "ConditionalFormattingValue": lambda v, s, f: f[0].data_bar.min_cfvo,
    "Validation": lambda v, s, f: (s.validations.add(), s.validations[0])[1],
}


@pytest.mark.parametrize("name", sorted(OWNERS))
def test_setters_take_only_values_of_their_own_kind(velto, sheet, fmt, standin, described, name):
    """Every settable enumeration, bool and int property: a plain int, a
    bool, a member of another enumeration with the same value, an
    out-of-range value are refused before .NET is called; deletion too."""
    owner = OWNERS[name](velto, sheet, fmt)
    t = described["Zorvex.Velto." + name]
    delegate = t.delegate + "."
    settable = [m for m in t.members if m.kind == "property" and m.writable
                and (m.result.name in ("bool", "int") or isinstance(m.result, model.EnumType))]
    assert settable
    for prop in settable:
        if prop.result.name == "int":
            given, shown = -7, "-7"
            refused = [(True, TypeError, "integer argument expected, got 'bool'"),
                       (1.0, TypeError, "integer argument expected, got 'float'"),
                       (2**31, OverflowError, "value '2147483648' is out of the INT32 range")]
        elif prop.result.name == "bool":
            given, shown = True, "True"
            refused = [(1, TypeError, "can't build bool from 'int'"), (None, TypeError, "can't build bool from 'NoneType'")]
        else:
            kind = getattr(velto, prop.result.name)
            given, shown = kind(1), "1"
            other = velto.DataBarFillType if kind is velto.DataBarBorderType else velto.DataBarBorderType
            refused = [(1, TypeError, "can't build %s value from 'int'" % kind.__name__),
                       (True, TypeError, "can't build %s value from 'bool'" % kind.__name__),
                       (other(1), TypeError, "can't build %s value from '%s'" % (kind.__name__, other.__name__))]
            if issubclass(kind, enum.IntFlag):
                refused.append((kind(2**32 + 1), OverflowError, "out of the INT32 range"))
        standin.clear_log()
        for value, error, text in refused:
            with pytest.raises(error, match=text):
                setattr(owner, prop.python, value)
        with pytest.raises(TypeError, match="cannot be deleted"):
            delattr(owner, prop.python)
        setattr(owner, prop.python, given)
        assert [(m, a[1:]) for m, a in standin.call_log() if m.startswith(delegate)] == [
            (delegate + prop.entries[1], [shown])], prop.python
        got = getattr(owner, prop.python)
        assert got == given and type(got) is type(given), prop.python


# ---- broken bindings -------------------------------------------------------------------------------
BROKEN = """
import gc
import velto_standin
import zorvex.velto as v
wb = v.Workbook()
ws = wb.worksheets.get(0)
def attempt(name, call):
    gc.collect()
    handles = velto_standin.live_handles()
    try:
        call()
        print(name, "ok")
    except TypeError as error:
        text, cause = str(error), str(error.__cause__)
        if text == "one or more refereced type is not initialized":
            print(name, "chained" if "{member}" in cause else "chained to " + cause)
        else:
            print(name, "refused" if "{member}" in text else "refused with " + text)
        del error
        gc.collect()
        if velto_standin.live_handles() != handles:
            print(name + "_handles", "kept")
attempt("formats", lambda: ws.conditional_formattings)
attempt("format", lambda: v.FormatConditionCollection._type_of())
attempt("rule", lambda: v.FormatCondition._type_of())
attempt("values", lambda: v.ConditionalFormattingValueCollection._type_of())
attempt("value", lambda: v.ConditionalFormattingValue._type_of())
attempt("icon_image", lambda: v.ConditionalFormattingIcon.get_icon_image_data(v.IconSetType.ARROWS3, 0))
attempt("icon_image_unparsed", lambda: v.ConditionalFormattingIcon.get_icon_image_data(0, 0))
attempt("validations", lambda: ws.validations)
attempt("validation", lambda: v.Validation._type_of())
def operator_kept():
    ws.conditional_formattings.add()
    rule = ws.conditional_formattings[0]
    rule.add_condition(v.FormatConditionType.CELL_VALUE)
    rule[0].operator = v.OperatorType.LESS_THAN
    assert rule[0].operator is v.OperatorType.LESS_THAN
attempt("operator_members", operator_kept)
attempt("operator_cast", lambda: v.OperatorType._cast_to(None))
"""


@pytest.mark.parametrize("hidden, outcome", [
    ("Zorvex.Skeinor.Generic.SiApiCntList_4DF6E4EF.SqGetItem", {"formats": "chained", "operator_members": "chained"}),
    ("Zorvex.Skeinor.Generic.SiApiEnumerable_11338BB2.GetEnumerator", {"values": "chained"}),
    # The static method asks for its type's validity before it looks at its arguments.
    ("ConditionalFormattingIcon.get_Index", {"icon_image": "refused", "icon_image_unparsed": "refused"}),
    ("Validation.btp_IsAssignable", {"validation": "refused"}),
    # An enumeration builds and converts without its host; only its cast helpers need it.
    ("OperatorType.btp_GetType", {"operator_cast": "refused"}),
])
def test_a_missing_entry_point_breaks_only_the_types_that_depend_on_it(run, standin, delegates, hidden, outcome):
    hide = {delegates.entry(hidden): None}
    result = run(BROKEN.replace("{member}", hidden.rpartition(".")[2]), env=standin.startup_env(hide=hide))
    assert result.returncode == 0, result
    lines = dict(line.split(" ", 1) for line in result.lines)
    expected = {name: "ok" for name in lines}
    expected["icon_image_unparsed"] = "refused with can't build IconSetType value from 'int'"
    expected.update(outcome)
    assert lines == expected, result
