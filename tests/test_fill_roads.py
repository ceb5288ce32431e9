"""The fill and line formats as a user meets them, against the stand-in:
every property of each value kind set and read back, the refusals, the
overload groups, the gradient stops, chained validity and the OLE colour
helper, with the .NET handles and Python references left as they were."""
import gc
import sys

import pytest
from support.handles import HandleCount
from support.refused import through_refusal

DRAWING = "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing."
FILL_FORMAT = DRAWING + "WrpCs_FillForm_09C21157."
GRADIENT_FILL = DRAWING + "WrpCs_Gradient_F4E95B59."
STOPS = DRAWING + "WrpCs_Gradient_A5009B1F."
PIC_OPTION = DRAWING + "WrpCs_PicForma_FF4BDBF9."
HELPER = DRAWING + "WrpCs_ColorHel_EE6B5585."


@pytest.fixture(scope="module")
def drawing(velto):
    import zorvex.velto.drawing

    return zorvex.velto.drawing


@pytest.fixture(scope="module")
def charts(velto):
    import zorvex.velto.charts

    return zorvex.velto.charts


@pytest.fixture(scope="module")
def Color():
    import zorvex.pycanvas

    return zorvex.pycanvas.Color


@pytest.fixture
def make(velto, drawing, probe, standin):
    """A wrapper of a new stand-in object of a drawing (or root) type, as a
    property of a shape or chart element would return it."""
    def make(name):
        module, net = (velto, "Zorvex.Velto.") if name in ("VevadColor", "ThemeColor") else \
            (drawing, "Zorvex.Velto.Drawing.")
        return probe.wrap(standin.new_object(net + name), getattr(module, name))
    return make


@pytest.fixture
def handles_kept(standin):
    """Checks, after the test, that every handle the test made is released."""
    before = HandleCount(standin)
    yield
    gc.collect()
    assert before.made == 0


def entry_points(standin, prefix=DRAWING):
    return [(m.rsplit(".", 1)[1], args) for m, args in standin.call_log() if m.startswith(prefix)]


