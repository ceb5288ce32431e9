"""What a page prints of its sheet: a PDF page shows each cell's shown text
at its cell's place, read back by a PDF reader's own text extraction; what
the engine cannot lay out or draw (a chart, a shape, a text that would run
over another or off its page, any picture of a page that holds something)
is refused by name with nothing written, while page counts and sizes still
answer. The document's properties name it in the PDF's information."""
import io
import re

import pytest

from support.file_readers import read_pdf, read_picture, read_tiff
from support.growth import growth, timed_tree
from support.pdf_words import needs_poppler, poppler, words


def saved(book, fmt_or_options):
    stream = io.BytesIO()
    book.save(stream, fmt_or_options)
    return stream.getvalue()


def text_objects(content):
    return re.findall(r"BT .*? ET", content)


# A new sheet's page prints its cells inside margins of 0.7 inches at the
# left and 0.75 at the top: the corner they are placed from, in points.
LEFT, TOP = 0.7 * 72, 0.75 * 72


# ---- what a PDF page prints --------------------------------------------------------------------
@needs_poppler
def test_a_pdf_page_prints_each_cells_shown_text_where_its_cell_stands(velto, tmp_path):
    book = velto.Workbook()
    sheet = book.worksheets[0]
    grid = sheet.vevad
    grid.get("A1").put_value("Revenue")
    grid.get("B1").put_value(1234)
    grid.get("A2").put_value("Share")
    share = grid.get("B2")
    share.put_value(0.25)
    style = book.create_style()
    style.custom = "0.0%"
    share.set_style(style)
    grid.get("C3").put_value(True)
    data = saved(book, velto.SaveFormat.PDF)
    ((box, content),) = read_pdf(data)
    assert len(text_objects(content)) == 5  # one per cell, and no sheet name
    assert poppler("pdftotext", data, tmp_path, "-layout").split() == ["Revenue", "1234", "Share", "25.0%", "TRUE"]
    at = words(data, tmp_path)
    # 64-pixel columns of 48 points, rows of 15, from the margins' corner:
    # text from its cell's left edge, numbers to its right edge, a truth
    # value in its middle.
    assert at["Revenue"][0] == pytest.approx(LEFT + 2, abs=0.5) and TOP <= at["Revenue"][1] < at["Revenue"][3] <= TOP + 15.5
    assert at["1234"][2] == pytest.approx(LEFT + 94, abs=0.5)
    assert at["25.0%"][2] == pytest.approx(LEFT + 94, abs=0.5) and TOP + 15 <= at["25.0%"][1] < at["25.0%"][3] <= TOP + 30.5
    assert (at["TRUE"][0] + at["TRUE"][2]) / 2 == pytest.approx(LEFT + 120, abs=0.5) and at["TRUE"][1] >= TOP + 30
    # Wider columns and a taller row move the cells after them.
    grid.set_column_width(0, 20.0)
    grid.set_row_height(0, 40.0)
    moved = words(saved(book, velto.SaveFormat.PDF), tmp_path)
    assert moved["1234"][2] == pytest.approx(at["1234"][2] + 145 * 0.75 - 48, abs=0.5)  # 145 pixels
    assert moved["Share"][1] == pytest.approx(at["Share"][1] + 25, abs=0.5)


@needs_poppler
def test_each_page_the_breaks_cut_prints_its_own_cells_from_its_corner(velto, tmp_path):
    book = velto.Workbook()
    sheet = book.worksheets[0]
    for cell, value in [("A1", "North"), ("A3", "South"), ("C1", "East"), ("C3", "West")]:
        sheet.vevad.get(cell).put_value(value)
    sheet.horizontal_page_breaks.add("A3")
    sheet.vertical_page_breaks.add("C1")
    data = saved(book, velto.SaveFormat.PDF)
    pages = poppler("pdftotext", data, tmp_path).split("\f")
    assert [p.split() for p in pages if p.strip()] == [["North"], ["South"], ["East"], ["West"]]  # down, then over
    assert len(read_pdf(data)) == 4
    last = words(data, tmp_path)
    assert last["West"][0] == pytest.approx(LEFT + 2, abs=0.5) and TOP <= last["West"][1] < last["West"][3] <= TOP + 15.5


@needs_poppler
@pytest.mark.parametrize("text", ["Größe (netto) 5 €", "a\\b", "Данные", "数据 é"],
                         ids=["win ansi", "backslash", "cyrillic", "cjk"])
