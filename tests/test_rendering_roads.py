"""Rendering run through the module against the stand-in: options with
values of every kind, sheets and workbooks drawn to files and Python
streams, sheet sets, the .NET-only handler and callback objects, bookmarks,
watermarks, fonts and PDF security options; the entry points each step
reaches and the handles and references it leaves behind."""
import io
import itertools
import pathlib

import pytest

from support.file_readers import read_picture
from support.refused import refusal, through_refusal

from support.refcounts import steady
from support.handles import HandleCount

OWNERS = ("ImageOrPrintOptions", "SheetRender", "WorkbookRender", "SheetSet", "DrawObjectEventHandler",
          "IPageSavingCallback", "PageSavingArgs", "PdfBookmarkEntry", "RenderingWatermark", "RenderingFont",
          "PdfSecurityOptions", "GlobalizationSettings")
_type_ids = itertools.count(0x2E4F0000)


@pytest.fixture
def r(velto):
    return velto.rendering


@pytest.fixture
def obtain(probe, standin):
    """A wrapper of a new .NET object of a rendering type that no member of
    the system returns: .NET hands it over by its run-time type."""
    def obtain(name):
        full = name if "." in name else "Zorvex.Velto.Rendering." + name
        return probe.write_tpo(standin.new_object(full), next(_type_ids))

    return obtain


class Plain:
    """A Python object with every method a handler or callback has."""

    def draw(self, *args):
        pass

    def page_start_saving(self, args):
        pass

    def page_end_saving(self, args):
        pass


# ---- image and print options ------------------------------------------------------------------
def option_values(velto, r, obtain):
    return [
        ("print_with_status_dialog", True), ("transparent", False), ("quality", -7), ("page_index", 2**31 - 1),
        ("default_font", "Arial"), ("embeded_image_name_in_svg", None),
        ("tiff_compression", r.TiffCompression.COMPRESSION_LZW), ("tiff_color_depth", r.ColorDepth.FORMAT_24BPP),
        ("tiff_binarization_method", r.ImageBinarizationMethod.FLOYD_STEINBERG_DITHERING),
        ("save_format", velto.SaveFormat.PNG), ("image_type", velto.drawing.ImageType.TIFF),
        ("default_edit_language", velto.DefaultEditLanguage.CJK),
        ("sheet_set", r.SheetSet([1])), ("draw_object_event_handler", obtain("DrawObjectEventHandler")),
        ("page_saving_callback", obtain("IPageSavingCallback")),
        ("warning_callback", obtain("Zorvex.Velto.IWarningCallback")),
    ]


def test_options_keep_a_value_of_every_kind(velto, r, obtain, calls):
    options = r.ImageOrPrintOptions()
    values = option_values(velto, r, obtain)
    calls(*OWNERS)
    for name, value in values:
        setattr(options, name, value)
    for name, value in values:
        got = getattr(options, name)
        assert got == value and type(got) is type(value), name
        if hasattr(value, "_cast_as") and not isinstance(value, int):  # a new wrapper over the same .NET object
            assert got is not value and got is not getattr(options, name)
    logged = dict((m, a) for _, m, a in calls("ImageOrPrintOptions") if m.startswith("set_"))
    assert (logged["set_TiffCompression"], logged["set_TiffColorDepth"], logged["set_Quality"]) == (["2"], ["24"], ["-7"])
    assert logged["set_EmbededImageNameInSvg"] == ["None"] and logged["set_DefaultFont"] == ["'Arial'"]
    for name in ("sheet_set", "draw_object_event_handler", "page_saving_callback", "warning_callback"):
        setattr(options, name, None)
        assert getattr(options, name) is None
    assert [a for _, m, a in calls(*OWNERS) if m == "set_PageSavingCallback"] == [["variant(0,null)"]]


