"""Delimited text as options steer it: the separator, quoting and encoding of
a save read back by a load with the same options, through files and Python
streams; a named format over the file's own hints; format detection and the
translations between the format vocabularies."""
import datetime
import io
import json
import os

import pytest
from support.handles import HandleCount


@pytest.fixture
def book(velto):
    """One sheet: a text with the separator in it, a number, a numeric text, a
    text with a quote, and an empty cell before a last value."""
    wb = velto.Workbook()
    cells = wb.worksheets.get(0).vevad
    for name, value in (("A1", "a;b"), ("B1", 12), ("C1", "007"), ("A2", 'say "hi"'), ("C2", True)):
        cells.get(name).value = value
    return wb


def values(wb):
    cells = wb.worksheets.get(0).vevad
    return [[cells.get(row, column).value for column in range(3)] for row in range(2)]


SAVED = [
    # (separator, quoting, encoding, the bytes written)
    (";", "NORMAL", None, b'"a;b";12;"007"\r\n"say ""hi""";;TRUE\r\n'),
    (",", "NORMAL", None, b'a;b,12,"007"\r\n"say ""hi""",,TRUE\r\n'),
    (";", "ALWAYS", None, b'"a;b";"12";"007"\r\n"say ""hi""";;"TRUE"\r\n'),
    (";", "MINIMUM", None, b'"a;b";12;007\r\n"say ""hi""";;TRUE\r\n'),
    (",", "NEVER", None, b'a;b,12,007\r\nsay "hi",,TRUE\r\n'),
    ("\t", "NORMAL", "utf-16", "a;b\t12\t\"007\"\r\n\"say \"\"hi\"\"\"\t\tTRUE\r\n".encode("utf-16")),
    ("|", "NORMAL", "latin-1", b'a;b|12|"007"\r\n"say ""hi"""||TRUE\r\n'),
]


def save_options(velto, separator, quoting, encoding):
    opts = velto.TxtSaveOptions(velto.SaveFormat.CSV)
    opts.separator = separator
    opts.quote_type = velto.TxtValueQuoteType[quoting]
    opts.encoding = encoding
    return opts


def load_options(velto, separator, encoding):
    opts = velto.TxtLoadOptions(velto.LoadFormat.CSV)
    opts.separator = separator
    opts.encoding = encoding
    return opts


@pytest.mark.parametrize("separator, quoting, encoding, expected", SAVED)
def test_save_writes_what_the_options_say_and_a_load_reads_it_back(velto, book, tmp_path, separator, quoting,
                                                                    encoding, expected):
    stream = io.BytesIO()
    book.save(stream, save_options(velto, separator, quoting, encoding))
    assert stream.getvalue() == expected
    path = tmp_path / "book.txt"
    book.save(str(path), save_options(velto, separator, quoting, encoding))
    assert path.read_bytes() == expected
    if quoting == "NORMAL":  # the one that keeps every text as it was
        for source in (str(path), io.BytesIO(expected)):
            again = velto.Workbook(source, load_options(velto, separator, encoding))
            # A quoted field converts as a typed one does: the numeric text comes back a number.
            assert values(again) == [["a;b", 12, 7], ['say "hi"', None, True]]


def test_always_quoted_quotes_every_value(velto, book):
    opts = velto.TxtSaveOptions()
    opts.always_quoted = True
    stream = io.BytesIO()
    book.save(stream, opts)
    assert stream.getvalue().startswith(b'"a;b","12","007"\r\n')


def test_a_utf16_file_reads_by_its_byte_order_mark(velto, tmp_path):
    path = tmp_path / "wide.csv"
    path.write_bytes("x,\u00e9t\u00e9\r\n".encode("utf-16"))
    wb = velto.Workbook(str(path), velto.TxtLoadOptions())
    assert wb.worksheets.get(0).vevad.get("B1").value == "\u00e9t\u00e9"


