"""A replace by pattern reads the pattern as .NET reads a regular expression
and answers as .NET's Regex.Replace would: each case below carries .NET's
answer. What the stand-in does not read exactly is refused by name before
any cell changes; no text or pattern crashes or stalls the process, and a
match whose backtracking has no end is refused as .NET's time-out is."""
import json
import os
import re

import pytest

from support.child_peak import PEAK
from support.patterns import PAD, drawn_patterns, replace_as_dotnet, replace_by_pattern, replaced_cell

SIGMA, FINAL_SIGMA, LONG_S, KELVIN = "\u03c3", "\u03c2", "\u017f", "\u212a"

# (pattern, replacement, cell text, the text after the replace); the
# options a ReplaceOptions gives by default aside, case is kept.
MATCHED = [
    # anchors: escapes that are places, never letters
    (r"\Aa", "X", "aa", "Xa"),
    (r"\Ab", "X", "Ab", "Ab"),
    (r"a\Z", "X", "aa\n", "aX\n"),
    (r"a\Z", "X", "a\na", "a\nX"),
    (r"a\z", "X", "aa\n", "aa\n"),
    (r"a\z", "X", "aa", "aX"),
    (r"c$", "X", "abc\n", "abX\n"),
    (r"c$", "X", "c\nc\n", "c\nX\n"),
    (r"^", ">", "a\nb", ">a\nb"),
    (r"(?m)^", ">", "a\nb\n", ">a\n>b\n>"),
    (r"(?m)c$", "X", "c\nc\n", "X\nX\n"),
    (r"\Gx", "y", "xxax", "yyax"),
    # \G stands where the last match ended, also after one of no units,
    # while the next search starts a unit on
    (r"\G", "X", "abc", "Xabc"),
    (r"\G|b", "X", "abc", "XaXXc"),
    (r"\Ga*", "X", "aab", "XXb"),
    (r"(?<=\G.)", "X", "abc", "aXbXcX"),
    (r"\bcat\b", "X", "cat concat cat_ cat", "X concat cat_ X"),
    (r"\b", "|", "caf\u00e9 au", "|caf\u00e9| |au|"),
    (r"\B", "-", "ab c", "a-b c"),
    (r"\e", "X", "e\x1b", "eX"),
    # the dot: every unit but a line feed, one unit of a pair
    (".", "X", "a\rb\n", "XXX\n"),
    (".", "X", "\u2028\u0085", "XX"),
    (r"a.b", "X", "a\nb", "a\nb"),
    ("(?s).", "X", "a\n", "XX"),
    ("^.$", "X", "\U0001F600", "\U0001F600"),
    ("^..$", "X", "\U0001F600", "X"),
    # classes by .NET's categories, over several scripts
    (r"\w+", "X", "caf\u00e9", "X"),
    (r"\w+", "X", "na\u00efve_x \u06634 \u0436\u03b4", "X X X"),
    (r"\w", "X", "e\u0301", "XX"),            # a non-spacing mark is a word unit
    (r"\w", "X", "\u0903\u00b2", "\u0903\u00b2"),  # a spacing mark and a digit of another kind are not
    (r"\d", "X", "\u06635", "XX"),
    (r"\d", "X", "\u00b2\u216b", "\u00b2\u216b"),
    (r"\s", "X", "a\u00a0b\u2003c\x85d\u2029", "aXbXcXdX"),
    (r"\s", "X", "\u200b", "\u200b"),
    (r"[^\S]", "X", "a b\u00a0", "aXbX"),
    (r"[\W\d]", "X", "a1 \u00e9", "aXX\u00e9"),
    (r"[^\W\d]", "X", "a1 \u00e9_", "X1 XX"),
    (r"\p{Lu}+", "X", "\u00c0B c\u0394", "X cX"),
    (r"\P{L}", "_", "a1\u03b4", "a_\u03b4"),
    ("[]a]+", "X", "a]]b", "Xb"),
    ("[^]a]", "X", "a]b", "a]X"),
    (r"[a\-z]", "X", "-b", "Xb"),
    (r"[\b]", "X", "a\x08", "aX"),
    (r"[\w-.]+", "X", "a-b.c d", "X X"),  # a hyphen after a class is itself
    # [:name:] after a class's unescaped `[` is passed over; the `[` stays
    ("[[:alpha:]]", "X", "[a]", "Xa]"),
    ("[a[:digit:]]", "X", "a1[:]", "X1X:]"),
    ("[^[:space:]]", "X", "[ a", "[XX"),
    ("[[::]]", "X", "[:]", "X:]"),
    ("[[:a:]-z]", "X", "[_z:A", "XXX:A"),    # the `[` still opens a range
    ("[[:a]", "X", "[:a]", "XXX]"),          # no closing `:]`: all is members
    (r"[\[:a:]]", "X", "[:a]", "[:X"),       # an escaped `[` passes nothing over
    (r"\x41\u0042\cC\0", "X", "AB\x03\x00", "X"),
    # named groups, numbered after the unnamed ones, and their replacements
    (r"(?<y>\d{4})-(?<m>\d\d)", "${m}/${y}", "2024-03", "03/2024"),
    (r"(?'w'\w+) (?<v>\w+)", "${v} ${w}", "hello world", "world hello"),
    (r"(?<n>a)(b)", "$1$2", "ab", "ba"),
    (r"(?<n>a)(b)", "$+", "ab", "a"),
    (r"(?<n>x)?b", "[${n}]", "b", "[]"),
    (r"(?<n>a)", "${m}", "a", "${m}"),
    # backreferences
    (r"(a)\k<1>", "X", "aab", "Xb"),
    (r"(?<c>.)\k<c>", "X", "abbc", "aXc"),
    (r"(?<c>.)\k'c'", "X", "xx", "X"),
    (r"(.)\1", "X", "aab", "Xb"),
    (r"(?<c>.)(.)\1", "X", "aba", "aba"),  # \1 is the unnamed group
    # \< and \' with no closing mark are themselves
    (r"\<a", "X", "x<a", "xX"),
    (r"\'b", "X", "'b'", "X'"),
    (r"\<1", "X", "<1", "X"),
    (r"(?<n>a)\<n", "X", "a<n", "X"),
    (r"(?<n>a)\<n>", "X", "aa", "X"),
    # inline options as .NET reads them
    (r"a(?i)b", "X", "aB AB", "X AB"),
    (r"(?i:a)b", "X", "Ab AB", "X AB"),
    ("(?x) a b # a comment", "X", "ab", "X"),
    (r"(?x)a\ b", "X", "a b", "X"),
    ("(?x)[ ]", "X", "a b", "aXb"),
    (r"(?n)(a)(?<g>b)", "[$1|${g}]", "ab", "[b|b]"),
    (r"(?s)a.b", "X", "a\nb", "X"),
    (r"(?m)^b", "X", "a\nb", "a\nX"),
    (r"(?i)stra\u00dfe", "X", "STRA\u00dfE", "X"),
    ("\u03b4", "X", "\u0394\u03b4", "\u0394X"),
    ("[a-c]", "X", "ABCa", "ABCX"),
    (r"(.)\1", "X", "aA", "aA"),
    # option letters in either case, `+` turning on what follows
    ("(?I)a", "X", "aA", "XX"),
    ("(?I:a)b", "X", "Ab AB", "X AB"),
    ("(?X)a b", "X", "ab", "X"),
    ("(?S).", "X", "\n", "X"),
    ("(?M)^b", "X", "a\nb", "a\nX"),
    ("(?N)(a)", "[$1]", "a", "[$1]"),
    ("(?+i)a", "X", "aA", "XX"),
    ("(?-i+i)a", "X", "aA", "XX"),
    ("(?i-I)a", "X", "aA", "XA"),
    # (?x) passes over tab, line feed, form feed, carriage return and space
    # only: a vertical tab is itself
    ("(?x)a\t\n\f\r b", "X", "ab", "X"),
    ("(?x)a\vb", "X", "a\vb|ab", "X|ab"),
    # lazy quantifiers, lookarounds, atomic groups
    (r"<.+?>", "X", "<a><b>", "XX"),
    (r"a{2,}?", "X", "aaaaa", "XXa"),
    (r"a+?", "X", "aaa", "XXX"),
    # a `?` after white space or a comment under (?x), or after (?#...),
    # makes the quantifier before them lazy
    ("(?x)a* ?", "X", "aa", "XaXaX"),
    ("(?x)a+ # more\n?", "X", "aaa", "XXX"),
    ("a*(?#c)?", "X", "aa", "XaXaX"),
    ("a{1,2}(?#c)(?#d)?", "X", "aa", "XX"),
    (r"(?<=\$)\d+", "N", "$12 34", "$N 34"),
    (r"\d+(?!px)", "N", "12px 34", "N2px N"),
    (r"(?<!a)b", "X", "ab cb", "ab cX"),
    (r"(?=(\d))", "[$1]", "a1", "a[1]1"),
    (r"(?>a+)a", "X", "aaa", "aaa"),
    (r"(?>a|ab)c", "X", "abc", "abc"),
    # a match of no units: the next is sought one unit on
    (r"x*", "-", "abc", "-a-b-c-"),
    (r"a*", "X", "baaac", "XbXXcX"),
    (r"(?=b)|b", "X", "b", "Xb"),
]


