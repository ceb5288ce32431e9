"""The formulas a rename, a move of cells, a removed or a copied sheet rewrite are
held to what a cell takes while the settings check it: an edit that would
grow one past 8,192 characters is refused whole, naming the cell, and with
the check off it is made. A defined name's formula that such an edit
rewrites, or that a combine brings renamed with its sheets, is held to what
a name takes: past 8,192 characters (UTF-16 units) the edit is refused
whole, naming the name; at 8,192 it is made."""
import pytest

LONGEST = 8192  # the characters of a formula a spreadsheet's cell takes


def repeated(term, length=8000):
    """A formula of the term added to itself, as long as it may be up to
    `length` characters."""
    count = (length - 1) // (len(term) + 1) + 1
    formula = "=" + "+".join([term] * count)
    assert len(formula) <= LONGEST
    return formula


def book_of(velto, checked):
    """Sheet "A" and Sheet2, a defined name "n", and formulas on both sheets
    that each edit below lengthens: Sheet2's B2 by its references to A,
    A's C3 by its own to B1 and Z1, Sheet2's B3 by its uses of n and its
    C3 by its own references, which a copy of it names "Sheet2 (2)"."""
    book = velto.Workbook()
    book.settings.check_excel_restriction = checked
    first = book.worksheets[0]
    first.name = "A"
    other = book.worksheets[book.worksheets.add()]
    book.worksheets.names.add("n")
    first.vevad.get("B1").put_value(1)
    first.vevad.get("C3").formula = repeated("B1+Z1")
    other.vevad.get("B2").formula = repeated("A!B1")
    other.vevad.get("B3").formula = repeated("n")
    other.vevad.get("C3").formula = repeated("Sheet2!B1")
    return book


def what_it_reads(book):
    sheets = [(s.name, [(c, s.vevad.get(c).formula, s.vevad.get(c).value) for c in ("B1", "B2", "B3", "C3")])
              for s in book.worksheets]
    return sheets, [n.text for n in book.worksheets.names]


# Each edit, and the cell whose formula it would grow past the limit.
EDITS = {
    "sheet renamed": (lambda v, wb: setattr(wb.worksheets[0], "name", "A" * 31), "Sheet2!B2"),
    "defined name renamed": (lambda v, wb: setattr(wb.worksheets.names[0], "text", "n" * 255), "Sheet2!B3"),
    "row deleted, other sheet's #REF!": (lambda v, wb: wb.worksheets[0].vevad.delete_rows(0, 1), "Sheet2!B2"),
    "column deleted, own sheet's #REF!": (lambda v, wb: wb.worksheets[0].vevad.delete_columns(25, 1, True), "'?A'?!C3"),
    "column inserted, Z to AA": (lambda v, wb: wb.worksheets[0].vevad.insert_columns(0, 1), "'?A'?!C3"),
    "cells moved": (lambda v, wb: wb.worksheets[0].vevad.move_range(
        v.CellArea.create_cell_area(0, 1, 0, 1), 99999, 700), "Sheet2!B2"),
    "sheet removed": (lambda v, wb: wb.worksheets.remove_at("A"), "Sheet2!B2"),
    "sheet copied": (lambda v, wb: wb.worksheets.add_copy(1), r"'Sheet2 \(2\)'!C3"),
}


@pytest.mark.parametrize("edit", list(EDITS))
def test_an_edit_that_grows_a_formula_past_a_cells_length_is_refused_with_nothing_changed(velto, edit):
    book = book_of(velto, True)
    before = what_it_reads(book)
    make, cell = EDITS[edit]
    with pytest.raises(RuntimeError, match=r"VevadException\): The edit would give cell %s a formula of \d+ "
                                           r"characters; a cell holds a formula of at most 8192\." % cell):
        make(velto, book)
    assert what_it_reads(book) == before and len(book.worksheets) == 2


@pytest.mark.parametrize("edit", list(EDITS))
def test_with_the_check_off_the_edit_is_made_and_the_formula_grows(velto, edit):
    book = book_of(velto, False)
    EDITS[edit][0](velto, book)
    grids = [s.vevad for s in book.worksheets]
    cells = [c + r for c in "ABCD" for r in "1234"]
    assert max(len(g.get(cell).formula) for g in grids for cell in cells) > LONGEST


# ---- a defined name's formula ---------------------------------------------------------------
def units(text):
    return len(text.encode("utf-16-le")) // 2


def formula_of(term, count, length):
    """A formula of `length` characters: `term` `count` times, then
    references to sheet P, which no edit below touches."""
    formula = "=" + "+".join([term] * count)
    gap = length - units(formula)
    fillers, rest = divmod(gap, len("+P!$A$1"))
    tail = ["P!$A$1"] * fillers
    if rest:
        tail[-1] = "P!$A$" + "1" + "0" * rest
    formula += "".join("+" + filler for filler in tail)
    assert units(formula) == length
    return formula


def named_book(velto, term, count, length):
    """Sheets S and P, a defined name "u" and a name "n" whose formula of
    `length` characters holds `term` `count` times; S's A9 holds a value
    and P's A1 a formula that each edit below moves or rewrites."""
    book = velto.Workbook()
    book.worksheets[0].name = "S"
    book.worksheets.add("P")
    names = book.worksheets.names
    names[names.add("u")].refers_to = "=P!$B$2"
    names[names.add("n")].refers_to = formula_of(term, count, length)
    book.worksheets[0].vevad.get("A9").put_value(9)
    book.worksheets[1].vevad.get("A1").formula = "=S!A9+u"
    return book