def test_a_text_beyond_ascii_reads_back_whole(velto, tmp_path, text):
    book = velto.Workbook()
    book.worksheets[0].vevad.set_column_width(0, 60.0)
    book.worksheets[0].vevad.get("A1").put_value(text)
    data = saved(book, velto.SaveFormat.PDF)
    assert poppler("pdftotext", data, tmp_path).strip() == text
    ((_, content),) = read_pdf(data)
    assert all(ord(c) < 0x80 for c in content)  # every other byte escaped


# (the cell beside A1, its text, whether it prints): K45 is the last cell of
# 48-point columns and 15-point rows inside the margins of a letter page,
# 511.2 by 684 points, for a text of up to 29 points.
INSIDE_MARGINS = [
    ("K45", "End", True),
    ("K46", "End", False),     # its row ends at 690 points
    ("K45", "Ending", False),  # its text, from 482 points, ends at 516
    ("L1", "x", False),        # its column starts at 528
]


@needs_poppler
@pytest.mark.parametrize("cell, text, inside", INSIDE_MARGINS, ids=["last cell", "a row below", "wider", "a column right"])
def test_a_new_sheets_page_prints_its_cells_inside_its_margins(velto, tmp_path, cell, text, inside):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.get("A1").put_value("Top")
    grid.get(cell).put_value(text)
    path = tmp_path / "book.pdf"
    if not inside:
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's Workbook.Save does not print cell "
                                               + cell + " on Sheet1: it would run off its page"):
            book.save(str(path))
        assert not path.exists()
        return
    at = words(saved(book, velto.SaveFormat.PDF), tmp_path)
    assert at["Top"][0] == pytest.approx(LEFT + 2, abs=0.5) and TOP <= at["Top"][1] < at["Top"][3] <= TOP + 15.5
    assert at[text][0] == pytest.approx(LEFT + 480 + 2, abs=0.5)
    assert TOP + 660 <= at[text][1] < at[text][3] <= TOP + 675


# Ways a script hides B2's row or column, whose text then prints nowhere.
HIDING = [
    lambda v, g: g.hide_column(1),
    lambda v, g: setattr(g.rows[1], "is_hidden", True),
    lambda v, g: g.group_rows(1, 1, True),       # a collapsed group
    lambda v, g: g.group_columns(1, 1, True),
    lambda v, g: setattr(g.columns.get(1), "width", 0.0),
]


@pytest.mark.parametrize("hide", HIDING, ids=["hidden column", "hidden row", "collapsed rows", "collapsed columns",
                                              "column of no width"])
def test_a_hidden_line_prints_none_of_its_cells(velto, hide):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.get("A1").put_value("Shown")
    grid.get("B2").put_value("Hidden")
    filled = book.create_style()
    filled.pattern = velto.BackgroundType.SOLID  # a fill that shows nothing where its line is hidden
    grid.get("B2").set_style(filled)
    grid.get("C3").put_value("Last")
    hide(velto, grid)
    contents = [content for _, content in read_pdf(saved(book, velto.SaveFormat.PDF))]
    assert "(Shown)" in contents[0] and not any("(Hidden)" in content for content in contents)


# ---- what it refuses ---------------------------------------------------------------------------
def _cells(*pairs):
    def fill(velto, book):
        for cell, value in pairs:
            book.worksheets[0].vevad.get(cell).put_value(value)
    return fill


def _then(first, second):
    return lambda v, b: (first(v, b), second(v, b))


# (what the sheet is given, the refusal's text after "does not print ")
UNPRINTED = [
    (_then(_cells(("A1", 1)), lambda v, b: b.worksheets[0].charts.add(v.charts.ChartType.COLUMN, 2, 1, 12, 6)),
     "a chart on Sheet1: the engine lays out no chart or shape"),
    (lambda v, b: b.worksheets[0].shapes.add_rectangle(1, 0, 1, 0, 100, 100),
     "a shape on Sheet1: the engine lays out no chart or shape"),
    (_cells(("A1", "A long heading"), ("B1", 5)),
     "cell A1 on Sheet1: its text would run over cell B1, and the engine cuts no text short"),
    # a page starts at its sheet's first used row and column
    (_cells(("A1", "x"), ("M1", "Far right")), "cell M1 on Sheet1: it would run off its page"),
    (_cells(("A1", "x"), ("A60", "Far down")), "cell A60 on Sheet1: it would run off its page"),
    (_cells(("A1", 123456789012)), "cell A1 on Sheet1: its number is wider than its cell"),
    (_cells(("A1", "two\nlines")), "cell A1 on Sheet1: its text runs onto more lines than one"),
    (lambda v, b: setattr(b.worksheets[0].vevad.get("B2"), "formula", "=1+1"),
     "cell B2 on Sheet1: it holds a formula with no value, and no formula is calculated"),
    (_then(_cells(("A1", "x")), lambda v, b: b.worksheets[0].vevad.set_row_height(0, 6.0)),
     "cell A1 on Sheet1: its row is lower than its text"),
]


