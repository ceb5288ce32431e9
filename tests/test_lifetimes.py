"""Objects that Python constructs, and the results factories hand out, live
as long as their handles: what was set on one is released with its last
handle (Python objects it kept, .NET objects it held, its own values), and
stays while .NET itself keeps the object. What a workbook makes (its
sheets, their charts and collections, the elements and children of these)
lives as long as the workbook, which every handle into it keeps."""
import datetime
import gc
import io
import random
import sys

import pytest
from support.handles import HandleCount

CSV = b"a,b\r\n1,2\r\n"


def _stream_options(velto, kept):
    o = velto.StreamProviderOptions()
    o.stream = kept
    o.custom_path = "x" * 1000


def _cell_value(velto, kept):
    h = velto.CellValue()
    h.value = velto.Workbook()


def _child(velto, kept):
    options = velto.LoadOptions()
    options.auto_fitter_options.max_row_height = 12.5


ROADS = {
    "a stream kept by stream provider options": _stream_options,
    "a workbook held by a cell value": _cell_value,
    "a child object of options": _child,
    "format detection": lambda velto, kept: velto.FileFormatUtil.detect_file_format(io.BytesIO(CSV)),
    "text load options": lambda velto, kept: velto.TxtLoadOptions(),
    "load options": lambda velto, kept: velto.LoadOptions(),
    "text save options": lambda velto, kept: velto.TxtSaveOptions(),
    "a load with options": lambda velto, kept: velto.Workbook(io.BytesIO(CSV), velto.TxtLoadOptions()),
    "a save with options": lambda velto, kept: velto.Workbook().save(io.BytesIO(), velto.TxtSaveOptions()),
    "bookmark entries with children": lambda velto, kept: _bookmarks(velto, kept),
    "a style read back from a cell": lambda velto, kept: _style(velto.Workbook().worksheets[0].vevad.get("A1")),
    "the capacity of a sheet's charts": lambda velto, kept: velto.Workbook().worksheets[0].charts.capacity,
    "flags read from a cell": lambda velto, kept: velto.Workbook().worksheets[0].vevad.get("A1").is_shared_formula,
    "a column's style changed": lambda velto, kept: _column_style(velto.Workbook().worksheets[0].vevad),
    "a sheet renderer": lambda velto, kept: velto.rendering.SheetRender(
        velto.Workbook().worksheets[0], velto.rendering.ImageOrPrintOptions()),
    "a workbook renderer": lambda velto, kept: velto.rendering.WorkbookRender(
        velto.Workbook(), velto.rendering.ImageOrPrintOptions()),
    "a signature": lambda velto, kept: velto.digitalsignatures.DigitalSignature(b"c", "x", datetime.datetime(2024, 1, 2)),
    "a signature added to a set": lambda velto, kept: _signed(velto),
    "a workbook signed with a set": lambda velto, kept: _signed(velto, "add_digital_signature", velto.Workbook()),
    "a workbook's signatures replaced and removed": lambda velto, kept: _signatures_removed(velto),
    "an element kept after the list a constructor made": lambda velto, kept: _element_of_dropped_list(velto, kept),
    "the properties of file metadata": lambda velto, kept: velto.metadata.WorkbookMetadata(
        io.BytesIO(CSV), None).custom_document_properties,
}


def _signature(velto, comments="x"):
    return velto.digitalsignatures.DigitalSignature(b"c", comments, datetime.datetime(2024, 1, 2))


def _signed(velto, sign=None, book=None):
    """A signature in a new set, the set given to the workbook by `sign`."""
    signatures = velto.digitalsignatures.DigitalSignatureCollection()
    signatures.add(_signature(velto))
    if sign:
        getattr(book, sign)(signatures)
        return [s.comments for s in book.get_digital_signature()]


def _signatures_removed(velto):
    book = velto.Workbook()
    _signed(velto, "set_digital_signature", book)
    _signed(velto, "set_digital_signature", book)  # the first ones let go
    _signed(velto, "add_digital_signature", book)
    book.remove_digital_signature()


def _element_of_dropped_list(velto, kept):
    properties = velto.webextensions.WebExtensionPropertyCollection()
    element = properties[properties.add("name", "value")]
    del properties
    element.value = "kept"
    return element.name


