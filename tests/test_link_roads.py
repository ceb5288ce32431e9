"""Hyperlinks of a sheet and links to other workbooks run through the module
against the stand-in: the roads a script takes, which overload each call
reaches, the item slot and untyped iteration of the external links, and the
handles and references a road leaves behind."""
import random

import pytest

from support.refcounts import steady
from support.refused import through_refusal



# ---- hyperlinks ------------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry, area, mode", [
    ((0, 0, 2, 3, "https://example.org"), {}, "call_000_Add", (0, 0, 1, 2), "EXTERNAL"),
    (("B2", 1, 1, "mailto:ann@example.org"), {}, "call_001_Add", (1, 1, 1, 1), "EMAIL"),
    (("A1", "B5", "#Sheet1!A1", "text", "tip"), {}, "call_002_Add", (0, 0, 4, 1), "CELL_REFERENCE"),
    ((), {"cell_name": "C3", "total_rows": 2, "total_columns": 1, "address": "notes.txt"}, "call_001_Add",
     (2, 2, 3, 2), "FILE_PATH"),
])
def test_hyperlink_add_picks_its_form_and_the_link_covers_its_area(velto, sheet, calls, args, kwargs, entry, area,
                                                                   mode):
    assert sheet.hyperlinks.add(*args, **kwargs) == 0
    assert [c[1] for c in calls("HyperlinkCollection")] == [entry]
    link = sheet.hyperlinks[-1]
    assert type(link) is velto.Hyperlink and link.link_type is velto.TargetModeType[mode]
    first, second = link.area, link.area
    assert first is not second and type(first) is velto.CellArea
    assert (first.start_row, first.start_column, first.end_row, first.end_column) == area


def test_hyperlink_add_that_fits_no_form_lists_all_three(sheet, calls):
    with pytest.raises(TypeError) as refused:
        sheet.hyperlinks.add(True, 0, 1, 1, "a")
    assert refused.value.args[0] == ["integer argument expected, got 'bool'",
                                     "function takes at most 4 arguments (5 given)", "can't build String from 'bool'"]
    assert calls("HyperlinkCollection") == []


def test_a_hyperlink_keeps_its_texts_and_deletes_itself(velto, sheet, standin, calls):
    links = sheet.hyperlinks
    for n in range(3):
        links.add(n, 0, 1, 1, "https://example.org/%d" % n)
    link = links[1]
    link.text_to_display, link.screen_tip, link.address = "second", None, "file.xlsx"
    assert (link.text_to_display, link.screen_tip, link.address) == ("second", None, "file.xlsx")
    assert links[-1].address == "https://example.org/2" and [h.address for h in links[:1]] == ["https://example.org/0"]
    with pytest.raises(TypeError, match="^can't build Hyperlink value from 'int'$"):
        5 in links
    assert (None in links) is False and (link in links) is True
    calls()
    link.delete()
    assert calls() == [("Hyperlink", "call_000_Delete", [])]
    assert [h.address for h in sheet.hyperlinks] == ["https://example.org/0", "https://example.org/2"]
    link.delete()  # no longer in a collection: nothing to do
    assert len(sheet.hyperlinks) == 2
    for name in ("area", "link_type"):
        with pytest.raises(AttributeError):
            setattr(link, name, None)
    for name in ("address", "text_to_display", "screen_tip"):
        with pytest.raises(TypeError):
            delattr(link, name)
    steady(standin, lambda: (sheet.hyperlinks.add("D4", "D5", "x", "y", "z"), sheet.hyperlinks[-1].area.end_row,
                             sheet.hyperlinks[-1].delete()))