def what_names_read(book):
    grids = [(s.name, [(c, s.vevad.get(c).formula, s.vevad.get(c).value) for c in ("A1", "A9", "A10", "B9")])
             for s in book.worksheets]
    return grids, [(n.text, n.refers_to) for n in book.worksheets.names]


# Each edit of S, the reference of S it lengthens (the name "u" for its
# rename), and by how many characters.
NAME_EDITS = {
    "sheet renamed": (lambda v, wb: setattr(wb.worksheets[0], "name", "SS"), "S!$A$1", 1),
    "defined name renamed": (lambda v, wb: setattr(wb.worksheets.names[0], "text", "uu"), "u", 1),
    "rows inserted": (lambda v, wb: wb.worksheets[0].vevad.insert_rows(0, 1), "S!$A$9", 1),
    "row deleted": (lambda v, wb: wb.worksheets[0].vevad.delete_rows(0, 1), "S!$A$1", 1),
    "column deleted": (lambda v, wb: wb.worksheets[0].vevad.delete_columns(0, 1, True), "S!$A$1", 1),
    "cells inserted, shifted down": (lambda v, wb: wb.worksheets[0].vevad.insert_range(
        v.CellArea.create_cell_area(0, 0, 0, 0), v.ShiftType.DOWN), "S!$A$9", 1),
    "cells moved": (lambda v, wb: wb.worksheets[0].vevad.move_range(
        v.CellArea.create_cell_area(0, 0, 0, 0), 9, 0), "S!$A$1", 1),
    "sheet removed": (lambda v, wb: wb.worksheets.remove_at("S"), "S!$A$1", 3),
}
TERMS = 100  # the references each edit lengthens


@pytest.mark.parametrize("edit", list(NAME_EDITS))
def test_an_edit_that_grows_a_defined_names_formula_past_its_length_is_refused_with_nothing_changed(velto, edit):
    make, term, grows = NAME_EDITS[edit]
    book = named_book(velto, term, TERMS, LONGEST + 1 - TERMS * grows)
    before = what_names_read(book)
    with pytest.raises(RuntimeError, match=r"VevadException\): The edit would give the defined name 'n' a formula "
                                           r"of 8193 characters; a defined name holds a formula of at most 8192\."):
        make(velto, book)
    assert what_names_read(book) == before


@pytest.mark.parametrize("edit", list(NAME_EDITS))
def test_an_edit_that_brings_a_defined_names_formula_to_its_length_is_made(velto, edit):
    make, term, grows = NAME_EDITS[edit]
    book = named_book(velto, term, TERMS, LONGEST - TERMS * grows)
    before = what_names_read(book)
    make(velto, book)
    formula = book.worksheets.names[1].refers_to
    assert len(formula) == LONGEST and formula != before[1][1][1]
    assert what_names_read(book) != before


# ---- a defined name a combine brings ----------------------------------------------------------
# Each combine: the sheet the source's name refers to, how often the target
# combined a workbook of that sheet before, and the name the copy takes.
COMBINES = {
    "ASCII sheet": ("Sheet1", 0, "Sheet1 (2)"),
    "two-byte sheet": ("Übersicht", 0, "Übersicht (2)"),
    "astral sheet": ("𝔸𝔹𝔺", 0, "𝔸𝔹𝔺 (2)"),
    "sheet combined twice before": ("Sheet1", 2, "Sheet1 (4)"),
}


def combined_books(velto, sheet, before, length):
    """A source of the sheet and P, whose name "n" of `length` units refers
    TERMS times to the sheet, and a target holding a sheet of that name,
    with a value in its A1, that combined a workbook of it `before` times."""
    source = velto.Workbook()
    source.worksheets[0].name = sheet
    source.worksheets.add("P")
    names = source.worksheets.names
    names[names.add("n")].refers_to = formula_of("'%s'!$A$1" % sheet, TERMS, length)
    target = velto.Workbook()
    target.worksheets[0].name = sheet
    target.worksheets[0].vevad.get("A1").put_value(1)
    for _ in range(before):
        one = velto.Workbook()
        one.worksheets[0].name = sheet
        target.combine(one)
    return source, target


def growth(sheet, copy):
    return TERMS * (units(copy) - units(sheet))


@pytest.mark.parametrize("combine", list(COMBINES))
def test_a_combine_that_grows_a_names_formula_past_its_length_is_refused_with_nothing_changed(velto, combine):
    sheet, before, copy = COMBINES[combine]
    source, target = combined_books(velto, sheet, before, LONGEST)
    was = what_names_read(source), what_names_read(target)
    with pytest.raises(RuntimeError, match=r"VevadException\): The edit would give the defined name 'n' a formula "
                                           r"of %d characters; a defined name holds a formula of at most 8192\."
                                           % (LONGEST + growth(sheet, copy))):
        target.combine(source)
    assert (what_names_read(source), what_names_read(target)) == was


@pytest.mark.parametrize("combine", list(COMBINES))
def test_a_combine_that_brings_a_names_formula_to_its_length_is_made(velto, combine):
    sheet, before, copy = COMBINES[combine]
    source, target = combined_books(velto, sheet, before, LONGEST - growth(sheet, copy))
    target.combine(source)
    assert target.worksheets[len(target.worksheets) - 2].name == copy
    name = target.worksheets.names[0]
    assert units(name.refers_to) == LONGEST and "'%s'!$A$1" % copy in name.refers_to
    name.refers_to = name.refers_to
    assert units(name.refers_to) == LONGEST
