"""Saving and loading CSV and TSV through paths and streams: what a failed
save leaves behind, paths the operating system would cut short, text that
must read back as it was written, and bytes that are not text."""
import io
import json
import os
import re
import socket
import stat
import subprocess
import sys

import pytest


def sheet_of(book):
    return book.worksheets.get(0).vevad


def book_with(velto, rows, whole=False):
    """A workbook of those rows; `whole`: it keeps a text longer than a
    spreadsheet's cell holds, its restriction check off."""
    book = velto.Workbook()
    book.settings.check_excel_restriction = not whole
    grid = sheet_of(book)
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            grid.get(r, c).put_value(value)
    return book


# ---- a save that fails or succeeds over an existing file -------------------------------

FAILING_SAVE = r'''
import json, os, resource, sys
import zorvex.velto as velto
folder, old, linked = sys.argv[1], sys.argv[2], sys.argv[3]
target = os.path.join(folder, "book.csv")
if old != "-":
    with open(target, "w", newline="") as f:
        f.write(old)
if linked:
    os.link(target, os.path.join(folder, "other.csv"))
book = velto.Workbook()
book.worksheets.get(0).vevad.get("A1").put_value("x" * 5000)
soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
resource.setrlimit(resource.RLIMIT_FSIZE, (1024, hard))
try:
    book.save(target)
    error = None
except RuntimeError as e:
    error = str(e)
resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
left = [open(os.path.join(folder, name), newline="").read() for name in sorted(os.listdir(folder))]
print(json.dumps({"error": error, "left": left, "files": sorted(os.listdir(folder))}))
'''


# A file with a second name is written over in place: that fails before it
# touches the old content too.
@pytest.mark.parametrize("old, linked, files", [
    ("kept,as it was\r\n", False, ["book.csv"]), ("-", False, []), ("kept,as it was\r\n", True, ["book.csv", "other.csv"]),
])
def test_a_save_that_fails_half_way_leaves_the_old_file(run, tmp_path, old, linked, files):
    folder = tmp_path / "out"
    folder.mkdir()
    done = run(FAILING_SAVE.replace("sys.argv[1], sys.argv[2], sys.argv[3]", repr((str(folder), old, linked))[1:-1]))
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    assert "System.IO.IOException" in outcome["error"] and "File too large" in outcome["error"]
    assert outcome["left"] == [old] * len(files)
    assert outcome["files"] == files


@pytest.mark.parametrize("name", ["book.csv", "b" * 251 + ".csv"])  # the longest name a folder takes
def test_a_save_replaces_the_file_behind_a_link_and_keeps_its_mode(velto, tmp_path, name):
    target = tmp_path / name
    target.write_text("old\r\n")
    target.chmod(0o640)
    link = tmp_path / "latest.csv"
    link.symlink_to(target)
    book_with(velto, [["new", 1]]).save(str(link))
    assert link.is_symlink() and target.read_bytes() == b"new,1\r\n"
    assert stat.S_IMODE(target.stat().st_mode) == 0o640
    assert sorted(os.listdir(tmp_path)) == sorted([name, "latest.csv"])


# ---- a save onto what is not a file with one name ------------------------------------------

def test_a_save_writes_a_file_with_other_names_in_place(velto, tmp_path):
    target, other = tmp_path / "book.csv", tmp_path / "other.csv"
    target.write_bytes(b"old and longer than what comes\r\n")
    target.chmod(0o640)
    os.link(target, other)
    book_with(velto, [["new", 1]]).save(str(target))
    assert target.read_bytes() == other.read_bytes() == b"new,1\r\n"
    assert os.path.samefile(target, other) and target.stat().st_nlink == 2
    assert stat.S_IMODE(target.stat().st_mode) == 0o640
    # Longer than before, through a link to the other name.
    link = tmp_path / "latest.csv"
    link.symlink_to(other)
    book_with(velto, [["x" * 70000]], whole=True).save(str(link))
    assert target.read_bytes() == b"x" * 70000 + b"\r\n"
    assert sorted(os.listdir(tmp_path)) == ["book.csv", "latest.csv", "other.csv"]


