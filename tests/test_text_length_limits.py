"""The texts a user hands in beside a sheet's cells are held to what a
spreadsheet holds, counted in UTF-16 units: a defined name's formula to the
8,192 characters of a cell's formula, each section's script of a header or
footer to 255, and a number format code to 255, a cell style's and every
other a property or method takes (a chart's, a pivot field's, a load's or
an import's). Every road that gives one takes a text at its limit and
refuses one past it, naming the limit, with nothing changed; a copy of a sheet, a workbook or a style brings what its
source took. No file the stand-in loads carries any of them (a CSV or TSV
text holds only cells), so the only load road is a JSON import's codes,
which its layout options hold as they are set. A text that names cells, a
sheet or a table column, and a text a cell converts, is read no further
than its limit where the script keeps it."""
import json
import os
import re

import pytest

from support.child_peak import PEAK
from support.pivot_tables import fruit_pivot_table

NAME_FORMULA, SCRIPT, FORMAT_CODE = 8192, 255, 255


def references(length, cell):
    """A formula of `length` characters that refers to a cell again and
    again, `cell(row)` naming it: the last reference's row is as long as
    what the others leave."""
    single = len(cell(1))
    count = length // (single + 1)
    pad = length - (1 + count * single + count - 1)
    return "=" + ",".join([cell(1)] * (count - 1) + [cell(10 ** pad)])


def a1(row):
    return "A%d" % row


def r1c1(row):
    return "R%dC1" % row


def refused(kind):
    return (r"VevadException\): %s holds a %s of at most %d characters; the %s has \d+\."
            % {"name": ("The name 'Total'", "formula", NAME_FORMULA, "formula"),
               "script": ("A header or footer", "script", SCRIPT, "script"),
               "code": ("A number format", "code", FORMAT_CODE, "code")}[kind])


# ---- a defined name's formula -----------------------------------------------------
@pytest.fixture
def name(book):
    names = book.worksheets.names
    held = names[names.add("Total")]
    held.refers_to = "=Sheet1!$B$2"
    return held


# Each road that gives a name its formula, with the notation it reads.
NAME_ROADS = {
    "refers_to": (lambda n, text: setattr(n, "refers_to", text), a1),
    "set_refers_to in A1": (lambda n, text: n.set_refers_to(text, False, False), a1),
    "r1c1_refers_to": (lambda n, text: setattr(n, "r1c1_refers_to", text), r1c1),
    "set_refers_to in R1C1": (lambda n, text: n.set_refers_to(text, True, False), r1c1),
}


@pytest.mark.parametrize("road", list(NAME_ROADS))
def test_a_names_formula_at_the_limit_is_taken_and_stands_for_each_area(name, road):
    give, cell = NAME_ROADS[road]
    text = references(NAME_FORMULA, cell)
    assert len(text) == NAME_FORMULA
    give(name, text)
    assert len(name.refers_to) == NAME_FORMULA and name.refers_to.startswith("=$A$1,") == (cell is r1c1)
    assert len(name.get_referred_areas(True)) == text.count(",") + 1


@pytest.mark.parametrize("road", list(NAME_ROADS))
def test_a_names_formula_past_the_limit_is_refused_with_nothing_changed(name, road):
    give, cell = NAME_ROADS[road]
    with pytest.raises(RuntimeError, match=refused("name")):
        give(name, references(NAME_FORMULA + 1, cell))
    assert name.refers_to == "=Sheet1!$B$2" and name.get_range().address == "B2"


@pytest.mark.parametrize("pairs, taken", [(4094, True), (4095, False)])
def test_a_names_formula_is_counted_in_utf16_units(name, pairs, taken):
    # a character beyond the first plane is one in Python and two units in .NET
    text = '="%s"' % ("\U0001F600" * pairs)
    if taken:
        name.refers_to = text
        assert name.refers_to == text
        return
    with pytest.raises(RuntimeError, match=refused("name")):
        name.refers_to = text
    assert name.refers_to == "=Sheet1!$B$2"


# ---- a header's or footer's script and a number format code ---------------------------
SCRIPT_KINDS = ["header", "footer", "even_header", "even_footer", "first_page_header", "first_page_footer"]


def script_road(kind, section=1):
    """The setter and getter of a kind's script in one section."""
    return (lambda setup, text: getattr(setup, "set_" + kind)(section, text),
            lambda setup: getattr(setup, "get_" + kind)(section))


