"""Shape effects, 3-D formats, custom geometry and shape text: what the drawing
and texts modules register for them. Each type's identity, binding order and
Python names are in tests/manifests/effects_text.txt."""
import enum
import importlib
import os

import pytest


DRAWING_CLASSES = """
    ThreeDFormat ShapePropertyCollection Format3D Bevel GlowEffect ShadowEffect ReflectionEffect
    TextEffectFormat MsoTextFrame Geometry CustomGeometry BaseShapeGuide ShapeGuide VmlShapeGuide
    ShapeGuideCollection ShapePath ShapePathCollection ShapeSegmentPath ShapeSegmentPathCollection
    ShapePathPoint ShapePathPointCollection
""".split()
DRAWING_ENUMS = """
    BevelPresetType BevelType LightRigDirectionType LightRigType PresetCameraType PresetMaterialType
    PresetShadowType ReflectionEffectType MsoPresetTextEffectShape ShapePathType TextOverflowType
""".split()
TEXTS_CLASSES = """
    AutoNumberedBulletValue Bullet BulletValue CharacterBulletValue FontSettingCollection NoneBulletValue
    PictureBulletValue ShapeTextAlignment TextBoxOptions TextOptions TextParagraph TextParagraphCollection
    TextTabStop TextTabStopCollection
""".split()
TEXTS_ENUMS = """
    BulletType LineSpaceSizeType ShapeTextVerticalAlignmentType TextAutonumberScheme TextFontAlignType
    TextTabAlignmentType TextVerticalType
""".split()
LISTS = {"ShapeGuideCollection", "ShapePathCollection", "ShapeSegmentPathCollection", "ShapePathPointCollection",
         "TextTabStopCollection", "FontSettingCollection"}
TYPES = [("drawing", n) for n in DRAWING_CLASSES + DRAWING_ENUMS] + [("texts", n) for n in TEXTS_CLASSES + TEXTS_ENUMS]


@pytest.fixture(scope="module")
def modules(velto):
    drawing = importlib.import_module("zorvex.velto.drawing")
    return {"drawing": drawing, "texts": drawing.texts}


def full_name(where, name):
    return "Zorvex.Velto.Drawing." + ("Texts." if where == "texts" else "") + name


def test_classes_register_with_their_markers(modules):
    for where, name in TYPES:
        cls = getattr(modules[where], name)
        if isinstance(cls, enum.EnumMeta):
            assert issubclass(cls, enum.IntEnum) and cls.__module__ == modules[where].__name__
            assert vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis and "_zorvex_clr_host" not in vars(cls)
            continue
        assert cls.__module__ == modules[where].__name__, name
        assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
        assert cls.__flags__ & (1 << 10) == 0  # no subclassing from Python
        if name in LISTS:
            names = {t.__name__ for t in vars(cls)["_additional_interfaces"]}
            assert names == {"_IterableWrapper", "_IColWrapper"} and vars(cls)["_implicit_interfaces"] == vars(
                cls)["_additional_interfaces"], name
        else:
            assert "_additional_interfaces" not in vars(cls) and "_implicit_interfaces" not in vars(cls), name


def test_the_texts_module_adds_enumerations_then_classes_and_names_its_package(modules, velto):
    texts = modules["texts"]
    own = [k for k in vars(texts) if not k.startswith("__")]
    assert own == sorted(TEXTS_ENUMS + ["TextNodeType"]) + sorted(TEXTS_CLASSES)
    assert (texts.__name__, texts.__package__, hasattr(texts, "__path__")) == (
        "zorvex.velto.drawing.texts", "zorvex.velto.drawing", False)
    assert not hasattr(texts, "TextOverflowType") and not hasattr(texts, "MsoTextFrame")
    assert modules["drawing"].TextOverflowType.ELLIPSIS == 1


def test_bases_come_from_the_described_hierarchy(modules, velto):
    d, t = modules["drawing"], modules["texts"]
    assert [c.__mro__[1] for c in (d.CustomGeometry, d.ShapeGuide, d.VmlShapeGuide)] == [
        d.Geometry, d.BaseShapeGuide, d.BaseShapeGuide]
    kinds = (t.AutoNumberedBulletValue, t.CharacterBulletValue, t.NoneBulletValue, t.PictureBulletValue)
    assert all(k.__mro__[1] is t.BulletValue for k in kinds)
    assert t.TextParagraph.__mro__[1] is velto.FontSetting and t.TextOptions.__mro__[1] is velto.Font
    # The own members hide the base's of the same name.
    assert vars(t.TextParagraph)["type"] is not vars(velto.FontSetting)["type"]
    assert vars(t.TextOptions)["name"] is not vars(velto.Font)["name"]