def _device(major, minor):
    def make(path):
        if os.geteuid() != 0:
            pytest.skip("making a device node needs root")
        os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(major, minor))
    return make


def _socket(path):
    listener = socket.socket(socket.AF_UNIX)
    listener.bind(path)
    return listener


# (what, how it is made, what the node is, the error of the save or None).
# Each stays what it was; a device takes the bytes as opening it would.
NODES = [
    ("a device that takes everything", _device(1, 3), stat.S_ISCHR, None),
    ("a device that is always full", _device(1, 7), stat.S_ISCHR, "No space left on device"),
    ("a pipe that no one reads", os.mkfifo, stat.S_ISFIFO, "no process has the pipe open for reading"),
    ("a socket", _socket, stat.S_ISSOCK, "it is a socket, which cannot be opened for writing"),
    ("a folder", os.mkdir, stat.S_ISDIR, "Is a directory"),
]


@pytest.mark.parametrize("make, kind, error", [case[1:] for case in NODES], ids=[case[0] for case in NODES])
def test_a_save_onto_what_is_not_a_file_keeps_it(velto, tmp_path, make, kind, error):
    target = str(tmp_path / "node.csv")
    made = make(target)
    try:
        save = lambda: book_with(velto, [["new", 1]]).save(target, velto.SaveFormat.CSV)
        if error is None:
            save()
        else:
            with pytest.raises(RuntimeError, match="System.IO.IOException.*Cannot write '.*node.csv': " + re.escape(error)):
                save()
        assert kind(os.lstat(target).st_mode)
        assert os.listdir(tmp_path) == ["node.csv"]
    finally:
        if made is not None:
            made.close()


# Opened without waiting, so that the save finds a reader; until a writer
# comes, a read finds the end at once, so only an end after data counts.
READER = """
import os, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
print("ready", flush=True)
data = b""
while True:
    try:
        chunk = os.read(fd, 1 << 16)
    except BlockingIOError:
        chunk = None
    if chunk:
        data += chunk
    elif chunk == b"" and data:
        break
    else:
        time.sleep(0.001)
sys.stdout.buffer.write(data)
"""


def test_a_save_onto_a_pipe_reaches_its_reader(velto, tmp_path):
    target = tmp_path / "pipe.csv"
    os.mkfifo(target)
    book = book_with(velto, [["x" * 70000], [1]], whole=True)  # more than a pipe holds at once
    reader = subprocess.Popen([sys.executable, "-c", READER, str(target)], stdout=subprocess.PIPE)
    try:
        assert reader.stdout.readline() == b"ready\n"
        book.save(str(target), velto.SaveFormat.CSV)
        received = reader.communicate(timeout=60)[0]
    finally:
        reader.kill()
        reader.wait()
    expected = io.BytesIO()
    book.save(expected, velto.SaveFormat.CSV)
    assert received == expected.getvalue() == b"x" * 70000 + b"\r\n1\r\n"
    assert stat.S_ISFIFO(os.lstat(target).st_mode)
    assert os.listdir(tmp_path) == ["pipe.csv"]


@pytest.mark.parametrize("act", [
    lambda velto, folder: velto.Workbook().save(folder + "/report.pdf\0.csv"),
    lambda velto, folder: velto.Workbook().save(folder + "/report\0.pdf", velto.SaveFormat.CSV),
    lambda velto, folder: velto.Workbook(folder + "/old.csv\0.xlsx"),
    lambda velto, folder: velto.Workbook().save(folder + "/report.pdf\0.csv", velto.TxtSaveOptions()),
    lambda velto, folder: velto.Workbook(folder + "/old.csv\0.xlsx", velto.TxtLoadOptions()),
    lambda velto, folder: velto.FileFormatUtil.detect_file_format(folder + "/old.csv\0.xlsx"),
])
def test_a_path_with_a_nul_is_refused_before_anything_is_opened(velto, tmp_path, act):
    (tmp_path / "old.csv").write_text("a,b\r\n")
    with pytest.raises(RuntimeError, match=r"System\.ArgumentException.*Null character in path"):
        act(velto, str(tmp_path))
    assert os.listdir(tmp_path) == ["old.csv"]