@pytest.mark.parametrize("pattern, replacement, text, expected", MATCHED)
def test_a_pattern_answers_as_dotnet_answers(velto, book, pattern, replacement, text, expected):
    cell, count = replaced_cell(velto, book, pattern, replacement, text)
    assert count == (text != expected)
    # As escapes: a lone half in a failure's report would end the test worker.
    assert ascii(cell.value) == ascii(expected)


# Without regard to case, letters fold by the one fold the engine's names
# fold by: each by its simple uppercase mapping, so a letter with none of
# its own (the Kelvin sign, capital sharp s, dotted capital I) stays apart
# from the letters another fold would give it.
FOLDED = [
    ("\u03b4", "X", "\u0394\u03b4", "XX"),
    ("\u0436", "X", "\u0416\u0436\u0416", "XXX"),
    (SIGMA, "X", "\u03a3" + SIGMA + FINAL_SIGMA, "XXX"),
    ("k", "X", "kK" + KELVIN, "XX" + KELVIN),
    ("s", "X", "sS" + LONG_S, "XXX"),
    ("\u00df", "X", "\u1e9e\u00df", "\u1e9eX"),
    ("i", "X", "I\u0131\u0130", "XX\u0130"),
    ("[a-c]+", "X", "ABCd", "Xd"),
    ("[\u03b1-\u03b3]", "X", "\u0391\u0392\u0393\u0394", "XXX\u0394"),
    ("[^a]", "X", "aAb", "aAX"),
    (r"\x41", "X", "aA", "XX"),
    (r"(.)\1", "X", "aA \u03b4\u0394 \u0436\u0416", "X X X"),
    (r"(.)\1", "X", "k" + KELVIN, "k" + KELVIN),
    (r"(?-i)\u03b4", "X", "\u0394\u03b4", "\u0394X"),
    (r"(?-i:a)A", "X", "aa AA aA", "X AA X"),
    # A letter beyond the first plane folds as its character; a quantifier
    # after it still repeats its low half alone, as .NET reads the units.
    ("\U00010400", "X", "\U00010428\U00010400\u0400", "XX\u0400"),
    ("\U00010400+", "X", "\U00010428\udc00\udc28 \U00010428", "X X"),
]


@pytest.mark.parametrize("pattern, replacement, text, expected", FOLDED)
def test_without_regard_to_case_letters_fold_by_the_one_fold(velto, book, pattern, replacement, text, expected):
    cell, _ = replaced_cell(velto, book, pattern, replacement, text, case_sensitive=False)
    assert ascii(cell.value) == ascii(expected)


@pytest.fixture
def kept(book):
    """Cells that each refused replace below would otherwise have changed."""
    grid = book.worksheets[0].vevad
    texts = ["xa", "b x", "ab", "\u0131I"]
    for row, text in enumerate(texts):
        grid.get(row, 0).put_value(text)
    return book, grid, texts


def texts_of(grid, count):
    return [grid.get(row, 0).value for row in range(count)]


@pytest.mark.parametrize("pattern, construct", [
    ("[a-z-[aeiou]]", r"a class less another"),
    ("(?<x-y>a)", r"a balancing group"),
    ("(?<-y>a)", r"a balancing group"),
    (r"\p{IsGreek}", r"a Unicode block name \\p\{IsGreek\}"),
    ("(?(a)a|b)", r"a conditional"),
    ("(?<1>a)", r"a group named by a number"),
    ("(?<n>a)|(?<n>b)", r"the group name 'n' given twice"),
    ("(?<=a+)b", r"a lookbehind of no fixed length"),
    ("a{70000}", r"a repeat count above 65535"),
    (r"(a)\11", r"the escape \\11, which names no group"),
    ("(" * 201 + "a" + ")" * 201, r"groups nested deeper than 200"),
    ("(?:ab){40000}", r"more than the matcher compiles \(a group repeated thousands of times"),
    ("(?i)" + "".join("[\u0250-\u02af%s]" % chr(0x4e00 + k) for k in range(1169)), r"more than the matcher compiles"),
], ids=["class less another", "balancing", "balancing without a name", "block name", "conditional",
        "numbered name", "name twice", "lookbehind of no fixed length", "repeat count", "octal escape", "nesting",
        "group repeated", "classes of partners far apart"])
def test_what_the_stand_in_does_not_read_is_refused_by_name(velto, kept, pattern, construct):
    book, grid, texts = kept
    with pytest.raises(RuntimeError) as raised:
        replace_by_pattern(velto, book, pattern, "X")
    message = str(raised.value)
    assert message.startswith("Proxy error(System.ArgumentException): '%s' holds " % pattern)
    assert message.endswith(", which the stand-in's patterns do not read")
    assert re.search(construct, message)
    assert texts_of(grid, len(texts)) == texts


def test_a_backreference_the_matcher_would_fold_otherwise_is_refused(velto, kept):
    # The one fold takes dotless i for I; the matcher's caseless comparison
    # does not, so the replace cannot answer as the fold does.
    book, grid, texts = kept
    with pytest.raises(RuntimeError, match=r"ArgumentException\): '\(\.\)\\1' holds a backreference that compares "
                                           r"U\+0131 and U\+0049 without regard to case"):
        replace_by_pattern(velto, book, r"(.)\1", "X", case_sensitive=False)
    assert texts_of(grid, len(texts)) == texts


