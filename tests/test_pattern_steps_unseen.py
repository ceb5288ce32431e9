"""A search's budget counts its steps at callouts written into the pattern;
they change nothing the pattern matches. A pattern replaces alike with the
steps counted, uncounted (velto_standin.set_pattern_steps(False)) and with
its long constructs shared, and as .NET answers where the answer is given."""
import random
import re

import pytest

from support.patterns import PAD, grammar_patterns, replace_as_dotnet, replace_by_pattern

UPPER, LOWER = "\U00010400", "\U00010428"  # one letter beyond the first plane, its two cases


def replaced(velto, standin, book, pattern, cells, counted=True, case_sensitive=True, replacement="<$0>"):
    grid = book.worksheets[0].vevad
    for row, text in enumerate(cells):
        grid.get(row, 0).put_value(text)
    standin.set_pattern_steps(counted)
    try:
        replace_by_pattern(velto, book, pattern, replacement, case_sensitive=case_sensitive)
    finally:
        standin.set_pattern_steps(True)
    return [grid.get(row, 0).value for row in range(len(cells))]


def unlike(velto, standin, book, rows, cells, replacement="<$0>"):
    """The rows whose replace is not the same counted, uncounted and shared."""
    wrong = []
    for pattern, case_sensitive in rows:
        counted = replaced(velto, standin, book, pattern, cells, True, case_sensitive, replacement)
        uncounted = replaced(velto, standin, book, pattern, cells, False, case_sensitive, replacement)
        shared = replaced(velto, standin, book, pattern + PAD, cells, True, case_sensitive, replacement)
        if not counted == uncounted == shared:
            wrong.append((ascii(pattern), case_sensitive, ascii(counted), ascii(uncounted), ascii(shared)))
    return wrong


# A step stands after every 16 items in a row; an astral letter without
# regard to case is two items, whose low half folds only right after its
# high half. Drawn: items of one unit each, plain or in groups, and the
# letter at every place from the 10th item to the 22nd, in either case.
FILLERS = ["x", "[xy]", r"\w", "."]
PAIR_CELLS = ["x" * 40 + LOWER + "x" * 4, "x" * 40 + UPPER + "y", "xy" * 20 + LOWER + UPPER + LOWER, LOWER * 30]


def pair_rows(seed):
    draw = random.Random(seed)
    rows = []
    for before in range(10, 23):
        items = [draw.choice(FILLERS) for _ in range(before)]
        letter = draw.choice([UPPER, LOWER, UPPER + LOWER, UPPER + "x"])
        after = "".join(draw.choice(FILLERS) for _ in range(draw.randint(0, 3)))
        pattern = "".join(items) + letter + after
        rows.append((pattern, False))
        rows.append(("(" + pattern + ")", False))
        rows.append(("(?:" + "".join(items[:8]) + ")" + "".join(items[8:]) + letter, False))
        rows.append((r"\b" + "".join(items[1:]) + letter, False))
    return rows


@pytest.mark.parametrize("seed", [1, 2, 3])
def test_a_letter_beyond_the_first_plane_folds_wherever_the_steps_fall(velto, standin, book, seed):
    assert not unlike(velto, standin, book, pair_rows(seed), PAIR_CELLS)


# \G stands where the last match ended: a repeat before it gives back to
# stand there, as .NET's does, whatever follows the \G.
REPEATS = ["?", "*", "+", "{0,2}", "{1,3}", "{2}", "{0,}", "??", "*?", "+?", "{0,2}?"]
REPEATED = ["7", "[78]", r"\d", "(7)", "(?:7|8)", "(?>7)", "(?i:7)"]
G_CELLS = ["b7", "b77b7", "7b778", "bb7b", "77", "b"]


def last_end_rows(seed):
    draw = random.Random(seed)
    rows = []
    for repeat in REPEATS:
        for item in REPEATED:
            before, after = draw.choice(["b|", "b|x?", "(?:b|", "b|b*"]), draw.choice(["", "7?", r"\d*", "b?"])
            tail = ")" if before.startswith("(") else ""
            rows.append((before + item + repeat + r"\G" + after + tail, draw.random() < 0.5))
    return rows


