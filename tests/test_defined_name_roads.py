"""Defined names, cell watches and scenarios: what an add member puts in is
what every view of the list shows (len, iteration, indexing, get, the
searches), and a range's name is the defined name that refers to it."""
import pytest

from support.refcounts import steady


@pytest.fixture
def sheet(velto):
    return velto.Workbook().worksheets.get(0)


def texts(names):
    return [n.text for n in names]


# ---- names: every view of one list ---------------------------------------------------------
def test_added_names_show_in_every_view(velto):
    book = velto.Workbook()
    names = book.worksheets.names
    assert (names.add("Total"), names.add("Rate")) == (0, 1)
    again = book.worksheets.names  # another handle to the same list
    assert len(again) == again.length == 2
    assert texts(again) == ["Total", "Rate"] and again[0].text == "Total" and again[-1].text == "Rate"
    assert again[0] == names.get("total") and names.index_of(again[1], 0) == 1 and again[1] in names
    copied = [None, None]
    names.copy_to(copied)
    assert texts(copied) == ["Total", "Rate"]
    names.remove_a_name("TOTAL")
    assert texts(book.worksheets.names) == ["Rate"] and names.get(0).text == "Rate"
    del again[0]  # the list protocol removes from the same list
    assert len(names) == 0 and names.get("Rate") is None
    with pytest.raises(IndexError):
        names[0]


@pytest.mark.parametrize("remove, left", [
    (lambda names: names.remove_names_by_array(["b", "NOT THERE", "A"]), ["d"]),
    (lambda names: names.remove_names_by_array(("d",)), ["a", "b"]),
    (lambda names: names.remove_names_by_array([]), ["a", "b", "d"]),
])
def test_names_removed_by_array(velto, remove, left):
    names = velto.Workbook().worksheets.names
    for text in ("a", "b", "d"):
        names.add(text)
    remove(names)
    assert texts(names) == left


def test_removing_names_by_array_refuses_a_null_text_before_removing_any(velto):
    names = velto.Workbook().worksheets.names
    names.add("a")
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        names.remove_names_by_array(["a", None])
    assert texts(names) == ["a"]


def test_duplicate_names_keep_the_first(velto):
    names = velto.Workbook().worksheets.names
    for text in ("a", "b", "d"):
        names.add(text)
    with pytest.raises(RuntimeError, match="ArgumentException.*The name 'A' already exists"):
        names[2].text = "A"  # renaming keeps to the rule adding does
    names[2].text = "d"  # its own text, in any case, is no duplicate
    names[2].text = "D"
    names.remove_duplicate_names()
    assert texts(names) == ["a", "b", "D"] and names[0].text == "a"


# ---- the name of a range ---------------------------------------------------------------------
@pytest.mark.parametrize("address, refers_to", [("A1:C3", "=Sheet1!$A$1:$C$3"), ("D4", "=Sheet1!$D$4")])
def test_naming_a_range_defines_a_name_that_refers_to_it(velto, address, refers_to):
    book = velto.Workbook()
    grid = book.worksheets.get(0).vevad
    data = grid.create_range(address)
    assert data.name is None
    data.name = "Data"
    assert data.name == "Data" and grid.create_range(address).name == "Data"  # any range over that place
    assert grid.create_range("E5:F6").name is None
    names = book.worksheets.names
    assert len(names) == 1 and names[0].text == "Data" and names[0].refers_to == refers_to


def test_a_range_name_is_listed_and_moves_when_given_to_another_range(velto):
    book = velto.Workbook()
    grid = book.worksheets.get(0).vevad
    first, second = grid.create_range("A1:C3"), grid.create_range("D4")
    first.name = "Data"
    names = book.worksheets.names
    assert texts(names) == ["Data"] and names.get("data").refers_to == "=Sheet1!$A$1:$C$3"
    second.name = "DATA"  # the name there is, now over the other range
    assert len(names) == 1 and names[0].refers_to == "=Sheet1!$D$4"
    assert second.name == "Data" and first.name is None
    names.get("Data").refers_to = "=Sheet1!$A$1:$C$3"  # and back, through the name itself
    assert first.name == "Data" and second.name is None
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        first.name = None
    assert texts(names) == ["Data"]


