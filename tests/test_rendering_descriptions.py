"""Rendering options, renderers, sheet sets, draw-object and page-saving types,
bookmarks, watermarks, fonts, the PDF enumerations and the PDF security
options: the descriptions against the host assembly's contract (identities,
bases, binding orders, enumeration members), and what the rendering and
pdfsecurity modules publish from them, in which order."""
import enum
import os

import pytest

from support.binding_orders import CAST, ENUM_CAST, delegate_name, entry_points

OPTIONS = """SaveFormat+ PrintWithStatusDialog+ HorizontalResolution+ VerticalResolution+ TiffCompression+
    TiffColorDepth+ TiffBinarizationMethod+ PrintingPage+ Quality+ ImageType+ IsCellAutoFit+ OnePagePerSheet+
    AllColumnsInOnePagePerSheet+ DrawObjectEventHandler+ EmbededImageNameInSvg+ SVGFitToViewPort+ OnlyArea+
    Transparent+ WarningCallback+ PageSavingCallback+ IsFontSubstitutionCharGranularity+ PageIndex+ PageCount+
    IsOptimized+ DefaultFont+ CheckWorkbookDefaultFont+ OutputBlankPageWhenNothingToPrint+ GridlineType+
    TextCrossType+ DefaultEditLanguage+ SheetSet+ EmfRenderSetting+"""
SECURITY = """UserPassword+ OwnerPassword+ PrintPermission+ ModifyDocumentPermission+
    ExtractContentPermissionObsolete+ AnnotationsPermission+ FillFormsPermission+ ExtractContentPermission+
    AccessibilityExtractContent+ AssembleDocumentPermission+ FullQualityPrintPermission+"""

# name: (kind, H, N, wrapped base, binding order)
TYPES = {
    "ImageOrPrintOptions": ("class", "54EA92AC", "F4451127", None,
                            entry_points("SetDesiredSize:2", OPTIONS, ctors=["ImageOrPrintOptions"])),
    "SheetRender": ("class", "02C419E0", "A2EFBD9C", None,
                    entry_points("ToImage:2 ToTiff:2 GetPageSizeInch Dispose", "PageCount PageScale",
                                 ctors=["SheetRender"])),
    "WorkbookRender": ("class", "ED805EFE", "CDAE96DD", None,
                       entry_points("ToImage:4 GetPageSizeInch Dispose", "PageCount", ctors=["WorkbookRender"])),
    "SheetPrintingPreview": ("class", "6BC33F72", "8B8EA75F", None,
                             entry_points("", "EvaluatedPageCount", ctors=["SheetPrintingPreview"])),
    "WorkbookPrintingPreview": ("class", "DCCF5833", "3CF6B6B8", None,
                                entry_points("", "EvaluatedPageCount", ctors=["WorkbookPrintingPreview"])),
    "SheetSet": ("class", "5A34D1B9", "BAEFF7A7", None,
                 entry_points("", "Active Visible All", ctors=["SheetSet", "SheetSet"], static=True)),
    "DrawObjectEventHandler": ("class", "56296E76", "B6BF1AC4", None, entry_points("Draw")),
    "DrawObject": ("class", "52B9D293", "324AF6F9", None,
                   entry_points("", "Cell Shape ImageBytes Type CurrentPage TotalPages SheetIndex")),
    "IPageSavingCallback": ("interface", "708D28C7", "9080D394", None,
                            ["call_000_PageStartSaving", "call_000_PageEndSaving"]
                            + [e for e in CAST if e != "btp_ReInterpretObj"]),
    "PageSavingArgs": ("class", "07B9C2AB", "A71D6D58", None, entry_points("", "PageIndex PageCount")),
    "PageStartSavingArgs": ("class", "E78CF9AF", "87F23830", "PageSavingArgs", entry_points("", "IsToOutput+")),
    "PageEndSavingArgs": ("class", "10DD9990", "B0045C7C", "PageSavingArgs", entry_points("", "HasMorePages+")),
    "PdfBookmarkEntry": ("class", "3DE9B26F", "DD78098E", None,
                         entry_points("", "Text+ Destination+ DestinationName+ SubEntry+ IsOpen+ IsCollapse+",
                                      ctors=["PdfBookmarkEntry"])),
    "RenderingWatermark": ("class", "8D916243", "EDAEACD9", None,
                           entry_points("", """Rotation+ ScaleToPagePercent+ Opacity+ IsBackground+ Text Font Image
                                        HAlignment+ VAlignment+ OffsetX+ OffsetY+""",
                                        ctors=["RenderingWatermark", "RenderingWatermark"])),
    "RenderingFont": ("class", "565DC8EC", "F699E545", None,
                      entry_points("", "Name Size Bold+ Italic+ Color+", ctors=["RenderingFont"])),
    "PdfSecurity.PdfSecurityOptions": ("class", "01E26E2A", "A1128602", None,
                                       entry_points("", SECURITY, ctors=["PdfSecurityOptions"])),
}


def counting(names):
    return [(name, n) for n, name in enumerate(names.split())]


