"""Page setup, header and footer commands, page breaks and the page and
paginated output enumerations: the descriptions against the host assembly's
contract (identities, interfaces, binding orders, enumeration members), and
the Python members and markers the root module registers from them."""
import enum
import os

import pytest

from support.binding_orders import check_class, check_enum, entry_points

HEADERS = """GetHeader GetCommands GetFooter SetHeader SetFooter SetEvenHeader GetEvenHeader SetEvenFooter
    GetEvenFooter SetFirstPageHeader GetFirstPageHeader SetFirstPageFooter GetFirstPageFooter"""
PAGE_SETUP_PROPERTIES = """ODSPageBackground PrintArea+ PrintTitleColumns+ PrintTitleRows+ BlackAndWhite+
    CenterHorizontally+ CenterVertically+ PrintDraft+ FooterMargin+ FooterMarginInch+ HeaderMargin+
    HeaderMarginInch+ PrinterSettings+ LeftMargin+ LeftMarginInch+ RightMargin+ RightMarginInch+ TopMargin+
    TopMarginInch+ BottomMargin+ BottomMarginInch+ FirstPageNumber+ FitToPagesTall+ FitToPagesWide+
    IsPercentScale+ Order+ IsAutomaticPaperSize PaperSize+ PaperWidth PaperHeight Orientation+ PrintComments+
    PrintErrors+ PrintHeadings+ PrintGridlines+ Zoom+ IsAutoFirstPageNumber+ PrintQuality+ PrintCopies+
    IsHFDiffOddEven+ IsHFDiffFirst+ IsHFScaleWithDoc+ IsHFAlignMargins+"""
BREAK_LIST = "Add:4 CopyTo:2 IndexOf:2 LastIndexOf:3 BinarySearch"
LISTED = ["IEnumerable", "ICollection"]

# name: (H, N, wrapped base, interfaces, typed-list element, binding order)
TYPES = {
    "PageSetup": ("571D4CD6", "5787BECB", None, [], None, entry_points(
        "GetPicture:2 Copy SetFitToPages CustomPaperSize ClearHeaderFooter " + HEADERS
        + " SetHeaderPicture SetFooterPicture SetPicture", PAGE_SETUP_PROPERTIES)),
    "HeaderFooterCommand": ("A6E26FEF", "A66CF538", None, [], None, entry_points("", "Type Font Text")),
    "HorizontalPageBreak": ("51FF7819", "5189FE62", None, [], None, entry_points("", "StartColumn EndColumn Row")),
    "VerticalPageBreak": ("65B5D531", "659FB64B", None, [], None, entry_points("", "StartRow EndRow Column")),
    "HorizontalPageBreakCollection": ("9FD50484", "9F7F375B", None, LISTED, "5189FE62",
                                      entry_points(BREAK_LIST, "Capacity+")),
    "VerticalPageBreakCollection": ("0BA2FD2C", "0BACF9B5", None, LISTED, "659FB64B",
                                    entry_points(BREAK_LIST, "Capacity+")),
}


def counting(names, start=0):
    return [(name, start + n) for n, name in enumerate(names.split())]