def test_a_named_format_wins_over_the_name_and_the_text(velto, tmp_path):
    path = tmp_path / "looks.csv"
    path.write_text("a,b\tc\r\n")
    tsv = velto.Workbook(str(path), velto.LoadOptions(velto.LoadFormat.TSV)).worksheets.get(0).vevad
    assert [tsv.get("A1").value, tsv.get("B1").value] == ["a,b", "c"]
    plain = velto.Workbook(str(path), velto.LoadOptions()).worksheets.get(0).vevad
    assert [plain.get("A1").value, plain.get("B1").value] == ["a", "b\tc"]
    converted = velto.TxtLoadOptions()
    converted.convert_numeric_data = False
    path.write_text("1,2\r\n")
    assert velto.Workbook(str(path), converted).worksheets.get(0).vevad.get("A1").value == "1"


@pytest.mark.parametrize("settings, values, formula", [
    ({}, [1, 2.5, True, "=A1+1", datetime.datetime(2024, 1, 2)], ""),
    ({"convert_numeric_data": False}, ["1", "2.5", "TRUE", "=A1+1", datetime.datetime(2024, 1, 2)], ""),
    ({"convert_date_time_data": False}, [1, 2.5, True, "=A1+1", "2024-01-02"], ""),
    ({"has_formula": True}, [1, 2.5, True, None, datetime.datetime(2024, 1, 2)], "=A1+1"),
])
def test_a_load_reads_fields_as_its_options_say(velto, tmp_path, settings, values, formula):
    path = tmp_path / "fields.csv"
    path.write_text("1,2.5,TRUE,=A1+1,2024-01-02,#N/A\r\n")
    options = velto.TxtLoadOptions()
    for name, value in settings.items():
        setattr(options, name, value)
    grid = velto.Workbook(str(path), options).worksheets.get(0).vevad
    assert [grid.get(0, c).value for c in range(5)] == values and grid.get("D1").formula == formula
    assert grid.get("F1").type == (velto.CellValueType.IS_STRING if "convert_numeric_data" in settings
                                   else velto.CellValueType.IS_ERROR)


@pytest.mark.parametrize("make, message", [
    (lambda v: v.LoadOptions(v.LoadFormat.XLSX),
     "Proxy error(System.NotSupportedException): Loading XLSX is not available in the stand-in; it reads CSV"
     " and TSV only"),
    (lambda v: v.HtmlLoadOptions(),
     "Proxy error(System.NotSupportedException): Loading HTML is not available in the stand-in; it reads CSV"
     " and TSV only"),
    (lambda v: load_options(v, ";", "klingon"),
     "Proxy error(System.ArgumentException): 'klingon' is not a supported encoding name"),
    (lambda v: load_options(v, "\u00a7", None),
     "Proxy error(System.NotSupportedException): The stand-in splits text at ASCII separators only"),
])
def test_loads_the_engine_cannot_do_say_so(velto, tmp_path, make, message):
    path = tmp_path / "a.csv"
    path.write_text("1\r\n")
    with pytest.raises(RuntimeError) as info:
        velto.Workbook(str(path), make(velto))
    assert str(info.value) == message


def test_a_separator_string_wins_over_the_separator(velto, book):
    opts = velto.TxtSaveOptions()
    opts.separator = ","
    opts.separator_string = "!"
    stream = io.BytesIO()
    book.save(stream, opts)
    assert stream.getvalue().splitlines()[0] == b'a;b!12!"007"'
    opts.separator_string = "!!"
    with pytest.raises(RuntimeError, match="separators of one character only, not '!!'"):
        book.save(io.BytesIO(), opts)


# A text save writes what each cell shows through its number format, which
# is what a new TxtSaveOptions' format strategy says; the strategies it does
# not follow (the value alone, what a window displays) are refused by name,
# with nothing written.
@pytest.fixture
def percent(velto):
    wb = velto.Workbook()
    cell = wb.worksheets.get(0).vevad.get("A1")
    cell.put_value(0.5)
    style = cell.get_style()
    style.custom = "0.00%"
    cell.set_style(style)
    return wb


@pytest.mark.parametrize("make", [lambda v: v.TxtSaveOptions(), lambda v: v.TxtSaveOptions(v.SaveFormat.TSV)],
                         ids=["csv", "tsv"])
