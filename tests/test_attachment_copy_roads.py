"""What stands on a sheet's cells beside their values (notes with their
settings, links with their address and tip, validations and conditional
formats) goes with every road that copies or moves cells, whichever way the
source and the destination overlap: a copy reads all it carries before it
clears what its destination held. A small model of the sheets says what
each road leaves, and a seeded mix of copies, moves and shifts holds the
sheets to it after every step, a refused step leaving everything as it was."""
import random

import pytest

LAST_ROW, LAST_COLUMN = 1048575, 16383


# ---- the model ---------------------------------------------------------------------------------
class Sheet:
    """One sheet as the model sees it: values by cell, notes by cell with
    their settings, links as (area, address, tip), rules as (kind, area)."""

    def __init__(self):
        self.values, self.notes, self.links, self.rules = {}, {}, [], []

    @classmethod
    def of(cls, notes=(), links=()):
        sheet = cls()
        sheet.notes, sheet.links = dict(notes), list(links)
        return sheet

    def copy(self):
        other = Sheet()
        other.values, other.notes = dict(self.values), dict(self.notes)
        other.links, other.rules = list(self.links), list(self.rules)
        return other

    def seen(self):
        """What the sheet reads: a link's text is its first cell's."""
        links = sorted((area, address, tip, self.values.get(area[:2])) for area, address, tip in self.links)
        return self.values, self.notes, links, sorted(self.rules)


def inside(area, row, column):
    return area[0] <= row <= area[2] and area[1] <= column <= area[3]


def contains(outer, inner):
    return inside(outer, inner[0], inner[1]) and inside(outer, inner[2], inner[3])


