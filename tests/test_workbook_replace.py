"""Workbook.replace: which of the nine overloads an argument set selects,
the refusal that lists every overload's error, and the text replacement
that the engine answers over every sheet."""
import pytest

from support.refused import through_refusal

LIST = "variant(2,<python object>)"
SEQUENCE = "variant(3,<python object>)"


@pytest.mark.parametrize("call, entry, shown", [
    (lambda v, b: b.replace("x", "y"), "call_000_Replace", ["'x'", "'y'"]),
    (lambda v, b: b.replace("x", None), "call_000_Replace", ["'x'", "None"]),
    (lambda v, b: b.replace(place_holder="x", new_value="y"), "call_000_Replace", ["'x'", "'y'"]),
    (lambda v, b: b.replace("x", 3), "call_001_Replace", ["'x'", "3"]),
    (lambda v, b: b.replace(None, 3), "call_001_Replace", ["None", "3"]),
    (lambda v, b: b.replace("x", 2.5), "call_002_Replace", ["'x'", "2.5"]),
    (lambda v, b: b.replace("x", [1, 2], True), "call_003_Replace", ["'x'", LIST, "True"]),
    (lambda v, b: b.replace("x", "ab", False), "call_003_Replace", ["'x'", SEQUENCE, "False"]),
    (lambda v, b: b.replace("x", None, True), "call_003_Replace", ["'x'", "variant(0,null)", "True"]),
    (lambda v, b: b.replace(True, 1), "call_006_Replace", ["True", "variant(6,<python object>)"]),
    (lambda v, b: b.replace(False, [1]), "call_006_Replace", ["False", "variant(15,<python object>)"]),
    (lambda v, b: b.replace(1, "y"), "call_007_Replace", ["1", SEQUENCE]),
    (lambda v, b: b.replace(v.FileFormatType.CSV, "y"), "call_007_Replace", ["1", SEQUENCE]),
    (lambda v, b: b.replace(int_value=2, new_value=2.5), "call_007_Replace", ["2", "variant(7,<python object>)"]),
    (lambda v, b: b.replace("x", "y", None), "call_008_Replace", ["'x'", "'y'", "null"]),
], ids=["str", "null new value", "by keyword", "int", "null place holder, int", "float", "list as str[]",
        "str as str[]", "null array", "bool", "bool, list object", "int key", "int enumeration", "int by keyword",
        "options"])
def test_arguments_select_one_overload(velto, book, calls, call, entry, shown):
    # Forms the engine answers give the count of replacements; the others
    # are refused once the call reached .NET with its arguments.
    result = through_refusal(call, velto, book)
    assert result is None or type(result) is int
    assert calls.of("Workbook") == [(entry, shown)]


EVERY_FORM = ["can't build String from '%s'", "integer argument expected, got '%s'",
              "numeric argument expected, got '%s'", "can't build Array value from '%s'",
              "can't build Array value from '%s'", "can't build Array value from '%s'"]


@pytest.mark.parametrize("call, texts", [
    # A bool new value is neither text, number nor sequence.
    (lambda b: b.replace("x", True),
     [t % "bool" for t in EVERY_FORM] + ["can't build bool from 'str'", "integer argument expected, got 'str'",
                                         "can't build String from 'bool'"]),
    (lambda b: b.replace(1.5, "y"),
     ["can't build String from 'float'"] * 6 + ["can't build bool from 'float'",
                                                "integer argument expected, got 'float'",
                                                "can't build String from 'float'"]),
], ids=["bool new value", "float key"])
def test_no_overload_fits(book, calls, call, texts):
    with pytest.raises(TypeError) as raised:
        call(book)
    assert raised.value.args == (texts,)
    assert calls.of("Workbook") == []


def test_no_arguments_fit_none_of_the_nine(book, calls):
    with pytest.raises(TypeError) as raised:
        book.replace()
    (texts,) = raised.value.args
    assert len(texts) == 9 and all(type(t) is str for t in texts)
    assert calls.of("Workbook") == []


@pytest.fixture
def filled(book):
    """Text in two sheets, a number and a formula-free cell that must not change."""
    sheets = book.worksheets
    sheets.add()
    first, second = sheets.get(0).vevad, sheets.get(1).vevad
    first.get(0, 0).value = "a-x-x"
    first.get(1, 0).value = 12
    first.get(2, 0).value = "none here"
    second.get(5, 5).value = "x"
    return book, first, second