PAPER = (counting("""LETTER LETTER_SMALL TABLOID LEDGER LEGAL STATEMENT EXECUTIVE A3 A4 A4_SMALL A5 B4 B5 FOLIO
    QUARTO 10X14 11X17 NOTE ENVELOPE9 ENVELOPE10 ENVELOPE11 ENVELOPE12 ENVELOPE14 C_SHEET D_SHEET E_SHEET
    ENVELOPE_DL ENVELOPE_C5 ENVELOPE_C3 ENVELOPE_C4 ENVELOPE_C6 ENVELOPE_C65 ENVELOPE_B4 ENVELOPE_B5
    ENVELOPE_B6 ENVELOPE_ITALY ENVELOPE_MONARCH ENVELOPE_PERSONAL FANFOLD_US FANFOLD_STD_GERMAN
    FANFOLD_LEGAL_GERMAN ISOB4 JAPANESE_POSTCARD 9X11 10X11 15X11 ENVELOPE_INVITE""", 1)
         + counting("""LETTER_EXTRA LEGAL_EXTRA TABLOID_EXTRA A4_EXTRA LETTER_TRANSVERSE A4_TRANSVERSE
    LETTER_EXTRA_TRANSVERSE SUPER_A SUPER_B LETTER_PLUS A4_PLUS A5_TRANSVERSE JISB5_TRANSVERSE A3_EXTRA
    A5_EXTRA ISOB5_EXTRA A2 A3_TRANSVERSE A3_EXTRA_TRANSVERSE JAPANESE_DOUBLE_POSTCARD A6
    JAPANESE_ENVELOPE_KAKU2 JAPANESE_ENVELOPE_KAKU3 JAPANESE_ENVELOPE_CHOU3 JAPANESE_ENVELOPE_CHOU4
    LETTER_ROTATED A3_ROTATED A4_ROTATED A5_ROTATED JISB4_ROTATED JISB5_ROTATED JAPANESE_POSTCARD_ROTATED
    JAPANESE_DOUBLE_POSTCARD_ROTATED A6_ROTATED JAPANESE_ENVELOPE_KAKU_2_ROTATED
    JAPANESE_ENVELOPE_KAKU_3_ROTATED JAPANESE_ENVELOPE_CHOU_3_ROTATED JAPANESE_ENVELOPE_CHOU_4_ROTATED JISB6
    JISB6_ROTATED 12X11 JAPANESE_ENVELOPE_YOU4 JAPANESE_ENVELOPE_YOU_4_ROTATED PRC16K PRC32K PRC_BIG_32K
    PRC_ENVELOPE1 PRC_ENVELOPE2 PRC_ENVELOPE3 PRC_ENVELOPE4 PRC_ENVELOPE5 PRC_ENVELOPE6 PRC_ENVELOPE7
    PRC_ENVELOPE8 PRC_ENVELOPE9 PRC_ENVELOPE10 PRC16K_ROTATED PRC32K_ROTATED PRC_BIG_32K_ROTATED
    PRC_ENVELOPE_1_ROTATED PRC_ENVELOPE_2_ROTATED PRC_ENVELOPE_3_ROTATED PRC_ENVELOPE_4_ROTATED
    PRC_ENVELOPE_5_ROTATED PRC_ENVELOPE_6_ROTATED PRC_ENVELOPE_7_ROTATED PRC_ENVELOPE_8_ROTATED
    PRC_ENVELOPE_9_ROTATED PRC_ENVELOPE_10_ROTATED""", 50)
         + counting("B3 BUSINESS_CARD THERMAL", 300))
PAPER = [("PAPER_" + name, value) for name, value in PAPER] + [("CUSTOM", 0)]

# name: (H, N, converters, members in generator order)
ENUMS = {
    "PaperSizeType": ("B8E60046", "B8901689", "arg+result", PAPER),
    "PageOrientationType": ("3650590B", "36DADE54", "arg+result", counting("LANDSCAPE PORTRAIT")),
    "PrintCommentsType": ("CA65B082", "CA4F919C", "arg+result",
                          counting("PRINT_IN_PLACE PRINT_NO_COMMENTS PRINT_SHEET_END PRINT_WITH_THREADED_COMMENTS")),
    "PrintErrorsType": ("E9186F73", "E962B574", "arg+result",
                        counting("PRINT_ERRORS_BLANK PRINT_ERRORS_DASH PRINT_ERRORS_DISPLAYED PRINT_ERRORS_NA")),
    "PrintOrderType": ("54C49260", "547E798B", "arg+result", counting("DOWN_THEN_OVER OVER_THEN_DOWN")),
    "PrintSizeType": ("974DA3E5", "97F7B828", "arg+result", counting("FULL FIT CUSTOM")),
    "HeaderFooterCommandType": ("4EC0D997", "4E8A46EA", "result", counting(
        "TEXT CURRENT_PAGE PAGECOUNT CURRENT_DATE CURRENT_TIME SHEET_NAME FILE_NAME FILE_PATH PICTURE")),
    "DefaultEditLanguage": ("8EB5504F", "8E3FD698", "arg+result", counting("AUTO ENGLISH CJK")),
    "GridlineType": ("3514ABF9", "352E3A4C", "arg+result", counting("DOTTED HAIR")),
    "PageLayoutAlignmentType": ("8D828D25", "8D4CFA77", "arg", counting("BOTTOM CENTER LEFT RIGHT TOP")),
    "PrintingPageType": ("4155008A", "41AF1823", "arg+result", counting("DEFAULT IGNORE_BLANK IGNORE_STYLE")),
    "TextCrossType": ("E01AB1A9", "E0C4C6EC", "arg+result",
                      counting("DEFAULT CROSS_KEEP CROSS_OVERRIDE STRICT_IN_CELL", 1)),
}

