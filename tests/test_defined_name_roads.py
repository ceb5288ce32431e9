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
    (lambda names: names.remove_names_by_array(["b", "NOT THERE", "A"]), ["c"]),
    (lambda names: names.remove_names_by_array(("c",)), ["a", "b"]),
    (lambda names: names.remove_names_by_array([]), ["a", "b", "c"]),
])
def test_names_removed_by_array(velto, remove, left):
    names = velto.Workbook().worksheets.names
    for text in ("a", "b", "c"):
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
    for text in ("a", "b", "c"):
        names.add(text)
    names[2].text = "A"  # renaming can make a duplicate; adding cannot
    names.remove_duplicate_names()
    assert texts(names) == ["a", "b"] and names[0].text == "a"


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
