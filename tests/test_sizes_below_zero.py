"""A shape's size and scale below 0, in every unit and on every kind of
shape a sheet holds: refused however little below 0 it is, with nothing
changed, as a size in pixels below 0 is; 0 is taken."""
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