# ---- every property of each kind --------------------------------------------------------------
# type, property, value (a callable makes it), what reads back (None: the value itself)
ROUND_TRIPS = [
    ("FillFormat", "type", lambda d, c: d.FillType.SOLID, None),
    ("FillFormat", "fill_type", lambda d, c: d.FillType.GROUP, None),
    ("FillFormat", "transparency", 0.5, None),
    ("FillFormat", "set_type", lambda d, c: d.FormatSetType.IS_TEXTURE_SET, None),
    ("FillFormat", "texture", lambda d, c: d.TextureType.OAK, None),
    ("FillFormat", "pattern", lambda d, c: d.FillPattern.GRAY25, None),
    ("FillFormat", "picture_format_type", lambda d, c: d.FillPictureType.STACK_AND_SCALE, None),
    ("FillFormat", "scale", 2.5, None),
    ("FillFormat", "image_data", b"\x00\x01\xff", bytearray(b"\x00\x01\xff")),
    ("FillFormat", "image_data", None, None),
    ("SolidFill", "color", "Color", None),
    ("SolidFill", "vevad_color", "VevadColor", None),
    ("SolidFill", "transparency", 0.25, None),
    ("GradientFill", "angle", 0.1, 0.10000000149011612),
    ("GradientFill", "angle", -45.0, None),
    ("GradientStop", "position", 0.75, None),
    ("GradientStop", "transparency", 1.0, None),
    ("PatternFill", "pattern", lambda d, c: d.FillPattern.UNKNOWN, None),
    ("PatternFill", "background_color", "Color", None),
    ("PatternFill", "background_vevad_color", None, None),
    ("PatternFill", "foreground_color", "Color", None),
    ("PatternFill", "foreground_vevad_color", "VevadColor", None),
    ("PatternFill", "fore_transparency", 0.125, None),
    ("PatternFill", "back_transparency", 0.875, None),
    ("TextureFill", "type", lambda d, c: d.TextureType.WOVEN_MAT, None),
    ("TextureFill", "image_data", bytearray(b"img"), None),
    ("TextureFill", "is_tiling", True, None),
    ("TextureFill", "pic_format_option", "PicFormatOption", None),
    ("TextureFill", "tile_pic_option", "TilePicOption", None),
    ("TextureFill", "tile_pic_option", None, None),
    ("TextureFill", "picture_format_type", lambda d, c: d.FillPictureType.STACK, None),
    ("TextureFill", "scale", 0.5, None),
    ("TextureFill", "transparency", 0.5, None),
    ("PicFormatOption", "type", lambda d, c: d.FillPictureType.STRETCH, None),
    ("PicFormatOption", "scale", 1.5, None),
    ("PicFormatOption", "left", -0.25, None),
    ("PicFormatOption", "bottom", 0.75, None),
    ("TilePicOption", "offset_x", 3.0, None),
    ("TilePicOption", "scale_y", 0.5, None),
    ("TilePicOption", "mirror_type", lambda d, c: d.MirrorType.HORIZONAL, None),
    ("TilePicOption", "alignment_type", lambda d, c: d.RectangleAlignmentType.TOP_LEFT, None),
    ("LineFormat", "compound_type", lambda d, c: d.MsoLineStyle.THIN_THICK, None),
    ("LineFormat", "dash_style", lambda d, c: d.MsoLineDashStyle.CUSTOM, None),
    ("LineFormat", "cap_type", lambda d, c: d.LineCapType.NONE, None),
    ("LineFormat", "join_type", lambda d, c: d.LineJoinType.MITER, None),
    ("LineFormat", "end_arrowhead_style", lambda d, c: d.MsoArrowheadStyle.ARROW_OPEN, None),
    ("LineFormat", "begin_arrowhead_width", lambda d, c: d.MsoArrowheadWidth.WIDE, None),
    ("LineFormat", "end_arrowhead_length", lambda d, c: d.MsoArrowheadLength.LONG, None),
    ("LineFormat", "weight", 2.0, None),
    ("LineFormat", "pattern", lambda d, c: d.FillPattern.SOLID, None),
    ("Area", "background_color", "Color", None),
    ("Area", "formatting", lambda d, c: c.FormattingType.CUSTOM, None),
    ("Area", "invert_if_negative", True, None),
    ("Area", "transparency", 0.3, None),
    ("Line", "dash_type", lambda d, c: d.MsoLineDashStyle.ROUND_DOT, None),
    ("Line", "begin_type", lambda d, c: d.MsoArrowheadStyle.ARROW, None),
    ("Line", "end_arrow_width", lambda d, c: d.MsoArrowheadWidth.NARROW, None),
    ("Line", "theme_color", "ThemeColor", None),
    ("Line", "color", "Color", None),
    ("Line", "style", lambda d, c: d.LineType.DARK_GRAY, None),
    ("Line", "weight", lambda d, c: d.WeightType.HAIR_LINE, None),
    ("Line", "weight_px", 1.5, None),
    ("Line", "formatting_type", lambda d, c: c.ChartLineFormattingType.GRADIENT, None),
    ("Line", "is_visible", False, None),
    ("MsoFillFormat", "fore_color", "Color", None),
    ("MsoFillFormat", "transparency", 0.5, None),
    ("MsoFillFormat", "image_data", memoryview(b"xy"), bytearray(b"xy")),
    ("MsoFillFormat", "is_visible", True, None),
    ("MsoFillFormatHelper", "fore_color_transparency", 0.5, None),
    ("MsoFillFormatHelper", "back_color", "Color", None),
    ("MsoLineFormat", "style", lambda d, c: d.MsoLineStyle.THICK_THIN, None),
    ("MsoLineFormat", "back_color", "Color", None),
    ("MsoLineFormatHelper", "dash_style", lambda d, c: d.MsoLineDashStyle.DASH, None),
    ("MsoLineFormatHelper", "weight", 0.75, None),
]