def attribute_road(attribute):
    return (lambda style, text: setattr(style, attribute, text), lambda style: getattr(style, attribute))


def charted(velto, book):
    """The first series of a column chart over B2:B4."""
    grid = book.worksheets[0].vevad
    for row, value in enumerate([3, 5, 7], 1):
        grid.get(row, 1).put_value(value)
    charts = book.worksheets[0].charts
    chart = charts[charts.add(velto.charts.ChartType.COLUMN, 6, 4, 16, 10)]
    chart.n_series.add("B2:B4", True)
    return chart


def pivot_field(velto, book):
    return fruit_pivot_table(book)[1].base_fields[1]


def ods_field(velto, book):
    fields = book.worksheets[0].vevad.ods_cell_fields
    return fields[fields.add(0, 0, velto.ods.OdsCellFieldType.DATE, "yyyy")]


CODE_ROADS = {
    "style custom": (lambda v, b: b.create_style(), attribute_road("custom")),
    "style culture_custom": (lambda v, b: b.create_style(), attribute_road("culture_custom")),
    "JSON layout number_format": (lambda v, b: v.utility.JsonLayoutOptions(), attribute_road("number_format")),
    "JSON layout date_format": (lambda v, b: v.utility.JsonLayoutOptions(), attribute_road("date_format")),
    "value axis tick labels": (lambda v, b: charted(v, b).value_axis.tick_labels, attribute_road("number_format")),
    "category axis tick labels": (lambda v, b: charted(v, b).category_axis.tick_labels,
                                  attribute_road("number_format")),
    "series data labels": (lambda v, b: charted(v, b).n_series[0].data_labels, attribute_road("number_format")),
    "point data labels": (lambda v, b: charted(v, b).n_series[0].points[1].data_labels,
                          attribute_road("number_format")),
    "series values_format_code": (lambda v, b: charted(v, b).n_series[0], attribute_road("values_format_code")),
    "series x_values_format_code": (lambda v, b: charted(v, b).n_series[0], attribute_road("x_values_format_code")),
    "pivot field number_format": (pivot_field, attribute_road("number_format")),
    "ODS field custom_format": (ods_field, attribute_road("custom_format")),
}

# (what holds the text, its road, the refusal's kind), for every road.
ROADS = dict(
    [("%s script" % kind, (lambda v, b: b.worksheets[0].page_setup, script_road(kind), "script")) for kind in SCRIPT_KINDS]
    + [(road, (make, pair, "code")) for road, (make, pair) in CODE_ROADS.items()])


@pytest.mark.parametrize("road", list(ROADS))
def test_a_text_at_its_limit_is_taken_and_one_past_it_refused_with_nothing_changed(velto, book, road):
    make, (give, read), kind = ROADS[road]
    holder = make(velto, book)
    give(holder, "a" * 255)
    assert read(holder) == "a" * 255
    with pytest.raises(RuntimeError, match=refused(kind)):
        give(holder, "b" * 256)
    assert read(holder) == "a" * 255


# A character of two UTF-8 bytes is one unit, one beyond the first plane
# two, as .NET counts a string's length.
@pytest.mark.parametrize("text, taken", [
    ("\u00e9" * 255, True), ("a" * 253 + "\U0001F600", True), ("a" * 254 + "\U0001F600", False),
    ("\U0001F600" * 128, False),
], ids=["two bytes", "a pair last", "a pair past", "pairs"])
@pytest.mark.parametrize("road", ["header script", "style custom"])
def test_a_length_is_counted_in_utf16_units(velto, book, road, text, taken):
    make, (give, read), kind = ROADS[road]
    holder = make(velto, book)
    give(holder, "0.00")
    if taken:
        give(holder, text)
        assert read(holder) == text
        return
    with pytest.raises(RuntimeError, match=refused(kind)):
        give(holder, text)
    assert read(holder) == "0.00"


def test_an_ods_field_added_with_a_code_past_the_limit_is_not_listed(velto, book):
    fields = book.worksheets[0].vevad.ods_cell_fields
    fields.add(0, 0, velto.ods.OdsCellFieldType.DATE, "y" * FORMAT_CODE)
    with pytest.raises(RuntimeError, match=refused("code")):
        fields.add(1, 0, velto.ods.OdsCellFieldType.DATE, "y" * (FORMAT_CODE + 1))
    assert [(f.row, len(f.custom_format)) for f in fields] == [(0, FORMAT_CODE)]


