"""A reference to cells given as text is read alike by every road that takes
one: a chart's series and its data range, a sparkline group and a pivot
table's source. The same text is the same cells on each, or is refused for
the same reason; a form a road does not take is refused as not supported,
naming it."""
import re

import pytest

# Each sheet heads its block A1:B3 with names of its own, which show whose
# cells a road read.
SHEETS = {"Sheet1": ("k1", "v1"), "My data": ("k2", "v2"), "O'Brien": ("k3", "v3")}


def new_book(velto):
    book = velto.Workbook()
    for name in list(SHEETS)[1:]:
        book.worksheets.add(name)
    for sheet in book.worksheets:
        grid = sheet.vevad
        for column, header in enumerate(SHEETS[sheet.name]):
            grid.get(0, column).put_value(header)
            grid.get(1, column).put_value(column + 1)
            grid.get(2, column).put_value(column + 2)
    return book


def new_chart(velto, sheet):
    return sheet.charts.get(sheet.charts.add(velto.charts.ChartType.LINE, 10, 5, 20, 10))


def names(series):
    return [s.name for s in series]


# Each road over a text on a sheet, with its chart: what it read (the header
# names of its series or fields, its sparklines' data ranges), and what a
# refusal must leave as it was.
def by_series(velto, sheet, chart, text):
    chart.n_series.add(text, True, True)
    return names(chart.n_series)


def by_data_range(velto, sheet, chart, text):
    chart.set_chart_data_range(text, True)
    return names(chart.n_series)


def by_sparklines(velto, sheet, chart, text):
    groups = sheet.sparkline_groups
    at = groups.add(velto.charts.SparklineType.LINE, text, True, velto.CellArea.create_cell_area(10, 0, 10, 1))
    return [line.data_range for line in groups[at].sparklines]


def by_pivot_source(velto, sheet, chart, text):
    tables = sheet.pivot_tables
    return [field.name for field in tables[tables.add(text, "H30", "P")].base_fields]


ROADS = {
    "series": (by_series, lambda sheet, chart: names(chart.n_series)),
    "chart data range": (by_data_range, lambda sheet, chart: (chart.get_chart_data_range(), names(chart.n_series))),
    "sparkline group": (by_sparklines, lambda sheet, chart: len(sheet.sparkline_groups)),
    "pivot source": (by_pivot_source, lambda sheet, chart: len(sheet.pivot_tables)),
}


def cells_of(sheet, qualifier):
    """What each road reads of the block A1:B3 of `sheet`: the header names,
    or sparklines over its columns in A1, after the text's `qualifier`."""
    headers = list(SHEETS[sheet])
    return {"series": headers, "chart data range": headers, "pivot source": headers,
            "sparkline group": [qualifier + "A1:A3", qualifier + "B1:B3"]}


NO_CELLS = r"ArgumentException\): The (data range|source data) %s cannot be read: it names no cells of a sheet"
NO_SHEET = r"ArgumentException\): The (data range|source data) %s cannot be read: it names no sheet of the workbook\.$"
NO_SHEET_IN_USE = r"ArgumentException\): The cells in use of the data range %s cannot be read: it names no sheet of the workbook\.$"
PIVOT_LINES = r"NotSupportedException\): The stand-in does not read whole %s as a pivot table's source data \(%s\)\.$"


def refused_everywhere(pattern, text):
    return dict.fromkeys(ROADS, pattern % re.escape(text))


