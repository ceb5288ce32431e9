"""What a fresh object reads before anything is set: a member of each
enumeration, the defaults a spreadsheet starts with, and a value type that
reads back what was set."""
import datetime
import importlib

import pytest

from veltogen.model import ClassType, EnumType

PREFIX = "Zorvex.Velto."


def python_class(t):
    return getattr(importlib.import_module(t.module.name), t.name)


def blank(value):
    """A value no spreadsheet stamps on an object it makes: the NUL character
    or the first day of the calendar."""
    if isinstance(value, datetime.datetime):
        return value.replace(tzinfo=None) == datetime.datetime.min
    return value == "\x00"


def blank_when_constructed(t, m):
    """Whether the property still reads blank on an object its constructor
    made, which sets what the bare object of the walk lacks."""
    try:
        return blank(getattr(python_class(t)(), m.python))
    except (TypeError, RuntimeError):  # no constructor without arguments
        return True


def stamped_as_a_spreadsheet(t):
    """The types of the modelled families (api/modelled.tab), and the
    settings every workbook holds."""
    return t.modelled or t.name == "WorkbookSettings"


# Where a new object of a family has nothing to stamp: a signature's time
# is what it is made with, a pivot table is never refreshed (none is laid
# out), and a PDF is dated only as a script asks.
STAMPS_NONE = {("DigitalSignature", "SignTime"), ("PivotTable", "RefreshDate"), ("PdfSaveOptions", "CreatedTime")}


def test_every_property_of_a_fresh_object_of_every_type_reads_a_value_of_its_kind(api, probe, standin):
    """No property of a new object reads a number its enumeration has no
    member for; each enumeration property reads one of its members; none of
    the modelled families reads a blank character or date where a
    spreadsheet stamps one."""
    wrong, read = [], 0
    for t in api.types:
        if not isinstance(t, ClassType) or not t.properties or t.kind == "static class":
            continue
        obj = probe.wrap(standin.new_object(t.net_name), python_class(t))
        for m in t.properties:
            if m.pending:
                continue
            try:
                value = getattr(obj, m.python)
            except ValueError as error:
                wrong.append((t.name, m.name, str(error)))
                continue
            except RuntimeError:
                continue  # refused: an engine object with nothing behind it
            read += 1
            if isinstance(m.result, EnumType) and not isinstance(value, python_class(m.result)):
                wrong.append((t.name, m.name, repr(value)))
            stamped = stamped_as_a_spreadsheet(t) and (t.name, m.name) not in STAMPS_NONE
            if stamped and blank(value) and blank_when_constructed(t, m):
                wrong.append((t.name, m.name, repr(value)))
    assert wrong == []
    assert read > 2500


@pytest.fixture
def sheet(velto):
    return velto.Workbook().worksheets[0]


def fresh_validation(velto, sheet):
    validations = sheet.validations
    return validations[validations.add(velto.CellArea.create_cell_area(0, 0, 1, 1))]


def fresh_rule(velto, sheet, kind):
    formats = sheet.conditional_formattings
    conditions = formats[formats.add()]
    conditions.add_area(velto.CellArea.create_cell_area(0, 0, 1, 1))
    return conditions[conditions.add_condition(kind)]


# A property the engine does not show (the separators of number formats)
# takes no value but the one it starts at.
REFUSED = object()

# (what, the fresh object, property, what it reads, a value set later or REFUSED)
DEFAULTS = [
    ("sheet zoom", lambda v, s: v.Workbook().worksheets[0], "zoom", 100, 50),
    ("gridlines", lambda v, s: v.Workbook().worksheets.add("More"), "is_gridlines_visible", True, False),
    ("validation error alert", fresh_validation, "show_error", True, False),
    ("validation blanks", fresh_validation, "ignore_blank", True, False),
    ("validation list arrow", fresh_validation, "in_cell_drop_down", True, False),
    ("top ten", lambda v, s: v.Top10(), "rank", 10, 3),
    ("top ten of a rule", lambda v, s: fresh_rule(v, s, v.FormatConditionType.TOP10).top10, "rank", 10, 5),
    ("data bar values", lambda v, s: fresh_rule(v, s, v.FormatConditionType.DATA_BAR).data_bar, "show_value",
     True, False),
    ("decimal separator", lambda v, s: v.Workbook().settings, "number_decimal_separator", ".", REFUSED),
    ("group separator", lambda v, s: v.Workbook().settings, "number_group_separator", ",", REFUSED),
    ("cell text check", lambda v, s: v.Workbook().settings, "check_excel_restriction", True, False),
]


@pytest.mark.parametrize("make, name, initial, later", [case[1:] for case in DEFAULTS],
                         ids=[case[0] for case in DEFAULTS])
def test_a_fresh_object_starts_at_a_spreadsheets_default_until_set(velto, sheet, make, name, initial, later):
    obj = make(velto, sheet)
    assert getattr(obj, name) == initial
    if later is REFUSED:
        with pytest.raises(RuntimeError, match="NotSupportedException.*away from its default"):
            setattr(obj, name, "\x01")
        assert getattr(obj, name) == initial
        return
    setattr(obj, name, later)
    assert getattr(obj, name) == later and getattr(make(velto, sheet), name) == initial