@pytest.mark.parametrize("type_name, prop, value, expected", ROUND_TRIPS,
                         ids=["%s.%s-%d" % (r[0], r[1], n) for n, r in enumerate(ROUND_TRIPS)])
def test_property_keeps_what_was_set(drawing, charts, Color, make, handles_kept, type_name, prop, value, expected):
    if callable(value):
        value = value(drawing, charts)
    elif value == "Color":
        value = Color(0x80112233)
    elif isinstance(value, str):
        value = make(value)
    obj = make(type_name)
    setattr(obj, prop, value)
    got = getattr(obj, prop)
    want = value if expected is None else expected
    assert got == want and type(got) is type(want)
    if hasattr(want, "_zorvex_clr_host"):
        assert got is not value  # a new wrapper of the same .NET object on each read


def test_bytes_are_lent_for_the_call_and_copied_both_ways(make, standin, handles_kept):
    fill = make("FillFormat")
    data = bytearray(b"abc")
    standin.clear_log()
    fill.image_data = data
    data.extend(b"d")  # resizable again: the setter released its buffer view
    [(name, args)] = entry_points(standin)
    assert (name, args[1:]) == ("set_ImageData", ["b'616263'"])
    read = fill.image_data
    read[0] = 0
    assert fill.image_data == bytearray(b"abc")
    standin.raise_next(FILL_FORMAT + "set_ImageData", "System.Exception", "refused")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.Exception\): refused$"):
        fill.image_data = data
    data.extend(b"e")  # released on the failure path too
    assert fill.image_data == bytearray(b"abc")


