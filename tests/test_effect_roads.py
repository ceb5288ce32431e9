"""The visual effects and 3-D formats of shapes and chart elements, the WordArt
text effect and the text frame, through the module against the stand-in: what
each kind of value accepts and refuses before .NET is called, what reaches
.NET, and the handles a road leaves behind."""
import pytest

from support.refcounts import steady
from support.refused import through_refusal


class Float(float):
    pass


@pytest.fixture
def frame(drawing, standin, probe):
    """A text frame as a result looked up by its .NET type would give it."""
    return probe.wrap(standin.new_object("Zorvex.Velto.Drawing.MsoTextFrame"), drawing.MsoTextFrame)


# (owner, property, accepted value, as the log shows it, refused value, error)
PROPERTIES = [
    ("three_d_format", "ThreeDFormat", "z", Float(5.0), "5", 5, "numeric argument expected, got 'int'"),
    ("three_d_format", "ThreeDFormat", "rotation_x", 1.5, "1.5", True, "numeric argument expected, got 'bool'"),
    ("three_d_format", "ThreeDFormat", "top_bevel_type", "BevelType.ANGLE", "1", "BevelPresetType.ANGLE",
     "can't build BevelType value from 'BevelPresetType'"),
    ("three_d_format", "ThreeDFormat", "material", "PresetMaterialType.MATTE", "7", 3,
     "can't build PresetMaterialType value from 'int'"),
    ("three_d_format", "ThreeDFormat", "lighting", "LightRigType.NONE", "27", 27,
     "can't build LightRigType value from 'int'"),
    ("three_d_format", "ThreeDFormat", "contour_color", None, "null", 0, "can't build VevadColor value from 'int'"),
    ("glow", "GlowEffect", "radius", 2.0, "2", "2", "numeric argument expected, got 'str'"),
    ("shadow_effect", "ShadowEffect", "preset_type", "PresetShadowType.CUSTOM", "1", 1,
     "can't build PresetShadowType value from 'int'"),
    ("shadow_effect", "ShadowEffect", "angle", 45.0, "45", 45, "numeric argument expected, got 'int'"),
    ("reflection", "ReflectionEffect", "type", "ReflectionEffectType.CUSTOM", "1", 1,
     "can't build ReflectionEffectType value from 'int'"),
    ("reflection", "ReflectionEffect", "rot_with_shape", True, "True", 0, "can't build bool from 'int'"),
    ("text_effect", "TextEffectFormat", "text", None, "None", 1, "can't build String from 'int'"),
    ("text_effect", "TextEffectFormat", "font_bold", False, "False", 1, "can't build bool from 'int'"),
    ("text_effect", "TextEffectFormat", "font_size", -1, "-1", True, "integer argument expected, got 'bool'"),
    ("text_effect", "TextEffectFormat", "preset_shape", "MsoPresetTextEffectShape.ARCH_UP_CURVE", "144", 144,
     "can't build MsoPresetTextEffectShape value from 'int'"),
    ("frame", "MsoTextFrame", "auto_size", True, "True", 1, "can't build bool from 'int'"),
    ("frame", "MsoTextFrame", "left_margin_pt", 3.5, "3.5", 3, "numeric argument expected, got 'int'"),
]


def member(drawing, value):
    if isinstance(value, str) and "." in value:
        enum, name = value.split(".")
        return getattr(drawing, enum)[name]
    return value


@pytest.mark.parametrize("path, owner, name, good, shown, bad, message", PROPERTIES)
def test_a_setter_converts_first_and_the_getter_reads_back_what_net_keeps(shape, frame, drawing, calls, path, owner,
                                                                          name, good, shown, bad, message):
    obj = frame if path == "frame" else getattr(shape, path)
    good, bad = member(drawing, good), member(drawing, bad)
    calls.of(owner)
    with pytest.raises(TypeError) as refused:
        setattr(obj, name, bad)
    assert str(refused.value) == message and calls.of(owner) == []
    setattr(obj, name, good)
    entry = "set_" + "".join(p.capitalize() for p in name.split("_"))
    assert calls.of(owner) == [(entry, [shown])]
    back = getattr(obj, name)
    assert back == good and type(back) is (float if type(good) is Float else type(good))


def test_font_size_keeps_to_the_int32_range(shape):
    effect = shape.text_effect
    with pytest.raises(OverflowError, match=r"value '2147483648' is out of the INT32 range"):
        effect.font_size = 2 ** 31
    effect.font_size = -2 ** 31
    assert effect.font_size == -2 ** 31


def test_a_value_that_is_no_member_passes_the_enumeration_s_error_on(shape, drawing, standin, probe):
    fmt = shape.three_d_format
    standin.set_int_property(probe.handle_of(fmt), "Lighting", 28)
    with pytest.raises(ValueError, match="28 is not a valid LightRigType"):
        fmt.lighting
    assert drawing.LightRigType(0) is drawing.LightRigType.BALANCED


