"""What a printed page shows of its sheet's page setup, in every save of
pages and every renderer alike: the paper and orientation, and the pages
that the manual breaks cut the used cells into. Every other page setting a
script changed is refused, naming it, with nothing written; a sheet with
nothing to print prints no page unless the output's options ask for blank
pages. A picture save of pages that hold something is refused (the engine
draws nothing into pixels), though a renderer still counts them."""
import enum
import io
import re

import pytest

from support.file_readers import read_pdf, read_picture

PNG = b"\x89PNG\r\n\x1a\n"
OUTPUTS = ["PDF save", "TIFF save", "PNG save", "JPEG save", "SheetRender", "WorkbookRender"]
PICTURE_SAVES = ("TIFF save", "PNG save", "JPEG save")


def printed(output, count=1):
    """What pages() answers for pages that hold a value: a picture save refuses."""
    return "refused" if output in PICTURE_SAVES else count


def filled(velto, sheets=1, cells="A1:B20"):
    book = velto.Workbook()
    for _ in range(sheets - 1):
        book.worksheets.add()
    for sheet in book.worksheets:
        sheet.vevad.create_range(cells).value = 1
    return book


def printing_options(velto, output, blank):
    """The options each output is given, asking for blank pages or not."""
    if output == "PDF save":
        options = velto.PdfSaveOptions()
        options.output_blank_page_when_nothing_to_print = blank
        return options
    if output.endswith("save"):
        options = velto.ImageSaveOptions(getattr(velto.SaveFormat, {"TIFF": "TIFF", "PNG": "PNG", "JPEG": "JPG"}[output[:-5]]))
        options.image_or_print_options.output_blank_page_when_nothing_to_print = blank
        return options
    options = velto.rendering.ImageOrPrintOptions()
    options.output_blank_page_when_nothing_to_print = blank
    return options


def pages(velto, output, book, blank=False):
    """The pages the output prints of the book (a renderer of a sheet: of the
    first sheet); a picture save holds one, the first."""
    options = printing_options(velto, output, blank)
    if output == "SheetRender":
        render = velto.rendering.SheetRender(book.worksheets[0], options)
        assert velto.rendering.SheetPrintingPreview(book.worksheets[0], options).evaluated_page_count == render.page_count
        return render.page_count
    if output == "WorkbookRender":
        render = velto.rendering.WorkbookRender(book, options)
        assert velto.rendering.WorkbookPrintingPreview(book, options).evaluated_page_count == render.page_count
        return render.page_count
    stream = io.BytesIO()
    try:
        book.save(stream, options)
    except RuntimeError as error:
        # what the pages hold, refused by name; a page setting is refused otherwise
        if not re.search(r"NotSupportedException\): The stand-in's Workbook.Save does not print [^(]*: ", str(error)):
            raise
        assert stream.getvalue() == b""
        return "refused"
    if output == "PDF save":
        return len(read_pdf(stream.getvalue()))
    picture = read_picture(stream.getvalue())
    return len(picture) - 1 if picture[0] == "tiff" else 1


def refused(velto, output, book, message, error="NotSupportedException"):
    """The output refuses, with nothing written to a path or a stream."""
    options = printing_options(velto, output, False)
    with pytest.raises(RuntimeError, match=r"%s\): .*%s" % (error, message)):
        if output == "SheetRender":
            velto.rendering.SheetRender(book.worksheets[0], options)
        elif output == "WorkbookRender":
            velto.rendering.WorkbookRender(book, options)
        else:
            stream = io.BytesIO()
            try:
                book.save(stream, options)
            finally:
                assert stream.getvalue() == b""


