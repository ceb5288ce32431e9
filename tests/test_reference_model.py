"""Every text that names cells names, after every road that changes the
sheets, what a plain model of references says it names: each cell's
formula, each text a sheet keeps beside its cells (as
api/generic/reference_texts.tab declares them) and each defined name's
formula. A seeded table draws references of every form (plain and quoted
sheets, an apostrophe doubled, other workbooks, spans with either end
quoted, whole rows and columns, several areas, names, sheet-qualified names,
references a removal left) into three workbooks and takes random chains of
renames, removals, moves, copies of a sheet within and across workbooks,
workbook copies, combines both ways and row and column edits. The model
keeps each reference in its parts (the sheets it names, its qualifier as it
stands written, its area) and never reads a text, so it shares no reading
with the engine. A road the model refuses is refused, with every text and
sheet as it was."""
import copy
import random
import re

import pytest

SEEDS = [1, 2, 3, 4]
STEPS = 60
# Where a sheet's cells with formulas and the objects that keep texts stand as
# the chain starts: below and right of the cells references are drawn to, so
# that a line edit among those moves references and the home alike, one past
# the home moves nothing, and no deletion takes a text away.
HOME = {"rows": 40, "cols": 16}
DRAWN = {"rows": 12, "cols": 8}
CELLS = 4
# No copy or combine grows a workbook past this many sheets (one more for a combine), so a chain stays quick.
MOST_SHEETS = 9
# The defined names formulas use, whether or not their workbook defines them.
NAMES = ["MyName", "Rate"]
# Each workbook's sheets and defined names as the chain starts.
BOOKS = [
    (["Sheet1", "Data", "My S", "O'Brien", "Third"], ["MyName"]),
    (["Sheet1", "My T", "R1C1"], ["Rate"]),
    (["Sheet1", "Data"], []),
]
# New names a rename draws, plain and quoted, some of which another workbook uses.
RENAMES = ["Renamed", "New Name", "AB12", "Q'x", "x.y", "_z", "2nd", "Facts", "Data", "My S", "Third", "My T",
           "O'Brien", "Sheet1"]


def same(a, b):
    return a.lower() == b.lower()


# ---- how a reference is written ----------------------------------------------------------------
_PLAIN = re.compile(r"[A-Za-z_][A-Za-z0-9_.]*\Z")
_LIKE_A1 = re.compile(r"[A-Za-z]{1,3}[0-9]+\Z")
_LIKE_R1C1 = re.compile(r"[Rr][0-9]*[Cc][0-9]*\Z")


def plain(name):
    """Whether a reference writes the sheet's name bare: only where it reads as nothing but a name."""
    return bool(_PLAIN.match(name)) and not _LIKE_A1.match(name) and not _LIKE_R1C1.match(name)


def quoted(name):
    return "'%s'" % name.replace("'", "''")


def as_needed(name):
    return name if plain(name) else quoted(name)


def qualifier(sheets):
    """The qualifier a reference is written with once what it names changed."""
    if len(sheets) == 1:
        return as_needed(sheets[0]) + "!"
    if all(plain(s) for s in sheets):
        return ":".join(sheets) + "!"
    return quoted(":".join(sheets)) + "!"


def column(c):
    letters = ""
    c += 1
    while c:
        c, r = divmod(c - 1, 26)
        letters = chr(65 + r) + letters
    return letters


