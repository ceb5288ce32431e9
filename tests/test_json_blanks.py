"""A range exported as JSON rows of values and imported again puts every
value back in its column: a blank before a value keeps its place as null,
at a row's start and in its middle, in a blank row and at the end of one,
with or without the option that writes every empty cell."""
import pytest

# Row by row: a blank in the middle, blanks at both ends, a blank row, a
# row whose only value is its last.
ROWS = [[1, None, 3], [None, "x", None], [None, None, None], [None, None, True]]


@pytest.fixture
def utility(velto):
    return velto.utility


@pytest.fixture
def grid(book):
    cells = book.worksheets[0].vevad
    for r, row in enumerate(ROWS):
        for c, value in enumerate(row):
            if value is not None:
                cells.get(r, c).put_value(value)
    return cells


@pytest.mark.parametrize("empty_vevad, text", [
    (False, '[[1,null,3],[null,"x"],[],[null,null,true]]'),
    (True, '[[1,null,3],[null,"x",null],[null,null,null],[null,null,true]]'),
], ids=["blanks before values", "every empty cell"])
def test_a_json_export_reads_back_into_the_same_columns(velto, utility, grid, empty_vevad, text):
    options = utility.ExportRangeToJsonOptions()
    options.export_empty_vevad = empty_vevad
    exported = utility.JsonUtility.export_range_to_json(grid.create_range("A1:C4"), options)
    assert exported == text
    again = velto.Workbook().worksheets[0].vevad
    # Placed away from A1 so that a value landing a column or row early shows.
    utility.JsonUtility.import_data(exported, again, 5, 2, None)
    assert [[again.get(5 + r, 2 + c).value for c in range(3)] for r in range(4)] == ROWS
    assert again.get(5, 1).value is None and again.get(9, 2).value is None