def refused_pdf(velto, tmp_path, give, message):
    """A book that `give` fills is refused as a PDF, naming `message` after
    "does not print ", with nothing written to a path or a stream."""
    book = velto.Workbook()
    give(velto, book)
    path = tmp_path / "book.pdf"
    refusal = r"NotSupportedException\): The stand-in's Workbook.Save does not print " + re.escape(message)
    with pytest.raises(RuntimeError, match=refusal):
        book.save(str(path))
    assert not path.exists()
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=refusal):
        book.save(stream, velto.SaveFormat.PDF)
    assert stream.getvalue() == b""


@pytest.mark.parametrize("give, message", UNPRINTED,
                         ids=["chart", "shape", "over a neighbour", "off the side", "off the bottom", "wide number",
                              "two lines", "formula", "low row"])
def test_a_pdf_the_engine_cannot_lay_out_is_refused_with_nothing_written(velto, tmp_path, give, message):
    refused_pdf(velto, tmp_path, give, message)


def test_a_text_runs_over_empty_cells_and_a_style_prints_only_its_number_format(velto, tmp_path):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.get("A1").put_value("A long heading")  # over B1, which holds nothing
    grid.get("C1").put_value(5)
    ((_, content),) = read_pdf(saved(book, velto.SaveFormat.PDF))
    assert len(text_objects(content)) == 2
    path = tmp_path / "book.pdf"
    bold, larger, other, bordered = (book.create_style() for _ in range(4))
    bold.font.is_bold = True
    larger.font.size = 14
    other.font.name = "Serif"
    bordered.borders.get(velto.BorderType.DIAGONAL_UP).line_style = velto.CellBorderType.THIN
    for style, named in [(bold, r"does not print cell C1 on Sheet1: its style holds Font\.IsBold away from its "
                                r"default"),
                         (larger, r"does not print cell C1 on Sheet1: its font's size \(Font\.Size\)"),
                         (other, r"does not print cell C1 on Sheet1: its font \(Font\.Name\)"),
                         (bordered, r"does not print cell C1 on Sheet1: its style holds Border\.LineStyle away from "
                                    r"its default")]:
        grid.get("C1").set_style(style)
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's Workbook.Save " + named):
            book.save(str(path))
        assert not path.exists()


def _styled(code):
    def give(velto, book):
        cell = book.worksheets[0].vevad.get("A1")
        cell.put_value(-5)
        style = book.create_style()
        style.custom = code
        cell.set_style(style)
    return give


def _merged(value, rows, columns):
    def give(velto, book):
        grid = book.worksheets[0].vevad
        grid.get("A1").put_value(value)
        grid.merge(0, 0, rows, columns)
    return give


def _ruled(change):
    """A rule over A1 that applies to its 0.5, with `change` made to its style."""
    def give(velto, book):
        sheet = book.worksheets[0]
        sheet.vevad.get("A1").put_value(0.5)
        formats = sheet.conditional_formattings
        rules = formats[formats.add()]
        rules.add_area(velto.CellArea.create_cell_area(0, 0, 0, 0))
        change(rules[rules.add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.GREATER_THAN,
                                         "0", None)].style)
    return give


def _banded_table_at(row, column):
    def give(velto, book):
        sheet = book.worksheets[0]
        sheet.vevad.get("A1").put_value("Top")
        for offset, value in enumerate(["Fruit", "apple", "pear"]):
            sheet.vevad.get(row + offset, column).put_value(value)
        tables = sheet.list_objects
        table = tables[tables.add(row, column, row + 2, column, True)]
        table.table_style_type = velto.tables.TableStyleType.TABLE_STYLE_MEDIUM2
    return give


_banded_table = _banded_table_at(0, 0)


