"""The save options of image, SVG and paged output as a script uses them:
construct them by each overload, set and read back values of every kind,
reach the base types' members with the object's own handle, cast them, and
release them; the refusals that never reach .NET."""
import datetime
import io
import itertools
import re

import pytest

from support.file_readers import read_pdf, read_picture
from support.refcounts import steady
from support.refused import through_refusal

OWNERS = ("SaveOptions", "ImageSaveOptions", "SvgSaveOptions", "PaginatedSaveOptions", "PdfSaveOptions",
          "XpsSaveOptions", "DocxSaveOptions", "PptxSaveOptions", "PclSaveOptions")
PAGED = ["PdfSaveOptions", "XpsSaveOptions", "DocxSaveOptions", "PptxSaveOptions", "PclSaveOptions"]
_ids = itertools.count(0x5A0E0000)


@pytest.fixture
def obtain(standin, probe):
    """A wrapper of a new .NET object of a type Python cannot construct."""
    return lambda name: probe.write_tpo(standin.new_object("Zorvex.Velto." + name), next(_ids))


# ---- construction -----------------------------------------------------------------------------
@pytest.mark.parametrize("name, args, kwargs, entry, shown", [
    ("ImageSaveOptions", (), {}, "ctor_000_ImageSaveOptions", []),
    ("ImageSaveOptions", ("PNG",), {}, "ctor_001_ImageSaveOptions", ["262"]),
    ("SvgSaveOptions", (), {"save_format": "SVG"}, "ctor_001_SvgSaveOptions", ["28"]),
    ("XpsSaveOptions", ("XPS",), {}, "ctor_001_XpsSaveOptions", ["20"]),
    ("XpsSaveOptions", (), {"save_format": "XPS"}, "ctor_001_XpsSaveOptions", ["20"]),
    ("DocxSaveOptions", (True,), {}, "ctor_001_DocxSaveOptions", ["True"]),
    ("PptxSaveOptions", (), {"save_as_image": False}, "ctor_001_PptxSaveOptions", ["False"]),
    ("PptxSaveOptions", (), {}, "ctor_000_PptxSaveOptions", []),
    ("PdfSaveOptions", (), {}, "ctor_000_PdfSaveOptions", []),
    ("PclSaveOptions", (), {}, "ctor_000_PclSaveOptions", []),
])
def test_constructors_pick_their_overload(velto, calls, name, args, kwargs, entry, shown):
    def value(v):
        return velto.SaveFormat[v] if isinstance(v, str) else v
    obj = getattr(velto, name)(*map(value, args), **{k: value(v) for k, v in kwargs.items()})
    assert type(obj) is getattr(velto, name) and isinstance(obj, velto.SaveOptions)
    assert calls(*OWNERS, handles=True) == [(name, entry, shown)]


@pytest.mark.parametrize("name, args, kwargs, second", [
    ("ImageSaveOptions", (5,), {}, "can't build SaveFormat value from 'int'"),
    ("SvgSaveOptions", (None,), {}, "can't build SaveFormat value from 'NoneType'"),
    ("XpsSaveOptions", (20,), {}, "can't build SaveFormat value from 'int'"),
    ("DocxSaveOptions", (1,), {}, "can't build bool from 'int'"),
    ("PptxSaveOptions", ("yes",), {}, "can't build bool from 'str'"),
    ("XpsSaveOptions", (), {"fmt": 1}, "function missing required argument 'save_format' (pos 1)"),
    ("ImageSaveOptions", (1, 2), {}, "function takes at most 1 argument (2 given)"),
])
def test_two_overload_constructors_list_both_failed_attempts(velto, calls, name, args, kwargs, second):
    with pytest.raises(TypeError) as refused:
        getattr(velto, name)(*args, **kwargs)
    messages = refused.value.args[0]
    assert len(messages) == 2 and messages[1] == second
    assert messages[0].startswith("function takes at most 0")
    assert calls(*OWNERS, handles=True) == []