def test_every_section_of_a_script_is_held(book):
    setup = book.worksheets[0].page_setup
    for section in range(3):
        give, read = script_road("header", section)
        give(setup, "x" * 255)
        with pytest.raises(RuntimeError, match=refused("script")):
            give(setup, "y" * 256)
        assert read(setup) == "x" * 255


@pytest.mark.parametrize("script, commands", [("&P" * 127 + "x", 128), ("\U0001F600" * 126 + "&Px", 3)],
                         ids=["codes", "pairs"])
def test_the_commands_of_a_script_at_the_limit_are_read(book, script, commands):
    assert len(book.worksheets[0].page_setup.get_commands(script)) == commands


@pytest.mark.parametrize("script", ["&P" * 128, "\U0001F600" * 128], ids=["codes", "pairs"])
def test_the_commands_of_a_script_past_the_limit_are_refused(book, script):
    with pytest.raises(RuntimeError, match=refused("script")):
        book.worksheets[0].page_setup.get_commands(script)


# ---- what a copy and an import bring -------------------------------------------------
def held_at_the_limit(book):
    """A name, a header's script and the style of A1's cell, each at its limit."""
    names = book.worksheets.names
    names[names.add("Total")].refers_to = references(NAME_FORMULA, a1)
    sheet = book.worksheets[0]
    sheet.page_setup.set_footer(2, "f" * SCRIPT)
    style = book.create_style()
    style.custom = "0" + "," * (FORMAT_CODE - 1)
    sheet.vevad.get("A1").put_value(1234.5)
    sheet.vevad.get("A1").set_style(style)


def held(book, sheet, names=True):
    """What of held_at_the_limit `sheet` of `book` holds, by length."""
    cell = sheet.vevad.get("A1")
    return ([len(n.refers_to) for n in book.worksheets.names] if names else None,
            len(sheet.page_setup.get_footer(2)), len(cell.get_style().custom), cell.string_value)


COPIES = {
    "sheet copied in its workbook": lambda v, b: (b, b.worksheets[b.worksheets.add_copy(0)], False),
    "sheet copied into another": lambda v, b: copied_sheet(v, b),
    "workbook copied": lambda v, b: copied_book(v, b, "copy"),
    "workbook combined": lambda v, b: copied_book(v, b, "combine"),
}


def copied_sheet(velto, book):
    other = velto.Workbook()
    other.worksheets[0].copy(book.worksheets[0])
    return other, other.worksheets[0], False


def copied_book(velto, book, how):
    other = velto.Workbook()
    getattr(other, how)(book)
    return other, other.worksheets[len(other.worksheets) - 1], True


@pytest.mark.parametrize("road", list(COPIES))
def test_a_copy_brings_each_text_at_its_limit_whole(velto, book, road):
    held_at_the_limit(book)
    other, sheet, names = COPIES[road](velto, book)
    assert held(other, sheet, names) == ([NAME_FORMULA] if names else None, SCRIPT, FORMAT_CODE, "0")


def test_a_json_import_gives_its_cells_a_code_at_the_limit(velto, book):
    layout = velto.utility.JsonLayoutOptions()
    layout.number_format = "0" + "," * (FORMAT_CODE - 1)
    grid = book.worksheets[0].vevad
    velto.utility.JsonUtility.import_data(json.dumps([[1234.5]]), grid, 0, 0, layout)
    cell = grid.get(0, 0)
    assert cell.get_style().custom == layout.number_format and (cell.value, cell.string_value) == (1234.5, "0")