class Area:
    """The cells a reference names: a cell, a block, whole rows or whole
    columns, each end absolute or not; or a name a sheet qualifies; or none
    once every cell of it was deleted."""

    def __init__(self, kind, rows=None, cols=None, fixed=(False,) * 4, name=None):
        self.kind, self.rows, self.cols, self.fixed, self.name = kind, rows, cols, fixed, name

    def text(self):
        if self.kind == "deleted":
            return "#REF!"
        if self.kind == "name":
            return self.name
        row1, col1, row2, col2 = self.fixed

        def row(r, fixed):
            return ("$" if fixed else "") + str(r + 1)

        def col(c, fixed):
            return ("$" if fixed else "") + column(c)

        if self.kind == "rows":
            return row(self.rows[0], row1) + ":" + row(self.rows[1], row2)
        if self.kind == "cols":
            return col(self.cols[0], col1) + ":" + col(self.cols[1], col2)
        first = col(self.cols[0], col1) + row(self.rows[0], row1)
        return first if self.kind == "cell" else first + ":" + col(self.cols[1], col2) + row(self.rows[1], row2)

    def edit(self, axis, at, count):
        """Follows `count` lines inserted at `at` (deleted from it where
        `count` is negative): a block grows by lines inserted inside it and
        shrinks by lines deleted from it."""
        lines = getattr(self, axis) if self.kind not in ("deleted", "name") else None
        if lines is None:
            return
        low, high = lines
        if count > 0:
            if at <= low:
                low, high = low + count, high + count
            elif at <= high:
                high += count
        else:
            last = at - count - 1
            if at <= low and high <= last:
                self.kind = "deleted"
                return
            low = low if low < at else at if low <= last else low + count
            high = high if high < at else at - 1 if high <= last else high + count
        setattr(self, axis, [low, high])


REMOVED = "#REF!"


class Ref:
    """A reference to cells of its own workbook: the sheets it names (one,
    or a span's first and last; None where it names its own sheet's cells
    unqualified; REMOVED once its sheet went), its qualifier as it stands
    written, and its area. A sheet is held by its name as the workbook
    writes it, however the reference spelled it."""

    def __init__(self, sheets, written, area):
        self.sheets, self.written, self.area = sheets, written, area

    def text(self):
        return self.written + self.area.text()

    def named(self):
        return self.sheets if isinstance(self.sheets, tuple) else ()

    def spans(self):
        return len(self.named()) == 2

    def name(self, sheets):
        """Names `sheets` instead; only one that changed is written anew."""
        if sheets != self.sheets:
            self.sheets, self.written = sheets, qualifier(sheets)


class Name:
    """A defined name used unqualified."""

    def __init__(self, name):
        self.name = name

    def text(self):
        return self.name


# A text is a list of tokens: a Ref, a Name, or text that never changes (a
# function, an operator, a string, a reference to another workbook).
def render(tokens):
    return "".join(t if isinstance(t, str) else t.text() for t in tokens)


def refs(tokens):
    return [t for t in tokens if isinstance(t, Ref)]


def spans(tokens):
    return any(r.spans() for r in refs(tokens))


def follow(tokens, names):
    """Each reference all of whose sheets `names` maps (by their lower-case
    names) names what they map to: a span is followed only where both its
    ends are."""
    for r in refs(tokens):
        if r.named() and all(s.lower() in names for s in r.named()):
            r.name(tuple(names[s.lower()] for s in r.named()))


# ---- the model ---------------------------------------------------------------------------------
class Sheet:
    def __init__(self, name, local):
        # A local sheet's texts are drawn to name only itself, other
        # workbooks and no defined name, so that some copies into another
        # workbook are taken.
        self.name, self.local = name, local
        self.home = dict(HOME)
        self.texts = {}

    def cells(self):
        return {(self.home["rows"] + k, self.home["cols"]): render(self.texts["cell", k]) for k in range(CELLS)}


class Book:
    def __init__(self):
        self.sheets, self.names = [], []  # names: [name, tokens]

    def texts(self):
        """(the sheet that holds it, or None for a defined name; its key; the tokens) of every text."""
        for sheet in self.sheets:
            for key, tokens in sheet.texts.items():
                yield sheet, key, tokens
        for name in self.names:
            yield None, name[0], name[1]

    def taken(self, name, but=None):
        return any(same(s.name, name) for s in self.sheets if s is not but)