@pytest.mark.parametrize("seed", [1, 2])
def test_a_repeat_before_the_last_match_end_gives_back_whatever_counts_it(velto, standin, book, seed):
    assert not unlike(velto, standin, book, last_end_rows(seed), G_CELLS)


# .NET's answers, each replace writing every match as <$0>.
ANSWERS = [  # (pattern, case_sensitive, cell text, the text after)
    ("b|7?\\G", True, "b7", "<b><>7"),
    ("b|7*\\G", True, "b7", "<b><>7"),
    ("b|(7?)\\G", True, "b7", "<b><>7"),
    ("b|7+\\G", True, "b7", "<b>7"),
    ("b|7??\\G", True, "b7", "<b><>7"),
    ("x" * 15 + UPPER, False, "x" * 15 + LOWER, "<" + "x" * 15 + LOWER + ">"),
    ("(" + "x" * 15 + UPPER + ")", False, "x" * 15 + LOWER, "<" + "x" * 15 + LOWER + ">"),
    ("x" * 31 + UPPER, False, "x" * 31 + LOWER, "<" + "x" * 31 + LOWER + ">"),
    # a comment between an item and its quantifier: the unit is repeated
    ("(a)b(?#c)*", True, "abbb", "<abbb>"),
    (".*?t(?#c)*he", True, "xtthe", "<xtthe>"),
    ("a*b(?#c)*a", True, "aa", "<aa>"),
    ("a*b(?#c)*a|(?i:(z)\\1)", True, "aa", "<aa>"),
]


@pytest.mark.parametrize("pattern, case_sensitive, text, after", ANSWERS)
def test_a_pattern_with_callouts_answers_as_dotnet_answers(velto, standin, book, pattern, case_sensitive, text, after):
    for counted in (True, False):
        assert replaced(velto, standin, book, pattern, [text], counted, case_sensitive) == [after]
    assert replaced(velto, standin, book, pattern + PAD, [text], True, case_sensitive) == [after]


# A repeat of one item met once an attempt has no step after it where it
# starts the pattern, or, interpreted (beside an alternative of a
# backreference without regard to case that never matches) or after what
# the matcher does not pass over (a lookbehind, a boundary), where every
# unit it gives back fails at once, takes its first few dozen units without
# a step and the rest with one: greedy or lazy, it takes what it takes
# uncounted, over runs shorter and longer than those few dozen.
LEADING = ["a", "[ab]", r"\w", ".", "(?i:a)", "[^c]"]
LEADING_REPEATS = ["*", "+", "*?", "+?", "{2,}", "{70,}", "{2,}?", "{130,}?", "{0,3}"]
AFTER = ["", "b", "a", "ab", "(?=b)", "a{3}b", "$", r"\b", "a*b", "c|a", "c", ")c", "-"]
RUN_CELLS = ["a" * 200 + "b" + "a" * 70, "ab" * 100, "a" * 63 + "b", "a" * 64, "a" * 65 + "c", "a" * 129 + "c" + "a" * 128,
             "a" * 70 + "-" + "a" * 64 + "c"]
NEVER_INTERPRETED = r"|(?i:(z)\1)"


def leading_rows(seed):
    draw = random.Random(seed)
    rows = []
    for item in LEADING:
        for repeat in LEADING_REPEATS:
            after = draw.choice(AFTER)
            before = draw.choice(["", "", "(?<=[ab-])", r"\b"])
            pattern = before + ("(" if after.startswith(")") else "") + item + repeat + after
            rows += [(pattern, True), (pattern + NEVER_INTERPRETED, True)]
    return rows