def _blank_styled(change, at="B2"):
    """A1 and C3 that print, and a cell holding no value but a style that
    `change` gives: B2 between them, or `at`."""
    def give(velto, book):
        grid = book.worksheets[0].vevad
        grid.get("A1").put_value("x")
        grid.get("C3").put_value("y")
        style = book.create_style()
        change(velto, style)
        grid.get(at).set_style(style)
    return give


def _only_styled(change):
    """A sheet holding no value, only B2's style that `change` gives."""
    def give(velto, book):
        style = book.create_style()
        change(velto, style)
        book.worksheets[0].vevad.get("B2").set_style(style)
    return give


def _filled(velto, style):
    style.pattern = velto.BackgroundType.SOLID


def _top_border(velto, style):
    style.borders.get(velto.BorderType.TOP_BORDER).line_style = velto.CellBorderType.THIN


def _pivot_table(velto, book):
    sheet = book.worksheets[0]
    for row, values in enumerate([("Fruit", "Qty"), ("apple", 3), ("pear", 5)]):
        for column, value in enumerate(values):
            sheet.vevad.get(row, column).put_value(value)
    sheet.pivot_tables.add("=Sheet1!$A$1:$B$3", "E1", "Sales")


def _pivot_table_of_hidden_data(velto, book):
    """Sales on Sheet1, which holds no value, of the list on a hidden sheet."""
    data = book.worksheets.add("Data")
    for row, values in enumerate([("Fruit", "Qty"), ("apple", 3), ("pear", 5)]):
        for column, value in enumerate(values):
            data.vevad.get(row, column).put_value(value)
    data.is_visible = False
    book.worksheets[0].pivot_tables.add("=Data!$A$1:$B$3", "E1", "Sales")


def _sparkline(velto, book):
    sheet = book.worksheets[0]
    for column, value in enumerate([3, 5]):
        sheet.vevad.get(0, column).put_value(value)
    sheet.vevad.get("C2").put_value("trend")
    sheet.sparkline_groups.add(velto.charts.SparklineType.LINE, "Sheet1!A1:B1", False,
                               velto.CellArea.create_cell_area(0, 2, 0, 2))


def _sheet(setting, cells):
    return _then(_cells(*cells), lambda v, b: setattr(b.worksheets[0], setting, not getattr(b.worksheets[0], setting)))


def _shown_formula(velto, book):
    grid = book.worksheets[0].vevad
    grid.get("B2").put_value(3)
    grid.get("C2").set_formula("=B2*2", 6)
    book.worksheets[0].show_formulas = True


# What a spreadsheet's page would draw beyond each cell's text in the
# standard font, (what the sheet is given, the refusal after "does not print ").
UNDRAWN = [
    (_merged(5, 1, 3), "cell A1 on Sheet1: it stands in merged area A1:C1, which the engine does not lay out"),
    (_merged(True, 1, 3), "cell A1 on Sheet1: it stands in merged area A1:C1"),
    (_merged("Tall", 3, 1), "cell A1 on Sheet1: it stands in merged area A1:A3"),
    (lambda v, b: (b.worksheets[0].vevad.get("B2").put_value("In"), b.worksheets[0].vevad.merge(0, 0, 3, 3)),
     "cell A1 on Sheet1: it stands in merged area A1:C3"),
    (_styled("0;[Red]-0"), "cell A1 on Sheet1: its number format 0;[Red]-0 colours its text or chooses it by a "
                           "condition ([Red])"),
    (_styled('[Color10]0;"minus "0'), "cell A1 on Sheet1: its number format [Color10]0;\"minus \"0 colours"),
    (_styled("[>100]0;0.0"), "cell A1 on Sheet1: its number format [>100]0;0.0 colours its text or chooses it by a "
                             "condition ([>100])"),
    (_ruled(lambda style: setattr(style, "custom", "0.0%")),
     "cell A1 on Sheet1: a conditional format covers it, and the engine evaluates no rule (it holds "
     "FormatCondition.Style away from its default)"),
    (_ruled(lambda style: setattr(style.font, "is_bold", True)),
     "cell A1 on Sheet1: a conditional format covers it, and the engine evaluates no rule (it holds "
     "FormatCondition.Style"),
    (_banded_table, "cell A1 on Sheet1: table Table1 stands on it and holds ListObject.TableStyleType away from its "
                    "default, which the engine does not paint"),
    (_banded_table_at(2, 1), "cell B3 on Sheet1: table Table1 stands on it"),
    (_blank_styled(_filled),
     "cell B2 on Sheet1: it holds no value, and its style holds Style.Pattern away from its default, which the page "
     "would draw"),
    (_blank_styled(_filled, "E9"), "cell E9 on Sheet1: it holds no value and stands beyond the cells the engine "
                                   "prints, and its style holds Style.Pattern away from its default"),
    (_blank_styled(lambda v, style: setattr(style.borders.get(v.BorderType.TOP_BORDER), "line_style",
                                            v.CellBorderType.THIN)),
     "cell B2 on Sheet1: it holds no value, and its style holds Border.LineStyle away from its default"),
    (_only_styled(_filled), "cell B2 on Sheet1: it holds no value, and its style holds Style.Pattern away from its "
                            "default, which the page would draw"),
    (_only_styled(_top_border), "cell B2 on Sheet1: it holds no value, and its style holds Border.LineStyle"),
    (_pivot_table, "pivot table Sales on Sheet1: the engine lays out no pivot table, nor paints its style"),
    (_pivot_table_of_hidden_data, "pivot table Sales on Sheet1: the engine lays out no pivot table"),
    (_sparkline, "cell C1 on Sheet1: a sparkline stands in it, which the engine does not draw"),
    (_sheet("display_zeros", [("A1", 0), ("A2", 1)]), "Sheet1: it holds Worksheet.DisplayZeros away from its default"),
    (_shown_formula, "Sheet1: it holds Worksheet.ShowFormulas away from its default"),
    (_sheet("display_right_to_left", [("A1", "West")]), "Sheet1: it holds Worksheet.DisplayRightToLeft away"),
]