def copy_name(name, taken):
    n = 2
    while any(same("%s (%d)" % (name, n), t) for t in taken):
        n += 1
    return "%s (%d)" % (name, n)


def uses_its_book(book, sheet):
    """Whether what the sheet holds names another sheet of its workbook or
    one of the workbook's defined names, which a copy into another workbook
    would read as that workbook's."""
    for tokens in sheet.texts.values():
        for t in tokens:
            if isinstance(t, Ref) and any(not same(s, sheet.name) for s in t.named()):
                return True
            if isinstance(t, Name) and any(same(n, t.name) for n, _ in book.names):
                return True
    return False


def copied(sheet, name, names):
    made = copy.deepcopy(sheet)
    made.name = name
    for tokens in made.texts.values():
        follow(tokens, names)
    return made


# ---- what the workbooks hold, and reading it back ------------------------------------------------
def _chart(s):
    return s.charts[0]


# Each text a sheet keeps beside its cells: (the object that keeps it, its
# property, what may be drawn into it). A series' x values read its
# collection's category data, so the two are one text here.
KEPT = {
    "print area": (lambda s: s.page_setup, "print_area", "areas"),
    "print title rows": (lambda s: s.page_setup, "print_title_rows", "rows"),
    "print title columns": (lambda s: s.page_setup, "print_title_columns", "cols"),
    "filter range": (lambda s: s.auto_filter, "range", "area"),
    "validation formula1": (lambda s: s.validations[0], "formula1", "formula"),
    "validation formula2": (lambda s: s.validations[0], "formula2", "formula"),
    "rule formula1": (lambda s: s.conditional_formattings[0][0], "formula1", "formula"),
    "rule formula2": (lambda s: s.conditional_formattings[0][0], "formula2", "formula"),
    "series values": (lambda s: _chart(s).n_series[0], "values", "block"),
    "series bubble sizes": (lambda s: _chart(s).n_series[0], "bubble_sizes", "block"),
    "series name": (lambda s: _chart(s).n_series[0], "name", "series name"),
    "category data": (lambda s: _chart(s).n_series, "category_data", "block"),
    "second category data": (lambda s: _chart(s).n_series, "second_category_data", "block"),
    "sparkline data": (lambda s: s.sparkline_groups[0].sparkline_collection[0], "data_range", "block"),
}


def furnish(velto, sheet):
    """The objects that keep texts, at the sheet's home."""
    r, c = HOME["rows"], HOME["cols"]
    area = velto.CellArea.create_cell_area
    validation = sheet.validations[sheet.validations.add(area(r + 5, c, r + 5, c))]
    validation.type = velto.ValidationType.CUSTOM
    rules = sheet.conditional_formattings[sheet.conditional_formattings.add()]
    rules.add_area(area(r + 6, c, r + 6, c))
    rules.add_condition(velto.FormatConditionType.EXPRESSION)
    sheet.charts[sheet.charts.add(velto.charts.ChartType.BUBBLE, r + 7, c, r + 12, c + 4)].n_series.add("{1,2,3}", True)
    sheet.sparkline_groups.add(velto.charts.SparklineType.LINE, "A1:C1", False, area(r + 14, c, r + 14, c))


def put(sheet, model, key, tokens):
    """Sets the text on the workbook's sheet; the model's sheet says where its cells stand."""
    if is_cell(key):
        sheet.vevad.get(model.home["rows"] + key[1], model.home["cols"]).formula = render(tokens)
    else:
        holder, attribute, _ = KEPT[key]
        setattr(holder(sheet), attribute, render(tokens))


def read(books):
    out = {}
    for b, book in enumerate(books):
        sheets = list(book.worksheets)
        out[b, "sheets"] = [s.name for s in sheets]
        out[b, "names"] = [(n.text, n.refers_to) for n in book.worksheets.names]
        for s in sheets:
            out[b, s.name, "cells"] = {(c.row, c.column): c.formula for c in s.vevad if c.formula}
            for key, (holder, attribute, _) in KEPT.items():
                out[b, s.name, key] = getattr(holder(s), attribute)
            out[b, s.name, "series x values"] = _chart(s).n_series[0].x_values
    return out