@pytest.mark.parametrize("name", ["PdfSaveOptions", "PclSaveOptions"])
def test_single_constructors_let_the_parser_speak(velto, calls, name):
    with pytest.raises(TypeError, match=r"^function takes at most 0 arguments \(1 given\)$"):
        getattr(velto, name)(velto.SaveFormat.PDF)
    assert calls(*OWNERS, handles=True) == []


def test_the_base_types_have_no_constructor_but_their_static_casts_work(velto, calls):
    for cls in (velto.PaginatedSaveOptions, velto.SaveOptions):
        with pytest.raises(TypeError, match="^type has no available constructor$"):
            cls()
    assert velto.PaginatedSaveOptions._type_of() is not None
    assert [c[:2] for c in calls(*OWNERS, handles=True)] == [("PaginatedSaveOptions", "btp_TypeOf")]


# ---- values of every kind, and where they go ---------------------------------------------------
def aware():
    return datetime.datetime(2024, 5, 6, 7, 8, 9, tzinfo=datetime.timezone(datetime.timedelta(hours=2)))


# (type, property, value made from the module, what reads back: the value,
# or an enumeration member as "Enum.NAME"; the declaring type, and the value
# as the log shows it)
VALUES = [
    ("PdfSaveOptions", "OnePagePerSheet", lambda v: True, True, "PaginatedSaveOptions", "True"),
    ("PdfSaveOptions", "PageCount", lambda v: -1, -1, "PaginatedSaveOptions", "-1"),
    ("XpsSaveOptions", "DefaultFont", lambda v: "Arial", "Arial", "PaginatedSaveOptions", "'Arial'"),
    ("XpsSaveOptions", "DefaultFont", lambda v: None, None, "PaginatedSaveOptions", "None"),
    ("DocxSaveOptions", "PrintingPageType", lambda v: v.PrintingPageType.IGNORE_BLANK,
     "PrintingPageType.IGNORE_BLANK", "PaginatedSaveOptions", "1"),
    ("PclSaveOptions", "EmfRenderSetting", lambda v: v.EmfRenderSetting.EMF_PLUS_PREFER,
     "EmfRenderSetting.EMF_PLUS_PREFER", "PaginatedSaveOptions", "1"),
    ("PdfSaveOptions", "SheetSet", lambda v: None, None, "PaginatedSaveOptions", "null"),
    ("PdfSaveOptions", "PageSavingCallback", lambda v: None, None, "PaginatedSaveOptions", "variant(0,null)"),
    ("PdfSaveOptions", "ClearData", lambda v: True, True, "SaveOptions", "True"),
    ("PdfSaveOptions", "Compliance", lambda v: v.rendering.PdfCompliance.PDF14, "PdfCompliance.NONE",
     "PdfSaveOptions", "0"),
    ("PdfSaveOptions", "ImageType", lambda v: v.drawing.ImageType.PNG, "ImageType.PNG", "PdfSaveOptions", "6"),
    ("PdfSaveOptions", "Producer", lambda v: None, None, "PdfSaveOptions", "None"),
    ("PdfSaveOptions", "Watermark", lambda v: None, None, "PdfSaveOptions", "null"),
    ("PdfSaveOptions", "CreatedTime", lambda v: aware(), aware(), "PdfSaveOptions", None),
    ("PptxSaveOptions", "ExportViewType", lambda v: v.slides.SlideViewType.PRINT, "SlideViewType.PRINT",
     "PptxSaveOptions", "1"),
    ("PptxSaveOptions", "AdjustFontSizeForRowType", lambda v: v.slides.AdjustFontSizeForRowType.EMPTY_ROWS,
     "AdjustFontSizeForRowType.EMPTY_ROWS", "PptxSaveOptions", "1"),
    ("SvgSaveOptions", "SheetIndex", lambda v: -1, -1, "SvgSaveOptions", "-1"),
    ("SvgSaveOptions", "StreamProvider", lambda v: None, None, "ImageSaveOptions", "variant(0,null)"),
]


def snake(net):
    return "".join("_" + c.lower() if c.isupper() else c for c in net).lstrip("_")