@pytest.mark.parametrize("edit, total, data", [
    (lambda g: g.insert_rows(0, 2), "=Sheet1!$A$4:$B$5", "=Sheet1!$C$7:$D$8"),
    (lambda g: g.delete_columns(0, 1, True), "=Sheet1!$A$2:$A$3", "=Sheet1!$B$5:$C$6"),
    (lambda g: g.delete_rows(0, 3), "=Sheet1!#REF!", "=Sheet1!$C$2:$D$3"),  # Total's cells are gone
    (lambda g: g.insert_rows(10, 1), "=Sheet1!$A$2:$B$3", "=Sheet1!$C$5:$D$6"),  # after both: no move
])
def test_names_move_with_the_cells_they_refer_to(velto, edit, total, data):
    book = velto.Workbook()
    grid = book.worksheets.get(0).vevad
    names = book.worksheets.names
    names[names.add("Total")].refers_to = "=Sheet1!$A$2:$B$3"
    grid.create_range("C5:D6").name = "Data"
    other = book.worksheets.add("Other")
    names[names.add("Elsewhere")].refers_to = "=Other!$A$2"
    edit(grid)
    assert [(n.text, n.refers_to) for n in names] == [("Total", total), ("Data", data), ("Elsewhere", "=Other!$A$2")]
    if data != "=Sheet1!$C$5:$D$6":
        assert grid.create_range(data[8:].replace("$", "")).name == "Data"
    other.vevad.insert_rows(0, 1)
    assert names.get("Elsewhere").refers_to == "=Other!$A$3"


@pytest.mark.parametrize("new_name, qualifier, formula, renamed", [
    ("Sales", "Sales", "=Data!A1+data!$B$2", "=Sales!A1+Sales!$B$2"),
    ("New Name", "'New Name'", "='Data'!A1:B2", "='New Name'!A1:B2"),
    ("O'Hara", "'O''Hara'", "=SUM(Data!A:A)", "=SUM('O''Hara'!A:A)"),
    # text, other sheets and names that only start like the sheet's stay
    ("Sales", "Sales", '="Data!A1"&DataX!A1&Other!A1&Data', '="Data!A1"&DataX!A1&Other!A1&Data'),
    # a name a spreadsheet would read as a cell, or as a number, is quoted
    ("FY2024", "'FY2024'", "=Data!B2", "='FY2024'!B2"),
    ("a1", "'a1'", "=Data!B2", "='a1'!B2"),
    ("R1C1", "'R1C1'", "=Data!B2", "='R1C1'!B2"),
    ("RC", "'RC'", "=Data!B2", "='RC'!B2"),
    ("2024", "'2024'", "=Data!B2", "='2024'!B2"),
    ("ABCD2024", "ABCD2024", "=Data!B2", "=ABCD2024!B2"),  # four letters name no column
    ("XFE1", "XFE1", "=Data!B2", "=XFE1!B2"),  # past the last column
    ("Q1.Data_2", "Q1.Data_2", "=Data!B2", "=Q1.Data_2!B2"),
])
def test_formulas_and_names_follow_a_renamed_sheet(velto, new_name, qualifier, formula, renamed):
    book = velto.Workbook()
    data = book.worksheets.get(0)
    data.name = "Data"
    book.worksheets.add("Other").vevad.get("A1").formula = formula
    data.vevad.get("C3").formula = formula
    names = book.worksheets.names
    names[names.add("Total")].refers_to = "=Data!$A$2:$B$3"
    data.name = new_name
    assert (book.worksheets.get(1).vevad.get("A1").formula, data.vevad.get("C3").formula) == (renamed, renamed)
    assert names[0].refers_to == "=%s!$A$2:$B$3" % qualifier


# A formula that names the sheet or the name in another case of letters
# beyond ASCII names the same one, and follows its rename.
@pytest.mark.parametrize("rename, formula, renamed", [
    (lambda book: setattr(book.worksheets[0], "name", "Birne"), "=äPFEL!A1*2+дом", "=Birne!A1*2+дом"),
    (lambda book: setattr(book.worksheets.names[0], "text", "Birne"), "=äPFEL!A1*2+дом", "=äPFEL!A1*2+Birne"),
], ids=["sheet", "name"])
def test_a_rename_follows_the_uses_written_in_another_case_in_every_letter(velto, rename, formula, renamed):
    book = velto.Workbook()
    book.worksheets[0].name = "Äpfel"
    names = book.worksheets.names
    names[names.add("Дом")].refers_to = "=Äpfel!$A$1"
    cell = book.worksheets.add("Other").vevad.get("A1")
    cell.formula = formula
    rename(book)
    assert cell.formula == renamed


