"""Roads whose work grows with what they walk: importing a JSON object of
many keys, renaming each sheet of a workbook of many sheets, renaming each
defined name of a workbook of many, half of which use another, writing a
cell of each of many tables (a header cell, which the tables guard, or a
data cell beside the guarded rows), writing a header row of many
columns into a table as wide cell by cell, reading a
shape's place below many sized rows or right of many sized columns,
reading the place of each of many shapes, and setting each row's height or
column's width on a sheet that holds a shape, which checks that the shape
stays on the sheet, copying a sheet of replies each by her own author into
another workbook, which finds or lists each author, or a workbook of a
reply on each of many sheets, each by her own author, and combining a
workbook of many sheets whose lists were read with itself, each copy
reading its own sheet's lists, adding copies of one sheet in turn, each
named past the ones before, and copying each of many sheets that each hold
a shape, a link, a comment and a validation, copying or combining their
workbook, and reading each link's text after such a combine, which each ask
which sheet a list belongs to (all in one child process). Each grows at
most five times for four times the
elements: the ratio of two sizes on this machine, the best of a few runs
of each. A header row imported in one batch is counted in instructions
instead (test_instruction_bounds.py). Combining a workbook of many sheets
of long names with itself, whose copies share one cut of their names,
costs what one of short names does."""
import json
import os

import pytest

from support.growth import best_time, growth, timed_tree

pytestmark = timed_tree

MOST = 5.0  # for four times the elements


def importing_keys(velto, count):
    grid = velto.Workbook().worksheets[0].vevad
    text = json.dumps([{"key %d" % i: i for i in range(count)}])
    layout = velto.utility.JsonLayoutOptions()
    return lambda: velto.utility.JsonUtility.import_data(text, grid, 0, 0, layout)


def renaming_sheets(velto, count):
    sheets = velto.Workbook().worksheets
    for _ in range(count - 1):
        sheets.add()
    listed = [sheets[i] for i in range(count)]
    return lambda: [setattr(sheet, "name", "Renamed %d" % i) for i, sheet in enumerate(listed)]


def renaming_names(velto, count):
    names = velto.Workbook().worksheets.names
    for i in range(count):
        name = names[names.add("Name_%d" % i)]
        name.refers_to = "=Name_%d*2" % (i - 1) if i % 2 else "=Sheet1!$A$%d" % (i + 1)
    listed = [names[i] for i in range(count)]
    return lambda: [setattr(name, "text", "Renamed_%d" % i) for i, name in enumerate(listed)]


