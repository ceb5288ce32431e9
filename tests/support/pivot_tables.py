"""A pivot table of Sheet1 over a source of two fields, Fruit and Price,
and two rows, which the tests of what a table takes start from."""
SOURCE = "=Sheet1!$A$1:$B$3"


def fruit_pivot_table(book):
    """The sheet's pivot tables and the one at E3 over the source."""
    grid = book.worksheets[0].vevad
    for row, values in enumerate((("Fruit", "Price"), ("apple", 3), ("pear", 5))):
        for column, value in enumerate(values):
            grid.get(row, column).put_value(value)
    pivots = book.worksheets[0].pivot_tables
    return pivots, pivots[pivots.add(SOURCE, "E3", "T")]