@pytest.mark.parametrize("name, value, error, message", [
    ("print_with_status_dialog", 1, TypeError, "can't build bool from 'int'"),
    ("quality", True, TypeError, "integer argument expected, got 'bool'"),
    ("horizontal_resolution", 96.0, TypeError, "integer argument expected, got 'float'"),
    ("page_index", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("default_font", b"Arial", TypeError, "can't build String from 'bytes'"),
    ("tiff_compression", 2, TypeError, "can't build TiffCompression value from 'int'"),
    ("tiff_color_depth", "TiffCompression.COMPRESSION_RLE", TypeError,
     "can't build ColorDepth value from 'TiffCompression'"),
    ("save_format", 1, TypeError, "can't build SaveFormat value from 'int'"),
    ("image_type", 6, TypeError, "can't build ImageType value from 'int'"),
    ("default_edit_language", False, TypeError, "can't build DefaultEditLanguage value from 'bool'"),
    ("sheet_set", [0], TypeError, "can't build SheetSet value from 'list'"),
    ("draw_object_event_handler", Plain(), TypeError, "can't build DrawObjectEventHandler value from 'Plain'"),
    ("page_saving_callback", Plain(), TypeError, "can't build IPageSavingCallback value from 'Plain'"),
    ("warning_callback", Plain(), TypeError, "can't build IWarningCallback value from 'Plain'"),
])
def test_options_refuse_values_of_other_kinds_before_net(r, calls, name, value, error, message):
    options = r.ImageOrPrintOptions()
    if isinstance(value, str) and "." in value:
        cls, member = value.split(".")
        value = getattr(r, cls)[member]
    before = getattr(options, name)
    calls(*OWNERS)
    with pytest.raises(error) as refused:
        setattr(options, name, value)
    assert str(refused.value) == message
    assert [m for _, m, _ in calls(*OWNERS)] == []
    assert getattr(options, name) == before


def test_options_take_no_argument_and_refuse_deletion(r, calls):
    for args, kwargs in (((1,), {}), ((), {"quality": 1})):
        with pytest.raises(TypeError):
            r.ImageOrPrintOptions(*args, **kwargs)
    assert calls(*OWNERS) == []
    options = r.ImageOrPrintOptions()
    with pytest.raises(TypeError):
        del options.quality


@pytest.mark.parametrize("args, kwargs, entry, logged", [
    ((800, 600), {}, "call_000_SetDesiredSize", ["800", "600"]),
    ((800, 600, True), {}, "call_001_SetDesiredSize", ["800", "600", "True"]),
    ((), {"desired_width": 800, "desired_height": 600, "keep_aspect_ratio": False}, "call_001_SetDesiredSize",
     ["800", "600", "False"]),
    ((-1, 0), {}, "call_000_SetDesiredSize", ["-1", "0"]),
])
def test_set_desired_size_picks_its_overload(r, calls, args, kwargs, entry, logged):
    options = r.ImageOrPrintOptions()
    calls(*OWNERS)
    assert through_refusal(options.set_desired_size, *args, **kwargs) is None
    assert calls("ImageOrPrintOptions") == [("ImageOrPrintOptions", entry, logged)]


@pytest.mark.parametrize("args, second", [
    ((800, 600, 1), "can't build bool from 'int'"),
    ((800,), "function missing required argument 'desired_height' (pos 2)"),
    ((800, 600.0, True), "integer argument expected, got 'float'"),
])
def test_set_desired_size_that_fits_neither_lists_both_attempts(r, calls, args, second):
    options = r.ImageOrPrintOptions()
    calls(*OWNERS)
    with pytest.raises(TypeError) as refused:
        options.set_desired_size(*args)
    texts = refused.value.args[0]
    assert len(texts) == 2 and all(type(t) is str for t in texts) and texts[1] == second
    assert calls(*OWNERS) == []


def test_an_enumeration_value_without_a_member_fails_the_getter(r, probe, standin):
    options = r.ImageOrPrintOptions()
    standin.set_int_property(probe.handle_of(options), "TiffColorDepth", 16)
    with pytest.raises(ValueError):
        options.tiff_color_depth
    standin.set_int_property(probe.handle_of(options), "TiffColorDepth", 32)
    assert options.tiff_color_depth is r.ColorDepth.FORMAT_32BPP


def test_options_road_leaves_no_handle_or_reference(velto, r, obtain, standin):
    handler, callback = obtain("DrawObjectEventHandler"), obtain("IPageSavingCallback")

    def road():
        options = r.ImageOrPrintOptions()
        options.sheet_set, options.draw_object_event_handler = r.SheetSet(sheet_names=["Sheet1"]), handler
        options.page_saving_callback, options.default_font = callback, "Arial"
        through_refusal(options.set_desired_size, 10, 20, True)
        (options.sheet_set, options.page_saving_callback, options.draw_object_event_handler, options.default_font)
        r.ImageOrPrintOptions._cast_as(options).value.tiff_compression = r.TiffCompression.COMPRESSION_RLE
    steady(standin, road)


# ---- handlers and callbacks: .NET objects only ----------------------------------------------------
def test_handler_and_callback_move_between_options_unchanged(r, obtain, calls, standin, probe):
    handler, callback = obtain("DrawObjectEventHandler"), obtain("IPageSavingCallback")
    first, second = r.ImageOrPrintOptions(), r.ImageOrPrintOptions()
    first.draw_object_event_handler, first.page_saving_callback = handler, callback
    calls(*OWNERS)
    second.draw_object_event_handler = first.draw_object_event_handler
    second.page_saving_callback = first.page_saving_callback
    moved = second.page_saving_callback
    assert type(moved) is r.IPageSavingCallback and moved == callback
    assert type(second.draw_object_event_handler) is r.DrawObjectEventHandler
    assert standin.object_id(probe.handle_of(second.draw_object_event_handler)) == standin.object_id(
        probe.handle_of(handler))
    # The exact interface type needs no question to .NET.
    assert "btp_IsAssignable" not in [m for _, m, _ in calls("IPageSavingCallback")]


def test_a_net_object_that_is_no_callback_is_refused_after_asking_net(r, calls):
    options = r.ImageOrPrintOptions()
    calls(*OWNERS)
    with pytest.raises(TypeError, match=r"^can't build IPageSavingCallback value from "
                                        r"'zorvex.velto.rendering.ImageOrPrintOptions'$"):
        options.page_saving_callback = r.ImageOrPrintOptions()
    assert [m for _, m, _ in calls("IPageSavingCallback")] == ["btp_IsAssignable"]
    assert [m for _, m, _ in calls("ImageOrPrintOptions") if m.startswith("set_")] == []


def test_callback_calls_take_their_argument_objects(r, obtain, calls):
    callback, start, end = obtain("IPageSavingCallback"), obtain("PageStartSavingArgs"), obtain("PageEndSavingArgs")
    calls(*OWNERS)
    assert through_refusal(callback.page_start_saving, start) is None
    assert through_refusal(callback.page_end_saving, args=end) is None
    assert through_refusal(callback.page_start_saving, None) is None
    logged = [(m, a[0].split("#")[0]) for _, m, a in calls("IPageSavingCallback")]
    assert logged == [("call_000_PageStartSaving", "<Zorvex.Velto.Rendering.PageStartSavingArgs"),
                      ("call_000_PageEndSaving", "<Zorvex.Velto.Rendering.PageEndSavingArgs"),
                      ("call_000_PageStartSaving", "null")]
    with pytest.raises(TypeError, match="can't build PageEndSavingArgs value from "
                                        "'zorvex.velto.rendering.PageStartSavingArgs'"):
        callback.page_end_saving(start)
    with pytest.raises(TypeError):
        callback.page_start_saving()
    assert [m for _, m, _ in calls("IPageSavingCallback") if m.startswith("call")] == []


def test_page_saving_arguments_read_their_base_properties_and_keep_their_flags(r, obtain, probe, standin):
    start, end = obtain("PageStartSavingArgs"), obtain("PageEndSavingArgs")
    standin.set_int_property(probe.handle_of(start), "PageIndex", 3)
    standin.set_int_property(probe.handle_of(start), "PageCount", 9)
    assert (start.page_index, start.page_count, end.page_index) == (3, 9, 0)
    start.is_to_output, end.has_more_pages = True, False
    assert (start.is_to_output, end.has_more_pages) == (True, False)
    with pytest.raises(TypeError, match="can't build bool from 'int'"):
        start.is_to_output = 1
    with pytest.raises(AttributeError):
        start.page_index = 1
    for cls in (r.PageSavingArgs, r.PageStartSavingArgs, r.PageEndSavingArgs, r.IPageSavingCallback,
                r.DrawObjectEventHandler, r.DrawObject):
        with pytest.raises(TypeError, match="type has no available constructor"):
            cls()


def test_interface_reinterpretation_always_refuses_without_net(r, obtain, calls):
    callback = obtain("IPageSavingCallback")
    calls(*OWNERS)
    for value in (callback, 5, None):
        with pytest.raises(TypeError) as refused:
            r.IPageSavingCallback._reinterpret_obj(value)
        assert str(refused.value) == "cannot convert from  '%s' to 'zorvex.velto.rendering.IPageSavingCallback'" % (
            type(value).__name__ if value is not callback else "zorvex.velto.rendering.IPageSavingCallback")
    assert calls(*OWNERS) == []


def test_draw_takes_a_drawn_object_and_four_floats(r, velto, obtain, calls, probe, standin):
    handler, drawn = obtain("DrawObjectEventHandler"), obtain("DrawObject")
    calls(*OWNERS)
    assert through_refusal(handler.draw, drawn, 1.5, 2.0, width=10.0, height=20.0) is None
    assert through_refusal(handler.draw, None, 0.0, 0.0, 0.0, 0.0) is None
    assert [a[1:] for _, m, a in calls("DrawObjectEventHandler")] == [["1.5", "2", "10", "20"], ["0", "0", "0", "0"]]
    for args, message in (((drawn, 0, 0, 10, 10), "numeric argument expected, got 'int'"),
                          (("A1", 0.0, 0.0, 1.0, 1.0), "can't build DrawObject value from 'str'"),
                          ((Plain(), 0.0, 0.0, 1.0, 1.0), "can't build DrawObject value from 'Plain'")):
        with pytest.raises(TypeError, match=message):
            handler.draw(*args)
    assert calls("DrawObjectEventHandler") == []
    # What .NET says of the drawn object.
    handle = probe.handle_of(drawn)
    for value, member in ((1, "CELL"), (0, "IMAGE")):
        standin.set_int_property(handle, "Type", value)
        assert drawn.type is r.DrawObjectEnum[member] and drawn.type == value
    standin.set_int_property(handle, "Type", 7)
    with pytest.raises(ValueError):
        drawn.type
    standin.set_int_property(handle, "SheetIndex", 2)
    assert (drawn.image_bytes, drawn.sheet_index, drawn.total_pages) == (None, 2, 0)
    # Nothing drawn stands behind a drawn object made alone: no cell, no shape.
    for read, what in ((lambda: drawn.cell, "DrawObject.Cell"), (lambda: drawn.shape, "DrawObject.Shape")):
        with pytest.raises(RuntimeError, match=refusal(what)):
            read()
    with pytest.raises(AttributeError):
        drawn.current_page = 1


# ---- renderers and previews ------------------------------------------------------------------------
def printed(book):
    """The workbook with a cell on every sheet: a sheet without one prints no page."""
    for each in book.worksheets:
        each.vevad.get("A1").put_value(1)
    return book


@pytest.fixture
def sheet(book):
    return printed(book).worksheets[0]


def blank_pages(r):
    """Options that print a sheet with nothing on it as a white page: the
    engine draws nothing into pixels, so only such a page is a picture."""
    options = r.ImageOrPrintOptions()
    options.output_blank_page_when_nothing_to_print = True
    return options


def test_sheet_render_writes_pages_to_files_and_python_streams(velto, r, calls, tmp_path):
    options = blank_pages(r)
    render = r.SheetRender(velto.Workbook().worksheets[0], options)
    assert (render.page_count, render.page_scale) == (1, 1.0) and type(render.page_scale) is float
    path, stream = tmp_path / "page.png", io.BytesIO()
    calls(*OWNERS)
    assert render.to_image(0, str(path)) is None
    render.to_image(0, stream)
    render.to_image(page_index=0, stream=io.BytesIO())
    assert path.read_bytes() == stream.getvalue()
    assert read_picture(stream.getvalue()) == ("png", 816, 1056)  # a letter page at 96 dots an inch
    tiff = io.BytesIO()
    render.to_tiff(tiff)
    render.to_tiff(filename=str(tmp_path / "all.tiff"))
    assert tiff.getvalue() == (tmp_path / "all.tiff").read_bytes()
    assert read_picture(tiff.getvalue()) == ("tiff", (816, 1056))
    assert [m for _, m, _ in calls("SheetRender")] == ["call_000_ToImage", "call_001_ToImage", "call_001_ToImage",
                                                       "call_000_ToTiff", "call_001_ToTiff"]
    size = render.get_page_size_inch(0)
    assert type(size).__name__ == "_ArrayWrapper_FCB07591" and list(size) == [8.5, 11.0]
    assert all(type(x) is float for x in size)
    with pytest.raises(AttributeError):
        render.page_count = 2


def test_a_none_argument_reaches_the_first_overload_that_takes_it(r, sheet, velto, calls):
    render, book = r.SheetRender(sheet, None), r.WorkbookRender(printed(velto.Workbook()), None)
    calls(*OWNERS)
    cases = [(render.to_image, (0, None), "call_000_ToImage", "fileName"),
             (render.to_tiff, (None,), "call_000_ToTiff", "stream"),
             (book.to_image, (None,), "call_000_ToImage", "stream"),
             (book.to_image, (0, None), "call_002_ToImage", "fileName")]
    for method, args, entry, parameter in cases:
        with pytest.raises(RuntimeError, match=r"ArgumentNullException.*'%s'" % parameter):
            method(*args)
        assert [m for _, m, _ in calls(*OWNERS) if m.startswith("call")] == [entry]


def test_workbook_render_takes_every_page_or_one(velto, r, calls, tmp_path):
    book = velto.Workbook()
    book.worksheets.add()
    options = blank_pages(r)
    options.image_type = velto.drawing.ImageType.JPEG
    render = r.WorkbookRender(book, options)
    assert render.page_count == 2
    whole, page = io.BytesIO(), io.BytesIO()
    calls(*OWNERS)
    render.to_image(whole)
    render.to_image(str(tmp_path / "all.jpg"))
    render.to_image(1, str(tmp_path / "two.jpg"))
    render.to_image(1, page)
    assert [m for _, m, _ in calls("WorkbookRender")] == ["call_%03d_ToImage" % n for n in range(4)]
    assert whole.getvalue() == (tmp_path / "all.jpg").read_bytes() and page.getvalue() == (tmp_path / "two.jpg").read_bytes()
    # every page is one picture, the pages one below the other
    assert (read_picture(whole.getvalue()), read_picture(page.getvalue())) == (("jpeg", 816, 2112), ("jpeg", 816, 1056))
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        render.to_image(2, io.BytesIO())
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        render.get_page_size_inch(-1)
    assert r.WorkbookPrintingPreview(book, options).evaluated_page_count == 2
    printed(book)  # without options, only a sheet that holds something prints
    assert r.SheetPrintingPreview(sheet=book.worksheets.get(0), options=None).evaluated_page_count == 1


@pytest.mark.parametrize("settings, whole, one", [
    ({}, ("png", 816, 2112), ("png", 816, 1056)),
    ({"image_type": "JPEG", "horizontal_resolution": 48, "vertical_resolution": 24},
     ("jpeg", 408, 528), ("jpeg", 408, 264)),
    ({"image_type": "TIFF", "horizontal_resolution": 10}, ("tiff", (85, 1056), (85, 1056)), ("tiff", (85, 1056))),
], ids=["default", "jpeg at its resolution", "tiff of a page each"])
def test_rendered_pages_are_pictures_of_the_options_type_and_resolution(velto, r, settings, whole, one):
    book = velto.Workbook()
    book.worksheets.add()
    options = blank_pages(r)
    for name, value in settings.items():
        setattr(options, name, getattr(velto.drawing.ImageType, value) if name == "image_type" else value)
    render, sheet = r.WorkbookRender(book, options), r.SheetRender(book.worksheets[1], options)
    streams = [io.BytesIO() for _ in range(3)]
    render.to_image(streams[0])
    render.to_image(1, streams[1])
    sheet.to_image(0, streams[2])
    assert [read_picture(s.getvalue()) for s in streams] == [whole, one, one]


# A JPEG's sides stop at 65500 pixels, where readers stop, though its header
# could say 65535.
@pytest.mark.parametrize("kind, dpi, error", [
    ("JPEG", 5955, r"ArgumentOutOfRangeException\): A JPEG picture of 50618 x 65505 pixels cannot be written"),
    ("JPEG", 5958, r"ArgumentOutOfRangeException\): A picture of 50643 x 65536 pixels cannot be drawn"),
], ids=["jpeg above its limit", "beyond every format"])
def test_a_picture_side_that_readers_refuse_is_refused(velto, r, kind, dpi, error):
    sheet = velto.Workbook().worksheets[0]
    options = blank_pages(r)
    options.image_type = getattr(velto.drawing.ImageType, kind)
    options.horizontal_resolution = options.vertical_resolution = dpi
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=error):
        r.SheetRender(sheet, options).to_image(0, stream)
    assert stream.getvalue() == b""