# ---- texts far past their limits ---------------------------------------------------
# In a child under a memory limit (but on the sanitizer's tree, whose shadow
# memory leaves no room under one): a text taken whole would cost gigabytes
# where it is read, a million areas, a million commands, a million commas.
FAR_PAST = """
import json, resource, sys
import zorvex.velto as velto
if not %r:
    resource.setrlimit(resource.RLIMIT_AS, (2 << 30, resource.RLIM_INFINITY))
book = velto.Workbook()
names = book.worksheets.names
name = names[names.add("Total")]
style = book.create_style()
charts = book.worksheets[0].charts
labels = charts[charts.add(velto.charts.ChartType.COLUMN, 6, 4, 16, 10)].value_axis.tick_labels
attempts = {
    "areas": lambda: (setattr(name, "refers_to", "=" + "A1," * 999999 + "A1"), len(name.get_referred_areas(True))),
    "commands": lambda: len(book.worksheets[0].page_setup.get_commands("&P" * 10 ** 6)),
    "commas": lambda: (setattr(style, "custom", "0" + "," * 10 ** 6), style.custom),
    "chart commas": lambda: (setattr(labels, "number_format", "0" + "," * 10 ** 6), labels.number_format),
}
outcome = {}
for what, attempt in attempts.items():
    try:
        outcome[what] = repr(attempt())
    except RuntimeError as error:
        outcome[what] = str(error)
print(json.dumps(outcome))
"""


def test_texts_far_past_their_limits_are_refused_before_they_are_read(run):
    done = run(FAR_PAST % ("sanitize" in os.environ.get("VELTO_TREE", "")), timeout=60)
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    for what, kind in (("areas", "name"), ("commands", "script"), ("commas", "code"), ("chart commas", "code")):
        assert re.search(refused(kind), outcome[what]), outcome


