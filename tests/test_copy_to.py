"""copy_to of the grid's range and column collections fills the Python list
it is given, as .NET fills an array: wrappers of the element type written
into the list, the other items untouched, and on a refused call nothing
written, no handle left and no reference moved."""
import gc
import types

import pytest

from support.refcounts import expect
from support.handles import HandleCount

COLLECTIONS = {"ranges": "RangeCollection", "columns": "ColumnCollection"}


@pytest.fixture
def sheet(velto, standin):
    """A grid with three kept ranges (two made on the grid, one added) and
    three used columns (two with data, one with a width of its own). Once
    the test's objects are gone, every handle must be released."""
    before = HandleCount(standin)
    held = types.SimpleNamespace(grid=velto.Workbook().worksheets.get(0).vevad)
    grid = held.grid
    first = grid.create_range("A1:B2")
    grid.create_range(2, 2, 1, 1)
    grid.add_range(first.get_offset(3, 3))  # made by a range, not by the grid
    grid.get(0, 4).value = "data"
    grid.get(3, 1).value = 1
    grid.columns.get(9).width = 20.0
    del grid, first
    yield held
    # pytest keeps the fixture's value until the end: drop what it holds.
    del held.grid
    gc.collect()
    assert before.made == 0


# What each collection holds, in order, and how an element shows its place.
EXPECTED = {
    "ranges": ("Range", lambda r: r.address, ["A1:B2", "C3", "D4:E5"]),
    "columns": ("Column", lambda c: c.index, [1, 4, 9]),
}

FILL = object()  # the items a list starts with


@pytest.mark.parametrize("kind", ["ranges", "columns"])
@pytest.mark.parametrize("length, call, entry, filled", [
    (3, lambda c, l: c.copy_to(l), "call_000_CopyTo", {0: 0, 1: 1, 2: 2}),
    (5, lambda c, l: c.copy_to(array=l), "call_000_CopyTo", {0: 0, 1: 1, 2: 2}),
    (4, lambda c, l: c.copy_to(1, l, 2, 2), "call_001_CopyTo", {2: 1, 3: 2}),
    (2, lambda c, l: c.copy_to(index=2, array=l, array_index=0, count=1), "call_001_CopyTo", {0: 2}),
    (3, lambda c, l: c.copy_to(0, l, 3, 0), "call_001_CopyTo", {}),
    (0, lambda c, l: c.copy_to(3, l, 0, 0), "call_001_CopyTo", {}),
], ids=["whole", "whole into a longer list", "part", "part by keyword", "none at the end", "none from the end"])
def test_copy_to_fills_the_list(velto, calls, sheet, kind, length, call, entry, filled):
    type_name, place, elements = EXPECTED[kind]
    collection = getattr(sheet.grid, kind)
    target = [FILL] * length
    calls()
    assert call(collection, target) is None
    assert [m for m, _ in calls.of(COLLECTIONS[kind])] == [entry]
    for position, item in enumerate(target):
        if position in filled:
            assert type(item) is getattr(velto, type_name)
            assert place(item) == elements[filled[position]]
        else:
            assert item is FILL


def test_each_copy_is_a_new_wrapper_of_its_own_handle(standin, sheet):
    before = HandleCount(standin)
    first, second = [None] * 3, [None] * 3
    sheet.grid.ranges.copy_to(first)
    sheet.grid.ranges.copy_to(second)
    assert first[0] is not second[0] and first[0].address == second[0].address
    assert before.made == 6
    del first, second
    gc.collect()
    assert before.made == 0


ARGUMENT = "Proxy error(System.ArgumentException): "
OUT_OF_RANGE = "Proxy error(System.ArgumentOutOfRangeException): "
TOO_SHORT = ARGUMENT + ("Destination array was not long enough. Check the destination index, length, and the "
                        "array's lower bounds. (Parameter 'destinationArray')")
LOWER_BOUND = "Number was less than the array's lower bound in the first dimension."


@pytest.mark.parametrize("kind", ["ranges", "columns"])
@pytest.mark.parametrize("length, call, message", [
    (2, lambda c, l: c.copy_to(l), TOO_SHORT),
    (0, lambda c, l: c.copy_to(l), TOO_SHORT),
    (4, lambda c, l: c.copy_to(0, l, 2, 3), TOO_SHORT),
    (4, lambda c, l: c.copy_to(-1, l, 0, 1), OUT_OF_RANGE + LOWER_BOUND + " (Parameter 'sourceIndex')"),
    (4, lambda c, l: c.copy_to(0, l, -1, 1), OUT_OF_RANGE + LOWER_BOUND + " (Parameter 'destinationIndex')"),
    (4, lambda c, l: c.copy_to(0, l, 0, -1), OUT_OF_RANGE + "Non-negative number required. (Parameter 'length')"),
    (4, lambda c, l: c.copy_to(2, l, 0, 2), ARGUMENT + "Offset and length were out of bounds for the array or count "
                                            "is greater than the number of elements from index to the end of the "
                                            "source collection."),
    (4, lambda c, l: c.copy_to(4, l, 0, 0), ARGUMENT + "Offset and length were out of bounds for the array or count "
                                            "is greater than the number of elements from index to the end of the "
                                            "source collection."),
], ids=["too short", "empty", "part too short", "bad index", "bad array index", "bad count", "count past the end",
        "index past the end"])
def test_refused_copies_leave_the_list_as_it_was(sheet, kind, length, call, message):
    collection = getattr(sheet.grid, kind)
    target = [FILL] * length
    expect(lambda l: call(collection, l), target, error=RuntimeError, message=message)
    assert target == [FILL] * length


@pytest.mark.parametrize("array, message", [
    (None, "Proxy error(System.ArgumentNullException): Value cannot be null. (Parameter 'destinationArray')"),
    ((None, None, None), "Proxy error(System.NotSupportedException): Collection is read-only."),
], ids=["null array", "tuple"])
def test_arrays_that_cannot_take_the_elements(sheet, array, message):
    # A tuple could be read but not filled: taking it would lose the copy.
    for collection in (sheet.grid.ranges, sheet.grid.columns):
        expect(lambda a: collection.copy_to(a), array, error=RuntimeError, message=message)


def test_a_copy_keeps_up_with_the_grid(sheet):
    target = [None] * 4
    sheet.grid.create_range("F6")
    sheet.grid.ranges.copy_to(target)
    assert [r.address for r in target] == ["A1:B2", "C3", "D4:E5", "F6"]
    sheet.grid.add_range(target[1])
    wider = [None] * 5
    sheet.grid.ranges.copy_to(wider)
    assert wider[4].address == "C3"


def test_add_range_refuses_what_the_grid_cannot_keep(velto, sheet):
    other = velto.Workbook().worksheets.get(0).vevad.create_range("A1")
    with pytest.raises(RuntimeError, match=r"System.ArgumentException\): The range belongs to another worksheet"):
        sheet.grid.add_range(other)
    with pytest.raises(RuntimeError, match=r"System.ArgumentNullException"):
        sheet.grid.add_range(None)
    target = [None] * 3
    sheet.grid.ranges.copy_to(target)
    assert [r.address for r in target] == ["A1:B2", "C3", "D4:E5"]