# name: (H, N, converters, members in generator order)
ENUMS = {
    "ColorDepth": ("F7914897", "57E64622", "arg+result",
                   [("DEFAULT", 0), ("FORMAT_1BPP", 1), ("FORMAT_4BPP", 4), ("FORMAT_8BPP", 8),
                    ("FORMAT_24BPP", 24), ("FORMAT_32BPP", 32)]),
    "ImageBinarizationMethod": ("B75DE6D2", "1773BC40", "arg+result", counting("THRESHOLD FLOYD_STEINBERG_DITHERING")),
    "TiffCompression": ("2CFE456B", "4C50183C", "arg+result",
                        counting("COMPRESSION_NONE COMPRESSION_RLE COMPRESSION_LZW COMPRESSION_CCITT3 COMPRESSION_CCITT4")),
    "DrawObjectEnum": ("F9B54750", "99F87B5A", "result", counting("IMAGE CELL")),
    "PdfCompliance": ("887AAAB0", "28E2BBA0", "arg+result",
                      [("NONE", 0), ("PDF14", 0), ("PDF15", 3), ("PDF16", 4), ("PDF17", 5), ("PDF_A1B", 1),
                       ("PDF_A1A", 2), ("PDF_A2B", 6), ("PDF_A2U", 7), ("PDF_A2A", 8), ("PDF_A3B", 9),
                       ("PDF_A3U", 10), ("PDF_A3A", 11)]),
    "PdfCompressionCore": ("50B833C3", "F01EEA35", "arg+result", counting("NONE RLE LZW FLATE")),
    "PdfCustomPropertiesExport": ("83CFED76", "2397CC19", "arg+result", counting("NONE STANDARD")),
    "PdfFontEncoding": ("ADEFE828", "0D2D1854", "arg+result", counting("IDENTITY ANSI_PREFER")),
    "PdfOptimizationType": ("14B13474", "74ABCB49", "arg+result", counting("STANDARD MINIMUM_SIZE")),
    "CommentTitleType": ("44FAC982", "6453B81F", "arg", counting("CELL COMMENT NOTE REPLY")),
}


def full_name(name):
    return "Zorvex.Velto.Rendering." + name


@pytest.mark.parametrize("name", sorted(TYPES))
def test_type_identity_base_and_binding_order(api, name):
    kind, H, N, base, entries = TYPES[name]
    t = api.by_full[full_name(name)]
    assert (t.H, t.N, t.kind, t.delegate) == (H, N, kind, delegate_name(full_name(name))(N))
    assert (t.base.name if t.base else None, t.interfaces, t.list_element) == (base, [], None)
    assert [e.name for e in t.entries] == entries


def test_the_largest_hosts_bind_every_entry_point():
    assert {n: len(TYPES[n][4]) for n in ("ImageOrPrintOptions", "PdfSecurity.PdfSecurityOptions")} == {
        "ImageOrPrintOptions": 72, "PdfSecurity.PdfSecurityOptions": 28}


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_converters_and_members(api, name):
    H, N, converters, members = ENUMS[name]
    e = api.by_full[full_name(name)]
    assert (e.H, e.N, e.base, e.delegate) == (H, N, "IntEnum", delegate_name(full_name(name))(N))
    assert (e.has_arg, e.has_result) == ("arg" in converters, "result" in converters)
    assert e.members == members and [x.name for x in e.entries] == ENUM_CAST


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


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_is_registered_under_its_net_name_with_its_markers(velto, probe, standin, name):
    space, _, simple = name.rpartition(".")
    module = velto.rendering.pdfsecurity if space else velto.rendering
    cls = getattr(module, simple)
    assert cls.__module__ == module.__name__ and cls.__name__ == simple
    base = TYPES[name][3]
    assert cls.__bases__ == ((velto.rendering.PageSavingArgs,) if base else (object,))
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    assert not {"_additional_interfaces", "_implicit_interfaces", "_external_ancestor"} & set(vars(cls))
    # A .NET object of this run-time type comes back as this class (the
    # identifier stands for the run-time type, one per name).
    wrapped = probe.write_tpo(standin.new_object(full_name(name)), 0x2E4D0000 + sorted(TYPES).index(name))
    assert type(wrapped) is cls


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_is_an_int_enum_of_the_rendering_module(velto, name):
    cls = getattr(velto.rendering, name)
    assert cls.__module__ == "zorvex.velto.rendering" and issubclass(cls, enum.IntEnum)
    assert not issubclass(cls, enum.IntFlag)
    assert [(n, m.value) for n, m in cls.__members__.items()] == ENUMS[name][3]
    helpers = {"_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum", "_cast_as",
               "_is_assignable", "get_type"}
    assert helpers <= set(vars(cls))


def test_compliance_alias_is_the_none_member_and_iteration_skips_it(velto):
    pdf = velto.rendering.PdfCompliance
    assert pdf.PDF14 is pdf.NONE and pdf(0) is pdf.NONE and pdf.PDF14.name == "NONE"
    assert [m.name for m in pdf] == ["NONE", "PDF15", "PDF16", "PDF17", "PDF_A1B", "PDF_A1A", "PDF_A2B", "PDF_A2U",
                                     "PDF_A2A", "PDF_A3B", "PDF_A3U", "PDF_A3A"]
    assert len(pdf.__members__) == 13 and sorted(pdf) != list(pdf)
    assert velto.rendering.PdfCompressionCore.FLATE == 3 and velto.rendering.ColorDepth.FORMAT_8BPP == 8