# type, property, value, error, message; nothing reaches .NET
REFUSALS = [
    ("FillFormat", "transparency", 1, TypeError, "numeric argument expected, got 'int'"),
    ("FillFormat", "type", 2, TypeError, "can't build FillType value from 'int'"),
    ("FillFormat", "fill_type", True, TypeError, "can't build FillType value from 'bool'"),
    ("FillFormat", "image_data", "abc", TypeError, "can't build byte[] from 'str'"),
    ("FillFormat", "image_data", memoryview(b"abcd")[::2], BufferError, "buffer is not contiguous"),
    ("GradientFill", "angle", 1, TypeError, "numeric argument expected, got 'int'"),
    ("GradientFill", "angle", 1e39, OverflowError, "value '1e+39' is out of the SINGLE range"),
    ("GradientStopCollection", "capacity", 2 ** 31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("LineFormat", "cap_type", "LineJoinType.NONE", TypeError, "can't build LineCapType value from 'LineJoinType'"),
    ("LineFormat", "begin_arrowhead_length", "MsoArrowheadWidth.MEDIUM", TypeError,
     "can't build MsoArrowheadLength value from 'MsoArrowheadWidth'"),
    ("LineFormat", "weight", 2, TypeError, "numeric argument expected, got 'int'"),
    ("MsoLineFormat", "dash_style", "MsoLineStyle.SINGLE", TypeError,
     "can't build MsoLineDashStyle value from 'MsoLineStyle'"),
    ("MsoLineFormat", "is_visible", 1, TypeError, "can't build bool from 'int'"),
    ("SolidFill", "vevad_color", 5, TypeError, "can't build VevadColor value from 'int'"),
    ("Line", "theme_color", 5, TypeError, "can't build ThemeColor value from 'int'"),
    ("Line", "weight", -1, TypeError, "can't build WeightType value from 'int'"),
    ("Area", "formatting", "FillType.NONE", TypeError, "can't build FormattingType value from 'FillType'"),
    ("Area", "fill_format", None, AttributeError, None),
    ("MsoFillFormat", "texture", "TextureType.OAK", AttributeError, None),
]


@pytest.mark.parametrize("type_name, prop, value, error, message", REFUSALS,
                         ids=["%s.%s" % (r[0], r[1]) for r in REFUSALS])
def test_setter_refuses_before_calling(drawing, make, standin, handles_kept, type_name, prop, value, error, message):
    if isinstance(value, str) and "." in value:
        enum_name, member = value.split(".")
        value = getattr(getattr(drawing, enum_name), member)
    obj = make(type_name)
    standin.clear_log()
    with pytest.raises(error) as raised:
        setattr(obj, prop, value)
    if message is not None:
        assert str(raised.value) == message
    assert entry_points(standin) == []


def test_deleting_a_property_is_refused(make):
    fill = make("SolidFill")
    fill.transparency = 0.5
    with pytest.raises(TypeError, match="^the property 'transparency' of 'zorvex.velto.drawing.SolidFill' objects"):
        del fill.transparency
    assert fill.transparency == 0.5


# ---- overload groups --------------------------------------------------------------------------
@pytest.mark.parametrize("type_name, prefix", [("FillFormat", FILL_FORMAT), ("GradientFill", GRADIENT_FILL)])
def test_two_colour_gradient_tries_its_overloads_in_order(drawing, Color, make, standin, handles_kept,
                                                         type_name, prefix):
    fill = make(type_name)
    c1, c2 = Color(0xFF0000FF), Color(0xFF00FF00)
    vertical = drawing.GradientStyleType.VERTICAL
    calls = [
        ((c1, c2, vertical, 1), {}, "call_000_SetTwoColorGradient"),
        ((c1,), dict(color2=c2, style=vertical, variant=2), "call_000_SetTwoColorGradient"),
        ((c1, 0.5, c2, 0.25, vertical, 1), {}, "call_001_SetTwoColorGradient"),
        ((c1,), dict(transparency1=0.5, color2=c2, transparency2=0.25, style=vertical, variant=1),
         "call_001_SetTwoColorGradient"),
    ]
    refs = sys.getrefcount(c1)
    for args, kwargs, entry in calls:
        standin.clear_log()
        assert through_refusal(fill.set_two_color_gradient, *args, **kwargs) is None
        assert [name for name, _ in entry_points(standin, prefix)] == [entry]
    assert entry_points(standin, prefix)[0][1][-2:] == ["5", "1"]
    standin.clear_log()
    with pytest.raises(TypeError) as raised:
        fill.set_two_color_gradient(c1, c2, 1.5, 1)
    assert raised.value.args == (["can't build GradientStyleType value from 'float'",
                                  "numeric argument expected, got 'zorvex.pycanvas.Color'"],)
    with pytest.raises(TypeError) as raised:
        fill.set_two_color_gradient(c1, c2)
    assert len(raised.value.args[0]) == 2
    assert entry_points(standin, prefix) == []
    standin.raise_next(prefix + "call_000_SetTwoColorGradient", "System.Exception", "no gradient")
    with pytest.raises(RuntimeError, match=r"no gradient"):
        fill.set_two_color_gradient(c1, c2, vertical, 1)  # the exception asked for comes first
    assert [name for name, _ in entry_points(standin, prefix)] == ["call_000_SetTwoColorGradient"]
    gc.collect()
    assert sys.getrefcount(c1) == refs


def test_single_overload_methods_convert_every_argument(drawing, velto, Color, make, standin):
    fill = make("GradientFill")
    standin.clear_log()
    through_refusal(fill.set_gradient, drawing.GradientFillType.PATH, 30.0, drawing.GradientDirectionType.FROM_CENTER)
    through_refusal(fill.set_preset_theme_gradient, drawing.PresetThemeGradientType.RADIAL_GRADIENT,
                    velto.ThemeColorType.ACCENT1)
    shape_fill = make("MsoFillFormat")
    through_refusal(shape_fill.set_one_color_gradient, color=Color(1), degree=45.0,
                    style=drawing.GradientStyleType.HORIZONTAL, variant=1)
    log = entry_points(standin)
    assert [(name, args[1:]) for name, args in log] == [
        ("call_000_SetGradient", ["3", "30", "4"]),
        ("call_000_SetPresetThemeGradient", ["4", str(int(velto.ThemeColorType.ACCENT1))]),
        ("call_000_SetOneColorGradient", [log[2][1][1], "45", "4", "1"]),
    ]
    with pytest.raises(TypeError, match="^can't build GradientStyleType value from 'int'$"):
        shape_fill.set_one_color_gradient(Color(1), 45.0, 4, 1)
    with pytest.raises(TypeError, match="^can't build ThemeColorType value from 'GradientStyleType'$"):
        fill.set_preset_theme_gradient(drawing.PresetThemeGradientType.TOP_SPOTLIGHT,
                                       drawing.GradientStyleType.VERTICAL)


# ---- gradient stops ---------------------------------------------------------------------------
@pytest.fixture
def stops(make):
    return make("GradientStopCollection")


def test_add_picks_the_overload_by_colour_kind_and_keeps_real_stops(make, Color, stops, standin, handles_kept):
    vevad = make("VevadColor")
    standin.clear_log()
    stops.add(0.5, vevad, 255)
    stops.add(position=0.25, color=None, alpha=0)
    stops.add(1.0, Color(0xFF00FF00), 51)
    assert [(name, args[1], args[3]) for name, args in entry_points(standin, STOPS)] == [
        ("call_000_Add", "0.5", "255"), ("call_000_Add", "0.25", "0"), ("call_001_Add", "1", "51")]
    assert entry_points(standin, STOPS)[1][1][2] == "null"
    assert len(stops) == 3
    assert [(stops[i].position, stops[i].transparency) for i in range(3)] == [(0.5, 0.0), (0.25, 1.0), (1.0, 0.8)]
    assert stops[0].vevad_color == vevad and stops[1].vevad_color is None
    with pytest.raises(TypeError) as raised:
        stops.add(1, vevad, 255)
    assert raised.value.args == (["numeric argument expected, got 'int'"] * 2,)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentOutOfRangeException\): .*'alpha'"):
        stops.add(0.5, vevad, 256)
    assert len(stops) == 3