def test_a_text_save_s_format_strategy_says_what_it_writes(velto, percent, make):
    opts = make(velto)
    assert opts.format_strategy == velto.CellValueFormatStrategy.CELL_STYLE
    opts.format_strategy = velto.CellValueFormatStrategy.CELL_STYLE
    stream = io.BytesIO()
    percent.save(stream, opts)
    assert stream.getvalue() == b"50.00%\r\n"


@pytest.mark.parametrize("strategy", ["NONE", "DISPLAY_STYLE", "DISPLAY_STRING"])
def test_a_format_strategy_a_text_save_does_not_follow_is_refused(velto, percent, tmp_path, strategy):
    opts = velto.TxtSaveOptions()
    opts.format_strategy = velto.CellValueFormatStrategy[strategy]
    path = tmp_path / "out.csv"
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's Workbook.Save does not do "
                                           r"TxtSaveOptions.FormatStrategy away from its default\.$"):
        percent.save(str(path), opts)
    assert not path.exists()


def test_text_an_encoding_cannot_hold_fails_the_save(velto, tmp_path):
    wb = velto.Workbook()
    wb.worksheets.get(0).vevad.get("A1").value = "\u20ac"
    opts = velto.TxtSaveOptions()
    opts.encoding = "ascii"
    path = tmp_path / "euro.csv"
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): The text holds characters"):
        wb.save(str(path), opts)
    assert not path.exists()


# ---- detection -------------------------------------------------------------------------------
@pytest.mark.parametrize("content, format_type, load_format", [
    (b"a,b\r\n1,2\r\n", "CSV", "CSV"),
    (b"a\tb\r\n1\t2\r\n", "TSV", "TSV"),
    (b"just one line", "CSV", "CSV"),
    ("x\ty\r\n".encode("utf-16"), "TSV", "TSV"),
    (b"", "UNKNOWN", "UNKNOWN"),
    (b"PK\x03\x04\x00\x00binary", "UNKNOWN", "UNKNOWN"),
])
def test_detection_from_a_path_and_from_a_stream(velto, tmp_path, content, format_type, load_format):
    path = tmp_path / "data.bin"
    path.write_bytes(content)
    found = [velto.FileFormatUtil.detect_file_format(str(path)),
             velto.FileFormatUtil.detect_file_format(file_path=str(path), password="pw"),
             velto.FileFormatUtil.detect_file_format(io.BytesIO(content)),
             velto.FileFormatUtil.detect_file_format(io.BytesIO(content), None)]
    for info in found:
        assert type(info) is velto.FileFormatInfo
        assert (info.file_format_type, info.load_format) == (velto.FileFormatType[format_type],
                                                             velto.LoadFormat[load_format])
        assert (info.is_encrypted, info.is_protected_by_rms) == (False, False)


def test_a_detected_stream_loads_from_where_it_was(velto):
    stream = io.BytesIO(b"skip\r\na\tb\r\n")
    stream.readline()
    info = velto.FileFormatUtil.detect_file_format(stream)
    assert info.load_format is velto.LoadFormat.TSV and stream.tell() == 6
    wb = velto.Workbook(stream, velto.LoadOptions(info.load_format))
    assert wb.worksheets.get(0).vevad.get("B1").value == "b"


# Detection reads and judges the first 64 KiB alone, the same from a path
# and from a stream: what lies past them is not seen, and a character that
# the head's end cuts in two is no fault of the text, while one cut by the
# text's own end is.
HEAD = 65536