def meets(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def shifted(area, rows, columns):
    return (area[0] + rows, area[1] + columns, area[2] + rows, area[3] + columns)


class Refused(Exception):
    """The step is refused, and nothing changes."""


def copy_cells(source, area, target, rows, columns, carries=True):
    """`area` of `source` onto `target`, `rows` down and `columns` across:
    with `carries`, its notes, and the links wholly inside it, come along in
    place of those the destination held; without, only its values do, and
    rules neither refuse nor follow them."""
    to = shifted(area, rows, columns)
    if carries:
        if any(meets(a, area) for _, a in source.rules):
            raise Refused("the source holds rules")
        if any(meets(a, to) for _, a in target.rules):
            raise Refused("the destination holds rules")
    values = {(r + rows, c + columns): v for (r, c), v in source.values.items() if inside(area, r, c)}
    notes = {(r + rows, c + columns): n for (r, c), n in source.notes.items() if inside(area, r, c)}
    links = [(shifted(a, rows, columns), address, tip) for a, address, tip in source.links if contains(area, a)]
    target.values = {k: v for k, v in target.values.items() if not inside(to, *k)}
    target.values.update(values)
    if carries:
        target.notes = {k: n for k, n in target.notes.items() if not inside(to, *k)}
        target.notes.update(notes)
        target.links = [link for link in target.links if not contains(to, link[0])] + links


def move_cells(sheet, area, row, column):
    """Cut and paste within a sheet: what stands inside the moved cells goes
    with them, what stands inside the cells they cover goes."""
    rows, columns = row - area[0], column - area[1]
    to = shifted(area, rows, columns)
    for _, a in sheet.rules:
        if not contains(area, a) and (meets(a, area) or (meets(a, to) and not contains(to, a))):
            raise Refused("the move would split a rule's area")

    def place(a):
        if contains(area, a):
            return shifted(a, rows, columns)
        return None if contains(to, a) else a

    def cell(key):
        moved = place(key + key)
        return moved and moved[:2]

    values = {(r + rows, c + columns): v for (r, c), v in sheet.values.items() if inside(area, r, c)}
    sheet.values = {k: v for k, v in sheet.values.items() if not inside(area, *k) and not inside(to, *k)}
    sheet.values.update(values)
    sheet.notes = {cell(k): n for k, n in sheet.notes.items() if cell(k)}
    sheet.links = [(place(a), address, tip) for a, address, tip in sheet.links if place(a)]
    sheet.rules = [(kind, place(a)) for kind, a in sheet.rules if place(a)]


class Edit:
    """Lines inserted (count > 0) or deleted at `at`, rows or columns, in the
    band of lines across them that moves."""

    def __init__(self, rows, at, count, band=None):
        self.rows, self.at, self.count = rows, at, count
        self.band = band or (0, LAST_COLUMN if rows else LAST_ROW)

    def line(self, line):
        """Where a line of the band goes; None when it is deleted."""
        if line < self.at:
            return line
        if self.count > 0:
            return line + self.count
        return None if line < self.at - self.count else line + self.count

    def split(self, area):
        """(lines along the edit, lines across it) of an area."""
        return ((area[0], area[2]), (area[1], area[3])) if self.rows else ((area[1], area[3]), (area[0], area[2]))

    def join(self, along, across):
        return (along[0], across[0], along[1], across[1]) if self.rows else (across[0], along[0], across[1], along[1])

    def in_band(self, across):
        return self.band[0] <= across[0] and across[1] <= self.band[1]

    def cell(self, key):
        along, across = self.split(key + key)
        if not self.in_band(across):
            return key
        moved = self.line(along[0])
        return None if moved is None else self.join((moved, moved), across)[:2]

    def area(self, a):
        """An area moves with its first lines, grows with lines inserted
        inside it and shrinks with its deleted ones; one the band's edge cuts
        stays."""
        along, across = self.split(a)
        if not self.in_band(across):
            return a
        kept = [m for m in (self.line(n) for n in range(along[0], along[1] + 1)) if m is not None]
        if not kept:
            return None
        first = kept[0] if self.count < 0 or along[0] >= self.at else along[0]
        return self.join((first, kept[-1]), across)

    def rule(self, a):
        """A rule's area moves, grows, shrinks or goes with its lines as any
        area does; an edit whose band's edge cuts it, where its cells move,
        is refused."""
        along, across = self.split(a)
        if along[1] >= self.at and across[1] >= self.band[0] and across[0] <= self.band[1] and not self.in_band(across):
            raise Refused("the edit would shift part of a rule's area")
        return self.area(a)


def edit_lines(sheet, edit):
    rules = [(kind, edit.rule(a)) for kind, a in sheet.rules]
    sheet.values = {edit.cell(k): v for k, v in sheet.values.items() if edit.cell(k)}
    sheet.notes = {edit.cell(k): n for k, n in sheet.notes.items() if edit.cell(k)}
    sheet.links = [(edit.area(a), address, tip) for a, address, tip in sheet.links if edit.area(a)]
    sheet.rules = [(kind, a) for kind, a in rules if a]


# ---- the sheets read back ------------------------------------------------------------------------
WINDOW = (30, 12)  # rows and columns that hold everything the tests put


def area_of(cell_area):
    return (cell_area.start_row, cell_area.start_column, cell_area.end_row, cell_area.end_column)


def read(sheet):
    grid = sheet.vevad
    assert grid.max_data_row < WINDOW[0] and grid.max_data_column < WINDOW[1]
    block = grid.create_range(0, 0, *WINDOW).value
    values = {(r, c): v for r, line in enumerate(block) for c, v in enumerate(line) if v is not None}
    notes = {(n.row, n.column): (n.note, n.author, n.is_visible, n.width, n.height) for n in sheet.comments}
    assert len(notes) == len(sheet.comments)  # one note a cell
    links = sorted((area_of(h.area), h.address, h.screen_tip, h.text_to_display) for h in sheet.hyperlinks)
    rules = [("validation", area_of(a)) for v in sheet.validations for a in v.areas]
    rules += [("format", area_of(f.get_cell_area(i))) for f in sheet.conditional_formattings for i in range(f.range_count)]
    return values, notes, links, sorted(rules)


def put(velto, sheet, model):
    """Writes the model's values, notes, links and rules onto a new sheet."""
    grid = sheet.vevad
    for (r, c), v in model.values.items():
        grid.get(r, c).put_value(v)
    for (r, c), (text, author, visible, width, height) in model.notes.items():
        note = sheet.comments[sheet.comments.add(r, c)]
        note.note, note.author, note.is_visible, note.width, note.height = text, author, visible, width, height
    for a, address, tip in model.links:
        link = sheet.hyperlinks[sheet.hyperlinks.add(a[0], a[1], a[2] - a[0] + 1, a[3] - a[1] + 1, address)]
        link.screen_tip = tip
    for kind, a in model.rules:
        cell_area = velto.CellArea.create_cell_area(*a)
        if kind == "validation":
            sheet.validations.add(cell_area)
        else:
            formats = sheet.conditional_formattings
            formats[formats.add()].add_area(cell_area)


def note(r, c):
    return (f"note {r}.{c}", f"author {c}", (r + c) % 2 == 0, 100 + 10 * r, 40 + c)


# ---- every copy road, every way ----------------------------------------------------------------------
def block():
    """Values over C3:E5 and the cells around it, notes over C3:D4, a link on
    E3 and one over C5:E5."""
    sheet = Sheet()
    sheet.values = {(r, c): f"v{r}.{c}" for r in range(1, 6) for c in range(1, 6)}
    sheet.notes = {(r, c): note(r, c) for r in (2, 3) for c in (2, 3)}
    sheet.notes[(5, 5)] = note(5, 5)
    sheet.links = [((2, 4, 2, 4), "https://e3.example.org", "tip e3"), ((4, 2, 4, 4), "https://c5.example.org", "tip c5")]
    return sheet


SOURCE = (2, 2, 4, 4)  # C3:E5
ROWS = (2, 0, 4, LAST_COLUMN)
COLUMNS = (0, 2, LAST_ROW, 4)
# (direction, rows down, columns across), for a block and for a cell
WAYS = [("down", 1, 0), ("up", -1, 0), ("left", 0, -1), ("right", 0, 1), ("over itself", 0, 0),
        ("down and right", 1, 1), ("far away", 15, 6)]
LINE_WAYS = [("forward", 1), ("back", -1), ("over itself", 0), ("two forward", 2), ("far away", 7)]


def range_copy(v, g, rows, columns):
    g.create_range(2 + rows, 2 + columns, 3, 3).copy(g.create_range("C3:E5"))


def pasted_copy(v, g, rows, columns):
    options = v.PasteOptions()
    options.paste_type = v.PasteType.ALL
    g.create_range(2 + rows, 2 + columns, 3, 3).copy(g.create_range("C3:E5"), options)


def cell_copy(v, g, rows, columns):
    g.get(2 + rows, 2 + columns).copy(g.get("C3"))


def data_copy(v, g, rows, columns):
    g.create_range(2 + rows, 2 + columns, 3, 3).copy_data(g.create_range("C3:E5"))


ROADS = [  # (road, source area, whether it carries notes and links)
    (range_copy, SOURCE, True), (pasted_copy, SOURCE, True), (cell_copy, (2, 2, 2, 2), True),
    (data_copy, SOURCE, False),
]


@pytest.mark.parametrize("road, area, carries", ROADS, ids=["Range.copy", "Range.copy pasting all", "Cell.copy", "copy_data"])
@pytest.mark.parametrize("way, rows, columns", WAYS, ids=[w[0] for w in WAYS])
def test_a_copy_of_cells_carries_what_its_source_held(velto, sheet, road, area, carries, way, rows, columns):
    model = block()
    put(velto, sheet, model)
    road(velto, sheet.vevad, rows, columns)
    copy_cells(model, area, model, rows, columns, carries)
    assert read(sheet) == model.seen()


ONE_ROW, ONE_COLUMN = (2, 0, 2, LAST_COLUMN), (0, 2, LAST_ROW, 2)
LINE_ROADS = [  # (road, source lines, whether they are rows), each from row or column 2 to `by` lines on
    (lambda g, by: g.copy_rows(g, 2, 2 + by, 3), ROWS, True),
    (lambda g, by: g.copy_row(g, 2, 2 + by), ONE_ROW, True),
    (lambda g, by: g.copy_columns(g, 2, 2 + by, 3), COLUMNS, False),
    (lambda g, by: g.copy_column(g, 2, 2 + by), ONE_COLUMN, False),
]


@pytest.mark.parametrize("road, lines, rows", LINE_ROADS, ids=["copy_rows", "copy_row", "copy_columns", "copy_column"])
@pytest.mark.parametrize("way, by", LINE_WAYS, ids=[w[0] for w in LINE_WAYS])
def test_a_copy_of_lines_carries_what_its_source_held(velto, sheet, road, lines, rows, way, by):
    model = block()
    put(velto, sheet, model)
    road(sheet.vevad, by)
    copy_cells(model, lines, model, by if rows else 0, 0 if rows else by)
    assert read(sheet) == model.seen()


MOVES = [
    lambda v, g, rows, columns: g.create_range("C3:E5").move_to(2 + rows, 2 + columns),
    lambda v, g, rows, columns: g.move_range(v.CellArea.create_cell_area(*SOURCE), 2 + rows, 2 + columns),
]


@pytest.mark.parametrize("move", MOVES, ids=["Range.move_to", "Vevad.move_range"])
@pytest.mark.parametrize("way, rows, columns", WAYS, ids=[w[0] for w in WAYS])
def test_moved_cells_carry_what_they_held(velto, sheet, move, way, rows, columns):
    model = block()
    put(velto, sheet, model)
    move(velto, sheet.vevad, rows, columns)
    move_cells(model, SOURCE, 2 + rows, 2 + columns)
    assert read(sheet) == model.seen()


# ---- a seeded mix ---------------------------------------------------------------------------------
# Everything the mix puts and moves stays inside the window: a step whose
# outcome would leave it is not taken.
def extent(sheet):
    """The last row and column that anything of the sheet stands on."""
    cells = list(sheet.values) + list(sheet.notes)
    areas = [a for a, _, _ in sheet.links] + [a for _, a in sheet.rules]
    rows = [r for r, _ in cells] + [a[2] for a in areas]
    columns = [c for _, c in cells] + [a[3] for a in areas]
    return max(rows, default=-1), max(columns, default=-1)


def fits(sheet):
    last_row, last_column = extent(sheet)
    return last_row < WINDOW[0] and last_column < WINDOW[1]


def a_block(rng, rows=4, columns=4):
    r, c = rng.randrange(WINDOW[0] - rows), rng.randrange(WINDOW[1] - columns)
    return (r, c, r + rng.randrange(rows), c + rng.randrange(columns))


def first_sheets(rng, velto, book):
    """Two sheets of values, notes, links and rules at random places."""
    models = []
    for index in range(2):
        model = Sheet()
        for _ in range(40):
            r, c = rng.randrange(20), rng.randrange(10)
            model.values[(r, c)] = f"v{r}.{c}.{rng.randrange(100)}"
        for _ in range(10):
            r, c = rng.randrange(20), rng.randrange(10)
            model.notes[(r, c)] = note(r, c)
        model.links = [(a_block(rng, 2, 3), f"https://{index}.{i}.example.org", f"tip {i}") for i in range(5)]
        model.rules = [(kind, a_block(rng, 3, 3)) for kind in ("validation", "format") for _ in range(2 - index)]
        put(velto, book.worksheets[index] if index == 0 else book.worksheets.add("Second"), model)
        models.append(model)
    return models


def random_step(rng, v, sheets):
    """A step as (words, what it does to the sheets, what it does to a list of
    models of them)."""
    i, j = rng.randrange(2), rng.randrange(2)
    grid, other = sheets[i].vevad, sheets[j].vevad
    kind = rng.choice(["range", "range", "cell", "data", "rows", "columns", "move", "move",
                       "insert", "delete", "lines in", "lines out", "note", "link"])
    if kind == "note":
        r, c = rng.randrange(20), rng.randrange(10)
        settings = note(r, c + rng.randrange(50))

        def add(m):
            if (r, c) in m[i].notes:
                raise Refused("a cell takes one note")
            m[i].notes[(r, c)] = settings
        return f"a note on ({r}, {c}) of sheet {i}", lambda: put(v, sheets[i], Sheet.of(notes={(r, c): settings})), add
    if kind == "link":
        link = (a_block(rng, 2, 3), f"https://{rng.randrange(1000)}.example.org", f"tip {rng.randrange(1000)}")
        return (f"a link {link} on sheet {i}", lambda: put(v, sheets[i], Sheet.of(links=[link])),
                lambda m: m[i].links.append(link))
    if kind in ("range", "data", "cell"):
        a = (lambda r, c: (r, c, r, c))(rng.randrange(WINDOW[0]), rng.randrange(WINDOW[1])) if kind == "cell" else a_block(rng)
        nr, nc = a[2] - a[0] + 1, a[3] - a[1] + 1
        r = min(max(a[0] + rng.randint(-3, 3), 0), WINDOW[0] - nr) if rng.random() < 0.8 else rng.randrange(WINDOW[0] - nr)
        c = min(max(a[1] + rng.randint(-3, 3), 0), WINDOW[1] - nc) if rng.random() < 0.8 else rng.randrange(WINDOW[1] - nc)
        if kind == "cell":
            act = lambda: other.get(r, c).copy(grid.get(a[0], a[1]))
        elif kind == "range":
            act = lambda: other.create_range(r, c, nr, nc).copy(grid.create_range(a[0], a[1], nr, nc))
        else:
            act = lambda: other.create_range(r, c, nr, nc).copy_data(grid.create_range(a[0], a[1], nr, nc))
        return (f"{kind} copy of {a} on sheet {i} to ({r}, {c}) on sheet {j}", act,
                lambda m: copy_cells(m[i], a, m[j], r - a[0], c - a[1], kind != "data"))
    if kind in ("rows", "columns"):
        rows = kind == "rows"
        limit = WINDOW[0] if rows else WINDOW[1]
        n = rng.randint(1, 3)
        start = rng.randrange(limit - n)
        to = min(max(start + rng.randint(-3, 3), 0), limit - n)
        lines = (start, 0, start + n - 1, LAST_COLUMN) if rows else (0, start, LAST_ROW, start + n - 1)
        one = n == 1 and rng.random() < 0.5
        if rows:
            act = (lambda: other.copy_row(grid, start, to)) if one else (lambda: other.copy_rows(grid, start, to, n))
        else:
            act = (lambda: other.copy_column(grid, start, to)) if one else (lambda: other.copy_columns(grid, start, to, n))
        return (f"copy of {n} {kind} from {start} on sheet {i} to {to} on sheet {j}", act,
                lambda m: copy_cells(m[i], lines, m[j], to - start if rows else 0, 0 if rows else to - start))
    if kind == "move":
        a = a_block(rng)
        nr, nc = a[2] - a[0] + 1, a[3] - a[1] + 1
        r = min(max(a[0] + rng.randint(-3, 3), 0), WINDOW[0] - nr)
        c = min(max(a[1] + rng.randint(-3, 3), 0), WINDOW[1] - nc)
        if rng.random() < 0.5:
            act = lambda: grid.create_range(a[0], a[1], nr, nc).move_to(r, c)
        else:
            act = lambda: grid.move_range(v.CellArea.create_cell_area(*a), r, c)
        return f"move of {a} on sheet {i} to ({r}, {c})", act, lambda m: move_cells(m[i], a, r, c)
    if kind in ("insert", "delete"):
        a = a_block(rng, 3, 3)
        rows = rng.random() < 0.5
        n = a[2] - a[0] + 1 if rows else a[3] - a[1] + 1
        band = (a[1], a[3]) if rows else (a[0], a[2])
        at = a[0] if rows else a[1]
        if kind == "insert":
            act = lambda: grid.insert_range(v.CellArea.create_cell_area(*a), v.ShiftType.DOWN if rows else v.ShiftType.RIGHT)
        else:
            act = lambda: grid.delete_range(*a, v.ShiftType.UP if rows else v.ShiftType.LEFT)
        edit = Edit(rows, at, n if kind == "insert" else -n, band)
        return f"{kind} of {a} on sheet {i}, shifting {'rows' if rows else 'columns'}", act, lambda m: edit_lines(m[i], edit)
    rows = rng.random() < 0.5
    n = rng.randint(1, 3)
    at = rng.randrange((WINDOW[0] if rows else WINDOW[1]) - n)
    if kind == "lines in":
        act = (lambda: grid.insert_rows(at, n)) if rows else (lambda: grid.insert_columns(at, n))
    else:
        act = (lambda: grid.delete_rows(at, n)) if rows else (lambda: grid.delete_columns(at, n, True))
    edit = Edit(rows, at, n if kind == "lines in" else -n)
    return f"{kind}: {n} {'rows' if rows else 'columns'} at {at} on sheet {i}", act, lambda m: edit_lines(m[i], edit)


@pytest.mark.parametrize("seed", [1, 7, 2024])
def test_a_mix_of_copies_moves_and_shifts_keeps_to_the_model(velto, book, seed):
    rng = random.Random(seed)
    models = first_sheets(rng, velto, book)
    sheets = [book.worksheets[0], book.worksheets[1]]
    taken, refused = [], []
    while len(taken) + len(refused) < 300:
        words, act, model_act = random_step(rng, velto, sheets)
        trial = [m.copy() for m in models]
        try:
            model_act(trial)
            why = None
        except Refused as reason:
            why = reason
        if why is None and not all(fits(m) for m in trial):
            continue
        step = f"step {len(taken) + len(refused)}, {words}"
        if why is not None:
            before = [read(s) for s in sheets]
            try:
                act()
            except RuntimeError as error:
                assert "Exception" in str(error), f"{step}: {error}"
            else:
                pytest.fail(f"{step}: taken, though {why}")
            assert [read(s) for s in sheets] == before, f"{step}: refused ({why}) but changed"
            refused.append(words)
            continue
        act()
        models = trial
        for index, (sheet, model) in enumerate(zip(sheets, models)):
            assert read(sheet) == model.seen(), f"{step}: sheet {index}"
        taken.append(words)
    assert len(taken) > 200 and len(refused) > 5


def test_a_reply_thread_comes_along_with_a_copy_over_its_note(sheet):
    sheet.comments.add_threaded_comment(2, 2, "first", None)
    sheet.comments.add_threaded_comment(3, 2, "second", None)
    sheet.vevad.create_range("C4:C5").copy(sheet.vevad.create_range("C3:C4"))
    threads = {(c.row, c.column): [(r.row, r.column, r.notes) for r in c.threaded_comments] for c in sheet.comments}
    assert threads == {(2, 2): [(2, 2, "first")], (3, 2): [(3, 2, "first")], (4, 2): [(4, 2, "second")]}