def expected(model):
    out = {}
    for b, book in enumerate(model):
        out[b, "sheets"] = [s.name for s in book.sheets]
        out[b, "names"] = [(n, render(tokens)) for n, tokens in book.names]
        for s in book.sheets:
            out[b, s.name, "cells"] = s.cells()
            for key in KEPT:
                out[b, s.name, key] = render(s.texts[key])
            out[b, s.name, "series x values"] = out[b, s.name, "category data"]
    return out


# ---- drawing references ------------------------------------------------------------------------
def draw_area(rng, kinds=("cell", "range", "rows", "cols")):
    kind = rng.choice(kinds)
    fixed = tuple(rng.random() < 0.5 for _ in range(4))
    rows, cols = sorted(rng.sample(range(DRAWN["rows"]), 2)), sorted(rng.sample(range(DRAWN["cols"]), 2))
    if kind == "cell":
        return Area("cell", [rows[0]] * 2, [cols[0]] * 2, fixed)
    return Area(kind, rows if kind != "cols" else None, cols if kind != "rows" else None, fixed)


def spelled(rng, name):
    """How a reference may spell a sheet's name: in another case, or quoted
    where it need not be."""
    pick = rng.random()
    if pick < 0.15:
        return as_needed(name.upper() if name != name.upper() else name.lower()) + "!"
    if pick < 0.25 and plain(name):
        return quoted(name) + "!"
    return as_needed(name) + "!"


def spelled_span(rng, first, last):
    pick = rng.random()
    if plain(first) and plain(last) and pick < 0.4:
        return first + ":" + last + "!"
    if pick < 0.7:
        return quoted(first + ":" + last) + "!"
    # Each end quoted by itself, at least one of them.
    names = [first, last]
    ends = [as_needed(name) for name in names]
    if plain(first) and plain(last):
        end = rng.randrange(2)
        ends[end] = quoted(names[end])
    return ":".join(ends) + "!"


def draw_ref(rng, book, holder, forms, kinds=("cell", "range", "rows", "cols")):
    local = holder is not None and holder.local
    if local:
        forms = [f for f in forms if f not in ("span", "name")]
    if len(book.sheets) < 2:
        forms = [f for f in forms if f != "span"]
    form = rng.choice(forms)
    sheet = holder if local else rng.choice(book.sheets)
    if form == "own":
        return Ref(None, "", draw_area(rng, kinds))
    if form == "sheet":
        return Ref((sheet.name,), spelled(rng, sheet.name), draw_area(rng, kinds))
    if form == "sheet name":
        return Ref((sheet.name,), spelled(rng, sheet.name), Area("name", name=rng.choice(NAMES)))
    if form == "span":
        first, last = (s.name for s in rng.sample(book.sheets, 2))
        return Ref((first, last), spelled_span(rng, first, last), draw_area(rng, kinds))
    if form == "name":
        return Name(rng.choice(NAMES))
    if form == "gone":  # as a removal of its sheet left it
        return Ref(REMOVED, REMOVED, draw_area(rng, kinds))
    # Another workbook's sheet, of a name this workbook has: text no road of this one changes.
    name = rng.choice(book.sheets).name
    other = "[Book2.xlsx]" + name
    written = quoted(other) if not plain(name) or rng.random() < 0.3 else other
    return written + "!" + draw_area(rng, kinds).text()


# The forms a formula's reference is drawn in, each as often as it stands here.
CELL_FORMS = ["sheet"] * 5 + ["own"] * 2 + ["book", "name", "sheet name", "gone"]
KEPT_FORMS = CELL_FORMS * 2 + ["span"]
NAME_FORMS = ["sheet"] * 5 + ["book", "span", "sheet name", "gone"]
# A list of areas names cells alone.
AREA_FORMS = ["sheet"] * 4 + ["own", "book", "span", "gone"]