@pytest.mark.parametrize("owner, net, make, back, declared, shown", VALUES,
                         ids=["%s.%s" % (row[0], row[1]) for row in VALUES])
def test_properties_keep_what_was_set_through_their_declaring_type(velto, calls, owner, net, make, back, declared,
                                                                    shown):
    obj = getattr(velto, owner)()
    calls(*OWNERS, handles=True)
    setattr(obj, snake(net), make(velto))
    again = getattr(obj, snake(net))
    put, got = calls(*OWNERS, handles=True)
    # The declaring type's entry points, with the object's own handle.
    assert (put[:2], got[:2]) == ((declared, "set_" + net), (declared, "get_" + net))
    assert put[2][0] == got[2][0] and put[2][0].startswith("<Zorvex.Velto.%s#" % owner)
    if shown is not None:
        assert put[2][1:] == [shown]
    if isinstance(back, str) and back.split(".")[0] in ("PrintingPageType", "EmfRenderSetting", "PdfCompliance",
                                                          "ImageType", "SlideViewType", "AdjustFontSizeForRowType"):
        assert "%s.%s" % (type(again).__name__, again.name) == back
    else:
        assert again == back and type(again) is type(back)


def test_class_and_interface_properties_keep_the_object_and_refuse_others(velto, obtain):
    pdf, image = velto.PdfSaveOptions(), velto.ImageSaveOptions()
    entry = obtain("Rendering.PdfBookmarkEntry")
    pdf.bookmark = entry
    assert type(pdf.bookmark) is velto.rendering.PdfBookmarkEntry and pdf.bookmark == entry
    with pytest.raises(TypeError, match=r"^can't build RenderingWatermark value from "
                                        r"'zorvex.velto.rendering.PdfBookmarkEntry'$"):
        pdf.watermark = entry
    provider = obtain("IStreamProvider")
    image.stream_provider = provider
    assert type(image.stream_provider) is velto.IStreamProvider and image.stream_provider == provider
    image.stream_provider = None
    assert image.stream_provider is None
    # Each read is a new wrapper of its own handle.
    svg = velto.SvgSaveOptions()
    first, second = svg.image_or_print_options, svg.image_or_print_options
    assert type(first) is velto.rendering.ImageOrPrintOptions and first is not second and first == second


class Plain:
    """Has the interfaces' methods, but is no .NET object."""

    def init_stream(self, options):
        pass

    def page_start_saving(self, args):
        pass


