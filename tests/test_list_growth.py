"""The keyed lists on the roads that fill them: an add costs the same however
long its list is (timed as a ratio between two sizes on a release build),
and an add or rename the list refuses keeps nothing, neither a stored value
nor a handle, however often it is refused."""
import gc
import time

import pytest

from support.growth import timed_tree


def pivot_source(ws):
    for r, row in enumerate([["Region", "Sales"], ["N", 1], ["S", 2]]):
        for c, value in enumerate(row):
            ws.vevad.get(r, c).put_value(value)
    return f"={ws.name}!$A$1:$B$3"


def first_sparklines(velto, ws):
    groups = ws.sparkline_groups
    at = groups.add(velto.charts.SparklineType.LINE, "A1:C1", False, velto.CellArea.create_cell_area(0, 5, 0, 5))
    return groups[at].sparkline_collection


# ---- growth -----------------------------------------------------------------------
# Each road: a setup on a new workbook's first sheet, answering the add of
# element k; the smaller of the two sizes (the larger is four times it), and
# how many lists of each size one measure fills, so that it lasts long
# enough to be timed.
def _tables(velto, ws):
    return lambda k: ws.list_objects.add(2 * (k // 50), 2 * (k % 50), 2 * (k // 50), 2 * (k % 50), False)


def _names(velto, ws):
    return lambda k: ws.workbook.worksheets.names.add(f"Name{k}")


def _notes(velto, ws):
    return lambda k: ws.comments.add(k // 100, k % 100)


def _book_properties(velto, ws):
    return lambda k: ws.workbook.custom_document_properties.add(f"p{k}", "v")


def _sheet_properties(velto, ws):
    return lambda k: ws.custom_properties.add(f"p{k}", "v")


def _edit_ranges(velto, ws):
    return lambda k: ws.allow_edit_ranges.add(f"r{k}", k, 0, k, 1)


def _watches(velto, ws):
    return lambda k: ws.cell_watches.add(k, 1)


def _scenarios(velto, ws):
    return lambda k: ws.scenarios.add(f"s{k}")


def _sparklines(velto, ws):
    lines = first_sparklines(velto, ws)
    return lambda k: lines.add("A2:C2", k + 1, 6)


def _sheets(velto, ws):
    return lambda k: ws.workbook.worksheets.add()


def _row_breaks(velto, ws):
    return lambda k: ws.horizontal_page_breaks.add(k + 1)


def _column_breaks(velto, ws):
    return lambda k: ws.vertical_page_breaks.add(k + 1)


def _validations(velto, ws):
    return lambda k: ws.validations.add(velto.CellArea.create_cell_area(k, 0, k, 0))


def _formats(velto, ws):
    return lambda k: ws.conditional_formattings.add()


GROWTH = [
    (_tables, 400, 1), (_names, 2000, 1), (_notes, 2000, 1), (_book_properties, 2000, 1), (_sheet_properties, 2000, 1),
    (_edit_ranges, 2000, 1), (_watches, 2000, 1), (_scenarios, 2000, 1), (_sparklines, 2000, 1), (_sheets, 1000, 6),
    (_row_breaks, 256, 4), (_column_breaks, 256, 4), (_validations, 2000, 1), (_formats, 2000, 1),
]


def _fill_time(velto, road, count, lists):
    spent = 0.0
    for _ in range(lists):
        ws = velto.Workbook().worksheets[0]
        add = road(velto, ws)
        gc.collect()
        gc.disable()
        try:
            # The process's own time: the machine's other work is not the road's.
            start = time.process_time()
            for k in range(count):
                add(k)
            spent += time.process_time() - start
        finally:
            gc.enable()
    return spent


@timed_tree
@pytest.mark.parametrize("road, size, lists", GROWTH, ids=[road.__name__[1:] for road, _, _ in GROWTH])
def test_a_keyed_list_fills_in_linear_time(velto, road, size, lists):
    _fill_time(velto, road, size // 4, 1)  # warm-up
    # A ratio past the bound is measured again: a slow spell of a shared
    # machine passes, a list that grows with the square of its elements does not.
    for _ in range(3):
        small, large = [], []
        for _ in range(3):  # in turns, so that a slow spell of the machine meets both
            small.append(_fill_time(velto, road, size, lists))
            large.append(_fill_time(velto, road, 4 * size, lists))
        ratio = min(large) / min(small)
        if ratio <= 5:
            break
    assert ratio <= 5, f"four times the elements took {ratio:.1f} times as long"


# ---- refusals ---------------------------------------------------------------------
# Each list: a setup that fills it with what the refusal meets, answering
# the call that is refused (an add, or a rename into a taken key).
def _refused_row_break(velto, ws):
    ws.horizontal_page_breaks.add(4)
    return lambda: ws.horizontal_page_breaks.add("C5")


def _refused_column_break(velto, ws):
    ws.vertical_page_breaks.add(3)
    return lambda: ws.vertical_page_breaks.add(0, 3)


def _refused_watch(velto, ws):
    ws.cell_watches.add(1, 1)
    return lambda: ws.cell_watches.add("B2")


def _refused_sparkline(velto, ws):
    lines = first_sparklines(velto, ws)
    lines.add("A2:C2", 0, 6)
    return lambda: lines.add("A3:C3", 0, 6)


def _refused_reference(velto, ws):
    refs = ws.workbook.vba_project.references
    refs.add_registered_reference("stdole", "*\\G{00020430}#2.0#0#a.tlb#A")
    return lambda: refs.add_registered_reference("STDOLE", "*\\G{00020431}#2.0#0#b.tlb#B")


def _refused_edit_range(velto, ws):
    ws.allow_edit_ranges.add("Inputs", 0, 0, 1, 1)
    return lambda: ws.allow_edit_ranges.add("INPUTS", 4, 0, 5, 1)


def _refused_scenario(velto, ws):
    ws.scenarios.add("Best")
    return lambda: ws.scenarios.add("best")


def _refused_pivot_table(velto, ws):
    ws.pivot_tables.add(pivot_source(ws), "E1", "P1")
    return lambda: ws.pivot_tables.add(pivot_source(ws), "E20", "p1")


def _refused_name(velto, ws):
    ws.workbook.worksheets.names.add("Total")
    return lambda: ws.workbook.worksheets.names.add("TOTAL")


def _refused_note(velto, ws):
    ws.comments.add(1, 2)
    return lambda: ws.comments.add("C2")


def _refused_book_property(velto, ws):
    ws.workbook.custom_document_properties.add("Owner", "v")
    return lambda: ws.workbook.custom_document_properties.add("OWNER", "w")


def _refused_sheet_property(velto, ws):
    ws.custom_properties.add("Owner", "v")
    return lambda: ws.custom_properties.add("OWNER", "w")


def _refused_module(velto, ws):
    mods = ws.workbook.vba_project.modules
    mods.add(velto.vba.VbaModuleType.PROCEDURAL, "Module1")
    return lambda: mods.add(velto.vba.VbaModuleType.PROCEDURAL, "MODULE1")


def _refused_table(velto, ws):
    ws.list_objects.add(0, 0, 2, 2, False)
    return lambda: ws.list_objects.add(1, 1, 3, 3, False)


def _refused_sheet(velto, ws):
    return lambda: ws.workbook.worksheets.add("SHEET1")


def _renamed(make, attr, taken="Inputs"):
    def setup(velto, ws):
        lst = make(velto, ws)
        return lambda: setattr(lst[1], attr, taken)
    setup.__name__ = make.__name__
    return setup


def _two_edit_ranges(velto, ws):
    for n, title in enumerate(["Inputs", "Totals"]):
        ws.allow_edit_ranges.add(title, n, 0, n, 1)
    return ws.allow_edit_ranges


def _two_scenarios(velto, ws):
    ws.scenarios.add("Inputs")
    ws.scenarios.add("Totals")
    return ws.scenarios


def _two_pivot_tables(velto, ws):
    for at, title in [("E1", "Inputs"), ("E20", "Totals")]:
        ws.pivot_tables.add(pivot_source(ws), at, title)
    return ws.pivot_tables


def _two_watches(velto, ws):
    ws.cell_watches.add(1, 1)
    ws.cell_watches.add(2, 1)
    return ws.cell_watches


def _two_names(velto, ws):
    ws.workbook.worksheets.names.add("Inputs")
    ws.workbook.worksheets.names.add("Totals")
    return ws.workbook.worksheets.names


def _two_tables(velto, ws):
    ws.list_objects.add(0, 0, 2, 2, False)
    ws.list_objects.add(0, 4, 2, 6, False)
    ws.list_objects[0].display_name = "Inputs"
    return ws.list_objects


def _two_modules(velto, ws):
    mods = ws.workbook.vba_project.modules
    mods.add(velto.vba.VbaModuleType.PROCEDURAL, "Inputs")
    mods.add(velto.vba.VbaModuleType.PROCEDURAL, "Totals")
    return mods


def _two_sheets(velto, ws):
    ws.workbook.worksheets.add("Inputs")
    return ws.workbook.worksheets


REFUSED = [
    _refused_row_break, _refused_column_break, _refused_watch, _refused_sparkline, _refused_reference,
    _refused_edit_range, _refused_scenario, _refused_pivot_table, _refused_name, _refused_note,
    _refused_book_property, _refused_sheet_property, _refused_module, _refused_table, _refused_sheet,
    _renamed(_two_edit_ranges, "name"), _renamed(_two_scenarios, "name"), _renamed(_two_pivot_tables, "name"),
    _renamed(_two_watches, "row", 1), _renamed(_two_names, "text"), _renamed(_two_tables, "display_name"),
    _renamed(_two_modules, "name"), _renamed(_two_sheets, "name", "SHEET1"),
]
RENAMES = {"_two_edit_ranges", "_two_scenarios", "_two_pivot_tables", "_two_watches", "_two_names", "_two_tables",
           "_two_modules", "_two_sheets"}


@pytest.mark.parametrize("setup", REFUSED,
                         ids=[("rename of " if s.__name__ in RENAMES else "add of ") + s.__name__.split("_", 2)[2]
                              for s in REFUSED])
def test_a_refused_add_or_rename_keeps_nothing(velto, standin, setup):
    refused = setup(velto, velto.Workbook().worksheets[0])

    def refuse(times):
        for _ in range(times):
            with pytest.raises(RuntimeError):
                refused()
        gc.collect()

    refuse(5)
    values, handles = standin.stored_values(), standin.live_handles()
    refuse(1000)
    assert (standin.stored_values(), standin.live_handles()) == (values, handles)


# ---- the index follows its elements --------------------------------------------------
# Each family: its list, an add under a key, and the property a rename sets.
@pytest.mark.parametrize("family", [
    lambda v, ws: (ws.scenarios, lambda k: ws.scenarios.add(k), "name"),
    lambda v, ws: (ws.allow_edit_ranges, lambda k: ws.allow_edit_ranges.add(k, 0, 0, 0, 0), "name"),
    lambda v, ws: (ws.workbook.worksheets.names, lambda k: ws.workbook.worksheets.names.add(k), "text"),
    lambda v, ws: (ws.custom_properties, lambda k: ws.custom_properties.add(k, "v"), "name"),
    lambda v, ws: (ws.workbook.vba_project.modules,
                   lambda k: ws.workbook.vba_project.modules.add(v.vba.VbaModuleType.PROCEDURAL, k), "name"),
    lambda v, ws: (ws.workbook.worksheets, lambda k: ws.workbook.worksheets.add(k), "name"),
], ids=["scenarios", "edit ranges", "defined names", "sheet properties", "modules", "sheets"])
def test_a_key_is_free_once_its_element_is_renamed_or_gone(velto, book, family):
    lst, add, attr = family(velto, book.worksheets[0])
    named = lambda text: next(e for e in lst if getattr(e, attr) == text)
    add("Alpha")
    add("Beta")
    setattr(named("Beta"), attr, "Gamma")
    add("BETA")  # free since the rename
    with pytest.raises(RuntimeError):
        add("gamma")
    lst.remove(named("Alpha"))
    add("alpha")  # free since the removal
    names = {getattr(e, attr) for e in lst}
    assert {"BETA", "Gamma", "alpha"} <= names and not {"Alpha", "Beta"} & names


def test_a_new_table_takes_the_lowest_free_name(sheet):
    add = lambda k: sheet.list_objects.add(0, 2 * k, 1, 2 * k, True)
    for k in range(3):
        add(k)
    sheet.list_objects[1].display_name = "Middle"
    sheet.list_objects[0].convert_to_range()
    names = [sheet.list_objects[add(k)].display_name for k in (3, 4, 5)]
    assert names == ["Table1", "Table2", "Table4"]
