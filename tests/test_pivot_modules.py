"""The pivot and settings modules as Python sees them: what they hold and in
which order, and item positions that combine as flags. Each type's identity,
binding order and Python names are in tests/manifests/pivot.txt."""
import pytest


# ---- what the modules register --------------------------------------------------------------
PIVOT_CLASSES = """CustomPiovtFieldGroupItem PivotArea PivotAreaFilter PivotAreaFilterCollection
    PivotDateTimeRangeGroupSettings PivotDiscreteGroupSettings PivotField PivotFieldCollection
    PivotFieldGroupSettings PivotFieldSortSetting PivotFilter PivotFilterCollection PivotFormatCondition
    PivotFormatConditionCollection PivotItem PivotItemCollection PivotNumbericRangeGroupSettings PivotPageFields
    PivotShowValuesSetting PivotTable PivotTableCalculateOption PivotTableCollection PivotTableFormat
    PivotTableFormatCollection PivotTableRefreshOption SxRng""".split()


PIVOT_ENUMS = """PivotAreaType PivotConditionFormatRuleType PivotConditionFormatScopeType
    PivotFieldDataDisplayFormat PivotFieldGroupType PivotFieldSubtotalType PivotFieldType PivotFilterType
    PivotGroupByType PivotItemPosition PivotItemPositionType PivotLineType PivotMissingItemLimitType
    PivotRefreshState PivotTableAutoFormatType PivotTableSelectionType PivotTableSourceType PivotTableStyleType
    ReserveMissingPivotItemType""".split()


def test_pivot_and_settings_modules_import_with_their_types(run):
    result = run("""
import enum, sys
import zorvex.velto.pivot as pivot
import zorvex.velto.settings as settings
from zorvex.velto import pivot as again
assert again is pivot and sys.modules["zorvex.velto.pivot"] is pivot
names = [n for n in vars(pivot) if not n.startswith("_")]
print(" ".join(n for n in names if isinstance(vars(pivot)[n], enum.EnumMeta)))
print(" ".join(n for n in names if not isinstance(vars(pivot)[n], enum.EnumMeta)))
print(pivot.__package__, settings.__package__, hasattr(pivot, "__path__"), [n for n in vars(settings) if not n.startswith("_")])
""")
    assert result.returncode == 0, result
    enums, classes, rest = result.lines
    assert enums.split() == PIVOT_ENUMS
    assert classes.split() == PIVOT_CLASSES
    assert rest == "zorvex.velto zorvex.velto False ['PivotGlobalizationSettings']"


def test_item_positions_combine_as_flags_and_stay_apart_from_the_enum(velto):
    from zorvex.velto import pivot

    both = pivot.PivotItemPosition.NEXT | pivot.PivotItemPosition.CUSTOM
    assert type(both) is pivot.PivotItemPosition and int(both) == 3
    assert pivot.PivotItemPosition(4).value == 4  # no member, but a flag value
    with pytest.raises(ValueError):
        pivot.PivotItemPositionType(4)
