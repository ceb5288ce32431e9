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