# ---- every road of a limited text, at 50 Mi units ----------------------------------
# Each road in a child whose call log (which keeps every argument whole) is
# off: a text far past its limit was once made UTF-8 whole, and copied again
# into the refusal that quoted it, before its length was counted. What the
# child's peak grows past the text it made is what the refusal cost; the
# refusal quotes no more than the limit's worth of the text, and nothing
# changes. A 1-byte letter and a 2-byte one, as the interpreter keeps them.
# The peak is the child's own, reset before the call: the peak that
# getrusage tells carries its parent's over.
FIFTY_MI = 50 * 2 ** 20
ROAD_FAR_PAST = PEAK + """
import ctypes, gc, json
import zorvex.velto as velto
book = velto.Workbook()
book.settings.check_excel_restriction = %(checked)r
sheet = book.worksheets[0]
grid = sheet.vevad
cell = grid.get(0, 0)
cell.put_value("kept")
formula_cell = grid.get(1, 0)
formula_cell.formula = "=1+1"
block = grid.create_range("B1:C2")
block.value = "kept"
names = book.worksheets.names
name = names[names.add("Total")]
name.refers_to = "=Sheet1!$B$2"
setup = sheet.page_setup
setup.set_header(1, "kept")
setup.set_first_page_footer(2, "kept")
style = book.create_style()
style.custom = "0.00"
style.culture_custom = "0.00"
fields = grid.ods_cell_fields
field = fields[fields.add(0, 0, velto.ods.OdsCellFieldType.DATE, "yyyy")]
layout = velto.utility.JsonLayoutOptions()
layout.number_format = "0.00"
charts = sheet.charts
labels = charts[charts.add(velto.charts.ChartType.COLUMN, 6, 4, 16, 10)].value_axis.tick_labels
labels.number_format = "0.00"
imports = velto.ImportTableOptions()
imports.number_formats = ["0.00"]
links = sheet.hyperlinks
link = links[links.add("E5", "E5", "https://example.com", "kept", "tip")]
grid.get("A21").put_value("Fruit")
tables = sheet.list_objects
column = tables[tables.add(20, 0, 22, 1, True)].list_columns[0]
book.worksheets.add("Other")

def state():
    return [sheet.name, len(book.worksheets), [n.text for n in names], name.refers_to, cell.value,
            formula_cell.formula, block.value, setup.get_header(1), setup.get_first_page_footer(2), style.custom,
            style.culture_custom, [(f.row, f.custom_format) for f in fields], layout.number_format,
            labels.number_format, list(imports.number_formats), len(links), link.text_to_display,
            [grid.get(4, c).value for c in range(5)], column.name, book.worksheets.active_sheet_name]

text = %(letter)r * %(units)d
formula, scoped = "=" + text, text + "!Total"
roads = {
    "sheet name": lambda: setattr(sheet, "name", text),
    "sheets add": lambda: book.worksheets.add(text),
    "names add": lambda: names.add(text),
    "name text": lambda: setattr(name, "text", text),
    "scoped name": lambda: names.add(scoped),
    "refers_to": lambda: setattr(name, "refers_to", formula),
    "r1c1_refers_to": lambda: setattr(name, "r1c1_refers_to", formula),
    "set_refers_to": lambda: name.set_refers_to(formula, True, False),
    "put_value": lambda: cell.put_value(text),
    "put_value unconverted": lambda: cell.put_value(text, False),
    "value": lambda: setattr(cell, "value", text),
    "range put_value": lambda: block.put_value(text, False, False),
    "range value": lambda: setattr(block, "value", text),
    "formula": lambda: setattr(formula_cell, "formula", formula),
    "formula_local": lambda: setattr(formula_cell, "formula_local", formula),
    "set_formula with a value": lambda: formula_cell.set_formula(formula, False, False, 2),
    "set_header": lambda: setup.set_header(1, text),
    "set_first_page_footer": lambda: setup.set_first_page_footer(2, text),
    "get_commands": lambda: setup.get_commands(text),
    "style custom": lambda: setattr(style, "custom", text),
    "style culture_custom": lambda: setattr(style, "culture_custom", text),
    "ods_cell_fields.add": lambda: fields.add(1, 0, velto.ods.OdsCellFieldType.DATE, text),
    "ods field custom_format": lambda: setattr(field, "custom_format", text),
    "JSON layout number_format": lambda: setattr(layout, "number_format", text),
    "tick labels number_format": lambda: setattr(labels, "number_format", text),
    "import number_formats": lambda: setattr(imports, "number_formats", ["0", text]),
    "hyperlink add": lambda: links.add("D5", "D5", "https://example.com", text, "tip"),
    "hyperlink text_to_display": lambda: setattr(link, "text_to_display", text),
    "range value rows": lambda: setattr(block, "value", [["x", "y"], ["z", text]]),
    "import_array": lambda: grid.import_array(["x", "y", "z", text], 4, 0, False),
    "import_array vertical": lambda: grid.import_array(["x", text], 3, 3, True),
    "import_object_array": lambda: grid.import_object_array([1, text], 4, 2, False),
    "import_object_array skipping": lambda: grid.import_object_array([text, "x", text], 4, 2, False, 1),
    "JSON import": lambda: import_json(payload),
    "JSON import escaped": lambda: import_json(payload),
    "JSON import going on after it": lambda: import_json(payload),
    "JSON import key": lambda: import_json(payload),
    "put_value converted": lambda: cell.put_value(text, True),
    "range put_value converted": lambda: block.put_value(text, True, False),
    "cell by name": lambda: grid.get(text),
    "range by address": lambda: grid.create_range(text),
    "range by its corners": lambda: grid.create_range("A1", text),
    "sheet by name": lambda: book.worksheets.get(text),
    "add_copy by name": lambda: book.worksheets.add_copy(text),
    "remove_by_name": lambda: book.worksheets.remove_by_name(text),
    "active_sheet_name": lambda: setattr(book.worksheets, "active_sheet_name", text),
    "table column name": lambda: setattr(column, "name", text),
}
# The JSON text of a row, made only where its road is taken: the text as it
# is, every letter an escape, after a lone half's escape and followed by
# what no JSON text holds, or as a key, which names its column in the title
# row.
payloads = {
    "JSON import": lambda: json.dumps([["x", text]], ensure_ascii=False),
    "JSON import escaped": lambda: json.dumps([["x", text]]),
    "JSON import going on after it": lambda: '[["\\\\ud800", ' + json.dumps(text, ensure_ascii=False) + ']] x',
    "JSON import key": lambda: json.dumps([{"x": 1, text: 2}], ensure_ascii=False),
}

def import_json(text):
    velto.utility.JsonUtility.import_data(text, grid, 4, 2, velto.utility.JsonLayoutOptions())

# Each road is taken from the state the one before left, its peak counted
# from what the process holds once the memory freed before is given back,
# so that no road's peak hides in pages another freed.
trim = ctypes.CDLL(None).malloc_trim
taken = {}
for road in %(roads)r:
    payload = payloads[road]() if road in payloads else None
    before_state = state()
    gc.collect()
    trim(0)
    reset_peak()
    before = peak()
    try:
        found = roads[road]()
        refusal = None if found is None else "found %%r" %% found
    except RuntimeError as error:
        refusal = str(error)
    taken[road] = [refusal, peak() - before, state() == before_state]
    payload = found = None
print(json.dumps(taken))
"""
HEAD = "\u2026"  # what follows the head a refusal quotes of a text cut short
VEVAD = "Proxy error(Zorvex.Velto.VevadException): "


