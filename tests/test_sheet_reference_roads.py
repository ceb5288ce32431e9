"""What a reference names, read once into its parts (the workbook, the sheet
or the span of sheets, the cells), holds on every road that renames,
removes or copies sheets: the copies a combine makes are named in what a
sheet keeps beside its cells as in its formulas, another workbook's sheet
is never this one's, however alike their names, and a span follows a
rename of either end and refuses the removal of either, however its names
are written."""
import pytest

from support.kept_texts import keep_all, kept_all, naming


def book_of(v, *names):
    book = v.Workbook()
    for name in names:
        book.worksheets.add(name)
    return book


def formula(sheet, cell="A1"):
    return sheet.vevad.get(cell).formula


# ---- a combine's copies, in the cells and beside them ---------------------------------------

def _combined_with_itself(v, book):
    book.combine(book)
    return book


def _combined_into_a_book_with_a_sheet1(v, book):
    into = book_of(v, "Kept")
    into.combine(book)
    return into


COMBINES = {"with itself": _combined_with_itself, "into a workbook of its own Sheet1": _combined_into_a_book_with_a_sheet1}


@pytest.mark.parametrize("combine", list(COMBINES))
def test_a_combine_names_its_renamed_copies_in_every_kept_text_as_in_the_cells(velto, combine):
    book = book_of(velto, "Data")
    data = book.worksheets.get("Data")
    data.vevad.get("A1").formula = "=Sheet1!A1"
    keep_all(velto, data, "Sheet1")
    into = COMBINES[combine](velto, book)
    copy = into.worksheets.get("Data (2)") or into.worksheets.get("Data")
    assert formula(copy) == "='Sheet1 (2)'!A1"
    assert kept_all(copy) == naming("'Sheet1 (2)'")
    # The original it came from may go: the copy's texts still name the copy.
    into.worksheets.remove_at("Sheet1")
    assert (formula(copy), kept_all(copy)) == ("='Sheet1 (2)'!A1", naming("'Sheet1 (2)'"))
    assert kept_all(book.worksheets.get("Data")) == (naming("Sheet1") if into is not book else naming("#REF"))


# ---- another workbook's sheet ------------------------------------------------------------------

# The kept texts read as formulas; a block of cells is this workbook's alone.
FORMULAS = ["print area", "filter range", "validation formula1", "rule formula1", "series name"]
OTHER_BOOK = ["[Book2.xlsx]Sheet1", "'[Book2.xlsx]Sheet1'", "[Book2.xlsx]Sheet1:Data", "'C:\\Books\\[Book2.xlsx]Sheet1'"]


def _renamed(v, book):
    book.worksheets[0].name = "Renamed"
    return book.worksheets.get("Data")


def _copied_onto(v, book):
    target = book.worksheets.add("Tgt")
    target.copy(book.worksheets.get("Data"))
    return target


def _copied_into_another(v, book):
    target = v.Workbook().worksheets[0]
    target.copy(book.worksheets.get("Data"))
    return target


def _added_copy(v, book):
    return book.worksheets[book.worksheets.add_copy("Data")]


def _combined(v, book):
    return _combined_with_itself(v, book).worksheets.get("Data (2)")


def _combined_into(v, book):
    return _combined_into_a_book_with_a_sheet1(v, book).worksheets.get("Data")


def _first_removed(v, book):
    book.worksheets.remove_at("Sheet1")
    return book.worksheets.get("Data")


OWN_ROADS = {"rename of its Sheet1": _renamed, "copy onto a sheet": _copied_onto, "add_copy": _added_copy,
             "copy into another workbook": _copied_into_another,
             "combine with itself": _combined, "combine into another": _combined_into,
             "removal of its Sheet1": _first_removed}


@pytest.mark.parametrize("road", list(OWN_ROADS))
@pytest.mark.parametrize("other", OTHER_BOOK)
def test_another_workbooks_sheet_is_left_as_it_is_by_every_road_of_this_one(velto, other, road):
    book = book_of(velto, "Data")
    data = book.worksheets.get("Data")
    data.vevad.get("A1").formula = "=%s!$A$1+Data!A2" % other
    names = book.worksheets.names
    names[names.add("Far")].refers_to = "=%s!$A$1" % other
    keep_all(velto, data, other, FORMULAS)
    made = OWN_ROADS[road](velto, book)
    assert formula(made).startswith("=%s!$A$1+" % other)
    assert names[0].refers_to == "=%s!$A$1" % other
    assert kept_all(made, FORMULAS) == naming(other, FORMULAS)


