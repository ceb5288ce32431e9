"""The fill and line types and their enumerations: the descriptions against
the host assembly's contract (identities, bases, binding orders, members in
generator order), and what the built modules register from them."""
import enum
import os

import pytest

from support.binding_orders import check_class, check_enum, entry_points

GRADIENTS = "SetTwoColorGradient:2 SetOneColorGradient SetPresetColorGradient"
FILL_FORMAT = entry_points(GRADIENTS, """Type+ FillType+ Transparency+ SetType+ GradientFill TextureFill SolidFill
    PatternFill GradientColorType GradientStyle GradientColor1 GradientColor2 GradientDegree GradientVariant
    PresetColor Texture+ Pattern+ PictureFormatType+ Scale+ ImageData+""")
MSO_FILL = "ForeColor+ %s+ BackColor+ ImageData+ Texture IsVisible+"
MSO_LINE = entry_points("", "IsVisible+ Style+ ForeColor+ BackColor+ DashStyle+ Transparency+ Weight+")

# name: (H, N, wrapped base, interfaces, typed-list element, binding order)
TYPES = {
    "FillFormat": ("A9761B6B", "09C21157", None, [], None, FILL_FORMAT),
    "Fill": ("BA382C5D", "DAE54F50", None, [], None, entry_points()),
    "AutomaticFill": ("E73CD837", "8755EE34", "Fill", [], None, entry_points()),
    "GroupFill": ("BDF53CAD", "5D37DD1E", "Fill", [], None, entry_points()),
    "NoneFill": ("405463DE", "A0209F70", "Fill", [], None, entry_points()),
    "GradientFill": ("944357C8", "F4E95B59", "Fill", [], None, entry_points(
        "SetTwoColorGradient:2 SetGradient SetPresetThemeGradient SetOneColorGradient",
        "GradientStops FillType DirectionType Angle+")),
    "GradientStop": ("DB5841DC", "3BFF456D", None, [], None,
                     entry_points("", "Position+ VevadColor Transparency+")),
    "GradientStopCollection": ("85AAB840", "A5009B1F", None, ["IEnumerable", "ICollection"], "3BFF456D",
                               entry_points("Add:2 CopyTo:2 IndexOf:2 LastIndexOf:3 BinarySearch", "Capacity+")),
    "PatternFill": ("820D04E2", "A2DCBF1A", "Fill", [], None, entry_points("", """Pattern+ BackgroundColor+
        BackgroundVevadColor+ ForegroundColor+ ForegroundVevadColor+ ForeTransparency+ BackTransparency+""")),
    "TextureFill": ("7D43A05B", "1DFBBC22", "Fill", [], None, entry_points("", """Type+ ImageData+ IsTiling+
        PicFormatOption+ TilePicOption+ PictureFormatType+ Scale+ Transparency+""")),
    "PicFormatOption": ("9FAD61C2", "FF4BDBF9", None, [], None, entry_points(
        "", "Type+ Scale+ Left+ Top+ Bottom+ Right+", ctors=["PicFormatOption"])),
    "TilePicOption": ("186D8015", "F8B9AF9C", None, [], None, entry_points(
        "", "OffsetX+ OffsetY+ ScaleX+ ScaleY+ MirrorType+ AlignmentType+", ctors=["TilePicOption"])),
    "LineFormat": ("30C0DEFF", "90A5D29F", "FillFormat", [], None, entry_points("", """CompoundType+ DashStyle+
        CapType+ JoinType+ BeginArrowheadStyle+ BeginArrowheadWidth+ BeginArrowheadLength+ EndArrowheadStyle+
        EndArrowheadWidth+ EndArrowheadLength+ Weight+""")),
    "Area": ("D2424EC4", "F2EF71B7", None, [], None, entry_points(
        "", "BackgroundColor+ ForegroundColor+ Formatting+ InvertIfNegative+ FillFormat Transparency+")),
    "Line": ("33527895", "53FF9B88", None, [], None, entry_points("", """CompoundType+ DashType+ CapType+
        JoinType+ BeginType+ EndType+ BeginArrowLength+ EndArrowLength+ BeginArrowWidth+ EndArrowWidth+
        ThemeColor+ Color+ Transparency+ Style+ Weight+ WeightPt+ WeightPx+ FormattingType+ IsAutomaticColor
        IsVisible+ IsAuto+ GradientFill""")),
    "SolidFill": ("97134A80", "370B2E73", "Fill", [], None,
                  entry_points("", "Color+ VevadColor+ Transparency+")),
    "MsoFillFormat": ("B08798F7", "10D9F177", None, [], None,
                      entry_points("SetOneColorGradient", MSO_FILL % "Transparency")),
    "MsoFillFormatHelper": ("CEBE2DB6", "6E11447C", None, [], None,
                            entry_points("SetOneColorGradient", MSO_FILL % "ForeColorTransparency")),
    "ColorHelper": ("CE22F7C1", "EE6B5585", None, [], None, entry_points("FromOleColor ToOleColor")),
    "MsoLineFormat": ("39F7B361", "19BF28AD", None, [], None, MSO_LINE),
    "MsoLineFormatHelper": ("B7862928", "D7761AF4", None, [], None, MSO_LINE),
}


