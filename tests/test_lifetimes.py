"""Objects that Python constructs, and the results factories hand out, live
as long as their handles: what was set on one is released with its last
handle (Python objects it kept, .NET objects it held, its own values), and
stays while .NET itself keeps the object. What a workbook makes (its
sheets, their charts and collections, the elements and children of these)
lives as long as the workbook, which every handle into it keeps."""
import gc
import io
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
}


def _bookmarks(velto, kept):
    root, child = velto.rendering.PdfBookmarkEntry(), velto.rendering.PdfBookmarkEntry()
    child.text = "child"
    root.destination = velto.Workbook().worksheets[0].vevad.get("B2")
    root.sub_entry = [child, "note"]


def _style(cell):
    cell.get_style().font.name = "Mono"


def counts(standin):
    gc.collect()
    return (standin.live_handles(), standin.stored_values(), standin.owned_identities(),
            standin.tied_identities())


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
    "an external link": lambda velto, sheet, kept: sheet.workbook.worksheets.external_links.add("b.csv", ["S"]),
}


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