@pytest.mark.parametrize("pattern, reason", [
    ("(", "Not enough \\)'s"),
    (")", "Too many \\)'s"),
    ("*a", "Quantifier '\\*' following nothing"),
    ("a**", "Nested quantifier '\\*'"),
    (r"\q", r"Unrecognized escape sequence \\q"),
    (r"\_", r"Unrecognized escape sequence \\_"),
    (r"(a)\2", "Reference to undefined group number 2"),
    (r"\k<x>", "Reference to undefined group name 'x'"),
    (r"\k", r"Malformed \\k<\.\.\.> named back reference"),
    ("[a", r"Unterminated \[\] set"),
    ("[z-a]", r"\[x-y\] range in reverse order"),
    (r"[a-\d]", r"Cannot include class \\d in character range"),
    (r"\p{Foo}", "Unknown property 'Foo'"),
    ("a{3,2}", r"Illegal \{x,y\} with x > y"),
    ("(?<>a)", "Invalid group name"),
    ("(?z)", "Unrecognized grouping construct"),
    ("(?E)", "Unrecognized grouping construct"),
    ("[[:alpha:]", r"Unterminated \[\] set"),
    (r"\k<a", r"Unrecognized escape sequence \\k"),
    (r"\k<>", r"Unrecognized escape sequence \\k"),
    ("(?x)a* *", r"Nested quantifier '\*'"),
    ("a*(?#c)??", r"Nested quantifier '\?'"),
    ("\\", r"Illegal \\ at end of pattern"),
])
def test_what_dotnet_refuses_is_refused_in_its_words(velto, kept, pattern, reason):
    book, grid, texts = kept
    with pytest.raises(RuntimeError) as raised:
        replace_by_pattern(velto, book, pattern, "X")
    message = str(raised.value)
    assert message.startswith("Proxy error(System.ArgumentException): '%s' is not a regular expression: " % pattern)
    assert re.search(reason, message)
    assert texts_of(grid, len(texts)) == texts


def test_a_refused_cell_among_many_changes_none(velto, book):
    # The refusal comes from a cell after others already matched.
    grid = book.worksheets[0].vevad
    grid.get(0, 0).put_value("aa")
    grid.get(1, 0).put_value("a" * 40)
    with pytest.raises(RuntimeError, match="RegexMatchTimeoutException"):
        replace_by_pattern(velto, book, "(a+)+[bc]|aa", "X")
    assert texts_of(grid, 2) == ["aa", "a" * 40]


# ---- long texts and runaway patterns, in a child -----------------------------------
# A matcher that recursed once a unit ended the process here; one without a
# bound on its backtracking never answered.
# What a child replaces by: one cell's text, the pattern replaced by "X";
# the count and the text after, or the refusal and whether the text stayed.
REPLACE_IN_CHILD = """
import json, time
import zorvex.velto as velto
out = {}
def replace(text, pattern, whole=False, case_sensitive=True):
    book = velto.Workbook()
    cell = book.worksheets.get(0).vevad.get(0, 0)
    cell.put_value(text)
    options = velto.ReplaceOptions()
    options.regex_key = True
    options.match_entire_cell_contents = whole
    options.case_sensitive = case_sensitive
    try:
        count = book.replace(pattern, "X", options)
        return [count, cell.value]
    except RuntimeError as e:
        return [str(e), cell.value == text]
"""
LONG = REPLACE_IN_CHILD + """
text = "ab" * 16383 + "a"
for pattern in [".*", "[ab]+", "(ab)+", "(a|b)*", "a.*b"]:
    out[pattern] = replace(text, pattern)
    out["whole " + pattern] = replace(text, pattern, True)
out["folded"] = replace(text, r"(?i)(.)\\1*")
out["deep"] = replace("a", "(" * 4000 + "a" + ")" * 4000)
for pattern in ["(a+)+b", "(a+)+[bc]", "(a*)*[bc]", "(a|a)+[bc]"]:
    started = time.perf_counter()
    out["40 " + pattern] = replace("a" * 40, pattern) + [time.perf_counter() - started]
print(json.dumps(out))
"""

# .NET's answers over "ab" * 16383 + "a": the text, replaced
LONG_ANSWERS = {
    ".*": [1, "XX"],                              # the whole text, then the empty match at its end
    "[ab]+": [1, "X"],
    "(ab)+": [1, "Xa"],
    "(a|b)*": [1, "XX"],
    "a.*b": [1, "Xa"],
    "whole .*": [1, "X"],
    "whole [ab]+": [1, "X"],
    "whole (ab)+": [0, None],
    "whole (a|b)*": [1, "X"],
    "whole a.*b": [0, None],
    "folded": [1, "X" * 32767],                   # a backreference without regard to case, interpreted
}


def test_long_texts_and_runaway_patterns_answer_or_are_refused(run):
    done = run(LONG, timeout=120)
    assert done.returncode == 0, done
    out = json.loads(done.lines[-1])
    text = "ab" * 16383 + "a"
    for key, (count, value) in LONG_ANSWERS.items():
        assert out[key] == [count, text if value is None else value], key
    assert out["deep"][0].startswith("Proxy error(System.ArgumentException): '(((")
    assert out["deep"][0].endswith("holds groups nested deeper than 200, which the stand-in's patterns do not read")
    # a pattern whose last unit the text never holds fails at once
    assert out["40 (a+)+b"][:2] == [0, "a" * 40]
    for pattern in ["(a+)+[bc]", "(a*)*[bc]", "(a|a)+[bc]"]:
        message, unchanged, _ = out["40 " + pattern]
        assert message.startswith("Proxy error(System.Text.RegularExpressions.RegexMatchTimeoutException): The Regex "
                                  "engine has timed out while trying to match the pattern '%s' to an input string" % pattern)
        assert unchanged is True


# ---- one budget of steps for a whole search over a cell, in a child ----------------------
# The matcher counted its steps anew at every place it started, so one
# runaway over a full cell went on for minutes. A runaway is refused here,
# or answered as .NET answers it; either way the child ends.
FULL_CELL = "a" * 32767
BROKEN_CELL = "a" * 20000 + "-" + "a" * 12766
# A backreference compares its whole group at each try: 1,000 of them to a
# group of 10,000 units, each failing at its last unit, at each place the
# repeat comes to, or 600 without regard to case, whose units the check
# before the matcher's comparison walks too.
LONG_GROUP_CELL, SHORTER_GROUP_CELL = "a" * 9999 + "b" + "a" * 22767, "a" * 4999 + "b" + "a" * 27767
LONG_REFERENCES = "^(a+b)(?:" + "\\1|" * 1000 + "a)*"
RUNAWAYS = [  # (pattern, cell text, case_sensitive, .NET's answer: the cells replaced, the text after)
    ("(?:a|a){0,20}[bc]", FULL_CELL, True, [0, FULL_CELL]),         # compiled; no match, from every start
    ("(?:a|a){0,20}[bc]|a", FULL_CELL, True, [1, "X" * 32767]),     # a match at each unit, each after the runaway
    ("(?:a|a){0,20}a*[bc]", FULL_CELL, True, [0, FULL_CELL]),       # each way through scans the rest of the cell
    (r"(?:(z)\1)?(?:a|a){0,20}[bc]", FULL_CELL, False, [0, FULL_CELL]),  # a backreference without regard to case: interpreted
    (r"(?:(z)\1)?(?:a|a){0,12}a{30000}", BROKEN_CELL, False, [0, BROKEN_CELL]),  # each way fails at the hyphen, in place
    (LONG_REFERENCES, LONG_GROUP_CELL, True, [1, "X"]),                  # compiled
    (LONG_REFERENCES + PAD, LONG_GROUP_CELL, True, [1, "X"]),            # its pieces shared
    ("^(a+b)(?:" + "\\1|" * 600 + "a)*", SHORTER_GROUP_CELL, False, [1, "X"]),  # without regard to case: interpreted
]
RUNAWAY = REPLACE_IN_CHILD + """
started = time.perf_counter()
print(json.dumps(replace(%r, %r, case_sensitive=%r) + [time.perf_counter() - started]))
"""
# Room for the sanitizer's tree, about five times slower than the others.
SLOWER = 6 if "sanitize" in os.environ.get("VELTO_TREE", "") else 1
RUNAWAY_CAP = 10 * SLOWER
# What a replace over a full cell takes at the most, answered or refused.
MOST_SECONDS = 5 * SLOWER


