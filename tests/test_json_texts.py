"""Texts through the JSON import: every escape JSON writes is read as the
character it stands for, halves of a pair included, a half alone kept as
the half a .NET string holds; the export of any text and Python's
json.dumps of any text, escaped to ASCII or not, import back alike; and a
text that is no JSON is refused with the place where it breaks, counted as
a .NET string counts its characters, with no cell changed. Numbers go both
ways as they were: the export and json.dumps of any doubles and whole
numbers import back bit for bit, and a number is refused only where no cell
holds it."""
import json
import math
import random
import re
import struct
import sys

import pytest

# Texts that each need JSON's escapes or go beyond ASCII: controls, the
# characters JSON must escape, letters of several scripts, characters beyond
# U+FFFF, and halves of a pair left alone (which a .NET string may hold).
TEXTS = [
    "tab\there", "line\nfeed", "carriage\rreturn", "\b\f", "\x01\x1f\x7f", "nul\x00inside",
    'say "so"', "back\\slash", "C:\\new\\u0041", "/slash/", "café", "Ωμέγα", "日本語", "😀 and 𝄞",
    "\ud800", "x\udfffy", "\udc00\ud800",
]


def units(text):
    """The text as the UTF-16 units a .NET string holds."""
    return text.encode("utf-16-le", "surrogatepass")


@pytest.fixture
def utility(velto):
    return velto.utility


def fresh_grid(velto):
    return velto.Workbook().worksheets[0].vevad


def imported(velto, utility, text, row=2, column=1):
    """The values an import of `text` writes, row by row, read from a fresh sheet."""
    grid = fresh_grid(velto)
    written = utility.JsonUtility.import_data(text, grid, row, column, None)
    rows, columns = list(written) if written is not None else (0, 0)
    return [[grid.get(row + r, column + c).value for c in range(columns)] for r in range(rows)]


# ---- round trips -----------------------------------------------------------------------
@pytest.mark.parametrize("header_row, indent", [(False, None), (True, None), (False, "  ")],
                         ids=["rows of values", "objects under a header row", "indented"])
def test_the_export_of_any_text_imports_back_alike(velto, utility, header_row, indent):
    # The texts across two rows, above a row of numbers: with a header row
    # the first row is the objects' keys, which come back as the title row.
    grid = fresh_grid(velto)
    written = [TEXTS, TEXTS, list(range(len(TEXTS)))]
    for r, row in enumerate(written):
        for c, value in enumerate(row):
            grid.get(r, c).put_value(value)
    options = utility.ExportRangeToJsonOptions()
    options.has_header_row = header_row
    if indent:
        options.indent = indent
    exported = utility.JsonUtility.export_range_to_json(grid.create_range(0, 0, 3, len(TEXTS)), options)
    back = imported(velto, utility, exported)
    assert [[units(t) for t in row] for row in back[:2]] == [[units(t) for t in TEXTS]] * 2 and back[2] == written[2]


@pytest.mark.parametrize("ensure_ascii", [True, False], ids=["escaped to ASCII", "as written"])
def test_python_json_of_any_text_imports_back_alike(velto, utility, ensure_ascii):
    back = imported(velto, utility, json.dumps([TEXTS], ensure_ascii=ensure_ascii))
    assert [units(t) for t in back[0]] == [units(t) for t in TEXTS]
    # The same texts as an object's keys become the title row, each once.
    keyed = json.dumps([{t: k for k, t in enumerate(TEXTS)}], ensure_ascii=ensure_ascii)
    titles, values = imported(velto, utility, keyed)
    assert [units(t) for t in titles] == [units(t) for t in TEXTS] and values == list(range(len(TEXTS)))