def counting(names, start=0):
    return [(name, n) for n, name in enumerate(names.split(), start)]


FILL_PATTERN = counting("""NONE SOLID GRAY5 GRAY10 GRAY20 GRAY30 GRAY40 GRAY50 GRAY60 GRAY70 GRAY75 GRAY80 GRAY90
    GRAY25 LIGHT_DOWNWARD_DIAGONAL LIGHT_UPWARD_DIAGONAL DARK_DOWNWARD_DIAGONAL DARK_UPWARD_DIAGONAL
    WIDE_DOWNWARD_DIAGONAL WIDE_UPWARD_DIAGONAL LIGHT_VERTICAL LIGHT_HORIZONTAL NARROW_VERTICAL NARROW_HORIZONTAL
    DARK_VERTICAL DARK_HORIZONTAL DASHED_DOWNWARD_DIAGONAL DASHED_UPWARD_DIAGONAL DASHED_VERTICAL DASHED_HORIZONTAL
    SMALL_CONFETTI LARGE_CONFETTI ZIG_ZAG WAVE DIAGONAL_BRICK HORIZONTAL_BRICK WEAVE PLAID DIVOT DOTTED_GRID
    DOTTED_DIAMOND SHINGLE TRELLIS SPHERE SMALL_GRID LARGE_GRID SMALL_CHECKER_BOARD LARGE_CHECKER_BOARD
    OUTLINED_DIAMOND SOLID_DIAMOND UNKNOWN""")
PRESETS = counting("""BRASS CALM_WATER CHROME CHROME_II DAYBREAK DESERT EARLY_SUNSET FIRE FOG GOLD GOLD_II HORIZON
    LATE_SUNSET MAHOGANY MOSS NIGHTFALL OCEAN PARCHMENT PEACOCK RAINBOW RAINBOW_II SAPPHIRE SILVER WHEAT UNKNOWN""")
TEXTURES = counting("""BLUE_TISSUE_PAPER BOUQUET BROWN_MARBLE CANVAS CORK DENIM FISH_FOSSIL GRANITE GREEN_MARBLE
    MEDIUM_WOOD NEWSPRINT OAK PAPER_BAG PAPYRUS PARCHMENT PINK_TISSUE_PAPER PURPLE_MESH RECYCLED_PAPER SAND
    STATIONERY WALNUT WATER_DROPLETS WHITE_MARBLE WOVEN_MAT UNKNOWN""")

