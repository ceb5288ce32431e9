"""The filters, formats, areas, conditional formats and grouping of pivot
tables through the module against the stand-in: the road a script takes,
what each step passes to .NET, and the handles it leaves behind."""
import datetime
import gc

import pytest

from support.refused import refusal, through_refusal

from support.refcounts import steady
from test_table_roads import kept
from support.handles import HandleCount

SOURCE = [["Region", "Item", "Sales"], ["East", "Pen", 3], ["West", "Ink", 4], ["East", "Ink", 5]]


@pytest.fixture
def pt(velto):
    sheet = velto.Workbook().worksheets.get(0)
    for r, row in enumerate(SOURCE):
        for c, value in enumerate(row):
            sheet.vevad.get(r, c).put_value(value)
    sheet.pivot_tables.add("A1:C4", "E3", "Sales")
    return sheet.pivot_tables[0]


def refused(call, error=TypeError):
    with pytest.raises(error) as caught:
        call()
    return caught.value.args[0]


def test_pivot_filters_are_added_to_fields_and_cleared_by_field(pt, mods, entries, standin):
    P = mods.pivot
    filters = pt.pivot_filters
    assert type(filters) is P.PivotFilterCollection
    added = [filters.add(0, P.PivotFilterType.COUNT), filters.add(2, P.PivotFilterType.M10),
             filters.add(field_index=0, type=P.PivotFilterType.SUM)]
    assert added == [0, 1, 2] and entries("AB7DC2E9")[1] == ("call_000_Add", ["2", "36"])
    assert [(f.field_index, f.filter_type) for f in pt.pivot_filters] == [
        (0, P.PivotFilterType.COUNT), (2, P.PivotFilterType.M10), (0, P.PivotFilterType.SUM)]
    filters.clear_filter(0)
    assert [(f.field_index, f.filter_type.name) for f in pt.pivot_filters] == [(2, "M10")]
    filters.clear_filter(5)
    assert len(filters) == 1
    assert refused(lambda: filters.add(0, 14)) == "can't build PivotFilterType value from 'int'"
    one = filters[0]
    values = [("value1", "10"), ("value2", None), ("name", ""), ("measure_fld_index", -1), ("evaluation_order", 3),
              ("member_property_field_index", 2)]
    kept(one, values)
    assert type(one.auto_filter).__name__ == "AutoFilter"
    for name in ("filter_type", "field_index", "auto_filter"):
        with pytest.raises(AttributeError):
            setattr(one, name, None)
    steady(standin, lambda: (filters.add(1, P.PivotFilterType.TODAY), filters.clear_filter(1), list(filters)))


def test_pivot_formats_format_an_area_with_a_style(pt, mods, velto, entries, probe, standin):
    P = mods.pivot
    formats = pt.pivot_formats
    style = velto.Style()
    args = [P.PivotFieldType.ROW, 0, P.PivotFieldSubtotalType.NONE, P.PivotTableSelectionType.DATA_AND_LABEL, False,
            False, style]
    made = formats.format_area(*args)
    assert type(made) is P.PivotTableFormat
    assert entries("BE05F747") == [("call_000_FormatArea", ["1", "0", "0", "0", "False", "False",
                                                            "<Zorvex.Velto.Style#%d>" % standin.object_id(probe.handle_of(style))])]
    assert len(pt.pivot_formats) == 1 and pt.pivot_formats[0] == made  # the area's format is listed
    assert made.get_style() == style and formats[0].get_style() == style
    assert formats.add() == 1 and type(formats[1]) is P.PivotTableFormat and len(pt.pivot_formats) == 2
    for at, value, text in [(0, 0, "can't build PivotFieldType value from 'int'"),
                            (3, P.PivotAreaType.DATA, "can't build PivotTableSelectionType value from 'PivotAreaType'"),
                            (4, 1, "can't build bool from 'int'"), (6, 5, "can't build Style value from 'int'")]:
        assert refused(lambda: formats.format_area(*args[:at], value, *args[at + 1:])) == text
    formats.format_area(*args[:6], None)
    assert entries("BE05F747")[-1][1][-1] == "null"
    for call in (lambda: formats.format_area(*args[:6]), lambda: formats.add(0)):
        with pytest.raises(TypeError):
            call()
    one = formats[0]
    assert one.get_style() is not None and one.pivot_area is not one.pivot_area
    one.set_style(None)
    assert one.get_style() is None and formats[-1].get_style() is None  # also the area formatted with no style
    assert refused(lambda: one.set_style(5)) == "can't build Style value from 'int'"