def check_ended_or_refused(pattern, out, answer):
    """A replace's [count, text after] is .NET's answer, or [refusal, the cell
    unchanged] a time-out naming the pattern, within MOST_SECONDS."""
    *result, seconds = out
    assert seconds < MOST_SECONDS, (pattern[:40], seconds)
    if isinstance(result[0], int):
        assert result == answer
        return
    message, unchanged = result
    assert message.startswith("Proxy error(System.Text.RegularExpressions.RegexMatchTimeoutException): The Regex "
                              "engine has timed out while trying to match the pattern '%s' to an input string" % pattern)
    assert unchanged is True


@pytest.mark.parametrize("pattern, text, case_sensitive, answer", RUNAWAYS,
                         ids=["compiled", "each unit", "scans", "interpreted", "fails in place", "long references",
                              "long references shared", "long references interpreted"])
def test_a_runaway_over_a_full_cell_ends_or_is_refused_unchanged(run, pattern, text, case_sensitive, answer):
    done = run(RUNAWAY % (text, pattern, case_sensitive), timeout=RUNAWAY_CAP)
    assert done.returncode == 0, done
    check_ended_or_refused(pattern, json.loads(done.lines[-1]), answer)


# A step over a class weighs what it compares: a unit passed by a class of
# thousands of members was one step, so a runaway under nested repeats ran
# for 20 s to a minute over a class's last member. And an attempt is
# charged the units it scans where nothing after its repeat gives back: a
# leading repeat scanned the rest of the cell from each place uncharged,
# for minutes. Each family is matched compiled and, beside a backreference
# without regard to case, interpreted, both in one child.
# Each is written as the child builds it, a full cell's text being past
# what a command line holds.
MEMBERS = '"".join(chr(0x100 + 2 * i) for i in range(%d))'
LAST = "chr(0x100 + 2 * %d)"
INTERPRETED = '"(?:(z)(?i:\\\\1))?" + '
NESTED = '"(?:[" + %s + "]*)*#"'
ALTERNATIVES = '"(?:(?:a|" + "|".join("b%d" % i for i in range(1000)) + ")*)*#"'
HOSTILE_FAMILIES = {  # name: ([compiled pattern, interpreted pattern], cell text, .NET's answer)
    "4,000 members under nested repeats": ([NESTED % (MEMBERS % 4000), INTERPRETED + NESTED % (MEMBERS % 4000)],
                                           LAST % 3999 + ' * 32765 + " #"', LAST % 3999 + ' * 32765 + " X"'),
    "8,000 members under nested repeats": ([NESTED % (MEMBERS % 8000), INTERPRETED + NESTED % (MEMBERS % 8000)],
                                           LAST % 7999 + ' * 32765 + " #"', LAST % 7999 + ' * 32765 + " X"'),
    "a leading repeat that cannot give back": (['"[" + %s + "]*;|b"' % (MEMBERS % 8000),
                                                '"[" + %s + "]*;|(?i:(b)\\\\1)"' % (MEMBERS % 8000)],
                                               LAST % 7999 + ' * 32765 + " ;"', LAST % 7999 + ' * 32765 + " X"'),
    "a leading repeat of a letter": (['"a*;|b"', '"a*;|(?i:(b)\\\\1)"'], '"a" * 32765 + " ;"', '"a" * 32765 + " X"'),
    # each way back into the group tries a thousand alternatives that fail
    # at their first unit: weighed one step, the search ran to its clock;
    # weighed a step for every 4 of them, its steps end it
    "a thousand alternatives under nested repeats": ([ALTERNATIVES, INTERPRETED + ALTERNATIVES], '"a" * 32765 + " #"',
                                                     '"a" * 32765 + " X"'),
}
FAMILY = REPLACE_IN_CHILD + """
text = %s
results = []
for pattern in [%s]:
    started, worked = time.perf_counter(), time.process_time()
    out = replace(text, pattern)
    results.append([pattern, out + [time.perf_counter() - started], time.process_time() - worked])
print(json.dumps([results, [1, %s]]))
"""


@pytest.mark.parametrize("name", HOSTILE_FAMILIES)
def test_a_hostile_family_over_a_full_cell_ends_or_is_refused_within_its_time(run, name):
    patterns, text, answer = HOSTILE_FAMILIES[name]
    done = run(FAMILY % (text, ", ".join(patterns), answer), timeout=2 * RUNAWAY_CAP)
    assert done.returncode == 0, done
    results, answer = json.loads(done.lines[-1])
    assert len(results) == 2
    for pattern, out, worked in results:
        check_ended_or_refused(pattern, out, answer)
        # Its steps end it; the clock only backs them. A machine too busy to
        # give the search its time may still reach the clock first, but then
        # the search worked for a fraction of the time it took, where a
        # search its steps do not bound works up to the clock.
        if "(the time of one search)" in str(out[0]):
            assert worked < out[-1] * 2 / 3, (pattern[:40], worked, out[-1])


# Reading a pattern ran outside every clock: each backreference compiled
# its group's whole body again to measure it, and each further reading (an
# opening group's second, the shared form, the interpreter's) did it all
# over, for 10 to 40 s before the search began. Each shape multiplies that
# work; all are read in one child, each ending, or refused as a time-out
# with the cell unchanged, within MOST_SECONDS of its CPU time.
CELL_READ = "abc def ghi jkl mno pq"
AT_BOUNDARIES = "XabcX XdefX XghiX XjklX XmnoX XpqX"
READINGS = {  # name: (the pattern as the child builds it, the cell after)
    "2,047 backreferences to a group of 2,046 \\b, read in place and shared":
        ('"(" + "\\\\b" * 2046 + ")" + "\\\\1" * 2047', AT_BOUNDARIES),
    "an opening group read again": ('"(a*" + "\\\\b" * 2044 + ")" + "\\\\1" * 2046', AT_BOUNDARIES),
    "a backreference without regard to case, read for the interpreter":
        ('"(a*" + "\\\\b" * 2044 + ")" + "\\\\1" * 2043 + "(?i:\\\\1)"', AT_BOUNDARIES),
    "9 nested groups each referred to":
        ('"(" * 9 + "\\\\b" * 2080 + ")" * 9 + "".join("\\\\%d" % (i % 9 + 1) for i in range(2000))', AT_BOUNDARIES),
    # each repeat asked whether each after it takes what it gives back
    "4,000 repeats of distinct letters in a row": ('"".join(chr(0x100 + i) + "*" for i in range(4000))',
                                                   "X" + "X".join(CELL_READ) + "X"),
}
READ_IN_CHILD = REPLACE_IN_CHILD + """
results = {}
for name, pattern in {%s}.items():
    worked = time.process_time()
    out = replace(%r, pattern)
    results[name] = [pattern, out + [time.process_time() - worked]]
print(json.dumps(results))
"""


