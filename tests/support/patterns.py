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


# ---- patterns drawn from the reader's own tables ---------------------------------
# What the reader's rewrites look at past a repeat of one item: the groups
# that close after it, what may take nothing there (a unit, a place
# between units or a lookahead under a quantifier that lets it take none),
# a lookahead's first item, an end, a unit or set the repeat takes or not,
# a backreference in every spelling .NET reads, and the item after a
# group that opens the pattern. Each construct as .NET writes it and as
# `re` does, None where `re` has no plain meaning for it; the escapes,
# sets, places and options come from the reader's own tables
# (velto_standin.pattern_grammar), so that what the reader comes to take
# is drawn as it comes.
LETTERS = "abx1"
REPEATS = ["*", "+", "*?", "+?", "{1,}", "{2,}", "{0,}?", "?", "{1,3}", "{00,}"]
# every quantifier form: counts with leading zeros, {0}, and those that
# let their item take nothing
TAKES_NONE = ["?", "*", "??", "*?", "{0}", "{00}", "{0,0}", "{0,1}", "{00,2}", "{000,5}", "{0,}"]
TAKES_ONE = ["+", "{1}", "{01}", "{2}", "{1,3}", "+?"]
# on ASCII cells, the categories `re` writes as classes (not those of one
# case, which .NET's fold leaves as they are where `re`'s would not)
ASCII_CATEGORIES = {"L": "[A-Za-z]", "N": "[0-9]", "Nd": "[0-9]", "Zs": " ", "Cc": "[\\x00-\\x1f\\x7f]"}
PLAIN_OPTIONS = "imsx"  # `re` scopes these as .NET does; n has no counterpart


class Piece:
    """A drawn construct as .NET writes it and as `re` does (None: no plain
    meaning); `before_digit` is a backreference's spelling where a digit
    follows it."""

    def __init__(self, dotnet, python, before_digit=None):
        self.dotnet, self.python, self.before_digit = dotnet, python, before_digit


