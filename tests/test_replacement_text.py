"""The new text of a regular-expression replace, read as .NET reads a
replacement: a `$` naming a group of the pattern takes its text, one that
names none stays as written, a named group is there by its name, and the whole match, the text around it and
the whole input are there by their tokens; the pattern matches the text's
UTF-16 units, as .NET's does."""
import pytest

from support.patterns import replace_by_pattern, replaced_cell

ONE_GROUP, TEN_GROUPS = r"(\d+)", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)"

# (pattern, replacement, cell text, the text after the replace)
REPLACED = [
    # groups by number, and numbers that name no group
    (r"\d+", "$1", "ab12cd", "ab$1cd"),
    (ONE_GROUP, "<$2>", "ab12cd", "ab<$2>cd"),
    (ONE_GROUP, "<$1>", "ab12cd", "ab<12>cd"),
    (r"(\d)(\d)", "$2$1", "ab12cd", "ab21cd"),
    (ONE_GROUP, "$01", "ab12cd", "ab12cd"),
    (ONE_GROUP, "$10", "ab12cd", "ab$10cd"),       # a number is read whole
    (TEN_GROUPS, "$10$1", "abcdefghij", "ja"),
    (TEN_GROUPS, "$11", "abcdefghij", "$11"),
    (r"(x)?(\d+)", "[$1]", "ab12cd", "ab[]cd"),     # a group that took no part
    # groups in braces
    (ONE_GROUP, "${1}0", "ab12cd", "ab120cd"),
    (ONE_GROUP, "${01}", "ab12cd", "ab12cd"),
    (ONE_GROUP, "${2}", "ab12cd", "ab${2}cd"),
    (ONE_GROUP, "${1", "ab12cd", "ab${1cd"),
    (ONE_GROUP, "${1x}", "ab12cd", "ab${1x}cd"),
    (ONE_GROUP, "${name}", "ab12cd", "ab${name}cd"),
    (r"(?<name>\d+)", "<${name}>", "ab12cd", "ab<12>cd"),
    (r"(?<name>\d+)", "<${name>", "ab12cd", "ab<${name>cd"),
    (r"(?<n>\d)(\d)", "${1}${n}$2", "ab12cd", "ab211cd"),   # the unnamed group first
    (ONE_GROUP, "${", "ab12cd", "ab${cd"),
    # the whole match, the text around it and the whole input
    (ONE_GROUP, "$0|$00|$&", "ab12cd", "ab12|12|12cd"),
    (ONE_GROUP, "[$`]", "ab12cd", "ab[ab]cd"),
    (ONE_GROUP, "[$']", "ab12cd", "ab[cd]cd"),
    (ONE_GROUP, "[$_]", "ab12cd", "ab[ab12cd]cd"),
    (r"(\d)(\d)", "[$+]", "ab12cd", "ab[2]cd"),
    (r"\d", "[$+]", "ab12cd", "ab[1][2]cd"),
    (r"\d", "<$`>", "a1b2", "a<a>b<a1b>"),
    # a pattern matches UTF-16 units, never a character's bytes
    (r"^.", "x", "\u00e9!", "x!"),
    ("[\u00e0-\u00fc]+", "_", "na\u00efve", "na_ve"),
    (".", "[$&]", "a\U0001F600", "[a][\ud83d][\ude00]"),
    ("\ude00", "", "a\U0001F600", "a\ud83d"),
    # a replacement of two or four bytes a character, and halves given apart
    ("(?<\u0444>\\d+)", "<${\u0444}>\u20ac", "ab12cd", "ab<12>\u20accd"),
    ("(?<\u0444>\\d+)", "\U0001F600${\u0444}$$", "ab12cd", "ab\U0001F60012$cd"),
    (ONE_GROUP, "\ud83d\ude00$1", "ab12cd", "ab\U0001F60012cd"),
    (ONE_GROUP, "\U0001F600\ud83d$1", "ab12cd", "ab\U0001F600\ud83d12cd"),
    # a name is what its braces close, however many `${` stand before
    (r"(?<n>\d+)", "${${n}", "ab12cd", "ab${12cd"),
    (r"(?<n>\d+)", "${n${n}}", "ab12cd", "ab${n12}cd"),
    (r"(?<n>\d+)", "${n }${n}", "ab12cd", "ab${n }12cd"),
    # long runs of one token, which a match passes at once, beside text and `$$`
    (ONE_GROUP, "$1" * 40 + "$$" * 40 + "${1}" * 20, "ab12cd", "ab" + "12" * 40 + "$" * 40 + "12" * 20 + "cd"),
    (r"(x)?(\d)", "$1" * 40 + "<$2>" + "$1" * 40, "a1b", "a<1>b"),
    # what is no token stays as written
    (ONE_GROUP, "$$1", "ab12cd", "ab$1cd"),
    (ONE_GROUP, "$x$", "ab12cd", "ab$x$cd"),
    (ONE_GROUP, r"\1", "ab12cd", r"ab\1cd"),
    (ONE_GROUP, "$ 1", "ab12cd", "ab$ 1cd"),
]


@pytest.mark.parametrize("pattern, replacement, text, expected", REPLACED)
def test_a_replacement_reads_as_dotnet_reads_it(velto, book, pattern, replacement, text, expected):
    cell, count = replaced_cell(velto, book, pattern, replacement, text)
    assert count == 1
    # As escapes: a lone half in a failure's report would end the test worker.
    assert ascii(cell.value) == ascii(expected)


def test_a_whole_cell_match_has_nothing_around_it(velto, book):
    cell = book.worksheets[0].vevad.get("A1")
    cell.put_value("ab12")
    assert replace_by_pattern(velto, book, r"([a-z]+)\d+", "[$`|$1|$'|$_]", whole_cell=True) == 1
    assert cell.value == "[|ab||ab12]"


@pytest.mark.parametrize("pattern, replacement, message", [
    (ONE_GROUP, "$2147483648", r"ArgumentException\): .*Capture group numbers must be less than or equal to "
                               r"Int32\.MaxValue"),
    (ONE_GROUP, "${99999999999}", r"ArgumentException\): .*Int32\.MaxValue"),
], ids=["group number too large", "braced number too large"])
def test_a_replacement_it_cannot_read_changes_nothing(velto, book, pattern, replacement, message):
    cell = book.worksheets[0].vevad.get("A1")
    cell.put_value("ab12cd")
    with pytest.raises(RuntimeError, match=message):
        replace_by_pattern(velto, book, pattern, replacement)
    assert cell.value == "ab12cd"