def test_a_pattern_is_read_within_the_time_of_its_search(run):
    shapes = ", ".join("%r: %s" % (name, pattern) for name, (pattern, _) in READINGS.items())
    done = run(READ_IN_CHILD % (shapes, CELL_READ), timeout=len(READINGS) * MOST_SECONDS + 10)
    assert done.returncode == 0, done
    results = json.loads(done.lines[-1])
    assert sorted(results) == sorted(READINGS)
    for name, (pattern, out) in results.items():
        assert len(pattern) <= 8192, name
        check_ended_or_refused(pattern, out, [1, READINGS[name][1]])


# A reading kept a copy of every capture's body as it closed, and wrote a
# class without regard to case with every partner of every range, each
# range's again: 200 captures round 458 classes of five ranges of Georgian
# and Cherokee letters, 8,190 units, took 1.1 to 1.4 s and 1.2 GB to read;
# with an opening repeat round them and a reference without regard to
# case after, read four times, 2.4 GB; with classes of 20 ranges, the
# clock refused it after 2.6 GB. A reading keeps only what a backreference
# asks of a group, writes each range of a class once, frees each reading
# before the next and reads its own clock throughout. Each shape in a
# child of its own: taken, or refused as a time-out with the cell
# unchanged, and none growing the child's peak past MOST_READ.
PARTNERED = '"\\u10a0-\\u13ff"'  # letters whose partners without regard to case lie far apart
FIVE = '("[" + %s * 5 + "]")' % PARTNERED
READING_SHAPES = {  # name: (the pattern as the child builds it, the replace's count where it is taken)
    "200 captures round 458 classes": ('"(?i)" + "(" * 200 + %s * 458 + ")" * 200' % FIVE, 0),
    "an opening repeat round them and a reference without regard to case":
        ('"(?i)(a*" + "(" * 199 + %s * 456 + ")" * 200 + "\\\\1"' % FIVE, 0),
    "classes of 20 ranges": ('"(?i)(a*" + "(" * 199 + ("[" + %s * 20 + "]") * 125 + ")" * 200 + "\\\\1"' % PARTNERED, 0),
    "one class of 2,595 ranges": ('"(?i)[" + %s * 2595 + "]"' % PARTNERED, 1),
    "200 captures round 3,890 \\b": ('"(" * 200 + "\\\\b" * 3890 + ")" * 200', 1),
    "the same, nine of them referred to": ('"(" * 200 + "\\\\b" * 3880 + ")" * 200 + "".join("\\\\%d" % i for i in range(1, 10))', 1),
}
READ_SHAPE = PEAK + """
import json
import zorvex.velto as velto
book = velto.Workbook()
cell = book.worksheets[0].vevad.get(0, 0)
cell.put_value("ab\\u10a0")
options = velto.ReplaceOptions()
options.regex_key = True
pattern = %s
reset_peak()
before = peak()
try:
    out = book.replace(pattern, "$0", options)
except RuntimeError as error:
    out = str(error)
print(json.dumps([len(pattern), out, peak() - before, cell.value]))
"""
MOST_READ = 200 << 20  # bytes of peak memory
TIMED_OUT = ("Proxy error(System.Text.RegularExpressions.RegexMatchTimeoutException): The Regex engine has timed out "
             "while trying to match the pattern")


@pytest.mark.walk
@pytest.mark.parametrize("name", READING_SHAPES)
def test_a_costly_reading_holds_its_memory_and_its_time(run, name):
    pattern, count = READING_SHAPES[name]
    # the sanitizer's quarantine of freed memory held small, so that the
    # peak is the reading's own
    sanitized = os.environ.get("ASAN_OPTIONS")
    done = run(READ_SHAPE % pattern, env=sanitized and {"ASAN_OPTIONS": sanitized + ":quarantine_size_mb=16"},
               timeout=RUNAWAY_CAP)
    assert done.returncode == 0, done
    length, out, grown, value = json.loads(done.lines[-1])
    assert length <= 8192
    assert out == count or (str(out).startswith(TIMED_OUT) and value == "ab\u10a0"), str(out)[-300:]
    assert grown <= MOST_READ, "%d MB at the peak" % (grown >> 20)


# A pattern that opens with a group, over one long word: its callouts kept
# the matcher from passing over the places the group's repeat had already
# scanned, so that the search scanned the rest of the word again from each
# place, and was refused in half a second, or answered after seconds with
# nothing charged, where uncounted it answers at once.
# The answers are written out: Python's `re`, which has no such passing
# over, takes seconds to find that the first four match nothing.
OVER_A_LONG_WORD = [  # pattern, cell text, what it reads after
    (r"(\w+)\s*:\s*(\w+)", "a" * 32764 + " ;:", "a" * 32764 + " ;:"),
    (r"(\w+)x(\d+)", "a" * 32765 + ";x", "a" * 32765 + ";x"),
    (r"(.*?)the", "a" * 32764 + "t;e", "a" * 32764 + "t;e"),
    (r"(\w+)-?(\d+)", "x" * 32765 + "-;", "x" * 32765 + "-;"),
    (r"(\w+)\s*:\s*(\w+)", "a" * 32762 + " :b", "<" + "a" * 32762 + "|b>"),
]


@pytest.mark.parametrize("pattern, text, expected", OVER_A_LONG_WORD, ids=["spaced", "letter", "lazy", "optional", "a match"])
def test_a_group_that_opens_the_pattern_is_answered_over_a_long_word(velto, book, pattern, text, expected):
    cell, count = replaced_cell(velto, book, pattern, "<$1|$2>", text)
    assert (count, cell.value) == (int(expected != text), expected)


# A repeat the matcher scans again from every place an attempt starts,
# after a lookaround or in a group whose capture a backreference keeps, is
# charged each scan, past what one search may spend over a full cell:
# uncharged, a cell took 1.1 to 1.5 s, answered with no step spent.
@pytest.mark.parametrize("pattern", [r"(?<=a)\w+x", r"(\w+)x\1"], ids=["after a lookbehind", "captured"])
def test_a_repeat_scanned_again_at_every_attempt_is_charged_each_scan(velto, book, pattern):
    text = "a" * 32765 + ";x"
    with pytest.raises(RuntimeError, match="RegexMatchTimeoutException.*match limit exceeded"):
        replaced_cell(velto, book, pattern, "<$0>", text)
    assert book.worksheets[0].vevad.get("A1").value == text


def test_each_cell_has_a_budget_of_its_own(velto, book):
    # Each cell's search takes about a third of the budget before its match
    # at the b: shared among the cells, the budget would refuse the fourth.
    grid = book.worksheets[0].vevad
    for row in range(4):
        grid.get(row, 0).put_value("a" * 21 + "-b")
    assert replace_by_pattern(velto, book, "(?:a|a){0,20}[bc]", "X") == 4
    assert texts_of(grid, 4) == ["a" * 21 + "-X"] * 4


