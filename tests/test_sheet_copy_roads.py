"""A sheet copied by each of its roads, and a workbook copied, take along
what the sheet or workbook keeps, as copies of their own; what cannot be
copied refuses the copy before anything changes."""
import gc

import pytest
from zorvex import pycanvas, velto

from support.refcounts import leaves_nothing_behind

# Each road: the workbook the copy goes into, made from the source's, and
# the copy made there.
ROADS = {
    "add_copy": (lambda v, book: book, lambda book, into: into.worksheets[into.worksheets.add_copy(0)]),
    "add_copy by name": (lambda v, book: book, lambda book, into: into.worksheets[into.worksheets.add_copy("Sheet1")]),
    "Worksheet.copy": (lambda v, book: _with_target(book), lambda book, into: _copied_onto(into.worksheets[1], book)),
    "into another workbook": (lambda v, book: v.Workbook(), lambda book, into: _copied_onto(into.worksheets[0], book)),
    "Workbook.copy": (lambda v, book: v.Workbook(), lambda book, into: (into.copy(book), into.worksheets[0])[1]),
    "Workbook.combine": (lambda v, book: v.Workbook(), lambda book, into: (into.combine(book), into.worksheets[1])[1]),
    # The overloads that take copy options, every switch off.
    "Worksheet.copy with options": (lambda v, book: _with_target(book),
                                    lambda book, into: _copied_onto(into.worksheets[1], book, _options())),
    "into another workbook with options": (lambda v, book: v.Workbook(),
                                           lambda book, into: _copied_onto(into.worksheets[0], book, _options())),
    "Workbook.copy with options": (lambda v, book: v.Workbook(),
                                   lambda book, into: (into.copy(book, _options()), into.worksheets[0])[1]),
}


# The roads that copy onto a sheet that stood before the copy: its place in
# the workbook they go into.
ONTO = {"Worksheet.copy": 1, "Worksheet.copy with options": 1,
        "into another workbook": 0, "into another workbook with options": 0}
INTO_BOOK = [road for road in ROADS if road.startswith("Workbook.")]


def copied(v, book, road):
    into, copy = ROADS[road]
    return copy(book, into(v, book))


def _with_target(book):
    book.worksheets.add("Target").vevad.get(0, 0).put_value("kept")
    return book


def _copied_onto(target, book, *options):
    target.copy(book.worksheets[0], *options)
    return target


def _options():
    return velto.CopyOptions()


def area(v, *corners):
    return v.CellArea.create_cell_area(*corners)


# What a sheet keeps, each family set on the source and read back: (set, read).
FAMILIES = {
    "zoom": (lambda v, s: setattr(s, "zoom", 55), lambda s: s.zoom),
    "tab colour": (lambda v, s: setattr(s, "tab_color", pycanvas.Color(0xFF00FF00, 3)), lambda s: s.tab_color),
    "code name": (lambda v, s: setattr(s, "code_name", "Kept"), lambda s: s.code_name),
    "conditional formats": (lambda v, s: _format(v, s), lambda s: [(
        [(a.start_row, a.end_column) for a in (f.get_cell_area(i) for i in range(f.range_count))],
        [c.formula1 for c in f]) for f in s.conditional_formattings]),
    "validations": (lambda v, s: s.validations.add(area(v, 1, 1, 2, 2)),
                    lambda s: [[(a.start_row, a.end_row) for a in val.areas] for val in s.validations]),
    "error checks": (lambda v, s: s.error_check_options.add(), lambda s: len(s.error_check_options)),
    "autofilter": (lambda v, s: _filter(s), lambda s: (s.auto_filter.range, len(s.auto_filter.filter_columns))),
    "sparklines": (lambda v, s: s.sparkline_groups.add(v.charts.SparklineType.STACKED, "A1:C1", False, area(v, 0, 4, 0, 4)),
                   lambda s: [[(l.row, l.column) for l in g.sparkline_collection] for g in s.sparkline_groups]),
    "charts and series": (lambda v, s: _chart(v, s), lambda s: [(c.type, len(c.n_series), c.chart_object.upper_left_row)
                                                               for c in s.charts]),
    "shapes": (lambda v, s: s.shapes.add_rectangle(2, 0, 2, 0, 30, 40), lambda s: [(x.upper_left_row, x.width) for x in s.shapes]),
    "comments": (lambda v, s: s.comments.add("B2"), lambda s: [(c.row, c.column) for c in s.comments]),
    "hyperlinks": (lambda v, s: s.hyperlinks.add("C3", 1, 1, "https://example.org"), lambda s: [h.address for h in s.hyperlinks]),
    "page setup": (lambda v, s: setattr(s.page_setup, "print_area", "A1:B2"), lambda s: s.page_setup.print_area),
    "page breaks": (lambda v, s: s.horizontal_page_breaks.add(3), lambda s: [b.row for b in s.horizontal_page_breaks]),
    "cell watches": (lambda v, s: s.cell_watches.add(1, 2), lambda s: [w.cell_name for w in s.cell_watches]),
    "scenarios": (lambda v, s: s.scenarios.add("Best"), lambda s: [x.name for x in s.scenarios]),
    "edit ranges": (lambda v, s: s.allow_edit_ranges.add("r", 0, 0, 1, 1), lambda s: [r.name for r in s.allow_edit_ranges]),
    "OpenDocument fields": (lambda v, s: s.vevad.ods_cell_fields.add(2, 1, v.ods.OdsCellFieldType.DATE, "yyyy-mm-dd"),
                            lambda s: [(f.row, f.column, f.field_type, f.custom_format) for f in s.vevad.ods_cell_fields]),
    "grid settings": (lambda v, s: _grid_settings(v, s.vevad),
                      lambda s: (s.vevad.memory_setting, s.vevad.preserve_string, s.vevad.multi_thread_reading)),
    # A reply's author is listed in the workbook the copy stands in, once.
    "reply authors": (lambda v, s: _reply(s), lambda s: (
        [(t.notes, t.author.name, t.author.user_id) for c in s.comments for t in c.threaded_comments],
        [a.name for a in s.workbook.worksheets.threaded_comment_authors])),
}


def _grid_settings(v, grid):
    grid.memory_setting = v.MemorySetting.MEMORY_PREFERENCE
    grid.preserve_string = grid.multi_thread_reading = True