def test_pivot_areas_are_made_for_a_table_and_select_their_region(pt, mods, velto, made, entries, standin, probe):
    P = mods.pivot
    area = P.PivotArea(pt)
    again = P.PivotArea(table=pt)
    assert entries("E2B4E58E")[0][0] == "ctor_000_PivotArea"
    P.PivotArea(None)
    assert entries("E2B4E58E") == [("ctor_000_PivotArea", ["null"])]
    for call in (lambda: P.PivotArea(), lambda: P.PivotArea(pt, 1),
                 lambda: P.PivotArea(made("tables.ListObject"))):
        with pytest.raises(TypeError):
            call()
    assert refused(lambda: P.PivotArea(made("tables.ListObject"))) == \
        "can't build PivotTable value from 'zorvex.velto.tables.ListObject'"
    assert through_refusal(area.select, P.PivotFieldType.ROW, 0, P.PivotTableSelectionType.DATA_ONLY) is None
    through_refusal(area.select, selection_type=P.PivotTableSelectionType.LABEL_ONLY, axis_type=P.PivotFieldType.DATA,
                    field_position=2)
    assert entries("E2B4E58E") == [("call_000_Select", ["1", "0", "2"]), ("call_000_Select", ["8", "2", "1"])]
    for kwargs, error in [({"field_position": True}, TypeError), ({"field_position": 2**31}, OverflowError)]:
        call = dict(axis_type=P.PivotFieldType.ROW, field_position=0, selection_type=P.PivotTableSelectionType.DATA_ONLY)
        call.update(kwargs)
        with pytest.raises(error):
            area.select(**call)
    area.rule_type = P.PivotAreaType.DATA
    area.only_data = True
    assert (area.rule_type, area.only_data, area.axis_type) == (P.PivotAreaType.DATA, True, P.PivotFieldType.UNDEFINED)
    assert entries("E2B4E58E")[0] == ("set_RuleType", ["2"])
    for name, value, text in [("rule_type", 2, "can't build PivotAreaType value from 'int'"),
                              ("axis_type", P.PivotAreaType.DATA, "can't build PivotFieldType value from 'PivotAreaType'"),
                              ("only_data", 1, "can't build bool from 'int'")]:
        assert refused(lambda: setattr(area, name, value)) == text
    with pytest.raises(AttributeError):
        area.filters = None
    filters = area.filters
    assert type(filters) is P.PivotAreaFilterCollection
    through_refusal(pt.format, area, velto.Style())
    # Made anew, an area frees the .NET object it had.
    live, old = HandleCount(standin), standin.object_id(probe.handle_of(again))
    again.__init__(pt)
    assert live.made == 0 and standin.object_id(probe.handle_of(again)) != old
    steady(standin, lambda: (through_refusal(P.PivotArea(pt).select, P.PivotFieldType.ROW, 0,
                                             P.PivotTableSelectionType.DATA_ONLY),
                             through_refusal(pt.format, P.PivotArea(pt), velto.Style())))


def test_pivot_area_filters_are_made_from_python(mods, entries, standin):
    P = mods.pivot
    one = P.PivotAreaFilter()
    assert entries("FA41ED18") == [("ctor_000_PivotAreaFilter", [])]
    many = P.PivotAreaFilterCollection()
    assert entries("846D8A93") == [("ctor_000_PivotAreaFilterCollection", [])]
    for call in (lambda: P.PivotAreaFilter(True), lambda: P.PivotAreaFilter(selected=True),
                 lambda: P.PivotAreaFilterCollection([])):
        with pytest.raises(TypeError):
            call()
    assert through_refusal(one.is_subtotal_set, P.PivotFieldSubtotalType.SUM) is None
    through_refusal(one.set_subtotals, shown=True, subtotal_type=P.PivotFieldSubtotalType.COUNT)
    assert entries("FA41ED18") == [("call_000_IsSubtotalSet", ["2"]), ("call_000_SetSubtotals", ["4", "True"])]
    assert refused(lambda: one.is_subtotal_set(2)) == "can't build PivotFieldSubtotalType value from 'int'"
    assert refused(lambda: one.set_subtotals(P.PivotFieldSubtotalType.SUM, 1)) == "can't build bool from 'int'"
    with pytest.raises(TypeError):
        one.set_subtotals(P.PivotFieldSubtotalType.SUM)
    one.selected = True
    assert one.selected is True and refused(lambda: setattr(one, "selected", 1)) == "can't build bool from 'int'"
    many.append(one)
    assert len(many) == 1 and many.index_of(many[0], 0) == 0 and many.last_index_of(None) == -1
    assert refused(lambda: many.binary_search(P.PivotArea(None))) == \
        "can't build PivotAreaFilter value from 'zorvex.velto.pivot.PivotArea'"
    steady(standin, lambda: (P.PivotAreaFilterCollection().append(P.PivotAreaFilter()), P.PivotAreaFilter().selected))