# name: (H, N, converters, members in generator order)
ENUMS = {
    "FillType": ("52044F6C", "B2390501", "arg+result",
                 counting("AUTOMATIC NONE SOLID GRADIENT TEXTURE PATTERN GROUP")),
    "FormatSetType": ("3C16B6E8", "1C71921F", "arg+result",
                      counting("NONE IS_GRADIENT_SET IS_TEXTURE_SET IS_PATTERN_SET")),
    "FillPattern": ("FAB80D40", "9A358C17", "arg+result", FILL_PATTERN),
    "GradientColorType": ("36D59BF9", "966358D4", "result", counting("NONE ONE_COLOR PRESET_COLORS TWO_COLORS")),
    "GradientDirectionType": ("B6A92578", "162FD9A6", "arg+result", counting(
        """FROM_UPPER_LEFT_CORNER FROM_UPPER_RIGHT_CORNER FROM_LOWER_LEFT_CORNER FROM_LOWER_RIGHT_CORNER
           FROM_CENTER UNKNOWN""")),
    "GradientFillType": ("7C0610DE", "9C6D633A", "arg+result", counting("LINEAR RADIAL RECTANGLE PATH")),
    "GradientPresetType": ("86F92F47", "A63F1C3A", "arg+result", PRESETS),
    "GradientStyleType": ("ECAF34DE", "CCC0D9F3", "arg+result", counting(
        "DIAGONAL_DOWN DIAGONAL_UP FROM_CENTER FROM_CORNER HORIZONTAL VERTICAL UNKNOWN")),
    "PresetThemeGradientType": ("276EAE71", "47FDCA08", "arg", counting(
        "LIGHT_GRADIENT TOP_SPOTLIGHT MEDIUM_GRADIENT BOTTOM_SPOTLIGHT RADIAL_GRADIENT")),
    "FillPictureType": ("066EF75D", "66D5FAB9", "arg+result", counting("STRETCH STACK STACK_AND_SCALE")),
    "TextureType": ("72E800E8", "120998B1", "arg+result", TEXTURES),
    "RectangleAlignmentType": ("9B7CE32B", "3BA4AA76", "arg+result", counting(
        "BOTTOM BOTTOM_LEFT BOTTOM_RIGHT CENTER LEFT RIGHT TOP TOP_LEFT TOP_RIGHT")),
    "MirrorType": ("747E7047", "D4ECF034", "arg+result", counting("NONE HORIZONAL VERTICAL BOTH")),
    "LineCapType": ("69E686A0", "49463FEC", "arg+result", counting("SQUARE ROUND FLAT NONE")),
    "LineJoinType": ("917AB8DC", "316EFEF1", "arg+result", counting("ROUND BEVEL MITER NONE")),
    "LineType": ("0B6F83C6", "6B3BBF58", "arg+result", [
        ("DARK_GRAY", 6), ("DASH", 1), ("DASH_DOT", 3), ("DASH_DOT_DOT", 4), ("DOT", 2), ("LIGHT_GRAY", 8),
        ("MEDIUM_GRAY", 7), ("SOLID", 0)]),
    "MsoLineDashStyle": ("A31F0CAE", "83348188", "arg+result", counting(
        "DASH DASH_DOT DASH_DOT_DOT DASH_LONG_DASH DASH_LONG_DASH_DOT ROUND_DOT SOLID SQUARE_DOT CUSTOM")),
    "WeightType": ("15DE1163", "7521FC6C", "arg+result", [
        ("HAIR_LINE", -1), ("MEDIUM_LINE", 1), ("SINGLE_LINE", 0), ("WIDE_LINE", 2)]),
    "MsoArrowheadLength": ("91BDFFDB", "B191A797", "arg+result", counting("SHORT MEDIUM LONG")),
    "MsoArrowheadStyle": ("DA54EACB", "BA9C006C", "arg+result", counting(
        "NONE ARROW ARROW_STEALTH ARROW_DIAMOND ARROW_OVAL ARROW_OPEN")),
    "MsoArrowheadWidth": ("3B85B455", "1B5EAC03", "arg+result", counting("NARROW MEDIUM WIDE")),
    "MsoLineStyle": ("B51A2F27", "D57EC3D2", "arg+result", counting(
        "SINGLE THICK_BETWEEN_THIN THIN_THICK THICK_THIN THIN_THIN")),
    "Charts.ChartLineFormattingType": ("8F85A5C6", "6FD39E9B", "arg+result",
                                       counting("AUTOMATIC SOLID NONE GRADIENT")),
    "Charts.FormattingType": ("8D17832B", "2D097764", "arg+result", [("AUTOMATIC", 0), ("CUSTOM", 2), ("NONE", 1)]),
}