def draw_formula(rng, book, holder, forms):
    def one():
        return draw_ref(rng, book, holder, forms)

    pick = rng.randrange(5)
    if pick == 0:
        return ["=", one()]
    if pick == 1:
        return ["=SUM(", one(), ",", one(), ")"]
    if pick == 2:
        return ["=", one(), "+", one(), "*2"]
    if pick == 3:
        return ["=COUNT(", one(), ")+", one()]
    # A string that reads as a reference names nothing.
    return ["=", one(), '&"%s!A1"' % rng.choice(book.sheets).name]


def draw_kept(rng, book, holder, key):
    form = KEPT[key][2]
    if form == "formula":
        return draw_formula(rng, book, holder, KEPT_FORMS)
    start = ["="] if rng.random() < 0.3 else []
    if form == "areas":
        tokens = start + [draw_ref(rng, book, holder, AREA_FORMS + ["span"])]
        if rng.random() < 0.4:
            tokens += [",", draw_ref(rng, book, holder, AREA_FORMS, ("cell", "range"))]
        return tokens
    if form == "area":
        return start + [draw_ref(rng, book, holder, AREA_FORMS, ("cell", "range"))]
    if form in ("rows", "cols"):
        return [draw_ref(rng, book, holder, ["sheet", "sheet", "own", "book", "gone"], (form,))]
    if form == "series name" and rng.random() < 0.4:
        # Not written as a formula, it is a name of its own, however it reads.
        return [rng.choice(["Sales", rng.choice(book.sheets).name + "!A1"])]
    # A block takes one area of its own workbook alone.
    start = ["="] if form == "series name" else start
    return start + [draw_ref(rng, book, holder, ["sheet", "sheet", "own"],
                             ("cell",) if form == "series name" else ("cell", "range", "rows", "cols"))]


def draw_text(rng, book, holder, key, spanning=False):
    if holder is None:
        return draw_formula(rng, book, None, NAME_FORMS)
    if is_cell(key):
        return draw_formula(rng, book, holder, CELL_FORMS + ["span"] * 2 if spanning else CELL_FORMS)
    return draw_kept(rng, book, holder, key)


def keys():
    return [("cell", k) for k in range(CELLS)] + list(KEPT)


def is_cell(key):
    return isinstance(key, tuple)


# ---- the roads ----------------------------------------------------------------------------------
class Step:
    """A road taken: what it says, what it calls, the refusal the model
    expects (a pattern of its message) or None, and what it does to the model."""

    def __init__(self, label, act, refused=None, apply=lambda: None):
        self.label, self.act, self.refused, self.apply = label, act, refused, apply


def _sheet(rng, model):
    b = rng.randrange(len(model))
    book = model[b]
    i = rng.randrange(len(book.sheets))
    return b, book, i, book.sheets[i]


def set_text(rng, model):
    b, book, i, sheet = _sheet(rng, model)
    if book.names and rng.random() < 0.15:
        n = rng.randrange(len(book.names))
        tokens = draw_text(rng, book, None, None)
        return Step("book %d: name %s refers to %r" % (b, book.names[n][0], render(tokens)),
                    lambda E: setattr(E[b].worksheets.names[n], "refers_to", render(tokens)),
                    apply=lambda: book.names[n].__setitem__(1, tokens))
    spanning = [(s, key) for s in book.sheets for key in s.texts if is_cell(key) and spans(s.texts[key])]
    if spanning and rng.random() < 0.5:
        # A cell that spans sheets refuses every line edit of its workbook: most draws take one out.
        sheet, key = rng.choice(spanning)
        i = book.sheets.index(sheet)
    else:
        key = rng.choice(keys())
    tokens = draw_text(rng, book, sheet, key, spanning=rng.random() < 0.15)
    where = "cell %d" % key[1] if is_cell(key) else key
    return Step("book %d: %r %s = %r" % (b, sheet.name, where, render(tokens)),
                lambda E: put(E[b].worksheets[i], sheet, key, tokens),
                apply=lambda: sheet.texts.__setitem__(key, tokens))