def test_a_quoted_sheet_name_reads_back_as_its_sheet(velto):
    book = velto.Workbook()
    sheet = book.worksheets.get(0)
    sheet.name = "FY2024"
    sheet.vevad.create_range("B2:C3").name = "Plan"
    assert book.worksheets.names.get("Plan").refers_to == "='FY2024'!$B$2:$C$3"
    found = book.worksheets.get_range_by_name("Plan")
    assert (found.worksheet.name, found.address) == ("FY2024", "B2:C3")


# ---- a removed sheet: what refers to it reads #REF! ----------------------------------------------
def _book_using_data(velto):
    """Sheet1 and its rules, a name and a chart refer to Data; a sheet of
    that name is the one thing that could revive them."""
    book = velto.Workbook()
    sheet, data = book.worksheets.get(0), book.worksheets.add("Data")
    sheet.vevad.get("A1").formula = "=Data!A1*2"
    sheet.vevad.get("A2").formula = "='Data'!$B$2+SUM(data!A:A)"
    # text, other sheets, names that only start like it, another workbook's sheet
    sheet.vevad.get("A3").formula = '="Data!A1"&DataX!A1&Sheet1!B1&Data&[Book2]Data!A1'
    data.vevad.get("C1").formula = "=Data!A1+A2"  # goes with its sheet as it is
    names = book.worksheets.names
    names[names.add("Total")].refers_to = "=Data!$A$1:$A$3"
    rules = sheet.conditional_formattings[sheet.conditional_formattings.add()]
    rules.add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.BETWEEN, "=Data!$A$1", "=Sheet1!$B$1")
    sheet.validations[sheet.validations.add(velto.CellArea.create_cell_area(0, 0, 0, 0))].formula1 = "=MAX(Data!A1,1)"
    chart = sheet.charts.get(sheet.charts.add(velto.charts.ChartType.COLUMN, 6, 0, 20, 6))
    chart.n_series.add("=Data!$B$2:$B$5", True)
    return book, data


def _refs(book):
    sheet = book.worksheets.get(0)
    rule, check, series = sheet.conditional_formattings[0][0], sheet.validations[0], sheet.charts[0].n_series[0]
    return ([sheet.vevad.get(a).formula for a in ("A1", "A2", "A3")], book.worksheets.names[0].refers_to,
            (rule.formula1, rule.formula2), check.formula1, (series.values, series.points.count, series.count_of_data_values))


@pytest.mark.parametrize("remove", [
    lambda sheets: sheets.remove_at("Data"),
    lambda sheets: sheets.remove_by_name("Data"),
    lambda sheets: sheets.remove_by_index(1),
    lambda sheets: sheets.__delitem__(1),
], ids=["remove_at", "by name", "by index", "del"])
def test_a_removed_sheet_leaves_ref_errors_that_a_new_sheet_does_not_revive(velto, remove):
    book, data = _book_using_data(velto)
    remove(book.worksheets)
    removed = _refs(book)
    assert removed == (
        ["=#REF!A1*2", "=#REF!$B$2+SUM(#REF!A:A)", '="Data!A1"&DataX!A1&Sheet1!B1&Data&[Book2]Data!A1'],
        "=#REF!$A$1:$A$3", ("=#REF!$A$1", "=Sheet1!$B$1"), "=MAX(#REF!A1,1)", ("=#REF!$B$2:$B$5", 0, 0))
    assert data.vevad.get("C1").formula == "=Data!A1+A2"
    book.worksheets.add("Data").vevad.get("A1").put_value(7)
    assert _refs(book) == removed and book.worksheets.get_range_by_name("Total") is None