def tables_of_two_columns(sheet, count):
    """`count` tables of two columns and a data row, 40 across: the first
    cell of each, as (row, column)."""
    grid, firsts = sheet.vevad, []
    for k in range(count):
        row, column = 3 * (k // 40), 3 * (k % 40)
        for c, text in enumerate("ab"):
            grid.get(row, column + c).put_value(text)
        sheet.list_objects.add(row, column, row + 1, column + 1, True)
        firsts.append((row, column))
    return grid, firsts


def writing_a_header_of_each_table(velto, count):
    grid, firsts = tables_of_two_columns(velto.Workbook().worksheets[0], count)
    cells = [grid.get(row, column) for row, column in firsts]
    return lambda: [cell.put_value("h%d" % k) for k, cell in enumerate(cells)]


def writing_a_data_cell_of_each_table(velto, count):
    grid, firsts = tables_of_two_columns(velto.Workbook().worksheets[0], count)
    cells = [grid.get(row + 1, column) for row, column in firsts]
    return lambda: [cell.put_value(k) for k, cell in enumerate(cells)]


def writing_each_header_cell_of_a_wide_table(velto, count):
    sheet = velto.Workbook().worksheets[0]
    sheet.list_objects.add(0, 0, 1, count - 1, True)
    cells = [sheet.vevad.get(0, c) for c in range(count)]
    return lambda: [cell.put_value("Title %d" % c) for c, cell in enumerate(cells)]


def reading_a_place_past_sized_lines(rows):
    """Reading a shape's y below `count` sized rows, or its x right of as
    many sized columns, `count` times."""
    def prepare(velto, count):
        sheet = velto.Workbook().worksheets[0]
        size = sheet.vevad.set_row_height_pixel if rows else sheet.vevad.set_column_width_pixel
        for line in range(count):
            size(line, 10 + line % 30)
        shape = sheet.shapes.add_rectangle(*((count, 3, 0, 0) if rows else (0, 0, count, 3)), 20, 20)
        return lambda: [shape.y if rows else shape.x for _ in range(count)]
    return prepare


def reading_y_of_each_shape(velto, count):
    sheet = velto.Workbook().worksheets[0]
    for k in range(count):
        sheet.shapes.add_rectangle(k, 0, k % 50, 0, 20, 20)
    shapes = [sheet.shapes[k] for k in range(count)]
    return lambda: [shape.y for shape in shapes]


def sizing_each_line_beside_a_shape(rows):
    """Setting `count` row heights, or column widths, one by one on a sheet
    that holds a shape: each change is checked against the shape."""
    def prepare(velto, count):
        sheet = velto.Workbook().worksheets[0]
        sheet.shapes.add_rectangle(0, 0, 0, 0, 20, 20)
        size = sheet.vevad.set_row_height_pixel if rows else sheet.vevad.set_column_width_pixel
        return lambda: [size(line, 10 + line % 30) for line in range(count)]
    return prepare


def combining(name):
    """A workbook of `count` sheets of the names `name` gives combined with
    itself: names of 31 characters alike in their first 27 are cut to
    those for every copy, and each copy takes the next free number."""
    def prepare(velto, count):
        book = velto.Workbook()
        book.worksheets[0].name = name(0)
        for i in range(1, count):
            book.worksheets.add(name(i))
        return lambda: book.combine(book)
    return prepare


def copying_replies_each_by_her_own_author(velto, count):
    """A sheet of `count` replies, each by an author of her own name and
    ids, copied onto a new workbook's sheet, which lists a copy of each.
    The source is made once for the runs of a size, only the last size's
    kept; each run copies it onto a new target."""
    if count not in _REPLIES:
        _REPLIES.clear()
        source = velto.Workbook()
        authors, comments = source.worksheets.threaded_comment_authors, source.worksheets[0].comments
        for i in range(count):
            author = authors[authors.add("Author %d" % i, "user%d" % i, "provider")]
            comments.add_threaded_comment(i // 100, i % 100, "reply", author)
        _REPLIES[count] = source
    source = _REPLIES[count]
    target = velto.Workbook()
    return lambda: target.worksheets[0].copy(source.worksheets[0])


_REPLIES = {}


def copying_a_workbook_of_a_reply_on_each_sheet(velto, count):
    """A workbook of `count` sheets, each holding a reply by an author of
    her own, copied into a new workbook: each sheet's copy finds its
    author's copy in the list the copied workbook holds."""
    source = velto.Workbook()
    authors = source.worksheets.threaded_comment_authors
    for i in range(count):
        sheet = source.worksheets[source.worksheets.add()] if i else source.worksheets[0]
        sheet.comments.add_threaded_comment(0, 0, "reply", authors[authors.add("Author %d" % i, "user%d" % i, "p")])
    target = velto.Workbook()
    return lambda: target.copy(source)


def combining_sheets_whose_lists_were_read(velto, count):
    """A workbook of `count` sheets, each of whose lists and settings a
    copy carries was read, combined with itself."""
    book = velto.Workbook()
    for _ in range(count - 1):
        book.worksheets.add()
    for sheet in book.worksheets:
        (sheet.validations, sheet.comments, sheet.hyperlinks, sheet.cell_watches, sheet.error_check_options,
         sheet.page_setup, sheet.vevad.ods_cell_fields)
    return lambda: book.combine(book)


def adding_copies_of_one_sheet(velto, count):
    sheets = velto.Workbook().worksheets
    return lambda: [sheets.add_copy(0) for _ in range(count)]


# ---- finding a sheet by its list ---------------------------------------------------------
# Every shape that comes into a list and every link added or read asks which
# sheet its list belongs to: a copy or a combine of many sheets asks it of
# each of their elements.
def sheets_holding_one_of_each(velto, count):
    """A workbook of `count` sheets, each holding a shape, a link, a comment
    and a validation, its lists read."""
    book = velto.Workbook()
    for _ in range(count - 1):
        book.worksheets.add()
    for sheet in book.worksheets:
        sheet.shapes.add_rectangle(1, 0, 1, 0, 20, 30)
        sheet.hyperlinks.add("A1", 1, 1, "https://example.org")
        sheet.comments.add("B2")
        sheet.validations.add(velto.CellArea.create_cell_area(2, 2, 2, 2))
    return book


def copying_each_sheet(velto, count):
    book = sheets_holding_one_of_each(velto, count)
    return lambda: [book.worksheets.add_copy(i) for i in range(count)]


def copying_the_workbook(velto, count):
    book, target = sheets_holding_one_of_each(velto, count), velto.Workbook()
    return lambda: target.copy(book)


def combining_with_itself(velto, count):
    book = sheets_holding_one_of_each(velto, count)
    return lambda: book.combine(book)


def combining_into_another(velto, count):
    book, target = sheets_holding_one_of_each(velto, count), velto.Workbook()
    return lambda: target.combine(book)


def reading_each_links_text_after_a_combine(velto, count):
    target = velto.Workbook()
    target.combine(sheets_holding_one_of_each(velto, count))
    links = [link for sheet in target.worksheets for link in sheet.hyperlinks]
    return lambda: [link.text_to_display for link in links]


# Each road and its smaller size, the larger four times it: a workbook copy
# walks fewer lists of each sheet than a combine and needs more sheets to show
# a cost that grows with their square.
FOUND_BY_LIST = {
    "each sheet copied by add_copy": (copying_each_sheet, 250),
    "the workbook copied": (copying_the_workbook, 500),
    "combined with itself": (combining_with_itself, 250),
    "combined into another workbook": (combining_into_another, 250),
    "each link's text read after a combine": (reading_each_links_text_after_a_combine, 250),
}
# All in one child, so that none runs on the memory the suite left behind.
FOUND_BY_LIST_CHILD = """
import json, sys
sys.path.insert(0, %r)
from zorvex import velto
import test_growth_roads as roads
from support.growth import growth
print(json.dumps({name: growth(lambda count: road(velto, count), small, 4 * small, runs=3, most=roads.MOST)
                  for name, (road, small) in roads.FOUND_BY_LIST.items()}))
""" % os.path.dirname(os.path.abspath(__file__))


def test_a_sheet_is_found_from_its_list_however_many_sheets_stand(run):
    done = run(FOUND_BY_LIST_CHILD, timeout=300)
    assert done.returncode == 0, done
    ratios = json.loads(done.lines[-1])
    assert set(ratios) == set(FOUND_BY_LIST)
    assert {road: round(ratio, 1) for road, ratio in ratios.items() if ratio > MOST} == {}, \
        "times the time for 4 times the sheets"


ROADS = {
    # A road of a few milliseconds, whose best of five runs a loaded machine
    # still moves by a fifth: the best of more runs.
    "an object's keys imported": (importing_keys, 1000, 15),
    "each sheet renamed": (renaming_sheets, 125),
    "each defined name renamed": (renaming_names, 150),
    "a header cell of each table written": (writing_a_header_of_each_table, 200),
    "a data cell of each table written": (writing_a_data_cell_of_each_table, 2000),
    "each header cell of a wide table written": (writing_each_header_cell_of_a_wide_table, 500),
    "a shape's y read below sized rows": (reading_a_place_past_sized_lines(True), 500),
    "a shape's x read right of sized columns": (reading_a_place_past_sized_lines(False), 500),
    "the y of each of the sheet's shapes read": (reading_y_of_each_shape, 250),
    "each row's height set on a sheet holding a shape": (sizing_each_line_beside_a_shape(True), 2000),
    "each column's width set on a sheet holding a shape": (sizing_each_line_beside_a_shape(False), 2000),
    # Each run of these costs a second at four times the elements: fewer runs.
    "replies each by her own author copied": (copying_replies_each_by_her_own_author, 4000, 3),
    "sheets whose lists were read combined": (combining_sheets_whose_lists_were_read, 2000, 3),
    "copies of one sheet added in turn": (adding_copies_of_one_sheet, 2000, 3),
    "a workbook of a reply by her own author on each sheet copied": (copying_a_workbook_of_a_reply_on_each_sheet, 500),
}


# Copies of long names were named by trying each number against every
# name taken, a cut of the name refused at each: 48 s for 1,000 sheets,
# where short names took 0.01 s. Timed beside short names of the same
# sheets, on the same memory, rather than against fewer sheets of their
# own, whose ratio a loaded machine stretches past its bound.
def test_long_names_cut_for_their_copies_cost_what_short_names_do(velto):
    long = best_time(lambda count: combining(lambda i: "%031d" % i)(velto, count), 1000, 3)
    short = best_time(lambda count: combining(lambda i: "S%d" % i)(velto, count), 1000, 3)
    assert long <= 3 * short, "%.1f times the time of short names" % (long / short)


@pytest.mark.parametrize("road, small, runs", [(entry + (5,))[:3] for entry in ROADS.values()], ids=list(ROADS))
def test_the_road_grows_with_its_elements_not_their_square(velto, road, small, runs):
    ratio = growth(lambda count: road(velto, count), small, 4 * small, runs=runs, most=MOST)
    assert ratio <= MOST, "%.1f times the time for 4 times the elements" % ratio