# ---- what a link shows: the text of its first cell ----------------------------------------------
def test_a_link_shows_the_text_its_first_cell_shows(velto, book, sheet, tmp_path):
    grid = sheet.vevad
    grid.get("B2").put_value("Annual report")
    grid.get("C3").put_value(1234.5)
    style = grid.get("C3").get_style()
    style.custom = "#,##0.00"
    grid.get("C3").set_style(style)
    links = sheet.hyperlinks
    links.add("B2", 1, 1, "https://example.org/report")
    links.add("C3", 1, 1, "https://example.org/figures")
    links.add("A1", 2, 2, "https://example.org")
    report, figures, site = links
    assert (report.text_to_display, figures.text_to_display, site.text_to_display) == ("Annual report", "1,234.50", None)
    site.text_to_display = "Example site"
    assert (grid.get("A1").value, site.text_to_display) == ("Example site", "Example site")
    book.save(str(tmp_path / "links.csv"), velto.SaveFormat.CSV)
    assert (tmp_path / "links.csv").read_text().splitlines()[0].startswith("Example site")
    grid.get("B2").put_value("Annual report 2024")  # the cell's own write is what the link shows
    grid.insert_rows(0, 1)  # and the link goes with its cell
    assert (report.text_to_display, grid.get("B3").value) == ("Annual report 2024", "Annual report 2024")
    site.text_to_display = None
    assert grid.get("A2").value is None and site.text_to_display is None
    site.text_to_display = "kept"
    site.delete()  # no sheet holds it: it reads what it was last given
    grid.get("A2").put_value("changed")
    assert site.text_to_display == "kept"


@pytest.mark.parametrize("add", [
    lambda s, text: s.hyperlinks.add("B2", "C3", "https://example.org", text, "a tip"),
    lambda s, text: s.vevad.create_range("B2:C3").add_hyperlink("https://example.org", text, "a tip"),
], ids=["collection", "range"])
def test_a_link_added_with_a_text_writes_it_into_its_cell_or_adds_nothing(book, sheet, add):
    add(sheet, "Example")
    assert (sheet.vevad.get("B2").value, sheet.hyperlinks[0].text_to_display) == ("Example", "Example")
    sheet.hyperlinks[0].delete()
    sheet.vevad.get("B2").put_value("before")
    with pytest.raises(RuntimeError, match="VevadException.*B2 holds at most 32767 characters"):
        add(sheet, "x" * 32768)  # more than a cell holds
    assert (len(sheet.hyperlinks), sheet.vevad.get("B2").value) == (0, "before")


# ---- where a link writes: the sheet whose list holds it now ---------------------------------
# Each road that takes the link out of its first sheet's list.
TAKEN_OUT = {
    "clear": lambda links: links.clear(),
    "pop": lambda links: links.pop(),
    "del [0]": lambda links: links.__delitem__(0),
    "del [:]": lambda links: links.__delitem__(slice(None)),
}


@pytest.mark.parametrize("elsewhere", [False, True], ids=["into a sheet of its workbook", "into another workbook"])
@pytest.mark.parametrize("road", list(TAKEN_OUT))
def test_a_link_moved_into_another_sheets_list_writes_and_reads_there_alone(velto, road, elsewhere):
    wb = velto.Workbook()
    wb.worksheets.add()
    s1, s2 = wb.worksheets[0], (velto.Workbook() if elsewhere else wb).worksheets[0 if elsewhere else 1]
    s1.hyperlinks.add("A1", 1, 1, "https://example.org")
    link = s1.hyperlinks[0]
    TAKEN_OUT[road](s1.hyperlinks)
    s1.vevad.get("A1").put_value("mine")
    s2.hyperlinks.append(link)
    link.text_to_display = "WRITTEN"
    assert (s1.vevad.get("A1").value, s2.vevad.get("A1").value) == ("mine", "WRITTEN")
    s2.vevad.get("A1").put_value("shown there")
    assert link.text_to_display == "shown there"
    s2.hyperlinks.clear()  # in no list, it writes nowhere
    with pytest.raises(RuntimeError, match="InvalidOperationException.*The hyperlink is no longer on its sheet"):
        link.text_to_display = "nowhere"
    assert (s1.vevad.get("A1").value, s2.vevad.get("A1").value) == ("mine", "shown there")


