"""Every road that copies cells or a sheet into another workbook holds them to
one rule: what their formulas use of their own workbook and the named
styles they carry come along, or the copy is refused before anything
changes; and a number shown as a date, whose day its workbook's date system
decides, is refused between the 1900 and 1904 systems, while a date cell
keeps its day."""
import datetime

import pytest

from support.refcounts import leaves_nothing_behind

DAY = datetime.datetime(2024, 1, 31)
SERIAL_1904 = 43860  # DAY in the 1904 system; in the 1900 one it is 2020-01-30


def _grid(book):
    return book.worksheets[0].vevad


# Each road copies the source's Report sheet, or the cell A1 of it, into the
# target workbook, and answers the sheet the copied A1 lands on.
ROADS = {
    "Range.copy": lambda s, t: (_grid(t).create_range("A1:B1").copy(_grid(s).create_range("A1:B1")), t.worksheets[0])[1],
    "Range.copy_data": lambda s, t: (_grid(t).create_range("A1:B1").copy_data(_grid(s).create_range("A1:B1")),
                                     t.worksheets[0])[1],
    "copy_rows": lambda s, t: (_grid(t).copy_rows(_grid(s), 0, 0, 1), t.worksheets[0])[1],
    "copy_row": lambda s, t: (_grid(t).copy_row(_grid(s), 0, 0), t.worksheets[0])[1],
    "copy_columns": lambda s, t: (_grid(t).copy_columns(_grid(s), 0, 0, 2), t.worksheets[0])[1],
    "Cell.copy": lambda s, t: (_grid(t).get("A1").copy(_grid(s).get("A1")), t.worksheets[0])[1],
    "Worksheet.copy": lambda s, t: (t.worksheets[0].copy(s.worksheets[0]), t.worksheets[0])[1],
    "Workbook.combine": lambda s, t: (t.combine(s), t.worksheets.get("Report"))[1],
    "Workbook.copy": lambda s, t: (t.copy(s), t.worksheets[0])[1],
}
CELL_ROADS = ["Range.copy", "Range.copy_data", "copy_rows", "copy_row", "copy_columns", "Cell.copy"]
ALONE = CELL_ROADS + ["Worksheet.copy"]  # the cells go without the workbook's other sheets and names
UNSTYLED = ["Range.copy_data"]  # values and formulas only


def _money(book, number):
    style = book.create_style()
    style.name, style.number = "Money", number
    return style


def _dated(book, style_code="yyyy-mm-dd"):
    style = book.create_style()
    style.custom = style_code
    return style


# What the source's A1 holds, each concern alone: (make it, what comes out
# on each road). An outcome is a refusal (its text) or a check of the sheet
# the cell landed on.
def _formula(text):
    return lambda s, cell: setattr(cell, "formula", text)


def _styled(s, cell):
    cell.put_value(5)
    cell.set_style(_money(s, 4))


def _date_cell(s, cell):
    s.settings.date1904 = True
    cell.put_value(DAY)
    cell.set_style(_dated(s))


def _date_number(s, cell):
    s.settings.date1904 = True
    cell.put_value(SERIAL_1904)
    cell.set_style(_dated(s))


def _formula_is(expected):
    return lambda sheet: sheet.vevad.get("A1").formula == expected


def _rate_brought(sheet):
    names = sheet.workbook.worksheets.names
    return sheet.vevad.get("A1").formula == "=Rate*3" and [(n.text, n.refers_to) for n in names] == [("Rate", "=0.5")]


def _money_brought(sheet):
    money = sheet.workbook.get_named_style("Money")
    return (money.number, sheet.vevad.get("A1").get_style().name) == (4, "Money")


def _left_unstyled(sheet):
    return sheet.workbook.get_named_style("Money") is None and not sheet.vevad.get("A1").is_style_set


def _day_kept(sheet):
    return sheet.vevad.get("A1").date_time_value == DAY


def _day_shown(sheet):
    return sheet.vevad.get("A1").display_string_value == "2024-01-31"


def _number_kept(sheet):
    cell = sheet.vevad.get("A1")
    return (cell.value, cell.display_string_value) == (SERIAL_1904, str(SERIAL_1904))