@pytest.mark.parametrize("span", ["=SUM(Sheet1:Data!A1)", "=SUM('Data:Sheet1'!A1)"])
@pytest.mark.parametrize("holder", [
    lambda book, text: setattr(book.worksheets.get(0).vevad.get("B9"), "formula", text),
    lambda book, text: setattr(book.worksheets.names[book.worksheets.names.add("Span")], "refers_to", text),
], ids=["cell", "name"])
def test_a_removal_that_a_reference_cannot_follow_changes_nothing(velto, holder, span):
    book, _ = _book_using_data(velto)
    holder(book, span)
    before = _refs(book)
    with pytest.raises(RuntimeError, match="NotSupportedException.*span sheets"):
        book.worksheets.remove_at("Data")
    assert _refs(book) == before and [s.name for s in book.worksheets] == ["Sheet1", "Data"]


# ---- a renamed name: what uses it follows --------------------------------------------------------
def _named_book(velto):
    book = velto.Workbook()
    sheet, other = book.worksheets.get(0), book.worksheets.add("Other")
    names = book.worksheets.names
    names[names.add("Rate")].refers_to = "=Other!$A$1"
    names[names.add("Gross")].refers_to = "=Sheet1!$A$2*(1+Rate)"
    sheet.vevad.get("B2").formula = "=A2*Rate"
    other.vevad.get("B1").formula = '=rate+Other!Rate+"Rate"&Rates&RATE(1,2,3)&[Book2]Sheet1!Rate'
    rules = sheet.conditional_formattings[sheet.conditional_formattings.add()]
    rules.add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.BETWEEN, "=Rate", "=Rate*2")
    sheet.validations[sheet.validations.add(velto.CellArea.create_cell_area(0, 0, 0, 0))].formula1 = "=MAX(Rate,1)"
    return book


def _uses(book):
    sheet, other = book.worksheets.get(0), book.worksheets.get(1)
    rule, check = sheet.conditional_formattings[0][0], sheet.validations[0]
    return (sheet.vevad.get("B2").formula, other.vevad.get("B1").formula, rule.formula1, rule.formula2, check.formula1,
            [(n.text, n.refers_to) for n in book.worksheets.names])


def test_formulas_rules_and_names_follow_a_renamed_name(velto):
    book = _named_book(velto)
    book.worksheets.names.get("Rate").text = "TaxRate"
    # a sheet's name, text, longer names, functions and other workbooks' names stay
    assert _uses(book) == (
        "=A2*TaxRate", '=TaxRate+Other!Rate+"Rate"&Rates&RATE(1,2,3)&[Book2]Sheet1!Rate', "=TaxRate", "=TaxRate*2",
        "=MAX(TaxRate,1)", [("TaxRate", "=Other!$A$1"), ("Gross", "=Sheet1!$A$2*(1+TaxRate)")])
    before = _uses(book)
    book.worksheets.names.get("Gross").text = "Net"  # a name nothing uses: only itself changes
    assert _uses(book)[:5] == before[:5] and book.worksheets.names[1].text == "Net"


def test_a_renamed_name_is_found_in_texts_written_by_any_road(velto):
    # What uses a name is looked up, not read anew at each rename: a text
    # given since, by its setter, by its R1C1 form, by a copy, or moved by a
    # rename, is found under the names it holds now and under no other.
    book = velto.Workbook()
    names = book.worksheets.names
    for text in ("Rate", "Fee", "Uses"):
        names.add(text)
    uses = names.get("Uses")
    uses.refers_to = "=Rate*2"
    uses.refers_to = "=fee+1"
    names.get("Rate").text = "Price"  # no longer used by Uses
    assert uses.refers_to == "=fee+1"
    names.get("Fee").text = "Charge"
    assert uses.refers_to == "=Charge+1"
    names.get("Charge").text = "Levy"  # under the text a rename wrote
    assert uses.refers_to == "=Levy+1"
    uses.r1c1_refers_to = "=Price*R1C1"
    names.get("Price").text = "Cost"
    assert uses.refers_to == "=Cost*$A$1"
    copy = velto.Workbook()
    copy.copy(book)
    copy.worksheets.names.get("Cost").text = "Outlay"
    assert (copy.worksheets.names.get("Uses").refers_to, uses.refers_to) == ("=Outlay*$A$1", "=Cost*$A$1")