def counted(holder, noun, most, units=FIFTY_MI):
    return VEVAD + "%s holds a %s of at most %d characters; the %s has %d." % (holder, noun, most, noun, units)


def formula_past(holder, most):
    """The refusal of the child's formula, "=" and the text."""
    return counted(holder, "formula", most, FIFTY_MI + 1)


CELL_TEXT = VEVAD + "Cell %s holds at most 32767 characters; the text has " + str(FIFTY_MI) + "."
SHEET_NAME = "Proxy error(System.ArgumentException): The sheet name '%s' is longer than 31 characters"
NAME = VEVAD + "Invalid name '%s': a name has at most 255 characters."
SCOPED = "Proxy error(System.NotSupportedException): The stand-in does not keep names scoped to a sheet ('%s')."
SCRIPT_PAST = counted("A header or footer", "script", SCRIPT)
CODE_PAST = counted("A number format", "code", FORMAT_CODE)
# road: the refusal, with %s for the head of the text it quotes
LIMITED_ROADS = {
    "sheet name": SHEET_NAME, "sheets add": SHEET_NAME,
    "names add": NAME, "name text": NAME, "scoped name": SCOPED,
    "refers_to": formula_past("The name 'Total'", NAME_FORMULA),
    "r1c1_refers_to": formula_past("The name 'Total'", NAME_FORMULA),
    "set_refers_to": formula_past("The name 'Total'", NAME_FORMULA),
    "put_value": CELL_TEXT % "A1", "put_value unconverted": CELL_TEXT % "A1", "value": CELL_TEXT % "A1",
    "range put_value": CELL_TEXT % "B1", "range value": CELL_TEXT % "B1",
    "hyperlink add": CELL_TEXT % "D5", "hyperlink text_to_display": CELL_TEXT % "E5",
    "range value rows": CELL_TEXT % "C2", "import_array": CELL_TEXT % "D5", "import_array vertical": CELL_TEXT % "D5",
    "import_object_array": CELL_TEXT % "D5", "import_object_array skipping": CELL_TEXT % "D5",
    "JSON import": CELL_TEXT % "D5", "JSON import escaped": CELL_TEXT % "D5", "JSON import key": CELL_TEXT % "D5",
    # the place after the text counts the units it held, and the escape of
    # a lone half before it, as the script's string does
    "JSON import going on after it": "Proxy error(System.FormatException): The JSON text goes on after its value "
                                     "at position %d." % (FIFTY_MI + 17),
    "formula": formula_past("Cell A2", 8192), "formula_local": formula_past("Cell A2", 8192),
    "set_formula with a value": formula_past("Cell A2", 8192),
    "set_header": SCRIPT_PAST, "set_first_page_footer": SCRIPT_PAST, "get_commands": SCRIPT_PAST,
    "style custom": CODE_PAST, "style culture_custom": CODE_PAST, "ods_cell_fields.add": CODE_PAST,
    "ods field custom_format": CODE_PAST, "JSON layout number_format": CODE_PAST,
    "tick labels number_format": CODE_PAST, "import number_formats": CODE_PAST,
}
CELL_NAME = "Proxy error(System.ArgumentException): Invalid cell name '%s': a cell name has at most 255 characters"
AREA = "Proxy error(System.ArgumentException): Invalid area '%s': an area's address has at most 511 characters"
NO_SHEET = "Proxy error(System.ArgumentException): The workbook has no sheet named '%s'"
LIMITED_ROADS.update({
    "put_value converted": CELL_TEXT % "A1", "range put_value converted": CELL_TEXT % "B1",
    "cell by name": CELL_NAME, "range by address": AREA, "range by its corners": CELL_NAME,
    # a name no sheet has gives no sheet
    "sheet by name": None,
    "add_copy by name": NO_SHEET, "remove_by_name": NO_SHEET, "active_sheet_name": NO_SHEET,
    "table column name": counted("A table column", "name", 32767),
})
QUOTED = {SHEET_NAME: 31, NAME: 255, SCOPED: 255, CELL_NAME: 255, AREA: 511, NO_SHEET: 31}
MOST_GROWN_FAR = 32 << 20  # bytes of peak memory past the script's own text


# The roads of one letter are taken in one child, once a process: a child
# a road cost a start of the interpreter and the module for each, most of
# the file's time on every tree.
TAKEN_FAR_PAST = {}  # letter: road: [refusal, grown, unchanged]