# (type, property, value, error, message)
REFUSALS = [
    ("PdfSaveOptions", "page_index", True, TypeError, "integer argument expected, got 'bool'"),
    ("PdfSaveOptions", "page_count", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("XpsSaveOptions", "one_page_per_sheet", 1, TypeError, "can't build bool from 'int'"),
    ("DocxSaveOptions", "printing_page_type", 1, TypeError, "can't build PrintingPageType value from 'int'"),
    ("PclSaveOptions", "gridline_type", True, TypeError, "can't build GridlineType value from 'bool'"),
    ("PdfSaveOptions", "text_cross_type", 1, TypeError, "can't build TextCrossType value from 'int'"),
    ("PdfSaveOptions", "emf_render_setting", 0, TypeError, "can't build EmfRenderSetting value from 'int'"),
    ("PdfSaveOptions", "default_font", 5, TypeError, "can't build String from 'int'"),
    ("PdfSaveOptions", "page_saving_callback", Plain(), TypeError,
     "can't build IPageSavingCallback value from 'Plain'"),
    ("PdfSaveOptions", "sheet_set", "all", TypeError, "can't build SheetSet value from 'str'"),
    ("PdfSaveOptions", "image_type", 6, TypeError, "can't build ImageType value from 'int'"),
    ("PdfSaveOptions", "created_time", "2024-05-06", TypeError, "can't build DateTime from 'str'"),
    ("PdfSaveOptions", "compliance", 0, TypeError, "can't build PdfCompliance value from 'int'"),
    ("PptxSaveOptions", "export_view_type", 1, TypeError, "can't build SlideViewType value from 'int'"),
    ("SvgSaveOptions", "sheet_index", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("SvgSaveOptions", "sheet_index", True, TypeError, "integer argument expected, got 'bool'"),
    ("ImageSaveOptions", "stream_provider", Plain(), TypeError, "can't build IStreamProvider value from 'Plain'"),
    ("PdfSaveOptions", "page_index", None, TypeError,
     "the property 'page_index' of 'zorvex.velto.PaginatedSaveOptions' objects cannot be deleted"),
]


@pytest.mark.parametrize("owner, name, value, error, message", REFUSALS,
                         ids=["%s.%s" % (row[0], row[1]) for row in REFUSALS])
def test_setters_refuse_other_values_before_net_is_called(velto, calls, owner, name, value, error, message):
    obj = getattr(velto, owner)()
    calls(*OWNERS, handles=True)
    with pytest.raises(error) as refused:
        if value is None:
            delattr(obj, name)
        else:
            setattr(obj, name, value)
    assert str(refused.value) == message
    assert calls(*OWNERS, handles=True) == []


# ---- methods ------------------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, error, message", [
    ((300, 90), {}, None, None),
    ((), {"jpeg_quality": 90, "desired_ppi": 300}, None, None),
    ((300,), {}, TypeError, "function missing required argument 'jpeg_quality' (pos 2)"),
    ((300.0, 90), {}, TypeError, "integer argument expected, got 'float'"),
    ((300, 2**31), {}, OverflowError, "value '2147483648' is out of the INT32 range"),
    ((300, 90), {"quality": 1}, TypeError, "function takes at most 2 arguments (3 given)"),
])
def test_set_image_resample_takes_two_ints_in_their_order(velto, calls, args, kwargs, error, message):
    pdf = velto.PdfSaveOptions()
    calls(*OWNERS, handles=True)
    if error is None:
        assert through_refusal(pdf.set_image_resample, *args, **kwargs) is None
        ((owner, member, shown),) = calls(*OWNERS, handles=True)
        assert (owner, member, shown[1:]) == ("PdfSaveOptions", "call_000_SetImageResample", ["300", "90"])
    else:
        with pytest.raises(error) as refused:
            pdf.set_image_resample(*args, **kwargs)
        assert str(refused.value) == message and calls(*OWNERS, handles=True) == []


def test_add_printer_font_passes_both_names_or_none(velto, calls):
    pcl = velto.PclSaveOptions()
    calls(*OWNERS, handles=True)
    through_refusal(pcl.add_printer_font, "Courier New", None)
    through_refusal(pcl.add_printer_font, font_pcl_name="CR", font_full_name="Courier")
    assert [(c[1], c[2][1:]) for c in calls(*OWNERS, handles=True)] == [("call_000_AddPrinterFont", ["'Courier New'", "None"]),
                                                 ("call_000_AddPrinterFont", ["'Courier'", "'CR'"])]
    with pytest.raises(TypeError, match=r"^can't build String from 'bytes'$"):
        pcl.add_printer_font(b"Courier", "CR")
    with pytest.raises(TypeError, match="missing required argument 'font_pcl_name'"):
        pcl.add_printer_font("Courier")
    assert calls(*OWNERS, handles=True) == []


def test_a_net_failure_in_a_member_reaches_python(delegates, velto, standin, calls):
    pdf = velto.PdfSaveOptions()
    calls(*OWNERS, handles=True)
    standin.raise_next(delegates["PaginatedSaveOptions"] + ".set_PageIndex", "System.ArgumentException", "no page")
    with pytest.raises(RuntimeError, match="no page"):
        pdf.page_index = 3
    standin.raise_next(delegates["XpsSaveOptions"] + ".ctor_001_XpsSaveOptions", "System.ArgumentException", "no xps")
    with pytest.raises(RuntimeError, match="no xps"):
        velto.XpsSaveOptions(velto.SaveFormat.PDF)
    # The failing overload is final: the no-argument one was not parsed, and
    # nothing is tried after the one that reached .NET.
    assert [c[1] for c in calls(*OWNERS, handles=True)] == ["set_PageIndex", "ctor_001_XpsSaveOptions"]