@pytest.mark.parametrize("seed", [1, 2])
def test_a_repeat_met_once_an_attempt_takes_what_it_takes_uncounted(velto, standin, book, seed):
    rows = leading_rows(seed)
    assert not unlike(velto, standin, book, rows, RUN_CELLS)
    # and what re takes, as these are ASCII
    wrong = [(pattern, cell) for pattern, _ in rows for cell, mine in
             zip(RUN_CELLS, replaced(velto, standin, book, pattern, RUN_CELLS))
             if mine != replace_as_dotnet(re.compile(pattern), cell, lambda match: "<%s>" % match.group())]
    assert not wrong, wrong


# A group that opens the pattern is matched without its capture, an empty
# group where it ends standing for it, and a lazy repeat met once an
# attempt before a unit has its step after that unit: every group takes
# what it takes uncounted, shared and as re reads it, whether the opening
# group is repeated, named, referred to or left out by an alternative.
OPENING = [r"\w+", "[ab]+", "a*?", ".*?", r"\d+", "(?:a|b)+", "a", r"\w+?", "[^:]*", "a|b"]
OPENING_AFTER = [r"\s*:", r"-?\d", "b", r"\s*:\s*(\w+)", "|b", "c|(a)", r"\1", "+b", r"\.x", ":(b)", "", r" ?\d*;"]
OPENING_CELLS = ["ab : cd", "aab-1 b:c", "abab:x a1", "xx;", "a.x aa.x", "  :b ab:bb", "12-3 4", "ab 12;a;"]


def opening_rows(seed):
    draw = random.Random(seed)
    rows = [("(" + body + ")" + after, True) for body in OPENING for after in draw.sample(OPENING_AFTER, 5)]
    # and a group that only a construct called where pieces are shared stands before
    return rows + [(r"\S(\w+)\s*:", True), (r"\b(a*?)b", True)]


@pytest.mark.parametrize("seed", [1, 2])
def test_a_group_that_opens_the_pattern_takes_what_it_takes_uncounted(velto, standin, book, seed):
    wrong = []
    for row in opening_rows(seed):
        compiled = re.compile(row[0])
        groups = range(compiled.groups + 1)
        replacement = "<" + "|".join("$%d" % i for i in groups) + ">"
        wrong += unlike(velto, standin, book, [row], OPENING_CELLS, replacement)
        expected = [replace_as_dotnet(compiled, cell, lambda match: "<" + "|".join(match.group(i) or "" for i in groups) + ">")
                    for cell in OPENING_CELLS]
        if replaced(velto, standin, book, row[0], OPENING_CELLS, replacement=replacement) != expected:
            wrong.append(row[0])
    assert not wrong, wrong
    # .NET numbers a named group after the unnamed ones
    assert replaced(velto, standin, book, r"(?<w>\w+)\s*=\s*(\d+)", ["ab = 12;"], replacement="<${w}/$1/$2>") == ["<ab/12/ab>;"]


# .NET passes over (?#...) anywhere between items, and under (?x) white
# space and # comments to the end of the line too: between two items, an
# item and its quantifier, a quantifier and its lazy mark, and at either
# end of a group. A pattern replaces as the same pattern without them,
# whatever the reader looks ahead past. Inside a class, a counted
# quantifier or an escape a blank is itself, so the items keep theirs.
SPACED_BLANKS = [" ", "\t", "\n", "\r", "\f", " \t ", "#c\n", "# a b *\n", "(?#c)", " (?#c)\t", "\n#\n"]
BLANK_UNITS = ["a", "b", "b", ",", r"\w", "[ab]", ".", r"\d", r"\s", "[ ,]", "[ a]", r"\ ", r"\#"]
BLANK_REPEATS = ["*", "+", "?", "{2}", "{1,3}", "{0,2}", "{2,}"]
GROUP_REPEATS = ["?", "{2}", "{0,2}"]  # bounded, so that no repeat of repeats runs away
BLANK_GROUPS = ["(", "(", "(?:", "(?i:", "(?<g%d>"]
BLANK_CELLS = ["a", "abbb", "ab", "apple,,, pear", "ba ab,a b#", "aab b,ab 12", "AbB a1 2", "a{1,2}  b"]


class Gap:
    """A place between two tokens, and whether (?x) holds there."""

    def __init__(self, spaced):
        self.spaced = spaced