def test_searches_answer_from_the_stops_held(stops, handles_kept):
    stops.add(0.0, None, 255)
    stops.add(1.0, None, 255)
    first, second = stops[0], stops[1]
    stops.append(first)
    for call, found in [
        (lambda: stops.index_of(first, 0), 0), (lambda: stops.index_of(first, 1), 2),
        (lambda: stops.index_of(item=first, index=1, count=1), -1), (lambda: stops.last_index_of(first), 2),
        (lambda: stops.last_index_of(first, 1), 0), (lambda: stops.last_index_of(second, 2, 1), -1),
        (lambda: stops.last_index_of(None), -1),
    ]:
        assert call() == found
    with pytest.raises(TypeError) as raised:
        stops.index_of(first)
    assert len(raised.value.args[0]) == 2
    with pytest.raises(TypeError) as raised:
        stops.last_index_of(first, 1, 2, 3)
    assert len(raised.value.args[0]) == 3
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException"):
        stops.index_of(first, 4)
    with pytest.raises(RuntimeError, match=r"cannot compare gradient stops"):
        stops.binary_search(first)
    for refused in (lambda: 5 in stops, lambda: stops.count(5), lambda: stops.index_of(5, 0)):
        with pytest.raises(TypeError, match="can't build GradientStop value from 'int'"):
            refused()


def test_copy_to_writes_the_stops_into_a_python_list(drawing, make, stops, handles_kept):
    stops.add(0.0, None, 255)
    stops.add(1.0, None, 255)
    target = [None, None, None]
    stops.copy_to(target)
    assert target[:2] == [stops[0], stops[1]] and target[2] is None
    assert all(type(s) is drawing.GradientStop for s in target[:2])
    part = ["keep", "keep"]
    stops.copy_to(1, part, 1, 1)
    assert part == ["keep", stops[1]]
    with pytest.raises(RuntimeError, match=r"ArgumentNullException"):
        stops.copy_to(None)
    with pytest.raises(TypeError) as raised:
        stops.copy_to(make("GradientStopCollection"))
    assert raised.value.args[0][0] == "can't build Array value from 'zorvex.velto.drawing.GradientStopCollection'"