# ---- patterns up to the length limit, in a child ---------------------------------------------
# Each long piece written out in full once passed the matcher's compiled
# size: 619 \b were refused as too large, where .NET reads them all.
LONG_PATTERNS = {  # name: (pattern, text, case_sensitive)
    "4,096 \\b": (r"\b" * 4096, "a\u200db c", True),                  # a joiner stands within a word
    "4,096 \\w": (r"\w" * 4096, "a\u0301_\u0663" * 1024 + " \u0903", True),  # a letter, mark, joining mark, digit
    "1,365 \\d\\s\\W": (r"\d\s\W" * 1365, "\u0663\u2003-" * 1365 + "1 a", True),
    "8,192 letters": ("ab" * 4096, "ab" * 4097, True),
    "700 words": ("|".join(r"\bw%03d\b" % k for k in range(700)), "w123 w1234 xw005 w699.", True),
    "(?i) and 8,188 letters": ("(?i)" + "kS\u00e9\u03c3" * 2047, "K\u017f\u00c9\u03c2" * 2047, True),
    "(?i) and 8,188 letters, a Kelvin sign": ("(?i)" + "kS\u00e9\u03c3" * 2047, "\u212a\u017f\u00c9\u03c2" * 2047, True),
    "8,188 letters without regard to case": ("kS\u00e9\u03c3" * 2047, "K\u017f\u00c9\u03c2" * 2047, False),
    "(?s) and 8,188 dots": ("(?s)" + "." * 8188, "\u00e9\n" * 4094 + "!", True),
    "(?m) and 8,188 line starts": ("(?m)" + "^" * 8188, "a\nb\n", True),
    "4,096 pairs": ("\U0001F600" * 4096, "\U0001F600" * 4097, True),
    "(?i) and 4,092 backreferences": ("(?i)(a)" + r"\1" * 4092, "a" + "A" * 4092 + "b", True),
}
LONG_PATTERN_ANSWERS = {  # .NET's: the cells replaced, the text after
    "4,096 \\b": [1, "Xa\u200dbX XcX"],
    "4,096 \\w": [1, "X \u0903"],
    "1,365 \\d\\s\\W": [1, "X1 a"],
    "8,192 letters": [1, "Xab"],
    "700 words": [1, "X w1234 xw005 X."],
    "(?i) and 8,188 letters": [1, "X"],
    "(?i) and 8,188 letters, a Kelvin sign": [0, "\u212a\u017f\u00c9\u03c2" * 2047],
    "8,188 letters without regard to case": [1, "X"],
    "(?s) and 8,188 dots": [1, "X!"],
    "(?m) and 8,188 line starts": [1, "Xa\nXb\nX"],
    "4,096 pairs": [1, "X\U0001F600"],
    "(?i) and 4,092 backreferences": [1, "Xb"],
}
LONG_PATTERN_RUN = REPLACE_IN_CHILD + """
for name, (pattern, text, case_sensitive) in json.load(open(%r)).items():
    count, after = replace(text, pattern, case_sensitive=case_sensitive)
    out[name] = [count if isinstance(count, int) else count[:300], after]
print(json.dumps(out))
"""


def test_patterns_up_to_the_length_limit_answer_as_dotnet_answers(run, tmp_path):
    assert all(len(pattern.encode("utf-16-le")) <= 2 * 8192 for pattern, _, _ in LONG_PATTERNS.values())
    cases = tmp_path / "cases.json"
    cases.write_text(json.dumps(LONG_PATTERNS))
    done = run(LONG_PATTERN_RUN % str(cases), timeout=120)
    assert done.returncode == 0, done
    out = json.loads(done.lines[-1])
    wrong = {name: (out[name], answer) for name, answer in LONG_PATTERN_ANSWERS.items() if out[name] != answer}
    assert not wrong, wrong


# ---- a pattern written with its long pieces shared ---------------------------------------
# A pattern past what the matcher compiles in place has each long piece
# written once and called where it stands. PAD never matches; written in
# place, its repeated \b is past that size (as 619 \b were above), so a
# pattern and the same with PAD appended take the two roads, the second
# as any pattern too large in place does. Where a piece's call and a
# backreference stood at one place, the reference once came first:
# "(a)\w\1" with PAD replaced "aab" and left "aba".
SHARED_CELLS = ["aba aab abb bab", "axa aax xaa", "1-1 11- -11 1/1", "1a1 11a a11", "a a aa  a\ta", "aka kka akk KaK",
                "a-a aa- -a- a--", "ababa k1k1 kk11", "xay yyx ya-ay", "K\u212ak \u00e9a\u00e9"]
# (.NET's pattern, re's, whether the replace ignores case): a backreference
# right after each kind of long piece
REFERENCE_AFTER_A_PIECE = [
    (r"(a)\w\1", r"(a)\w\1", False),
    (r"(a)[xy]\1", r"(a)[xy]\1", False),
    (r"(\d)[-/]\1", r"(\d)[-/]\1", False),
    (r"(?<n>a)\s\k<n>", r"(?P<n>a)\s(?P=n)", False),
    (r"(a)\b\1", r"(a)\b\1", False),
    (r"(?i)(a)k\1", r"(?i)(a)k\1", False),
    (r"(a)k\1", r"(a)k\1", True),
    (r"(\w)\w\1\w\1", r"(\w)\w\1\w\1", False),
]


@pytest.mark.parametrize("rows", [REFERENCE_AFTER_A_PIECE] + [drawn_patterns(seed, 150) for seed in (1, 2, 3, 4)],
                         ids=["a reference after a piece", "seed 1", "seed 2", "seed 3", "seed 4"])
def test_a_pattern_with_shared_pieces_replaces_what_it_replaces_in_place(velto, book, rows):
    grid = book.worksheets[0].vevad

    def replaced(pattern, ignore_case):
        for row, text in enumerate(SHARED_CELLS):
            grid.get(row, 0).put_value(text)
        replace_by_pattern(velto, book, pattern, "X", case_sensitive=not ignore_case)
        return [grid.get(row, 0).value for row in range(len(SHARED_CELLS))]

    wrong = []
    for pattern, in_re, ignore_case in rows:
        in_place, shared = replaced(pattern, ignore_case), replaced(pattern + PAD, ignore_case)
        # re reads ASCII text as .NET does; letters beyond it fold otherwise
        compiled = in_re and re.compile(in_re, re.I if ignore_case else 0)
        by_re = [replace_as_dotnet(compiled, text, "X") if compiled and text.isascii() else mine
                 for text, mine in zip(SHARED_CELLS, in_place)]
        if not in_place == shared == by_re:
            wrong.append((pattern, ignore_case, ascii(in_place), ascii(shared), ascii(by_re)))
    assert not wrong, wrong


# Counted in UTF-16 units, not characters or bytes: 4,096 pairs are at the
# limit, a letter after them past it, as three-byte letters are; so are
# pairs given as their two halves, alone or among whole pairs.
TOO_LONG = "A pattern holds at most 8192 characters, which the stand-in's patterns read; the pattern has more."
HALVES = "\ud83d\ude00"
AT_THE_LIMIT = {"pairs": "\U0001F600" * 4096, "three-byte letters": "\u20ac" * 8192, "letters": "a" * 8192,
                "halves": HALVES * 4096, "pairs and halves": "\U0001F600" * 2048 + HALVES * 2048}