def full_name(name):
    return "Zorvex.Velto." + (name if "." in name else "Drawing." + name)


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_base_interfaces_and_binding_order(api, name):
    check_class(api.by_full[full_name(name)], full_name(name), TYPES[name])


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_members_and_binding_order(api, name):
    check_enum(api.by_full[full_name(name)], full_name(name), ENUMS[name])


# ---- what the modules register --------------------------------------------------------------
def module_of(name):
    import zorvex.velto.charts
    import zorvex.velto.drawing

    return zorvex.velto.charts if name.startswith("Charts.") else zorvex.velto.drawing


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_iterates_in_generator_order_with_its_markers(velto, name):
    cls = getattr(module_of(name), name.rpartition(".")[2])
    assert issubclass(cls, enum.IntEnum) and vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis
    assert [(m.name, m.value) for m in cls] == ENUMS[name][3]


def python_names(cls, kind):
    return [name for name, value in vars(cls).items() if isinstance(value, kind)]


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_is_registered_with_its_markers_and_property_table(velto, name):
    import zorvex.velto.drawing as drawing

    cls = getattr(drawing, name)
    base = TYPES[name][2]
    assert cls.__bases__ == ((getattr(drawing, base),) if base else (object,))
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    interfaces = {t.__name__ for t in vars(cls).get("_additional_interfaces", ())}
    assert interfaces == ({"_IterableWrapper", "_IColWrapper"} if name == "GradientStopCollection" else set())
    # One property per get_ entry point, in binding order, writable where a set_ follows.
    getters = [e[4:] for e in TYPES[name][5] if e.startswith("get_")]
    properties = python_names(cls, type(drawing.FillFormat.transparency))
    if name == "GradientStopCollection":
        properties.remove("length")  # the collection protocol's own
    assert len(properties) == len(getters)
    writable = ["set_" + g in TYPES[name][5] for g in getters]
    assert [_writable(cls, p) for p in properties] == writable


def _writable(cls, name):
    """Whether assigning the property reaches a setter (an empty wrapper then
    fails in .NET, not with the interpreter's read-only error)."""
    try:
        setattr(cls.__new__(cls), name, object())
    except AttributeError:
        return False
    except Exception:
        return True
    return True


@pytest.mark.parametrize("name, methods", [
    ("FillFormat", ["set_two_color_gradient", "set_one_color_gradient", "set_preset_color_gradient"]),
    ("GradientFill", ["set_two_color_gradient", "set_gradient", "set_preset_theme_gradient",
                      "set_one_color_gradient"]),
    ("GradientStopCollection", ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy", "append",
                                "remove", "clear", "contains", "add", "copy_to", "index_of", "last_index_of",
                                "binary_search"]),
    ("MsoFillFormat", ["set_one_color_gradient"]),
    ("ColorHelper", ["from_ole_color", "to_ole_color"]),
    ("SolidFill", []),
])
def test_own_methods_come_first_then_the_cast_helpers(velto, name, methods):
    import zorvex.velto.drawing as drawing

    cls = getattr(drawing, name)
    helpers = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"]
    # Static methods are not callable as class attributes before 3.10.
    callables = [m for m, value in vars(cls).items()
                 if not m.startswith("__") and (callable(value) or isinstance(value, (staticmethod, classmethod)))]
    assert callables == methods + helpers