class GrammarPattern:
    """One pattern drawn from the reader's grammar, weighted to what each
    rewrite looks at. Every group is named on the `re` side, so that
    .NET's numbering (the unnamed groups first) needs no translating."""

    def __init__(self, grammar, draw):
        self.draw = draw
        self.blanks = grammar["spaced_blanks"]
        self.options = grammar["option_letters"]
        self.letters = [Piece(u, u) for u in LETTERS]
        self.escaped = ([Piece("\\" + letter, "\\x%02x" % unit) for letter, unit in grammar["unit_escapes"].items()] +
                        [Piece("\\%s%0*x" % (letter, digits, ord(u)), u) for letter, digits in grammar["hex_escapes"].items()
                         for u in "ab"] +
                        [Piece(*pair) for pair in [("\\.", "\\."), ("\\-", "-"), ("\\<", "<"), ("\\'", "'"), ("\\cJ", "\\n"),
                                                   ("\\012", "\\n")]])
        places = {"A": "\\A", "z": "\\Z", "Z": "(?=\\n?\\Z)"}  # \G has no `re` counterpart
        self.places = ([Piece("\\" + letter, places.get(letter)) for letter in grammar["anchor_escapes"]] +
                       [Piece("\\" + letter, "\\" + letter) for letter in grammar["boundary_escapes"]] +
                       [Piece(unit, unit) for unit in grammar["optional_units"] if unit != "."])
        self.classes = ([Piece("\\" + letter, "\\" + letter) for letter in grammar["set_escapes"]] +
                        [Piece(".", ".")] + [Piece(c, c) for c in ["[ab]", "[^a]", "[a-c]", "[\\d.]", "[x\\s]", "[^\\W1]"]])
        self.categories = [Piece("\\%s{%s}" % (letter, name), ASCII_CATEGORIES.get(name) if letter == "p" else None)
                           for name in grammar["categories"] for letter in "pP"]
        self.unnamed = self.named = 0
        self.closed = []      # each group closed so far: its .NET name or number, and `re`'s reference to it
        self.forward = set()  # the groups a reference names before they open
        self.repeats_a_capture = False

    def gap(self, spaced):
        return self.draw.choice(["", "", self.draw.choice(self.blanks)]) if spaced else ""

    def quantified(self, piece, counts, spaced=False, zero_width=False):
        count = self.draw.choice(counts)
        python = piece.python and ("(?:%s)%s" % (piece.python, count) if zero_width else piece.python + count)
        return Piece(piece.dotnet + self.gap(spaced) + count, python,
                     piece.before_digit and piece.before_digit + self.gap(spaced) + count)

    def sequence(self, depth, spaced, opening=False):
        """A repeat of one item, then what a look past it meets: what it
        passes over, mostly followed by the repeat's own item, which takes
        what the repeat gives back, and anything after."""
        pieces = [self.group(depth, spaced, capture=True)] if opening else []
        head = self.unit() if self.draw.random() < 0.7 else self.set()
        if not opening or self.draw.random() < 0.6:
            # mostly after a unit, where the repeat is not scanned once a run
            # and may be written possessive
            if self.draw.random() < 0.6:
                pieces.append(self.unit())
            pieces.append(self.quantified(head, REPEATS, spaced))
        for _ in range(self.draw.choice([0, 1, 1, 2])):
            pieces.append(self.passed(spaced))
        if self.draw.random() < 0.6:
            pieces.append(head if self.draw.random() < 0.7 else self.quantified(head, TAKES_ONE, spaced))
        for _ in range(self.draw.choice([0, 1, 1, 2])):
            pieces.append(self.after(depth, spaced))
        dotnet = python = ""
        for piece, following in zip(pieces, pieces[1:] + [None]):
            digit_after = following is not None and following.dotnet[:1].isdigit()
            dotnet += (piece.before_digit if piece.before_digit and digit_after else piece.dotnet) + self.gap(spaced)
            python = None if python is None or piece.python is None else python + piece.python
        return Piece(dotnet, python)

    def passed(self, spaced):
        """What a look past a repeat passes over where it may take nothing:
        a place between units, mostly an end, or a lookahead, under a
        quantifier that lets it take none; a unit counted with leading
        zeros; a backreference spelled \\<n> or \\'n'."""
        kind = self.draw.choice(["place", "ahead", "count", "reference"])
        if kind == "place":
            ends = [place for place in self.places if place.dotnet in ("$", "\\z", "\\Z")]
            place = self.draw.choice(ends if self.draw.random() < 0.5 else self.places)
            return self.quantified(place, TAKES_NONE, spaced, True)
        if kind == "ahead":
            return self.quantified(self.lookahead(spaced, plain=True), TAKES_NONE, spaced, True)
        if kind == "count":
            return self.quantified(self.unit(), ["{00}", "{00,2}", "{000,5}", "{0}", "{00,}", "{01}"], spaced)
        return self.reference(spaced, ["\\<%s>", "\\'%s'"])

    def after(self, depth, spaced):
        kind = self.draw.choice(["unit"] * 4 + ["none"] * 4 + ["one"] * 2 + ["set"] * 2 + ["place"] * 3 + ["ahead"] * 3 +
                                ["reference"] * 4 + ["group"] * (3 if depth < 2 else 0))
        unit = self.unit()
        if kind == "unit":
            return unit
        if kind in ("none", "one"):
            return self.quantified(unit, TAKES_NONE if kind == "none" else TAKES_ONE, spaced)
        if kind == "set":
            return self.draw.choice([self.set(), self.quantified(self.set(), TAKES_NONE + TAKES_ONE)])
        if kind == "place":
            place = self.draw.choice(self.places)
            return self.quantified(place, TAKES_NONE + ["{1}", "+"], spaced, True) if self.draw.random() < 0.7 else place
        if kind == "ahead":
            return self.lookahead(spaced)
        if kind == "reference":
            return self.reference(spaced)
        return self.group(depth + 1, spaced)

    def unit(self):
        """Mostly a letter of the cells, now and then an escape of one unit."""
        return self.draw.choice(self.letters if self.draw.random() < 0.7 else self.escaped)

    def set(self):
        """A set escape or a class, now and then a category."""
        return self.draw.choice(self.categories if self.draw.random() < 0.2 else self.classes)

    def lookahead(self, spaced, plain=False):
        inside = self.draw.choice(["unit", "set", "place", "reference", "optional"])
        if inside == "reference":
            body = self.reference(spaced)
        elif inside == "optional":
            place, letter = self.quantified(self.draw.choice(self.places), TAKES_NONE, spaced, True), self.draw.choice(LETTERS)
            body = Piece(place.dotnet + letter, place.python and place.python + letter)
        else:
            body = self.unit() if inside == "unit" else self.set() if inside == "set" else self.draw.choice(self.places)
        if not plain and self.draw.random() < 0.2:  # of two ways
            other = self.unit()
            body = Piece(body.dotnet + "|" + other.dotnet, body.python and other.python and body.python + "|" + other.python)
        opening = "(?=" if plain else self.draw.choice(["(?=", "(?=", "(?!"])
        ahead = Piece(opening + body.dotnet + ")", body.python and opening + body.python + ")")
        if plain or self.draw.random() < 0.3:
            return ahead
        return self.quantified(ahead, TAKES_NONE + TAKES_ONE, spaced, True)

    def reference(self, spaced, spellings=None):
        """A backreference in one of .NET's spellings: to a group closed
        before it, or, where `re` has no meaning for it, to one that opens
        later."""
        if not self.closed or self.draw.random() < 0.15:
            number = self.unnamed + 1
            self.forward.add(number)
            name, python = str(number), None
        else:
            name, python = self.draw.choice(self.closed)
        spelling = self.draw.choice(spellings or ["\\k<%s>", "\\k'%s'", "\\<%s>", "\\'%s'"] + ["\\%s"] * 2)
        if spelling == "\\%s" and not name.isdigit():
            spelling = "\\k<%s>"
        piece = Piece(spelling % name, python, name.isdigit() and "\\k<%s>" % name)
        return self.quantified(piece, TAKES_NONE + TAKES_ONE, spaced) if self.draw.random() < 0.5 else piece

    def group(self, depth, spaced, capture=False):
        kind = "unnamed" if capture else self.draw.choice(["unnamed", "unnamed", "named", "plain", "options"])
        if kind == "unnamed":
            self.unnamed += 1
            number, name = self.unnamed, "u%d" % self.unnamed
        elif kind == "named":
            self.named += 1
            name = "n%d" % self.named
        options = self.draw.choice(self.options) if kind == "options" else ""
        inner_spaced = spaced or options == "x"
        held = len(self.closed)
        body = self.sequence(depth + 1, inner_spaced)
        if self.draw.random() < 0.2:
            other = self.sequence(depth + 1, inner_spaced)
            body = Piece(body.dotnet + "|" + other.dotnet, body.python and other.python and body.python + "|" + other.python)
        python = body.python
        if kind == "unnamed":
            dotnet, python = "(%s)" % body.dotnet, python and "(?P<%s>%s)" % (name, python)
            self.closed.append((str(number), "(?P=%s)" % name))
        elif kind == "named":
            dotnet, python = "(?<%s>%s)" % (name, body.dotnet), python and "(?P<%s>%s)" % (name, python)
            self.closed.append((name, "(?P=%s)" % name))
        elif kind == "plain":
            dotnet, python = "(?:%s)" % body.dotnet, python and "(?:%s)" % python
        else:
            dotnet = "(?%s:%s)" % (options, body.dotnet)
            python = "(?%s:%s)" % (options, python) if python and options in PLAIN_OPTIONS else None
        piece = Piece(dotnet, python)
        if not capture and self.draw.random() < 0.25:
            self.repeats_a_capture |= kind in ("unnamed", "named") or len(self.closed) > held
            return self.quantified(piece, ["?", "{0,2}", "{1}", "{00,1}"], spaced)
        return piece

    def drawn(self):
        """(.NET's pattern, re's or None)."""
        piece = self.sequence(0, False, opening=self.draw.random() < 0.35)
        if self.forward - set(range(1, self.unnamed + 1)):
            return None  # a reference to a group that never opens: drawn again
        fair = not self.repeats_a_capture or sys.version_info >= (3, 11)
        return piece.dotnet, piece.python if fair and not self.forward else None


def grammar_patterns(grammar, seed, count):
    """(.NET's pattern, re's or None, whether the replace ignores case),
    `count` of them drawn from the reader's grammar."""
    draw = random.Random(seed)
    rows = []
    while len(rows) < count:
        drawn = GrammarPattern(grammar, draw).drawn()
        if drawn:
            rows.append(drawn + (draw.random() < 0.2,))
    return rows