CASTS = "get_type _type_of _cast_to _cast_from _reinterpret_obj _cast_as _is_assignable".split()
LIST_METHODS = "extend insert pop index count sort reverse copy append remove clear contains".split()
BREAK_METHODS = LIST_METHODS + "add copy_to index_of last_index_of binary_search".split() + CASTS
# name: (methods, properties in table order, the read-only ones marked -)
PYTHON = {
    "PageSetup": ("""get_picture copy set_fit_to_pages custom_paper_size clear_header_footer get_header
        get_commands get_footer set_header set_footer set_even_header get_even_header set_even_footer
        get_even_footer set_first_page_header get_first_page_header set_first_page_footer get_first_page_footer
        set_header_picture set_footer_picture set_picture""".split() + CASTS,
                  """ods_page_background- print_area print_title_columns print_title_rows black_and_white
        center_horizontally center_vertically print_draft footer_margin footer_margin_inch header_margin
        header_margin_inch printer_settings left_margin left_margin_inch right_margin right_margin_inch
        top_margin top_margin_inch bottom_margin bottom_margin_inch first_page_number fit_to_pages_tall
        fit_to_pages_wide is_percent_scale order is_automatic_paper_size- paper_size paper_width- paper_height-
        orientation print_comments print_errors print_headings print_gridlines zoom is_auto_first_page_number
        print_quality print_copies is_hf_diff_odd_even is_hf_diff_first is_hf_scale_with_doc
        is_hf_align_margins"""),
    "HeaderFooterCommand": (CASTS, "type- font- text-"),
    "HorizontalPageBreak": (CASTS, "start_column- end_column- row-"),
    "VerticalPageBreak": (CASTS, "start_row- end_row- column-"),
    "HorizontalPageBreakCollection": (BREAK_METHODS, "length- capacity"),
    "VerticalPageBreakCollection": (BREAK_METHODS, "length- capacity"),
}


def full_name(name):
    return "Zorvex.Velto." + name


@pytest.mark.parametrize("name", sorted(TYPES))
def test_class_identity_interfaces_and_binding_order(api, name):
    check_class(api.by_full[full_name(name)], full_name(name), TYPES[name])


def test_page_setup_binds_its_109_entry_points():
    assert len(TYPES["PageSetup"][5]) == 109


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_identity_converters_members_and_binding_order(api, name):
    check_enum(api.by_full[full_name(name)], full_name(name), ENUMS[name])


# ---- what the root module registers --------------------------------------------------------
def public(cls):
    return [n for n in vars(cls) if not n.startswith("__") and not n.startswith("_zorvex")
            and n not in ("_additional_interfaces", "_implicit_interfaces")]


@pytest.mark.parametrize("name", sorted(PYTHON))
def test_class_has_its_python_members_in_table_order_and_its_markers(velto, name):
    cls = getattr(velto, name)
    methods, properties = PYTHON[name]
    assert public(cls) == methods + [p.rstrip("-") for p in properties.split()]
    assert cls.__module__ == "zorvex.velto" and cls.__bases__ == (object,)
    assert vars(cls)["_zorvex_clr_host"] is None and vars(cls)["_zorvex_clr_castable_obj"] is None
    listed = TYPES[name][3] == LISTED
    expected = [velto._skeinor._interop._IterableWrapper, velto._skeinor._interop._IColWrapper]
    for marker in ("_additional_interfaces", "_implicit_interfaces"):
        assert set(vars(cls).get(marker, ())) == (set(expected) if listed else set())
    with pytest.raises(TypeError, match="type has no available constructor"):
        cls()


@pytest.mark.parametrize("name", sorted(PYTHON))
def test_read_only_properties_refuse_assignment_and_writable_ones_convert_first(velto, standin, probe, name):
    """An assignment of a plain object reaches no .NET member: a writable
    property's converter refuses it, a read-only one has no setter."""
    handle = standin.new_element_list(full_name(name), 0) if name.endswith("Collection") else \
        standin.new_object(full_name(name))
    obj = probe.wrap(handle, getattr(velto, name))
    standin.clear_log()
    for prop in PYTHON[name][1].split():
        with pytest.raises(AttributeError if prop.endswith("-") else TypeError):
            setattr(obj, prop.rstrip("-"), object())
    assert standin.call_log() == []


@pytest.mark.parametrize("name", sorted(ENUMS))
def test_enumeration_is_an_int_enum_of_the_root_module_with_its_members(velto, name):
    cls = getattr(velto, name)
    assert issubclass(cls, enum.IntEnum) and not issubclass(cls, enum.IntFlag)
    assert cls.__module__ == "zorvex.velto"
    assert [(n, m.value) for n, m in cls.__members__.items()] == ENUMS[name][3]
    assert [m.name for m in cls] == [n for n, _ in ENUMS[name][3]]  # no aliases
    assert vars(cls)["_zorvex_clr_castable_obj"] is Ellipsis and "_zorvex_clr_host" not in vars(cls)