@pytest.mark.parametrize("content, format_type", [
    (b"x" * (HEAD - 1) + "\u00e9,y".encode(), "CSV"),
    (b"x" * (HEAD - 2) + "\u20ac,y".encode(), "CSV"),
    (b"x" * (HEAD - 1) + b"\xc3", "UNKNOWN"),
    (b"x" * (HEAD - 3) + b"\xff\xfe,y", "UNKNOWN"),
    (b"x" * HEAD + b"\x00\xff", "CSV"),
    (b"a\tb" + b"x" * HEAD + b",,,,", "TSV"),
    (("a\t" + "x" * (HEAD // 2 - 4) + "\U0001f600y").encode("utf-16"), "TSV"),
    (("a\t" + "x" * (HEAD // 2 - 4) + "\ud83d").encode("utf-16", "surrogatepass"), "UNKNOWN"),
], ids=["cut-pair-of-utf8", "cut-triple-of-utf8", "cut-by-the-end", "ill-formed-in-the-head", "control-past-the-head",
        "separators-past-the-head", "cut-surrogate-pair", "lone-surrogate-at-the-end"])
def test_detection_judges_the_head_alone(velto, tmp_path, content, format_type):
    path = tmp_path / "long.bin"
    path.write_bytes(content)
    for info in (velto.FileFormatUtil.detect_file_format(str(path)),
                 velto.FileFormatUtil.detect_file_format(io.BytesIO(content))):
        assert info.file_format_type is velto.FileFormatType[format_type]


class Endless(io.RawIOBase):
    """A stream whose bytes never end, `line` again and again, that counts what
    it hands out. Past `most` bytes it refuses: a reader without a bound
    fails there, in a fixed memory."""

    def __init__(self, line, most=1 << 24):
        self.line, self.most, self.position, self.taken = line, most, 0, 0

    def readable(self):
        return True

    def seekable(self):
        return True

    def readinto(self, buffer):
        if self.taken >= self.most:
            raise OSError("read past %d bytes" % self.most)
        view = memoryview(buffer).cast("B")
        start = self.position % len(self.line)
        view[:] = (self.line * (len(view) // len(self.line) + 2))[start:start + len(view)]
        self.position += len(view)
        self.taken += len(view)
        return len(view)

    def tell(self):
        return self.position

    def seek(self, offset, whence=0):
        if whence == 2:
            raise OSError("the stream has no end")
        self.position = offset + (self.position if whence == 1 else 0)
        return self.position


@pytest.mark.parametrize("line, format_type", [
    (b"a,b\r\n", "CSV"),
    (b"a\tb\tc,d\r\n", "TSV"),
    ("\ufeffa\tb\r\n".encode("utf-16-le"), "TSV"),
    (b"a,\xff", "UNKNOWN"),
    (b"text\x00", "UNKNOWN"),
])
def test_a_stream_without_end_is_detected_from_its_head_and_left_where_it_was(velto, line, format_type):
    stream = Endless(line)
    stream.seek(len(line))
    info = velto.FileFormatUtil.detect_file_format(stream)
    assert (info.file_format_type, info.load_format) == (velto.FileFormatType[format_type],
                                                         velto.LoadFormat[format_type])
    assert stream.taken <= 2 * HEAD and stream.tell() == len(line)


def test_detection_chooses_stream_before_path_and_reports_failures(velto, standin, tmp_path):
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.IO.FileNotFoundException\): Could not find file"):
        velto.FileFormatUtil.detect_file_format(str(tmp_path / "missing.csv"))
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentNullException\)"):
        velto.FileFormatUtil.detect_file_format(None)
    with pytest.raises(TypeError) as info:
        velto.FileFormatUtil.detect_file_format(tmp_path / "x.csv")
    assert info.value.args[0] == ["can't build Stream from 'PosixPath'"] * 2 + ["can't build String from 'PosixPath'"] * 2
    with pytest.raises(TypeError) as info:
        velto.FileFormatUtil.detect_file_format()
    assert len(info.value.args[0]) == 4
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        velto.FileFormatUtil()
    assert velto.FileFormatUtil.verify_password(io.BytesIO(b"a,b"), "pw") is False


def test_detection_leaves_no_handle_behind(velto, standin, tmp_path):
    path = tmp_path / "d.csv"
    path.write_text("a,b\r\n")
    infos = [velto.FileFormatUtil.detect_file_format(str(path)) for _ in range(3)]
    live = HandleCount(standin)
    del infos
    assert live.made == -3
    standin.raise_next("WrpNs_Zorvex.WrpNs_Velto.WrpCs_FileForm_6A88ECB2.call_002_DetectFileFormat",
                       "System.IO.IOException", "disk gone")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.IO.IOException\): disk gone$"):
        velto.FileFormatUtil.detect_file_format(str(path))
    assert live.made == -3


# ---- the vocabularies, translated by name ------------------------------------------------------
@pytest.mark.parametrize("call, expected", [
    (lambda v: v.FileFormatUtil.load_format_to_save_format(v.LoadFormat.M_HTML), lambda v: v.SaveFormat.M_HTML),
    (lambda v: v.FileFormatUtil.save_format_to_load_format(save_format=v.SaveFormat.M_HTML),
     lambda v: v.LoadFormat.M_HTML),
    (lambda v: v.FileFormatUtil.save_format_to_load_format(v.SaveFormat.PDF), lambda v: v.LoadFormat.UNKNOWN),
    (lambda v: v.FileFormatUtil.save_format_to_load_format(v.SaveFormat.TAB_DELIMITED), lambda v: v.LoadFormat.TSV),
    (lambda v: v.FileFormatUtil.load_format_to_save_format(v.LoadFormat.CHM), lambda v: v.SaveFormat.UNKNOWN),
    (lambda v: v.FileFormatUtil.file_format_to_save_format(v.FileFormatType.EXCEL_97_TO_2003),
     lambda v: v.SaveFormat.EXCEL_97_TO_2003),
    (lambda v: v.FileFormatUtil.extension_to_save_format(".XLS"), lambda v: v.SaveFormat.EXCEL_97_TO_2003),
    (lambda v: v.FileFormatUtil.extension_to_save_format("md"), lambda v: v.SaveFormat.MARKDOWN),
    (lambda v: v.FileFormatUtil.extension_to_save_format(".nope"), lambda v: v.SaveFormat.UNKNOWN),
    (lambda v: v.FileFormatUtil.save_format_to_extension(format=v.SaveFormat.M_HTML), lambda v: ".mht"),
    (lambda v: v.FileFormatUtil.load_format_to_extension(v.LoadFormat.TAB_DELIMITED), lambda v: ".tsv"),
    (lambda v: v.FileFormatUtil.is_template_format(".xltx"), lambda v: True),
    (lambda v: v.FileFormatUtil.is_template_format("csv"), lambda v: False),
])
def test_formats_translate_by_name(velto, call, expected):
    result = call(velto)
    assert result == expected(velto) and type(result) is type(expected(velto))


@pytest.mark.parametrize("call, error, message", [
    (lambda v: v.FileFormatUtil.load_format_to_save_format(6), TypeError, "can't build LoadFormat value from 'int'"),
    (lambda v: v.FileFormatUtil.save_format_to_extension(save_format=v.SaveFormat.CSV), TypeError, None),
    (lambda v: v.FileFormatUtil.load_format_to_extension(v.LoadFormat.AUTO), RuntimeError,
     "Proxy error(System.ArgumentException): The format AUTO has no file extension"),
    (lambda v: v.FileFormatUtil.is_template_format(None), RuntimeError,
     "Proxy error(System.ArgumentNullException): Value cannot be null. (Parameter 'extension')"),
])
def test_translations_refuse_what_they_cannot_take(velto, call, error, message):
    with pytest.raises(error) as info:
        call(velto)
    if message:
        assert str(info.value) == message


# ---- texts read as they come ---------------------------------------------------------
# A load reads its stream or file a block at a time: a text reads the same
# however its bytes come, with a quote, a doubled quote, a "\r\n", a
# byte-order mark or a character split between two reads, and a fault in it
# is refused the same.
BLOCK = 65536
AS_THEY_COME = [
    # (bytes, options as (format, separator, encoding), the rows read or the refusal)
    (b'a,"b,c"\r\n"x""y",z\r\n', None, [["a", "b,c"], ['x"y', "z"]]),
    (b'"line\nbreak",2\n3', None, [["line\nbreak", 2], [3, None]]),
    (b"a\r\nb\rc\nd\r\n\r\n\n\re", None, [["a"], ["b"], ["c"], ["d"], [None], [None], [None], ["e"]]),
    (b"1,2,\r\n,,3", None, [[1, 2, None], [None, None, 3]]),
    (b"x" * (BLOCK - 1) + b"\r\ny", None, [["x" * (BLOCK - 1)], ["y"]]),
    (b'"' + b"x" * (BLOCK - 2) + b'"",y"\r\nz', None, [["x" * (BLOCK - 2) + '",y'], ["z"]]),
    (b"\xef\xbb\xbf\xc3\xa9,\xe2\x82\xac\r\n\xf0\x9f\x98\x80", None, [["\u00e9", "\u20ac"], ["\U0001f600", None]]),
    (b"a\xff,\xe2\x82\r\n\xe2\x82", None, [["a\ufffd", "\ufffd"], ["\ufffd", None]]),
    ("\u00e9\tb\r\n\U0001f600\tc".encode("utf-16"), None, [["\u00e9", "b"], ["\U0001f600", "c"]]),
    ("\ufeffa;\U0001f600".encode("utf-16-be"), ("CSV", ";", "utf-16be"), [["a", "\U0001f600"]]),
    (b"\xe9;\xff", ("CSV", ";", "latin-1"), [["\u00e9", "\u00ff"]]),
    (b"a\tb\tc,d\r\n1,2\t3", None, [["a", "b", "c,d"], ["1,2", 3, None]]),
    # the separator is judged from the head that detection judges
    (b"x" * HEAD + b"\tb,c\td", None, [["x" * HEAD + "\tb", "c\td"]]),
    (b'a,"b\r\n\r\nc', None, "FormatException): Line 1: the quoted field is not closed"),
    (b'a\n"b"c', None, "FormatException): Line 2: unexpected 'c' after a closing quote"),
    ("a,b".encode("utf-16-le") + b"\x00", ("CSV", ",", "utf-16"),
     "ArgumentException): The bytes are not valid UTF-16 text"),
    ("a,\ud83d,b".encode("utf-16", "surrogatepass"), None, "ArgumentException): The bytes are not valid UTF-16 text"),
    (b"a,\x80", ("CSV", ",", "ascii"), "ArgumentException): The bytes are not valid ASCII text"),
]


class Trickle(io.RawIOBase):
    """The bytes, at most `most` of them to a read."""

    def __init__(self, data, most):
        self.data, self.most, self.position = data, most, 0

    def readable(self):
        return True

    def readinto(self, buffer):
        view = memoryview(buffer).cast("B")
        piece = self.data[self.position:self.position + min(self.most, len(view))]
        view[:len(piece)] = piece
        self.position += len(piece)
        return len(piece)


def read_back(velto, source, options):
    """The rows a load of the source reads, or its refusal past "Proxy error(System."."""
    try:
        book = velto.Workbook(source, *([load_options(velto, *options[1:])] if options else []))
    except RuntimeError as error:
        return str(error).partition("Proxy error(System.")[2]
    grid = book.worksheets.get(0).vevad
    return [[grid.get(r, c).value for c in range(grid.max_data_column + 1)] for r in range(grid.max_data_row + 1)]


@pytest.mark.parametrize("data, options, expected", AS_THEY_COME, ids=[
    "quoted-separator-and-quote", "quoted-line-feed", "every-line-end", "trailing-separators", "crlf-at-a-block-end",
    "doubled-quote-at-a-block-end", "utf8-mark-and-wide-characters", "ill-formed-utf8", "utf16-by-its-mark",
    "utf16be-named", "latin1-named", "tabs-decide", "separators-past-the-head", "unclosed-quote",
    "after-a-closing-quote", "odd-utf16", "lone-surrogate", "not-ascii"])
def test_a_text_reads_the_same_however_its_bytes_come(velto, tmp_path, data, options, expected):
    path = tmp_path / "text.data"  # an extension that names no format
    path.write_bytes(data)
    for source in (io.BytesIO(data), Trickle(data, 1), Trickle(data, 3), Trickle(data, BLOCK - 1), str(path)):
        assert read_back(velto, source, options) == expected, source


# A text without end is refused once it leaves the sheet, as the same text
# ending there is, having read no more than the sheet holds: rows past the
# last row after 4 MiB, a row past the last column after 32 KiB (and the
# head that judges the separator). In a child under a memory cap of 1 GB,
# so that a load that reads on fails there in seconds instead of taking the
# machine's memory; on the sanitizer's tree, whose shadow memory leaves no
# room under an address-space limit, the cap is the sanitizer's own on
# resident memory.
ENDLESS_LOADS = r"""
import io, json, os, resource, subprocess, sys
import zorvex.velto as velto
if not %(sanitized)r:
    resource.setrlimit(resource.RLIMIT_AS, (1 << 30, resource.RLIM_INFINITY))

class Endless(io.RawIOBase):
    def __init__(self, piece):
        self.piece, self.block, self.taken = piece, piece * (65536 // len(piece)), 0
    def readable(self):
        return True
    def readinto(self, buffer):
        view = memoryview(buffer).cast("B")
        n = min(len(self.block), len(view) - len(view) %% len(self.piece))
        view[:n] = self.block[:n]
        self.taken += n
        return n

def options(name, separator):
    made = velto.LoadOptions(velto.LoadFormat.CSV) if name == "LoadOptions" else velto.TxtLoadOptions(
        velto.LoadFormat[name])
    if separator:
        made.separator = separator
    return made

WRITER = "\n".join(["import sys", "out = open(sys.argv[1], 'wb')", "try:",
                    "    while True: out.write(bytes.fromhex(sys.argv[2]) * 4096)", "except OSError: pass"])

def through_a_file(piece):
    path = os.path.join(%(folder)r, "endless.csv")
    os.mkfifo(path)  # a writer without end on the other side
    writer = subprocess.Popen([sys.executable, "-c", WRITER, path, piece.hex()])
    try:
        velto.Workbook(path)
    finally:
        writer.wait()
        os.unlink(path)

outcome = []
for piece, road, separator in %(cases)r:
    piece = piece.encode()
    stream = Endless(piece)
    try:
        if road == "file":
            through_a_file(piece)
        elif road == "stream":
            velto.Workbook(stream)
        else:
            velto.Workbook(stream, options(road, separator))
        outcome.append([None, stream.taken])
    except (RuntimeError, MemoryError) as error:
        outcome.append([str(error), stream.taken])
print(json.dumps(outcome))
"""

LEFT = "Proxy error(System.ArgumentOutOfRangeException): A block of %s at A1 goes beyond the sheet"
ENDLESS = [
    # (the piece again and again, the road, the separator the options name)
    ("1,2\n", "stream", None), ("1,2\n", "CSV", None), ("1,2\n", "LoadOptions", None), ("1\t2\n", "TSV", None),
    ("1;2\n", "CSV", ";"), ("1,2\n", "file", None),
    ("1,", "stream", None), ("1,", "CSV", None), ("1,", "LoadOptions", None), ("1\t", "TSV", None),
    ("1;", "CSV", ";"), ("1,", "file", None),
]


def test_a_text_without_end_is_refused_once_it_leaves_the_sheet(run, tmp_path):
    sanitized = "sanitize" in os.environ.get("VELTO_TREE", "")
    env = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":hard_rss_limit_mb=1024"} if sanitized else None
    done = run(ENDLESS_LOADS % {"sanitized": sanitized, "folder": str(tmp_path), "cases": ENDLESS}, env=env,
               timeout=300)
    assert done.returncode == 0, done
    for (piece, road, _), (error, taken) in zip(ENDLESS, json.loads(done.lines[-1])):
        rows = piece.endswith("\n")
        assert error == LEFT % ("1048577 rows and 2 columns" if rows else "1 rows and 16385 columns"), (road, error)
        if road != "file":  # what lies past the sheet is read no further than the block it begins in
            assert taken <= (4 * 1048577 if rows else max(2 * 16385, HEAD)) + BLOCK, (road, taken)
