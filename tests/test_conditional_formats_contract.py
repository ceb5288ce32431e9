"""Conditional formats, validation rules and error checks: what the module
registers for them and the members whose forms matter. Each type's identity,
binding order and Python names are in tests/manifests/conditional_formats.txt."""
import enum
import os
import sys

import pytest


CLASSES = """
    ConditionalFormattingCollection FormatConditionCollection FormatCondition ConditionalFormattingIcon
    ConditionalFormattingIconCollection ConditionalFormattingResult ConditionalFormattingValue
    ConditionalFormattingValueCollection DataBar DataBarBorder NegativeBarFormat AboveAverage Top10
    ColorScale IconSet Validation ValidationCollection ErrorCheckOption ErrorCheckOptionCollection
""".split()
ENUMS = """
    FormatConditionType FormatConditionValueType IconSetType OperatorType TimePeriodType
    DataBarAxisPosition DataBarBorderType DataBarFillType DataBarNegativeColorType ValidationType
    ValidationAlertType ErrorCheckType
""".split()
# The typed-list collections and the element ids of their protocols.
COLLECTIONS = {
    "ConditionalFormattingCollection": "4DF6E4EF",
    "ConditionalFormattingIconCollection": "B188DE31",
    "ConditionalFormattingValueCollection": "11338BB2",
    "ValidationCollection": "60400D60",
    "ErrorCheckOptionCollection": "FEDC199F",
}


def described(api, name):
    return api.by_full["Zorvex.Velto." + name]

@pytest.mark.parametrize("name", CLASSES)
def test_classes_register_with_their_markers_and_slots(velto, name):
    cls = getattr(velto, name)
    assert cls.__module__ == "zorvex.velto" and cls.__bases__ == (object,)
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    if name in COLLECTIONS:
        for marker in ("_additional_interfaces", "_implicit_interfaces"):
            assert {t.__name__ for t in vars(cls)[marker]} == {"_IterableWrapper", "_IColWrapper"}
        assert "length" in vars(cls) and cls.__iter__ and cls.__len__
    else:
        assert "_additional_interfaces" not in vars(cls)
        assert "__len__" not in vars(cls) and "__iter__" not in vars(cls)
    assert ("__getitem__" in vars(cls)) == (name in COLLECTIONS or name == "FormatConditionCollection")


def test_only_the_average_and_top_ten_rules_are_constructible(velto):
    for name in CLASSES:
        if name in ("AboveAverage", "Top10"):
            getattr(velto, name)()
            continue
        with pytest.raises(TypeError, match="type has no available constructor"):
            getattr(velto, name)()


def test_icon_image_data_is_a_static_method(velto):
    kinds = {n: type(v).__name__ for n, v in vars(velto.ConditionalFormattingIcon).items()}
    assert kinds["get_icon_image_data"] == "staticmethod" and kinds["get_image_data"] == "method_descriptor"


def test_enumerations_have_their_base_and_aliases(velto):
    for name in ENUMS:
        cls = getattr(velto, name)
        assert cls.__module__ == "zorvex.velto" and vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
        base = enum.IntFlag if name == "OperatorType" else enum.IntEnum
        assert issubclass(cls, base) and (base is enum.IntFlag or not issubclass(cls, enum.IntFlag))
    checks = velto.ErrorCheckType
    assert len(checks.__members__) == 14 and len(checks) == 9
    aliases = {n: m.name for n, m in checks.__members__.items() if n != m.name}
    assert aliases == {"CALC": "EVALUATION_ERROR", "TEXT_NUMBER": "NUMBER_STORED_AS_TEXT", "TEXT_DATE": "TWO_DIGIT_TEXT_YEAR",
                       "UNPROCTED_FORMULA": "UNLOCKED_FORMULA", "VALIDATION": "TABLE_DATA_VALIDATION"}
    assert checks(129) is checks.CALCULATED_COLUMN
    for value in (3, 256):
        with pytest.raises(ValueError):
            checks(value)
    with pytest.raises(ValueError):
        velto.FormatConditionType(0)