@pytest.mark.parametrize("call, changed, texts", [
    (lambda b: b.replace("x", "yz"), 2, ["a-yz-yz", "none here", "yz"]),
    (lambda b: b.replace("x", None), 2, ["a--", "none here", ""]),
    (lambda b: b.replace("x", "x"), 2, ["a-x-x", "none here", "x"]),
    (lambda b: b.replace("absent", "y"), 0, ["a-x-x", "none here", "x"]),
    (lambda b: b.replace("x", "y", None), 2, ["a-y-y", "none here", "y"]),
], ids=["every sheet", "removed", "same text", "nothing found", "with options"])
def test_text_is_replaced_in_every_sheet(filled, call, changed, texts):
    book, first, second = filled
    assert call(book) == changed
    assert [first.get(0, 0).value, first.get(2, 0).value, second.get(5, 5).value] == texts
    assert first.get(1, 0).value == 12


@pytest.mark.parametrize("place_holder, message", [
    (None, "Proxy error(System.ArgumentNullException): Value cannot be null. (Parameter 'placeHolder')"),
    ("", "Proxy error(System.ArgumentException): The text to replace is empty"),
], ids=["null", "empty"])
def test_refused_place_holders_change_nothing(filled, place_holder, message):
    book, first, _ = filled
    with pytest.raises(RuntimeError) as raised:
        book.replace(place_holder, "y")
    assert str(raised.value) == message
    assert first.get(0, 0).value == "a-x-x"


@pytest.fixture
def place_holders(book):
    grid = book.worksheets[0].vevad
    for row, text in enumerate(["{x}", "{X}", "Total: {x}", "a1b22"]):
        grid.get(row, 0).put_value(text)
    return book, grid


# A new ReplaceOptions matches without regard to case, inside a cell's text.
@pytest.mark.parametrize("settings, key, new, changed, texts", [
    ({}, "{x}", "new", 3, ["new", "new", "Total: new", "a1b22"]),
    ({"case_sensitive": True}, "{x}", "new", 2, ["new", "{X}", "Total: new", "a1b22"]),
    ({"match_entire_cell_contents": True}, "{x}", "new", 2, ["new", "new", "Total: {x}", "a1b22"]),
    ({"match_entire_cell_contents": True, "case_sensitive": True}, "{x}", "new", 1,
     ["new", "{X}", "Total: {x}", "a1b22"]),
    ({"regex_key": True}, r"\d+", "#", 1, ["{x}", "{X}", "Total: {x}", "a#b#"]),
    ({"regex_key": True}, r"\{(x)\}", "<$1>", 3, ["<x>", "<X>", "Total: <x>", "a1b22"]),
    ({"regex_key": True, "case_sensitive": True}, r"\{x\}", "y", 2, ["y", "{X}", "Total: y", "a1b22"]),
    ({"regex_key": True, "match_entire_cell_contents": True}, r"[a-z]\d+", "w", 0,
     ["{x}", "{X}", "Total: {x}", "a1b22"]),
    ({"regex_key": True, "match_entire_cell_contents": True}, r"(\w\d+)+", "w", 1,
     ["{x}", "{X}", "Total: {x}", "w"]),
], ids=["defaults", "case", "whole cell", "whole cell with case", "regex", "regex groups", "regex with case",
        "regex not the whole cell", "regex whole cell"])
def test_replace_options_steer_what_matches(velto, place_holders, settings, key, new, changed, texts):
    book, grid = place_holders
    options = velto.ReplaceOptions()
    for name, value in settings.items():
        setattr(options, name, value)
    assert book.replace(key, new, options) == changed
    assert [grid.get(row, 0).value for row in range(4)] == texts


@pytest.mark.parametrize("key, settings, message", [
    ("{x}", {"font_settings": []}, r"NotSupportedException\): The stand-in's Workbook\.Replace does not do "
                                    r"ReplaceOptions\.FontSettings away from its default\.$"),
    ("(", {"regex_key": True}, r"ArgumentException\): '\(' is not a regular expression"),
], ids=["font settings", "bad expression"])
def test_replace_options_it_cannot_follow_change_nothing(velto, place_holders, key, settings, message):
    book, grid = place_holders
    options = velto.ReplaceOptions()
    for name, value in settings.items():
        setattr(options, name, value)
    with pytest.raises(RuntimeError, match=message):
        book.replace(key, "new", options)
    assert [grid.get(row, 0).value for row in range(4)] == ["{x}", "{X}", "Total: {x}", "a1b22"]