def _reply(sheet):
    authors = sheet.workbook.worksheets.threaded_comment_authors
    ann = authors[authors.add("Ann", "ann@example", "AD")]
    sheet.comments.add_threaded_comment("E5", "first", ann)
    sheet.comments.add_threaded_comment("E5", "second", ann)


def _format(v, sheet):
    rules = sheet.conditional_formattings[sheet.conditional_formattings.add()]
    rules.add_area(area(v, 3, 0, 4, 1))
    rules.add_condition(v.FormatConditionType.CELL_VALUE, v.OperatorType.GREATER_THAN, "5", None)


def _filter(sheet):
    sheet.auto_filter.range = "A1:C9"
    sheet.auto_filter.filter(1, "kept")


def _chart(v, sheet):
    chart = sheet.charts[sheet.charts.add(v.charts.ChartType.COLUMN, 2, 1, 12, 6)]
    chart.n_series.add("Sheet1!A1:A3", True)


def filled(v, book):
    source = book.worksheets[0]
    for put, _ in FAMILIES.values():
        put(v, source)
    return source


def read(sheet):
    return {name: got(sheet) for name, (_, got) in FAMILIES.items()}


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_a_copied_sheet_keeps_every_family_and_setting(velto, book, road):
    expected = read(filled(velto, book))
    assert all(expected.values())  # each family holds something to copy
    assert read(copied(velto, book, road)) == expected


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_a_copy_and_its_source_change_apart(velto, book, road):
    source = filled(velto, book)
    copy = copied(velto, book, road)
    before = read(source)
    copy.zoom, copy.page_setup.print_area = 80, "C1:D2"
    copy.validations.add(area(velto, 7, 7, 7, 7))
    copy.charts[0].n_series[0].values = "Z1:Z2"
    copy.conditional_formattings[0].add_area(area(velto, 9, 9, 9, 9))
    copy.sparkline_groups.clear()
    copy.vevad.ods_cell_fields[0].custom_format = "d/m"
    copy.vevad.memory_setting, copy.vevad.preserve_string = velto.MemorySetting.NORMAL, False
    assert read(source) == before
    source.scenarios.add("Worst")
    source.charts[0].n_series.add("B1:B3", True)
    source.vevad.ods_cell_fields.add(0, 0, velto.ods.OdsCellFieldType.TITLE, "@")
    source.vevad.multi_thread_reading = False
    assert [x.name for x in copy.scenarios] == ["Best"] and len(copy.charts[0].n_series) == 1
    assert [f.custom_format for f in copy.vevad.ods_cell_fields] == ["d/m"] and copy.vevad.multi_thread_reading


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_a_copied_reply_names_an_author_its_workbook_lists(velto, book, road):
    _reply(book.worksheets[0])
    copy = copied(velto, book, road)
    listed = list(copy.workbook.worksheets.threaded_comment_authors)
    assert [listed.index(t.author) for c in copy.comments for t in c.threaded_comments] == [0, 0]


# The roads into a workbook that lists authors of its own.
INTO_A_LISTING_BOOK = {road: ROADS[road][1] for road in ("into another workbook", "into another workbook with options",
                                                          "Workbook.combine")}


@pytest.mark.parametrize("road", list(INTO_A_LISTING_BOOK), ids=list(INTO_A_LISTING_BOOK))
def test_a_copied_reply_names_the_author_its_target_lists_under_that_name(velto, book, road):
    source = book.worksheets[0]
    _reply(source)
    bo = book.worksheets.threaded_comment_authors[book.worksheets.threaded_comment_authors.add("Bo", None, None)]
    source.comments.add_threaded_comment("A1", "third", bo)
    target = velto.Workbook()
    listed = target.worksheets.threaded_comment_authors
    listed.add("Cy", None, None)
    listed.add("Ann", "ann@target", None)  # another Ann: her ids differ
    listed.add("Ann", "ann@example", "AD")
    copy = INTO_A_LISTING_BOOK[road](book, target)
    assert [(a.name, a.user_id) for a in listed] == [("Cy", None), ("Ann", "ann@target"), ("Ann", "ann@example"), ("Bo", None)]
    replies = [t for c in copy.comments for t in c.threaded_comments]
    assert [(t.notes, t.author) for t in replies] == [("first", listed[2]), ("second", listed[2]), ("third", listed[3])]
    listed[3].name = "Bob"  # the target's own author, apart from the source's
    assert [a.name for a in book.worksheets.threaded_comment_authors] == ["Ann", "Bo"]


# References a family keeps, to the source sheet and to another: (set, read).
REFERENCES = {
    "chart series": (lambda v, s, to: s.charts[s.charts.add(v.charts.ChartType.LINE, 10, 0, 20, 5)].n_series.add(to, True),
                     lambda s: s.charts[0].n_series[0].values),
    "chart series name": (lambda v, s, to: _named_series(v, s, "=" + to), lambda s: s.charts[0].n_series[0].name),
    "sparkline": (lambda v, s, to: s.sparkline_groups.add(v.charts.SparklineType.LINE, to, True, area(v, 0, 4, 0, 4)),
                  lambda s: s.sparkline_groups[0].sparkline_collection[0].data_range),
    "format rule": (lambda v, s, to: _rule(v, s, "=" + to),
                    lambda s: s.conditional_formattings[0][0].formula1),
    "validation": (lambda v, s, to: setattr(s.validations[s.validations.add(area(v, 1, 1, 1, 1))], "formula1", "=" + to),
                   lambda s: s.validations[0].formula1),
    "cell formula": (lambda v, s, to: setattr(s.vevad.get("D1"), "formula", "=" + to), lambda s: s.vevad.get("D1").formula),
}


def _named_series(v, sheet, name):
    chart = sheet.charts[sheet.charts.add(v.charts.ChartType.LINE, 10, 0, 20, 5)]
    chart.n_series.add("{1,2,3}", True)
    chart.n_series[0].name = name


def _rule(v, sheet, formula):
    rules = sheet.conditional_formattings[sheet.conditional_formattings.add()]
    rules.add_condition(v.FormatConditionType.CELL_VALUE, v.OperatorType.GREATER_THAN, formula, None)