READS_DATA = r"NotSupportedException.*formulas use the sheet 'Data' of (its|their) own workbook"
READS_RATE = r"NotSupportedException.*formulas use the defined name 'Rate' of (its|their) own workbook"
NUMBER_AS_DATE = r"NotSupportedException.*A1, a number shown as a date, between the 1900 and 1904 date systems"

CONCERNS = {
    "cross-sheet formula": (_formula("=Data!A1*2"), lambda road: READS_DATA if road in ALONE else {
        "Workbook.combine": _formula_is("='Data (2)'!A1*2"), "Workbook.copy": _formula_is("=Data!A1*2")}[road]),
    "defined name": (_formula("=Rate*3"), lambda road: READS_RATE if road in ALONE else _rate_brought),
    "named style": (_styled, lambda road: _left_unstyled if road in UNSTYLED else _money_brought),
    "date cell": (_date_cell, lambda road: _day_kept),
    "date-formatted number": (_date_number, lambda road: _number_kept if road in UNSTYLED else
                              _day_shown if road == "Workbook.copy" else NUMBER_AS_DATE),
}


def _books(velto):
    """The source: Report (A1 under test) and Data, whose A1 holds 5, and a
    defined name Rate. The target: Sheet1 with "kept" in A1, and a Data
    sheet of its own, whose A1 holds 7; no Rate, no Money, 1900 dates."""
    source, target = velto.Workbook(), velto.Workbook()
    source.worksheets[0].name = "Report"
    source.worksheets.add("Data").vevad.get("A1").put_value(5)
    names = source.worksheets.names
    names[names.add("Rate")].refers_to = "=0.5"
    target.worksheets[0].vevad.get("A1").put_value("kept")
    target.worksheets.add("Data").vevad.get("A1").put_value(7)
    return source, target


def shown(book):
    money = book.get_named_style("Money")
    return ([(s.name, s.vevad.get("A1").value, s.vevad.get("A1").formula) for s in book.worksheets],
            [(n.text, n.refers_to) for n in book.worksheets.names], money and money.number, book.settings.date1904)


@pytest.mark.parametrize("concern", list(CONCERNS))
@pytest.mark.parametrize("road", list(ROADS))
def test_every_road_into_another_workbook_brings_what_the_cells_use_or_refuses(velto, road, concern):
    source, target = _books(velto)
    make, outcome = CONCERNS[concern]
    make(source, _grid(source).get("A1"))
    expected = outcome(road)
    if isinstance(expected, str):
        before = shown(target)
        with pytest.raises(RuntimeError, match=expected):
            ROADS[road](source, target)
        assert shown(target) == before
    else:
        assert expected(ROADS[road](source, target))


# A style of the name the target has already: the same lets the copy
# through, and stays the one style of that name; another refuses the copy.
@pytest.mark.parametrize("road", [r for r in ROADS if r not in UNSTYLED + ["Workbook.copy"]])
@pytest.mark.parametrize("number, bold, refused", [(4, True, False), (3, True, True), (4, False, True)],
                         ids=["the same", "another format", "another font"])
def test_a_named_style_that_differs_in_the_target_refuses_the_copy(velto, road, number, bold, refused):
    source, target = _books(velto)
    _styled(source, _grid(source).get("A1"))
    source.get_named_style("Money").font.is_bold = True
    theirs = _money(target, number)
    theirs.font.is_bold = bold
    if refused:
        before = shown(target)
        with pytest.raises(RuntimeError, match="ArgumentException.*already has a style 'Money' other than"):
            ROADS[road](source, target)
        assert shown(target) == before
        return
    landed = ROADS[road](source, target)
    assert landed.vevad.get("A1").get_style().name == "Money"
    assert target.get_named_style("Money").number == 4
    target.get_named_style("Money").name = "Kept"  # the only one of that name
    assert target.get_named_style("Money") is None


