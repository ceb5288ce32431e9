"""References to a table by its name and columns ("Table1[Price]",
"[@Price]"): the engine reads none, so no edit that moves or renames
references could follow one. Every road that keeps a text of references
refuses one where it is given, with nothing changed; texts that only look
like one are taken."""
import re

import pytest

REFUSED = r"NotSupportedException\): The stand-in does not read the table reference %s in "


@pytest.fixture
def priced(velto, sheet):
    """Table1 over Item and Price (A1:B3), and one of each holder of a text of
    references, each holding one already."""
    grid = sheet.vevad
    grid.create_range("A1:B3").value = [["Item", "Price"], ["pen", 2], ["ink", 5]]
    sheet.list_objects.add(0, 0, 2, 1, True)
    grid.get("D1").formula = "=SUM(B2:B3)"
    names = sheet.workbook.worksheets.names
    names[names.add("Prices")].refers_to = "=Sheet1!$B$2:$B$3"
    formats = sheet.conditional_formattings
    rules = formats[formats.add()]
    rules.add_area(velto.CellArea.create_cell_area(1, 1, 2, 1))
    rules.add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.BETWEEN, "=B2", "=B3")
    sheet.validations[sheet.validations.add(velto.CellArea.create_cell_area(4, 0, 4, 0))].formula1 = "=$A$2:$A$3"
    chart = sheet.charts.get(sheet.charts.add(velto.charts.ChartType.COLUMN, "A1:B3", True, 6, 0, 20, 6))
    chart.n_series[0].name = "=Sheet1!B1"
    location = velto.CellArea.create_cell_area(0, 5, 0, 5)
    sheet.sparkline_groups.add(velto.charts.SparklineType.LINE, "B2:B3", True, location)
    return sheet


def held(sheet):
    """What every holder keeps."""
    chart = sheet.charts[0]
    rules, check = sheet.conditional_formattings[0], sheet.validations[0]
    return (sheet.vevad.get("D1").formula, [(n.text, n.refers_to) for n in sheet.workbook.worksheets.names],
            [(r.formula1, r.formula2) for r in rules], rules.range_count, (check.formula1, check.formula2),
            chart.get_chart_data_range(), chart.n_series.category_data,
            [(s.name, s.values, s.x_values, s.bubble_sizes) for s in chart.n_series],
            [[line.data_range for line in group.sparkline_collection] for group in sheet.sparkline_groups])


def series(sheet):
    return sheet.charts[0].n_series


def add_rule(velto, sheet, text):
    sheet.conditional_formattings[0].add_condition(velto.FormatConditionType.CELL_VALUE,
                                                   velto.OperatorType.BETWEEN, text, "=1")


def add_format(velto, sheet, text):
    sheet.conditional_formattings[0].add(velto.CellArea.create_cell_area(5, 5, 5, 5),
                                         velto.FormatConditionType.CELL_VALUE, velto.OperatorType.EQUAL, "=1", text)


ROADS = {
    "cell formula": lambda v, s, text: setattr(s.vevad.get("D1"), "formula", text),
    "cell formula with its value": lambda v, s, text: s.vevad.get("D1").set_formula(text, 3),
    "name": lambda v, s, text: setattr(s.workbook.worksheets.names[0], "refers_to", text),
    "name in either notation": lambda v, s, text: s.workbook.worksheets.names[0].set_refers_to(text, False, False),
    "name in R1C1": lambda v, s, text: setattr(s.workbook.worksheets.names[0], "r1c1_refers_to", text),
    "rule formula": lambda v, s, text: setattr(s.conditional_formattings[0][0], "formula1", text),
    "rule second formula": lambda v, s, text: setattr(s.conditional_formattings[0][0], "formula2", text),
    "rule added": add_rule,
    "rule added with an area": add_format,
    "validation formula": lambda v, s, text: setattr(s.validations[0], "formula1", text),
    "validation value": lambda v, s, text: setattr(s.validations[0], "value2", text),
    "series values": lambda v, s, text: setattr(series(s)[0], "values", text),
    "series categories": lambda v, s, text: setattr(series(s)[0], "x_values", text),
    "series bubble sizes": lambda v, s, text: setattr(series(s)[0], "bubble_sizes", text),
    "series name": lambda v, s, text: setattr(series(s)[0], "name", text),
    "category data": lambda v, s, text: setattr(series(s), "category_data", text),
    "series added": lambda v, s, text: series(s).add(text, True),
    "chart data range": lambda v, s, text: s.charts[0].set_chart_data_range(text, True),
    "chart added": lambda v, s, text: s.charts.add(v.charts.ChartType.LINE, text, True, 6, 8, 20, 12),
    "sparkline data": lambda v, s, text: setattr(s.sparkline_groups[0].sparkline_collection[0], "data_range", text),
    "sparkline added": lambda v, s, text: s.sparkline_groups[0].sparkline_collection.add(text, 1, 5),
    "sparkline group added": lambda v, s, text: s.sparkline_groups.add(
        v.charts.SparklineType.LINE, text, True, v.CellArea.create_cell_area(2, 5, 2, 5)),
}