@pytest.mark.parametrize("kind", ["EMF", "SVG", "BMP"])
def test_a_picture_type_the_stand_in_does_not_draw_is_refused(velto, r, kind, tmp_path):
    sheet = velto.Workbook().worksheets[0]
    options = blank_pages(r)
    options.image_type = getattr(velto.drawing.ImageType, kind)
    path = tmp_path / "page"
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in renders pages as PNG, JPEG or TIFF only"):
        r.SheetRender(sheet, options).to_image(0, str(path))
    assert not path.exists()


@pytest.mark.parametrize("value, name", [
    (1.5, "float"), (pathlib.Path("p.png"), pathlib.Path("p.png").__class__.__name__), ("TEXT", "_io.StringIO"),
])
def test_a_value_that_is_no_file_name_nor_stream_is_refused_by_both(r, sheet, calls, value, name):
    render = r.SheetRender(sheet, None)
    value = io.StringIO() if value == "TEXT" else value
    calls(*OWNERS)
    with pytest.raises(TypeError) as refused:
        render.to_image(0, value)
    assert refused.value.args[0] == ["can't build String from '%s'" % name, "can't build Stream from '%s'" % name]
    assert calls(*OWNERS) == []


def test_renderers_are_made_from_a_sheet_or_workbook_and_options_only(velto, r, sheet, calls, standin):
    book = velto.Workbook()
    for make, args, message in ((r.SheetRender, (book, None), "can't build Worksheet value from 'zorvex.velto.Workbook'"),
                                (r.WorkbookRender, (sheet, None), "can't build Workbook value from 'zorvex.velto.Worksheet'"),
                                (r.SheetPrintingPreview, (sheet, 1), "can't build ImageOrPrintOptions value from 'int'")):
        with pytest.raises(TypeError, match=message):
            make(*args)
    with pytest.raises(TypeError):
        r.SheetPrintingPreview(worksheet=sheet, options=None)  # the preview names it sheet
    handles = HandleCount(standin)
    with pytest.raises(RuntimeError, match=r"ArgumentNullException.*'worksheet'"):
        r.SheetRender(None, None)
    assert handles.made == 0


