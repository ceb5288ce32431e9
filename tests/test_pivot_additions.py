"""What a script adds to a pivot table or changes in it reads back through
every view of the table: its field collections, the fields' items and flags,
the formula readers, the slicers over its fields and its format
conditions."""
import datetime

import pytest

from support.refcounts import steady

from test_pivot_roads import sheet, table  # noqa: F401  (a sheet with the source range, its pivot table)

BASE = ["Region", "Item", "Sales"]
ITEMS = {"Region": ["East", "West"], "Item": ["Pen", "Ink"], "Sales": ["3", "4", "5"]}


@pytest.fixture
def P(velto):
    import zorvex.velto.pivot

    return zorvex.velto.pivot


def field_view(field):
    """One field as each of its readers tells it; the item readers must agree."""
    items = field.pivot_items
    names = [i.name for i in items]
    assert list(field.items) == names == [items[k].name for k in range(items.count)], field.name
    assert field.item_count == items.count == len(names)
    assert [i.get_string_value() for i in items] == names and [i.index for i in items] == list(range(len(names)))
    calculated = [i.name for i in items if i.is_calculated_item]
    assert list(field.original_items) == [n for n in names if n not in calculated]
    formulas = {i.name: i.get_formula() for i in items if i.get_formula() is not None}
    assert set(formulas) == set(calculated) and all(items[names.index(n)].is_formula for n in calculated)
    return {"items": names, "item formulas": formulas, "calculated": field.is_calculated_field,
            "formula": field.get_calculated_field_formula(), "same formula": field.get_formula()}


def views(table, pivot):
    """The table as every collection shows it, read anew."""
    base = table.base_fields
    fields = list(base)
    assert [f.name for f in fields] == [base[k].name for k in range(base.count)]
    assert [f.base_index for f in fields] == list(range(base.count))
    assert table.get_fields(pivot.PivotFieldType.DATA).count == table.data_fields.count
    per_field = {f.name: field_view(f) for f in fields}
    for view in per_field.values():
        assert view.pop("same formula") == view["formula"] and view["calculated"] == (view["formula"] is not None)
    return {"base": [f.name for f in fields], "data": [f.name for f in table.data_fields],
            "rows": [f.name for f in table.row_fields], "fields": per_field}


def unchanged():
    return {"base": list(BASE), "data": [], "rows": [],
            "fields": {n: {"items": list(ITEMS[n]), "item formulas": {}, "calculated": False, "formula": None}
                       for n in BASE}}


def calculated_field(name, formula, data):
    def change(expected):
        expected["base"].append(name)
        expected["data"] += [name] if data else []
        expected["fields"][name] = {"items": [], "item formulas": {}, "calculated": True, "formula": formula}
    return change


def calculated_item(field, name, formula):
    def change(expected):
        expected["fields"][field]["items"].append(name)
        expected["fields"][field]["item formulas"][name] = formula
    return change


def renamed(old, new):
    def change(expected):
        expected["base"][expected["base"].index(old)] = new
        expected["rows"] = [new if n == old else n for n in expected["rows"]]
        expected["fields"][new] = expected["fields"].pop(old)
    return change


def placed_rows(*names):
    def change(expected):
        expected["rows"] = list(names)
    return change