def rename(rng, model):
    b, book, i, sheet = _sheet(rng, model)
    pick = rng.random()
    others = [s for s in book.sheets if s is not sheet]
    if pick < 0.15 and others:
        new = rng.choice(others).name.swapcase()
    elif pick < 0.3 and sheet.name.upper() != sheet.name.lower():
        new = sheet.name.upper() if sheet.name != sheet.name.upper() else sheet.name.lower()
    else:
        new = rng.choice([n for n in RENAMES if not same(n, sheet.name)])
    label = "book %d: %r.name = %r" % (b, sheet.name, new)
    act = lambda E: setattr(E[b].worksheets[i], "name", new)
    if book.taken(new, but=sheet):
        return Step(label, act, "already has a sheet named")

    def apply():
        old = sheet.name
        for _, _, tokens in book.texts():
            for r in refs(tokens):
                if any(same(s, old) for s in r.named()):
                    r.name(tuple(new if same(s, old) else s for s in r.named()))
        sheet.name = new

    return Step(label, act, apply=apply)


def remove(rng, model):
    b, book, i, sheet = _sheet(rng, model)
    if len(book.sheets) < 2:
        return None

    def ends_a_span(s):
        return any(r.spans() and any(same(n, s.name) for n in r.named())
                   for holder, _, tokens in book.texts() if holder is not s for r in refs(tokens))

    free = [s for s in book.sheets if not ends_a_span(s)]
    if free and rng.random() < 0.6:
        sheet = rng.choice(free)
        i = book.sheets.index(sheet)
    how = rng.randrange(3)
    label = "book %d: remove %r" % (b, sheet.name)
    act = lambda E: (E[b].worksheets.remove_by_index(i) if how == 0 else
                     E[b].worksheets.remove_by_name(sheet.name.lower()) if how == 1 else
                     E[b].worksheets.remove_at(sheet.name))
    if ends_a_span(sheet):
        return Step(label, act, "span sheets")

    def apply():
        book.sheets.remove(sheet)
        for _, _, tokens in book.texts():
            for r in refs(tokens):
                if len(r.named()) == 1 and same(r.named()[0], sheet.name):
                    r.sheets, r.written = REMOVED, REMOVED

    return Step(label, act, apply=apply)


def move(rng, model):
    b, book, i, sheet = _sheet(rng, model)
    to = rng.randrange(len(book.sheets))

    def apply():
        book.sheets.insert(to, book.sheets.pop(i))

    return Step("book %d: %r.move_to(%d)" % (b, sheet.name, to), lambda E: E[b].worksheets[i].move_to(to), apply=apply)


def add_copy(rng, model):
    b, book, i, sheet = _sheet(rng, model)
    name = copy_name(sheet.name, [s.name for s in book.sheets])
    if len(book.sheets) >= MOST_SHEETS or len(name) > 31:
        return None
    by_name = rng.random() < 0.5
    if by_name:
        act = lambda E: E[b].worksheets.add_copy(sheet.name.swapcase())  # a sheet is found by its name in any case
    else:
        act = lambda E: E[b].worksheets.add_copy(i)
    return Step("book %d: add_copy(%r)" % (b, sheet.name if by_name else i), act,
                apply=lambda: book.sheets.append(copied(sheet, name, {sheet.name.lower(): name})))


def copy_over(rng, model):
    b, book, i, source = _sheet(rng, model)
    t = rng.randrange(len(book.sheets))
    target = book.sheets[t]

    def apply():
        if target is not source:  # onto itself, nothing is copied
            book.sheets[t] = copied(source, target.name, {source.name.lower(): target.name})

    return Step("book %d: %r.copy(%r)" % (b, target.name, source.name),
                lambda E: E[b].worksheets[t].copy(E[b].worksheets[i]), apply=apply)


