"""A limit holds a text in every form a script hands it in: a pivot
table's source as a list of texts, each element as the text is, on every
road that takes one; a series collection's second category data as its
first; a pivot field's name as it is set, to the length the look-ups by
that name hold it to. One past the limit is refused, in the limit's own
words, with nothing changed."""
import pytest

from support.pivot_tables import SOURCE, fruit_pivot_table

FORMULA = 8192  # the units of a reference, as a formula holds it
CELL_TEXT = 32767  # the units of a field's name, as a cell's text holds it
PAST_SOURCE = "A" * (FORMULA + 1)


def pivots_read(pivots):
    return [(t.name, list(t.data_source), [f.name for f in t.base_fields]) for t in pivots]


def paged(velto):
    return velto.pivot.PivotPageFields()


SOURCE_ROADS = {
    "added from a text": lambda v, pivots, table, text: pivots.add(text, "H20", "U"),
    "added from a list, at a cell": lambda v, pivots, table, text: pivots.add([text], False, paged(v), "H20", "U"),
    "added from a list, at a row and column": lambda v, pivots, table, text: pivots.add(
        [text], False, paged(v), 19, 7, "U"),
    "added from a tuple, past a sound element": lambda v, pivots, table, text: pivots.add(
        (SOURCE, text), False, paged(v), "H20", "U"),
    "data source set": lambda v, pivots, table, text: setattr(table, "data_source", [SOURCE, text]),
    "data source changed": lambda v, pivots, table, text: table.change_data_source([text]),
}


@pytest.mark.parametrize("road", list(SOURCE_ROADS))
def test_a_source_past_a_formulas_length_is_refused_in_every_form_with_nothing_changed(velto, book, road):
    pivots, table = fruit_pivot_table(book)
    before = pivots_read(pivots)
    with pytest.raises(RuntimeError, match=r"ArgumentException\): The source data A{255}\u2026 cannot be read: it is longer than the 8192 "):
        SOURCE_ROADS[road](velto, pivots, table, PAST_SOURCE)
    assert pivots_read(pivots) == before


@pytest.mark.parametrize("twin", ["category_data", "second_category_data"])
def test_category_data_past_a_formulas_length_is_refused_in_either_twin_with_nothing_changed(velto, book, twin):
    grid = book.worksheets[0].vevad
    for row in range(3):
        grid.get(row, 0).put_value(row)
    charts = book.worksheets[0].charts
    series = charts[charts.add(velto.charts.ChartType.COLUMN, 6, 4, 16, 10)].n_series
    series.add("A1:A3", True)
    setattr(series, twin, "A1:A3")
    with pytest.raises(RuntimeError, match=r"ArgumentException\): The data range A{255}\u2026 cannot be read: it is longer than the 8192 "):
        setattr(series, twin, PAST_SOURCE)
    assert getattr(series, twin) == "A1:A3"


def test_a_field_is_named_up_to_the_length_its_look_ups_find_and_refused_past_it(velto, book):
    pivots, table = fruit_pivot_table(book)
    kind = velto.pivot.PivotFieldType
    field = table.base_fields[0]
    with pytest.raises(RuntimeError, match=r"ArgumentException\): The pivot table has no field named 'b{255}"):
        field.name = "b" * (CELL_TEXT + 1)
    assert [f.name for f in table.base_fields] == ["Fruit", "Price"]
    longest = "a" * CELL_TEXT
    field.name = longest
    table.add_field_to_area(kind.ROW, longest)
    assert [f.name for f in table.row_fields] == [longest]
    table.remove_field(kind.ROW, longest)
    assert [f.name for f in table.row_fields] == []
