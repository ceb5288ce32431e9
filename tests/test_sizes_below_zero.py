"""A size below 0, in every unit: a shape's size and scale on every kind of
shape a sheet holds, a note's box, a slicer, a workbook's window and a
page's margins, refused however little below 0 it is, with nothing
changed, as a size in whole units below 0 is; 0 is taken. A place may be
below 0."""
import io
import struct

import pytest


def _png(width, height):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + header + b"\0\0\0\0"


def _group(sheet):
    shapes = sheet.shapes
    return shapes.group([shapes.add_line(3, 0, 3, 0, 10, 10), shapes.add_arc(5, 0, 5, 0, 10, 10)])


KINDS = {
    "rectangle": lambda v, s: s.shapes.add_rectangle(1, 5, 1, 7, 20, 60),
    "chart's shape": lambda v, s: s.charts[s.charts.add(v.charts.ChartType.LINE, 1, 1, 6, 6)].chart_object,
    "group": lambda v, s: _group(s),
    "picture": lambda v, s: s.pictures[s.pictures.add(10, 0, io.BytesIO(_png(10, 11)))],
}

# Each rounds to no pixel at all, where the refusal of one pixel below 0
# must not be lost to the rounding.
BELOW_ZERO = {
    "width in points": ("width_pt", -0.3, "WidthPt -0.3", "columns"),
    "height in points": ("height_pt", -0.1, "HeightPt -0.1", "rows"),
    "width in inches": ("width_inch", -0.005, "WidthInch -0.005", "columns"),
    "height in inches": ("height_inch", -0.005, "HeightInch -0.005", "rows"),
    "width in centimetres": ("width_cm", -0.01, "WidthCM -0.01", "columns"),
    "height in centimetres": ("height_cm", -0.01, "HeightCM -0.01", "rows"),
    "width scale": ("width_scale", -50, "WidthScale -50", "columns"),
    "height scale": ("height_scale", -100, "HeightScale -100", "rows"),
    "the lowest width scale": ("width_scale", -2**31, "WidthScale -2147483648", "columns"),
}


def state_of(shape):
    return (shape.x, shape.y, shape.upper_left_row, shape.upper_left_column, shape.top, shape.left,
            shape.width, shape.height, shape.width_scale, shape.height_scale)


@pytest.mark.parametrize("kind", list(KINDS.values()), ids=list(KINDS))
@pytest.mark.parametrize("name, value, named, lines", list(BELOW_ZERO.values()), ids=list(BELOW_ZERO))
def test_a_size_or_scale_below_0_is_refused_and_0_is_taken(velto, sheet, kind, name, value, named, lines):
    shape = kind(velto, sheet)
    before = state_of(shape)
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's %s would take it off the "
                                           r"sheet, whose %s span 0 to \d+ pixels\. \(Parameter 'value'\)$"
                                           % (named, lines)):
        setattr(shape, name, type(value)(value))
    assert state_of(shape) == before
    setattr(shape, name, type(value)(0))
    assert getattr(shape, name) == 0


# A shape no sheet holds keeps a size below 0, as it keeps one in pixels:
# at least a pixel below 0 however little below 0 it was given, never no
# size, so it comes onto a sheet by no road.
def _member(sheet, name, value):
    shapes = sheet.shapes
    line, arc = shapes.add_line(0, 0, 0, 0, 1, 1), shapes.add_arc(0, 0, 3, 0, 1, 1)
    group = shapes.group([line, arc])
    setattr(arc, name, value)
    return lambda: shapes.ungroup(group)


def _removed(sheet, name, value):
    removed = sheet.shapes.add_rectangle(0, 0, 0, 0, 20, 30)
    sheet.shapes.remove_a_shape(removed)
    setattr(removed, name, value)
    return lambda: sheet.shapes.append(removed)


@pytest.mark.parametrize("off_the_sheet", [_member, _removed], ids=["a group's member ungrouped", "a removed shape put back"])
@pytest.mark.parametrize("name, value, size", [
    ("width_pt", -0.3, "Width -1"),
    ("height_inch", -0.005, "Height -1"),
    ("width_cm", -0.01, "Width -1"),
    ("width_scale", -50, "WidthScale -50"),
    ("height_scale", -100, "HeightScale -100"),
], ids=["points", "inches", "centimetres", "width scale", "height scale"])
def test_a_size_a_little_below_0_off_the_sheet_comes_onto_none(sheet, off_the_sheet, name, value, size):
    onto_the_sheet = off_the_sheet(sheet, name, value)
    before = sheet.shapes[:]
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The shape's %s would take it off" % size):
        onto_the_sheet()
    assert sheet.shapes[:] == before