@pytest.mark.parametrize("road", list(ROADS))
@pytest.mark.parametrize("text, reference", [
    ("=SUM(Table1[Price])", "Table1[Price]"),
    ("=Table1[[#Headers],[Price]]*2", "Table1[[#Headers],[Price]]"),
    ("=COUNT(Table1[#All])", "Table1[#All]"),
    ("=[@Price]*2", "[@Price]"),
    ("=SUM(Table1[Cost])", "Table1[Cost]"),  # no column of the table
], ids=["column", "header", "all", "this row", "no such column"])
def test_a_table_reference_is_refused_where_it_is_given_and_changes_nothing(velto, priced, road, text, reference):
    before = held(priced)
    charts = len(priced.charts)
    with pytest.raises(RuntimeError, match=REFUSED % re.escape(reference)):
        ROADS[road](velto, priced, text)
    assert held(priced) == before and len(priced.charts) == charts


# A text that keeps references beside the cells is read as a cell reads its
# formula: what a cell refuses, every holder refuses, and keeps nothing.
@pytest.mark.parametrize("road", list(ROADS))
@pytest.mark.parametrize("text, fault", [
    ("=SUM((A1", "parentheses are not closed"),
    ("=SUM(A1", "a parenthesis is not closed"),
    ('="abc', "a text's quote is not closed"),
    ("=A1+", "an operator has nothing after it"),
    ("=SUM(A1))", "a closing parenthesis has no opening one"),
], ids=["parentheses", "parenthesis", "quote", "operator", "closing"])
def test_a_formula_a_cell_refuses_is_refused_by_every_holder(velto, priced, road, text, fault):
    before = held(priced)
    charts = len(priced.charts)
    with pytest.raises(RuntimeError, match=r"Exception\): Invalid formula %s (in cell D1|given to .*): %s\.$"
                                           % (re.escape(text), re.escape(fault))):
        ROADS[road](velto, priced, text)
    assert held(priced) == before and len(priced.charts) == charts


# A table renamed, or its column renamed by its name or by its header cell,
# finds no text that still names it the old way: none could take one.
@pytest.mark.parametrize("rename", [
    lambda s: setattr(s.list_objects[0], "display_name", "Sales"),
    lambda s: setattr(s.list_objects[0].list_columns[1], "name", "Cost"),
    lambda s: s.vevad.get("B1").put_value("Cost"),
], ids=["table", "column", "header cell"])
def test_after_refused_table_references_a_rename_leaves_nothing_stale(velto, priced, rename):
    for road in ("cell formula", "name", "rule formula", "validation formula", "series values"):
        with pytest.raises(RuntimeError, match="NotSupportedException"):
            ROADS[road](velto, priced, "=SUM(Table1[Price])")
    before = held(priced)
    rename(priced)
    assert held(priced) == before
    assert "Table1" not in repr(before)


# What only looks like a table reference: another workbook's cells and
# names, a quoted text or sheet name, and R1C1 offsets.
@pytest.mark.parametrize("road, text", [
    ("cell formula", "=[Book2]Sheet1!A1*2"),
    ("cell formula", "=[1]!Rate+1"),
    ("cell formula", '=LEN("Table1[Price]")'),
    ("cell formula", "='[Book2]Raw data'!A1"),
    ("name", "=[Book2]Sheet1!$A$1"),
    ("rule formula", '="[@Price]"'),
    ("rule formula", "=R[-1]C>0"),
    ("series name", "North [2024]"),  # a name of its own, no reference
])
def test_what_only_looks_like_a_table_reference_is_taken(velto, priced, road, text):
    ROADS[road](velto, priced, text)
    assert text in str(held(priced))


def test_r1c1_offsets_are_no_table_references(priced):
    name = priced.workbook.worksheets.names[0]
    name.r1c1_refers_to = "=Sheet1!R[1]C[1]:R4C4"
    assert name.refers_to == "=Sheet1!B2:$D$4"