# ---- awkward text round trips through every road ---------------------------------------

AWKWARD = [
    "a,b,c",           # the other delimiter, more of it than of the real one
    "a\tb\tc",
    'say "hi"',
    '"quoted"',
    "two\nlines",      # a line break in the first cell
    "cr\r\nlf",
    "\ufeffabc",       # what looks like a byte-order mark
    "\ufeff",
    "caf\u00e9 \u20ac \U0001F600",
]


def by_extension(velto, book, fmt, folder):
    path = os.path.join(folder, "book." + fmt.lower())
    book.save(path)
    return velto.Workbook(path)


def by_other_extension(velto, book, fmt, folder):
    path = os.path.join(folder, "book.dat")
    book.save(path, getattr(velto.SaveFormat, fmt))
    return velto.Workbook(path)


def by_stream(velto, book, fmt, folder):
    out = io.BytesIO()
    book.save(out, getattr(velto.SaveFormat, fmt))
    return velto.Workbook(io.BytesIO(out.getvalue()))


def by_options_quoting_little(velto, book, fmt, folder):
    saving = velto.TxtSaveOptions(getattr(velto.SaveFormat, fmt))
    saving.quote_type = velto.TxtValueQuoteType.MINIMUM
    out = io.BytesIO()
    book.save(out, saving)
    return velto.Workbook(io.BytesIO(out.getvalue()), velto.TxtLoadOptions(getattr(velto.LoadFormat, fmt)))


def by_options_in_utf16(velto, book, fmt, folder):
    path = os.path.join(folder, "book.dat")
    saving = velto.TxtSaveOptions(getattr(velto.SaveFormat, fmt))
    saving.encoding = "utf-16"
    book.save(path, saving)
    loading = velto.TxtLoadOptions(getattr(velto.LoadFormat, fmt))
    loading.encoding = "utf-16"
    return velto.Workbook(path, loading)


@pytest.mark.parametrize("road", [by_extension, by_other_extension, by_stream, by_options_quoting_little,
                                  by_options_in_utf16])
@pytest.mark.parametrize("fmt", ["CSV", "TSV"])
@pytest.mark.parametrize("text", AWKWARD)
def test_awkward_text_reads_back_as_written(velto, tmp_path, road, fmt, text):
    rows = [[text, "c"], ["d", text]]
    again = sheet_of(road(velto, book_with(velto, rows), fmt, str(tmp_path)))
    assert [[again.get(r, c).value for c in range(2)] for r in range(2)] == rows
    assert again.get(0, 2).value is None and again.get(2, 0).value is None


# A number is written as its cell shows it: (value, built-in number, custom
# format, the field written). A field is quoted only where its text holds a
# delimiter.
SHOWN = [
    (0.1 + 0.2, 0, None, "0.3"),
    (-0.0, 0, None, "0"),
    (2 ** 40, 0, None, "1.09951E+12"),
    (1e-7, 0, None, "1E-07"),
    (1234.5, 4, None, '"1,234.50"'),
    (0.1, 10, None, "10.00%"),
    (45000, 14, None, "3/15/2023"),
    (-2, 0, '0.00;(0.00);"nil"', "(2.00)"),
    (True, 4, None, "TRUE"),
    ("0.30000000000000004", 4, None, '"0.30000000000000004"'),  # text stays itself
]


def shown_book(velto):
    book = velto.Workbook()
    for c, (value, number, custom, _) in enumerate(SHOWN):
        cell = sheet_of(book).get(0, c)
        if number or custom:
            style = cell.get_style()
            style.number = number
            if custom is not None:
                style.custom = custom
            cell.set_style(style)
        cell.put_value(value)
    return book


@pytest.mark.parametrize("fmt, separator", [("CSV", ","), ("TSV", "\t")])
def test_a_text_save_writes_a_number_as_its_cell_shows_it(velto, fmt, separator):
    book, out = shown_book(velto), io.BytesIO()
    book.save(out, getattr(velto.SaveFormat, fmt))
    assert out.getvalue().decode() == separator.join(field for *_, field in SHOWN) + "\r\n"
    grid = sheet_of(book)
    assert [grid.get(0, c).string_value for c in range(len(SHOWN))] == [f.strip('"') for *_, f in SHOWN]