def _bookmarks(velto, kept):
    root, child = velto.rendering.PdfBookmarkEntry(), velto.rendering.PdfBookmarkEntry()
    child.text = "child"
    root.destination = velto.Workbook().worksheets[0].vevad.get("B2")
    root.sub_entry = [child, "note"]


def _style(cell):
    cell.get_style().font.name = "Mono"


def _column_style(grid):
    grid.get("A1").put_value(1)
    grid.columns[0].style.font.name = "Mono"


def counts(standin):
    gc.collect()
    return (standin.live_handles(), standin.stored_values(), standin.owned_identities(),
            standin.tied_identities(), standin.kept_places(), standin.table_places())


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_what_a_dropped_object_held_is_released(velto, standin, road):
    kept = io.BytesIO(b"y" * 1000)
    ROADS[road](velto, kept)  # what is made once for good is made now
    before, references = counts(standin), sys.getrefcount(kept)
    for _ in range(50):
        ROADS[road](velto, kept)
    assert counts(standin) == before
    assert sys.getrefcount(kept) == references


def test_values_stay_while_a_handle_or_the_owner_lives(velto, standin):
    options = velto.LoadOptions()
    child = options.auto_fitter_options
    child.max_row_height = 12.5
    alias = velto.StreamProviderOptions()
    alias.custom_path = "kept"
    again = [alias][0]
    del options, alias
    gc.collect()
    assert child.max_row_height == 12.5  # the child outlives its owner while it has a handle
    assert again.custom_path == "kept"
    options = velto.LoadOptions()
    options.auto_fitter_options.max_row_height = 3.0
    gc.collect()
    assert options.auto_fitter_options.max_row_height == 3.0  # the owner holds its child without a handle


def test_an_object_net_keeps_stays_after_its_last_python_handle(velto, standin):
    options = velto.LoadOptions()
    fitter = velto.AutoFitterOptions()
    fitter.max_row_height = 7.0
    options.auto_fitter_options = fitter  # kept by identity
    holder = velto.CellValue()
    inner = velto.LoadOptions()
    inner.auto_fitter_options.max_row_height = 8.0
    holder.value = inner  # kept by a handle of its own
    del fitter, inner
    gc.collect()
    assert options.auto_fitter_options.max_row_height == 7.0
    assert holder.value.auto_fitter_options.max_row_height == 8.0
    handles = HandleCount(standin)
    del holder
    assert handles.made == -2  # its own handle, and the one it kept of the options




def _kept_element(velto):
    properties = velto.webextensions.WebExtensionPropertyCollection()
    element = properties[properties.add("name", "value")]
    return element, lambda: (element.name, element.value)


def _kept_signature(velto):
    book, signature = velto.Workbook(), _signature(velto, "mine")
    signatures = velto.digitalsignatures.DigitalSignatureCollection()
    signatures.add(signature)
    book.add_digital_signature(signatures)
    return signature, lambda: signature.comments


def _signature_of_a_book(velto):
    book = velto.Workbook()
    _signed(velto, "add_digital_signature", book)
    signature = list(book.get_digital_signature())[0]
    return signature, lambda: signature.comments


# Whatever made and held an element goes; the element's handle keeps what
# the element holds, and it all goes with that handle.
@pytest.mark.parametrize("kept, shown", [
    (_kept_element, ("name", "value")),
    (_kept_signature, "mine"),
    (_signature_of_a_book, "x"),
], ids=["an element of a list a constructor made", "a signature of a set and a workbook",
        "a signature a workbook handed out"])
def test_a_kept_element_outlives_what_held_it(velto, standin, kept, shown):
    empty = counts(standin)
    element, read = kept(velto)  # the list, set or workbook is gone already
    gc.collect()
    assert read() == shown
    name = "value" if hasattr(element, "value") else "comments"
    setattr(element, name, "set since")  # kept while the handle lives, and no longer
    assert getattr(element, name) == "set since"
    del element, read
    assert counts(standin) == empty


def test_an_object_named_by_a_dropped_owner_stays_with_its_other_holders(velto, standin):
    empty = counts(standin)
    book = velto.Workbook()
    book.worksheets.ole_size = "kept"
    designer = velto.WorkbookDesigner()
    designer.workbook = book
    named, owner = velto.LoadOptions(), velto.LoadOptions()
    fitter = owner.auto_fitter_options
    fitter.max_row_height = 4.0
    named.auto_fitter_options = fitter
    del designer, named, fitter
    gc.collect()
    assert book.worksheets.ole_size == "kept"
    assert owner.auto_fitter_options.max_row_height == 4.0
    del book, owner
    assert counts(standin) == empty