def test_pivot_format_conditions_try_the_field_name_first(pt, mods, entries, standin, probe):
    P = mods.pivot
    conditions = pt.pivot_format_conditions
    assert conditions.add() == 0 and len(pt.pivot_format_conditions) == 1
    condition = conditions[0]
    field = pt.base_fields[0]
    for area, name in [(P.PivotFieldType.ROW, "Region"), (P.PivotFieldType.DATA, "Region"), (P.PivotFieldType.COLUMN, "Item")]:
        pt.add_field_to_area(area, name)
    field_shown = "<Zorvex.Velto.Pivot.PivotField#%d>" % standin.object_id(probe.handle_of(field))
    entries("65E0958E")
    condition.add_row_area_condition(field)
    condition.add_row_area_condition("Region")
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        condition.add_row_area_condition(None)
    condition.add_data_area_condition(data_field=field)
    condition.add_column_area_condition(field_name="Item")
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        condition.set_conditional_areas()  # the stand-in lays out no table
    assert entries("65E0958E") == [("call_001_AddRowAreaCondition", [field_shown]),
                                   ("call_000_AddRowAreaCondition", ["'Region'"]),
                                   ("call_000_AddRowAreaCondition", ["None"]),
                                   ("call_001_AddDataAreaCondition", [field_shown]),
                                   ("call_000_AddColumnAreaCondition", ["'Item'"]),
                                   ("call_000_SetConditionalAreas", [])]
    assert refused(lambda: condition.add_data_area_condition(5)) == [
        "can't build String from 'int'", "can't build PivotField value from 'int'"]
    assert len(refused(lambda: condition.add_column_area_condition(field_name=field))) == 2
    condition.rule_type = P.PivotConditionFormatRuleType.ROW
    assert condition.rule_type is P.PivotConditionFormatRuleType.ROW and entries("65E0958E")[0] == ("set_RuleType", ["2"])
    assert refused(lambda: setattr(condition, "rule_type", 1)) == "can't build PivotConditionFormatRuleType value from 'int'"
    assert refused(lambda: setattr(condition, "scope_type", P.PivotConditionFormatRuleType.ROW)) == \
        "can't build PivotConditionFormatScopeType value from 'PivotConditionFormatRuleType'"
    assert P.PivotConditionFormatScopeType.FIELD == 1 and condition.scope_type is P.PivotConditionFormatScopeType.DATA
    assert type(condition.format_conditions).__name__ == "FormatConditionCollection"
    for call in (lambda: condition.set_conditional_areas(1), lambda: conditions.add(1),
                 lambda: setattr(condition, "format_conditions", None)):
        with pytest.raises((TypeError, AttributeError)):
            call()
    steady(standin, lambda: (condition.add_row_area_condition(field), conditions.add(), condition.format_conditions))