ROADS = {
    "field dragged to the data area": (
        lambda t, P: t.add_calculated_field("Twice", "=Sales*2", True), [calculated_field("Twice", "=Sales*2", True)]),
    "field kept out of the data area": (
        lambda t, P: t.add_calculated_field("Twice", "=Sales*2", False), [calculated_field("Twice", "=Sales*2", False)]),
    "field without the flag goes to the data area": (
        lambda t, P: t.add_calculated_field(name="Twice", formula="=Sales*2"), [calculated_field("Twice", "=Sales*2", True)]),
    "two fields, then one placed again": (
        lambda t, P: (t.add_calculated_field("A", "=Sales+1", False), t.add_calculated_field("B", "=A*2"),
                      t.add_field_to_area(P.PivotFieldType.DATA, "A")),
        [calculated_field("A", "=Sales+1", False), calculated_field("B", "=A*2", True),
         lambda e: e["data"].append("A")]),
    "item": (
        lambda t, P: t.base_fields[0].add_calculated_item("Both", "=East+West"),
        [calculated_item("Region", "Both", "=East+West")]),
    "items on two fields": (
        lambda t, P: (t.base_fields[1].add_calculated_item("Any", "=Pen+Ink"),
                      t.base_fields[1].add_calculated_item(formula="=Pen*2", name="Pens"),
                      t.base_fields[0].add_calculated_item("Both", "=East+West")),
        [calculated_item("Item", "Any", "=Pen+Ink"), calculated_item("Item", "Pens", "=Pen*2"),
         calculated_item("Region", "Both", "=East+West")]),
    "renamed field placed by its new name": (
        lambda t, P: (setattr(t.base_fields[0], "name", "Area"), t.add_field_to_area(P.PivotFieldType.ROW, "Area")),
        [renamed("Region", "Area"), placed_rows("Area")]),
    "rows moved and added through their collection": (
        lambda t, P: (t.row_fields.add(t.base_fields[1]), t.row_fields.add(t.base_fields[0]), t.row_fields.move(1, 0)),
        [placed_rows("Region", "Item")]),
    "items swapped and reordered": (
        lambda t, P: (t.base_fields[2].pivot_items.swap_item(0, 2), t.base_fields[2].pivot_items.changeitems_order(0, 1)),
        [lambda e: e["fields"]["Sales"].update(items=["4", "5", "3"])]),
}


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_what_is_added_reads_back_through_every_view(sheet, table, standin, road, P):
    add, changes = ROADS[road]
    before = table.base_fields[0].pivot_items  # a collection read before the change shows it too
    add(table, P)
    expected = unchanged()
    for change in changes:
        change(expected)
    assert views(table, P) == expected
    assert views(sheet.pivot_tables[0], P) == expected  # another handle of the same table
    assert [i.name for i in before] == expected["fields"][expected["base"][0]]["items"]
    # The slicers read the same fields and items.
    first = expected["base"][0]
    assert sheet.slicers.add(table, "H1", first) == 0
    cache = sheet.slicers[0].slicer_cache
    assert [i.value for i in cache.slicer_cache_items] == expected["fields"][first]["items"]
    steady(standin, lambda: views(table, P))


def test_a_copied_table_keeps_the_calculated_fields(sheet, table):
    table.add_calculated_field("Twice", "=Sales*2")
    sheet.pivot_tables.add(table, "K3", "Copy")
    copy = sheet.pivot_tables[1]
    assert [(f.name, f.get_calculated_field_formula()) for f in copy.base_fields] == [
        ("Region", None), ("Item", None), ("Sales", None), ("Twice", "=Sales*2")]


@pytest.mark.parametrize("add, source, kind", [
    (lambda s, t: s.pivot_tables.add("=Sheet1!$A$1:$C$4", "K3", "T"), ["=Sheet1!$A$1:$C$4"], "SHEET"),
    (lambda s, t: s.pivot_tables.add(["A1:C4", "A1:C2"], True, None, "K3", "T"), ["A1:C4", "A1:C2"], "CONSOLIDATION"),
    (lambda s, t: s.pivot_tables.add(t, 8, 4, "T"), ["A1:C4"], "SHEET"),
], ids=["range", "consolidation", "copy"])
def test_the_source_a_table_was_built_from_reads_back(sheet, table, P, add, source, kind):
    assert add(sheet, table) == 1
    built = sheet.pivot_tables[1]
    assert list(built.get_source()) == list(built.data_source) == source
    assert built.source_type is P.PivotTableSourceType[kind]
    built.change_data_source(["A1:B3"])
    assert list(built.get_source()) == list(sheet.pivot_tables[1].data_source) == ["A1:B3"]
    built.data_source = None
    assert built.get_source() is None and list(table.get_source()) == ["A1:C4"]