# ---- the sizes kept in one unit and read in others ---------------------------------------------
def _note(velto, book):
    note = book.worksheets[0].comments[book.worksheets[0].comments.add(1, 2)]
    note.width, note.height = 120, 80
    return note


def _slicer(velto, book):
    sheet = book.worksheets[0]
    for row, (name, size) in enumerate([("Name", "Size"), ("a", 1), ("b", 2)]):
        sheet.vevad.get(row, 0).put_value(name)
        sheet.vevad.get(row, 1).put_value(size)
    slicer = sheet.slicers[sheet.slicers.add(sheet.list_objects[sheet.list_objects.add(0, 0, 2, 1, True)], 0, "H1")]
    slicer.width, slicer.height, slicer.column_width, slicer.row_height = 144.0, 180.0, 72.0, 19.5
    return slicer


def _window(velto, book):
    settings = book.settings
    settings.window_width, settings.window_height = 600.0, 400.0
    return settings


def _page(velto, book):
    return book.worksheets[0].page_setup  # margins of their own by default


# Each family's sizes in every unit it reads them in, with the name a
# refusal gives: a view in one unit that rounds or scales a tiny value to
# no size at all must still refuse it.
SIZES = {
    "note": (_note, {"width": "Comment.Width", "width_inch": "Comment.WidthInch", "width_cm": "Comment.WidthCM",
                     "height": "Comment.Height", "height_inch": "Comment.HeightInch",
                     "height_cm": "Comment.HeightCM"}),
    "slicer": (_slicer, {"width": "Slicer.Width", "width_pixel": "Slicer.WidthPixel", "height": "Slicer.Height",
                         "height_pixel": "Slicer.HeightPixel", "column_width": "Slicer.ColumnWidth",
                         "column_width_pixel": "Slicer.ColumnWidthPixel", "row_height": "Slicer.RowHeight",
                         "row_height_pixel": "Slicer.RowHeightPixel"}),
    "window": (_window, {"window_width": "WorkbookSettings.WindowWidth",
                         "window_width_inch": "WorkbookSettings.WindowWidthInch",
                         "window_width_cm": "WorkbookSettings.WindowWidthCM",
                         "window_height": "WorkbookSettings.WindowHeight",
                         "window_height_inch": "WorkbookSettings.WindowHeightInch",
                         "window_height_cm": "WorkbookSettings.WindowHeightCM"}),
    "page": (_page, {name + suffix: "PageSetup." + name.title().replace("_", "") + suffix.title().replace("_", "")
                     for name in ("left_margin", "right_margin", "top_margin", "bottom_margin", "header_margin",
                                  "footer_margin") for suffix in ("", "_inch")}),
}
UNITS = [(family, name) for family, (_, names) in SIZES.items() for name in names]


def read_all(owner, names):
    return {name: getattr(owner, name) for name in names}


@pytest.mark.parametrize("family, name", UNITS, ids=["%s %s" % unit for unit in UNITS])
def test_a_size_a_little_below_0_is_refused_in_every_unit_and_0_is_taken(velto, book, family, name):
    make, names = SIZES[family]
    owner = make(velto, book)
    before = read_all(owner, names)
    tiny = -1 if type(before[name]) is int else -0.001
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The size %s %s is below 0\. "
                                           r"\(Parameter 'value'\)$" % (names[name], tiny)):
        setattr(owner, name, tiny)
    assert read_all(owner, names) == before
    setattr(owner, name, type(tiny)(0))
    assert getattr(owner, name) == 0


def test_a_size_no_whole_unit_holds_is_refused_as_one_below_0_is(velto, book):
    note = _note(velto, book)
    before = read_all(note, SIZES["note"][1])
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The size Comment\.WidthInch 1E\+300 is "
                                           r"out of range\. \(Parameter 'value'\)$"):
        note.width_inch = 1e300
    assert read_all(note, SIZES["note"][1]) == before


# A window's place on the screen may be left of or above the first one's
# edge: it takes a value below 0 in every unit, and each unit reads it.
@pytest.mark.parametrize("name, given, points", [
    ("window_left", -36.0, -36.0), ("window_left_inch", -0.5, -36.0), ("window_left_cm", -1.27, -36.0),
    ("window_top", -72.0, -72.0), ("window_top_inch", -1.0, -72.0), ("window_top_cm", -2.54, -72.0),
])
def test_a_window_place_below_0_is_taken_in_every_unit(book, name, given, points):
    settings = book.settings
    setattr(settings, name, given)
    place = "_".join(name.split("_")[:2])
    assert (getattr(settings, place), getattr(settings, place + "_inch"), getattr(settings, place + "_cm")) == (
        pytest.approx(points), pytest.approx(points / 72), pytest.approx(points / 72 * 2.54))
