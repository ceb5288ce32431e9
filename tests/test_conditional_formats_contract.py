"""Conditional formats, validation rules and error checks: every class and
enumeration against a reviewed manifest of its identity, binding order and
the Python names the built module gives it (checked once against the
host-assembly contract), and what the module registers for them.

Rewrite the manifest after a deliberate change with
VELTO_WRITE_MANIFEST=1 (then review the diff)."""
import enum
import os
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "codegen"))

from veltogen import model  # noqa: E402

from binding_orders import delegate_name  # noqa: E402
from contract_manifest import block_of, matches_manifest  # noqa: E402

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


@pytest.fixture(scope="module")
def api():
    return model.load(os.path.join(ROOT, "api"))


def described(api, name):
    return api.by_full["Zorvex.Velto." + name]


def render(api, velto):
    lines = []
    for name in CLASSES + ENUMS:
        t = described(api, name)
        lines += block_of(t, getattr(velto, t.name))
        lines.append("  delegate: " + t.delegate)
    return "\n".join(lines) + "\n"


def test_descriptions_and_module_match_the_reviewed_manifest(api, velto):
    matches_manifest(render(api, velto), os.path.join(ROOT, "tests", "manifests", "conditional_formats.txt"))


def test_the_vocabulary_is_complete_and_named_by_rule(api):
    types = [described(api, n) for n in CLASSES + ENUMS]
    # The host classes' sizes as the contract counts them.
    sizes = [17, 16, 37, 12, 17, 10, 11, 16, 26, 9, 13, 12, 12, 16, 14, 51, 20, 11, 16] + [7] * len(ENUMS)
    assert [len(t.entries) for t in types] == sizes
    for t in types:
        assert t.delegate == delegate_name("Zorvex.Velto." + t.name)(t.N)
    assert [t.name for t in types if t.kind == "enum" and t.base == "IntFlag"] == ["OperatorType"]
    converters = {t.name: (t.has_arg, t.has_result) for t in types if t.kind == "enum"}
    assert converters.pop("ErrorCheckType") == (True, False)
    assert set(converters.values()) == {(True, True)}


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