PAST_THE_LIMIT = dict({name: pattern + "a" for name, pattern in AT_THE_LIMIT.items()}, **{"50,000 \\b": r"\b" * 50000})


@pytest.mark.parametrize("pattern", list(PAST_THE_LIMIT.values()), ids=list(PAST_THE_LIMIT))
def test_a_pattern_past_the_length_limit_is_refused_by_its_length(velto, kept, pattern):
    book, grid, texts = kept
    with pytest.raises(RuntimeError) as raised:
        replace_by_pattern(velto, book, pattern, "X")
    assert str(raised.value) == "Proxy error(System.ArgumentException): " + TOO_LONG
    assert texts_of(grid, len(texts)) == texts


@pytest.mark.parametrize("pattern", list(AT_THE_LIMIT.values()), ids=list(AT_THE_LIMIT))
def test_a_pattern_at_the_length_limit_is_taken(velto, book, pattern):
    cell, count = replaced_cell(velto, book, pattern, "X", pattern + "!")
    assert (count, ascii(cell.value)) == (1, ascii("X!"))


# A pattern of two megabytes once took near 768 MB to refuse as too large.
HUGE_PATTERN = PEAK + """
import json
import zorvex.velto as velto
book = velto.Workbook()
book.worksheets[0].vevad.get(0, 0).put_value("a b")
options = velto.ReplaceOptions()
options.regex_key = True
pattern = r"\\b" * 1048576
reset_peak()
before = peak()
try:
    book.replace(pattern, "X", options)
    refusal = None
except RuntimeError as error:
    refusal = str(error)
grown = peak() - before
print(json.dumps([refusal, grown, book.worksheets[0].vevad.get(0, 0).value]))
"""
MOST_GROWN = 16 * 2 * 1048576  # bytes of peak memory, for a pattern of 2 MiB


def test_a_huge_pattern_is_refused_in_memory_of_the_limit_not_of_its_length(run):
    done = run(HUGE_PATTERN, timeout=120)
    assert done.returncode == 0, done
    refusal, grown, value = json.loads(done.lines[-1])
    assert refusal.endswith(TOO_LONG)
    assert value == "a b"
    assert grown <= MOST_GROWN, "%d bytes more at the peak to refuse a pattern of 2 MiB" % grown


# A text of 100 Mi units far past its limit, in a child whose call log
# (which keeps every argument whole) is off: a pattern was once made UTF-8
# whole before it was counted, a replacement held in four forms before the
# new text was refused, and each `${` of one sought its brace to the end.
# What the child grows past the text it holds is what the refusal cost;
# the time-out only ends a read without end.
FAR_PAST_ITS_LIMIT = PEAK + """
import json
import zorvex.velto as velto
book = velto.Workbook()
cell = book.worksheets[0].vevad.get(0, 0)
cell.put_value(%(text)s)
options = velto.ReplaceOptions()
options.regex_key = %(regex)r
options.match_entire_cell_contents = %(whole)r
key, new_text = %(key)s, %(new_text)s
reset_peak()
before = peak()
try:
    refusal = book.replace(key, new_text, options)
except RuntimeError as error:
    refusal = str(error)
grown = peak() - before
print(json.dumps([refusal, grown, cell.value == %(after)s]))
"""
HUNDRED_MI = 100 * 2 ** 20
# Every token .NET reads and forms it takes as written, over "za": group 1
# is (a), group 2 the named group g, which takes no units; and a run of one
# token.
EVERY_TOKEN = "$$|$&|$0|$1|${1}|${g}|$`|$'|$+|$_|$9|${nope}|$x|" + "$1" * 256 + "|"
EVERY_TOKEN_AT_A_MATCH = "$|a|a|a|a||z|||za|$9|${nope}|$x|" + "a" * 256 + "|"
EVERY_TOKEN_TIMES = 2 ** 30 // len(EVERY_TOKEN)
PAST_THE_CAP = "Proxy error(Zorvex.Velto.VevadException): Cell A1 holds at most 32767 characters; the text has %d."
FAR_PAST = {
    # (the key and the new text as the child writes them, whether the key is a pattern, the refusal)
    "pattern": ('"\\u4e00" * %d' % HUNDRED_MI, '"X"', True, "Proxy error(System.ArgumentException): " + TOO_LONG),
    "replacement": ('"a"', '"b" * %d' % HUNDRED_MI, True, PAST_THE_CAP % (HUNDRED_MI + 1)),
    "plain replacement": ('"a"', '"b" * %d' % HUNDRED_MI, False, PAST_THE_CAP % (HUNDRED_MI + 1)),
    # a refusal of the group number quoted the whole new text
    "replacement of a number past Int32": ('"a"', '"b" * %d + "$99999999999"' % HUNDRED_MI, True,
                                           "Proxy error(System.ArgumentException): Invalid pattern '" + "b" * 32767 +
                                           "\u2026': Capture group numbers must be less than or equal to Int32.MaxValue."),
    # two million `${` once took minutes to read
    "replacement of many ${": ('"a"', '"${" * %d + "}"' % 2 ** 21, True, PAST_THE_CAP % (2 ** 22 + 2)),
    # a billion units of every token kind, and a `$` that ends them, once
    # held as 40 bytes a run of one token
    "replacement of every token kind": ('"(a)(?<g>b?)"', '%r * %d + "$"' % (EVERY_TOKEN, EVERY_TOKEN_TIMES), True,
                                        PAST_THE_CAP % (2 + len(EVERY_TOKEN_AT_A_MATCH) * EVERY_TOKEN_TIMES)),
}
MOST_GROWN_FAR = 32 << 20  # bytes of peak memory


@pytest.mark.parametrize("key, new_text, regex, expected", list(FAR_PAST.values()), ids=list(FAR_PAST))
def test_a_text_far_past_its_limit_is_refused_in_memory_of_the_limit(run, key, new_text, regex, expected):
    done = run(FAR_PAST_ITS_LIMIT % {"text": '"za"', "after": '"za"', "key": key, "new_text": new_text, "regex": regex,
                                     "whole": False}, env={"ZVX_STANDIN_CALL_LOG": "0"}, timeout=60)
    assert done.returncode == 0, done
    refusal, grown, unchanged = json.loads(done.lines[-1])
    assert (refusal, unchanged) == (expected, True)
    assert grown <= MOST_GROWN_FAR, "%d bytes more at the peak to refuse a text far past its limit" % grown


# A new text past the cap went on being built, every token of the
# replacement appended at every match (a minute for "$0" * 300,000 over a full
# cell), and a replacement was held as 40 bytes a token, a `$$` apart from
# the text before it (650 MB for "$$" * 10,000,000), then as 40 bytes a run
# of one token (175 MB for 2 Mi runs). Past the cap a match is only
# counted, and a run of one token is one part, so a group that takes no
# part costs a step however often it stands. A plain key no cell can hold
# was copied three times before it found none.
TEN_MILLION = 10 ** 7
SPENT_ON_THE_REPLACEMENT = (
    "Proxy error(System.Text.RegularExpressions.RegexMatchTimeoutException): The Regex engine has timed out while "
    "trying to match the pattern '%s' to an input string: its backtracking passed the stand-in's bound (the steps or "
    "the time of one search, which reading the replacement at each match spends too).")