def test_items_keep_the_values_of_their_cells(velto, P):
    sheet = velto.Workbook().worksheets.get(0)
    for r, value in enumerate(["Value", 3.5, 2, True, "x", 1e21]):
        sheet.vevad.get(r, 0).put_value(value)
    sheet.pivot_tables.add("A1:A6", "C1", "T")
    items = sheet.pivot_tables[0].base_fields[0].pivot_items
    assert [(i.name, i.get_string_value(), i.get_double_value()) for i in items] == [
        ("3.5", "3.5", 3.5), ("2", "2", 2.0), ("TRUE", "TRUE", 0.0), ("x", "x", 0.0), ("1E+21", "1E+21", 1e21)]


def test_a_field_lists_the_filters_its_table_holds_for_it(table, P, standin):
    kind = P.PivotFilterType
    filters = table.pivot_filters
    for field, type_ in [(0, kind.COUNT), (2, kind.SUM), (0, kind.SUM)]:
        filters.add(field, type_)
    region, item, sales = list(table.base_fields)
    shown = lambda found: [(f.field_index, f.filter_type) for f in found]
    assert shown(region.get_filters()) == shown(region.get_pivot_filters()) == [(0, kind.COUNT), (0, kind.SUM)]
    assert shown([region.get_pivot_filter_by_type(kind.SUM), sales.get_pivot_filter_by_type(kind.SUM)]) == [
        (0, kind.SUM), (2, kind.SUM)]
    assert region.get_pivot_filter_by_type(kind.M10) is None and list(item.get_filters()) == []
    filters.clear_filter(0)
    assert list(region.get_filters()) == [] and shown(sales.get_pivot_filters()) == [(2, kind.SUM)]
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        table.data_field.get_filters()
    steady(standin, lambda: (list(sales.get_filters()), list(sales.get_pivot_filters()),
                             sales.get_pivot_filter_by_type(kind.SUM), region.get_pivot_filter_by_type(kind.SUM)))


@pytest.mark.parametrize("read", [
    lambda t: t.table_range1, lambda t: t.table_range2, lambda t: t.data_body_range, lambda t: t.row_range,
    lambda t: t.column_range, lambda t: t.get_cell_by_display_name("Sum of Sales"),
    lambda t: t.show_detail(1, 1, True, 0, 0),
], ids=["table_range1", "table_range2", "data_body_range", "row_range", "column_range", "get_cell_by_display_name",
        "show_detail"])
def test_what_needs_the_table_laid_out_is_refused(table, read):
    with pytest.raises(RuntimeError, match="NotSupportedException.*does not lay out pivot tables"):
        read(table)


def test_field_and_item_positions_and_hidden_items_agree(table, P):
    kind = P.PivotFieldType
    region, item, sales = list(table.base_fields)
    table.add_field_to_area(kind.ROW, "Item")
    table.add_field_to_area(kind.ROW, "Region")
    table.add_field_to_area(kind.DATA, "Sales")
    assert (item.position, region.position, sales.position) == (0, 1, 0)
    table.row_fields.move(0, 1)
    assert (region.position, item.position, table.base_fields[0].position) == (0, 1, 0)
    table.remove_field(kind.ROW, "Region")
    assert region.position == -1 and table.row_fields.type is kind.ROW and table.base_fields.type is kind.UNDEFINED
    region.hide_item(1, True)
    region.hide_item("East", True)
    region.hide_item("East", False)
    items = region.pivot_items
    assert [region.is_hidden_item(k) for k in range(2)] == [i.is_hidden for i in items] == [False, True]
    items[0].is_hidden = True
    assert region.is_hidden_item(0) is True
    region.hide_detail(True)
    region.hide_item_detail(0, False)
    assert [region.is_hidden_item_detail(k) for k in range(2)] == [i.is_hide_detail for i in items] == [False, True]


def test_format_conditions_take_the_fields_of_their_areas(table, P, standin):
    kind = P.PivotFieldType
    table.add_field_to_area(kind.ROW, "Region")
    table.add_field_to_area(kind.COLUMN, "Item")
    table.add_calculated_field("Twice", "=Sales*2")
    conditions = table.pivot_format_conditions
    assert [conditions.add(), table.pivot_format_conditions.add()] == [0, 1]
    assert len(conditions) == len(list(table.pivot_format_conditions)) == 2
    first = conditions[0]
    first.add_row_area_condition("Region")
    first.add_column_area_condition(table.column_fields[0])
    first.add_data_area_condition("Twice")
    first.add_data_area_condition(data_field=table.data_fields[0])
    conditions[1].set_conditional_areas()  # nothing to lay out
    with pytest.raises(RuntimeError, match="NotSupportedException.*does not lay out"):
        first.set_conditional_areas()
    steady(standin, lambda: (table.pivot_format_conditions.add(), first.add_row_area_condition(table.row_fields[0]),
                             first.add_data_area_condition("Twice")))