# ---- what a workbook keeps ---------------------------------------------------------------------
def _chart(velto, sheet):
    sheet.charts.add(velto.charts.ChartType.COLUMN, 2, 1, 12, 6)
    return sheet.charts[0]


def _series(velto, sheet, kept):
    series = _chart(velto, sheet).n_series
    series.add("1,2,3", True)
    series[0].points[1].explosion = 3


def _threshold(velto, sheet, kept):
    formats = sheet.conditional_formattings
    formats.add()
    formats[0].add_condition(velto.FormatConditionType.ICON_SET)
    values = formats[0][0].icon_set.cfvos
    values.add(velto.FormatConditionValueType.PERCENT, "33")
    values[0].value = kept


def _filter(velto, sheet, kept):
    sheet.auto_filter.filter(0, "x")
    sheet.auto_filter.filter_columns[0].filter = kept


def _styles(velto, sheet, kept):
    cell = sheet.vevad.get("A1")
    style = cell.get_style()
    style.font.name = "Mono"
    cell.set_style(style)
    sheet.vevad.create_range("B1:C2").set_style(style)


def _equation(velto, sheet, kept):
    paragraph = sheet.shapes.add_equation(0, 0, 0, 0, 100, 100).get_equation_paragraph()
    paragraph.add_child(velto.drawing.equations.EquationNodeType.TEXT)


def _tags(velto, sheet, kept):
    setting = sheet.smart_tag_setting
    setting.add(1, 1)
    setting.get(1, 1).add("urn:kept", "tag")


def _named(sheet, kept):
    names = sheet.workbook.worksheets.names
    names[names.add("Rate")].refers_to = "=Sheet1!$A$1"
    names[0].comment = kept
    sheet.vevad.get("B1").formula = "=Rate*2"
    return sheet.workbook


# Each road is given a sheet of a new workbook and leaves nothing of it behind.
BOOK_ROADS = {
    "a value set on the sheet list": lambda velto, sheet, kept: setattr(sheet.workbook.worksheets, "ole_size", kept),
    "a value set on a chart's axis": lambda velto, sheet, kept: setattr(_chart(velto, sheet).value_axis, "min_value", kept),
    "a chart's series and their points": _series,
    "a value set on an element of a collection": _threshold,
    "a value set on a filter column": _filter,
    "the smart tags of a cell": _tags,
    "the styles its cells keep": _styles,
    "an equation's nodes": _equation,
    "a defined name": lambda velto, sheet, kept: sheet.workbook.worksheets.names.add("kept"),
    "a range named before the names were read": lambda velto, sheet, kept: setattr(sheet.vevad.create_range("B2"), "name", "kept"),
    "the names of a workbook copy": lambda velto, sheet, kept: velto.Workbook().copy(_named(sheet, kept)),
    "the names a combine brings": lambda velto, sheet, kept: velto.Workbook().combine(_named(sheet, kept)),
    "an external link": lambda velto, sheet, kept: sheet.workbook.worksheets.external_links.add("b.csv", ["S"]),
    # A value that points into its own workbook must not keep that workbook.
    "a sheet kept by its own sheet list": lambda velto, sheet, kept: setattr(sheet.workbook.worksheets, "ole_size", sheet),
    "a sheet kept by its chart's axis": lambda velto, sheet, kept: setattr(_chart(velto, sheet).value_axis, "min_value", sheet),
    "a cell kept by its own sheet list": lambda velto, sheet, kept: setattr(sheet.workbook.worksheets, "ole_size",
                                                                           sheet.vevad.get("B2")),
    # What is kept beside a sheet whose lists were read goes with the sheet.
    "the lists of a sheet, read": lambda velto, sheet, kept: [len(getattr(sheet, name)) for name in SHEET_LISTS],
}

SHEET_LISTS = ("comments", "hyperlinks", "validations", "shapes", "text_boxes", "charts", "conditional_formattings",
               "cell_watches", "scenarios", "allow_edit_ranges", "list_objects")


