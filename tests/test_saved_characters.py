"""What a save writes of a cell's text: a character is written as itself
however the text was given (in one piece, as its two UTF-16 halves, or put
together by a replace from halves that met), and a half standing alone as
U+FFFD, in every text format and encoding; the file reads back as what the
cells hold."""
import io

import pytest

SMILE = "\U0001F600"

# (what a cell is given, what it holds and a load of the saved file reads back)
TEXTS = [
    ("\ud83d\ude00", SMILE),       # the halves of one character
    (SMILE, SMILE),                 # the character in one piece
    ("a\ud83d", "a\ufffd"),        # a lone high half
    ("\ude00b", "\ufffdb"),        # a lone low half
    ("\ude00\ud83d", "\ufffd\ufffd"),  # the halves the wrong way round
]


@pytest.fixture
def book(velto):
    """The texts in row 1 with a blank before the last, a blank row 2, and in
    row 3 a character whose halves only meet when a replace takes out what
    stood between them."""
    wb = velto.Workbook()
    cells = wb.worksheets[0].vevad
    for column, (given, _) in enumerate(TEXTS):
        cells.get(0, column + (column == len(TEXTS) - 1)).put_value(given)
    cells.get(2, 1).put_value("\ud83d|\ude00")
    assert wb.replace("|", "") == 1
    return wb


def held(book):
    """The cells' values as escapes: a lone half in a failure's report would
    end the test worker."""
    cells = book.worksheets[0].vevad
    return ascii([[cells.get(row, column).value for column in range(len(TEXTS) + 1)] for row in range(3)])


SHOWN = [[SMILE, SMILE, "a\ud83d", "\ude00b", None, "\ude00\ud83d"], [None] * 6, [None, SMILE] + [None] * 4]
READ_BACK = [[SMILE, SMILE, "a\ufffd", "\ufffdb", None, "\ufffd\ufffd"], [None] * 6, [None, SMILE] + [None] * 4]


def saved_text(separator):
    return "".join(separator.join(value or "" for value in row) + "\r\n" for row in READ_BACK)


# (format, separator, encoding, how the text is encoded)
FORMATS = [
    ("CSV", ",", None, "utf-8"),
    ("TSV", "\t", None, "utf-8"),
    ("CSV", ",", "utf-8", "utf-8"),
    ("CSV", ",", "utf-16", "utf-16"),
    ("TSV", "\t", "utf-16le", "utf-16"),
    ("CSV", ",", "utf-16be", "utf-16-be"),
]


def options(velto, format, separator, encoding, load):
    made = (velto.TxtLoadOptions(velto.LoadFormat[format]) if load
            else velto.TxtSaveOptions(velto.SaveFormat[format]))
    made.separator = separator
    made.encoding = encoding
    return made


@pytest.mark.parametrize("format, separator, encoding, codec", FORMATS,
                         ids=["csv", "tsv", "utf-8", "utf-16", "utf-16le", "utf-16be"])
def test_a_text_save_writes_each_character_as_itself(velto, book, tmp_path, format, separator, encoding, codec):
    assert held(book) == ascii(SHOWN)
    expected = saved_text(separator).encode(codec)
    if codec == "utf-16-be":
        expected = b"\xfe\xff" + expected
    stream, path = io.BytesIO(), tmp_path / ("book." + format.lower())
    book.save(stream, options(velto, format, separator, encoding, False))
    book.save(str(path), options(velto, format, separator, encoding, False))
    assert stream.getvalue() == path.read_bytes() == expected
    for source in (io.BytesIO(expected), str(path)):
        assert held(velto.Workbook(source, options(velto, format, separator, encoding, True))) == ascii(READ_BACK)


@pytest.mark.parametrize("name", ["book.csv", "book.tsv", "book.tab", "book.txt"])
def test_a_save_by_its_extension_writes_the_same_characters(velto, book, tmp_path, name):
    separator = "," if name.endswith(".csv") else "\t"
    book.save(str(tmp_path / name))
    assert (tmp_path / name).read_bytes() == saved_text(separator).encode()
    assert held(velto.Workbook(str(tmp_path / name))) == ascii(READ_BACK)


def test_a_pdf_shows_the_halves_of_a_character_as_that_character(velto):
    """The page shows one '?' for a character beyond its font and names the
    character in the text readers extract, for the halves as for the
    character given in one piece."""
    saved = []
    for given in ["\ud83d\ude00", SMILE, "\ud83d|\ude00"]:
        wb = velto.Workbook()
        wb.worksheets[0].vevad.get("A1").put_value(given)
        wb.replace("|", "")
        stream = io.BytesIO()
        wb.save(stream, velto.SaveFormat.PDF)
        saved.append(stream.getvalue())
    assert saved[0] == saved[1] == saved[2]
    assert b"/ActualText <FEFFD83DDE00>" in saved[0] and b"(?) Tj" in saved[0]


def test_a_lone_half_in_a_pdf_is_one_replacement_character(velto):
    wb = velto.Workbook()
    wb.worksheets[0].vevad.get("A1").put_value("a\ud83d")
    stream = io.BytesIO()
    wb.save(stream, velto.SaveFormat.PDF)
    assert b"/ActualText <FEFF0061FFFD>" in stream.getvalue() and b"(a?) Tj" in stream.getvalue()