FULL = '"a" * 32767'
EACH = TEN_MILLION // 24  # "$1", ten "b$" and "$0": 22 units a match
LONG_RUNS = 2 ** 21  # 128 units each
PAST_THE_CAP_TOKENS = {
    # (the cell's text, the key, the new text, whether the key is a pattern, whole cell, the answer, the text after)
    "$0 over a full cell": (FULL, '"a"', '"$0" * 300000', True, False, PAST_THE_CAP % (32767 * 300000), FULL),
    "$$": ('"xa"', '"(a)"', '"$$" * %d' % TEN_MILLION, True, False, PAST_THE_CAP % (TEN_MILLION + 1), '"xa"'),
    "$&": ('"xa"', '"(a)"', '"$&" * %d' % TEN_MILLION, True, False, PAST_THE_CAP % (TEN_MILLION + 1), '"xa"'),
    "$1": ('"xa"', '"(a)"', '"$1" * %d' % TEN_MILLION, True, False, PAST_THE_CAP % (TEN_MILLION + 1), '"xa"'),
    "$_": ('"xa"', '"(a)"', '"$_" * %d' % TEN_MILLION, True, False, PAST_THE_CAP % (2 * TEN_MILLION + 1), '"xa"'),
    "text and $$ between groups": ('"xa"', '"(a)"', '("$1" + "b$$" * 10 + "$0") * %d' % EACH, True, False,
                                   PAST_THE_CAP % (1 + 22 * EACH), '"xa"'),
    "$1 of a group that takes no part": (FULL, '"(b)?a"', '"$1" * %d + "!"' % TEN_MILLION, True, False, 1,
                                         '"!" * 32767'),
    # tokens that add nothing at a match, more parts than are kept: each
    # part and each unit read again past them spends the search's steps
    "$1$2 of groups that take no part": (FULL, '"(b)?(c)?a"', '"$1$2" * %d + "!"' % (TEN_MILLION // 2), True, False,
                                         SPENT_ON_THE_REPLACEMENT % "(b)?(c)?a", FULL),
    "long runs of two groups": ('"xmx"', '"(m)(z?)"', '("$1" * 32 + "$2" * 32) * %d' % LONG_RUNS, True, False,
                                PAST_THE_CAP % (2 + 32 * LONG_RUNS), '"xmx"'),
    "a plain key": ('"za"', '"a" * %d' % HUNDRED_MI, '"X"', False, False, 0, '"za"'),
    "a plain key of CJK letters": ('"\\u4e00"', '"\\u4e00" * %d' % HUNDRED_MI, '"X"', False, False, 0, '"\\u4e00"'),
    "a plain key as a whole cell": ('"za"', '"z" * %d' % HUNDRED_MI, '"X"', False, True, 0, '"za"'),
}


@pytest.mark.parametrize("text, key, new_text, regex, whole, expected, after", list(PAST_THE_CAP_TOKENS.values()),
                         ids=list(PAST_THE_CAP_TOKENS))
def test_a_replace_past_the_cap_stops_at_it(run, text, key, new_text, regex, whole, expected, after):
    done = run(FAR_PAST_ITS_LIMIT % {"text": text, "after": after, "key": key, "new_text": new_text, "regex": regex,
                                     "whole": whole}, env={"ZVX_STANDIN_CALL_LOG": "0"}, timeout=RUNAWAY_CAP)
    assert done.returncode == 0, done
    answer, grown, as_expected = json.loads(done.lines[-1])
    assert (answer, as_expected) == (expected, True)
    assert grown <= MOST_GROWN_FAR, "%d bytes more at the peak than the texts the child holds" % grown


# A reference of the replacement was read again at every match: its name
# scanned, built and looked up, or its number read digit by digit, at each
# of a thousand matches of no units, for over a minute a replace. Each
# replace below ends, or is refused as a time-out with nothing changed,
# within MOST_SECONDS.
REFERENCES_IN_CHILD = """
import json, time
import zorvex.velto as velto
def replace(pattern, replacement, sheets):
    book = velto.Workbook()
    for _ in range(sheets - 1):
        book.worksheets.add()
    cells = [book.worksheets[k].vevad.get(0, 0) for k in range(sheets)]
    for cell in cells:
        cell.put_value("a" * 999)
    options = velto.ReplaceOptions()
    options.regex_key = True
    started = time.perf_counter()
    try:
        answer = book.replace(pattern, replacement, options)
    except RuntimeError as error:
        answer = str(error)
    return [answer, [cell.value for cell in cells], time.perf_counter() - started]
out = {}
for name, (first, second, times, sheets) in %r.items():
    pattern = "(?<%%s>)(?<%%s>)" %% (first, second) if first.isalpha() else "()()"
    out[name] = replace(pattern, ("${%%s}${%%s}" %% (first, second)) * times + "x", sheets)
print(json.dumps(out))
"""
N = "N" * 60
TWO_BYTES = "\u0100" * 60
REFERENCES = {  # name: (the first reference, the second, how often both stand, the sheets of a cell each)
    "names": (N, N[:-1] + "M", 30000, 2),
    "names of two-byte letters": (TWO_BYTES, TWO_BYTES[:-1] + "\u0101", 35000, 1),
    "numbers of 62 digits": ("0" * 61 + "1", "0" * 61 + "2", 30000, 2),
}


def test_references_of_the_replacement_are_read_once_not_at_every_match(run):
    done = run(REFERENCES_IN_CHILD % REFERENCES, timeout=len(REFERENCES) * MOST_SECONDS + 10)
    assert done.returncode == 0, done
    for name, (answer, values, seconds) in json.loads(done.lines[-1]).items():
        assert seconds <= MOST_SECONDS, "%s: %.1f s" % (name, seconds)
        sheets = REFERENCES[name][3]
        if isinstance(answer, int):  # .NET's: each empty match, and the text's end, replaced by "x"
            assert (answer, values) == (sheets, ["x" + "ax" * 999] * sheets), name
        else:
            assert answer.startswith("Proxy error(System.Text.RegularExpressions.RegexMatchTimeoutException)"), name
            assert values == ["a" * 999] * sheets, name


def test_a_plain_key_past_the_pattern_limit_is_taken(velto, book):
    cell = book.worksheets[0].vevad.get(0, 0)
    cell.put_value("b" + "a" * 9000)
    assert book.replace("a" * 9000, "X") == 1
    assert cell.value == "bX"


# ---- a new text past the cap -------------------------------------------------------------

def test_a_new_text_past_the_cap_is_refused_with_its_whole_length(velto, book):
    grid = book.worksheets[0].vevad
    grid.get(0, 0).put_value("b" * 6000)
    grid.get(1, 0).put_value("bb")
    with pytest.raises(RuntimeError) as raised:
        replace_by_pattern(velto, book, "b", "$_")
    assert str(raised.value) == ("Proxy error(Zorvex.Velto.VevadException): Cell A1 holds at most 32767 characters; "
                                 "the text has 36000000.")
    assert texts_of(grid, 2) == ["b" * 6000, "bb"]


def test_a_new_text_at_the_cap_is_taken(velto, book):
    cell = book.worksheets[0].vevad.get(0, 0)
    cell.put_value("ab")
    assert replace_by_pattern(velto, book, "b", "c" * 32766) == 1
    assert cell.value == "a" + "c" * 32766
    with pytest.raises(RuntimeError, match="holds at most 32767 characters; the text has 32768"):
        replace_by_pattern(velto, book, "a", "dd")