@pytest.mark.parametrize("family", list(REFERENCES), ids=list(REFERENCES))
@pytest.mark.parametrize("to, expected", [
    ("Sheet1!A1:A3", "'Sheet1 (2)'!A1:A3"),
    ("Other!A1:A3", "Other!A1:A3"),
    ("A1:A3", "A1:A3"),
], ids=["own sheet", "another sheet", "no sheet"])
def test_references_to_the_source_sheet_name_the_copy(velto, book, family, to, expected):
    put, got = REFERENCES[family]
    book.worksheets.add("Other")
    source = book.worksheets[0]
    put(velto, source, to)
    copy = book.worksheets[book.worksheets.add_copy(0)]
    assert got(copy).lstrip("=") == expected and got(source).lstrip("=") == to


# The copy's own name on each road, as its formulas write it; None where
# the copy has its source's name, and its formulas stay as they were.
COPY_NAMED = {"add_copy": "'Sheet1 (2)'", "add_copy by name": "'Sheet1 (2)'", "Worksheet.copy": "Target",
              "into another workbook": None, "Workbook.copy": None, "Workbook.combine": "'Sheet1 (2)'",
              "Worksheet.copy with options": "Target", "into another workbook with options": None,
              "Workbook.copy with options": None}
COPIED_FORMULA = '=SUM(Sheet1!B1:B3)+sheet1!C1+B4&"Sheet1!B1"'


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_a_copied_formula_names_the_copy_where_it_named_its_source(velto, book, road):
    source = book.worksheets[0]
    source.vevad.get("A1").formula = COPIED_FORMULA
    copy = copied(velto, book, road)
    named = COPY_NAMED[road]
    expected = '=SUM(%s!B1:B3)+%s!C1+B4&"Sheet1!B1"' % (named, named) if named else COPIED_FORMULA
    assert copy.vevad.get("A1").formula == expected and source.vevad.get("A1").formula == COPIED_FORMULA


# A sheet copied alone into another workbook: what its formulas use of its
# own workbook, which the copy would read as the target's.
@pytest.mark.parametrize("formula, refused", [
    ("=Data!A1*2", "the sheet 'Data'"),
    ("=SUM('data'!A1:A3)", "the sheet 'Data'"),
    ("=Rate*3", "the defined name 'Rate'"),
    ("=A1+Sheet1!B2", None),  # the copied sheet itself, and cells of no sheet, go with it
    ('="Data!A1"&"Rate"&RATE(1,2,3)', None),
])
def test_a_sheet_copied_into_another_workbook_refuses_what_would_read_the_target(velto, formula, refused):
    source_book, target_book = velto.Workbook(), velto.Workbook()
    for book, value in ((source_book, 5), (target_book, 7)):
        book.worksheets.add("Data").vevad.get("A1").put_value(value)
        names = book.worksheets.names
        names[names.add("Rate" if book is source_book else "Other")].refers_to = "=0.5"
    source, target = source_book.worksheets[0], target_book.worksheets[0]
    source.vevad.get("A2").formula = formula
    target.vevad.get("C3").put_value("kept")
    if refused is None:
        target.copy(source)
        assert target.vevad.get("A2").formula == formula and target.vevad.get("C3").value is None
        return
    with pytest.raises(RuntimeError, match="NotSupportedException.*formulas use %s .*Worksheet.Copy" % refused):
        target.copy(source)
    assert (target.vevad.get("C3").value, target.vevad.get("A2").formula) == ("kept", "")
    assert [n.text for n in target_book.worksheets.names] == ["Other"]


def _validation(velto, sheet):
    rules = sheet.validations
    rule = rules[rules.add(velto.CellArea.create_cell_area(0, 0, 0, 0))]
    rule.type = velto.ValidationType.LIST
    rule.formula1 = "=Data!$A$1:$A$3"


def _format(velto, sheet):
    formats = sheet.conditional_formattings
    conditions = formats[formats.add()]
    conditions.add_area(velto.CellArea.create_cell_area(0, 0, 0, 0))
    conditions[conditions.add_condition(velto.FormatConditionType.EXPRESSION)].formula1 = "=A1>Rate"


def _series(velto, sheet):
    from zorvex.velto import charts
    chart = sheet.charts[sheet.charts.add(charts.ChartType.LINE, 5, 0, 15, 5)]
    chart.n_series.add("Data!A1:A3", True)


def _series_name(velto, sheet):
    _named_series(velto, sheet, "=Data!A1")


def _sparkline(velto, sheet):
    from zorvex.velto import charts
    sheet.sparkline_groups.add(charts.SparklineType.LINE, "Data!A1:C1", False, velto.CellArea.create_cell_area(0, 5, 0, 5))


def _print_area(velto, sheet):
    sheet.page_setup.print_area = "Data!A1:B2"


# What a sheet keeps beside its cells that names its workbook's other sheets
# or names: a copy into another workbook would read the target's.
@pytest.mark.parametrize("keep, refused", [
    (_validation, "the sheet 'Data'"),
    (_format, "the defined name 'Rate'"),
    (_series, "the sheet 'Data'"),
    (_series_name, "the sheet 'Data'"),
    (_sparkline, "the sheet 'Data'"),
    (_print_area, "the sheet 'Data'"),
], ids=lambda x: getattr(x, "__name__", x).lstrip("_"))
def test_what_a_sheet_keeps_beside_its_cells_is_held_to_the_same_rule(velto, keep, refused):
    source_book, target_book = velto.Workbook(), velto.Workbook()
    for book in (source_book, target_book):
        book.worksheets.add("Data").vevad.get("A1").put_value(5)
    names = source_book.worksheets.names
    names[names.add("Rate")].refers_to = "=0.5"
    source, target = source_book.worksheets[0], target_book.worksheets[0]
    keep(velto, source)
    target.vevad.get("C3").put_value("kept")
    with pytest.raises(RuntimeError, match="NotSupportedException.*use %s .*Worksheet.Copy" % refused):
        target.copy(source)
    assert target.vevad.get("C3").value == "kept"
    assert (len(target.validations), len(target.charts), len(target.sparkline_groups)) == (0, 0, 0)