# The formulas of copied cells, read in the target: a reference to any
# sheet of the source's workbook, theirs included, would read the target's.
@pytest.mark.parametrize("formula, refused", [
    ("=Report!B1+1", "the sheet 'Report'"),
    ("=SUM('data'!A1:A3)", "the sheet 'Data'"),
    ("=rate*2", "the defined name 'Rate'"),
    ("=B1*2+SUM(C1:C3)", None),
    ('="Data!A1"&"Rate"&RATE(1,2,3)', None),
])
def test_the_formulas_of_copied_cells_may_not_read_the_target(velto, formula, refused):
    source, target = _books(velto)
    _grid(source).get("A1").formula = formula
    copy = ROADS["Range.copy"]
    if refused is None:
        assert copy(source, target).vevad.get("A1").formula == formula
        return
    with pytest.raises(RuntimeError, match="formulas use %s .*Range.Copy" % refused):
        copy(source, target)
    assert _grid(target).get("A1").value == "kept"


# The parts a paste takes are held to the rule of what they carry: formats
# their named styles and days, formulas what they read; values carry neither.
@pytest.mark.parametrize("paste, make, expected", [
    ("FORMATS", _styled, _money_brought),
    ("VALUES_AND_FORMATS", _styled, _money_brought),
    ("VALUES_AND_FORMATS", _date_number, NUMBER_AS_DATE),
    ("FORMULAS", _formula("=Data!A1*2"), READS_DATA),
    ("VALUES", _date_number, lambda sheet: sheet.vevad.get("A1").value == SERIAL_1904),
])
def test_a_paste_into_another_workbook_holds_its_parts_to_the_rule(velto, paste, make, expected):
    source, target = _books(velto)
    make(source, _grid(source).get("A1"))
    options = velto.PasteOptions()
    options.paste_type = getattr(velto.PasteType, paste)

    def copy():
        _grid(target).create_range("A1").copy(_grid(source).create_range("A1"), options)
        return target.worksheets[0]

    if isinstance(expected, str):
        before = shown(target)
        with pytest.raises(RuntimeError, match=expected):
            copy()
        assert shown(target) == before
    else:
        assert expected(copy())


def test_copy_style_into_another_workbook_brings_the_named_style(velto):
    source, target = _books(velto)
    _styled(source, _grid(source).get("A1"))
    _grid(target).create_range("B2").copy_style(_grid(source).create_range("A1"))
    assert (target.get_named_style("Money").number, _grid(target).get("B2").get_style().name) == (4, "Money")
    other = velto.Workbook()
    _money(other, 3)
    with pytest.raises(RuntimeError, match="ArgumentException.*style 'Money'.*Range.CopyStyle"):
        other.worksheets[0].vevad.create_range("B2").copy_style(_grid(source).create_range("A1"))
    assert not other.worksheets[0].vevad.get("B2").is_style_set


# A time of day shows the same under either system, and a copy within one
# workbook asks nothing: both go through.
@pytest.mark.parametrize("code, value, within", [("hh:mm", 0.75, False), ("yyyy-mm-dd", SERIAL_1904, True)])
def test_numbers_that_show_no_other_day_are_copied(velto, code, value, within):
    source, target = _books(velto)
    source.settings.date1904 = True
    cell = _grid(source).get("A1")
    cell.put_value(value)
    cell.set_style(_dated(source, code))
    into = source.worksheets[1] if within else target.worksheets[0]
    into.vevad.create_range("C1").copy(_grid(source).create_range("A1"))
    assert (into.vevad.get("C1").value, into.vevad.get("C1").display_string_value) == (value, cell.display_string_value)


# A brought style lives as long as its workbook, and a refused copy leaves
# nothing behind.
@pytest.mark.parametrize("road", ["Range.copy", "copy_rows", "Worksheet.copy", "Workbook.combine"])
def test_copies_into_another_workbook_leave_nothing_behind(velto, standin, no_leaks, road):
    def once():
        source, target = _books(velto)
        _styled(source, _grid(source).get("A1"))
        assert _money_brought(ROADS[road](source, target))
        source, target = _books(velto)
        _date_number(source, _grid(source).get("A1"))
        with pytest.raises(RuntimeError, match="a number shown as a date"):
            ROADS[road](source, target)

    leaves_nothing_behind(standin, once)