TEXTS = {
    "a quoted sheet": ("'My data'!A1:B3", cells_of("My data", "'My data'!")),
    "R1C1 of a sheet": ("Sheet1!R1C1:R3C2", cells_of("Sheet1", "Sheet1!")),
    "R1C1 of a quoted sheet": ("'My data'!R1C1:R3C2", cells_of("My data", "'My data'!")),
    "R1C1 of its own sheet": ("=R1C1:R3C2", cells_of("Sheet1", "")),
    "R1C1 of an apostrophe's sheet": ("'O''Brien'!R1C1:R3C2", cells_of("O'Brien", "'O''Brien'!")),
    "a sheet the book lacks": ("Nosuch!A1:B3", refused_everywhere(NO_SHEET, "Nosuch!A1:B3")),
    "a quoted sheet the book lacks": ("'No such'!A1:B3", refused_everywhere(NO_SHEET, "'No such'!A1:B3")),
    "R1C1 of a sheet the book lacks": ("Nosuch!R1C1:R3C2", refused_everywhere(NO_SHEET, "Nosuch!R1C1:R3C2")),
    # another workbook's sheet reads alike however it is written, and never as this one's
    "another book's sheet, quoted": ("'[Book2]My data'!A1:B3", refused_everywhere(NO_CELLS, "'[Book2]My data'!A1:B3")),
    "another book's sheet": ("[Book2]Sheet1!A1:B3", refused_everywhere(NO_CELLS, "[Book2]Sheet1!A1:B3")),
    "another book's sheet of this one's name, quoted": (
        "'[Book2]Sheet1'!A1:B3", refused_everywhere(NO_CELLS, "'[Book2]Sheet1'!A1:B3")),
    "a sheet's name that needs quotes": ("My data!A1:B3", refused_everywhere(NO_CELLS, "My data!A1:B3")),
    "a list of areas": ("A1:B3,C1:D3", refused_everywhere(NO_CELLS, "A1:B3,C1:D3")),
    "a sheet span": ("Sheet1:Sheet2!A1:B3", refused_everywhere(NO_CELLS, "Sheet1:Sheet2!A1:B3")),
    "a sheet span, quoted": ("'Sheet1:My data'!A1:B3", refused_everywhere(NO_CELLS, "'Sheet1:My data'!A1:B3")),
    "whole columns of a quoted sheet": ("'My data'!A:B", dict(cells_of("My data", "'My data'!"), **{
        "pivot source": PIVOT_LINES % ("columns", re.escape("'My data'!A:B"))})),
    "whole rows": ("Sheet1!$1:$3", dict(cells_of("Sheet1", "Sheet1!"), **{
        "pivot source": PIVOT_LINES % ("rows", re.escape("Sheet1!$1:$3"))})),
    "whole columns of a sheet the book lacks": ("Nosuch!A:B", dict(refused_everywhere(NO_SHEET_IN_USE, "Nosuch!A:B"), **{
        "pivot source": PIVOT_LINES % ("columns", "Nosuch!A:B")})),
}


def outcome_of(velto, road, text, expected):
    """What `road` makes of `text` on the first sheet of a book of its own:
    what it read, or, where it refuses, whether the refusal is the one
    `expected` and left everything as it was (its text where it is not)."""
    sheet = new_book(velto).worksheets[0]
    chart = new_chart(velto, sheet)
    read, left = ROADS[road]
    before = left(sheet, chart)
    try:
        return read(velto, sheet, chart, text)
    except RuntimeError as refused:
        if isinstance(expected, str) and re.search(expected, str(refused)):
            return left(sheet, chart) == before
        return str(refused)


@pytest.mark.parametrize("text, outcomes", list(TEXTS.values()), ids=list(TEXTS))
def test_a_reference_text_is_the_same_cells_or_the_same_refusal_on_every_road(velto, text, outcomes):
    got = {road: outcome_of(velto, road, text, expected) for road, expected in outcomes.items()}
    assert got == {road: expected if isinstance(expected, list) else True for road, expected in outcomes.items()}


# One sparkline's own data range, given to its collection's add or to the
# sparkline, reads as its group's does, and is kept as it was given.
def one_sparkline(velto, sheet):
    groups = sheet.sparkline_groups
    return groups[groups.add(velto.charts.SparklineType.LINE)].sparklines


def set_first(lines, text):
    lines[0].data_range = text


# Each road: what stands before it (the ranges of the sparklines there) and the road.
ONE_SPARKLINE = {
    "added": ([], lambda lines, text: lines.add(text, 10, 0)),
    "set": (["A1"], set_first),
}


