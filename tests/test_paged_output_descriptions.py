"""The image, SVG and paged save options, the font sources and the font
settings: the descriptions against the host assembly's contract (identities,
bases, binding orders, enumeration members), and what the root module shows
of them in its method and property tables."""
import enum
import os

import pytest

from support.binding_orders import CAST, ENUM_CAST, delegate_name, entry_points

PAGED = """DefaultFont+ CheckWorkbookDefaultFont+ CheckFontCompatibility+ IsFontSubstitutionCharGranularity+
    OnePagePerSheet+ AllColumnsInOnePagePerSheet+ IgnoreError+ OutputBlankPageWhenNothingToPrint+ PageIndex+
    PageCount+ PrintingPageType+ GridlineType+ TextCrossType+ DefaultEditLanguage+ SheetSet+
    DrawObjectEventHandler+ PageSavingCallback+ EmfRenderSetting+"""
PDF = """EmbedStandardWindowsFonts+ Bookmark+ Compliance+ SecurityOptions+ ImageType+ CalculateFormula+
    PdfCompression+ CreatedTime+ Producer+ OptimizationType+ CustomPropertiesExport+ ExportDocumentStructure+
    DisplayDocTitle+ FontEncoding+ Watermark+ EmbedAttachments+"""


def two(name):
    return [name, name]


# name: (H, N, kind, wrapped base, binding order, Python methods before get_type, Python properties)
TYPES = {
    "ImageSaveOptions": ("CD970C42", "CDF124DB", "class", "SaveOptions",
                         entry_points("", "ImageOrPrintOptions StreamProvider+", ctors=two("ImageSaveOptions")),
                         "", "image_or_print_options stream_provider"),
    "SvgSaveOptions": ("D86B476B", "D8252E96", "class", "ImageSaveOptions",
                       entry_points("", "SheetIndex+", ctors=two("SvgSaveOptions")), "", "sheet_index"),
    "PaginatedSaveOptions": ("4FC374C7", "4F5DFEA6", "class", "SaveOptions", entry_points("", PAGED), "",
                             """default_font check_workbook_default_font check_font_compatibility
        is_font_substitution_char_granularity one_page_per_sheet all_columns_in_one_page_per_sheet ignore_error
        output_blank_page_when_nothing_to_print page_index page_count printing_page_type gridline_type
        text_cross_type default_edit_language sheet_set draw_object_event_handler page_saving_callback
        emf_render_setting"""),
    "PdfSaveOptions": ("68F6E3EE", "68B0CA19", "class", "PaginatedSaveOptions",
                       entry_points("SetImageResample", PDF, ctors=["PdfSaveOptions"]), "set_image_resample",
                       """embed_standard_windows_fonts bookmark compliance security_options image_type
        calculate_formula pdf_compression created_time producer optimization_type custom_properties_export
        export_document_structure display_doc_title font_encoding watermark embed_attachments"""),
    "XpsSaveOptions": ("C198483F", "C1522F6A", "class", "PaginatedSaveOptions",
                       entry_points(ctors=two("XpsSaveOptions")), "", ""),
    "DocxSaveOptions": ("DA421DAB", "DA8C63AC", "class", "PaginatedSaveOptions",
                        entry_points(ctors=two("DocxSaveOptions")), "", ""),
    "PptxSaveOptions": ("FE5C91E6", "FEA6D7E7", "class", "PaginatedSaveOptions",
                        entry_points("", "IgnoreHiddenRows+ AdjustFontSizeForRowType+ ExportViewType+",
                                     ctors=two("PptxSaveOptions")),
                        "", "ignore_hidden_rows adjust_font_size_for_row_type export_view_type"),
    "PclSaveOptions": ("3D89C2BA", "3D43A9E5", "class", "PaginatedSaveOptions",
                       entry_points("AddPrinterFont", ctors=["PclSaveOptions"]), "add_printer_font", ""),
    "FontSourceBase": ("18CE4133", "1888285E", "class", None, entry_points("", "Type"), "", "type"),
    "FileFontSource": ("2B8AE006", "2B44C731", "class", "FontSourceBase",
                       entry_points("", "FilePath Type", ctors=["FileFontSource"]), "", "file_path type"),
    "FolderFontSource": ("D3E8EA99", "D3420333", "class", "FontSourceBase",
                         entry_points("", "FolderPath ScanSubFolders Type", ctors=["FolderFontSource"]), "",
                         "folder_path scan_sub_folders type"),
    "MemoryFontSource": ("2491F4DC", "24EB0C76", "class", "FontSourceBase",
                         entry_points("", "FontData Type", ctors=["MemoryFontSource"]), "", "font_data type"),
    # Every member but the constructor is static: the settings bind as
    # getsa_/setsa_ and are written through set_ methods after get_type.
    "FontConfigs": ("A14B2BF2", "A155DA9E", "class", None,
                    entry_points("""IsFontAvailable SetFontSubstitutes GetFontSubstitutes SetFontFolder
        SetFontFolders SetFontSources GetFontSources""", "DefaultFontName+ PreferSystemFontSubstitutes+",
                                 ctors=["FontConfigs"], static=True),
                    """is_font_available set_font_substitutes get_font_substitutes set_font_folder
        set_font_folders set_font_sources get_font_sources""", ""),
}