# A note that was moved, or whose reply thread was read, and then copied by
# each road that copies notes: the copies go with what holds them.
NOTE_MOVES = {
    "moved by rows": lambda velto, sheet: sheet.vevad.insert_rows(0, 1),
    "moved by columns": lambda velto, sheet: sheet.vevad.insert_columns(0, 1),
    "moved by a cut": lambda velto, sheet: sheet.vevad.move_range(velto.CellArea.create_cell_area(5, 0, 5, 0), 6, 1),
    "with its thread read": lambda velto, sheet: len(sheet.comments[0].threaded_comments),
}
NOTE_COPIES = {
    "a workbook copy": lambda velto, sheet: velto.Workbook().copy(sheet.workbook),
    "a sheet added as a copy": lambda velto, sheet: sheet.workbook.worksheets.add_copy(sheet.name),
    "a sheet copied into another workbook": lambda velto, sheet: velto.Workbook().worksheets[0].copy(sheet),
    "a combine": lambda velto, sheet: velto.Workbook().combine(sheet.workbook),
    "copied rows": lambda velto, sheet: sheet.vevad.copy_rows(sheet.vevad, 0, 20, 10),
    "a copied range": lambda velto, sheet: sheet.vevad.create_range("A30:D40").copy(sheet.vevad.create_range("A1:D11")),
}


def _copied_note(move, copy):
    def road(velto, sheet, kept):
        sheet.comments.add(5, 0)
        NOTE_MOVES[move](velto, sheet)
        NOTE_COPIES[copy](velto, sheet)
    return road


BOOK_ROADS.update({"a note %s, in %s" % (move, copy): _copied_note(move, copy)
                   for move in NOTE_MOVES for copy in NOTE_COPIES})


@pytest.mark.parametrize("road", list(BOOK_ROADS), ids=list(BOOK_ROADS))
def test_what_a_workbook_kept_goes_with_its_last_handle(velto, standin, road):
    kept = "kept " + "x" * 20
    BOOK_ROADS[road](velto, velto.Workbook().worksheets[0], kept)
    before, references = counts(standin), sys.getrefcount(kept)
    for _ in range(30):
        BOOK_ROADS[road](velto, velto.Workbook().worksheets[0], kept)
    assert counts(standin) == before
    assert sys.getrefcount(kept) == references


def test_a_handle_into_the_workbook_keeps_what_the_workbook_kept(velto, standin):
    kept = "kept " + "x" * 20
    empty, references = counts(standin), sys.getrefcount(kept)
    book = velto.Workbook()
    sheet = book.worksheets[0]
    _chart(velto, sheet).value_axis.min_value = kept
    _threshold(velto, sheet, kept)
    chart = sheet.charts[0]
    del book, sheet
    gc.collect()
    # Through the chart alone, every re-read gives the same objects with what was set on them.
    again = chart.worksheet
    found = again.charts[0].value_axis.min_value, again.conditional_formattings[0][0].icon_set.cfvos[0].value
    assert found[0] is kept and found[1] is kept
    del again, found
    assert sys.getrefcount(kept) == references + 2
    del chart
    assert counts(standin) == empty
    assert sys.getrefcount(kept) == references
    # An element a collection has just made keeps the workbook it went into.
    box = velto.Workbook().worksheets[0].shapes.add_equation(0, 0, 0, 0, 100, 100)
    gc.collect()
    box.get_equation_paragraph().add_child(velto.drawing.equations.EquationNodeType.TEXT)
    assert box.get_equation_paragraph().get_child(0).parent_node is not None
    del box
    assert counts(standin) == empty


# ---- pivot tables ----------------------------------------------------------------------------
PIVOT_SOURCE = [["Region", "Item", "Sales"], ["East", "Pen", 3], ["West", "Pen", 4], ["East", "Ink", 5]]
PIVOT_CSV = b"Region,Item,Sales\r\nEast,Pen,3\r\nWest,Pen,4\r\nEast,Ink,5\r\n"


@pytest.fixture
def P(velto):
    import zorvex.velto.pivot

    return zorvex.velto.pivot


def _filled(velto):
    sheet = velto.Workbook().worksheets[0]
    for r, row in enumerate(PIVOT_SOURCE):
        for c, value in enumerate(row):
            sheet.vevad.get(r, c).put_value(value)
    return sheet


def _loaded(velto):
    return velto.Workbook(io.BytesIO(PIVOT_CSV), velto.TxtLoadOptions()).worksheets[0]


