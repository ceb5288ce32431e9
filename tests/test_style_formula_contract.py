"""The formatting and calculation vocabulary: what the module registers for it.
Each type's identity, binding order and Python names are in
tests/manifests/styles_formulas.txt."""
import enum
import importlib
import os
import shutil
import subprocess

import pytest


CLASSES = """
    Style VevadFactory StyleFlag Font FontSetting Border BorderCollection VevadColor ThemeColor
    TwoColorGradient DefaultStyleSettings DxfCollection CalculationOptions AbstractCalculationEngine
    AbstractCalculationMonitor CalculationData CalculationCell CustomFunctionDefinition
    AbstractInterruptMonitor InterruptMonitor SystemTimeInterruptMonitor ThreadInterruptMonitor
    FormulaParseOptions FormulaSettings Name NameCollection ReferredArea ReferredAreaCollection CellWatch
    CellWatchCollection Scenario ScenarioCollection ScenarioInputCell ScenarioInputCellCollection
    GlobalizationSettings AbstractGlobalizationSettings SettableGlobalizationSettings
    SettableChartGlobalizationSettings SettablePivotGlobalizationSettings
""".split()
ENUMS = """
    BackgroundType BorderType CellBorderType ColorType StyleModifyFlag ThemeColorType TextAlignmentType
    TextDirectionType FontUnderlineType TextCapsType TextStrikeType FontSchemeType CalcModeType
    CalculationPrecisionStrategy ConsolidationFunction NameScopeType
""".split()


def described(api, name):
    return api.by_full["Zorvex.Velto." + name]


def test_the_vocabulary_is_complete(api):
    types = [described(api, n) for n in CLASSES + ENUMS]
    assert [t.kind == "enum" for t in types].count(True) == 16 and len(types) == 55
    assert sum(len(t.entries) for t in types) == 886
    assert [t.name for t in types if t.kind == "enum" and t.base == "IntFlag"] == ["BorderType", "StyleModifyFlag"]


@pytest.mark.parametrize("name", CLASSES)
def test_classes_register_with_their_markers(velto, name):
    cls = getattr(velto, name)
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    assert cls.__module__ == "zorvex.velto" and cls.__flags__ & (1 << 10) == 0  # not a base type
    collection = name.endswith("Collection") and name != "BorderCollection"
    if collection:
        assert {t.__name__ for t in vars(cls)["_additional_interfaces"]} == {"_IterableWrapper", "_IColWrapper"}
        assert vars(cls)["_implicit_interfaces"] == vars(cls)["_additional_interfaces"]
    else:
        assert "_additional_interfaces" not in vars(cls)


def test_enumerations_are_the_module_s_own(velto):
    for name in ENUMS:
        cls = getattr(velto, name)
        assert cls.__module__ == "zorvex.velto" and vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
        assert issubclass(cls, enum.IntFlag if name in ("BorderType", "StyleModifyFlag") else enum.IntEnum)


def test_foreign_bases_and_enumerations_live_in_their_submodules(velto):
    charts, settings = importlib.import_module("zorvex.velto.charts"), importlib.import_module("zorvex.velto.settings")
    texts = importlib.import_module("zorvex.velto.drawing.texts")
    assert velto.SettableChartGlobalizationSettings.__mro__[1] is charts.ChartGlobalizationSettings
    assert velto.SettablePivotGlobalizationSettings.__mro__[1] is settings.PivotGlobalizationSettings
    assert texts.TextOptions.__mro__[1] is velto.Font
    assert not issubclass(velto.GlobalizationSettings, velto.AbstractGlobalizationSettings)


@pytest.mark.skipif(shutil.which("nm") is None, reason="needs nm")
def test_the_name_scope_has_no_result_converter(velto):
    # The module's own symbols, hidden ones included (the build keeps them).
    listing = subprocess.run(["nm", "--defined-only", velto.__file__], capture_output=True, text=True,
                             check=True).stdout
    assert "wrpPy_conv_clr_to_py_C669159A_NameScopeType" not in listing
    assert "wrpPy_conv_clr_to_py_DD62D1B3_CalcModeType" in listing