# ---- one key, two roads ----------------------------------------------------------------------
# A key without a pattern's meaning finds the same UTF-16 units as a plain
# key and as a pattern, and without regard to case both fold every letter
# by each code point's simple uppercase mapping: "ǆ" finds its title and
# upper case, "ſ" is an "s", "ß" stays "ß" (never "ẞ" nor "SS"), a pair
# folds as its character and a lone half of a pair finds that half.
SCRIPTS = ["caf\u00e9 CAF\u00c9", "\u0395\u03bb\u03bb\u03ac\u03b4\u03b1 \u0395\u039b\u039b\u0386\u0394\u0391",
           "\u043c\u043e\u0441\u043a\u0432\u0430 \u041c\u041e\u0421\u041a\u0412\u0410", "\u01c6 \u01c5 \u01c4",
           "\u00df \u1e9e ss", "\u017f s S", "\U00010428 \U00010400", "\U0001F600 \U0001F601", "a.b (1+1)"]

# (key, case_sensitive, {cell: its text after the key is replaced by "#"})
FOUND_ALIKE = [
    ("\u00e9", True, {0: "caf# CAF\u00c9"}),
    ("\u00e9", False, {0: "caf# CAF#"}),
    ("\u03b4\u03b1", False, {1: "\u0395\u03bb\u03bb\u03ac# \u0395\u039b\u039b\u0386#"}),
    ("\u03ac", True, {1: "\u0395\u03bb\u03bb#\u03b4\u03b1 \u0395\u039b\u039b\u0386\u0394\u0391"}),
    ("\u043c\u043e\u0441\u043a\u0432\u0430", False, {2: "# #"}),
    ("\u043c\u043e\u0441\u043a\u0432\u0430", True, {2: "# \u041c\u041e\u0421\u041a\u0412\u0410"}),
    ("\u01c6", False, {3: "# # #"}),
    ("\u01c6", True, {3: "# \u01c5 \u01c4"}),
    ("\u00df", False, {4: "# \u1e9e ss"}),
    ("s", False, {4: "\u00df \u1e9e ##", 5: "# # #"}),
    ("S", True, {5: "\u017f s #"}),
    ("\U00010400", False, {6: "# #"}),
    ("\U00010400", True, {6: "\U00010428 #"}),
    ("\ud83d", True, {7: "#\ude00 #\ude01"}),
    ("\ud83d", False, {7: "#\ude00 #\ude01"}),
    ("\ude00", True, {7: "\ud83d# \U0001F601"}),
    (".", False, {8: "a#b (1+1)"}),
    ("(1+1)", True, {8: "a.b #"}),
]


def as_pattern(key):
    """The key as a pattern of its own characters."""
    return "".join("\\" + c if c in "\\^$.|?*+()[]{}" else c for c in key)


def replace_key(velto, book, road, key, new, case_sensitive, whole_cell=False):
    options = velto.ReplaceOptions()
    options.case_sensitive = case_sensitive
    options.match_entire_cell_contents = whole_cell
    options.regex_key = road == "pattern"
    return book.replace(as_pattern(key) if road == "pattern" else key, new, options)


def column_of(book, texts):
    grid = book.worksheets[0].vevad
    for row, text in enumerate(texts):
        grid.get(row, 0).put_value(text)
    return lambda: [grid.get(row, 0).value for row in range(len(texts))]


@pytest.mark.parametrize("road", ["plain", "pattern"])
@pytest.mark.parametrize("key, case_sensitive, changed", FOUND_ALIKE)
def test_a_key_finds_the_same_units_as_a_plain_key_and_as_a_pattern(velto, book, road, key, case_sensitive, changed):
    texts = column_of(book, SCRIPTS)
    assert replace_key(velto, book, road, key, "#", case_sensitive) == len(changed)
    # As escapes: a lone half in a failure's report would end the test worker.
    assert ascii(texts()) == ascii([changed.get(row, text) for row, text in enumerate(SCRIPTS)])


# (cell, key, case_sensitive, whether the cell is the key)
WHOLE_CELLS = [
    ("CAF\u00c9", "caf\u00e9", False, True),
    ("CAF\u00c9", "caf\u00e9", True, False),
    ("\u01c5", "\u01c6", False, True),
    ("STRASSE", "stra\u00dfe", False, False),
    ("\U00010428", "\U00010400", False, True),
    ("\U0001F600", "\ud83d", False, False),   # one half is not the whole cell
    ("\ud83d", "\ud83d", True, True),
    ("caf\u00e9 ", "caf\u00e9", False, False),
]