def test_every_quoting_writes_what_the_cells_show(velto):
    book = shown_book(velto)
    for quoting, first, money in [("ALWAYS", '"0.3"', '"1,234.50"'), ("MINIMUM", "0.3", '"1,234.50"'),
                                  ("NEVER", "0.3", "1,234.50")]:
        saving = velto.TxtSaveOptions(velto.SaveFormat.CSV)
        saving.quote_type = getattr(velto.TxtValueQuoteType, quoting)
        out = io.BytesIO()
        book.save(out, saving)
        fields = out.getvalue().decode()
        assert fields.startswith(first + ",") and "," + money + "," in fields


def test_a_single_column_keeps_the_other_delimiter(velto):
    out = io.BytesIO()
    book_with(velto, [["a,b"], ["c,d"]]).save(out, velto.SaveFormat.TSV)
    again = sheet_of(velto.Workbook(io.BytesIO(out.getvalue())))
    assert [again.get(r, 0).value for r in range(2)] == ["a,b", "c,d"] and again.get(0, 1).value is None


def utf8_options(velto):
    options = velto.TxtLoadOptions()
    options.encoding = "utf-8"
    return options


# Every load reads UTF-8 alike, with or without options that name it.
LOADS = [lambda velto, data: velto.Workbook(io.BytesIO(data)),
         lambda velto, data: velto.Workbook(io.BytesIO(data), velto.TxtLoadOptions()),
         lambda velto, data: velto.Workbook(io.BytesIO(data), utf8_options(velto))]


@pytest.mark.parametrize("load", LOADS)
def test_a_byte_order_mark_is_dropped_only_at_the_start_of_the_file(velto, load):
    data = "\ufeffa,\ufeffb\r\n\ufeffc,d\r\n".encode()
    grid = sheet_of(load(velto, data))
    assert [grid.get(r, c).value for r in range(2) for c in range(2)] == ["a", "\ufeffb", "\ufeffc", "d"]


# ---- bytes that are not text -------------------------------------------------------------