# Each escape as it reads, in a text of its own and as an object's key; an
# escaped and an unescaped key of one text name one column.
@pytest.mark.parametrize("escaped, meant", [
    (r"\u0009", "\t"), (r"\u00e9", "é"), (r"\u00E9", "é"), (r"\ud83d\ude00", "😀"), (r"\uD834\uDD1E", "𝄞"),
    (r"\/", "/"), (r"\b\f\n\r\t", "\b\f\n\r\t"), (r"\"\\", '"\\'), (r"\u0000", "\x00"), (r"\\u00e9", "\\u00e9"),
    (r"\ud800", "\ud800"), (r"\udc00", "\udc00"), (r"\ud800\u0041", "\ud800A"), (r"\ude00\ud83d", "\ude00\ud83d"),
    (r"\ud83d\ud83d\ude00", "\ud83d😀"),
], ids=["tab", "e acute", "upper hex", "pair", "pair in upper case", "solidus", "short escapes", "quote and backslash",
        "nul", "escaped backslash before u", "high half alone", "low half alone", "high half before a letter",
        "halves the wrong way round", "high half before a pair"])
def test_an_escape_reads_as_the_text_it_stands_for(velto, utility, escaped, meant):
    assert [units(v) for v in imported(velto, utility, '[["%s"]]' % escaped)[0]] == [units(meant)]
    written = json.dumps(meant, ensure_ascii=False)[1:-1]  # unescaped but for quotes, backslashes and controls
    title, first, second = imported(velto, utility, '[{"%s": 1}, {"%s": 2}]' % (escaped, written))
    assert [units(t) for t in title] == [units(meant)] and (first, second) == ([1], [2])


def test_a_half_escaped_beside_its_other_half_unescaped_is_their_character(velto, utility):
    # .NET reads the two units as one character, whichever of them was escaped.
    for text in ('[["\\ud83d\ude00"]]', '[["\ud83d\\ude00"]]'):
        assert imported(velto, utility, text) == [["😀"]]


# ---- broken texts ----------------------------------------------------------------------
FORMAT = "FormatException"
TOO_DEEP = "ArgumentException"
DEEP_TAIL = ", at position %d. (Parameter 'json')"

# Each text with its refusal; "é" is one character and "😀" two, as .NET
# counts them, so a place counted in bytes or in code points shows.
BROKEN = {
    "empty": ("", FORMAT, "The JSON text ends before a value at position 0."),
    "only spaces": ("  \n", FORMAT, "The JSON text ends before a value at position 3."),
    "truncated in a row": ("[[1, 2], [3", FORMAT, "The JSON text has no ']' at position 11."),
    "truncated after a comma": ("[[1,", FORMAT, "The JSON text ends before a value at position 4."),
    "truncated in a text": ('[["é😀', FORMAT, "The JSON text has no '\"' at position 6."),
    "truncated in an object": ('[{"a": 1', FORMAT, "The JSON text has no '}' at position 8."),
    "a lone opening bracket": ("[", FORMAT, "The JSON text ends before a value at position 1."),
    "a lone closing bracket": ("]", FORMAT, "The JSON text has no value at position 0."),
    "a closing bracket too many": ("[[1]]]", FORMAT, "The JSON text goes on after its value at position 5."),
    "a second value": ("[1] [2]", FORMAT, "The JSON text goes on after its value at position 4."),
    "trailing comma in a row": ("[[1, 2,]]", FORMAT, "The JSON text has no value at position 7."),
    "trailing comma in the rows": ("[[1],]", FORMAT, "The JSON text has no value at position 5."),
    "trailing comma in an object": ('[{"a": 1,}]', FORMAT, "The JSON text has no '\"' at position 9."),
    "a key without its colon": ('[{"a" 1}]', FORMAT, "The JSON text has no ':' at position 6."),
    "a key that is no text": ("[{a: 1}]", FORMAT, "The JSON text has no '\"' at position 2."),
    "two values without a comma": ("[[1 2]]", FORMAT, "The JSON text has no ']' at position 4."),
    "bad escape": ('[["a\\qb"]]', FORMAT, "The JSON text has the escape '\\q' at position 4, which JSON does not read."),
    "bad escape after letters beyond ASCII": ('[["é😀\\x"]]', FORMAT,
                                              "The JSON text has the escape '\\x' at position 6, which JSON does not read."),
    "bad hexadecimal": ('[["\\u12G4"]]', FORMAT,
                        "The JSON text has the escape '\\u12G4' at position 3, which JSON does not read."),
    "short escape at the end": ('[["\\u12', FORMAT,
                                "The JSON text has the escape '\\u12' at position 3, which JSON does not read."),
    "bad escape after a half alone": ('[["\\ud800", "\\q"]]', FORMAT,
                                      "The JSON text has the escape '\\q' at position 13, which JSON does not read."),
    "an unescaped tab": ('[["a\tb"]]', FORMAT, "The JSON text has the control character U+0009 at position 4, "
                                              "which JSON writes only as an escape."),
    "an unescaped nul in a text": ('[["a\x00"]]', FORMAT, "The JSON text has the control character U+0000 at "
                                                          "position 4, which JSON writes only as an escape."),
    "a nul after the value": ("[[1]]\x00", FORMAT, "The JSON text has the control character U+0000 at position 5, "
                                                   "which JSON writes only as an escape."),
    "bad number after letters beyond ASCII": ('[["é😀", 00012]]', FORMAT,
                                              "The JSON text has '00012' at position 9, which is no JSON value."),
    "a word run on": ("[[truex]]", FORMAT, "The JSON text has 'truex' at position 2, which is no JSON value."),
    "a number run on": ('[{"a": 1x}]', FORMAT, "The JSON text has '1x' at position 7, which is no JSON value."),
    "a cut word": ("[[1, tr", FORMAT, "The JSON text has 'tr' at position 5, which is no JSON value."),
    "nested past the limit": ("[" * 65, TOO_DEEP, "The JSON text nests arrays and objects deeper than its nesting "
                                                  "limit of 64 levels" + DEEP_TAIL % 64),
    "nested past the limit after letters beyond ASCII": ('["é😀",' + "[" * 64, TOO_DEEP,
                                                         "The JSON text nests arrays and objects deeper than its "
                                                         "nesting limit of 64 levels" + DEEP_TAIL % 70),
}


