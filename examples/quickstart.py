"""A first look at zorvex.velto: fill a small table, save it as CSV, load it
again and print it."""
import os
import tempfile

import zorvex.velto as velto

print("zorvex.velto", velto.VERSION.view)

book = velto.Workbook()
sheet = book.worksheets.get(0)
grid = sheet.vevad

table = [
    ["fruit", "boxes", "price"],
    ["apples", 12, 1.25],
    ["pears", 7, 2.5],
    ["plums", 30, 0.8],
]
for row, values in enumerate(table):
    for column, value in enumerate(values):
        grid.get(row, column).put_value(value)

print("sheet %r holds %d rows and %d columns" % (sheet.name, grid.max_data_row + 1, grid.max_data_column + 1))
print("B2 is", grid.get("B2").value, "of kind", grid.get("B2").type.name)

path = os.path.join(tempfile.mkdtemp(), "fruit.csv")
book.save(path, velto.SaveFormat.CSV)

again = velto.Workbook(path)
grid = again.worksheets.get(0).vevad
for row in range(grid.max_data_row + 1):
    print(" | ".join(str(grid.get(row, column).value) for column in range(grid.max_data_column + 1)))
