"""What a workbook prints: a page per visible sheet, of its page setup's
paper and orientation, in every save of pages and every renderer, its cell
as text a reader extracts (a blank page its sheet's name); a picture only
of a page that holds nothing, since the engine draws nothing into pixels.
Read back by the suite's own readers of the files."""
import io

import pytest

from support.file_readers import pdf_text, read_pdf, read_picture

MM = 1 / 25.4


def renders(velto, source, kind="PNG"):
    options = velto.rendering.ImageOrPrintOptions()
    options.image_type = getattr(velto.drawing.ImageType, kind)
    make = velto.rendering.WorkbookRender if isinstance(source, velto.Workbook) else velto.rendering.SheetRender
    return make(source, options)


def filled(book):
    """Each sheet with a cell to print, its name: a sheet with none prints no page."""
    for sheet in book.worksheets:
        sheet.vevad.get("A1").put_value(sheet.name)
    return book


def emptied(book):
    for sheet in book.worksheets:
        sheet.vevad.clear_contents(0, 0, 0, 0)
    return book


def saved(book, fmt):
    stream = io.BytesIO()
    book.save(stream, fmt)
    return stream.getvalue()


def blank_pages(velto, kind):
    """Save options that print a sheet with nothing on it as a blank page."""
    if kind == "PDF":
        options = velto.PdfSaveOptions()
        options.output_blank_page_when_nothing_to_print = True
        return options
    options = velto.ImageSaveOptions(getattr(velto.SaveFormat, kind))
    options.image_or_print_options.output_blank_page_when_nothing_to_print = True
    return options


def refused(call, cell="A1", sheet="Sheet1"):
    """The picture is refused, naming the cell, and nothing is written."""
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): .* does not print the value of cell %s on %s "
                                           r"into a picture" % (cell, sheet)):
        call(stream)
    assert stream.getvalue() == b""


def pixels(inches):
    return tuple(int(side * 96 + 0.5) for side in inches)


def test_a_fresh_page_setup_reads_the_letter_portrait_page_it_prints(velto):
    book = filled(velto.Workbook())
    setup = book.worksheets[0].page_setup
    assert (setup.paper_size, setup.orientation) == (velto.PaperSizeType.PAPER_LETTER, velto.PageOrientationType.PORTRAIT)
    assert (setup.paper_width, setup.paper_height) == (8.5, 11.0)
    (box, _), = read_pdf(saved(book, velto.SaveFormat.PDF))
    assert box == [0, 0, 612, 792]
    assert list(renders(velto, book.worksheets[0]).get_page_size_inch(0)) == [8.5, 11.0]


# (what the second sheet's page setup is given, its page in inches)
PAPERS = [
    (lambda v, s: setattr(s, "paper_size", v.PaperSizeType.PAPER_A4), (210 * MM, 297 * MM)),
    (lambda v, s: setattr(s, "orientation", v.PageOrientationType.LANDSCAPE), (11.0, 8.5)),
    (lambda v, s: (setattr(s, "paper_size", v.PaperSizeType.PAPER_LEGAL),
                   setattr(s, "orientation", v.PageOrientationType.LANDSCAPE)), (14.0, 8.5)),
    (lambda v, s: s.custom_paper_size(5.0, 7.5), (5.0, 7.5)),
]


@pytest.mark.parametrize("setting, inches", [case[0:2] for case in PAPERS], ids=["A4", "landscape", "legal landscape",
                                                                                  "custom"])