def test_render_road_leaves_no_handle_or_reference(velto, r, sheet, standin):
    options = blank_pages(r)
    stream = io.BytesIO()
    blank = velto.Workbook()

    def road():
        render = r.SheetRender(blank.worksheets[0], options)
        render.to_image(0, stream)
        render.get_page_size_inch(0)
        render.dispose()
        refused = r.WorkbookRender(printed(velto.Workbook()), options)
        with pytest.raises(RuntimeError, match="into a picture"):
            refused.to_image(stream)
        render.__init__(sheet, options)  # a new .NET object; the old handle goes
    steady(standin, road)


# ---- sheet sets ---------------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry", [
    (([0, 2],), {}, "ctor_000_SheetSet"),
    (((0, 1),), {}, "ctor_000_SheetSet"),
    ((range(3),), {}, "ctor_000_SheetSet"),
    ((), {"sheet_indexes": [1]}, "ctor_000_SheetSet"),
    ((), {"sheet_names": ["Sheet1", "Sheet2"]}, "ctor_001_SheetSet"),
])
def test_sheet_set_takes_indexes_or_names(r, calls, args, kwargs, entry):
    calls(*OWNERS)
    assert type(r.SheetSet(*args, **kwargs)) is r.SheetSet
    assert [m for _, m, _ in calls("SheetSet")] == [entry]