@pytest.mark.parametrize("data, name", [
    (b"PK\x03\x04\x14\x00\x00\x00\x08\x00" + b"\x00" * 20, "XLSX"),
    (b"PK\x05\x06" + b"\x00" * 18, "XLSX"),
    (b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1" + b"\x00" * 24, "EXCEL_97_TO_2003"),
])
def test_a_binary_workbook_is_refused_by_stream_as_by_path(velto, tmp_path, data, name):
    message = r"System\.NotSupportedException.*Loading %s is not available in the stand-in" % name
    with pytest.raises(RuntimeError, match=message):
        velto.Workbook(io.BytesIO(data))
    path = tmp_path / "export.dat"
    path.write_bytes(data)
    with pytest.raises(RuntimeError, match=message):
        velto.Workbook(str(path))


@pytest.mark.parametrize("data, text", [
    (b"caf\xe9", "caf\ufffd"),                      # a Latin-1 byte
    (b"caf\xc3\xa9", "caf\u00e9"),
    (b"a\xffb\xfe", "a\ufffdb\ufffd"),              # bytes that never start a sequence
    (b"\xe2\x82x", "\ufffdx"),                      # a cut sequence is one replacement
    (b"x\xe2\x82", "x\ufffd"),                      # ... also at the end of the text
    (b"\xc0\xaf\xe0\x80\xaf", "\ufffd" * 5),        # overlong forms
    (b"\xed\xa0\x80", "\ufffd" * 3),                # a surrogate
    (b"\xf4\x90\x80\x80", "\ufffd" * 4),            # above U+10FFFF
    (b"\xf0\x9f\x98\x80\x80", "\U0001F600\ufffd"),  # a stray continuation byte
])
def test_text_that_is_not_utf8_becomes_replacement_characters(velto, data, text):
    for load in LOADS:
        grid = sheet_of(load(velto, data + b",end\r\n"))
        assert (grid.get("A1").value, grid.get("B1").value) == (text, "end")


# ---- links that name no file yet, and links that never end ---------------------------------

def test_a_save_through_a_dangling_link_creates_the_file_it_names(velto, tmp_path):
    (tmp_path / "sub").mkdir()
    first = tmp_path / "latest.csv"
    first.symlink_to("sub/middle.csv")           # relative: read beside the link
    (tmp_path / "sub" / "middle.csv").symlink_to(tmp_path / "sub" / "book.csv")
    book_with(velto, [["new", 1]]).save(str(first))
    assert first.is_symlink() and (tmp_path / "sub" / "middle.csv").is_symlink()
    assert (tmp_path / "sub" / "book.csv").read_bytes() == b"new,1\r\n"
    assert sorted(os.listdir(tmp_path / "sub")) == ["book.csv", "middle.csv"]


def test_a_save_through_a_link_loop_fails_and_keeps_the_links(velto, tmp_path):
    (tmp_path / "a.csv").symlink_to("b.csv")
    (tmp_path / "b.csv").symlink_to("a.csv")
    with pytest.raises(RuntimeError, match="System.IO.IOException.*Too many levels of symbolic links"):
        book_with(velto, [["new", 1]]).save(str(tmp_path / "a.csv"))
    assert (tmp_path / "a.csv").is_symlink() and (tmp_path / "b.csv").is_symlink()
    assert sorted(os.listdir(tmp_path)) == ["a.csv", "b.csv"]


# ---- lone surrogates in paths and texts --------------------------------------------------

@pytest.mark.parametrize("raw", [b"\xff.csv", b"caf\xe9 \x80\xfe.csv", "caf\u00e9".encode() + b".csv"])
def test_a_path_becomes_the_bytes_the_interpreter_gives_it(velto, tmp_path, raw):
    name = os.fsdecode(raw)
    book_with(velto, [["x", 1]]).save(str(tmp_path) + "/" + name)
    assert os.listdir(os.fsencode(tmp_path)) == [os.fsencode(name)] == [raw]
    assert sheet_of(velto.Workbook(str(tmp_path) + "/" + name)).get("A1").value == "x"


def test_a_path_with_a_surrogate_that_stands_for_no_byte_is_refused(velto, tmp_path):
    with pytest.raises(RuntimeError, match=r"System.ArgumentException.*U\+D800"):
        book_with(velto, [["x"]]).save(str(tmp_path) + "/\ud800.csv")
    assert os.listdir(tmp_path) == []


@pytest.mark.parametrize("text", ["x\ud800y", "\udcff", "\udfff\ud800", "a\U0001F600\udc80b"])
def test_cell_text_keeps_every_code_unit(velto, tmp_path, text):
    book = book_with(velto, [[text]])
    assert sheet_of(book).get("A1").value == text
    sheet_of(book).get("A2").put_value(sheet_of(book).get("A1").value)
    assert sheet_of(book).get("A2").value == text
    # Written as bytes, each lone surrogate becomes U+FFFD, as .NET's encoders write it.
    out = io.BytesIO()
    book.save(out, velto.SaveFormat.CSV)
    expected = text.encode("utf-8", "replace").replace(b"?", "\ufffd".encode())
    assert out.getvalue().split(b"\r\n")[0] == expected


# ---- a load nested in a stream's read ------------------------------------------------------

NESTED_LOAD = r'''
import io, sys, threading
import zorvex.velto as velto

class Nested(io.RawIOBase):
    def readable(self):
        return True
    def readinto(self, buffer):
        velto.Workbook(Nested())
        return 0

def attempt(out):
    try:
        velto.Workbook(Nested())
        out.append("loaded")
    except RecursionError:
        out.append("RecursionError")

outcome = []
attempt(outcome)
threading.stack_size(512 * 1024)
thread = threading.Thread(target=attempt, args=(outcome,))
thread.start()
thread.join()
print(outcome)
'''


def test_a_load_nested_without_end_stops_at_the_recursion_limit(run):
    done = run(NESTED_LOAD)
    assert done.returncode == 0, done
    assert done.lines == ["['RecursionError', 'RecursionError']"]


# ---- formulas with no value: the stand-in calculates none -------------------------------------
def _book_with_formula(velto, sheet=0):
    """A1 1 on Sheet1; C2 '=SUM(A1:A3)' with no value on the sheet at `sheet`."""
    book = velto.Workbook()
    book.worksheets.add()
    sheet_of(book).get("A1").put_value(1)
    book.worksheets[sheet].vevad.get("C2").formula = "=SUM(A1:A3)"
    return book


def _options(velto, **settings):
    options = velto.TxtSaveOptions()
    for name, value in settings.items():
        setattr(options, name, velto.CellArea.create_cell_area(*value) if name == "export_area" else value)
    return options


# How each road saves (target path, book); the sheet that holds the formula.
UNCALCULATED = {
    "a path, its extension": (lambda velto, path, book: book.save(str(path)), 0),
    "a path, TSV": (lambda velto, path, book: book.save(str(path), velto.SaveFormat.TSV), 0),
    "a path, options": (lambda velto, path, book: book.save(str(path), _options(velto)), 0),
    "every sheet": (lambda velto, path, book: book.save(str(path), _options(velto, export_all_sheets=True)), 1),
    "an export area": (lambda velto, path, book: book.save(str(path), _options(velto, export_area=(1, 1, 2, 2))), 0),
    "trimmed lines": (lambda velto, path, book: book.save(str(path), _options(velto, trim_tailing_blank_vevad=True)),
                      0),
}


@pytest.mark.parametrize("road", list(UNCALCULATED), ids=list(UNCALCULATED))
def test_a_save_that_would_write_a_formula_with_no_value_is_refused_and_writes_nothing(velto, tmp_path, road):
    save, sheet = UNCALCULATED[road]
    book = _book_with_formula(velto, sheet)
    target = tmp_path / "out.csv"
    target.write_bytes(b"old\r\n")
    message = (r"NotSupportedException\): Cell C2 of sheet 'Sheet%d' holds the formula =SUM\(A1:A3\) and no value: "
               r"the stand-in does not calculate formulas" % (sheet + 1))
    with pytest.raises(RuntimeError, match=message):
        save(velto, target, book)
    assert target.read_bytes() == b"old\r\n" and os.listdir(tmp_path) == ["out.csv"]
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=message):
        book.save(stream, velto.SaveFormat.CSV) if sheet == 0 else book.save(stream, _options(velto, export_all_sheets=True))
    assert stream.getvalue() == b""


