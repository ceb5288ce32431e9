"""A size below 0, in every unit: a shape's size and scale on every kind of
shape a sheet holds, a note's box, a slicer, a workbook's window and a
page's margins, refused however little below 0 it is, with nothing
changed, as a size in whole units below 0 is; 0 is taken. A place may be
below 0. A value kept once and read in several units is a finite number
each of them holds: NaN, infinity and what any unit could not hold as it
reads it, or take back as it read it, are refused in every unit, and the
widest each holds is taken, every unit taking back what it reads of it."""
import io
import math
import re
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


# ---- a size is a finite number that every unit reads back ----------------------------------------
# The window's place is one value in three units, as its size is.
PLACES = {"window_left": "WorkbookSettings.WindowLeft", "window_left_inch": "WorkbookSettings.WindowLeftInch",
          "window_left_cm": "WorkbookSettings.WindowLeftCM", "window_top": "WorkbookSettings.WindowTop",
          "window_top_inch": "WorkbookSettings.WindowTopInch", "window_top_cm": "WorkbookSettings.WindowTopCM"}
NAMES = {family: dict(names, **(PLACES if family == "window" else {})) for family, (_, names) in SIZES.items()}


# A shape no sheet holds keeps its place and size as any 32 bits of pixels,
# below 0 too (on a sheet, the sheet's span bounds them before any unit).
def _shape(velto, book):
    shapes = book.worksheets[0].shapes
    shape = shapes.add_rectangle(0, 0, 0, 0, 20, 30)
    shapes.remove_a_shape(shape)
    return shape


SHAPE_UNITS = {"width": ("pt", "inch", "cm"), "height": ("pt", "inch", "cm"), "left": ("inch", "cm"),
               "top": ("inch", "cm")}
PIXELS_PER = {"pt": 96 / 72, "inch": 96, "cm": 96 / 2.54}
NAMES["shape"] = {name: "Shape." + name.title().replace("_", "").replace("Cm", "CM")
                  for base, units in SHAPE_UNITS.items() for name in [base] + [base + "_" + u for u in units]}
MAKERS = dict({family: make for family, (make, _) in SIZES.items()}, shape=_shape)


def _margin(name):
    return {name: 1, name + "_inch": 2.54}


# Each value kept once, its family, and every unit it is read in with how
# many of the kept value's units one of that unit is (the kept one's is 1).
VALUES = {
    "note width": ("note", {"width": 1, "width_inch": 96, "width_cm": 96 / 2.54}),
    "note height": ("note", {"height": 1, "height_inch": 96, "height_cm": 96 / 2.54}),
    "slicer width": ("slicer", {"width": 1, "width_pixel": 0.75}),
    "slicer height": ("slicer", {"height": 1, "height_pixel": 0.75}),
    "slicer column width": ("slicer", {"column_width": 1, "column_width_pixel": 0.75}),
    "slicer row height": ("slicer", {"row_height": 1, "row_height_pixel": 0.75}),
    "window width": ("window", {"window_width": 1, "window_width_inch": 72, "window_width_cm": 72 / 2.54}),
    "window height": ("window", {"window_height": 1, "window_height_inch": 72, "window_height_cm": 72 / 2.54}),
    "window left": ("window", {"window_left": 1, "window_left_inch": 72, "window_left_cm": 72 / 2.54}),
    "window top": ("window", {"window_top": 1, "window_top_inch": 72, "window_top_cm": 72 / 2.54}),
    **{name.replace("_", " "): ("page", _margin(name)) for name in (
        "left_margin", "right_margin", "top_margin", "bottom_margin", "header_margin", "footer_margin")},
    **{"shape " + base: ("shape", dict({base: 1}, **{base + "_" + u: PIXELS_PER[u] for u in units}))
       for base, units in SHAPE_UNITS.items()},
}
TAKEN_BELOW_0 = {"window left", "window top"} | {"shape " + base for base in SHAPE_UNITS}
VALUE_UNITS = [(value, unit) for value, (_, scales) in VALUES.items() for unit in scales]
INT32_MIN, INT32_MAX = -2**31, 2**31 - 1


def _nearest(value):
    return int(math.copysign(math.floor(abs(value) + 0.5), value))  # halves away from 0


def _holds(value, whole):
    return math.isfinite(value) and (not whole or INT32_MIN <= _nearest(value) <= INT32_MAX)


def _readings(scales, whole, kept):
    """What every unit reads of `kept` in the kept value's unit: an int unit
    holds 32 bits once rounded, a float one a finite number, and the kept
    value rounds first where it is whole. None where any cannot hold it."""
    kept_unit = next(u for u, scale in scales.items() if scale == 1)
    if not _holds(kept, whole[kept_unit]):
        return None
    kept = _nearest(kept) if whole[kept_unit] else kept
    read = {u: kept / scale for u, scale in scales.items()}
    if not all(_holds(read[u], whole[u]) for u in scales):
        return None
    return {u: _nearest(v) if whole[u] else v for u, v in read.items()}