def _february(velto):
    feb = velto.Workbook()
    names = feb.worksheets.names
    names[names.add("FebTotal")].refers_to = "=Sheet1!$A$1:$A$3"
    names[names.add("Share")].refers_to = "=Other!$B$1/FebTotal"
    feb.worksheets[0].vevad.get("B1").formula = "=FebTotal*2"
    feb.worksheets.add("Other").vevad.get("A1").formula = "=SUM(Sheet1!A1:A3)"
    return feb


def test_a_combined_workbook_brings_its_names_renamed_with_its_sheets(velto):
    jan, feb = velto.Workbook(), _february(velto)
    jan.worksheets.names.add("JanTotal")
    jan.combine(feb)
    assert [(s.name, s.vevad.get("A1").formula, s.vevad.get("B1").formula) for s in jan.worksheets] == [
        ("Sheet1", "", ""), ("Sheet1 (2)", "", "=FebTotal*2"), ("Other", "=SUM('Sheet1 (2)'!A1:A3)", "")]
    names = jan.worksheets.names
    assert [(n.text, n.refers_to) for n in names] == [
        ("JanTotal", None), ("FebTotal", "='Sheet1 (2)'!$A$1:$A$3"), ("Share", "=Other!$B$1/FebTotal")]
    assert jan.worksheets.get_range_by_name("FebTotal").worksheet.name == "Sheet1 (2)"
    names.get("FebTotal").refers_to = "=Other!$C$1"  # a copy of its own
    assert feb.worksheets.names.get("FebTotal").refers_to == "=Sheet1!$A$1:$A$3"


def test_a_combine_whose_names_are_taken_is_refused_before_anything_changes(velto):
    jan, feb = velto.Workbook(), _february(velto)
    jan.worksheets.names[jan.worksheets.names.add("SHARE")].refers_to = "=1"
    with pytest.raises(RuntimeError, match="ArgumentException.*already has a name 'Share'.*nothing was combined"):
        jan.combine(feb)
    assert [s.name for s in jan.worksheets] == ["Sheet1"]
    assert [(n.text, n.refers_to) for n in jan.worksheets.names] == [("SHARE", "=1")]


def test_a_sheet_copied_over_another_keeps_only_the_copies(velto, book):
    source = filled(velto, book)
    target = book.worksheets.add("Target")
    target.validations.add(area(velto, 5, 5, 5, 5))
    target.charts.add(velto.charts.ChartType.PIE, 0, 0, 2, 2)
    target.scenarios.add("Old")
    target.copy(source)
    assert read(target) == read(source)
    blank = book.worksheets.add("Blank")
    target.copy(blank)  # a source with nothing kept takes it all from the copy
    assert (target.zoom, len(target.validations), len(target.charts), len(target.scenarios)) == (blank.zoom, 0, 0, 0)


def test_a_workbook_copy_keeps_its_project_properties_and_settings(velto, book):
    book.built_in_document_properties.author = "Ann"
    book.custom_document_properties.add("Count", 5)
    book.vba_project.modules.add(book.worksheets[0])
    book.settings.author = "Bob"
    book.worksheets.external_links.add("other.xlsx", ["Data"])
    book.worksheets.ole_size = "A1:B2"
    other = copied(velto, book, "Workbook.copy").workbook

    def kept(b):
        return (b.built_in_document_properties.author, [(p.name, p.value) for p in b.custom_document_properties],
                len(b.vba_project.modules), b.settings.author, [link.data_source for link in b.worksheets.external_links],
                b.worksheets.ole_size)

    assert kept(other) == kept(book) == ("Ann", [("Count", 5)], 1, "Bob", ["other.xlsx"], "A1:B2")
    other.custom_document_properties[0].value = 6
    other.built_in_document_properties.author = "Cy"
    assert kept(book)[:2] == ("Ann", [("Count", 5)])


# What a copy does not take refuses it, before anything changes.
REFUSED = {
    "the pivot tables": lambda s: s.pivot_tables.add("A1:C4", "E3", "Sales"),
    "the tables": lambda s: s.list_objects.add(0, 0, 2, 1, True),
    "the smart tags": lambda s: s.smart_tag_setting.add(1, 1),
    "the grouped shapes": lambda s: s.shapes.group([s.shapes.add_rectangle(5, 0, 3, 0, 20, 30), s.shapes.add_oval(0, 0, 0, 0, 5, 5)]),
}


@pytest.mark.parametrize("family", list(REFUSED), ids=list(REFUSED))
@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_a_family_the_copy_cannot_take_refuses_it_first(velto, book, calls, road, family):
    source = book.worksheets[0]
    for row, values in enumerate([["Region", "Item", "Sales"], ["North", "Pens", 3], ["South", "Ink", 4], ["North", "Ink", 5]]):
        for column, value in enumerate(values):
            source.vevad.get(row, column).put_value(value)
    REFUSED[family](source)
    into, copy = ROADS[road]
    target = into(velto, book)

    def shown():
        return [(s.name, s.vevad.get(0, 0).value, len(s.charts)) for s in target.worksheets]

    before = shown()
    calls()
    with pytest.raises(RuntimeError, match="NotSupportedException.*" + family):
        copy(book, target)
    assert [member for _, member, _ in calls("WorksheetCollection", "Worksheet", "Workbook")][-1:] in (
        ["call_000_AddCopy"], ["call_001_AddCopy"], ["call_000_Copy"], ["call_001_Copy"], ["call_000_Combine"])
    assert shown() == before
    source.copy(source)  # onto itself: nothing is copied, so nothing is refused


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_copies_leave_nothing_behind(velto, standin, no_leaks, road):
    def once():
        book = velto.Workbook()
        filled(velto, book)
        copy = copied(velto, book, road)
        read(copy)
        copy.charts[0].n_series[0].values = "A1:A2"

    leaves_nothing_behind(standin, once)


# The roads that take copy options: (target, copy, the copied sheet).
WITH_OPTIONS = {
    "Worksheet.copy": (lambda v, book: book.worksheets.add("Target"),
                       lambda target, book, options: target.copy(book.worksheets[0], options), lambda target: target),
    "Workbook.copy": (lambda v, book: v.Workbook(), lambda target, book, options: target.copy(book, options),
                      lambda target: target.worksheets[0]),
}