def copy_across(rng, model):
    b = rng.randrange(len(model))
    book = model[b]
    local = [s for s in book.sheets if not uses_its_book(book, s)]
    source = rng.choice(local) if local and rng.random() < 0.7 else rng.choice(book.sheets)
    i = book.sheets.index(source)
    to = rng.choice([k for k in range(len(model)) if k != b])
    t = rng.randrange(len(model[to].sheets))
    target = model[to].sheets[t]
    label = "book %d: %r.copy(book %d: %r)" % (to, target.name, b, source.name)
    act = lambda E: E[to].worksheets[t].copy(E[b].worksheets[i])
    if uses_its_book(book, source):
        return Step(label, act, "into another workbook while its formulas use")
    return Step(label, act, apply=lambda: model[to].sheets.__setitem__(
        t, copied(source, target.name, {source.name.lower(): target.name})))


def workbook_copy(rng, model):
    b, to = rng.sample(range(len(model)), 2)

    def apply():
        model[to] = copy.deepcopy(model[b])

    return Step("book %d.copy(book %d)" % (to, b), lambda E: E[to].copy(E[b]), apply=apply)


def combine(rng, model):
    to = rng.randrange(len(model))
    b = to if rng.random() < 0.4 else rng.choice([k for k in range(len(model)) if k != to])
    into, source = model[to], model[b]
    if len(into.sheets) + len(source.sheets) > MOST_SHEETS + 1:
        return None
    taken, names = [s.name for s in into.sheets], {}
    for s in source.sheets:
        names[s.name.lower()] = copy_name(s.name, taken) if any(same(s.name, n) for n in taken) else s.name
        taken.append(names[s.name.lower()])
    if any(len(n) > 31 for n in names.values()):
        return None
    label = "book %d.combine(book %d)" % (to, b)
    act = lambda E: E[to].combine(E[b])
    if into is not source and any(same(n, m) for n, _ in source.names for m, _ in into.names):
        return Step(label, act, "already has a name")

    def apply():
        brought = [copied(s, names[s.name.lower()], names) for s in source.sheets]
        # Combined with itself, a workbook's names stand already: none is brought.
        defined = [] if into is source else copy.deepcopy(source.names)
        for _, tokens in defined:
            follow(tokens, names)
        into.sheets.extend(brought)
        into.names.extend(defined)

    return Step(label, act, apply=apply)


def line_edit(rng, model):
    b, book, i, sheet = _sheet(rng, model)
    axis = rng.choice(["rows", "cols"])
    home = sheet.home[axis]
    inserted = rng.random() < 0.5
    if rng.random() < 0.25:
        at, count = home + 20 + rng.randrange(20), rng.randint(1, 3)  # past every cell that holds or is named
    else:
        at = rng.randrange(home)
        # A deletion keeps clear of the home cells and leaves the cells references are drawn to.
        most = 3 if inserted else min(8, home - at, home - DRAWN[axis])
        if most < 1:
            return None
        count = rng.randint(1, most)
    call = {(True, "rows"): "insert_rows", (False, "rows"): "delete_rows",
            (True, "cols"): "insert_columns", (False, "cols"): "delete_columns"}[inserted, axis]
    extra = (True,) if call == "delete_columns" else ()
    label = "book %d: %r %s(%d, %d)" % (b, sheet.name, call, at, count)
    act = lambda E: getattr(E[b].worksheets[i].vevad, call)(at, count, *extra)
    if any(spans(tokens) for s in book.sheets for key, tokens in s.texts.items() if is_cell(key)):
        return Step(label, act, "span sheets")
    moved = count if inserted else -count

    def apply():
        for holder, key, tokens in book.texts():
            if (holder is None or not is_cell(key)) and spans(tokens):
                continue  # a kept text that cannot follow keeps its text
            for r in refs(tokens):
                own = r.sheets is None and holder is sheet
                if own or (len(r.named()) == 1 and same(r.named()[0], sheet.name)):
                    r.area.edit(axis, at, moved)
        if at < home:
            sheet.home[axis] += moved

    return Step(label, act, apply=apply)