@pytest.mark.parametrize("give, message", UNDRAWN,
                         ids=["merged number", "merged truth value", "merged tall text", "merged value inside",
                              "red section",
                              "numbered colour", "condition section", "rule's number format", "rule's bold font",
                              "banded table", "banded table inside the page", "blank cell's fill", "fill beyond the values",
                              "blank cell's border", "fill of a sheet of no value", "border of a sheet of no value",
                              "pivot table", "pivot table of another sheet", "sparkline", "zeros blank", "formulas shown",
                              "right to left"])
def test_what_a_page_would_draw_beyond_the_text_is_refused_by_name_with_nothing_written(velto, tmp_path, give,
                                                                                         message):
    refused_pdf(velto, tmp_path, give, message)


@needs_poppler
def test_what_a_page_draws_alike_still_prints(velto, tmp_path):
    """An empty merged area, a rule off the page, a table of no style, the
    sheet's screen settings, a link, and a blank cell's font, alignment and
    number format or a fill in a hidden row leave the cells' text to print."""
    book = velto.Workbook()
    sheet = book.worksheets[0]
    grid = sheet.vevad
    for row, value in enumerate(["Fruit", "apple", 0, None, "fig"]):
        if value is not None:
            grid.get(row, 0).put_value(value)
    sheet.hyperlinks.add("A2", 1, 1, "https://example.com/apple")
    text_only, filled = book.create_style(), book.create_style()
    text_only.font.is_bold = True
    text_only.horizontal_alignment = velto.TextAlignmentType.CENTER
    text_only.custom = "0.00"
    filled.pattern = velto.BackgroundType.SOLID
    grid.get("B1").set_style(text_only)
    grid.get("B4").set_style(filled)
    grid.hide_row(3)
    grid.merge(5, 2, 1, 2)  # holds nothing
    tables = sheet.list_objects
    tables.add(0, 0, 2, 0, True)  # no style of its own
    sheet.is_gridlines_visible = False
    sheet.tab_color = type(sheet.tab_color)(0xFF00FF00, 3)
    sheet.first_visible_row = 1
    formats = sheet.conditional_formattings
    formats[formats.add()].add_area(velto.CellArea.create_cell_area(10, 5, 10, 5))  # off the page
    data = saved(book, velto.SaveFormat.PDF)
    assert poppler("pdftotext", data, tmp_path, "-layout").split() == ["Fruit", "apple", "0", "fig"]