def test_a_rows_insert_leaves_another_workbooks_cells_where_they_are(velto):
    book = book_of(velto)
    grid = book.worksheets[0].vevad
    grid.get("E5").formula = "=[Book2.xlsx]Sheet1!$A$1+'[Book2.xlsx]Sheet1'!B2+A1"
    grid.insert_rows(0, 2)
    assert grid.get("E7").formula == "=[Book2.xlsx]Sheet1!$A$1+'[Book2.xlsx]Sheet1'!B2+A3"


# ---- spans of sheets ---------------------------------------------------------------------------

SPANS = {  # as written: after Sheet1 is renamed First, and after "My T" is renamed Last
    "plain": ("Sheet1:Third!A1", "First:Third!A1", "Sheet1:Third!A1"),
    "quoted whole": ("'Sheet1:My T'!A1", "'First:My T'!A1", "Sheet1:Last!A1"),
    "last quoted": ("Sheet1:'My T'!A1", "'First:My T'!A1", "Sheet1:Last!A1"),
    "first quoted": ("'Sheet1':'My T'!A1", "'First:My T'!A1", "Sheet1:Last!A1"),
}


def spanning(v, written):
    book = book_of(v, "Data", "Third", "My T")
    book.worksheets.get("Data").vevad.get("A1").formula = "=SUM(%s)" % written
    return book


@pytest.mark.parametrize("written, first_renamed, last_renamed", list(SPANS.values()), ids=list(SPANS))
def test_a_span_follows_a_rename_of_either_end(velto, written, first_renamed, last_renamed):
    book = spanning(velto, written)
    book.worksheets[0].name = "First"
    assert formula(book.worksheets.get("Data")) == "=SUM(%s)" % first_renamed
    book = spanning(velto, written)
    book.worksheets.get("My T").name = "Last"
    assert formula(book.worksheets.get("Data")) == "=SUM(%s)" % last_renamed


@pytest.mark.parametrize("written", [w for w, _, _ in SPANS.values()], ids=list(SPANS))
@pytest.mark.parametrize("end", ["Sheet1", "My T", "Third"])
def test_a_span_refuses_the_removal_of_either_end_with_nothing_changed(velto, written, end):
    book = spanning(velto, written)
    ends = written.replace("'", "").split("!")[0].split(":")
    if end not in ends:
        book.worksheets.remove_at(end)  # a sheet inside the span, or none of it
        assert formula(book.worksheets.get("Data")) == "=SUM(%s)" % written
        return
    with pytest.raises(RuntimeError, match="NotSupportedException.*references that span sheets"):
        book.worksheets.remove_at(end)
    assert [s.name for s in book.worksheets] == ["Sheet1", "Data", "Third", "My T"]
    assert formula(book.worksheets.get("Data")) == "=SUM(%s)" % written


@pytest.mark.parametrize("written", [w for w, _, _ in SPANS.values()], ids=list(SPANS))
def test_a_combine_spans_the_copies_of_both_ends(velto, written):
    book = spanning(velto, written)
    book.combine(book)
    ends = written.replace("'", "").split("!")[0].split(":")
    assert formula(book.worksheets.get("Data (2)")) == "=SUM('%s (2):%s (2)'!A1)" % tuple(ends)


def test_a_copy_of_one_end_leaves_the_span_between_the_originals(velto):
    book = spanning(velto, "Sheet1:Third!A1")
    book.worksheets.get("Data").vevad.get("A2").formula = "=SUM(Data:Data!A1)+Data!B1"
    copy = book.worksheets[book.worksheets.add_copy("Data")]
    assert (formula(copy), formula(copy, "A2")) == ("=SUM(Sheet1:Third!A1)", "=SUM('Data (2):Data (2)'!A1)+'Data (2)'!B1")


def test_a_pivot_source_keeps_another_workbooks_sheet_through_a_rename(velto):
    book = book_of(velto)
    sheet = book.worksheets[0]
    for row, values in enumerate([("a", "b"), (1, 2), (3, 4)]):
        for column, value in enumerate(values):
            sheet.vevad.get(row, column).put_value(value)
    table = sheet.pivot_tables[sheet.pivot_tables.add("=Sheet1!$A$1:$B$3", "E1", "P1")]
    table.data_source = ["[Book2.xlsx]Sheet1!$A$1:$B$3", "Sheet1!$A$1:$B$3"]
    sheet.name = "Renamed"
    assert list(table.data_source) == ["[Book2.xlsx]Sheet1!$A$1:$B$3", "Renamed!$A$1:$B$3"]