def _read_in(scales, whole, unit, value):
    """What every unit reads once `value` is set in `unit`; None where any
    cannot hold it, or where a unit's reading, set back in that unit, would
    give a value one of them cannot."""
    read = _readings(scales, whole, value * scales[unit])
    if read is None or any(_readings(scales, whole, read[u] * scales[u]) is None for u in scales):
        return None
    return read


def _as_double(bits):
    return struct.unpack("<d", struct.pack("<q", bits))[0]


def _bits(value):
    return struct.unpack("<q", struct.pack("<d", value))[0]


def _widest(scales, whole, unit, side=1):
    """The widest value every unit holds set in `unit` on the side of 0 that
    `side` says: bisected over the ints, or over the floats in the order of
    their bits."""
    as_value = (lambda step: side * step) if whole[unit] else (lambda bits: side * _as_double(bits))
    low, high = 0, (-INT32_MIN + 1 if side < 0 else INT32_MAX + 1) if whole[unit] else _bits(math.inf)
    while high - low > 1:
        middle = (low + high) // 2
        low, high = (middle, high) if _read_in(scales, whole, unit, as_value(middle)) else (low, middle)
    return as_value(low)


def _value_in_units(velto, book, value, unit):
    family, scales = VALUES[value]
    names = NAMES[family]
    owner = MAKERS[family](velto, book)
    before = read_all(owner, names)
    return owner, names, scales, {u: type(before[u]) is int for u in scales}, before


def _refusal(names, unit, shown, why):
    return r"ArgumentOutOfRangeException\): The size %s %s is %s\. \(Parameter 'value'\)$" % (
        re.escape(names[unit]), shown, why)


@pytest.mark.parametrize("given, shown", [(math.nan, "NaN"), (math.inf, "Infinity"), (-math.inf, "-Infinity"),
                                          (1e308, "1E+308")], ids=["NaN", "infinity", "-infinity", "1e308"])
@pytest.mark.parametrize("value, unit", VALUE_UNITS, ids=["%s: %s" % case for case in VALUE_UNITS])
def test_a_value_no_unit_of_it_holds_is_refused_and_one_they_all_hold_reads_back(velto, book, value, unit,
                                                                                   given, shown):
    owner, names, scales, whole, before = _value_in_units(velto, book, value, unit)
    below_0 = given < 0 and value not in TAKEN_BELOW_0
    read = None if math.isnan(given) or below_0 else _read_in(scales, whole, unit, given)
    if whole[unit] or read is None:
        why = "not a number" if math.isnan(given) else "below 0" if below_0 else "out of range"
        refused = pytest.raises(TypeError) if whole[unit] else (  # a whole unit takes no float
            pytest.raises(RuntimeError, match=_refusal(names, unit, re.escape(shown), why)))
        with refused:
            setattr(owner, unit, given)
        assert read_all(owner, names) == before
    else:
        setattr(owner, unit, given)
        assert read_all(owner, scales) == pytest.approx(read, rel=1e-15)


def _next_out(value, whole):
    """The value after `value` away from 0: the next int, or the next double
    through its bits (math.nextafter, which 3.8 lacks), infinity after the
    largest."""
    if whole:
        return value + (1 if value > 0 else -1)
    return _as_double(_bits(value) + 1)  # a double's bits count up away from 0 on either side of it


def _next_in(value, whole):
    """The value before `value`, toward 0."""
    return value - (1 if value > 0 else -1) if whole else _as_double(_bits(value) - 1)


# The widest value each unit takes on each side of 0 it takes, and the one
# before it, set in the unit: every unit reads it, and each reading, set back
# in its own unit, is taken and reads there as it did, the other units
# reading the same value (a whole pixel set back rounds the points it came
# from, a reading in centimetres may give the points back a double apart);
# the next value out is refused with nothing changed.
WIDEST = [(value, unit, side) for value, unit in VALUE_UNITS for side in ((1, -1) if value in TAKEN_BELOW_0 else (1,))]


@pytest.mark.parametrize("value, unit, side", WIDEST,
                         ids=["%s: %s%s" % (value, unit, " below 0" if side < 0 else "") for value, unit, side in WIDEST])
def test_the_widest_value_every_unit_holds_is_taken_and_the_next_refused(velto, book, value, unit, side):
    owner, names, scales, whole, before = _value_in_units(velto, book, value, unit)
    widest = _widest(scales, whole, unit, side)
    past = _next_out(widest, whole[unit])
    if whole[unit]:
        with pytest.raises(OverflowError):
            setattr(owner, unit, past)
    else:
        shown = "-?Infinity" if math.isinf(past) else ".+"
        with pytest.raises(RuntimeError, match=_refusal(names, unit, shown, "out of range")):
            setattr(owner, unit, past)
    assert read_all(owner, names) == before
    for given in (widest, _next_in(widest, whole[unit])):
        setattr(owner, unit, given)
        read = read_all(owner, scales)
        assert read == pytest.approx(_read_in(scales, whole, unit, given), rel=1e-15)
        for each in scales:
            setattr(owner, each, read[each])
            again = read_all(owner, scales)
            assert again[each] == read[each], "%s set back as %r" % (each, read[each])
            assert again == pytest.approx(_read_in(scales, whole, each, read[each]), rel=1e-15)