def _pivot(velto, P, sheet, kept):
    """A new pivot table over the sheet's source, with something of every kind
    a table keeps: fields in areas, a calculated field and item, a grouping,
    a filter holding `kept`, a format with a style, a format condition."""
    tables = sheet.pivot_tables
    table = tables[tables.add("A1:C4", "E3", "T")]
    table.add_field_to_area(P.PivotFieldType.ROW, "Region")
    table.add_calculated_field("Twice", "=Sales*2")
    table.base_fields[1].add_calculated_item("Both", "=Pen+Ink")
    table.base_fields[2].group_by(1.0, 10.0, 2.0, False)
    table.pivot_filters[table.pivot_filters.add(0, P.PivotFilterType.COUNT)].value1 = kept
    table.pivot_formats.format_area(P.PivotFieldType.ROW, 0, P.PivotFieldSubtotalType.NONE,
                                    P.PivotTableSelectionType.DATA_AND_LABEL, False, False, velto.Style())
    conditions = table.pivot_format_conditions
    conditions[conditions.add()].add_row_area_condition("Region")
    return table


@pytest.mark.parametrize("source", [_filled, _loaded], ids=["filled cells", "a loaded CSV"])
def test_the_pivot_tables_of_a_dropped_workbook_go_with_it(velto, standin, P, source):
    kept = "kept " + "x" * 20
    _pivot(velto, P, source(velto), kept)
    before, references = counts(standin), sys.getrefcount(kept)
    for _ in range(30):
        _pivot(velto, P, source(velto), kept)
    assert counts(standin) == before
    assert sys.getrefcount(kept) == references


REMOVALS = {
    "remove_at": lambda tables, table: tables.remove_at(0, False),
    "remove_at, keeping the data": lambda tables, table: tables.remove_at(0, True),
    "remove_by_index": lambda tables, table: tables.remove_by_index(0),
    "remove_pivot_table": lambda tables, table: tables.remove_pivot_table(table),
    "remove_pivot_table_data": lambda tables, table: tables.remove_pivot_table_data(table, False),
}


@pytest.mark.parametrize("removal", list(REMOVALS), ids=list(REMOVALS))
def test_a_removed_pivot_table_goes_with_its_last_handle(velto, standin, P, removal):
    kept = "kept " + "x" * 20
    sheet = _filled(velto)
    remove = REMOVALS[removal]
    remove(sheet.pivot_tables, _pivot(velto, P, sheet, kept))
    before, references = counts(standin), sys.getrefcount(kept)
    for _ in range(30):
        remove(sheet.pivot_tables, _pivot(velto, P, sheet, kept))
    assert counts(standin) == before
    assert sys.getrefcount(kept) == references
    # A removed table, or one of its fields, that a handle still holds stays
    # usable while the handle lives.
    table = _pivot(velto, P, sheet, kept)
    field = table.base_fields[1]
    remove(sheet.pivot_tables, table)
    assert len(sheet.pivot_tables) == 0
    del table
    gc.collect()
    assert field.name == "Item" and list(field.items) == ["Pen", "Ink", "Both"] and field.base_index == 1
    items = field.pivot_items
    del field
    gc.collect()
    assert [i.name for i in items] == ["Pen", "Ink", "Both"]  # the collection holds its field and table too
    del items
    assert counts(standin) == before
    table = _pivot(velto, P, sheet, kept)
    remove(sheet.pivot_tables, table)
    gc.collect()
    assert [f.name for f in table.base_fields] == ["Region", "Item", "Sales", "Twice"]
    assert [f.name for f in table.row_fields] == ["Region"] and table.pivot_filters[0].value1 == kept
    assert [i.name for i in table.base_fields[0].pivot_items] == ["East", "West"]
    del table
    assert counts(standin) == before
    assert sys.getrefcount(kept) == references


def test_a_removed_table_put_back_stays_with_its_collection(velto, standin, P):
    kept = "kept " + "x" * 20
    sheet = _filled(velto)
    assert len(sheet.pivot_tables) == 0  # the sheet's collection, made once
    empty = counts(standin)
    table = _pivot(velto, P, sheet, kept)
    sheet.pivot_tables.remove_at(0, False)
    sheet.pivot_tables.append(table)
    del table
    gc.collect()
    again = sheet.pivot_tables[0]
    assert [f.name for f in again.base_fields] == ["Region", "Item", "Sales", "Twice"]
    assert again.pivot_filters[0].value1 == kept
    sheet.pivot_tables.remove_by_index(0)
    del again
    assert counts(standin) == empty