# Enumerations with no member 0, on the objects a script makes first.
ALIGNMENTS = [
    ("style", lambda v, s: s.vevad.get("A1").get_style(), ("horizontal_alignment", "vertical_alignment")),
    ("shape", lambda v, s: s.shapes.add_rectangle(1, 0, 1, 0, 50, 50), ("text_horizontal_alignment",
                                                                          "text_vertical_alignment")),
    ("comment", lambda v, s: s.comments[s.comments.add("B2")], ("text_horizontal_alignment",
                                                                 "text_vertical_alignment")),
]


@pytest.mark.parametrize("make, names", [case[1:] for case in ALIGNMENTS], ids=[case[0] for case in ALIGNMENTS])
def test_an_alignment_never_set_reads_a_member_and_then_what_was_set(velto, sheet, make, names):
    obj = make(velto, sheet)
    for name in names:
        assert isinstance(getattr(obj, name), velto.TextAlignmentType), name
        setattr(obj, name, velto.TextAlignmentType.CENTER)
        assert getattr(obj, name) is velto.TextAlignmentType.CENTER


@pytest.mark.parametrize("options", ["HtmlSaveOptions", "JsonSaveOptions", "XmlSaveOptions"])
def test_a_cell_area_set_on_options_reads_back_as_a_copy(velto, options):
    o = getattr(velto, options)()
    area = velto.CellArea.create_cell_area(1, 2, 3, 4)
    o.export_area = area
    got = o.export_area
    assert (got.start_row, got.start_column, got.end_row, got.end_column) == (1, 2, 3, 4)
    # A value type: the box set and the box read are copies of what is kept.
    area.start_row, got.end_row = 7, 9
    assert (o.export_area.start_row, o.export_area.end_row) == (1, 3)
    with pytest.raises(TypeError):
        o.export_area = None


def test_rules_take_their_priorities_in_the_order_they_are_added_on_their_sheet(velto, sheet):
    formats = sheet.conditional_formattings
    first, second = formats[formats.add()], formats[formats.add()]
    kind = velto.FormatConditionType
    first.add_condition(kind.TOP10)
    second.add_condition(kind.DATA_BAR)
    first.add_condition(kind.CELL_VALUE, velto.OperatorType.BETWEEN, "=1", "=5")
    assert ([r.priority for r in first], [r.priority for r in second]) == ([1, 3], [2])
    first[0].priority = 7  # what is set stays
    assert first[0].priority == 7
    other = velto.Workbook().worksheets[0].conditional_formattings
    assert other[other.add()].add_condition(kind.TOP10) == 0 and other[0][0].priority == 1


def test_a_fresh_cells_style_carries_the_workbooks_default_font(velto):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    font = grid.get("C3").get_style().font
    assert (font.name, font.size) == (book.default_style.font.name, 11)
    book.default_style.font.size = 14
    assert grid.get_cell_style(5, 5).font.size == 14
    styled = grid.get("A1")
    style = styled.get_style()
    style.font.size = 9
    styled.set_style(style)
    assert (styled.get_style().font.size, grid.get("B1").get_style().font.size) == (9, 14)


MM = 1 / 25.4
# (paper, width and height in inches)
PAPERS = [
    ("PAPER_LETTER", 8.5, 11.0),
    ("PAPER_LEGAL", 8.5, 14.0),
    ("PAPER_A4", 210 * MM, 297 * MM),
    ("PAPER_A3", 297 * MM, 420 * MM),
    ("PAPER_ENVELOPE_DL", 110 * MM, 220 * MM),
    ("PAPER_LEDGER", 17.0, 11.0),
]


@pytest.mark.parametrize("paper, width, height", PAPERS, ids=[case[0] for case in PAPERS])
def test_a_paper_size_gives_its_dimensions_in_inches(sheet, velto, paper, width, height):
    setup = sheet.page_setup
    setup.paper_size = getattr(velto.PaperSizeType, paper)
    assert (setup.paper_width, setup.paper_height) == (pytest.approx(width), pytest.approx(height))


def test_a_custom_paper_keeps_its_own_dimensions_until_a_standard_size_is_set(sheet, velto):
    setup = sheet.page_setup
    # A fresh sheet prints letter portrait, and its page setup says so.
    assert (setup.paper_size, setup.orientation) == (velto.PaperSizeType.PAPER_LETTER, velto.PageOrientationType.PORTRAIT)
    assert (setup.paper_width, setup.paper_height) == (8.5, 11.0)
    setup.custom_paper_size(5.0, 7.5)
    assert (setup.paper_size, setup.paper_width, setup.paper_height) == (velto.PaperSizeType.CUSTOM, 5.0, 7.5)
    setup.paper_size = velto.PaperSizeType.PAPER_A5
    assert (setup.paper_width, setup.paper_height) == (pytest.approx(148 * MM), pytest.approx(210 * MM))
    setup.paper_size = velto.PaperSizeType.PAPER_B3  # a size whose dimensions the stand-in does not know
    with pytest.raises(RuntimeError, match="NotSupportedException.*no dimensions of this paper size"):
        setup.paper_width