# ---- manual page breaks ----------------------------------------------------------------------
# (the cells filled, the cells a horizontal and a vertical break are added at, the pages)
BREAKS = [
    ("A1:A20", ["A11"], [], 2),
    ("A1:A20", ["A6", "A11"], [], 3),
    ("A1:D20", [], ["C1"], 2),
    ("A1:D20", ["A11"], ["C1"], 4),
    ("A1:A20", ["A1"], [], 1),      # before the first printed row: no page above it
    ("A1:A20", ["A30"], [], 1),     # below the last one: no page of nothing
    ("A5:A20", ["A3"], [], 1),      # above the used cells
    ("A1:A20", ["A20"], [], 2),     # before the last row: it prints alone
]


@pytest.mark.parametrize("cells, rows, columns, expected", BREAKS,
                         ids=["one row break", "two row breaks", "a column break", "both", "at the top",
                              "below the cells", "above the cells", "before the last row"])
def test_manual_breaks_cut_the_pages_of_every_output(velto, cells, rows, columns, expected):
    book = filled(velto, cells=cells)
    sheet = book.worksheets[0]
    for cell in rows:
        sheet.horizontal_page_breaks.add(cell)
    for cell in columns:
        sheet.vertical_page_breaks.add(cell)
    counts = {output: pages(velto, output, book) for output in OUTPUTS}
    assert counts == {output: printed(output, expected) for output in OUTPUTS}
    texts = [text for _, text in read_pdf(save_bytes(book, velto.SaveFormat.PDF))]
    filled_range = sheet.vevad.create_range(cells)
    assert sum(text.count(" Tj") for text in texts) == filled_range.row_count * filled_range.column_count
    # The pages all have the sheet's paper.
    sheet.page_setup.orientation = velto.PageOrientationType.LANDSCAPE
    render = velto.rendering.WorkbookRender(book, None)
    assert [list(render.get_page_size_inch(i)) for i in range(expected)] == [[11.0, 8.5]] * expected


def save_bytes(book, fmt):
    stream = io.BytesIO()
    book.save(stream, fmt)
    return stream.getvalue()


def test_a_second_sheets_breaks_add_to_the_workbooks_pages(velto):
    book = filled(velto, sheets=2)
    book.worksheets[1].horizontal_page_breaks.add(10)
    book.worksheets.active_sheet_index = 1
    assert [pages(velto, output, book) for output in OUTPUTS] == [3, "refused", "refused", "refused", 1, 3]
    # A break moves with its row: the rows above it deleted, it goes above the cells.
    book.worksheets[1].vevad.delete_rows(0, 10)
    assert pages(velto, "WorkbookRender", book) == 2


# ---- headers and footers ---------------------------------------------------------------------
HEADERS = [
    (lambda s: s.set_header(1, "Quarterly review"), "SetHeader"),
    (lambda s: s.set_footer(2, "&P of &N"), "SetFooter"),
    (lambda s: s.set_first_page_header(0, "Draft"), "SetFirstPageHeader"),
    (lambda s: s.set_even_footer(0, "&A"), "SetEvenFooter"),
    (lambda s: s.set_header_picture(0, PNG), "SetHeaderPicture"),
    (lambda s: s.set_picture(True, False, False, 1, PNG), "SetPicture"),
]


@pytest.mark.parametrize("output", OUTPUTS)
@pytest.mark.parametrize("give, member", HEADERS, ids=[m for _, m in HEADERS])
def test_a_header_or_footer_is_refused_since_it_is_not_printed(velto, output, give, member):
    book = filled(velto)
    give(book.worksheets[0].page_setup)
    refused(velto, output, book, r"The stand-in's \w+(\.Save)? does not print a header or footer \(PageSetup\.%s\)" % member)
    # Taken away again, or left empty, it shows nothing, and the page prints.
    book.worksheets[0].page_setup.clear_header_footer()
    book.worksheets[0].page_setup.set_header(0, "")
    assert pages(velto, output, book) == printed(output)


def test_a_hidden_sheets_page_setup_is_not_read(velto):
    book = filled(velto, sheets=2)
    book.worksheets[1].page_setup.set_header(1, "Quarterly review")
    book.worksheets[1].is_visible = False
    assert pages(velto, "PDF save", book) == pages(velto, "WorkbookRender", book) == 1