# ---- constructors and options -----------------------------------------------------------------
@pytest.mark.parametrize("name", ["PicFormatOption", "TilePicOption"])
def test_options_construct_and_reconstruct_without_losing_handles(drawing, standin, handles_kept, name):
    cls = getattr(drawing, name)
    before = HandleCount(standin)
    option = cls()
    assert before.made == 1
    option.__init__()  # the first object is released, the new one kept
    assert before.made == 1
    for args, kwargs in [((1,), {}), ((), {"x": 1})]:
        with pytest.raises(TypeError):
            cls(*args, **kwargs)
    assert before.made == 1


def test_failed_reconstruction_keeps_the_object(drawing, standin, handles_kept):
    option = drawing.PicFormatOption()
    option.scale = 3.0
    standin.raise_next(PIC_OPTION + "ctor_000_PicFormatOption", "System.Exception", "no memory")
    with pytest.raises(RuntimeError, match="no memory"):
        option.__init__()
    assert option.scale == 3.0


def test_option_set_into_a_texture_fill_outlives_its_wrapper(drawing, make, handles_kept):
    texture = make("TextureFill")
    option = drawing.TilePicOption()
    option.mirror_type = drawing.MirrorType.BOTH
    texture.tile_pic_option = option
    del option
    gc.collect()
    assert texture.tile_pic_option.mirror_type is drawing.MirrorType.BOTH
    with pytest.raises(TypeError, match="^can't build PicFormatOption value from 'zorvex.velto.drawing.TilePicOption'$"):
        texture.pic_format_option = texture.tile_pic_option


@pytest.mark.parametrize("name", ["FillFormat", "Fill", "SolidFill", "GradientStop", "GradientStopCollection",
                                  "LineFormat", "Area", "Line", "MsoFillFormatHelper", "ColorHelper"])
def test_types_without_constructor_refuse_construction(drawing, name):
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        getattr(drawing, name)()


# ---- the OLE colour helper --------------------------------------------------------------------
def test_ole_colours_convert_on_the_class(drawing, Color, standin):
    helper = drawing.ColorHelper
    red = helper.from_ole_color(0x0000FF)
    assert (type(red), red.argb) == (Color, 0xFFFF0000)
    assert helper.from_ole_color(ole_color=0x0000FF) == red
    assert helper.to_ole_color(Color(0xFF112233), None) == 0x332211
    system = helper.to_ole_color(color=Color(0, 7), workbook=None)
    assert system == -0x80000000 + 7  # the high bit comes back as the sign
    assert helper.from_ole_color(system).known_color == 7
    standin.clear_log()
    helper.from_ole_color(-1)
    assert entry_points(standin, HELPER) == [("call_000_FromOleColor", ["-1"])]


@pytest.mark.parametrize("call, error, message", [
    (lambda h, c: h.from_ole_color(2 ** 31), OverflowError, "value '2147483648' is out of the INT32 range"),
    (lambda h, c: h.from_ole_color(True), TypeError, "integer argument expected, got 'bool'"),
    (lambda h, c: h.from_ole_color(1.0), TypeError, "integer argument expected, got 'float'"),
    (lambda h, c: h.from_ole_color(), TypeError, None),
    (lambda h, c: h.to_ole_color(c(1), 5), TypeError, "can't build Workbook value from 'int'"),
    (lambda h, c: h.to_ole_color(c(1)), TypeError, None),
])
def test_ole_colour_arguments_are_refused_before_calling(drawing, Color, standin, call, error, message):
    standin.clear_log()
    with pytest.raises(error) as raised:
        call(drawing.ColorHelper, Color)
    if message:
        assert str(raised.value) == message
    assert entry_points(standin, HELPER) == []