def test_a_formula_given_its_value_saves_the_value_and_one_outside_what_is_saved_saves(velto, tmp_path):
    book = _book_with_formula(velto)
    book.save(str(tmp_path / "a.csv"), _options(velto, export_area=(0, 0, 1, 1)))  # C2 is not written
    assert (tmp_path / "a.csv").read_bytes() == b"1,\r\n,\r\n"
    other = _book_with_formula(velto, 1)
    other.save(str(tmp_path / "b.csv"))  # only the active sheet is written
    assert (tmp_path / "b.csv").read_bytes() == b"1\r\n"
    sheet_of(book).get("C2").set_formula("=SUM(A1:A3)", 1)
    stream = io.BytesIO()
    book.save(stream, velto.SaveFormat.CSV)
    assert stream.getvalue() == b"1,,\r\n,,1\r\n"


def test_a_conversion_that_keeps_formulas_is_refused_and_leaves_the_target(velto, tmp_path):
    source, target = tmp_path / "in.csv", tmp_path / "out.csv"
    source.write_bytes(b"1,=A1*2\r\n")
    target.write_bytes(b"old\r\n")
    load = velto.TxtLoadOptions()
    load.has_formula = True
    with pytest.raises(RuntimeError, match=r"Cell B1 of sheet 'in' holds the formula =A1\*2 and no value"):
        velto.utility.ConversionUtility.convert(str(source), load, str(target), velto.TxtSaveOptions())
    assert target.read_bytes() == b"old\r\n"
    velto.utility.ConversionUtility.convert(str(source), str(target))  # formulas read as text
    assert target.read_bytes() == b"1,=A1*2\r\n"