# ---- blank pages -----------------------------------------------------------------------------
# (output, pages without blank ones, with them): the first sheet, the active
# one, is empty, the second filled.
BLANKS = [("PDF save", 1, 2), ("TIFF save", "refused", "refused"), ("WorkbookRender", 1, 2), ("SheetRender", 0, 1),
          ("PNG save", None, 1), ("JPEG save", None, 1)]


@pytest.mark.parametrize("output, without, with_blanks", BLANKS, ids=[b[0] for b in BLANKS])
def test_an_empty_sheet_prints_no_page_unless_blank_pages_are_asked_for(velto, output, without, with_blanks):
    book = velto.Workbook()
    book.worksheets.add("Filled")
    book.worksheets[1].vevad.get("C3").put_value("Total")
    if without is None:  # a picture of the active sheet's page, which has none
        refused(velto, output, book, "There is no page to print", "InvalidOperationException")
    else:
        assert pages(velto, output, book) == without
    assert pages(velto, output, book, blank=True) == with_blanks


def styled_b2(change):
    """B2 of a sheet holding no value, given a style that `change` makes."""
    def give(velto, sheet):
        style = sheet.workbook.create_style()
        change(velto, style)
        sheet.vevad.get("B2").set_style(style)
    return give


def _solid(velto, style):
    style.pattern = velto.BackgroundType.SOLID


@pytest.mark.parametrize("draw", [
    lambda v, s: s.charts.add(v.charts.ChartType.COLUMN, 2, 1, 12, 6),
    lambda v, s: s.shapes.add_rectangle(1, 0, 1, 0, 100, 100),
    styled_b2(_solid),
], ids=["chart", "rectangle", "blank cell's fill"])
def test_a_sheet_with_something_drawn_on_it_prints_though_it_has_no_cell(velto, draw):
    book = velto.Workbook()
    draw(velto, book.worksheets[0])
    # The renderers count its page; a save refuses what it cannot draw.
    assert [pages(velto, output, book) for output in OUTPUTS] == ["refused"] * 4 + [1, 1]


@pytest.mark.parametrize("output", ["PDF save", "TIFF save", "PNG save"])
@pytest.mark.parametrize("give", [
    lambda v, s: None,
    styled_b2(lambda v, style: setattr(style.font, "is_bold", True)),  # a font shows only in a text
    lambda v, s: (styled_b2(_solid)(v, s), s.vevad.hide_row(1)),
], ids=["empty", "blank cell's font", "fill in a hidden row"])
def test_a_save_with_no_page_to_print_is_refused_with_nothing_written(velto, tmp_path, output, give):
    book = velto.Workbook()
    give(velto, book.worksheets[0])
    refused(velto, output, book, "There is no page to print", "InvalidOperationException")
    path = tmp_path / "book.bin"
    with pytest.raises(RuntimeError, match="InvalidOperationException"):
        book.save(str(path), printing_options(velto, output, False))
    assert not path.exists()
    assert pages(velto, output, book, blank=True) == 1
    assert velto.rendering.WorkbookRender(book, None).page_count == 0


# ---- every page setting ----------------------------------------------------------------------
def settable(setup):
    for name, descriptor in vars(type(setup)).items():
        if not name.startswith("_") and type(descriptor).__name__ == "getset_descriptor":
            yield name


def set_away(velto, setup, name):
    """Sets the property to a value other than the one it reads, as a script
    would; False for a read-only one."""
    current = getattr(setup, name)
    if isinstance(current, bool):
        candidates = [not current]
    elif isinstance(current, enum.Enum):
        candidates = [m for m in type(current) if m != current][:1]
    elif isinstance(current, (int, float)):
        candidates = [current + 1, type(current)(50)]
    else:
        candidates = ["A1:B2", "$1:$2", b"\x01"]
    for value in candidates:
        try:
            setattr(setup, name, value)
            return True
        except AttributeError:
            return False
        except (TypeError, RuntimeError):
            continue
    raise AssertionError("no value other than the initial one for " + name)