# Each road, and how often it is drawn; one that cannot be taken where it is drawn answers None and is drawn again.
ROADS = [(set_text, 14), (rename, 14), (remove, 10), (move, 4), (add_copy, 9), (copy_over, 8), (copy_across, 10),
         (workbook_copy, 4), (combine, 10), (line_edit, 17)]


# ---- the chain ----------------------------------------------------------------------------------
def start(velto, rng):
    model, books = [], []
    for names, defined in BOOKS:
        book, wb = Book(), velto.Workbook()
        for k, name in enumerate(names):
            if k:
                wb.worksheets.add(name)
            book.sheets.append(Sheet(name, local=rng.random() < 0.3))
            furnish(velto, wb.worksheets[k])
        for name in defined:
            wb.worksheets.names.add(name)
            book.names.append([name, None])
        model.append(book)
        books.append(wb)
    # Texts are drawn once every sheet stands, so that each may name any sheet of its workbook.
    for b, book in enumerate(model):
        for i, sheet in enumerate(book.sheets):
            for key in keys():
                sheet.texts[key] = draw_text(rng, book, sheet, key, spanning=b == 0)
                put(books[b].worksheets[i], sheet, key, sheet.texts[key])
        for n, name in enumerate(book.names):
            name[1] = draw_text(rng, book, None, None)
            books[b].worksheets.names[n].refers_to = render(name[1])
    return model, books


def differences(want, got):
    out = []
    for key in sorted(set(want) | set(got), key=repr):
        if want.get(key) != got.get(key):
            if isinstance(want.get(key), dict) and isinstance(got.get(key), dict):
                cells = set(want[key]) | set(got[key])
                out.extend("%r cell %r: the model %r, read %r" % (key, c, want[key].get(c), got[key].get(c))
                           for c in sorted(cells) if want[key].get(c) != got[key].get(c))
            else:
                out.append("%r: the model %r, read %r" % (key, want.get(key), got.get(key)))
    return out


@pytest.mark.parametrize("seed", SEEDS)
def test_every_text_names_what_the_model_of_references_says_after_every_road(velto, seed):
    rng = random.Random(seed)
    model, books = start(velto, rng)
    taken = []

    def fail(why, diffs=()):
        pytest.fail("seed %d, after %d steps: %s\nthe steps:\n%s\n%s" % (
            seed, len(taken), why, "\n".join("  %d. %s" % (k + 1, s) for k, s in enumerate(taken)),
            "\n".join("  " + d for d in list(diffs)[:20])), pytrace=False)

    diffs = differences(expected(model), read(books))
    if diffs:
        fail("the texts as set do not read back", diffs)
    roads, weights = zip(*ROADS)
    for _ in range(STEPS):
        step = None
        while step is None:
            step = rng.choices(roads, weights)[0](rng, model)
        taken.append(step.label)
        before = expected(model)
        try:
            step.act(books)
            raised = None
        except RuntimeError as refusal:
            raised = str(refusal)
        if step.refused and (raised is None or not re.search(step.refused, raised)):
            answer = "took it" if raised is None else "refused it: " + raised
            fail("refused by the model (%s), but the engine %s" % (step.refused, answer),
                 differences(before, read(books)))
        if not step.refused and raised is not None:
            fail("taken by the model, refused by the engine: " + raised, differences(before, read(books)))
        step.apply()
        diffs = differences(expected(model), read(books))
        if diffs:
            fail("a refused road changed what it refused" if step.refused else "a text names other than the model says",
                 diffs)