@pytest.mark.parametrize("before, road", list(ONE_SPARKLINE.values()), ids=list(ONE_SPARKLINE))
@pytest.mark.parametrize("text, outcomes", list(TEXTS.values()), ids=list(TEXTS))
def test_one_sparkline_s_data_range_reads_as_its_group_s(velto, before, road, text, outcomes):
    lines = one_sparkline(velto, new_book(velto).worksheets[0])
    for at, data in enumerate(before):
        lines.add(data, 10, at)
    expected = outcomes["sparkline group"]
    if isinstance(expected, list):
        road(lines, text)
        assert [line.data_range for line in lines] == [text]
        return
    with pytest.raises(RuntimeError, match=expected):
        road(lines, text)
    assert [line.data_range for line in lines] == before


# A block kept as it was given in R1C1 moves with its cells and follows its
# sheet's new name on every road that keeps it, as one in A1 does, and
# stays in R1C1.
BLOCK = "Sheet1!R1C2:R3C2"


def kept_by_series(velto, sheet, chart):
    chart.n_series.add(BLOCK, True)
    return lambda: chart.n_series[0].values


def kept_by_data_range(velto, sheet, chart):
    chart.set_chart_data_range(BLOCK, True)
    return chart.get_chart_data_range


def kept_by_pivot_source(velto, sheet, chart):
    table = sheet.pivot_tables[sheet.pivot_tables.add(BLOCK, "H30", "P")]
    return lambda: list(table.data_source)[0]


def kept_by_sparkline(velto, sheet, chart):
    lines = one_sparkline(velto, sheet)
    lines.add(BLOCK, 10, 5)
    return lambda: lines[0].data_range


KEPT_BLOCK = {"series": kept_by_series, "chart data range": kept_by_data_range, "pivot source": kept_by_pivot_source,
              "sparkline": kept_by_sparkline}


@pytest.mark.parametrize("road", list(KEPT_BLOCK.values()), ids=list(KEPT_BLOCK))
@pytest.mark.parametrize("edit, moved", [
    (lambda s: s.vevad.insert_rows(0, 2), "Sheet1!R3C2:R5C2"),
    (lambda s: s.vevad.delete_columns(0, 1, True), "Sheet1!R1C1:R3C1"),
    (lambda s: setattr(s, "name", "Raw Data"), "'Raw Data'!R1C2:R3C2"),
], ids=["rows inserted above", "a column deleted before", "its sheet renamed"])
def test_a_block_kept_in_r1c1_moves_with_its_cells(velto, road, edit, moved):
    sheet = new_book(velto).worksheets[0]
    kept = road(velto, sheet, new_chart(velto, sheet))
    edit(sheet)
    assert kept() == moved


# Formulas kept beside the cells read R1C1 as a cell's formula does, as a
# name rather than cells: a row inserted above moves none of them.
def conditional_format_formula(velto, sheet):
    formats = sheet.conditional_formattings
    rule = formats[formats.add()]
    rule.add_area(velto.CellArea.create_cell_area(5, 5, 6, 6))
    condition = rule[rule.add_condition(velto.FormatConditionType.EXPRESSION)]
    condition.formula1 = "=R1C1"
    return lambda: condition.formula1


def validation_formula(velto, sheet):
    validation = sheet.validations[sheet.validations.add(velto.CellArea.create_cell_area(5, 5, 6, 6))]
    validation.type = velto.ValidationType.CUSTOM
    validation.formula1 = "=R1C1"
    return lambda: validation.formula1


def cell_formula(velto, sheet):
    sheet.vevad.get(9, 9).formula = "=R1C1"
    return lambda: sheet.vevad.get(11, 9).formula


@pytest.mark.parametrize("road", [cell_formula, conditional_format_formula, validation_formula],
                         ids=["a cell's", "a conditional format's", "a validation's"])
def test_a_formula_in_r1c1_kept_beside_the_cells_stays_as_a_cell_s_does(velto, road):
    sheet = new_book(velto).worksheets[0]
    kept = road(velto, sheet)
    sheet.vevad.insert_rows(0, 2)
    assert kept() == "=R1C1"