def test_the_named_sheet_sets_are_class_attributes_read_from_net(r, calls, standin):
    calls(*OWNERS)
    sets = [(name, getattr(r.SheetSet, name)) for name in ("active", "visible", "all")]
    assert [type(value) for _, value in sets] == [r.SheetSet] * 3
    assert [m for _, m, _ in calls("SheetSet")] == ["getsa_Active", "getsa_Visible", "getsa_All"]
    assert isinstance(r.SheetSet([0]).active, r.SheetSet)  # read through an instance too
    with pytest.raises(TypeError):  # the type is immutable
        r.SheetSet.active = None
    steady(standin, lambda: r.SheetSet.all)


@pytest.mark.parametrize("args, kwargs, error, message, entries", [
    # A positional list of names is read as indexes, and the names form is not tried.
    ((["Sheet1"],), {}, TypeError, "integer argument expected, got 'str'", ["ctor_000_SheetSet"]),
    (("Sheet1",), {}, TypeError, "integer argument expected, got 'str'", ["ctor_000_SheetSet"]),
    ((), {"sheet_names": [1]}, TypeError, "can't build String from 'int'", ["ctor_001_SheetSet"]),
    ((None,), {}, RuntimeError, "ArgumentNullException", ["ctor_000_SheetSet"]),
    (({0, 1},), {}, TypeError, r"\[\"can't build Array value from 'set'\", \"can't build Array value from 'set'\"\]", []),
])
def test_sheet_set_refusals_leave_no_object(r, calls, standin, args, kwargs, error, message, entries):
    handles = HandleCount(standin)
    calls(*OWNERS)
    with pytest.raises(error, match=message):
        r.SheetSet(*args, **kwargs)
    assert [m for _, m, _ in calls("SheetSet")] == entries
    assert handles.made == 0