@pytest.mark.parametrize("text, error", [
    ("1Rate", "VevadException"),
    ("Sheet1!Local", "NotSupportedException"),
])
def test_a_refused_rename_leaves_every_use(velto, text, error):
    book = _named_book(velto)
    before = _uses(book)
    with pytest.raises(RuntimeError, match=error):
        book.worksheets.names.get("Rate").text = text
    assert _uses(book) == before


def test_range_names_leave_no_handle_behind(velto, standin):
    book = velto.Workbook()
    grid = book.worksheets.get(0).vevad

    def road():
        grid.create_range("B2").name = "Cell"
        assert grid.create_range("B2").name == "Cell" and len(book.worksheets.names) == 1

    steady(standin, road)


# ---- watches and scenarios ---------------------------------------------------------------------
@pytest.mark.parametrize("collection, add, read, shown", [
    (lambda s: s.cell_watches, lambda c: (c.add(1, 2), c.add("C5")), lambda w: w.cell_name, ["C2", "C5"]),
    (lambda s: s.scenarios, lambda c: (c.add("best"), c.add("worst")), lambda s: s.name, ["best", "worst"]),
])
def test_sheet_lists_show_what_was_added(sheet, collection, add, read, shown):
    assert add(collection(sheet)) == (0, 1)
    again = collection(sheet)  # another handle to the sheet's one list
    assert len(again) == 2 and [read(e) for e in again] == shown and read(again[-1]) == shown[1]
    assert again[1] in collection(sheet) and collection(sheet).last_index_of(again[1]) == 1
    assert read(again.pop()) == shown[1]
    assert [read(e) for e in collection(sheet)] == shown[:1]


def test_scenario_input_cells_are_listed(sheet):
    sheet.scenarios.add("best")
    inputs = sheet.scenarios[0].input_vevad
    inputs.add(2, 1, "100")
    inputs.add(3, 1, None)
    assert [(c.name, c.value) for c in sheet.scenarios[0].input_vevad] == [("B3", "100"), ("B4", None)]


# ---- one text, read in every form ---------------------------------------------------------------
def test_a_new_name_is_visible_and_refers_to_nothing(velto):
    names = velto.Workbook().worksheets.names
    name = names[names.add("Empty")]
    assert name.is_visible is True
    assert (name.refers_to, name.r1c1_refers_to, name.get_refers_to(True, False)) == (None, None, None)
    assert name.get_range() is None and name.get_ranges() is None
    name.is_visible = False
    assert names.get("empty").is_visible is False


# Each way of setting what a name refers to, and what every view then reads:
# relative references are read from A1, so a name read from another cell
# moves its relative parts.
@pytest.mark.parametrize("set_text", [
    lambda n: setattr(n, "refers_to", "=Sheet1!B2:$D$4"),
    lambda n: setattr(n, "r1c1_refers_to", "=Sheet1!R[1]C[1]:R4C4"),
    lambda n: n.set_refers_to("=Sheet1!R[1]C[1]:R4C4", True, False),
    lambda n: n.set_refers_to(refers_to="=Sheet1!B2:$D$4", is_r1c1=False, is_local=True),
])
def test_every_view_of_a_name_reads_its_one_text(velto, set_text):
    book = velto.Workbook()
    names = book.worksheets.names
    name = names[names.add("Block")]
    set_text(name)
    assert name.refers_to == name.get_refers_to(False, False) == name.get_refers_to(False, True) == "=Sheet1!B2:$D$4"
    assert name.r1c1_refers_to == name.get_refers_to(True, False) == "=Sheet1!R[1]C[1]:R4C4"
    assert name.get_refers_to(False, False, 2, 1) == "=Sheet1!C4:$D$4"  # read from B3
    assert name.get_refers_to(True, False, 2, 1) == "=Sheet1!R[1]C[1]:R4C4"
    assert name.get_range().address == "B2:D4" and name.get_range(1, 0, 0).address == "B2:D4"
    assert book.worksheets.get(0).vevad.create_range("B2:D4").name == "Block"