def test_a_value_that_points_into_its_own_workbook_reads_back_while_the_workbook_lives(velto, standin):
    empty = counts(standin)
    book = velto.Workbook()
    sheet = book.worksheets[0]
    sheet.name = "Kept"
    sheet.vevad.get("B2").put_value(5)
    book.worksheets.ole_size = sheet.vevad.get("B2")
    _chart(velto, sheet).value_axis.min_value = sheet
    axis = sheet.charts[0].value_axis
    del book, sheet
    gc.collect()
    # Through a handle into the workbook alone, each value gives a live object of it ...
    found = axis.min_value
    assert found.name == "Kept"
    cell = found.workbook.worksheets.ole_size
    del axis, found
    gc.collect()
    # ... that keeps the workbook as every handle into it does.
    assert (cell.name, cell.int_value, cell.worksheet.name) == ("B2", 5, "Kept")
    del cell
    assert counts(standin) == empty


# ---- what a workbook lets go of while it lives ---------------------------------------------------
def _chart_cycle(velto, sheet, n):
    _chart(velto, sheet).value_axis.min_value = n
    del sheet.charts[0]


def _shape_cycle(velto, sheet, n):
    sheet.shapes.add_rectangle(1, 0, 1, 0, 100, 100).name = "box %d" % n
    sheet.shapes.remove_a_shape(sheet.shapes[0])


def _comment_cycle(velto, sheet, n):
    sheet.comments[sheet.comments.add("C3")].note = "note %d" % n
    sheet.comments.remove_at("C3")


def _link_cycle(velto, sheet, n):
    sheet.hyperlinks.add("A1", 1, 1, "https://example.org/%d" % n)
    del sheet.hyperlinks[0]


def _table_cycle(velto, sheet, n):
    sheet.list_objects.add(0, 0, 2, 1, True)
    del sheet.list_objects[0]


def _name_cycle(velto, sheet, n):
    names = sheet.workbook.worksheets.names
    names[names.add("kept%d" % n)].refers_to = "=Sheet1!A1"
    del names[0]


def _validation_cycle(velto, sheet, n):
    rules = sheet.validations
    rules[rules.add(velto.CellArea.create_cell_area("A1", "B2"))].input_message = "rule %d" % n
    rules.pop()


def _format_cycle(velto, sheet, n):
    formats = sheet.conditional_formattings
    formats[formats.add()].add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.BETWEEN, "1", "2")
    formats.remove(formats[0])


def _style_cycle(velto, sheet, n):
    cell = sheet.vevad.get("A1")
    style = cell.get_style()
    style.font.name = "Mono %d" % n  # a new style each time: the one before goes
    cell.set_style(style)
    sheet.vevad.create_range("B1:C2").set_style(style)


def _sheet_cycle(remove):
    def cycle(velto, sheet, n):
        sheets = sheet.workbook.worksheets
        added = sheets.add("Extra")
        added.vevad.get("A1").put_value(n)
        added.comments.add("A1")
        _chart(velto, added).value_axis.min_value = added
        del added
        remove(sheets)
    return cycle


# A value set after the removal that points back into what was removed.
def _chart_pointing_at_itself(velto, sheet, n):
    chart = _chart(velto, sheet)
    del sheet.charts[0]
    chart.value_axis.min_value = chart


def _removed_sheet_pointed_at(velto, sheet, n):
    sheets = sheet.workbook.worksheets
    added = sheets.add("Extra")
    sheets.remove_by_name("Extra")
    _chart(velto, added).value_axis.min_value = added


def _note_copied_and_removed(copy):
    def cycle(velto, sheet, n):
        if not len(sheet.comments):
            sheet.comments.add(5, 0)
        copy(sheet.vevad)
        sheet.comments.remove_at(25, 0)
    return cycle


