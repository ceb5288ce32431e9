"""A replace by pattern over a workbook, as the tests of patterns and of
their replacements make it."""
import collections
import random
import sys


# Appended to a pattern, a tail that never matches and is past what the
# matcher compiles in place, so the pattern takes the road of shared pieces.
PAD = "(?:\\b\\B(?:\\b){1000})?"


def replace_by_pattern(velto, book, pattern, replacement, case_sensitive=True, whole_cell=False):
    options = velto.ReplaceOptions()
    options.regex_key = True
    options.case_sensitive = case_sensitive
    options.match_entire_cell_contents = whole_cell
    return book.replace(pattern, replacement, options)


def replaced_cell(velto, book, pattern, replacement, text, case_sensitive=True):
    """A1 holding `text` after the replace, and the count the replace gave."""
    cell = book.worksheets[0].vevad.get("A1")
    cell.put_value(text)
    count = replace_by_pattern(velto, book, pattern, replacement, case_sensitive)
    return cell, count


def replace_as_dotnet(compiled, text, replacement):
    """`text` with every match of a compiled `re` pattern replaced as .NET's
    Regex.Replace replaces: after a match of no units the next search starts
    a unit on, where re.sub would try for a longer match at the same place.
    `replacement` is a text, or a function of each match."""
    out, at, kept_from = [], 0, 0
    while at <= len(text):
        match = compiled.search(text, at)
        if not match:
            break
        out.append(text[kept_from:match.start()] + (replacement(match) if callable(replacement) else replacement))
        kept_from = match.end()
        at = match.end() + (match.end() == match.start())
    return "".join(out) + text[kept_from:]


# What a drawn pattern is made of, each as .NET writes it and as `re` does.
# One unit each, so that a lookbehind may hold any of them.
ONE_UNIT = [(u, u) for u in [
    "a", "b", "k", "1", "-", ".", r"\w", r"\W", r"\s", r"\S", r"\d", r"\D",
    "[xy]", "[-/]", "[^a]", "[a-c]", r"[\w-]", r"[^\W\d]", r"[\s\d]", "[Kk1]"]]
NO_UNITS = [(u, u) for u in [r"\b", r"\B", "(?m:^)", "(?m:$)"]]
QUANTIFIERS = ["*", "+", "?", "{1,2}", "*?", "+?", "??"]

# One item of a drawn pattern; `before_digit` is a reference's spelling
# where a digit follows it (\1 then 1 would read as \11), `unit` whether it
# is one of ONE_UNIT or NO_UNITS, `captures` whether it holds a group.
Item = collections.namedtuple("Item", "dotnet python before_digit unit captures", defaults=[False])


class DrawnPattern:
    """One pattern drawn at random, written for .NET and for `re` side by
    side. Every group is named on the `re` side, so that .NET's numbering
    (the unnamed groups first) needs no translating."""

    def __init__(self, draw):
        self.draw = draw
        self.unnamed = self.named = 0
        self.closed = []  # a reference to each group closed so far
        self.repeats_a_capture = False

    def alternation(self, depth):
        branches = [self.sequence(depth) for _ in range(self.draw.choice([1, 1, 1, 2]))]
        return "|".join(b[0] for b in branches), "|".join(b[1] for b in branches)

    def sequence(self, depth):
        items = []
        for _ in range(self.draw.randint(2, 4) if depth == 0 else self.draw.choice([1, 1, 1, 2])):
            items.append(self.item(depth))
            # A reference most often right after a unit: where the unit is a
            # long piece, its call and the reference share a place.
            if self.closed and self.draw.random() < (0.8 if items[-1].unit else 0.2):
                items.append(self.quantified(self.draw.choice(self.closed)))
        dotnet = python = ""
        for item, after in zip(items, items[1:] + [None]):
            digit_after = after is not None and after.dotnet[:1].isdigit()
            dotnet += item.before_digit if item.before_digit and digit_after else item.dotnet
            python += item.python
        return dotnet, python

    def item(self, depth):
        kind = self.draw.choice(["unit"] * 5 + ["none"] + ["group"] * (3 if depth < 2 else 0) + ["look"] * (depth < 2))
        if kind == "none":
            return Item(*self.draw.choice(NO_UNITS), None, True)
        if kind == "look":
            return self.lookaround(depth)
        if kind == "group":
            return self.group(depth)
        return self.quantified(Item(*self.draw.choice(ONE_UNIT), None, True))

    def quantified(self, item):
        if self.draw.random() >= 0.12:
            return item
        q = self.draw.choice(QUANTIFIERS)
        self.repeats_a_capture |= item.captures
        return item._replace(dotnet=item.dotnet + q, python=item.python + q,
                             before_digit=item.before_digit and item.before_digit + q)

    def lookaround(self, depth):
        if self.draw.random() < 0.5:  # re looks behind by a fixed length only
            opening = self.draw.choice(["(?<=", "(?<!"])
            dotnet, python = self.draw.choice(ONE_UNIT)
        else:
            # no groups in a negative one, whose captures re kept before 3.11
            opening = self.draw.choice(["(?=", "(?!"])
            dotnet, python = self.alternation(depth + 1 if opening == "(?=" else 2)
        return Item(opening + dotnet + ")", opening + python + ")", None, False)

    def group(self, depth):
        kind = self.draw.choice(["unnamed", "unnamed", "named", "plain", "caseless"])
        if kind == "unnamed":  # numbered as it opens, taken as a reference once closed
            self.unnamed += 1
            number, name = self.unnamed, "u%d" % self.unnamed
        elif kind == "named":
            self.named += 1
            name = "n%d" % self.named
        held = len(self.closed)
        dotnet, python = self.alternation(depth + 1)
        captures = kind in ("unnamed", "named") or len(self.closed) > held
        if kind == "unnamed":
            dotnet, python = "(%s)" % dotnet, "(?P<%s>%s)" % (name, python)
            self.closed.append(Item("\\%d" % number, "(?P=%s)" % name, "\\k<%d>" % number, False))
        elif kind == "named":
            dotnet, python = "(?<%s>%s)" % (name, dotnet), "(?P<%s>%s)" % (name, python)
            self.closed.append(Item("\\k<%s>" % name, "(?P=%s)" % name, None, False))
        else:
            opening = "(?:" if kind == "plain" else "(?i:"
            dotnet, python = opening + dotnet + ")", opening + python + ")"
        return self.quantified(Item(dotnet, python, None, False, captures))


def drawn_patterns(seed, count):
    """(.NET's pattern, re's, whether the replace ignores case), `count` of
    them; re's is None where this interpreter's re reads the pattern
    otherwise: before 3.11 it kept what a repeated group captured in a
    repetition it then backtracked out of."""
    draw = random.Random(seed)
    rows = []
    for _ in range(count):
        pattern = DrawnPattern(draw)
        dotnet, python = pattern.alternation(0)
        if draw.random() < 0.15:
            dotnet, python = "(?i)" + dotnet, "(?i)" + python
        fair = not pattern.repeats_a_capture or sys.version_info >= (3, 11)
        rows.append((dotnet, python if fair else None, draw.random() < 0.15))
    return rows