@pytest.mark.parametrize("a1, r1c1", [
    ("=Sheet1!$A$1", "=Sheet1!R1C1"),
    ("=Sheet1!A1", "=Sheet1!RC"),
    ("=SUM('My Sheet'!$B:$B)+Sheet1!C$3", "=SUM('My Sheet'!C2)+Sheet1!R3C[2]"),
    ("=Sheet1!$2:$4,Sheet1!A:C", "=Sheet1!R2:R4,Sheet1!C:C[2]"),
    ('="R1C1"&Rate', '="R1C1"&Rate'),  # text and other names stay
])
def test_a_name_converts_between_a1_and_r1c1(velto, a1, r1c1):
    names = velto.Workbook().worksheets.names
    name = names[names.add("Some")]
    name.refers_to = a1
    assert name.r1c1_refers_to == r1c1
    name.r1c1_refers_to = r1c1
    assert name.refers_to == a1


@pytest.mark.parametrize("convert", [
    lambda n: setattr(n, "r1c1_refers_to", "=Sheet1!R[-1]C"),  # above row 1, read from A1
    lambda n: n.set_refers_to("=Sheet1!RC[-3]", True, False),
    lambda n: setattr(n, "r1c1_refers_to", "=[Book2]Sheet1!R1C1"),
])
def test_a_text_that_cannot_be_converted_is_refused_and_nothing_changes(velto, convert):
    names = velto.Workbook().worksheets.names
    name = names[names.add("Kept")]
    name.refers_to = "=Sheet1!$C$3"
    with pytest.raises(RuntimeError, match=r"NotSupportedException.*cannot be converted"):
        convert(name)
    assert (name.refers_to, name.r1c1_refers_to) == ("=Sheet1!$C$3", "=Sheet1!R3C3")
    name.refers_to = "=[Book2]Sheet1!A1"
    with pytest.raises(RuntimeError, match="NotSupportedException"):
        name.r1c1_refers_to
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        name.get_refers_to(False, False, -1, 0)


# ---- the ranges the names stand for ------------------------------------------------------------
def test_the_sheet_list_finds_ranges_by_the_names(velto):
    book = velto.Workbook()
    sheets = book.worksheets
    other = sheets.add("Other")
    sheets.get(0).vevad.create_range("B2:C3").name = "Data"
    names = sheets.names
    names[names.add("There")].refers_to = "=Other!$A$1"
    names[names.add("Sum")].refers_to = "=SUM(Sheet1!A1:A3)"  # no range
    names[names.add("Two")].refers_to = "=Sheet1!$A$1,Other!$B$2:$B$3"
    names[names.add("Gone")].refers_to = "=Missing!$A$1"
    ranges = sheets.get_named_ranges()
    assert [(r.worksheet.name, r.address) for r in ranges] == [("Sheet1", "B2:C3"), ("Other", "A1")]
    assert sheets.get_range_by_name("data").address == "B2:C3"
    assert sheets.get_range_by_name("There", 0, False).worksheet.name == "Other"
    for missing in ("nothing", "Sum", "Two", "Gone"):
        assert sheets.get_range_by_name(missing) is None, missing
    two = names.get("Two")
    assert two.get_range() is None
    assert [(r.worksheet.name, r.address) for r in two.get_ranges()] == [("Sheet1", "A1"), ("Other", "B2:B3")]
    areas = two.get_referred_areas(False)
    assert [(a.sheet_name, a.start_row, a.start_column, a.end_row, a.end_column, a.is_area) for a in areas] == [
        ("Sheet1", 0, 0, 0, 0, False), ("Other", 1, 1, 2, 1, True)]
    other.vevad.insert_rows(0, 1)  # the names move, and what they stand for with them
    assert sheets.get_range_by_name("There").address == "A2" and two.get_ranges()[1].address == "B3:B4"
    names.remove_a_name("Data")
    assert sheets.get_range_by_name("Data") is None and len(sheets.get_named_ranges()) == 1


def test_named_ranges_leave_no_handle_behind(velto, standin):
    book = velto.Workbook()
    book.worksheets.get(0).vevad.create_range("A1:B2").name = "Data"

    def road():
        assert book.worksheets.get_named_ranges()[0].address == "A1:B2"
        assert book.worksheets.names[0].get_referred_areas(True)[0].end_row == 1

    steady(standin, road)