class BlankedPattern:
    """A pattern drawn as its tokens with a gap between every two."""

    def __init__(self, draw):
        self.draw = draw
        self.named = 0

    def sequence(self, spaced, depth, opening=False):
        tokens = []
        for i in range(self.draw.randint(1, 3)):
            if i:
                tokens.append(Gap(spaced))
            grouped = (opening and i == 0) or (depth < 2 and self.draw.random() < 0.3)
            if grouped:
                tokens += self.group(spaced, depth, opening and i == 0)
            else:  # a blank where (?x) does not hold is itself
                tokens.append(self.draw.choice(BLANK_UNITS + ([] if spaced else [" ", " ", "#"])))
            # the group that opens the pattern mostly unrepeated, as the reader
            # then looks past it for a unit
            if self.draw.random() < (0.3 if opening and i == 0 else 0.6):
                tokens += [Gap(spaced), self.draw.choice(GROUP_REPEATS if grouped else BLANK_REPEATS)]
                if self.draw.random() < 0.3:
                    tokens += [Gap(spaced), "?"]
        return tokens

    def group(self, spaced, depth, capture):
        opening = "(" if capture else self.draw.choice(BLANK_GROUPS)
        if "%d" in opening:
            self.named += 1
            opening %= self.named
        body = self.sequence(spaced, depth + 1)
        if self.draw.random() < 0.2:
            body += [Gap(spaced), "|", Gap(spaced)] + self.sequence(spaced, depth + 1)
        return [opening, Gap(spaced)] + body + [Gap(spaced), ")"]

    def tokens(self):
        """(?x) over it all, over an inline group, or up to a (?-x)."""
        form = self.draw.choice(["all", "inline", "until"])
        if form == "all":
            return ["(?x)", Gap(True)] + self.sequence(True, 0, self.draw.random() < 0.7) + [Gap(True)]
        if form == "inline":
            before = self.sequence(False, 0) + [Gap(False)] if self.draw.random() < 0.5 else []
            return (before + ["(?x:", Gap(True)] + self.sequence(True, 1) + [Gap(True), ")", Gap(False)] +
                    self.sequence(False, 0) + [Gap(False)])
        return (["(?x)", Gap(True)] + self.sequence(True, 0, self.draw.random() < 0.7) + [Gap(True), "(?-x)", Gap(False)] +
                self.sequence(False, 0) + [Gap(False)])

    def blank(self, gap):
        if self.draw.random() < 0.2:
            return ""
        return self.draw.choice(SPACED_BLANKS) if gap.spaced else self.draw.choice(["(?#c)", "(?#)", "(?#a b)(?#*)"])


def blanked_rows(seed, count=120):
    """Pairs of a pattern with blanks and comments and the same without."""
    draw = random.Random(seed)
    rows = []
    for _ in range(count):
        pattern = BlankedPattern(draw)
        tokens = pattern.tokens()
        with_blanks = "".join(pattern.blank(t) if isinstance(t, Gap) else t for t in tokens)
        without = "".join(t for t in tokens if not isinstance(t, Gap))
        rows.append((with_blanks, without, draw.random() < 0.7))
    return rows


@pytest.mark.parametrize("seed", [2, 3, 4])
def test_a_pattern_replaces_as_it_does_without_its_blanks_and_comments(velto, standin, book, seed):
    wrong = []
    for with_blanks, without, case_sensitive in blanked_rows(seed):
        plain = replaced(velto, standin, book, without, BLANK_CELLS, False, case_sensitive, "<$0|$1>")
        for pattern in (with_blanks, without):
            for counted, pad in ((True, ""), (False, ""), (True, PAD)):
                mine = replaced(velto, standin, book, pattern + pad, BLANK_CELLS, counted, case_sensitive, "<$0|$1>")
                if mine != plain:
                    wrong.append((ascii(pattern), counted, bool(pad), ascii(mine), ascii(plain)))
    assert not wrong, wrong