@pytest.mark.parametrize("same_book", [True, False], ids=["a sheet of its workbook", "a sheet of another"])
def test_a_link_a_copy_took_out_writes_again_once_put_back(velto, same_book):
    wb = velto.Workbook()
    s1 = wb.worksheets[0]
    other = wb.worksheets[wb.worksheets.add()] if same_book else velto.Workbook().worksheets[0]
    other.vevad.get("C3").put_value("copied")
    s1.hyperlinks.add("A1", 1, 1, "https://example.org")
    link = s1.hyperlinks[0]
    s1.copy(other)
    assert len(s1.hyperlinks) == 0
    with pytest.raises(RuntimeError, match="The hyperlink is no longer on its sheet"):
        link.text_to_display = "nowhere"
    s1.hyperlinks.append(link)
    link.text_to_display = "AGAIN"
    assert (s1.vevad.get("A1").value, other.vevad.get("A1").value, link.text_to_display) == ("AGAIN", None, "AGAIN")


# Which sheet a list belongs to is kept in an index beside the sheets' lists:
# a seeded mix of the roads that make, copy, move and remove sheets, after
# each of which a link added through each sheet's list, read anew, writes
# into that sheet alone, as a plain walk of the sheets says it should.
SHEET_ROADS = {
    "add": lambda wb, source, draw: wb.worksheets.add(),
    "add_copy": lambda wb, source, draw: wb.worksheets.add_copy(draw.randrange(len(wb.worksheets))),
    "remove": lambda wb, source, draw: len(wb.worksheets) > 1 and wb.worksheets.remove_by_index(draw.randrange(len(wb.worksheets))),
    "copy over": lambda wb, source, draw: wb.worksheets[draw.randrange(len(wb.worksheets))].copy(
        wb.worksheets[draw.randrange(len(wb.worksheets))]),
    "move": lambda wb, source, draw: wb.worksheets[draw.randrange(len(wb.worksheets))].move_to(draw.randrange(len(wb.worksheets))),
    "combine": lambda wb, source, draw: len(wb.worksheets) < 6 and wb.combine(wb),
    "workbook copied over": lambda wb, source, draw: draw.random() < 0.3 and wb.copy(source),
}


@pytest.mark.parametrize("seed", [1, 2, 3])
def test_a_link_writes_into_the_sheet_whose_list_took_it_after_every_road_that_moves_sheets(velto, seed):
    draw = random.Random(seed)
    source = velto.Workbook()
    source.worksheets.add()
    source.worksheets[1].hyperlinks.add("B2", 1, 1, "https://example.org")
    wb = velto.Workbook()
    for step in range(40):
        road = draw.choice(list(SHEET_ROADS))
        SHEET_ROADS[road](wb, source, draw)
        sheets = list(wb.worksheets)
        cell = "Z%d" % (step + 1)
        for k, sheet in enumerate(sheets):
            links = sheet.hyperlinks
            links[links.add(cell, 1, 1, "https://example.org")].text_to_display = "%d.%d" % (step, k)
        assert [sheet.vevad.get(cell).value for sheet in sheets] == ["%d.%d" % (step, k) for k in range(len(sheets))], \
            (seed, step, road)