# ---- casts, families and release ---------------------------------------------------------------
def test_casts_keep_the_declared_type_and_follow_the_hierarchy(velto):
    pdf, svg = velto.PdfSaveOptions(), velto.SvgSaveOptions()
    for cast in (velto.PaginatedSaveOptions._cast_as, velto.PaginatedSaveOptions._cast_to):
        result = cast(pdf)
        assert result.status != 0 and type(result.value) is velto.PaginatedSaveOptions and result.value == pdf
    assert isinstance(svg, velto.ImageSaveOptions) and isinstance(svg, velto.SaveOptions)
    assert velto.SaveOptions._is_assignable(pdf) and velto.ImageSaveOptions._is_assignable(svg)
    assert not velto.ImageSaveOptions._is_assignable(pdf) and not velto.PaginatedSaveOptions._is_assignable(svg)
    assert not velto.PdfSaveOptions._is_assignable(velto.XpsSaveOptions())


def test_options_release_their_handles_and_references(velto, standin):
    when = datetime.datetime(2024, 1, 2, 3, 4, 5)

    def road():
        for name in PAGED + ["ImageSaveOptions", "SvgSaveOptions"]:
            obj = getattr(velto, name)()
            obj.clear_data = True
            if name in PAGED:
                obj.default_font = "Arial"
                obj.gridline_type = velto.GridlineType.HAIR
                assert (obj.default_font, obj.gridline_type, obj.sheet_set) == ("Arial", velto.GridlineType.HAIR,
                                                                               obj.sheet_set)
            else:
                obj.image_or_print_options
        pdf = velto.PdfSaveOptions()
        pdf.created_time = when
        assert pdf.created_time == when
        pdf.bookmark = pdf.bookmark
        with pytest.raises(TypeError):
            pdf.watermark = pdf.bookmark

    steady(standin, road)


# ---- a base that fails to bind ------------------------------------------------------------------
@pytest.mark.parametrize("hidden, failing, working", [
    ("SaveOptions.set_EncryptDocumentProperties", PAGED + ["ImageSaveOptions", "SvgSaveOptions"],
     ["FontConfigs"]),
    ("PaginatedSaveOptions.set_EmfRenderSetting", PAGED, ["ImageSaveOptions", "SvgSaveOptions"]),
    ("ImageSaveOptions.get_StreamProvider", ["SvgSaveOptions"], ["PdfSaveOptions"]),
])
def test_a_base_that_fails_to_bind_fails_every_type_below_it(run, standin, delegates, hidden, failing, working):
    member = hidden.rpartition(".")[2]
    result = run("""
        import zorvex.velto as v
        for name in NAMES:
            try:
                getattr(v, name)()
                print(name, "ok")
            except TypeError as e:
                print(name, "|", e, "|", e.__cause__.args[0].split(" - ")[1])
    """.replace("NAMES", repr(failing + working)),
        env=standin.startup_env(hide={delegates.entry(hidden): None}))
    assert result.returncode == 0, result
    chained = "one or more refereced type is not initialized | Method '%s' not found (error=-2146233069)" % member
    assert result.lines == ["%s | %s" % (name, chained) for name in failing] + ["%s ok" % n for n in working]


# ---- workbooks saved as pages --------------------------------------------------------------------
@pytest.fixture
def three_sheets(velto):
    book = velto.Workbook()
    book.worksheets.add("Data (2)")
    book.worksheets.add("Übersicht")
    for sheet in book.worksheets:  # a sheet without a cell prints no page
        sheet.vevad.get("A1").put_value(sheet.name)
    return book