def test_a_grouped_field_reports_its_settings_through_the_view_of_its_kind(pt, mods, standin):
    P = mods.pivot
    field = pt.base_fields[0]
    days, numbers = P.PivotGroupByType.DAYS, P.PivotGroupByType.NUMBERS
    start, end = datetime.datetime(2024, 1, 2, 3, 4, 5), datetime.datetime(2024, 3, 4)
    assert field.group_by(start, end, [days, numbers], 1.0, True) is True
    settings = field.group_settings
    # Always the base class, whatever .NET made; the view comes from a cast.
    assert type(settings) is P.PivotFieldGroupSettings and settings.type is P.PivotFieldGroupType.DATE_TIME_RANGE
    assert not hasattr(settings, "start") and not isinstance(settings, P.PivotDateTimeRangeGroupSettings)
    assert P.PivotDateTimeRangeGroupSettings._is_assignable(settings) is True
    assert (P.PivotDiscreteGroupSettings._is_assignable(settings), P.PivotDiscreteGroupSettings._is_assignable(1)) == (
        False, False)
    assert P.PivotNumbericRangeGroupSettings._cast_as(settings).status == 0
    view = P.PivotDateTimeRangeGroupSettings._cast_as(settings).value
    assert type(view) is P.PivotDateTimeRangeGroupSettings and isinstance(view, P.PivotFieldGroupSettings)
    assert (view.start, view.end, view.interval, view.type) == (start, end, 1.0, P.PivotFieldGroupType.DATE_TIME_RANGE)
    units = view.group_by_types
    assert type(units).__name__ == "_ArrayWrapper_4124538C" and list(units) == [days, P.PivotGroupByType.RANGE_OF_VALUES]
    assert units[1] is P.PivotGroupByType.RANGE_OF_VALUES and view.group_by_types is not units
    with pytest.raises(ValueError, match="elements removing not supported"):
        del units[0]
    assert through_refusal(view.is_grouped_by, type=numbers) is None
    assert refused(lambda: view.is_grouped_by(4)) == "can't build PivotGroupByType value from 'int'"
    # A list that .NET cannot read as the units fails the grouping and keeps the old settings.
    with pytest.raises(TypeError, match="can't build PivotGroupByType value from 'int'"):
        field.group_by(start, end, [days, 4], 1.0, True)
    assert field.group_settings.type is P.PivotFieldGroupType.DATE_TIME_RANGE

    assert field.group_by(1.0, 10.0, 2.0, False) is True
    numeric = P.PivotNumbericRangeGroupSettings._cast_to(field.group_settings).value
    assert (numeric.start, numeric.end, numeric.interval) == (1.0, 10.0, 2.0) and type(numeric.start) is float

    items = [P.CustomPiovtFieldGroupItem("East", [0, 2]), P.CustomPiovtFieldGroupItem("West", (1,))]
    assert field.group_by(items, True) is True
    discrete = P.PivotDiscreteGroupSettings._cast_as(field.group_settings).value
    read = discrete.items
    assert discrete.type is P.PivotFieldGroupType.DISCRETE and [type(i) for i in read] == [P.CustomPiovtFieldGroupItem] * 2
    assert field.group_by(custom_group_items=list(read), new_field=False) is True  # read back, accepted again
    for cls in (P.PivotDateTimeRangeGroupSettings, P.PivotNumbericRangeGroupSettings, P.PivotDiscreteGroupSettings):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()
        with pytest.raises(AttributeError):
            setattr(discrete, "type", P.PivotFieldGroupType.NONE)
    made_here = P.PivotFieldGroupSettings()
    assert made_here.type is P.PivotFieldGroupType.NONE
    with pytest.raises(TypeError):
        P.PivotFieldGroupSettings(1)
    steady(standin, lambda: (field.group_by(start, end, (days,), 0.5, False),
                             list(P.PivotDateTimeRangeGroupSettings._cast_as(field.group_settings).value.group_by_types)))


def test_custom_group_items_take_a_name_and_the_item_indexes(mods, entries, standin, probe):
    P = mods.pivot
    item = P.CustomPiovtFieldGroupItem("g", [1, 2])
    P.CustomPiovtFieldGroupItem(item_indexes=(1, 2), name="g")
    P.CustomPiovtFieldGroupItem(None, None)
    assert entries("F6CE60FD") == [("ctor_000_CustomPiovtFieldGroupItem", ["'g'", "variant(2,<python object>)"]),
                                   ("ctor_000_CustomPiovtFieldGroupItem", ["'g'", "variant(3,<python object>)"]),
                                   ("ctor_000_CustomPiovtFieldGroupItem", ["None", "variant(0,null)"])]
    for args, text in [(("g",), None), (("g", [1], 3), None), ((5, [1]), "can't build String from 'int'"),
                       (("g", 5), "can't build Array value from 'int'")]:
        with pytest.raises(TypeError, match=text):
            P.CustomPiovtFieldGroupItem(*args)
    live, old = HandleCount(standin), standin.object_id(probe.handle_of(item))
    item.__init__("h", [3])
    assert live.made == 0 and standin.object_id(probe.handle_of(item)) != old
    steady(standin, lambda: P.CustomPiovtFieldGroupItem("g", [1, 2]).__init__("h", (3,)))


def test_the_range_of_a_grouped_field_is_as_net_built_it(pt, mods, standin):
    P = mods.pivot
    grouping = pt.base_fields[2].range
    assert type(grouping) is P.SxRng
    assert (grouping.is_auto_start, grouping.start, grouping.by) == (None, None, None)
    flags = grouping.group_by_types
    assert type(flags).__name__ == "_ArrayWrapper_3AC634AC" and len(flags) == 0
    for name in ("start", "group_by_types"):
        with pytest.raises(AttributeError):
            setattr(grouping, name, None)
    with pytest.raises(TypeError, match="type has no available constructor"):
        P.SxRng()


def test_a_deleted_enumeration_keeps_serving_its_conversions(run):
    result = run("""
import gc
import zorvex.velto as velto
import zorvex.velto.tables as tables
members = tables.TableStyleType
del tables.TableStyleType, members
gc.collect()
table = velto.Workbook().worksheets.get(0).list_objects
table.add(0, 0, 1, 1, True)
table = table[0]
value = table.table_style_type
table.table_style_type = type(value).TABLE_STYLE_LIGHT2
print(table.table_style_type.name, type(value).__module__, type(value)(3).name)
""")
    assert result.returncode == 0, result
    assert result.lines == ["TABLE_STYLE_LIGHT2 zorvex.velto.tables TABLE_STYLE_LIGHT3"]