CHECK_BROKEN = """
import zorvex.velto
r = zorvex.velto.rendering
for name, read in {reads}:
    try:
        eval(read)
        print(name, "ok")
    except TypeError as e:
        cause = e.__cause__ or e.__context__
        print(name, str(e).replace(chr(10), " ") + (" | " + str(cause) if cause else ""))
"""


@pytest.mark.parametrize("hidden, broken, working", [
    ("SheetSet.getsa_Active", {"made": "r.SheetSet([0])", "cast": "r.SheetSet._cast_as(None)"},
     {"options": "r.ImageOrPrintOptions()"}),
    ("PageSavingArgs.get_PageIndex", {"start": "r.PageStartSavingArgs._type_of()",
                                      "end": "r.PageEndSavingArgs._cast_as(None)"},
     {"callback": "r.IPageSavingCallback._type_of()"}),
])
def test_a_missing_entry_point_breaks_its_type_and_those_derived_from_it(delegates, run, standin, hidden, broken, working):
    owner, member = hidden.split(".")
    reads = list(broken.items()) + list(working.items())
    result = run(CHECK_BROKEN.format(reads=reads), env=standin.startup_env(hide={delegates[owner] + "." + member: None}))
    lines = dict(line.split(" ", 1) for line in result.lines)
    assert result.returncode == 0, result
    for name in broken:
        assert "Method '%s' not found" % member in lines[name], result
        # A derived type fails with its base's text behind its own.
        derived = owner == "PageSavingArgs"
        assert lines[name].startswith("one or more refereced type is not initialized") == derived, lines[name]
    for name in working:
        assert lines[name] == "ok", result


# ---- bookmarks ---------------------------------------------------------------------------------------
def test_bookmark_entries_keep_their_texts_flags_target_and_children(r, sheet, velto, calls):
    root, child, grandchild = r.PdfBookmarkEntry(), r.PdfBookmarkEntry(), r.PdfBookmarkEntry()
    child.text, grandchild.text = "Totals", "Details"
    cell = sheet.vevad.get("B2")
    root.text, root.destination_name, root.destination, root.is_open, root.is_collapse = None, "Start", cell, True, False
    assert (root.text, root.destination_name, root.is_open, root.is_collapse) == (None, "Start", True, False)
    assert type(root.destination) is velto.Cell and root.destination == cell
    assert root.sub_entry is None
    calls(*OWNERS)
    root.sub_entry = [child, "note"]
    child.sub_entry = (grandchild,)
    assert [a for _, m, a in calls("PdfBookmarkEntry") if m == "set_SubEntry"] == [
        ["variant(2,<python object>)"], ["variant(3,<python object>)"]]
    kids = root.sub_entry
    assert type(kids) is velto._skeinor._interop._ArrListWrapper and kids is not root.sub_entry
    assert [type(k) for k in kids] == [r.PdfBookmarkEntry, str] and kids[0].text == "Totals" and kids[1] == "note"
    assert [k.text for k in kids[0].sub_entry] == ["Details"]
    other = r.PdfBookmarkEntry()
    other.sub_entry = kids  # a .NET list is handed over as itself
    assert len(other.sub_entry) == 2
    root.sub_entry = None
    assert root.sub_entry is None


