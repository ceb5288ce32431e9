"""Shape effects, 3-D formats, custom geometry and shape text: every class and
enumeration of the drawing and texts modules that serve them, against a
reviewed manifest of identity, delegate class, base, interfaces, binding
order and the Python names the built module gives each one. The manifest was
checked once against the host-assembly contract; the tests keep descriptions
and module from drifting.

Rewrite the manifest after a deliberate change with VELTO_WRITE_MANIFEST=1
(then review the diff)."""
import enum
import importlib
import os
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


MANIFEST = os.path.join(ROOT, "tests", "manifests", "effects_text.txt")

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


def block_of(t, cls):
    """The manifest lines of one type: identity and access from the
    description, Python names from the built module."""
    head = "%s %s H=%s N=%s %s" % (t.full_name, t.base if t.kind == "enum" else t.kind, t.H, t.N,
                                   t.delegate.rsplit(".", 1)[1])
    lines = [head, "  bind: " + " ".join(e.name for e in t.entries)]
    if t.kind == "enum":
        lines.append("  members: " + " ".join("%s=%d" % (n, int(m)) for n, m in cls.__members__.items()))
        return lines
    base = cls.__bases__[0]
    lines[0] += " base=%s interfaces=%s element=%s" % (
        "-" if base is object else base.__name__, ",".join(t.interfaces) or "-", t.list_element or "-")
    methods, properties = [], []
    writable = {m.python: m.writable for m in t.members if m.kind == "property"}
    writable["length"] = False
    for name, value in vars(cls).items():
        kind = type(value).__name__
        if name.startswith("__"):
            continue
        if kind in ("method_descriptor", "staticmethod"):
            methods.append(name)
        elif kind == "getset_descriptor":
            properties.append(name + (":rw" if writable.get(name) else ":r"))
    lines.append("  methods: " + " ".join(methods))
    lines.append("  properties: " + (" ".join(properties) or "-"))
    return lines


def test_descriptions_and_module_match_the_reviewed_manifest(api, modules):
    lines = []
    for where, name in TYPES:
        lines += block_of(api.by_full[full_name(where, name)], getattr(modules[where], name))
    text = "\n".join(lines) + "\n"
    if os.environ.get("VELTO_WRITE_MANIFEST"):
        with open(MANIFEST, "w") as f:
            f.write(text)
    with open(MANIFEST) as f:
        assert text.splitlines() == f.read().splitlines()


def test_the_vocabulary_is_complete(api):
    types = [api.by_full[full_name(*t)] for t in TYPES]
    assert (len(types), [t.kind for t in types].count("enum")) == (53, 18)
    assert sum(len(t.entries) for t in types) == 661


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