# The members that set what a page shows, with arguments away from what a
# new setup holds, and the setting each is refused as.
SETTERS = {
    "set_header": ((1, "Quarterly review"), "SetHeader"),
    "set_footer": ((0, "&P"), "SetFooter"),
    "set_even_header": ((0, "Even"), "SetEvenHeader"),
    "set_even_footer": ((2, "&N"), "SetEvenFooter"),
    "set_first_page_header": ((1, "First"), "SetFirstPageHeader"),
    "set_first_page_footer": ((1, "&D"), "SetFirstPageFooter"),
    "set_header_picture": ((0, PNG), "SetHeaderPicture"),
    "set_footer_picture": ((2, PNG), "SetFooterPicture"),
    "set_picture": ((False, True, True, 0, PNG), "SetPicture"),
    "set_fit_to_pages": ((2, 3), "FitToPages(Tall|Wide)"),
    "custom_paper_size": ((5.0, 7.0), None),
}
# What every output honours: the paper, turned as the setup says.
HONOURED = {"paper_size", "orientation", "custom_paper_size"}


def net_pattern(name):
    # A margin set in inches is kept in centimetres too: either may be named.
    return "(?i:%s)" % re.sub(r"inch$", "(inch)?", name.replace("_", ""))


def test_every_page_setting_is_honoured_or_refused_by_name_in_every_output(velto):
    setup_type = velto.PageSetup
    members = {n for n in dir(setup_type) if n.startswith("set_") or n == "custom_paper_size"}
    assert members == set(SETTERS), "a member that sets what a page shows is missing from the walk"
    settings = []
    for name in settable(velto.Workbook().worksheets[0].page_setup):
        if set_away(velto, velto.Workbook().worksheets[0].page_setup, name):
            settings.append((name, lambda s, n=name: set_away(velto, s, n), r"PageSetup\.%s away from its default" % net_pattern(name)))
    for name, (args, refusal) in SETTERS.items():
        pattern = None if refusal is None else (r"PageSetup\.%s( away from its default|\))" % refusal)
        settings.append((name, lambda s, n=name, a=args: getattr(s, n)(*a), pattern))
    walked = {"honoured": 0, "refused": 0}
    for name, give, pattern in settings:
        for output in OUTPUTS:
            book = filled(velto)
            give(book.worksheets[0].page_setup)
            if name in HONOURED:
                assert pages(velto, output, book) == printed(output), (name, output)
                walked["honoured"] += 1
                continue
            assert pattern, name
            refused(velto, output, book, pattern)
            walked["refused"] += 1
    # Every property of the setup a script can set is walked, but for the honoured ones all refuse.
    assert len(settings) >= 40 and walked["honoured"] == len(HONOURED) * len(OUTPUTS)
    assert walked["refused"] == (len(settings) - len(HONOURED)) * len(OUTPUTS)


def test_a_setting_given_what_a_new_setup_reads_is_no_refusal(velto):
    book = filled(velto)
    setup = book.worksheets[0].page_setup
    for name in settable(setup):
        value = getattr(setup, name)
        if value is None or isinstance(value, (bool, int, float, str)) or isinstance(value, enum.Enum):
            try:
                setattr(setup, name, value)
            except (AttributeError, RuntimeError):  # read-only, or a value a setter holds to its limits
                pass
    setup.clear_header_footer()
    assert [pages(velto, output, book) for output in OUTPUTS] == [printed(output) for output in OUTPUTS]