@pytest.mark.parametrize("road", list(WITH_OPTIONS), ids=list(WITH_OPTIONS))
@pytest.mark.parametrize("switch", ["keep_macros", "copy_names", "refer_to_destination_sheet", "extend_to_adjacent_range"])
def test_a_copy_option_switched_on_is_refused_before_anything_changes(velto, book, road, switch):
    make, copy, sheet = WITH_OPTIONS[road]
    target, options = make(velto, book), velto.CopyOptions()
    book.worksheets[0].zoom = 40
    copy(target, book, options)  # every switch off: the copy is done
    assert sheet(target).zoom == 40
    sheet(target).zoom = 70
    setattr(options, switch, True)
    with pytest.raises(RuntimeError, match="NotSupportedException.*CopyOptions." + switch.title().replace("_", "")):
        copy(target, book, options)
    assert sheet(target).zoom == 70


@pytest.mark.parametrize("choose, named", [
    (lambda v, o: setattr(o, "paste_type", v.PasteType.COMMENTS), "PasteType"),
    (lambda v, o: setattr(o, "operation_type", v.PasteOperationType.ADD), "OperationType"),
    (lambda v, o: setattr(o, "transpose", True), "Transpose"),
    (lambda v, o: setattr(o, "skip_blanks", True), "SkipBlanks"),
])
def test_a_range_copy_refuses_paste_options_it_does_not_do(velto, sheet, choose, named):
    grid = sheet.vevad
    grid.get("A1").put_value(3)
    options = velto.PasteOptions()
    grid.create_range("C1").copy(grid.create_range("A1"), options)  # everything pasted as it is
    assert grid.get("C1").value == 3
    choose(velto, options)
    with pytest.raises(RuntimeError, match="NotSupportedException.*" + named):
        grid.create_range("E1").copy(grid.create_range("A1"), options)
    assert grid.get("E1").value is None


@pytest.mark.parametrize("keep, family", [
    (lambda v, s: s.validations.add(area(v, 0, 1, 0, 1)), "validation"),
    (lambda v, s: s.conditional_formattings[s.conditional_formattings.add()].add_area(area(v, 1, 0, 1, 0)), "conditional formats"),
])
def test_a_range_copy_over_what_it_does_not_take_refuses_it(velto, sheet, keep, family):
    grid = sheet.vevad
    grid.get("A1").put_value(3)
    keep(velto, sheet)
    grid.create_range("D5").copy(grid.create_range("C3"))  # nothing kept over the source: copied
    with pytest.raises(RuntimeError, match="NotSupportedException.*" + family):
        grid.create_range("E1:F2").copy(grid.create_range("A1:B2"))
    assert grid.get("E1").value is None


# A rename reads only the sheets that keep such texts: a copy keeps what
# its source kept without having read the place it is kept in, and still
# follows a rename of the sheet its texts name.
KEPT_TEXTS = {
    "validation": (_validation, lambda s: s.validations[0].formula1),
    "series": (_series, lambda s: s.charts[0].n_series[0].values),
    "sparkline": (_sparkline, lambda s: s.sparkline_groups[0].sparkline_collection[0].data_range),
    "print area": (_print_area, lambda s: s.page_setup.print_area),
}


@pytest.mark.parametrize("keep, read", list(KEPT_TEXTS.values()), ids=list(KEPT_TEXTS))
@pytest.mark.parametrize("road", ["add_copy", "Workbook.copy", "Workbook.combine"])
def test_a_copys_kept_texts_follow_a_rename_of_the_sheet_they_name(velto, road, keep, read):
    book = velto.Workbook()
    book.worksheets.add("Data")
    keep(velto, book.worksheets[0])
    before = read(book.worksheets[0])
    into = ROADS[road][0](velto, book)
    copied = ROADS[road][1](book, into).name
    gc.collect()  # nothing of the copy's is held from Python when the rename comes
    into.worksheets.get("Data").name = "Facts"
    assert "Data!" in before and read(into.worksheets.get(copied)) == before.replace("Data!", "Facts!")


def _looked(book):
    """`book`, renamed there and back, so that it has looked for its formulas."""
    sheet = book.worksheets[0]
    name = sheet.name
    sheet.name = "Elsewhere"
    sheet.name = name
    return book


def _onto_target(book, copy):
    target = book.worksheets.add("Target")
    target.vevad.get(4, 4).put_value("kept")  # a sheet with cells and no formula
    copy(target, book.worksheets[0])
    return target


def _into_another(v, book, take, index):
    into = _looked(v.Workbook())
    take(into, book)
    return into, into.worksheets[index]


# Each road that copies the formula of Sheet1 into a sheet of its own: the
# workbook that then holds it and that sheet.
FORMULA_COPIES = {
    "add_copy": lambda v, book: (book, book.worksheets[book.worksheets.add_copy(0)]),
    "Worksheet.copy": lambda v, book: (book, _onto_target(book, lambda to, source: to.copy(source))),
    "range copy": lambda v, book: (book, _onto_target(
        book, lambda to, source: to.vevad.create_range("A1").copy(source.vevad.create_range("A1")))),
    "Workbook.copy": lambda v, book: _into_another(v, book, lambda into, source: into.copy(source), 0),
    "Workbook.combine": lambda v, book: _into_another(v, book, lambda into, source: into.combine(source), 1),
}


# Renames walk only the sheets that have held a formula: a formula that
# comes in by a copy, into a sheet that held none when the workbook last
# looked, still follows a rename of the sheet it names.
@pytest.mark.parametrize("road", list(FORMULA_COPIES), ids=list(FORMULA_COPIES))
def test_a_copied_formula_follows_a_rename_of_the_sheet_it_names(velto, road):
    book = velto.Workbook()
    book.worksheets.add("Data")
    book.worksheets[0].vevad.get("A1").formula = "=Data!A1*2"
    into, copy = FORMULA_COPIES[road](velto, _looked(book))
    copied = copy.name
    del copy
    gc.collect()
    into.worksheets.get("Data").name = "Facts"
    assert into.worksheets.get(copied).vevad.get("A1").formula == "=Facts!A1*2"


# ---- a copy reads as its source, or is refused --------------------------------------------
def _second_ann(book):
    """Two authors of one name, the reply by the second."""
    authors = book.worksheets.threaded_comment_authors
    authors.add("Ann", "ann1", "p1")
    ann = authors[authors.add("Ann", "ann2", "p2")]
    book.worksheets[0].comments.add_threaded_comment("E5", "by the second", ann)
    return ann