@pytest.mark.parametrize("target, how", [
    ("book.pdf", None), ("book.bin", "PDF"), (None, "PDF"), ("book.bin", "options"), (None, "options"),
], ids=["by extension", "by format", "stream by format", "by options", "stream by options"])
def test_a_pdf_save_has_a_page_per_sheet_printing_its_cell(velto, three_sheets, tmp_path, target, how):
    stream = io.BytesIO()
    where = stream if target is None else str(tmp_path / target)
    if how is None:
        three_sheets.save(where)
    else:
        three_sheets.save(where, velto.PdfSaveOptions() if how == "options" else velto.SaveFormat.PDF)
    pages = read_pdf(stream.getvalue() if target is None else (tmp_path / target).read_bytes())
    assert [box for box, _ in pages] == [[0, 0, 612, 792]] * 3
    names = [re.search(r"\((.*)\) Tj", text).group(1) for _, text in pages]
    assert names == ["Sheet1", r"Data \(2\)", r"\334bersicht"]  # escaped, in the font's WinAnsi, in octal


@pytest.mark.parametrize("target, how, expected", [
    ("book.tiff", None, ("tiff",) + ((816, 1056),) * 3),
    (None, "TIFF", ("tiff",) + ((816, 1056),) * 3),
    ("book.png", None, ("png", 816, 1056)),  # the active sheet's page
    (None, "PNG", ("png", 816, 1056)),
    ("book.jpg", None, ("jpeg", 816, 1056)),
    (None, "JPG", ("jpeg", 816, 1056)),
    (None, "options PNG", ("png", 816, 1056)),
    (None, "options", ("tiff",) + ((816, 1056),) * 3),  # image options stand for TIFF
])
def test_a_picture_save_writes_blank_pages_and_refuses_pages_with_cells(velto, three_sheets, tmp_path, target, how,
                                                                       expected):
    stream = io.BytesIO()

    def save(book, blank=False):
        where = stream if target is None else str(tmp_path / target)
        if how is None:
            book.save(where)
        elif how.startswith("options"):
            format = how.split()[1:]
            options = velto.ImageSaveOptions(*(getattr(velto.SaveFormat, f) for f in format))
            options.image_or_print_options.output_blank_page_when_nothing_to_print = blank
            book.save(where, options)
        else:
            book.save(where, getattr(velto.SaveFormat, how))
        return stream.getvalue() if target is None else (tmp_path / target).read_bytes()

    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's Workbook.Save does not print the "
                                           r"value of cell A1 on Sheet1 into a picture"):
        save(three_sheets)
    assert list(tmp_path.iterdir()) == [] and stream.getvalue() == b""
    if how is not None and how.startswith("options"):  # only options ask for blank pages
        for sheet in three_sheets.worksheets:
            sheet.vevad.clear_contents(0, 0, 0, 0)
        assert read_picture(save(three_sheets, blank=True)) == expected


@pytest.mark.parametrize("name, make", [
    ("PageIndex", lambda v: 1),
    ("PageCount", lambda v: 1),
    ("SheetSet", lambda v: v.rendering.SheetSet([0])),
    ("SecurityOptions", lambda v: v.rendering.pdfsecurity.PdfSecurityOptions()),
    ("Bookmark", lambda v: v.rendering.PdfBookmarkEntry()),
    ("Watermark", lambda v: v.rendering.RenderingWatermark(b"\x89PNG")),
    ("Compliance", lambda v: v.rendering.PdfCompliance.PDF15),
])
def test_a_pdf_setting_the_save_does_not_honour_refuses_it(velto, three_sheets, tmp_path, name, make):
    options = velto.PdfSaveOptions()
    attribute = re.sub(r"(?<!^)([A-Z])", r"_\1", name).lower()
    setattr(options, attribute, make(velto))
    path, stream = tmp_path / "book.pdf", io.BytesIO()
    for target in (str(path), stream):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): .*\.%s away from its default" % name):
            three_sheets.save(target, options)
    assert not path.exists() and stream.getvalue() == b""
    setattr(options, attribute, {"PageIndex": 0, "PageCount": 0, "Compliance": velto.rendering.PdfCompliance.NONE}.get(name))
    three_sheets.save(stream, options)
    assert len(read_pdf(stream.getvalue())) == 3