# ---- validity -----------------------------------------------------------------------------------
def test_a_missing_member_invalidates_its_type_and_the_types_built_on_it(run, standin):
    hide = {FILL_FORMAT + "get_ImageData": None, DRAWING + "WrpCs_Fill_DAE54F50.btp_CastAs": None,
            DRAWING + "WrpCs_MsoFillF_6E11447C.set_ForeColorTransparency": None,
            HELPER + "call_000_ToOleColor": None}
    result = run("""
        import gc, os, sys
        sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
        import velto_standin, zorvex.velto.drawing as d, _velto_probe as probe
        def attempt(call):
            try:
                call()
                return "ok"
            except TypeError as e:
                short = lambda error: str(error).split("an error occurred - ")[-1] if error else "-"
                return "%s | %s" % (short(e), short(e.__cause__))
        print(attempt(lambda: d.FillFormat._type_of()))
        print(attempt(lambda: d.LineFormat._type_of()))
        print(attempt(lambda: d.SolidFill._is_assignable(None)))
        area = probe.wrap(velto_standin.new_object("Zorvex.Velto.Drawing.Area"), d.Area)
        before = velto_standin.live_handles()
        print(attempt(lambda: area.fill_format), attempt(lambda: d.Area._type_of()))
        print(attempt(lambda: d.MsoFillFormatHelper._type_of()), attempt(lambda: d.MsoFillFormat._type_of()))
        print(attempt(lambda: d.ColorHelper.from_ole_color(1)))
        gc.collect()
        print(velto_standin.live_handles() - before)
    """, env=standin.startup_env(hide=hide))
    assert result.returncode == 0, result
    own = "Method '%s' not found (error=-2146233069) | -"
    chained = "one or more refereced type is not initialized | Method '%s' not found (error=-2146233069)"
    assert result.lines == [
        own % "get_ImageData",
        chained % "get_ImageData",
        chained % "btp_CastAs",
        own % "get_ImageData" + " ok",  # the returned handle is released, see the last line
        own % "set_ForeColorTransparency" + " ok",
        own % "call_000_ToOleColor",
        "0",
    ]


# ---- one road through the fills ------------------------------------------------------------------
def test_a_fill_road_leaves_handles_and_references_as_it_found_them(drawing, Color, make, handles_kept):
    colour = Color(0xFF102030)
    refs = sys.getrefcount(colour)
    fmt = make("FillFormat")
    gradient = fmt.gradient_fill
    assert type(gradient) is drawing.GradientFill and isinstance(gradient, drawing.Fill)
    through_refusal(gradient.set_two_color_gradient, colour, colour, drawing.GradientStyleType.FROM_CENTER, 2)
    gradient.angle = 22.5
    stops = gradient.gradient_stops
    stops.add(0.5, colour, 128)
    assert gradient.gradient_stops[0].position == 0.5 and fmt.gradient_fill == gradient
    cast = drawing.GradientFill._cast_as(fmt.gradient_fill)
    assert cast.status != 0 and type(cast.value) is drawing.GradientFill
    assert drawing.SolidFill._cast_as(gradient).value is None
    assert (drawing.Fill._is_assignable(gradient), drawing.SolidFill._is_assignable(gradient)) == (True, False)
    assert drawing.NoneFill._is_assignable(None) is False
    assert fmt._cast_from(gradient).status == 0
    line = make("LineFormat")
    line.transparency = 0.5
    assert isinstance(line, drawing.FillFormat) and line.transparency == 0.5
    assert drawing.FillFormat._is_assignable(line) and not drawing.LineFormat._is_assignable(fmt)
    del fmt, gradient, stops, cast, line
    gc.collect()
    assert sys.getrefcount(colour) == refs


@pytest.mark.parametrize("name, use", [
    ("SolidFill", lambda o: o.transparency),
    ("GradientFill", lambda o: setattr(o, "angle", 1.0)),
    ("MsoLineFormat", lambda o: o.fore_color),
])
def test_an_empty_wrapper_reaches_net_as_a_null_object(drawing, name, use):
    cls = getattr(drawing, name)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.NullReferenceException\)"):
        use(cls.__new__(cls))