# What the copy's workbook lists on each road, and the place of the reply's
# author there: the workbook itself lists that very author, a copied one
# lists copies of both, another is given a copy of hers alone.
BOTH, HERS = [("Ann", "ann1", "p1"), ("Ann", "ann2", "p2")], [("Ann", "ann2", "p2")]
LISTED_AUTHORS = {"add_copy": (BOTH, 1), "add_copy by name": (BOTH, 1), "Worksheet.copy": (BOTH, 1),
                  "Worksheet.copy with options": (BOTH, 1), "into another workbook": (HERS, 0),
                  "into another workbook with options": (HERS, 0), "Workbook.copy": (BOTH, 1),
                  "Workbook.copy with options": (BOTH, 1), "Workbook.combine": (HERS, 0)}
assert set(LISTED_AUTHORS) == set(ROADS)
IN_ITS_OWN_BOOK = ("add_copy", "add_copy by name", "Worksheet.copy", "Worksheet.copy with options")


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_a_copied_reply_names_the_author_its_source_named_not_one_of_her_name(velto, book, road):
    ann = _second_ann(book)
    copy = copied(velto, book, road)
    listed = list(copy.workbook.worksheets.threaded_comment_authors)
    [author] = [t.author for c in copy.comments for t in c.threaded_comments]
    expected, place = LISTED_AUTHORS[road]
    assert [(a.name, a.user_id, a.provider_id) for a in listed] == expected
    assert listed.index(author) == place
    assert (author == ann) == (road in IN_ITS_OWN_BOOK)


@pytest.mark.parametrize("road", ["add_copy", "Worksheet.copy", "Workbook.copy", "Workbook.copy with options"])
def test_a_copied_reply_tells_twin_authors_apart(velto, book, road):
    authors = book.worksheets.threaded_comment_authors
    twins = [authors[authors.add("Ann", "ann", "p")] for _ in range(2)]
    book.worksheets[0].comments.add_threaded_comment("E5", "by the second", twins[1])
    copy = copied(velto, book, road)
    listed = list(copy.workbook.worksheets.threaded_comment_authors)
    assert len(listed) == 2 and [listed.index(t.author) for c in copy.comments for t in c.threaded_comments] == [1]


def test_a_workbook_combined_with_itself_names_the_very_author(velto, book):
    ann = _second_ann(book)
    book.combine(book)
    assert [t.author for s in book.worksheets for c in s.comments for t in c.threaded_comments] == [ann, ann]
    assert len(book.worksheets.threaded_comment_authors) == 2


@pytest.mark.parametrize("road", ["into another workbook", "Workbook.combine"])
def test_a_reply_copied_elsewhere_takes_the_author_listed_with_her_name_and_ids(velto, book, road):
    _second_ann(book)
    target = velto.Workbook()
    listed = target.worksheets.threaded_comment_authors
    for ids in (("ann2", None), (None, "p2"), ("ann2", "p2"), ("ann2", "p2")):
        listed.add("Ann", *ids)
    copy = ROADS[road][1](book, target)
    assert [t.author for c in copy.comments for t in c.threaded_comments] == [listed[2]]
    assert len(listed) == 4


# The roads that copy over a sheet, each from a sheet of the same workbook
# and from another's: (copy the source over the target).
OVER_A_SHEET = {
    "Worksheet.copy": lambda target, source: target.copy(source),
    "Worksheet.copy with options": lambda target, source: target.copy(source, _options()),
}
SOURCE_BOOKS = {"in its workbook": lambda v, book: book, "from another": lambda v, book: v.Workbook()}


def _source_with_everything(velto, book):
    source = book.worksheets[0]
    source.vevad.get("A1").put_value("copied")
    source.page_setup.left_margin = 4.5
    source.vevad.preserve_string = True
    _reply(source)
    return source


def _as_it_stood(sheet):
    return (sheet.vevad.get("A1").value, sheet.vevad.get("B2").value, len(sheet.comments), sheet.page_setup.left_margin,
            sheet.vevad.preserve_string, sheet.zoom)


@pytest.mark.parametrize("source_book", list(SOURCE_BOOKS), ids=list(SOURCE_BOOKS))
@pytest.mark.parametrize("road", list(OVER_A_SHEET), ids=list(OVER_A_SHEET))
def test_a_copy_onto_a_sheet_removed_from_its_workbook_is_refused_with_nothing_changed(velto, road, source_book):
    book = velto.Workbook()
    gone = book.worksheets.add("Gone")
    gone.vevad.get("B2").put_value("kept")
    book.worksheets.remove_by_index(1)
    source = _source_with_everything(velto, SOURCE_BOOKS[source_book](velto, book))
    before = _as_it_stood(gone)
    with pytest.raises(RuntimeError, match="InvalidOperationException.*The sheet 'Gone' was removed from its workbook"):
        OVER_A_SHEET[road](gone, source)
    assert _as_it_stood(gone) == before == (None, "kept", 0, velto.Workbook().worksheets[0].page_setup.left_margin, False, 100)
    with pytest.raises(RuntimeError, match="InvalidOperationException.*The sheet 'Gone' was removed from its workbook"):
        gone.move_to(0)  # the words of every change of a removed sheet's place


def _hidden_beside(velto, kind, target_book):
    """A source of that visibility and the only visible sheet of `target_book`
    (the source's own workbook where None)."""
    book = velto.Workbook()
    shown = book.worksheets.add("Target")
    book.worksheets[0].vevad.get("A1").put_value("copied")
    book.worksheets[0].visibility_type = getattr(velto.VisibilityType, kind)
    target = shown if target_book is None else target_book.worksheets[0]
    target.vevad.get("B2").put_value("kept")
    return book.worksheets[0], target