# Each kind of token a number format holds, on a value in a column 30
# characters wide: (code, or a built-in format's number; the value; the
# text its page prints, or what the refusal says after "its number format
# CODE "). A page prints the cell's text as one run at one edge; what a
# sheet lays out beyond that run is refused.
FORMAT_TOKENS = [
    ("0.00", 5, "5.00"),
    ("#,##0", 1234567, "1,234,567"),
    ("0%", 0.25, "25%"),
    ("0.00E+00", 12345, "1.23E+04"),
    ('"No."0', 5, "No.5"),
    ("\\#0", 5, "#5"),
    ("0_ ", 5, "5"),  # the room of a space is a space
    ("@", "ab", "ab"),
    ("General", 5, "5"),
    ("yyyy-mm-dd", 45000, "2023-03-15"),
    ("h:mm AM/PM", 0.75, "6:00 PM"),
    ("[h]:mm", 1.5, "36:00"),
    ("*-0", 5, "fills its cell with a repeated character (*-), which the engine does not"),
    ("@*.", "ab", "fills its cell with a repeated character (*.)"),
    ('"$"* #,##0.00', 5, "fills its cell with a repeated character (* )"),
    (42, 5, "leaves a blank as wide as a character (_()"),
    (44, -1234.5, "leaves a blank as wide as a character (_()"),
    ("0_)", 5, "leaves a blank as wide as a character (_)), which the engine does not"),
    (37, 5, "leaves a blank as wide as a character (_))"),
    ("0;-0;0;@*x", "ab", "fills its cell with a repeated character (*x)"),  # in the text section
]
BUILT_IN_CODES = {37: "#,##0_);(#,##0)", 42: '_($* #,##0_);_($* (#,##0);_($* "-"_);_(@_)',
                  44: '_($* #,##0.00_);_($* (#,##0.00);_($* "-"??_);_(@_)'}
DRAWN_TOKENS = [row for row in FORMAT_TOKENS if "character (" not in row[2]]
UNDRAWN_TOKENS = [row for row in FORMAT_TOKENS if "character (" in row[2]]


def _formatted(code, value):
    def give(velto, book):
        grid = book.worksheets[0].vevad
        grid.set_column_width(0, 30.0)
        cell = grid.get("A1")
        cell.put_value(value)
        style = book.create_style()
        if isinstance(code, int):
            style.number = code
        else:
            style.custom = code
        cell.set_style(style)
    return give


@needs_poppler
def test_a_number_formats_drawn_tokens_print_as_the_cell_shows_them(velto, tmp_path):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.set_column_width(0, 30.0)
    for row, (code, value, _) in enumerate(DRAWN_TOKENS):
        cell = grid.get(row, 0)
        cell.put_value(value)
        style = book.create_style()
        style.custom = code
        cell.set_style(style)
    printed = poppler("pdftotext", saved(book, velto.SaveFormat.PDF), tmp_path, "-layout").split()
    assert printed == " ".join(text for _, _, text in DRAWN_TOKENS).split()


@pytest.mark.parametrize("code, value, does", UNDRAWN_TOKENS, ids=[str(row[0]) for row in UNDRAWN_TOKENS])
def test_a_number_format_laid_out_beyond_its_text_is_refused_by_name_with_nothing_written(velto, tmp_path, code, value,
                                                                                         does):
    book = velto.Workbook()
    _formatted(code, value)(velto, book)
    cell = book.worksheets[0].vevad.get("A1")
    shown = cell.display_string_value
    refused_pdf(velto, tmp_path, _formatted(code, value),
                "cell A1 on Sheet1: its number format %s %s" % (BUILT_IN_CODES.get(code, code), does))
    assert cell.display_string_value == shown  # the cell's own text keeps what the sheet shows of it


# (a number, what the general format shows of it however wide its column):
# from 12 digits before the point, six significant digits in scientific
# notation, their trailing zeros dropped.
GENERAL_NUMBERS = [
    (123456789012, "1.23457E+11"),
    (1234567890123, "1.23457E+12"),
    (9007199254740992, "9.0072E+15"),
    (100000000000, "1E+11"),
    (999999999999, "1E+12"),  # rounded up a digit
    (-123456789012, "-1.23457E+11"),
    (123456789012.75, "1.23457E+11"),
    (12345678901, "12345678901"),  # eleven digits show as they are
    (99999999999.5, "99999999999.5"),
]


@needs_poppler
@pytest.mark.parametrize("value, shown", GENERAL_NUMBERS, ids=[repr(row[0]) for row in GENERAL_NUMBERS])
def test_the_general_format_shows_long_numbers_alike_in_the_cell_a_text_save_and_a_page(velto, tmp_path, value,
                                                                                        shown):
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.set_column_width(0, 30.0)
    cell = grid.get("A1")
    cell.put_value(value)
    assert cell.display_string_value == cell.string_value == shown
    assert saved(book, velto.SaveFormat.CSV).decode().split() == [shown]
    assert poppler("pdftotext", saved(book, velto.SaveFormat.PDF), tmp_path).split() == [shown]