# .NET's answers, as each replace writes them.
BLANK_ANSWERS = [  # (pattern, case_sensitive, replacement, cell text, the text after)
    ("(?x)(a)b *", True, "[$1]", "a", "[a]"),
    ("(?x)(a)b *", True, "[$1]", "abbb", "[a]"),
    ("(?x)(a)b {2}", True, "[$1]", "ab", "ab"),
    ("(?x) (\\w+) , *", True, "<$1>", "apple,,, pear", "<apple> <pear>"),
    ("(?x)(a)b\t*", True, "[$1]", "abbb", "[a]"),
    ("(?x)(a)b # then many\n*", True, "[$1]", "abbb", "[a]"),
    ("(?x)(a)b *?", True, "[$1]", "abbb", "[a]bbb"),
    ("(?x)(?<n>a)b *", True, "[${n}]", "abbb", "[a]"),
    ("(?ix)(a)b *", False, "[$1]", "ABbB", "[A]"),
    ("(?x)(a)b *(?-x) b", True, "[$1]", "abb b", "[a]"),
    ("(?x)(a) (?#c) b +", True, "[$1]", "abb", "[a]"),
    # past a group's end the options before it hold again
    ("a(?x:[ a]*) b", True, "X", "aa  b", "X"),
    ("a(?x:(?:[ a]*)) b", True, "X", "aa  b", "X"),
    # without (?x) a blank is itself; in a class, a counted quantifier or
    # after a backslash too
    ("(a)b *", True, "[$1]", "ab  ", "[a]"),
    ("(?x)[a b]+", True, "X", "a b", "X"),
    ("(?x)a{1, 2}", True, "X", "aa a{1,2}", "aa X"),
    ("(?x)a\\ +", True, "X", "a   b", "Xb"),
]


def test_blanks_and_comments_between_items_answer_as_dotnet_answers(velto, standin, book):
    wrong = []
    for pattern, case_sensitive, replacement, text, after in BLANK_ANSWERS:
        for counted, pad in ((True, ""), (False, ""), (True, PAD)):
            mine = replaced(velto, standin, book, pattern + pad, [text], counted, case_sensitive, replacement)
            if mine != [after]:
                wrong.append((ascii(pattern), counted, bool(pad), ascii(mine)))
    assert not wrong, wrong


# What a look of the rewrites takes for the item after a repeat, or after
# the group that opens the pattern, is what the reader writes there. Each
# was read otherwise: a lookahead or an end that its quantifier lets take
# nothing was taken for required, a count with leading zeros for taking
# one, and \<n> or \'n' for a unit, so that the repeat before it was made
# possessive, the opening group's end marked inside the group after it,
# or a step written between a unit and its quantifier. .NET's answers.
READ_AS_WRITTEN = [  # (pattern, replacement, cell text, the text after)
    (r"xa+(?=b)?a", "<$0>", "xaa", "<xaa>"),
    (r"xa+(?=b)*a", "<$0>", "xaa", "<xaa>"),
    (r"xa+(?=b){0,1}a", "<$0>", "xaa", "<xaa>"),
    (r"xa+(?=b){0}a", "<$0>", "xaa", "<xaa>"),
    (r"x\s+(?=\S)?\s", "<$0>", "x  ", "<x  >"),
    (r"x\d+(?=\D){0,3}\d", "<$0>", "x12", "<x12>"),
    (r"xa+$?a", "<$0>", "xaa", "<xaa>"),
    (r"xa+$*a", "<$0>", "xaa", "<xaa>"),
    (r"xa+\Z?a", "<$0>", "xaa", "<xaa>"),
    (r"xa+\z{0,1}a", "<$0>", "xaa", "<xaa>"),
    (r"(?m)xa+${0}a", "<$0>", "xaa", "<xaa>"),
    (r"x\d+$?\d", "<$0>", "x12", "<x12>"),
    (r"xa+(?=$?a)a", "<$0>", "xaa", "<xaa>"),
    (r"xa+b{00,2}a", "<$0>", "xaa", "<xaa>"),
    (r"x\d+\.{00,1}\d", "<$0>", "x12", "<x12>"),
    (r"xa+b{00}a", "<$0>", "xaa", "<xaa>"),
    (r"xa+b{000,5}a", "<$0>", "xaa", "<xaa>"),
    (r"(a)xa+\<1>", "<$0>", "axaa", "<axaa>"),
    (r"(a+)\<1>", "<$0>", "aaaa", "<aaaa>"),
    (r"(a)xa+(?=\<1>)", "<$0>", "axaa", "<axa>a"),
    (r"(?<n>a)xa+\<n>", "<$0>", "axaa", "<axaa>"),
    (r"(?<n>a)xa+\'n'", "<$0>", "axaa", "<axaa>"),
    (r"(a)\<2>?(b)", "[$1|$2|$+]", "ab", "[a|b|b]"),
    (r"(a)\<2>?(b)(c)", "[$1|$2|$+]", "abc", "[a|b|c]"),
    (r"\w*?\<1>?b+(c)", "<$0>", "abbbc", "<abbbc>"),
    # a repeat of a place is never written possessive: the matcher then
    # takes that place for required after the repeat before it
    (r"b+\Z{0,2}b", "<$0>", "abbbc", "a<bbb>c"),
    (r"xb+$?b", "<$0>", "xbbb", "<xbbb>"),
]