@pytest.mark.parametrize("kind", ["HIDDEN", "VERY_HIDDEN"])
@pytest.mark.parametrize("source_book", list(SOURCE_BOOKS), ids=list(SOURCE_BOOKS))
@pytest.mark.parametrize("road", list(OVER_A_SHEET), ids=list(OVER_A_SHEET))
def test_a_hidden_copy_over_the_last_visible_sheet_is_refused_as_hiding_it_is(velto, road, source_book, kind):
    source, target = _hidden_beside(velto, kind, None if source_book == "in its workbook" else velto.Workbook())
    with pytest.raises(RuntimeError, match="InvalidOperationException.*A workbook must keep at least one visible sheet"):
        target.is_visible = False  # what the copy would do, refused alike
    with pytest.raises(RuntimeError, match="InvalidOperationException.*A workbook must keep at least one visible sheet"):
        OVER_A_SHEET[road](target, source)
    assert (target.vevad.get("A1").value, target.vevad.get("B2").value, target.is_visible) == (None, "kept", True)
    target.workbook.worksheets.add("Shown")  # with another in view, the copy is made, hidden as its source
    OVER_A_SHEET[road](target, source)
    assert (target.vevad.get("A1").value, target.visibility_type) == ("copied", source.visibility_type)


@pytest.mark.parametrize("road", ["add_copy", "Workbook.copy", "Workbook.combine"])
def test_a_hidden_sheet_copied_beside_a_visible_one_is_copied_hidden(velto, book, road):
    book.worksheets.add("Shown")
    book.worksheets[0].visibility_type = velto.VisibilityType.VERY_HIDDEN
    copy = copied(velto, book, road)
    assert copy.visibility_type == velto.VisibilityType.VERY_HIDDEN
    assert [s.is_visible for s in copy.workbook.worksheets].count(True) == 1 + (road == "Workbook.combine")


# What a copy refuses to take, held by the sheet it copies over: gone after
# the copy, through the family's own removal. (put, read)
TARGETS_OWN = {
    "the pivot tables": (lambda s: s.pivot_tables.add("A1:C3", "E3", "Sales"), lambda s: len(s.pivot_tables)),
    "the tables": (lambda s: s.list_objects.add(0, 0, 2, 1, True), lambda s: len(s.list_objects)),
    "the slicers": (lambda s: s.slicers.add(s.list_objects[s.list_objects.add(0, 8, 2, 9, True)], 0, "M1"),
                    lambda s: len(s.slicers)),
    "the smart tags": (lambda s: s.smart_tag_setting.add(1, 1), lambda s: len(s.smart_tag_setting)),
}


def _sales(sheet):
    """Cells for a pivot table or a table at A1:C3 and for a table at I1:K3."""
    for row, values in enumerate([["Region", "Item", "Sales"], ["North", "Pens", 3], ["South", "Ink", 4]]):
        for column, value in enumerate(values):
            sheet.vevad.get(row, column).put_value(value)
            sheet.vevad.get(row, column + 8).put_value(value)


@pytest.mark.parametrize("family", list(TARGETS_OWN), ids=list(TARGETS_OWN))
@pytest.mark.parametrize("source_book", list(SOURCE_BOOKS), ids=list(SOURCE_BOOKS))
@pytest.mark.parametrize("road", list(OVER_A_SHEET), ids=list(OVER_A_SHEET))
def test_what_the_copy_refuses_goes_from_the_sheet_it_copies_over(velto, road, source_book, family):
    put, count = TARGETS_OWN[family]
    book = velto.Workbook()
    target = book.worksheets.add("Target")
    _sales(target)
    put(target)
    held = target.smart_tag_setting, target.list_objects, target.pivot_tables, target.slicers
    source = SOURCE_BOOKS[source_book](velto, book).worksheets[0]
    source.vevad.get("A1").put_value("copied")
    OVER_A_SHEET[road](target, source)
    assert count(target) == 0 and [len(lst) for lst in held] == [0, 0, 0, 0]
    assert target.vevad.get("A1").value == "copied" and target.vevad.get("A2").value is None
    assert target.smart_tag_setting.add(2, 2) == 0 and target.smart_tag_setting.get(1, 1) is None
    target.vevad.get("B1").put_value("a header no table guards")
    assert target.list_objects.add(0, 0, 1, 1, True) == 0  # the sheet takes new ones


def test_copying_over_what_a_copy_refuses_leaves_nothing_behind(velto, standin, no_leaks):
    def once():
        book = velto.Workbook()
        target = book.worksheets.add("Target")
        _sales(target)
        for put, _ in TARGETS_OWN.values():
            put(target)
        target.copy(book.worksheets[0])

    leaves_nothing_behind(standin, once)
def _own_field(v, target_book, target):
    fields = target.vevad.ods_cell_fields
    fields.add(0, 0, v.ods.OdsCellFieldType.TITLE, "@")  # the target's own, which the copy's take the place of
    return fields


def _fields(fields):
    return [(f.row, f.column, f.custom_format) for f in fields]


def _authors(authors):
    return [(a.name, a.user_id) for a in authors]


# What a script held of the copy's target before the copy, on each road that
# writes into it: (roads, set on the source, held of the target, what it
# reads, set through it, read afresh of the target).
HELD = {
    "page setup margin": (
        list(ONTO), lambda v, s: setattr(s.page_setup, "left_margin", 4.5),
        lambda v, book, target: target.page_setup, lambda ps: ps.left_margin,
        lambda v, ps: setattr(ps, "left_margin", 9.0), lambda book, target: target.page_setup.left_margin),
    "OpenDocument fields": (
        list(ONTO), lambda v, s: s.vevad.ods_cell_fields.add(2, 1, v.ods.OdsCellFieldType.DATE, "yyyy-mm-dd"),
        _own_field, _fields,
        lambda v, fields: fields.add(5, 5, v.ods.OdsCellFieldType.DATE, "d/m"), lambda book, target: _fields(target.vevad.ods_cell_fields)),
    "workbook settings": (
        [road for road in INTO_BOOK if "copy" in road], lambda v, s: setattr(s.workbook.settings, "window_width_cm", 20.0),
        lambda v, book, target: book.settings, lambda settings: settings.window_width_cm,
        lambda v, settings: setattr(settings, "window_width_cm", 12.0), lambda book, target: book.settings.window_width_cm),
    "reply authors": (
        INTO_BOOK + [road for road in ONTO if "another" in road], lambda v, s: _reply(s),
        lambda v, book, target: book.worksheets.threaded_comment_authors, _authors,
        lambda v, authors: authors.add("Dee", "dee@example", "AD"), lambda book, target: _authors(book.worksheets.threaded_comment_authors)),
}
HELD_ROADS = [(case, road) for case, (roads, *_) in HELD.items() for road in roads]