@pytest.mark.parametrize("text, kind, message", list(BROKEN.values()), ids=list(BROKEN))
def test_a_broken_text_is_refused_at_its_place_and_writes_nothing(velto, utility, text, kind, message):
    grid = fresh_grid(velto)
    for r in range(3):
        grid.get(r, 0).put_value("kept %d" % r)
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System\.%s\): %s$" % (kind, re.escape(message))):
        utility.JsonUtility.import_data(text, grid, 0, 0, None)
    assert [grid.get(r, 0).value for r in range(3)] == ["kept 0", "kept 1", "kept 2"]
    assert (grid.max_data_row, grid.max_data_column) == (2, 0)


# ---- numbers ---------------------------------------------------------------------------
LARGEST = sys.float_info.max
SMALLEST = 5e-324  # the least subnormal


def bits(value):
    """The value as it reads back, a double by its bits, so that -0.0 and 0.0 differ."""
    return ("float", struct.pack("<d", value)) if type(value) is float else (type(value).__name__, value)


def double_of(bits):
    return struct.unpack("<d", bits.to_bytes(8, "little"))[0]


def seeded_numbers(seed, count=600):
    """Doubles of random bits (no NaN or infinity), random subnormals and
    whole doubles past 2^53, with the edges among them; then whole numbers
    a cell holds as such, past 32 bits and 2^53 among them."""
    draw = random.Random(seed)
    doubles = [LARGEST, -LARGEST, SMALLEST, -SMALLEST, sys.float_info.min, sys.float_info.min - SMALLEST, -0.0, 0.0,
               0.1 + 0.2, 1 / 3, 2.0 ** 53 + 2, -(2.0 ** 60), 2.0 ** 63, 2.0 ** 64, 1e22, 123456789012345680.0, 5.0]
    doubles += [double_of(draw.getrandbits(1) << 63 | draw.getrandbits(52)) for _ in range(40)]
    doubles += [float(draw.randrange(2 ** 53, 2 ** 70)) * draw.choice((1, -1)) for _ in range(40)]
    while len(doubles) < count:
        value = double_of(draw.getrandbits(64))
        if math.isfinite(value):
            doubles.append(value)
    wholes = [0, -1, 2 ** 31 - 1, 2 ** 31, -2 ** 31 - 1, 2 ** 53 + 1, -(2 ** 53 + 1), 2 ** 63 - 1, -2 ** 63]
    return doubles + wholes + [draw.randrange(-2 ** 63, 2 ** 63) for _ in range(40)]