@pytest.mark.parametrize("name, value, message", [
    ("text", 5, "can't build String from 'int'"),
    ("destination_name", b"A1", "can't build String from 'bytes'"),
    ("destination", "A1", "can't build Cell value from 'str'"),
    ("sub_entry", 5, "can't build ArrayList value from 'int'"),
    ("sub_entry", {"a": 1}, "can't build ArrayList value from 'dict'"),
    ("is_open", 1, "can't build bool from 'int'"),
    ("is_collapse", None, "can't build bool from 'NoneType'"),
])
def test_bookmark_refuses_values_of_other_kinds(r, calls, name, value, message):
    entry = r.PdfBookmarkEntry()
    calls(*OWNERS)
    with pytest.raises(TypeError, match="^%s$" % message):
        setattr(entry, name, value)
    assert calls(*OWNERS) == []
    with pytest.raises(TypeError):
        delattr(entry, name)
    with pytest.raises(TypeError):
        r.PdfBookmarkEntry(text="x")


def test_bookmark_road_leaves_no_handle_or_reference(r, standin):
    child = r.PdfBookmarkEntry()

    def road():
        entry = r.PdfBookmarkEntry()
        entry.sub_entry = [child, child]
        [k.text for k in entry.sub_entry]
        entry.text = "Start"
    steady(standin, road)


# ---- watermarks and fonts -----------------------------------------------------------------------------
@pytest.mark.parametrize("args, kwargs, entry, logged, kept", [
    (("Draft", "FONT"), {}, "ctor_000_RenderingWatermark", ["'Draft'", "<Zorvex.Velto.Rendering.RenderingFont"],
     ("text", "Draft")),
    ((), {"text": None, "rendering_font": None}, "ctor_000_RenderingWatermark", ["None", "null"], ("text", None)),
    ((b"\x01\x02",), {}, "ctor_001_RenderingWatermark", ["b'0102'"], ("image", bytearray(b"\x01\x02"))),
    ((bytearray(b"\x01\x02"),), {}, "ctor_001_RenderingWatermark", ["b'0102'"], ("image", bytearray(b"\x01\x02"))),
    ((memoryview(b"\x01\x02"),), {}, "ctor_001_RenderingWatermark", ["b'0102'"], ("image", bytearray(b"\x01\x02"))),
    ((), {"image_data": b"\x07"}, "ctor_001_RenderingWatermark", ["b'07'"], ("image", bytearray(b"\x07"))),
    ((None,), {}, "ctor_001_RenderingWatermark", ["None"], ("image", None)),
])
def test_watermark_is_made_from_a_text_and_font_or_from_image_bytes(r, calls, args, kwargs, entry, logged, kept):
    font = r.RenderingFont("Arial", 20.0)
    args = tuple(font if a == "FONT" else a for a in args)
    calls(*OWNERS)
    mark = r.RenderingWatermark(*args, **kwargs)
    [(_, member, shown)] = calls("RenderingWatermark")
    assert member == entry and len(shown) == len(logged)
    assert [s[:len(x)] for s, x in zip(shown, logged)] == logged
    name, value = kept
    assert getattr(mark, name) == value and type(getattr(mark, name)) is type(value)


@pytest.mark.parametrize("args, first, second", [
    (("Draft",), "function missing required argument 'rendering_font' (pos 2)", "can't build byte[] from 'str'"),
    # The parser converts what it is given before it counts what is missing.
    ((5,), "can't build String from 'int'", "can't build byte[] from 'int'"),
    (("Draft", "Arial"), "can't build RenderingFont value from 'str'", "function takes at most 1 argument (2 given)"),
])
def test_watermark_that_fits_neither_form_lists_both_attempts(r, calls, args, first, second):
    calls(*OWNERS)
    with pytest.raises(TypeError) as refused:
        r.RenderingWatermark(*args)
    assert refused.value.args[0] == [first, second]
    assert calls(*OWNERS) == []