NULL = r"ArgumentNullException\): Value cannot be null\. \(Parameter '%s'\)"
EMPTY = r"ArgumentException\): The value cannot be an empty string\. \(Parameter '%s'\)"
OUT_OF_RANGE = "ArgumentOutOfRangeException"


def add_x(t, P):
    t.add_calculated_field("X", "=1")


def add_condition(t, P):
    t.pivot_format_conditions.add()


def condition(t):
    return t.pivot_format_conditions[0]


def nothing(t, P):
    pass


ERRORS = {
    # calculated fields
    "field without a name": (nothing, lambda t, P: t.add_calculated_field(None, "=1", True), NULL % "name"),
    "field with an empty name": (nothing, lambda t, P: t.add_calculated_field("", "=1"), EMPTY % "name"),
    "field without a formula": (nothing, lambda t, P: t.add_calculated_field("X", None), NULL % "formula"),
    "field with an empty formula": (nothing, lambda t, P: t.add_calculated_field("X", "", False), EMPTY % "formula"),
    "field named as a column": (nothing, lambda t, P: t.add_calculated_field("Sales", "=1"), "already has a field named 'Sales'"),
    "field added twice": (add_x, lambda t, P: t.add_calculated_field("X", "=2"), "already has a field named 'X'"),
    "calculated field in rows": (add_x, lambda t, P: t.add_field_to_area(P.PivotFieldType.ROW, "X"),
                                 "'X' can only stand in the data area"),
    "calculated field in pages": (add_x, lambda t, P: t.page_fields.add_by_base_index(3), "'X' can only stand in the data area"),
    # calculated items
    "item without a name": (nothing, lambda t, P: t.base_fields[0].add_calculated_item(None, "=1"), NULL % "name"),
    "item with an empty name": (nothing, lambda t, P: t.base_fields[0].add_calculated_item("", "=1"), EMPTY % "name"),
    "item without a formula": (nothing, lambda t, P: t.base_fields[0].add_calculated_item("X", None), NULL % "formula"),
    "item named as a value": (nothing, lambda t, P: t.base_fields[0].add_calculated_item("East", "=1"),
                              "'Region' already has an item named 'East'"),
    "item of a calculated field": (add_x, lambda t, P: t.base_fields[3].add_calculated_item("Y", "=1"),
                                   "calculated field 'X' has no items"),
    "item of a field of no table": (nothing, lambda t, P: t.data_field.add_calculated_item("X", "=1"), "NotSupportedException"),
    # renaming, hiding and moving
    "rename to another field's name": (nothing, lambda t, P: setattr(t.base_fields[0], "name", "Item"),
                                       "already has a field named 'Item'"),
    "rename to None": (nothing, lambda t, P: setattr(t.base_fields[0], "name", None), NULL % "value"),
    "hide past the items": (nothing, lambda t, P: t.base_fields[0].hide_item(2, True), OUT_OF_RANGE),
    "ask before the items": (nothing, lambda t, P: t.base_fields[0].is_hidden_item(-1), OUT_OF_RANGE),
    "hide a value not there": (nothing, lambda t, P: t.base_fields[0].hide_item("North", True),
                               "'Region' has no item named 'North'"),
    "hide a null value": (nothing, lambda t, P: t.base_fields[0].hide_item(None, True), NULL % "itemValue"),
    "move in an empty area": (nothing, lambda t, P: t.row_fields.move(0, 0), OUT_OF_RANGE),
    "move base fields": (nothing, lambda t, P: t.base_fields.move(0, 1), "NotSupportedException"),
    "add a null field to an area": (nothing, lambda t, P: t.row_fields.add(None), NULL % "pivotField"),
    "move a base field by its index": (nothing, lambda t, P: setattr(t.base_fields[0], "base_index", 2),
                                       "NotSupportedException"),
    "swap past the items": (nothing, lambda t, P: t.base_fields[0].pivot_items.swap_item(0, 2), OUT_OF_RANGE),
    # format conditions
    "condition on a field not in rows": (add_condition, lambda t, P: condition(t).add_row_area_condition("Region"),
                                         "'Region' is not a row field"),
    "condition on no field": (add_condition, lambda t, P: condition(t).add_data_area_condition("Cost"), "no field named 'Cost'"),
    "condition on a null name": (add_condition, lambda t, P: condition(t).add_column_area_condition(None), NULL % "fieldName"),
    "condition on a null field": (add_condition, lambda t, P: condition(t).add_data_area_condition(data_field=None),
                                  NULL % "dataField"),
    "condition on a field of no table": (add_condition, lambda t, P: condition(t).add_row_area_condition(t.data_field),
                                         "belongs to another pivot table"),
}


