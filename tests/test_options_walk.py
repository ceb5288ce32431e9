"""Every option of every options type that a behaviour takes, set away from
its default one at a time: the behaviour honours it, or refuses it, naming
it, with nothing changed. A behaviour that learns an option moves it from
the refused to the honoured."""
import re

import pytest

from support.option_values import away_from_default


def settable(options):
    for cls in type(options).__mro__:
        for name, descriptor in vars(cls).items():
            if not name.startswith("_") and type(descriptor).__name__ == "getset_descriptor":
                yield name


def book_of(velto):
    wb = velto.Workbook()
    grid = wb.worksheets[0].vevad
    for row, text in enumerate(["{x}", "5", "Total: {x}"]):
        grid.get(row, 0).put_value(text)
    return wb, grid


def cells(grid):
    return [(grid.get(r, c).value, grid.get(r, c).formula, grid.get(r, c).get_style().number)
            for r in range(4) for c in range(4)]


# (options type, the behaviour that takes them, the options it honours, and
# those it refuses with a refusal of its own)
ROADS = [
    (lambda v: v.ReplaceOptions(), lambda v, wb, grid, o: wb.replace("x", "y", o),
     {"case_sensitive", "match_entire_cell_contents", "regex_key"}, {}),
    (lambda v: v.utility.JsonLayoutOptions(), lambda v, wb, grid, o: v.utility.JsonUtility.import_data(
        '[{"a": "1"}]', grid, 2, 1, o),
     {"ignore_title", "ignore_null", "convert_numeric_or_date", "number_format", "date_format", "title_style"}, {}),
    (lambda v: v.utility.ExportRangeToJsonOptions(), lambda v, wb, grid, o: v.utility.JsonUtility.export_range_to_json(
        grid.create_range("A1:A3"), o),
     {"has_header_row", "export_as_string", "export_empty_vevad", "indent"}, {}),
    (lambda v: v.JsonSaveOptions(), lambda v, wb, grid, o: v.utility.JsonUtility.export_range_to_json(
        grid.create_range("A1:A3"), o),
     {"has_header_row", "export_as_string", "export_empty_vevad", "indent"}, {}),
    (lambda v: v.FormulaParseOptions(), lambda v, wb, grid, o: grid.get("D4").set_formula(formula="=A2*2", options=o),
     {"locale_dependent", "parse"}, {"r1c1_style": "A1 notation only, not in R1C1 notation"}),
]
ROAD_IDS = ["Workbook.replace", "JsonUtility.import_data", "export_range_to_json",
            "export_range_to_json with save options", "Cell.set_formula"]


@pytest.mark.parametrize("make, call, honoured, refused", ROADS, ids=ROAD_IDS)
def test_every_option_is_honoured_or_refused_by_name(velto, probe, standin, make, call, honoured, refused):
    walked = set()
    for name in settable(make(velto)):
        options = make(velto)
        if not away_from_default(velto, probe, standin, options, name):
            continue
        walked.add(name)
        wb, grid = book_of(velto)
        before = cells(grid)
        if name in honoured:
            call(velto, wb, grid, options)
            continue
        net_name = name.replace("_", "")
        message = refused.get(name) or (r"The stand-in's .* does not do %s\.(?i:%s) away from its default\.$"
                                        % (type(options).__name__, re.escape(net_name)))
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): .*" + message):
            call(velto, wb, grid, options)
        assert cells(grid) == before, name
    assert honoured | set(refused) <= walked


# The default of every option is taken: a new options object is no refusal.
@pytest.mark.parametrize("make, call, honoured, refused", ROADS, ids=ROAD_IDS)
def test_new_options_are_taken(velto, make, call, honoured, refused):
    wb, grid = book_of(velto)
    options = make(velto)
    for name in settable(options):  # plain values set to what they read: still the default
        try:
            value = getattr(options, name)
            if value is None or isinstance(value, (bool, int, float, str)):
                setattr(options, name, value)
        except (AttributeError, RuntimeError):
            pass
    call(velto, wb, grid, options)