def pages_of_styled_blanks(velto, count):
    """`count` rows with a number at either side of a blank cell that keeps a
    style, cut into pages of 40 rows: a PDF of them."""
    book = velto.Workbook()
    sheet = book.worksheets[0]
    grid = sheet.vevad
    for row in range(count):
        grid.get(row, 0).put_value(row)
        grid.get(row, 2).put_value(row)
    style = book.create_style()
    style.custom = "0.0"
    grid.create_range(0, 1, count, 1).set_style(style)
    for row in range(40, count, 40):
        sheet.horizontal_page_breaks.add("A%d" % (row + 1))
    return lambda: saved(book, velto.SaveFormat.PDF)


@timed_tree
def test_a_pdf_reads_the_styled_blank_cells_of_each_page_once(velto):
    ratio = growth(lambda count: pages_of_styled_blanks(velto, count), 1000, 4000, most=5.0)
    assert ratio <= 5.0, "%.1f times the time for 4 times the cells" % ratio


def test_the_page_settings_are_refused_before_what_the_page_holds(velto):
    book = velto.Workbook()
    book.worksheets.add("Second")
    book.worksheets[0].charts.add(velto.charts.ChartType.COLUMN, 2, 1, 12, 6)
    book.worksheets[1].vevad.get("A1").put_value("x")
    book.worksheets[1].page_setup.left_margin = 3.0
    for fmt in (velto.SaveFormat.PDF, velto.SaveFormat.TIFF):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): .*LeftMargin"):
            saved(book, fmt)


# ---- pictures --------------------------------------------------------------------------------
def _picture_save(kind):
    def save(velto, book, stream):
        book.save(stream, getattr(velto.SaveFormat, kind))
    return save


def _render(make, *args):
    def draw(velto, book, stream):
        options = velto.rendering.ImageOrPrintOptions()
        source = book if make == "WorkbookRender" else book.worksheets[0]
        render = getattr(velto.rendering, make)(source, options)
        assert render.page_count == 1 and list(render.get_page_size_inch(0)) == [8.5, 11.0]
        getattr(render, args[0])(*args[1:], stream)
    return draw


PICTURES = [("PNG save", _picture_save("PNG")), ("JPEG save", _picture_save("JPG")),
            ("TIFF save", _picture_save("TIFF")), ("SheetRender page", _render("SheetRender", "to_image", 0)),
            ("SheetRender TIFF", _render("SheetRender", "to_tiff")),
            ("WorkbookRender", _render("WorkbookRender", "to_image")),
            ("WorkbookRender page", _render("WorkbookRender", "to_image", 0))]
NO_PIXELS = " into a picture: the engine draws nothing into pixels"
# (what the sheet is given, the refusal after "does not print ")
HELD = [(_cells(("B2", "Revenue")), "the value of cell B2 on Sheet1" + NO_PIXELS),
        (lambda v, b: b.worksheets[0].charts.add(v.charts.ChartType.COLUMN, 2, 1, 12, 6), "a chart on Sheet1" + NO_PIXELS),
        (lambda v, b: b.worksheets[0].shapes.add_rectangle(1, 0, 1, 0, 100, 100), "a shape on Sheet1" + NO_PIXELS),
        (_only_styled(_filled), "cell B2 on Sheet1 into a picture: it holds no value, and its style holds Style.Pattern "
                                "away from its default, which the page would draw"),
        (_only_styled(_top_border), "cell B2 on Sheet1 into a picture: it holds no value, and its style holds "
                                    "Border.LineStyle"),
        (_pivot_table, "pivot table Sales on Sheet1 into a picture: the engine lays out no pivot table"),
        (_pivot_table_of_hidden_data, "pivot table Sales on Sheet1 into a picture: the engine lays out no pivot table"),
        (_sparkline, "cell C1 on Sheet1 into a picture: a sparkline stands in it, which the engine does not draw")]


@pytest.mark.parametrize("output, draw", PICTURES, ids=[p[0] for p in PICTURES])
@pytest.mark.parametrize("give, held", HELD, ids=["value", "chart", "shape", "fill of a sheet of no value",
                                                  "border of a sheet of no value", "pivot table",
                                                  "pivot table of another sheet", "sparkline"])