def test_a_page_has_its_sheets_paper_and_orientation_in_every_output(velto, setting, inches):
    book = velto.Workbook()
    book.worksheets.add()
    filled(book)
    setting(velto, book.worksheets[1].page_setup)
    letter = (8.5, 11.0)
    # Saves of every page, and of the active sheet's page.
    boxes = [box for box, _ in read_pdf(saved(book, velto.SaveFormat.PDF))]
    assert boxes == [[0, 0, 612, 792], [0, 0, pytest.approx(inches[0] * 72, abs=0.005),
                                        pytest.approx(inches[1] * 72, abs=0.005)]]
    book.worksheets.active_sheet_index = 1
    # The renderers report the size of the pages they would write.
    sheet_render, book_render = renders(velto, book.worksheets[1]), renders(velto, book, "TIFF")
    assert list(sheet_render.get_page_size_inch(0)) == pytest.approx(inches)
    assert [list(book_render.get_page_size_inch(i)) for i in range(2)] == [list(letter), pytest.approx(inches)]
    # A picture of a page with a value is refused; of a blank page it is white.
    refused(lambda s: book.save(s, velto.SaveFormat.TIFF))
    refused(lambda s: book.save(s, velto.SaveFormat.PNG), sheet="Sheet2")
    refused(lambda s: sheet_render.to_image(0, s), sheet="Sheet2")
    refused(lambda s: book_render.to_image(s))
    emptied(book)
    assert read_picture(saved(book, blank_pages(velto, "TIFF"))) == ("tiff", pixels(letter), pixels(inches))
    assert read_picture(saved(book, blank_pages(velto, "PNG"))) == ("png",) + pixels(inches)
    options = velto.rendering.ImageOrPrintOptions()
    options.output_blank_page_when_nothing_to_print = True
    page = io.BytesIO()
    velto.rendering.SheetRender(book.worksheets[1], options).to_image(0, page)
    assert read_picture(page.getvalue()) == ("png",) + pixels(inches)


@pytest.mark.parametrize("hide", [
    lambda v, s: setattr(s, "is_visible", False),
    lambda v, s: setattr(s, "visibility_type", v.VisibilityType.VERY_HIDDEN),
], ids=["hidden", "very hidden"])
def test_a_hidden_sheet_is_not_printed_nor_counted(velto, hide):
    book = velto.Workbook()
    book.worksheets[0].name = "First"
    book.worksheets.add("Hidden")
    book.worksheets.add("Last")
    filled(book)
    hide(velto, book.worksheets[1])
    assert [pdf_text(text) for _, text in read_pdf(saved(book, velto.SaveFormat.PDF))] == ["First", "Last"]
    refused(lambda s: book.save(s, velto.SaveFormat.TIFF), sheet="First")
    render = renders(velto, book)
    assert render.page_count == 2
    refused(lambda s: render.to_image(s), sheet="First")
    assert velto.rendering.WorkbookPrintingPreview(book, None).evaluated_page_count == 2
    hidden = renders(velto, book.worksheets[1])
    assert hidden.page_count == 0
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException.*outside the rendered pages"):
        hidden.to_image(0, io.BytesIO())
    # Shown again, it prints again.
    book.worksheets[1].visibility_type = velto.VisibilityType.VISIBLE
    assert len(read_pdf(saved(book, velto.SaveFormat.PDF))) == 3


# (name, whether the font's encoding holds it): beyond it, the page carries
# the name as the text a reader extracts.
NAMES = [("Sheet (1)", True), ("Données", True), ("Œuvre – 5 €", True), ("Данные", False), ("数据 é", False)]


@pytest.mark.parametrize("name, held", NAMES, ids=[n for n, _ in NAMES])
def test_a_sheet_name_is_printed_as_text_a_reader_extracts(velto, name, held):
    book = velto.Workbook()
    book.worksheets[0].name = name
    (_, text), = read_pdf(saved(book, blank_pages(velto, "PDF")))  # a blank page stands for its sheet
    assert pdf_text(text) == name
    assert ("/ActualText" in text) is not held
    assert all(ord(c) < 0x80 for c in text)  # every other byte escaped


@pytest.mark.parametrize("inches, error", [
    ((200.0, 1 / 72), None),  # 14400 x 1 points, the largest and smallest side a reader opens
    ((200.01, 11.0), "A PDF page of 14400.7 x 792 points cannot be written: its sides are 1 to 14400 points"),
    ((8.5, 0.01), "A PDF page of 612 x 0.72 points cannot be written"),
    ((float("inf"), 11.0), "A PDF page of inf x 792 points cannot be written"),
], ids=["at the limits", "too wide", "too short", "infinite"])
def test_a_paper_that_no_reader_opens_refuses_the_pdf_save(velto, tmp_path, inches, error):
    book = velto.Workbook()  # blank: a cell would run off a page one point high
    book.worksheets[0].page_setup.custom_paper_size(*inches)
    path = tmp_path / "book.pdf"
    if error is None:
        book.save(str(path), blank_pages(velto, "PDF"))
        (box, _), = read_pdf(path.read_bytes())
        assert box == [0, 0, 14400, pytest.approx(1)]
        return
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): " + error):
        book.save(str(path), blank_pages(velto, "PDF"))
    assert not path.exists()
