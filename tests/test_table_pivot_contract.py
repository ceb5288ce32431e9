"""Tables, slicers, timelines and the pivot tables' filters, formats, areas,
conditional formats and grouping: what the three modules of tables, slicers
and timelines register at import. Each type's identity, binding order and
Python names are in tests/manifests/tables_pivot_details.txt."""
import importlib
import os

import pytest


from support.contract_manifest import check_registered_module
from support.startup import check_counts_while_element_broken, check_missing_member


TYPES = {
    "Tables": """ListObjectCollection ListObject TableDataSourceType TableToRangeOptions ListColumn
        ListColumnCollection TotalsCalculation TableStyleCollection TableStyle TableStyleType
        TableStyleElementCollection TableStyleElement TableStyleElementType""",
    "Timelines": "Timeline TimelineCollection",
    "Slicers": """SlicerCollection Slicer SlicerStyleType SlicerCache SlicerCacheItem SlicerCacheItemCollection
        SlicerCacheCrossFilterType SlicerCacheItemSortType""",
    "Pivot": """PivotFilterCollection PivotFilter PivotFilterType PivotTableFormatCollection PivotTableFormat
        PivotArea PivotAreaType PivotTableSelectionType PivotAreaFilter PivotAreaFilterCollection
        PivotFormatCondition PivotFormatConditionCollection PivotConditionFormatRuleType
        PivotConditionFormatScopeType PivotFieldGroupSettings PivotDateTimeRangeGroupSettings
        PivotNumbericRangeGroupSettings PivotDiscreteGroupSettings PivotFieldGroupType PivotGroupByType
        CustomPiovtFieldGroupItem SxRng""",
}
NAMES = [(ns, name) for ns, names in TYPES.items() for name in names.split()]


def test_the_part_is_complete(api):
    types = [api.by_full["Zorvex.Velto.%s.%s" % n] for n in NAMES]
    assert (len(types), sum(t.kind == "enum" for t in types)) == (45, 14)
    assert sum(len(t.entries) for t in types) == 607


# name: the module's public attributes in the order they are added.
MODULES = {
    "tables": """TableDataSourceType TableStyleElementType TableStyleType TotalsCalculation ListColumn
        ListColumnCollection ListObject ListObjectCollection TableStyle TableStyleCollection TableStyleElement
        TableStyleElementCollection TableToRangeOptions""",
    "slicers": """SlicerCacheCrossFilterType SlicerCacheItemSortType SlicerStyleType Slicer SlicerCache
        SlicerCacheItem SlicerCacheItemCollection SlicerCollection""",
    "timelines": "Timeline TimelineCollection",
}


@pytest.mark.parametrize("name", sorted(MODULES))
def test_modules_register_their_types_with_their_markers(velto, name):
    check_registered_module(getattr(velto, name), MODULES[name].split())


def test_the_grouping_views_derive_from_the_settings_and_nothing_else_derives(velto):
    pivot = importlib.import_module("zorvex.velto.pivot")
    views = [pivot.PivotDateTimeRangeGroupSettings, pivot.PivotNumbericRangeGroupSettings,
             pivot.PivotDiscreteGroupSettings]
    assert [v.__mro__[1:] for v in views] == [(pivot.PivotFieldGroupSettings, object)] * 3
    # Each view has its own type property, bound to its own host.
    assert all("type" in vars(v) and vars(v)["type"] is not vars(pivot.PivotFieldGroupSettings)["type"] for v in views)


SLICER_TITLE = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Slicers.WrpCs_Slicer_7682F9D5.get_Title"
SETTINGS_TYPE = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Pivot.WrpCs_PivotFie_0D85D347.get_Type"
DATES_START = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Pivot.WrpCs_PivotDat_F9CF2A40.get_Start"
SLICER_LIST = "Zorvex.Skeinor.Generic.SiApiCntList_7682F9D5.SqGetItem"
TABLE_COUNT = "Zorvex.Skeinor.Generic.SiApiCntCollection_AF254F48.SqLength"


@pytest.mark.parametrize("hidden, attempt, outcome", [
    (SLICER_TITLE, "s.Slicer", "own"),
    (SLICER_TITLE, "s.SlicerCollection", "valid"),  # the element type is not part of the chain
    (SLICER_LIST, "s.SlicerCollection", "chained"),
    (SLICER_LIST, "s.Slicer", "valid"),
    (TABLE_COUNT, "t.ListObjectCollection", "chained"),
    (SETTINGS_TYPE, "p.PivotFieldGroupSettings", "own"),
    (SETTINGS_TYPE, "p.PivotDateTimeRangeGroupSettings", "chained"),  # a view depends on its base
    (SETTINGS_TYPE, "p.PivotDiscreteGroupSettings", "chained"),
    (DATES_START, "p.PivotDateTimeRangeGroupSettings", "own"),
    (DATES_START, "p.PivotFieldGroupSettings", "valid"),
    (DATES_START, "p.PivotNumbericRangeGroupSettings", "valid"),
])
def test_a_missing_member_fails_its_type_and_the_types_built_on_it(run, standin, hidden, attempt, outcome):
    check_missing_member(run, standin, "import zorvex.velto.tables as t, zorvex.velto.slicers as s, zorvex.velto.pivot as p",
                         hidden, attempt, outcome)


def test_slicers_count_while_the_slicer_type_is_broken_and_refuse_their_items(run, standin):
    check_counts_while_element_broken(run, standin, "slicers", "Slicers.SlicerCollection", SLICER_TITLE)