def taken_far_past(run, letter):
    if letter not in TAKEN_FAR_PAST:
        done = run(ROAD_FAR_PAST % {"roads": list(LIMITED_ROADS), "letter": letter, "units": FIFTY_MI, "checked": True},
                   env={"ZVX_STANDIN_CALL_LOG": "0"}, timeout=900)
        assert done.returncode == 0, done
        TAKEN_FAR_PAST[letter] = json.loads(done.lines[-1])
    return TAKEN_FAR_PAST[letter]


@pytest.mark.parametrize("letter", ["\u00e9", "\u4e00"], ids=["1 byte a unit", "2 bytes a unit"])
@pytest.mark.parametrize("road", list(LIMITED_ROADS))
def test_a_text_far_past_its_limit_costs_the_limit_on_every_road(run, road, letter):
    refusal, grown, unchanged = taken_far_past(run, letter)[road]
    expected = LIMITED_ROADS[road]
    if expected in QUOTED:
        expected %= letter * QUOTED[expected] + HEAD
    assert refusal == expected
    assert unchanged
    assert grown <= MOST_GROWN_FAR, "%d bytes more at the peak to refuse a text of 50 Mi units" % grown


def test_a_cell_takes_a_text_far_past_the_limit_while_the_settings_do_not_check_it(run):
    done = run(ROAD_FAR_PAST.replace("state() == before_state", "len(cell.value)")
               % {"roads": ["put_value"], "letter": "\u4e00", "units": FIFTY_MI, "checked": False},
               env={"ZVX_STANDIN_CALL_LOG": "0"}, timeout=120)
    assert done.returncode == 0, done
    refusal, _, length = json.loads(done.lines[-1])["put_value"]
    assert (refusal, length) == (None, FIFTY_MI)


# A converted text is read once its spaces are passed where the script
# keeps them: a number amid 50 Mi spaces is the number, at the cost of the
# number's text, and a cell's style takes its typed format.
CONVERTED_AMID_SPACES = PEAK + """
import json
import zorvex.velto as velto
grid = velto.Workbook().worksheets[0].vevad
text = " " * %(half)d + "12%%" + " " * %(half)d
reset_peak()
before = peak()
grid.get("A1").put_value(text, True, True)
grid.create_range("B1:C2").put_value(text, True, True)
grown = peak() - before
print(json.dumps([grown, [grid.get(name).value for name in ("A1", "B1", "C2")], grid.get("C2").get_style().number]))
"""


def test_a_converted_text_amid_far_more_spaces_than_a_cell_holds_is_read_between_them(run):
    done = run(CONVERTED_AMID_SPACES % {"half": FIFTY_MI // 2}, env={"ZVX_STANDIN_CALL_LOG": "0"}, timeout=120)
    assert done.returncode == 0, done
    grown, values, number = json.loads(done.lines[-1])
    assert values == [0.12] * 3 and number == 9
    assert grown <= MOST_GROWN_FAR, "%d bytes more at the peak to read a number amid 50 Mi spaces" % grown


# The head a refusal quotes of a name far past its length is cut at whole
# characters: a pair, given whole or as its two halves apart, stays whole
# or goes.
@pytest.mark.parametrize("name, head", [
    ("a" * 30 + "\U0001F600" * 40, "a" * 30),
    ("a" * 29 + "\U0001F600" * 40, "a" * 29 + "\U0001F600"),
    ("\U0001F600" * 40, "\U0001F600" * 15),
    ("\ud83d\ude00" * 40, "\U0001F600" * 15),
    ("x" * 63, "x" * 31),
], ids=["a pair past the head", "a pair last", "pairs", "halves given apart", "one byte a unit"])
def test_a_name_far_past_its_length_is_quoted_by_its_head(book, name, head):
    sheet = book.worksheets[0]
    with pytest.raises(RuntimeError) as raised:
        sheet.name = name
    assert str(raised.value) == SHEET_NAME % (head + HEAD)
    assert sheet.name == "Sheet1"


def test_a_name_within_twice_its_length_is_quoted_whole(book):
    with pytest.raises(RuntimeError) as raised:
        book.worksheets.add("x" * 62)
    assert str(raised.value) == SHEET_NAME % ("x" * 62)
    assert len(book.worksheets) == 1