@pytest.mark.parametrize("pattern, replacement, text, after", READ_AS_WRITTEN)
def test_what_follows_a_repeat_or_the_opening_group_reads_as_written(velto, standin, book, pattern, replacement, text,
                                                                     after):
    for counted, pad in ((True, ""), (False, ""), (True, PAD)):
        assert replaced(velto, standin, book, pattern + pad, [text], counted, True, replacement) == [after], (counted, pad)


# Patterns drawn from the reader's own grammar, weighted to what its
# rewrites look at (support/patterns.py's GrammarPattern): each replaces
# alike counted, uncounted and shared, and as `re` does where its meaning
# is plain (the cells are ASCII, as `re` reads them as .NET does).
GRAMMAR_CELLS = ["xaa", "x12", "axaa", "aaaa", "abbbc", "ab\nb\n", "x  a1", "ba-ab'a", "Ax.a<1>b", "1a\tb\x07"]


def outcome(velto, standin, book, pattern, counted, case_sensitive, pad=""):
    """The cells after the replace, or its refusal, the pattern named as P."""
    try:
        return replaced(velto, standin, book, pattern + pad, GRAMMAR_CELLS, counted, case_sensitive, "<$0|$1>")
    except RuntimeError as refusal:
        return str(refusal).replace(pattern + pad, "P")


def as_re(in_re, ignore_case):
    compiled = re.compile(in_re, re.I if ignore_case else 0)
    # .NET's $1: its first unnamed group, or its first named one where it has none
    first = next((name for name in ("u1", "n1") if name in compiled.groupindex), None)
    answer = (lambda m: "<%s|%s>" % (m.group(), m.group(first) or "")) if first else (lambda m: "<%s|$1>" % m.group())
    return [replace_as_dotnet(compiled, cell, answer) for cell in GRAMMAR_CELLS]


@pytest.mark.parametrize("seed", [2, 4, 5])
def test_a_pattern_drawn_from_the_readers_grammar_replaces_alike_every_way(velto, standin, book, seed):
    wrong = []
    for pattern, in_re, ignore_case in grammar_patterns(standin.pattern_grammar(), seed, 150):
        counted = outcome(velto, standin, book, pattern, True, not ignore_case)
        uncounted = outcome(velto, standin, book, pattern, False, not ignore_case)
        shared = outcome(velto, standin, book, pattern, True, not ignore_case, PAD)
        by_re = as_re(in_re, ignore_case) if in_re else counted
        if not counted == uncounted == shared == by_re:
            wrong.append((ascii(pattern), ignore_case, ascii(counted), ascii(uncounted), ascii(shared), ascii(by_re)))
    assert not wrong, wrong