@pytest.mark.parametrize("name, kind, fresh, away", [
    ("print_comments", "PrintCommentsType", "PRINT_NO_COMMENTS", "PRINT_IN_PLACE"),
    ("print_errors", "PrintErrorsType", "PRINT_ERRORS_DISPLAYED", "PRINT_ERRORS_BLANK"),
])
def test_a_new_setup_prints_as_a_new_spreadsheet_and_every_output_takes_that(velto, name, kind, fresh, away):
    book = filled(velto)
    setup = book.worksheets[0].page_setup
    members = getattr(velto, kind)
    assert getattr(setup, name) is members[fresh]
    setattr(setup, name, members[fresh])  # set as a script would, to what it reads
    assert [pages(velto, output, book) for output in OUTPUTS] == [printed(output) for output in OUTPUTS]
    setattr(setup, name, members[away])
    for output in OUTPUTS:
        refused(velto, output, book, r"PageSetup\.%s away from its default" % name.title().replace("_", ""))


# ---- what a new setup reads ------------------------------------------------------------------
# A new sheet's margins in inches, kept in centimetres (to the thousandth);
# it prints at 100 per cent, numbering its pages from the first.
NEW_MARGINS = {"top": 0.75, "bottom": 0.75, "left": 0.7, "right": 0.7, "header": 0.3, "footer": 0.3}
NEW_FLAGS = ("is_percent_scale", "is_auto_first_page_number")
NEW_SETUP = {**{side + "_margin_inch": inches for side, inches in NEW_MARGINS.items()},
             **{side + "_margin": round(inches * 2.54, 3) for side, inches in NEW_MARGINS.items()},
             **{flag: True for flag in NEW_FLAGS}}


def reads(setup):
    return {name: getattr(setup, name) for name in NEW_SETUP}


def _loaded(velto, book):
    stream = io.BytesIO()
    book.save(stream, velto.SaveFormat.CSV)
    return velto.Workbook(io.BytesIO(stream.getvalue()), velto.TxtLoadOptions(velto.LoadFormat.CSV))


def _copied_book(velto, book):
    copy = velto.Workbook()
    copy.copy(book)
    return copy


def _copied_sheet(velto, book):
    other = velto.Workbook()
    other.worksheets[0].copy(book.worksheets[0])
    return other


# Every road to a sheet's setup that nothing was set on: (the sheet's book, the sheet).
NEW_SHEETS = {
    "new workbook": lambda v, b: (b, 0),
    "added sheet": lambda v, b: (b, b.worksheets.add()),
    "sheet's copy": lambda v, b: (b, b.worksheets.add_copy(0)),
    "copied into another book": lambda v, b: (_copied_sheet(v, b), 0),
    "copied workbook": lambda v, b: (_copied_book(v, b), 0),
    "loaded workbook": lambda v, b: (_loaded(v, b), 0),
}


@pytest.mark.parametrize("road", NEW_SHEETS, ids=list(NEW_SHEETS))
def test_a_new_setup_reads_a_new_spreadsheets_margins_in_every_unit_and_its_flags(velto, road):
    book, index = NEW_SHEETS[road](velto, filled(velto))
    assert reads(book.worksheets[index].page_setup) == NEW_SETUP


@pytest.mark.parametrize("output", OUTPUTS)
def test_what_a_new_setup_reads_set_again_in_either_unit_stays_one_value_every_output_takes(velto, output):
    book = filled(velto)
    setup = book.worksheets[0].page_setup
    # Inches after centimetres and the other way round: each pair stays the one value a new setup reads.
    for side in NEW_MARGINS:
        setattr(setup, side + "_margin", NEW_SETUP[side + "_margin"])
        setattr(setup, side + "_margin_inch", NEW_MARGINS[side])
    for flag in NEW_FLAGS:
        setattr(setup, flag, True)
    assert reads(setup) == NEW_SETUP
    assert pages(velto, output, book) == printed(output)
    for side, inches in NEW_MARGINS.items():
        setattr(setup, side + "_margin_inch", inches + 0.1)
        refused(velto, output, book, r"PageSetup\.%sMargin away from its default" % side.title())
        setattr(setup, side + "_margin_inch", inches)
    assert pages(velto, output, book) == printed(output)