# Each cycle adds an element to a workbook that lives on and removes it again.
LIVE_ROADS = {
    "a note's copy by copy_rows": _note_copied_and_removed(lambda grid: grid.copy_rows(grid, 5, 25, 1)),
    "a note's copy by a range copy": _note_copied_and_removed(
        lambda grid: grid.create_range("A26").copy(grid.create_range("A6"))),
    "a removed chart that points at itself": _chart_pointing_at_itself,
    "a removed sheet whose chart points at it": _removed_sheet_pointed_at,
    "a chart": _chart_cycle,
    "a shape": _shape_cycle,
    "a comment": _comment_cycle,
    "a hyperlink": _link_cycle,
    "a table": _table_cycle,
    "a defined name": _name_cycle,
    "a validation": _validation_cycle,
    "a conditional format": _format_cycle,
    "a new style for a cell and a range": _style_cycle,
    "a sheet by index": _sheet_cycle(lambda sheets: sheets.remove_by_index(1)),
    "a sheet by name": _sheet_cycle(lambda sheets: sheets.remove_by_name("Extra")),
    "a sheet by remove_at": _sheet_cycle(lambda sheets: sheets.remove_at("Extra")),
    "a sheet popped": _sheet_cycle(lambda sheets: sheets.pop()),
    "a sheet deleted from the list": _sheet_cycle(lambda sheets: sheets.__delitem__(1)),
}


@pytest.mark.parametrize("road", list(LIVE_ROADS), ids=list(LIVE_ROADS))
def test_what_a_live_workbook_removes_goes(velto, standin, road):
    sheet = velto.Workbook().worksheets[0]
    LIVE_ROADS[road](velto, sheet, 0)
    before = counts(standin)
    for n in range(1, 21):
        LIVE_ROADS[road](velto, sheet, n)
    assert counts(standin) == before


def _held_chart(velto, sheet):
    chart = _chart(velto, sheet)
    chart.value_axis.min_value = 7
    chart.name = "held"
    del sheet.charts[0]
    return chart, lambda chart: (chart.name, chart.value_axis.min_value), ("held", 7)


def _held_shape(velto, sheet):
    shape = sheet.shapes.add_rectangle(1, 0, 1, 0, 100, 100)
    shape.name = "held"
    sheet.shapes.remove_a_shape(shape)
    return shape, lambda shape: shape.name, "held"


def _held_comment(velto, sheet):
    comment = sheet.comments[sheet.comments.add("C3")]
    comment.note = "held"
    sheet.comments.remove_at("C3")
    return comment, lambda comment: comment.note, "held"


def _held_validation(velto, sheet):
    rules = sheet.validations
    rules.add(velto.CellArea.create_cell_area("A1", "B2"))
    rules[0].input_message = "held"
    return rules.pop(), lambda rule: rule.input_message, "held"


def _held_sheet(velto, sheet):
    sheets = sheet.workbook.worksheets
    added = sheets.add("Extra")
    added.vevad.get("A1").put_value(3)
    added.comments.add("A1")
    added.comments[0].note = "held"
    sheets.remove_by_name("Extra")
    return added, lambda s: (s.name, s.vevad.get("A1").int_value, s.comments[0].note), ("Extra", 3, "held")


def _held_chart_pointing_at_itself(velto, sheet):
    chart = _chart(velto, sheet)
    chart.name = "held"
    del sheet.charts[0]
    chart.value_axis.min_value = chart
    return chart.value_axis, lambda axis: axis.min_value.value_axis.min_value.name, "held"


HELD = {"a chart": _held_chart, "a chart that points at itself": _held_chart_pointing_at_itself, "a shape": _held_shape, "a comment": _held_comment,
        "a validation popped": _held_validation, "a sheet": _held_sheet}


@pytest.mark.parametrize("kind", list(HELD), ids=list(HELD))
def test_a_held_handle_keeps_a_removed_element_until_it_goes(velto, standin, kind):
    sheet = velto.Workbook().worksheets[0]
    HELD[kind](velto, sheet)  # what the sheet makes once for good is made now
    before = counts(standin)
    held, read, expected = HELD[kind](velto, sheet)
    gc.collect()
    assert read(held) == expected
    del held
    assert counts(standin) == before


# An element a script holds, taken out of its list and put back round after
# round, keeps nothing behind: each removal gave its handles, and those of
# what it holds (a table's columns), one more anchor, which the move back
# left there, 144 bytes a round.
def _in_list(lst, index):
    return lst, lst[index]


def _slicer(velto, sheet):
    tables = sheet.list_objects
    sheet.slicers.add(tables[tables.add(0, 0, 2, 1, True)], 0, "H1")
    return _in_list(sheet.slicers, 0)