CASTS = ["get_type", "_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable"]

# name: (H, N, converters, members in generator order)
ENUMS = {
    "EmfRenderSetting": ("31D1AD50", "312BC6E9", "arg+result", [("EMF_ONLY", 0), ("EMF_PLUS_PREFER", 1)]),
    "FontSourceType": ("2571982C", "252B7F57", "result", [("FONT_FILE", 0), ("FONTS_FOLDER", 1), ("MEMORY_FONT", 2)]),
}


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_base_and_binding_order(api, name):
    H, N, kind, base, entries, _, _ = TYPES[name]
    t = api.by_full["Zorvex.Velto." + name]
    assert (t.H, t.N, t.kind, t.delegate) == (H, N, kind, delegate_name("Zorvex.Velto." + name)(N))
    assert (t.base.name if t.base else None, t.interfaces, t.list_element) == (base, [], None)
    assert [e.name for e in t.entries] == entries


def test_the_hosts_bind_as_many_entry_points_as_the_contract_counts():
    sizes = {name: len(row[4]) for name, row in TYPES.items()}
    assert sizes == {"ImageSaveOptions": 10, "SvgSaveOptions": 9, "PaginatedSaveOptions": 41, "PdfSaveOptions": 39,
                     "XpsSaveOptions": 7, "DocxSaveOptions": 7, "PptxSaveOptions": 13, "PclSaveOptions": 7,
                     "FontSourceBase": 6, "FileFontSource": 8, "FolderFontSource": 9, "MemoryFontSource": 8,
                     "FontConfigs": 17}


@pytest.mark.parametrize("name", sorted(TYPES))
def test_the_module_shows_each_table_in_order(velto, name):
    _, _, _, base, _, methods, properties = TYPES[name]
    cls = getattr(velto, name)
    assert cls.__module__ == "zorvex.velto" and cls.__name__ == name
    assert cls.__bases__[0].__name__ == (base or "object")
    shown = [n for n in vars(cls) if not n.startswith(("__", "_zorvex_"))]
    settings = name == "FontConfigs"  # the static settings: class attributes and set_ methods
    setters = ["set_default_font_name", "set_prefer_system_font_substitutes"] if settings else []
    statics = ["default_font_name", "prefer_system_font_substitutes"] if settings else []
    assert shown == methods.split() + CASTS[:1] + setters + CASTS[1:] + properties.split() + statics


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_members_and_binding_order(api, velto, name):
    H, N, converters, members = ENUMS[name]
    e = api.by_full["Zorvex.Velto." + name]
    assert (e.H, e.N, e.base, e.delegate) == (H, N, "IntEnum", delegate_name("Zorvex.Velto." + name)(N))
    assert (e.has_arg, e.has_result) == ("arg" in converters, "result" in converters)
    assert e.members == members and [x.name for x in e.entries] == ENUM_CAST
    cls = getattr(velto, name)
    assert issubclass(cls, enum.IntEnum) and [(m.name, m.value) for m in cls] == members