def test_operators_combine_as_flags(velto):
    op = velto.OperatorType
    assert (op.EQUAL | op.GREATER_THAN) is op.GREATER_OR_EQUAL and (op.NONE & op.EQUAL) is op.BETWEEN
    assert type(op(9)) is op and int(op(9)) == 9
    members = [m.name for m in op]
    assert members == (["EQUAL", "GREATER_THAN", "LESS_THAN", "NOT_EQUAL"] if sys.version_info >= (3, 11)
                       else ["BETWEEN", "EQUAL", "GREATER_THAN", "GREATER_OR_EQUAL", "LESS_THAN", "LESS_OR_EQUAL",
                             "NONE", "NOT_BETWEEN", "NOT_EQUAL"])
    assert type(velto.FormatConditionType.CELL_VALUE | velto.FormatConditionType.TOP10) is int


def list_members(element):
    """The List<T> members every typed collection here declares, over its element type."""
    return """
        copy_to(array: {0}[]) void; (index: int, array: {0}[], array_index: int, count: int) void
        index_of(item: {0}, index: int) int; (item: {0}, index: int, count: int) int
        last_index_of(item: {0}) int; (item: {0}, index: int) int; (item: {0}, index: int, count: int) int
        binary_search(item: {0}) int
    """.format(element)


