"""Every road that copies cells' values alone, by range or by lines, takes
a formula's value only where the formula holds one: the stand-in calculates
no formulas, so a formula that holds none is refused, naming the road and
the cell, before any cell changes, rather than copied as an empty cell."""
import pytest


def pasting(velto, paste_type):
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType[paste_type]
    return options


# Each road copies A1:B1 of its source, A1 the formula under test, B1 a
# plain value that a copy begun before its refusal would already have
# written, to the two cells named; `member` is the name a refusal gives,
# and the source is the first sheet's grid unless the road copies from
# another sheet's.
ROADS = {
    "Range.copy_value": (lambda v, g, src: g.create_range("A6:B6").copy_value(src.create_range("A1:B1")),
                         "Range.CopyValue", ("A6", "B6"), False),
    "Range.copy_value from another sheet": (
        lambda v, g, src: g.create_range("A6:B6").copy_value(src.create_range("A1:B1")), "Range.CopyValue",
        ("A6", "B6"), True),
    "a paste of values": (lambda v, g, src: g.create_range("A6").copy(src.create_range("A1:B1"), pasting(v, "VALUES")),
                          "Range.Copy", ("A6", "B6"), False),
    "a paste of values and formats": (
        lambda v, g, src: g.create_range("A6").copy(src.create_range("A1:B1"), pasting(v, "VALUES_AND_FORMATS")),
        "Range.Copy", ("A6", "B6"), False),
    "rows pasted as values": (lambda v, g, src: g.copy_rows(src, 0, 5, 1, v.CopyOptions(), pasting(v, "VALUES")),
                              "Vevad.CopyRows", ("A6", "B6"), False),
    "columns pasted as values": (lambda v, g, src: g.copy_columns(src, 0, 3, 2, pasting(v, "VALUES")),
                                 "Vevad.CopyColumns", ("D1", "E1"), False),
}


@pytest.fixture
def grids(book):
    """The first sheet's grid and the grid a road copies from."""
    other = book.worksheets[book.worksheets.add()].vevad
    first = book.worksheets[0].vevad
    return lambda road: (first, other if ROADS[road][3] else first)


def cells(grid):
    return {cell.name: (cell.value, cell.formula) for cell in grid}


@pytest.mark.parametrize("road", list(ROADS))
def test_a_formula_that_holds_no_value_is_refused_with_nothing_changed(velto, grids, road):
    copy, member, (first, second), _ = ROADS[road]
    grid, source = grids(road)
    source.get("A1").formula = "=1+1"
    source.get("B1").put_value(7)
    grid.get(first).put_value("held")
    grid.get(second).put_value("held too")
    style = grid.get(first).get_style()
    style.number = 9
    grid.get(first).set_style(style)
    before, source_before = cells(grid), cells(source)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): %s: the stand-in does not calculate formulas, "
                                           r"and the formula of A1 holds no value to copy\.$" % member.replace(".", r"\.")):
        copy(velto, grid, source)
    assert (cells(grid), cells(source)) == (before, source_before)
    assert grid.get(first).get_style().number == 9


@pytest.mark.parametrize("road", list(ROADS))
@pytest.mark.parametrize("fill, copied", [
    (lambda c: c.set_formula("=1+1", 2), 2),
    (lambda c: c.set_formula("=B1", "seen"), "seen"),
    (lambda c: c.put_value(3.5), 3.5),
    (lambda c: None, None),
], ids=["a formula given its value", "a formula holding a text", "a plain value", "an empty cell"])
def test_a_formula_that_holds_a_value_and_a_plain_value_are_copied(velto, grids, road, fill, copied):
    copy, _, (first, second), _ = ROADS[road]
    grid, source = grids(road)
    fill(source.get("A1"))
    source.get("B1").put_value(7)
    grid.get(first).put_value("held")
    copy(velto, grid, source)
    assert (grid.get(first).value, grid.get(first).formula, grid.get(second).value) == (copied, "", 7)


# The roads that check the whole area find the refused formula however far
# into it it lies, beyond formulas that hold their values.
def test_the_refusal_names_the_first_formula_without_a_value_past_others(velto, book):
    grid = book.worksheets[0].vevad
    grid.get("A1").set_formula("=1+1", 2)
    grid.get("C3").formula = "=A1"
    grid.get("B4").formula = "=C3"
    with pytest.raises(RuntimeError, match=r"the formula of C3 holds no value to copy"):
        grid.create_range("F1").copy_value(grid.create_range("A1:C4"))
    assert grid.get("F1").value is None
    grid.create_range("F1").copy_value(grid.create_range("A1:B3"))  # C3 and B4 lie outside
    assert grid.get("F1").value == 2


# A copy of data takes the formula itself, not a value made of it: its
# destination holds the formula as its source does, the copy taking its
# references along.
def test_a_copy_of_data_takes_a_formula_without_a_value_as_a_formula(book):
    grid = book.worksheets[0].vevad
    grid.get("A1").formula = "=B1+1"
    grid.get("A6").put_value("held")
    grid.create_range("A6").copy_data(grid.create_range("A1"))
    assert (grid.get("A6").formula, grid.get("A6").value) == ("=B6+1", None)
