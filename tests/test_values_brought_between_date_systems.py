"""What a workbook cannot hold comes in by no road: every road that brings
cells from another workbook asks each value what a write into the target
asks of it, so a date before the target's first day is refused by a copy as
put_value refuses it, same exception and text, with nothing changed; a date
the target's system holds comes across and reads its own day."""
import datetime

import pytest

FIRST_1904 = datetime.datetime(1904, 1, 1)


def _grid(book):
    return book.worksheets[0].vevad


def _pasted(velto, paste_type):
    options = velto.PasteOptions()
    options.paste_type = getattr(velto.PasteType, paste_type)
    return options


# Each road brings the source's A1 (and B1 beside it) into the target's first
# sheet, or, for combine, into the sheet the source's Report becomes; it
# answers that sheet.
ROADS = {
    "Range.copy": lambda v, s, t: _grid(t).create_range("A1:B1").copy(_grid(s).create_range("A1:B1")),
    "Range.copy all": lambda v, s, t: _grid(t).create_range("A1:B1").copy(_grid(s).create_range("A1:B1"),
                                                                          _pasted(v, "ALL")),
    "Range.copy formulas": lambda v, s, t: _grid(t).create_range("A1:B1").copy(_grid(s).create_range("A1:B1"),
                                                                               _pasted(v, "FORMULAS")),
    "Range.copy values": lambda v, s, t: _grid(t).create_range("A1:B1").copy(_grid(s).create_range("A1:B1"),
                                                                             _pasted(v, "VALUES")),
    "Range.copy values and formats": lambda v, s, t: _grid(t).create_range("A1:B1").copy(
        _grid(s).create_range("A1:B1"), _pasted(v, "VALUES_AND_FORMATS")),
    "copy_data": lambda v, s, t: _grid(t).create_range("A1:B1").copy_data(_grid(s).create_range("A1:B1")),
    "copy_value": lambda v, s, t: _grid(t).create_range("A1:B1").copy_value(_grid(s).create_range("A1:B1")),
    "Cell.copy": lambda v, s, t: _grid(t).get("A1").copy(_grid(s).get("A1")),
    "copy_rows": lambda v, s, t: _grid(t).copy_rows(_grid(s), 0, 0, 1),
    "copy_rows formulas": lambda v, s, t: _grid(t).copy_rows(_grid(s), 0, 0, 1, v.CopyOptions(),
                                                             _pasted(v, "FORMULAS")),
    "copy_row": lambda v, s, t: _grid(t).copy_row(_grid(s), 0, 0),
    "copy_columns": lambda v, s, t: _grid(t).copy_columns(_grid(s), 0, 0, 2),
    "copy_columns formulas": lambda v, s, t: _grid(t).copy_columns(_grid(s), 0, 0, 2, _pasted(v, "FORMULAS")),
    "copy_column": lambda v, s, t: _grid(t).copy_column(_grid(s), 0, 0),
    "Worksheet.copy": lambda v, s, t: t.worksheets[0].copy(s.worksheets[0]),
    "Workbook.combine": lambda v, s, t: t.combine(s),
}


def _landed(road, target):
    return target.worksheets.get("Report") if road == "Workbook.combine" else target.worksheets[0]


@pytest.fixture
def books(velto):
    """The source: a 1900 workbook whose Report sheet holds the date in A1,
    "brought" in B1 and a taller first row. The target: a 1904 workbook
    whose A1 holds "kept" and B1 7."""
    def make(day, checked=True):
        source, target = velto.Workbook(), velto.Workbook()
        report = source.worksheets[0]
        report.name = "Report"
        report.vevad.get("A1").put_value(day)
        report.vevad.get("B1").put_value("brought")
        report.vevad.set_row_height(0, 30.0)
        target.settings.date1904 = True
        target.settings.check_excel_restriction = checked
        _grid(target).get("A1").put_value("kept")
        _grid(target).get("B1").put_value(7)
        return source, target
    return make


def shown(book):
    return [(s.name, [s.vevad.get(r, c).value for r in range(2) for c in range(2)], s.vevad.get_row_height(0),
             len(s.comments)) for s in book.worksheets]


def _put_value_refusal(velto, day):
    """What put_value answers when it writes the day into a 1904 workbook."""
    book = velto.Workbook()
    book.settings.date1904 = True
    with pytest.raises(RuntimeError) as refused:
        _grid(book).get("C3").put_value(day)
    return str(refused.value)


# (the day in the source's A1, whether the target checks lengths, whether
# the target's system holds the day): a refusal does not hang on the length
# check, the date is asked on its own as the write asks it.
DAYS = {
    "1902-05-05": (datetime.datetime(1902, 5, 5), True, False),
    "1902-05-05, lengths unchecked": (datetime.datetime(1902, 5, 5), False, False),
    "the last moment before 1904": (datetime.datetime(1903, 12, 31, 23, 59, 59), True, False),
    "1904-01-01": (FIRST_1904, True, True),
    "2024-01-31 6:30": (datetime.datetime(2024, 1, 31, 6, 30), False, True),
}


@pytest.mark.parametrize("day", list(DAYS))
@pytest.mark.parametrize("road", list(ROADS))
def test_every_road_brings_a_date_as_put_value_would_write_it_into_the_target(velto, books, road, day):
    moment, checked, held = DAYS[day]
    source, target = books(moment, checked)
    if held:
        ROADS[road](velto, source, target)
        cell = _landed(road, target).vevad.get("A1")
        serial = (moment - FIRST_1904) / datetime.timedelta(days=1)
        assert (cell.date_time_value, cell.double_value) == (moment, serial)
        return
    expected = _put_value_refusal(velto, moment)
    assert "ArgumentOutOfRangeException" in expected and "before 1904-01-01" in expected
    before = shown(target)
    with pytest.raises(RuntimeError) as refused:
        ROADS[road](velto, source, target)
    assert str(refused.value) == expected
    assert shown(target) == before


# A formula's cell brings its value along: the value is asked as a written
# one is, whatever its formula.
@pytest.mark.parametrize("road", ["Range.copy", "Range.copy formulas", "copy_data", "copy_row", "Worksheet.copy"])
def test_a_formulas_kept_value_is_asked_as_a_written_one(velto, books, road):
    source, target = books(datetime.datetime(1902, 5, 5))
    report = _grid(source)
    report.get("B1").set_formula("=A1", datetime.datetime(1902, 5, 5))
    report.get("A1").put_value(FIRST_1904)
    before = shown(target)
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The date 1902-05-05 is before 1904-01-01"):
        ROADS[road](velto, source, target)
    assert shown(target) == before