# Each method group with its overloads in trial order (keywords, kinds,
# result), then each property with its kind and whether it can be set.
SIGNATURES = {
    "ConditionalFormattingCollection": list_members("FormatConditionCollection") + """
        remove_area(start_row: int, start_column: int, total_rows: int, total_columns: int) void
        add() int
        capacity: int rw
    """,
    "FormatConditionCollection": """
        add_condition(type: FormatConditionType, operator_type: OperatorType, formula1: string, formula2: string) int; (type: FormatConditionType) int
        remove_area(index: int) void; (start_row: int, start_column: int, total_rows: int, total_columns: int) bool
        add(cell_area: CellArea, type: FormatConditionType, operator_type: OperatorType, formula1: string, formula2: string) int[]
        add_area(cell_area: CellArea) int
        get_cell_area(index: int) CellArea
        remove_condition(index: int) void
        count: int r
        range_count: int r
    """,
    "FormatCondition": """
        get_formula1(is_r1c1: bool, is_local: bool) string; (is_r1c1: bool, is_local: bool, row: int, column: int) string; (row: int, column: int) string
        get_formula2(is_r1c1: bool, is_local: bool) string; (is_r1c1: bool, is_local: bool, row: int, column: int) string; (row: int, column: int) string
        set_formulas(formula1: string, formula2: string, is_r1c1: bool, is_local: bool) void
        set_formula1(formula: string, is_r1c1: bool, is_local: bool) void
        set_formula2(formula: string, is_r1c1: bool, is_local: bool) void
        formula1: string rw
        formula2: string rw
        operator: OperatorType rw
        stop_if_true: bool rw
        priority: int rw
        style: Style rw
        type: FormatConditionType rw
        icon_set: IconSet r
        data_bar: DataBar r
        color_scale: ColorScale r
        top10: Top10 r
        above_average: AboveAverage r
        text: string rw
        time_period: TimePeriodType rw
    """,
    "Top10": "is_percent: bool rw\nis_bottom: bool rw\nrank: int rw",
    "ConditionalFormattingResult": """
        conditional_style: Style r
        conditional_formatting_icon: ConditionalFormattingIcon r
        conditional_formatting_data_bar: DataBar r
        conditional_formatting_color_scale: ColorScale r
        color_scale_result: Color r
    """,
    "ColorScale": """
        is_3_color_scale: bool rw
        min_cfvo: ConditionalFormattingValue r
        mid_cfvo: ConditionalFormattingValue r
        max_cfvo: ConditionalFormattingValue r
        min_color: Color rw
        mid_color: Color rw
        max_color: Color rw
    """,
    "DataBar": """
        to_image(cell: Cell, img_opts: ImageOrPrintOptions) byte[]
        axis_color: Color rw
        axis_position: DataBarAxisPosition rw
        bar_fill_type: DataBarFillType rw
        direction: TextDirectionType rw
        bar_border: DataBarBorder r
        negative_bar_format: NegativeBarFormat r
        min_cfvo: ConditionalFormattingValue r
        max_cfvo: ConditionalFormattingValue r
        color: Color rw
        min_length: int rw
        max_length: int rw
        show_value: bool rw
    """,
    "DataBarBorder": "color: Color rw\ntype: DataBarBorderType rw",
    "NegativeBarFormat": """
        border_color: Color rw
        border_color_type: DataBarNegativeColorType rw
        color: Color rw
        color_type: DataBarNegativeColorType rw
    """,
    "IconSet": """
        cf_icons: ConditionalFormattingIconCollection r
        cfvos: ConditionalFormattingValueCollection r
        type: IconSetType rw
        is_custom: bool r
        show_value: bool rw
        reverse: bool rw
    """,
    "ConditionalFormattingIcon": """
        static get_icon_image_data(type: IconSetType, index: int) byte[]
        get_image_data(cell: Cell) byte[]
        image_data: byte[] r
        type: IconSetType rw
        index: int rw
    """,
    "ConditionalFormattingIconCollection": """
        add(type: IconSetType, index: int) int; (cficon: ConditionalFormattingIcon) int
    """ + list_members("ConditionalFormattingIcon") + "capacity: int rw",
    "ConditionalFormattingValue": "value: object rw\ntype: FormatConditionValueType rw\nis_gte: bool rw",
    "ConditionalFormattingValueCollection": list_members("ConditionalFormattingValue") + """
        add(type: FormatConditionValueType, value: string) int
        capacity: int rw
    """,
    "Validation": """
        get_formula1(is_r1c1: bool, is_local: bool) string; (is_r1c1: bool, is_local: bool, row: int, column: int) string
        get_formula2(is_r1c1: bool, is_local: bool) string; (is_r1c1: bool, is_local: bool, row: int, column: int) string
        add_area(cell_area: CellArea) void; (cell_area: CellArea, check_intersection: bool, check_edge: bool) void
        set_formula1(formula: string, is_r1c1: bool, is_local: bool) void
        set_formula2(formula: string, is_r1c1: bool, is_local: bool) void
        get_list_value(row: int, column: int) object
        get_value(row: int, column: int, is_value1: bool) object
        add_areas(areas: CellArea[], check_intersection: bool, check_edge: bool) void
        remove_area(cell_area: CellArea) void
        remove_areas(areas: CellArea[]) void
        remove_a_cell(row: int, column: int) void
        copy(source: Validation, copy_option: CopyOptions) void
        operator: OperatorType rw
        alert_style: ValidationAlertType rw
        type: ValidationType rw
        input_message: string rw
        input_title: string rw
        error_message: string rw
        error_title: string rw
        show_input: bool rw
        show_error: bool rw
        ignore_blank: bool rw
        formula1: string rw
        formula2: string rw
        value1: object rw
        value2: object rw
        in_cell_drop_down: bool rw
        areas: CellArea[] r
    """,
    "ValidationCollection": """
        add() int; (ca: CellArea) int
    """ + list_members("Validation") + """
        remove_a_cell(row: int, column: int) void
        remove_area(ca: CellArea) void
        get_validation_in_cell(row: int, column: int) Validation
        capacity: int rw
    """,
    "ErrorCheckOption": """
        is_error_check(error_check_type: ErrorCheckType) bool
        set_error_check(error_check_type: ErrorCheckType, is_check: bool) void
        get_count_of_range() int
        add_range(ca: CellArea) int
        get_range(index: int) CellArea
        remove_range(index: int) void
    """,
    "ErrorCheckOptionCollection": list_members("ErrorCheckOption") + "add() int\ncapacity: int rw",
}


def signatures_of(t):
    """The description's groups and properties in the form of the table above."""
    groups, lines = {}, []
    for m in t.members:
        if m.kind == "method":
            form = "(%s) %s" % (", ".join("%s: %s" % (p.keyword, p.kind.name) for p in m.params), m.result.name)
            if m.python not in groups:
                groups[m.python] = []
                lines.append(groups[m.python])
                form = ("static " if m.static else "") + m.python + form
            groups[m.python].append(form)
        elif m.kind == "property":
            lines.append(["%s: %s %s" % (m.python, m.result.name, "rw" if m.writable else "r")])
    return sorted("; ".join(forms) for forms in lines)


@pytest.mark.parametrize("name", sorted(SIGNATURES))
def test_members_take_the_keywords_and_kinds_of_their_net_members(api, name):
    expected = sorted(line.strip() for line in SIGNATURES[name].strip().splitlines() if line.strip())
    assert signatures_of(described(api, name)) == expected