@pytest.mark.parametrize("road", ["plain", "pattern"])
@pytest.mark.parametrize("text, key, case_sensitive, whole", WHOLE_CELLS)
def test_a_whole_cell_is_the_key_in_the_same_fold(velto, book, road, text, key, case_sensitive, whole):
    texts = column_of(book, [text, "x" + text])
    assert replace_key(velto, book, road, key, "#", case_sensitive, whole_cell=True) == int(whole)
    assert ascii(texts()) == ascii(["#" if whole else text, "x" + text])


@pytest.mark.parametrize("road", ["plain", "pattern"])
def test_halves_a_replace_brings_together_are_one_character(velto, book, road):
    texts = column_of(book, ["\ud83dx\ude00", "\ud83dxx"])
    assert replace_key(velto, book, road, "x", "", True) == 2
    assert ascii(texts()) == ascii(["\U0001F600", "\ud83d"])


# ---- the length of a new text --------------------------------------------------------------
# A cell's new text is held to 32,767 UTF-16 units while it is built, on
# both roads: a replace past it is refused naming the whole length, with no
# cell of any sheet changed, and one at it is taken.
LONGEST = 32767

# (the second sheet's cell, plain key or pattern, whole cell, replacement of "b", the new text's units)
NEW_LENGTHS = [
    ("b" * 181, "pattern", False, "$_", 181 * 181),
    ("b" * 200, "pattern", False, "$_", 200 * 200),
    ("ab", "plain", False, "\U0001F600" * 16383, LONGEST),
    ("ab", "plain", False, "\U0001F600" * 16383 + "c", LONGEST + 1),
    ("b" * 200, "plain", False, "b" * 200, 200 * 200),
    ("bb", "plain", False, "\u00e9" * LONGEST, 2 * LONGEST),  # two bytes each, one unit
    ("b", "plain", True, "\u00e9" * LONGEST, LONGEST),
    ("b", "plain", True, "\u00e9" * (LONGEST + 1), LONGEST + 1),
]


@pytest.mark.parametrize("text, road, whole_cell, new, units", NEW_LENGTHS)
def test_a_new_text_past_the_cell_limit_is_refused_and_changes_no_cell(velto, book, road, text, whole_cell, new, units):
    first = book.worksheets[0].vevad
    first.get(0, 0).put_value("b")
    second = book.worksheets[book.worksheets.add()].vevad
    second.get(0, 0).put_value(text)
    replace = lambda: replace_key(velto, book, road, "b", new, True, whole_cell)
    if units <= LONGEST:
        assert replace() == 2
        assert len(second.get(0, 0).value.encode("utf-16-le")) == 2 * units
        return
    with pytest.raises(RuntimeError, match=r"VevadException\): Cell A1 holds at most 32767 characters; the text has "
                                           r"%d\.$" % units):
        replace()
    assert (first.get(0, 0).value, second.get(0, 0).value) == ("b", text)


@pytest.mark.parametrize("road, new", [("pattern", "$_"), ("plain", "b" * 300)])
def test_with_the_check_off_a_replace_keeps_its_new_text_whole(velto, book, road, new):
    book.settings.check_excel_restriction = False
    texts = column_of(book, ["b" * 300])
    assert replace_key(velto, book, road, "b", new, True) == 1
    assert texts() == ["b" * 90000]


# A plain key longer than a cell holds finds none, uncopied; with the check
# off a cell holds any length, and a key as long as one finds it. Pairs
# count two units each, as a cell's length does.
@pytest.mark.parametrize("checked, text", [(True, "b" * LONGEST), (True, "\U0001F600" * (LONGEST // 2) + "b"),
                                           (False, "b" * (LONGEST + 1))], ids=["at the cap", "pairs at the cap",
                                                                               "past it, unchecked"])
@pytest.mark.parametrize("whole_cell", [False, True])
def test_a_plain_key_as_long_as_a_cell_holds_finds_it(velto, book, checked, text, whole_cell):
    book.settings.check_excel_restriction = checked
    texts = column_of(book, [text])
    assert replace_key(velto, book, "plain", text, "#", True, whole_cell) == 1
    assert texts() == ["#"]
