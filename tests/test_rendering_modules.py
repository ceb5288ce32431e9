"""The rendering modules as Python sees them: the keywords of their overloads,
what the modules publish and in which order, wrapping by the run-time type,
and the compliance alias. Each type's identity, binding order and Python
names are in tests/manifests/rendering.txt."""
import pytest

from support.contract_manifest import manifest_names

PREFIX = "Zorvex.Velto.Rendering."
CLASSES = sorted(n[len(PREFIX):] for n in manifest_names("rendering", "class"))


def full_name(name):
    return "Zorvex.Velto.Rendering." + name


# The Python names and keywords a script uses, where a rule could have
# given others: file_name against filename, sheet against worksheet.
KEYWORDS = {
    "ImageOrPrintOptions.SetDesiredSize": [["desired_width", "desired_height"],
                                           ["desired_width", "desired_height", "keep_aspect_ratio"]],
    "SheetRender.ToImage": [["page_index", "file_name"], ["page_index", "stream"]],
    "SheetRender.ToTiff": [["stream"], ["filename"]],
    "WorkbookRender.ToImage": [["stream"], ["filename"], ["page_index", "file_name"], ["page_index", "stream"]],
    "SheetPrintingPreview.SheetPrintingPreview": [["sheet", "options"]],
    "SheetSet.SheetSet": [["sheet_indexes"], ["sheet_names"]],
    "DrawObjectEventHandler.Draw": [["draw_object", "x", "y", "width", "height"]],
    "IPageSavingCallback.PageStartSaving": [["args"]],
    "RenderingWatermark.RenderingWatermark": [["text", "rendering_font"], ["image_data"]],
    "RenderingFont.RenderingFont": [["font_name", "font_size"]],
}


@pytest.mark.parametrize("name", sorted(KEYWORDS))
def test_overloads_take_their_keywords_in_trial_order(api, name):
    owner, _, member = name.partition(".")
    t = api.by_full[full_name(owner)]
    group = [m for m in t.members if m.name == member and m.kind in ("method", "ctor")]
    assert [[p.keyword for p in m.params] for m in group] == KEYWORDS[name]


# ---- what the modules publish ----------------------------------------------------------------
ENUM_ORDER = """ColorDepth CommentTitleType DrawObjectEnum ImageBinarizationMethod PdfCompliance PdfCompressionCore
    PdfCustomPropertiesExport PdfFontEncoding PdfOptimizationType TiffCompression""".split()


CLASS_ORDER = """DrawObject DrawObjectEventHandler IPageSavingCallback ImageOrPrintOptions PageEndSavingArgs
    PageSavingArgs PageStartSavingArgs PdfBookmarkEntry RenderingFont RenderingWatermark SheetPrintingPreview
    SheetRender SheetSet WorkbookPrintingPreview WorkbookRender""".split()


def test_rendering_modules_publish_children_enums_classes_and_package_attributes(run):
    result = run("""
import sys
import zorvex.velto
import zorvex.velto.rendering.pdfsecurity as security
from zorvex.velto.rendering import SheetRender
r = zorvex.velto.rendering
assert sys.modules["zorvex.velto.rendering.pdfsecurity"] is security is r.pdfsecurity and SheetRender is r.SheetRender
print(" ".join(n for n in vars(r) if not n.startswith("__")))
print(r.__name__, r.__package__, r.__path__, r.__doc__)
print(security.__name__, security.__package__, hasattr(security, "__path__"), [n for n in vars(security) if not n.startswith("__")])
""")
    assert result.returncode == 0, result
    names, rendering, security = result.lines
    assert names.split() == ["pdfsecurity"] + ENUM_ORDER + CLASS_ORDER
    assert rendering == "zorvex.velto.rendering zorvex.velto.rendering [] None"
    assert security == "zorvex.velto.rendering.pdfsecurity zorvex.velto.rendering False ['PdfSecurityOptions']"


@pytest.mark.parametrize("name", CLASSES)
def test_class_is_wrapped_by_its_run_time_type(velto, probe, standin, name):
    space, _, simple = name.rpartition(".")
    module = velto.rendering.pdfsecurity if space else velto.rendering
    cls = getattr(module, simple)
    # A .NET object of this run-time type comes back as this class (the
    # identifier stands for the run-time type, one per name).
    wrapped = probe.write_tpo(standin.new_object(full_name(name)), 0x2E4D0000 + CLASSES.index(name))
    assert type(wrapped) is cls


def test_compliance_alias_is_the_none_member_and_iteration_skips_it(velto):
    pdf = velto.rendering.PdfCompliance
    assert pdf.PDF14 is pdf.NONE and pdf(0) is pdf.NONE and pdf.PDF14.name == "NONE"
    assert [m.name for m in pdf] == ["NONE", "PDF15", "PDF16", "PDF17", "PDF_A1B", "PDF_A1A", "PDF_A2B", "PDF_A2U",
                                     "PDF_A2A", "PDF_A3B", "PDF_A3U", "PDF_A3A"]
    assert len(pdf.__members__) == 13 and sorted(pdf) != list(pdf)
    assert velto.rendering.PdfCompressionCore.FLATE == 3 and velto.rendering.ColorDepth.FORMAT_8BPP == 8