def test_watermark_and_font_properties_keep_strict_values(velto, r, calls, probe, standin):
    import zorvex.pycanvas

    font = r.RenderingFont(font_name="Arial", font_size=12.5)
    mark = r.RenderingWatermark("Draft", font)
    assert (font.name, font.size, mark.text, mark.font.name) == ("Arial", 12.5, "Draft", "Arial")
    assert r.RenderingWatermark("Plain", None).font is None
    mark.rotation, mark.opacity, mark.offset_x, mark.scale_to_page_percent = 45.0, 0.1, -3.25, 80
    mark.is_background, mark.h_alignment = True, velto.TextAlignmentType.LEFT
    assert (mark.rotation, mark.opacity, mark.offset_x, mark.scale_to_page_percent) == (45.0, 0.10000000149011612, -3.25, 80)
    assert mark.is_background is True and mark.h_alignment is velto.TextAlignmentType.LEFT
    assert [a for _, m, a in calls("RenderingWatermark") if m == "set_HAlignment"] == [["257"]]
    font.bold, font.color = True, zorvex.pycanvas.Color(0xFF112233, 0)
    assert font.bold is True and (type(font.color), font.color.argb) == (zorvex.pycanvas.Color, 0xFF112233)
    for target, name, value, error, message in (
            (mark, "rotation", 45, TypeError, "numeric argument expected, got 'int'"),
            (mark, "scale_to_page_percent", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
            (mark, "scale_to_page_percent", True, TypeError, "integer argument expected, got 'bool'"),
            (mark, "is_background", 1, TypeError, "can't build bool from 'int'"),
            (mark, "h_alignment", 257, TypeError, "can't build TextAlignmentType value from 'int'"),
            (font, "italic", 0, TypeError, "can't build bool from 'int'")):
        with pytest.raises(error, match="^%s$" % message):
            setattr(target, name, value)
    assert mark.rotation == 45.0 and mark.h_alignment is velto.TextAlignmentType.LEFT
    for target, name in ((mark, "text"), (mark, "font"), (mark, "image"), (font, "name"), (font, "size")):
        with pytest.raises(AttributeError):
            setattr(target, name, None)
    with pytest.raises(TypeError, match="numeric argument expected, got 'int'"):
        r.RenderingFont("Arial", 12)
    picture = r.RenderingWatermark(b"\x89PNG")
    assert type(picture.image) is bytearray and picture.image == b"\x89PNG" and picture.image is not picture.image


def test_watermark_road_leaves_no_handle_or_reference(r, standin):
    font = r.RenderingFont("Arial", 10.0)
    data = bytearray(b"\x89PNG data")

    def road():
        mark = r.RenderingWatermark("Draft", font)
        mark.font.bold = True
        mark.__init__(memoryview(data))  # a new .NET object; the old handle goes
        mark.image
        font.__init__("Arial", 10.0)
    steady(standin, road)


# ---- PDF enumerations where other types take them ----------------------------------------------------
def test_comment_title_types_reach_the_globalization_settings_as_members_only(velto, r, calls):
    settings = velto.Workbook().settings.globalization_settings
    calls(*OWNERS)
    through_refusal(settings.get_comment_title_name, r.CommentTitleType.NOTE)
    assert [a for _, m, a in calls("GlobalizationSettings")] == [["2"]]
    for value, name in ((2, "int"), (r.PdfCompliance.PDF15, "PdfCompliance")):
        with pytest.raises(TypeError, match="can't build CommentTitleType value from '%s'" % name):
            settings.get_comment_title_name(value)
    assert calls(*OWNERS) == []


# ---- PDF security options ------------------------------------------------------------------------------
PERMISSIONS = """print_permission modify_document_permission extract_content_permission_obsolete annotations_permission
    fill_forms_permission extract_content_permission accessibility_extract_content assemble_document_permission
    full_quality_print_permission""".split()


def test_security_options_keep_passwords_and_permissions_apart(r, calls):
    class Secret(str):
        pass

    options = r.pdfsecurity.PdfSecurityOptions()
    options.user_password, options.owner_password = "", Secret("owner-secret")
    assert options.user_password == "" and options.owner_password == "owner-secret"
    options.user_password = None
    assert options.user_password is None
    for n, name in enumerate(PERMISSIONS):
        setattr(options, name, True)
        assert [getattr(options, p) for p in PERMISSIONS] == [True] * (n + 1) + [False] * (len(PERMISSIONS) - n - 1)
    shown = [a for _, m, a in calls("PdfSecurityOptions") if "Password" in m and m.startswith("set_")]
    assert shown == [["<password>"], ["<password>"], ["None"]]  # the log never shows a password
    for name, value, message in (("user_password", b"secret", "can't build String from 'bytes'"),
                                 ("owner_password", 5, "can't build String from 'int'"),
                                 ("print_permission", 1, "can't build bool from 'int'"),
                                 ("fill_forms_permission", None, "can't build bool from 'NoneType'")):
        with pytest.raises(TypeError, match="^%s$" % message):
            setattr(options, name, value)
    assert calls(*OWNERS) == [] and options.owner_password == "owner-secret"
    for args, kwargs in (((None,), {}), ((), {"user_password": "x"})):
        with pytest.raises(TypeError):
            r.pdfsecurity.PdfSecurityOptions(*args, **kwargs)
    with pytest.raises(TypeError):
        del options.print_permission


def test_security_options_road_leaves_no_handle_or_reference(r, standin):
    def road():
        options = r.pdfsecurity.PdfSecurityOptions()
        options.owner_password, options.assemble_document_permission = "owner", True
        options.__init__()  # a new .NET object; the old handle goes
        (options.owner_password, options.assemble_document_permission)
        r.pdfsecurity.PdfSecurityOptions._cast_as(options).value.user_password = "user"
    steady(standin, road)