def test_a_picture_of_a_page_that_holds_something_is_refused_and_writes_nothing(velto, output, draw, give, held):
    book = velto.Workbook()
    give(velto, book)
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's \w+(\.Save)? does not print "
                                           + re.escape(held)):
        draw(velto, book, stream)
    assert stream.getvalue() == b""


def test_a_picture_of_a_page_the_breaks_leave_empty_is_white(velto):
    book = velto.Workbook()
    sheet = book.worksheets[0]
    sheet.vevad.get("A1").put_value("Top")
    sheet.vevad.get("C5").put_value("Bottom")
    sheet.horizontal_page_breaks.add("A3")
    render = velto.rendering.SheetRender(sheet, velto.rendering.ImageOrPrintOptions())
    assert render.page_count == 2
    empty_corner = velto.Workbook()
    empty_corner.worksheets[0].vevad.get("C1").put_value("Right")
    empty_corner.worksheets[0].vevad.get("A5").put_value("Low")
    empty_corner.worksheets[0].vertical_page_breaks.add("C1")
    empty_corner.worksheets[0].horizontal_page_breaks.add("A3")
    pages = velto.rendering.SheetRender(empty_corner.worksheets[0], velto.rendering.ImageOrPrintOptions())
    # Down, then over: A1:B2 holds nothing, A3:B5 holds A5, C1:C2 holds C1.
    assert pages.page_count == 4
    first, second = io.BytesIO(), io.BytesIO()
    pages.to_image(0, first)
    assert read_picture(first.getvalue()) == ("png", 816, 1056)
    with pytest.raises(RuntimeError, match="does not print the value of cell A5 on Sheet1 into a picture"):
        pages.to_image(1, second)
    assert second.getvalue() == b""
    with pytest.raises(RuntimeError, match="does not print the value of cell A1 on Sheet1 into a picture"):
        render.to_image(0, io.BytesIO())


def test_a_tiff_without_compression_is_written_uncompressed(velto):
    none = velto.rendering.TiffCompression.COMPRESSION_NONE
    book = velto.Workbook()
    options = velto.ImageSaveOptions(velto.SaveFormat.TIFF)
    options.image_or_print_options.output_blank_page_when_nothing_to_print = True
    options.image_or_print_options.tiff_compression = none
    render_options = velto.rendering.ImageOrPrintOptions()
    assert render_options.tiff_compression == none  # what a new options object reads
    render_options.output_blank_page_when_nothing_to_print = True
    render_options.image_type = velto.drawing.ImageType.TIFF
    streams = [io.BytesIO(), io.BytesIO()]
    render = velto.rendering.SheetRender(book.worksheets[0], render_options)
    render.to_image(0, streams[0])
    render.to_tiff(streams[1])
    for data in [saved(book, options)] + [s.getvalue() for s in streams]:
        ((width, height, pixels),) = read_tiff(data)
        assert (width, height) == (816, 1056) and set(pixels) == {255}
        assert len(data) > width * height  # each pixel stored as it is


# ---- the document's information ------------------------------------------------------------------
@needs_poppler
def test_a_pdf_carries_the_documents_title_author_subject_and_keywords(velto, tmp_path):
    book = velto.Workbook()
    book.worksheets[0].vevad.get("A1").put_value(1)
    plain = poppler("pdfinfo", saved(book, velto.SaveFormat.PDF), tmp_path)
    assert not re.search(r"^(Title|Author|Subject|Keywords|Producer):", plain, re.M)
    properties = book.built_in_document_properties
    properties.title = "Q3 (draft) \\ final"
    properties.author = "Zoë Ångström"
    properties.subject = "数据"
    properties.keywords = "revenue, (2026)"
    options = velto.PdfSaveOptions()
    options.producer = "Reports)"
    info = poppler("pdfinfo", saved(book, options), tmp_path)
    held = dict(re.findall(r"^(Title|Author|Subject|Keywords|Producer):\s+(.*)$", info, re.M))
    assert held == {"Title": "Q3 (draft) \\ final", "Author": "Zoë Ångström", "Subject": "数据",
                    "Keywords": "revenue, (2026)", "Producer": "Reports)"}
    # One property left unset is left out.
    properties.subject = None
    again = poppler("pdfinfo", saved(book, velto.SaveFormat.PDF), tmp_path)
    assert "Subject:" not in again and "Title:" in again