@pytest.mark.parametrize("name", list(ERRORS), ids=list(ERRORS))
def test_a_refused_addition_changes_nothing(table, name, P):
    prepare, step, message = ERRORS[name]
    prepare(table, P)
    before = views(table, P)
    with pytest.raises(RuntimeError, match=message):
        step(table, P)
    assert views(table, P) == before


def test_a_condition_takes_no_field_of_another_table(sheet, table, P):
    sheet.pivot_tables.add("A1:C4", "K3", "Other")
    other = sheet.pivot_tables[1]
    other.add_field_to_area(P.PivotFieldType.ROW, "Region")
    table.pivot_format_conditions.add()
    with pytest.raises(RuntimeError, match="belongs to another pivot table"):
        table.pivot_format_conditions[0].add_row_area_condition(other.row_fields[0])


@pytest.mark.parametrize("ungroup", [
    lambda t, f: f.ungroup(), lambda t, f: t.set_ungroup(2), lambda t, f: t.set_ungroup(pivot_field=f),
], ids=["field", "table by index", "table by field"])
def test_an_ungrouped_field_has_no_grouping(table, P, ungroup):
    field = table.base_fields[2]
    assert field.group_by(1.0, 10.0, 2.0, False) is True
    assert field.group_settings.type is P.PivotFieldGroupType.NUMBERIC_RANGE
    ungroup(table, field)
    assert field.group_settings.type is table.base_fields[2].group_settings.type is P.PivotFieldGroupType.NONE
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        table.set_ungroup(3)
    with pytest.raises(RuntimeError, match="belongs to another pivot table"):
        table.set_ungroup(table.data_field)


D1, D2 = datetime.datetime(2024, 1, 2), datetime.datetime(2024, 3, 4)


@pytest.mark.parametrize("by_field", [False, True], ids=["by index", "by field"])
@pytest.mark.parametrize("bounds, groups, interval, kind", [
    ((1.0, 9.0), None, 2.0, "NUMBERIC_RANGE"),
    ((D1, D2), ["DAYS", "MONTHS"], 7, "DATE_TIME_RANGE"),
], ids=["numbers", "dates"])
def test_the_table_groups_its_field_as_the_field_would(table, P, standin, by_field, bounds, groups, interval, kind):
    field = table.base_fields[2]
    listed = groups and [P.PivotGroupByType[g] for g in groups]
    table.set_manual_group_field(field if by_field else 2, *bounds, listed, interval)
    settings = table.base_fields[2].group_settings
    assert settings.type is P.PivotFieldGroupType[kind]
    view = getattr(P, "PivotNumbericRangeGroupSettings" if kind == "NUMBERIC_RANGE"
                   else "PivotDateTimeRangeGroupSettings")._cast_as(settings).value
    assert (view.start, view.end, view.interval) == (*bounds, float(interval))
    if groups:
        assert list(view.group_by_types) == listed
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        table.set_auto_group_field(2)
    assert table.base_fields[2].group_settings.type is P.PivotFieldGroupType[kind]
    steady(standin, lambda: (table.set_manual_group_field(field if by_field else 2, *bounds, listed, interval),
                             table.set_ungroup(field)))