@pytest.mark.parametrize("path, owner", [
    ("three_d_format", "ThreeDFormat"), ("glow", "GlowEffect"), ("shadow_effect", "ShadowEffect"),
    ("reflection", "ReflectionEffect"), ("text_effect", "TextEffectFormat"),
])
def test_each_read_is_a_new_wrapper_of_the_declared_type_that_net_calls_equal(shape, drawing, path, owner):
    first, second = getattr(shape, path), getattr(shape, path)
    assert type(first) is getattr(drawing, owner) and first is not second and first == second
    with pytest.raises(TypeError, match="type has no available constructor"):
        getattr(drawing, owner)()


def test_set_text_effect_takes_its_own_enumeration_only(shape, drawing, calls):
    effect = shape.text_effect
    calls.of("TextEffectFormat")
    through_refusal(effect.set_text_effect, effect=drawing.MsoPresetTextEffect.TEXT_EFFECT3)
    assert calls.of("TextEffectFormat") == [("call_000_SetTextEffect", ["2"])]
    for args, message in [((drawing.MsoPresetTextEffectShape.STOP,), "can't build MsoPresetTextEffect value from "
                                                                      "'MsoPresetTextEffectShape'"),
                          ((2,), "can't build MsoPresetTextEffect value from 'int'"),
                          ((), "missing required argument 'effect'"),
                          ((drawing.MsoPresetTextEffect.TEXT_EFFECT1,) * 2, "at most 1 argument")]:
        with pytest.raises(TypeError, match=message):
            effect.set_text_effect(*args)
    assert calls.of("TextEffectFormat") == []


# ---- a chart element's shape properties ---------------------------------------------------------
@pytest.fixture
def properties(velto, sheet):
    import zorvex.velto.charts as charts

    sheet.charts.add(charts.ChartType.COLUMN, 2, 1, 12, 6)
    return sheet.charts[0].chart_area.shape_properties


def test_shape_properties_test_and_clear_their_effects_and_reach_the_bevel(properties, drawing, calls):
    assert type(properties) is drawing.ShapePropertyCollection
    assert [through_refusal(properties.has_glow_effect), through_refusal(properties.clear_format_3d),
            through_refusal(properties.has_shadow_effect)] == [None] * 3
    assert [c[0] for c in calls.of("ShapePropertyCollection")] == [
        "call_000_HasGlowEffect", "call_000_ClearFormat3D", "call_000_HasShadowEffect"]
    with pytest.raises(TypeError):
        properties.has_format_3d(1)
    with pytest.raises(TypeError, match="len"):
        len(properties)
    bevel = properties.format_3d.top_bevel
    assert type(bevel) is drawing.Bevel and type(properties.glow_effect) is drawing.GlowEffect
    with pytest.raises(TypeError, match="can't build BevelPresetType value from 'BevelType'"):
        bevel.type = drawing.BevelType.ANGLE
    bevel.type = drawing.BevelPresetType.ANGLE
    assert bevel.type is drawing.BevelPresetType.ANGLE
    with pytest.raises(AttributeError):
        properties.format_3d = None
    properties.soft_edge_radius = 2.0
    assert properties.soft_edge_radius == 2.0


def test_a_text_frame_is_reached_through_its_cast_helpers_only(shape, frame, drawing, standin, probe):
    assert drawing.MsoTextFrame._cast_as(5).status == 0 and drawing.MsoTextFrame._cast_as(5).value is None
    assert drawing.MsoTextFrame._cast_as(shape).value is None and not drawing.MsoTextFrame._is_assignable(shape)
    seen_as_other = probe.wrap(standin.new_alias(probe.handle_of(frame)), drawing.Geometry)
    view = drawing.MsoTextFrame._cast_as(seen_as_other).value
    assert type(view) is drawing.MsoTextFrame and view == seen_as_other and drawing.MsoTextFrame._is_assignable(seen_as_other)
    assert not hasattr(drawing.texts, "MsoTextFrame")


def test_an_effect_road_leaves_handles_and_references_as_it_found_them(shape, drawing, properties, standin):
    colour = shape.glow.color

    def road():
        fmt = shape.three_d_format
        fmt.extrusion_color = colour
        fmt.lighting_direction = drawing.LightRigDirectionType.TOP_LEFT
        effect = shape.text_effect
        effect.font_name = "Serif"
        return (fmt.extrusion_color, fmt.lighting_direction, effect.font_name, properties.format_3d.top_bevel.width,
                shape.shadow_effect.color, drawing.ThreeDFormat._cast_as(fmt).value)

    steady(standin, road)