@pytest.mark.parametrize("seed", [1, 2, 3])
@pytest.mark.parametrize("indent", [None, "  "], ids=["compact", "indented"])
def test_the_export_of_any_numbers_imports_back_bit_for_bit(velto, utility, seed, indent):
    numbers = seeded_numbers(seed)
    width = 25
    grid = fresh_grid(velto)
    for at, value in enumerate(numbers):
        grid.get(at // width, at % width).put_value(value)
    options = utility.ExportRangeToJsonOptions()
    if indent:
        options.indent = indent
    area = grid.create_range(0, 0, -(-len(numbers) // width), width)
    exported = utility.JsonUtility.export_range_to_json(area, options)
    back = [v for row in imported(velto, utility, exported) for v in row][:len(numbers)]
    assert [bits(v) for v in back] == [bits(v) for v in numbers]
    # The text is JSON as any reader takes it: Python's reads the same numbers.
    assert [bits(v) for row in json.loads(exported) for v in row] == [bits(v) for v in numbers]


@pytest.mark.parametrize("seed", [4, 5, 6])
def test_python_json_of_any_numbers_imports_back_bit_for_bit(velto, utility, seed):
    numbers = seeded_numbers(seed)
    back = imported(velto, utility, json.dumps([numbers]))[0]
    assert [bits(v) for v in back] == [bits(v) for v in numbers]


@pytest.mark.parametrize("value, text", [
    (0.1 + 0.2, "0.30000000000000004"), (1 / 3, "0.3333333333333333"), (LARGEST, "1.7976931348623157e+308"),
    (SMALLEST, "5e-324"), (-0.0, "-0.0"), (5.0, "5.0"), (1e22, "1e+22"), (2 ** 53 + 1, "9007199254740993"),
    (-2 ** 63, "-9223372036854775808"),
], ids=["sum of tenths", "third", "largest", "least subnormal", "negative zero", "whole double", "double past 2^53",
        "integer past 2^53", "least integer"])
def test_a_number_exports_as_the_shortest_text_that_reads_back_to_it(velto, utility, value, text):
    grid = fresh_grid(velto)
    grid.get(0, 0).put_value(value)
    assert utility.JsonUtility.export_range_to_json(grid.create_range(0, 0, 1, 1), None) == "[[%s]]" % text


@pytest.mark.parametrize("value, word", [(math.nan, "NaN"), (math.inf, "Infinity"), (-math.inf, "-Infinity")])
def test_a_number_json_has_no_text_for_is_refused_unless_exported_as_text(velto, utility, value, word):
    grid = fresh_grid(velto)
    grid.get(0, 0).put_value(1.5)
    grid.get(1, 1).put_value(value)
    area = grid.create_range(0, 0, 2, 2)
    message = "JSON has no number for %s, which cell B2 holds; export the range as text to write what its cells show." % word
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System\.ArgumentException\): %s$" % re.escape(message)):
        utility.JsonUtility.export_range_to_json(area, None)
    options = utility.ExportRangeToJsonOptions()
    options.export_as_string = True
    assert json.loads(utility.JsonUtility.export_range_to_json(area, options))[1] == [None, word]


# Each text with what it reads as: a whole number within 64 bits as that
# number, past them as a double only where the double is that number; a
# fraction or an exponent as the double nearest it, zero with its sign where
# it is too small, whatever its exponent or digits. The reader's own doubles
# miss the nearest one in the last place for some of these.
@pytest.mark.parametrize("text, value", [
    ("9007199254740993", 2 ** 53 + 1), ("-9007199254740993", -(2 ** 53 + 1)), ("2147483647", 2 ** 31 - 1),
    ("2147483648", 2 ** 31), ("-2147483648", -2 ** 31), ("-2147483649", -2 ** 31 - 1),
    ("9223372036854775807", 2 ** 63 - 1), ("-9223372036854775808", -2 ** 63),
    ("-0", 0), ("9223372036854775808", 2.0 ** 63), ("18446744073709551616", 2.0 ** 64),
    ("1" + "0" * 22, 1e22), ("-0.0", -0.0), ("0.0", 0.0), ("5.0", 5.0), ("1e2", 100.0), ("0e309", 0.0),
    ("-0E400", -0.0), ("0.0e187", 0.0), ("1e-400", 0.0), ("-1e-400", -0.0), ("4.9e-324", SMALLEST),
    ("2.2250738585072011e-308", 2.225073858507201e-308), ("1.7976931348623157e308", LARGEST),
    ("1" + "0" * 400 + "e-398", 100.0), ("0." + "0" * 400 + "1e401", 1.0), ("10e29", 1e30), ("95258e28", 9.5258e32),
    ("72545520266e-23", 7.2545520266e-13), ("0.1", 0.1), ("3.0000000000000004", 3.0000000000000004),
], ids=lambda v: ("%d-unit number" % len(v) if len(v) > 40 else v) if isinstance(v, str) else None)
def test_a_number_reads_as_the_value_its_text_writes(velto, utility, text, value):
    assert [bits(v) for v in imported(velto, utility, "[[%s, %s]]" % (text, text))[0]] == [bits(value)] * 2
    # As an object's value, the number reads alike.
    assert bits(imported(velto, utility, '[{"n": %s}]' % text)[1][0]) == bits(value)


BEYOND = "which is a number beyond what a cell holds."
ROUNDED = "which is a whole number past 64 bits that a cell holds only rounded."


@pytest.mark.parametrize("text, message", [
    ("[[1e309]]", "'1e309' at position 2, " + BEYOND),
    ("[[-1.8e308]]", "'-1.8e308' at position 2, " + BEYOND),
    ("[[1, " + "9" * 309 + "]]", "'" + "9" * 32 + "' at position 5, " + BEYOND),
    ("[[18446744073709551615]]", "'18446744073709551615' at position 2, " + ROUNDED),
    ("[[-9223372036854775809]]", "'-9223372036854775809' at position 2, " + ROUNDED),
    ("[[123456789012345678901234567890]]", "'123456789012345678901234567890' at position 2, " + ROUNDED),
    # Past a number read again from its text, the places are the text's.
    ('[["é😀", 0e309, 1e309]]', "'1e309' at position 16, " + BEYOND),
    ('[["\\ud800", 0e309, 1e309]]', "'1e309' at position 19, " + BEYOND),
    ('[["é😀", 0e309, 00012]]', "'00012' at position 16, which is no JSON value."),
    ("[[0e309, 1e5x]]", "'1e5x' at position 9, which is no JSON value."),
    ("[[0e309, 5.]]", "'5.' at position 9, which is no JSON value."),
    ("[[0e309, 1e+]]", "'1e+' at position 9, which is no JSON value."),
], ids=["past the largest", "past the least", "309 digits", "past 64 bits", "past the least integer",
        "30 digits", "after a number read again", "after a half alone and a number read again",
        "no number after one read again", "run on after one read again", "no fraction after one read again",
        "no exponent after one read again"])
def test_a_number_no_cell_holds_is_refused_at_its_place_and_writes_nothing(velto, utility, text, message):
    grid = fresh_grid(velto)
    grid.get(0, 0).put_value("kept")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System\.FormatException\): The JSON text has %s$"
                       % re.escape(message)):
        utility.JsonUtility.import_data(text, grid, 0, 0, None)
    assert grid.get(0, 0).value == "kept" and (grid.max_data_row, grid.max_data_column) == (0, 0)