@pytest.mark.parametrize("case, road", HELD_ROADS, ids=["%s, %s" % pair for pair in HELD_ROADS])
def test_what_a_script_held_of_the_target_reads_the_copy_and_sets_the_target(velto, book, case, road):
    _, put, hold, got, change, afresh = HELD[case]
    source = book.worksheets[0]
    put(velto, source)
    expected = afresh(book, source)
    into, copy = ROADS[road]
    target_book = into(velto, book)
    target = target_book.worksheets[ONTO.get(road, 0)]
    held = hold(velto, target_book, target)
    copy(book, target_book)
    assert got(held) == afresh(target_book, target) == expected
    change(velto, held)
    assert afresh(target_book, target) == got(held) != expected


@pytest.mark.parametrize("road", list(ONTO) + INTO_BOOK)
def test_a_copy_into_what_the_target_handed_out_leaves_nothing_behind(velto, standin, no_leaks, road):
    def once():
        book = velto.Workbook()
        filled(velto, book)
        into, copy = ROADS[road]
        target_book = into(velto, book)
        target = target_book.worksheets[ONTO.get(road, 0)]
        for put, _ in FAMILIES.values():
            put(velto, target)  # what the copy's take the place of
        held = read(target), target.page_setup, target.vevad.ods_cell_fields, target_book.settings
        copy(book, target_book)
        assert read(target_book.worksheets[ONTO.get(road, 0)]) == read(book.worksheets[0])
        del held

    leaves_nothing_behind(standin, once)


@pytest.mark.parametrize("road", list(ONTO))
def test_the_elements_a_copy_takes_the_place_of_leave_the_targets_list(velto, book, road):
    book.worksheets[0].cell_watches.add(1, 2)
    into, copy = ROADS[road]
    target_book = into(velto, book)
    target = target_book.worksheets[ONTO[road]]
    watches = target.cell_watches
    old = watches[watches.add(4, 4)]
    copy(book, target_book)
    assert [w.cell_name for w in watches] == [w.cell_name for w in target.cell_watches] == ["C2"]
    spare = target_book.worksheets.add("Spare").cell_watches
    spare.append(old)  # out of the target's list: it may go into another
    with pytest.raises(RuntimeError, match="InvalidOperationException.*belongs to another collection"):
        spare.append(watches[0])  # the copy stands in the target's list
    assert [w.cell_name for w in spare] == ["E5"] and len(watches) == 1


# ---- what a copy points at ------------------------------------------------------------
# References a workbook keeps to an element of one of its own lists, by the
# described property: the current person among its reply authors, a task
# pane's web extension. (the list, set a reference to its second element,
# what the reference reads)
POINTERS = {
    "ThreadedCommentAuthorCollection.CurrentPerson": (lambda books: books.threaded_comment_authors,
                       lambda lst, books: setattr(lst, "current_person", lst[1]), lambda books: books.threaded_comment_authors.current_person),
    "WebExtensions.WebExtensionTaskPane.WebExtension": (lambda books: books.web_extensions,
                  lambda lst, books: setattr(books.web_extension_task_panes[books.web_extension_task_panes.add()], "web_extension", lst[1]),
                  lambda books: books.web_extension_task_panes[0].web_extension if len(books.web_extension_task_panes) else None),
}


def _pointing(book):
    """Two elements in each list, the second pointed at."""
    books = book.worksheets
    authors = books.threaded_comment_authors
    for name in ("Ann", "Bob"):
        authors.add(name, name.lower() + "@example", "AD")
    books.web_extensions.add()
    books.web_extensions.add()
    for listed, point, _ in POINTERS.values():
        point(listed(books), books)
    return book


def _pointed_at(probe, standin, book):
    """Where each reference points in its own workbook's list: -1 where
    the list holds no such element, None for no reference."""
    def identity(element):
        return standin.object_id(probe.handle_of(element))

    def where(listed, pointed):
        at = pointed(book.worksheets)
        held = [identity(e) for e in listed(book.worksheets)]
        return None if at is None else held.index(identity(at)) if identity(at) in held else -1

    return {name: where(listed, pointed) for name, (listed, _, pointed) in POINTERS.items()}


# The roads whose copy goes into the workbook of its source.
IN_ITS_BOOK = ["add_copy", "add_copy by name", "Worksheet.copy", "Worksheet.copy with options"]
# Each road, into a target that points into lists of its own, or, beside
# another workbook, into one whose lists were never read.
POINTING_ROADS = [(road, True) for road in ROADS] + [(road, False) for road in ROADS if road not in IN_ITS_BOOK]


@pytest.mark.parametrize("road, own", POINTING_ROADS, ids=["%s, %s" % (r, "pointing" if o else "unread") for r, o in POINTING_ROADS])
def test_what_a_copy_points_at_is_the_element_its_own_list_holds(velto, probe, standin, no_leaks, road, own):
    fresh = _pointed_at(probe, standin, velto.Workbook())

    def once():
        book = _pointing(velto.Workbook())
        into, copy = ROADS[road]
        target = into(velto, book)
        if target is not book and own:
            _pointing(target)  # what the copy's references take the place of
        copy(book, target)
        # A workbook copied takes its source's references, a combine or a sheet copy keeps its target's,
        # which reads as a new workbook's where the script set none.
        kept = own or road in INTO_BOOK and road != "Workbook.combine"
        assert _pointed_at(probe, standin, target) == ({name: 1 for name in POINTERS} if kept else fresh)
        assert _pointed_at(probe, standin, book) == {name: 1 for name in POINTERS}
        if kept:  # a change of the listed element shows through the reference, and nowhere else
            authors = target.worksheets.threaded_comment_authors
            authors[1].name = "Zed"
            target.worksheets.web_extensions[1].id = "zed"
            assert (authors.current_person.name, target.worksheets.web_extension_task_panes[0].web_extension.id) == ("Zed", "zed")
            if target is not book:
                assert [a.name for a in book.worksheets.threaded_comment_authors] == ["Ann", "Bob"]
                assert book.worksheets.web_extension_task_panes[0].web_extension.id != "zed"

    leaves_nothing_behind(standin, once)  # the copies the references were given go