# ---- external links -----------------------------------------------------------------------
def test_external_links_are_added_read_by_position_and_iterated(velto, book, calls, standin):
    links = book.worksheets.external_links
    assert links.count == 0
    with pytest.raises(IndexError, match="^list index out of range$"):
        links[0]
    assert links.add("book.xlsx", ["Sheet1", "Sheet2"]) == 0
    assert links.add(velto.DirectoryType.SAME_VOLUME, "other.xlsx", ("A",)) == 1
    assert links.add(file_name="third.xlsx", sheet_names=None) == 2
    assert [c[1] for c in calls("ExternalLinkCollection") if "Add" in c[1]] == ["call_000_Add", "call_001_Add",
                                                                                 "call_000_Add"]
    again = book.worksheets.external_links
    assert again.count == 3 and again is not links
    link = again[1]
    assert type(link) is velto.ExternalLink and link.data_source == "other.xlsx"
    assert link.type is velto.ExternalLinkType.EXTERNAL and link.is_referred is True and link.is_visible is True
    assert link.path_type is None  # whatever .NET hands back, unconverted
    link.data_source, link.original_data_source = "moved.xlsx", None
    assert (again[1].data_source, again[1].original_data_source) == ("moved.xlsx", None)
    items = list(again)
    assert [type(i) for i in items] == [velto.ExternalLink] * 3
    assert [i.data_source for i in items] == ["book.xlsx", "moved.xlsx", "third.xlsx"]
    assert (again[2] in again) is True  # by iteration and ==
    through_refusal(link.add_external_name, "Rate", "=Sheet1!A1")
    assert calls("ExternalLink")[-1] == ("ExternalLink", "call_000_AddExternalName", ["'Rate'", "'=Sheet1!A1'"])
    steady(standin, lambda: ([i.data_source for i in book.worksheets.external_links],
                             book.worksheets.external_links[0].type))


def test_the_item_slot_sends_any_index_to_net_and_has_no_length(book, calls):
    links = book.worksheets.external_links
    links.add("a.xlsx", [])
    with pytest.raises(TypeError):
        len(links)
    with pytest.raises(IndexError, match="^list index out of range$"):
        links[-1]  # no length slot, so -1 is not counted from the end
    with pytest.raises(OverflowError, match=r"^the index \(2147483648\) is out of the INT32 range$"):
        links[2**31]
    assert [(c[1], c[2]) for c in calls("ExternalLinkCollection")][-1] == ("btp_SqGetItem", ["-1"])
    with pytest.raises(TypeError):
        links["0"]


@pytest.mark.parametrize("call, texts", [
    (lambda l, d: l.add(1, "book", ["S"]),
     ["function takes at most 2 arguments (3 given)", "can't build DirectoryType value from 'int'"]),
    (lambda l, d: l.add("book", 5), ["can't build Array value from 'int'", "can't build DirectoryType value from 'str'"]),
    (lambda l, d: l.remove_at(0, 1), ["function takes at most 1 argument (2 given)", "can't build bool from 'int'"]),
    (lambda l, d: l.clear(1), ["function takes at most 0 arguments (1 given)", "can't build bool from 'int'"]),
])
def test_a_link_call_that_fits_no_form_lists_both(velto, book, calls, call, texts):
    links = book.worksheets.external_links
    calls()
    with pytest.raises(TypeError) as refused:
        call(links, velto.DirectoryType)
    assert refused.value.args[0] == texts
    assert [c for c in calls() if c[1] != "get_ExternalLinks"] == []


def test_removing_and_clearing_links(book, calls):
    links = book.worksheets.external_links
    for name in "abc":
        links.add(name, [name])
    links.remove_at(0)
    links.remove_at(0, True)
    assert [l.data_source for l in links] == ["c"]
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        links.remove_at(5)
    links.clear(update_references_as_local=True)
    links.clear()
    assert links.count == 0
    assert [c[1] for c in calls("ExternalLinkCollection") if "Remove" in c[1] or "Clear" in c[1]] == [
        "call_000_RemoveAt", "call_001_RemoveAt", "call_000_RemoveAt", "call_001_Clear", "call_000_Clear"]


def test_sheet_names_are_read_during_the_call(book):
    links = book.worksheets.external_links
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        links.add("book", ["Sheet1", 2])
    assert links.count == 0  # the bad item failed the call before anything was added
    # A str is a sequence with a length: each character becomes one name.
    assert links.add("book", "Sheet1") == 0