def _reply(velto, sheet):
    sheet.comments.add_threaded_comment(0, 0, "x", None)
    return _in_list(sheet.comments.get_threaded_comments(0, 0), 0)


MOVED_OUT_AND_BACK = {
    "a table": lambda v, s: _in_list(s.list_objects, s.list_objects.add(0, 0, 2, 1, True)),
    "a slicer": _slicer,
    "a link": lambda v, s: _in_list(s.hyperlinks, s.hyperlinks.add("C2", 1, 1, "http://example.invalid")),
    "a comment": lambda v, s: _in_list(s.comments, s.comments.add("C1")),
    "a reply": _reply,
    "a shape": lambda v, s: (s.shapes, s.shapes.add_rectangle(1, 0, 1, 0, 100, 100)),
    "a validation": lambda v, s: _in_list(s.validations, s.validations.add(v.CellArea.create_cell_area("A1", "B2"))),
    "a rule": lambda v, s: _in_list(s.conditional_formattings, s.conditional_formattings.add()),
    "an edit range": lambda v, s: _in_list(s.allow_edit_ranges, s.allow_edit_ranges.add("r", 0, 0, 0, 1)),
}


@pytest.mark.parametrize("family", MOVED_OUT_AND_BACK.values(), ids=MOVED_OUT_AND_BACK.keys())
def test_a_held_element_moved_out_and_back_keeps_nothing_behind(velto, standin, family):
    lst, held = family(velto, velto.Workbook().worksheets[0])
    below = held.list_columns[0] if hasattr(held, "list_columns") else None

    def rounds(n):
        for _ in range(n):
            lst.remove(held)
            lst.append(held)
        return counts(standin), standin.loose_anchors()

    assert rounds(1) == rounds(20)
    assert held in lst and (below is None or below.name == "Column1")


# Elements taken out of their lists by every road while a script keeps
# some of them, among batches of short-lived handles large enough that the
# object table lists what it made since its last look more than once: each
# kept element still reads what it held, and once all are dropped the
# stand-in keeps what it kept before the mix.
TAKEN_OUT = {
    "notes": (lambda sheet: sheet.comments, lambda lst, k: lst.add(k, 0), "note", lambda k: "n%d" % k),
    "tables": (lambda sheet: sheet.list_objects, lambda lst, k: lst.add(2 * k, 0, 2 * k, 1, False), "display_name", None),
}


def _take_out_among_handles(velto, kind, rng, steps):
    list_of, add, read, text = TAKEN_OUT[kind]
    sheet = velto.Workbook().worksheets[0]
    held, churn, made = [], [], 0
    for step in range(steps):
        lst = list_of(sheet)  # a new handle of the kept list each time
        move = rng.randrange(5)
        if move == 0:
            for _ in range(rng.randrange(1, 6)):
                add(lst, made)
                if text:
                    setattr(lst[len(lst) - 1], read, text(made))
                made += 1
        elif move == 1 and len(lst):
            element = lst[rng.randrange(len(lst))]
            held.append((element, getattr(element, read)))
        elif move == 2:
            for _ in range(rng.choice([3, 300, 700])):
                cell = sheet.vevad.get(rng.randrange(5), 3)
                if rng.randrange(4) == 0:
                    churn.append(cell)
            if rng.randrange(2):
                churn.clear()
        elif move == 3 and len(lst):
            k = rng.randrange(len(lst))
            road = rng.randrange(3)
            if road == 0:
                held.append((lst.pop(k), None))
            elif road == 1:
                del lst[k]
            else:
                lst.remove(lst[k])
        elif move == 4 and held:
            rng.shuffle(held)
            del held[:rng.randrange(len(held) + 1)]
        gc.collect()
        held = [(element, getattr(element, read) if was is None else was) for element, was in held]
        for element, was in held:
            assert getattr(element, read) == was, "step %d" % step


@pytest.mark.parametrize("seed", [3, 11, 40])
@pytest.mark.parametrize("kind", list(TAKEN_OUT), ids=list(TAKEN_OUT))
def test_elements_taken_out_among_many_handles_keep_what_they_held(velto, standin, kind, seed):
    _take_out_among_handles(velto, kind, random.Random(0), 40)  # what is made once for good is made now
    before = counts(standin)
    _take_out_among_handles(velto, kind, random.Random(seed), 120)
    assert counts(standin) == before
