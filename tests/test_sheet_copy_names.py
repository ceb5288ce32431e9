"""The names copies take: "<name> (2)", "<name> (3)", ..., the first that no
sheet of the workbook has in any case, the name cut (never its suffix) to
keep within a sheet name's 31 UTF-16 units, against the names taken so far,
the earlier copies' included."""
import random

import pytest

LONG = "a" * 31


def book_of(velto, names):
    """A workbook of sheets of `names`, in their order."""
    book = velto.Workbook()
    book.worksheets[0].name = names[0]
    for name in names[1:]:
        book.worksheets.add(name)
    return book


def added_copies(velto, names, copies):
    """The names of copies of the sheets of a workbook of `names`, each
    added by its index in turn."""
    sheets = book_of(velto, names).worksheets
    return [sheets[sheets.add_copy(index)].name for index in copies]


@pytest.mark.parametrize("names, copies, expected", [
    (["Sheet1"], [0, 0, 0], ["Sheet1 (2)", "Sheet1 (3)", "Sheet1 (4)"]),
    (["Sheet1", "SHEET1 (2)"], [0], ["Sheet1 (3)"]),
    (["S", "S (2)", "s (4)"], [0, 0, 0], ["S (3)", "S (5)", "S (6)"]),
    (["A (2)"], [0, 0], ["A (2) (2)", "A (2) (3)"]),
    ([LONG], [0] * 9, ["a" * 27 + " (%d)" % n for n in range(2, 10)] + ["a" * 26 + " (10)"]),
    (["é" * 31], [0], ["é" * 27 + " (2)"]),
    (["\U0001F600" * 15 + "a"], [0], ["\U0001F600" * 13 + " (2)"]),
    (["x" * 26 + "'abcd"], [0], ["x" * 26 + "' (2)"]),
], ids=["short", "a clash in another case", "free places between taken", "a name ending (2)",
        "31 characters cut, more for two digits", "two bytes a character", "two units a character",
        "cut to an apostrophe"])
def test_an_added_copy_takes_the_first_free_name(velto, names, copies, expected):
    assert added_copies(velto, names, copies) == expected


def combined(velto, names, into=None):
    """The names of the sheets of `into` (the workbook of `names` itself
    where None) once the workbook of `names` is combined into it."""
    book = book_of(velto, names)
    target = book if into is None else book_of(velto, into)
    target.combine(book)
    return [s.name for s in target.worksheets]


# Twelve names of 31 characters that share their first 27 in any case: the
# copies share one cut, and the tenth takes one character less.
SHARED = [("B" if i % 2 == 0 else "b") * 27 + "%04d" % i for i in range(12)]


@pytest.mark.parametrize("names, into, expected", [
    (["Data", "DATA (2)"], None, ["Data", "DATA (2)", "Data (3)", "DATA (2) (2)"]),
    (["X", "x (2)"], ["x"], ["x", "X (2)", "x (2) (2)"]),
    (["Jan", "Feb"], ["Feb"], ["Feb", "Jan", "Feb (2)"]),
    (SHARED, None, SHARED + [("B" if i % 2 == 0 else "b") * (27 if i < 8 else 26) + " (%d)" % (i + 2)
                             for i in range(12)]),
    ([LONG, "a" * 27 + " (2)"], [LONG], [LONG, "a" * 27 + " (2)", "a" * 27 + " (3)"]),
], ids=["with itself", "clashes between copies", "a free name kept", "long names sharing their cut",
        "a copy cut onto another's name"])
def test_combined_copies_take_the_first_free_names_in_turn(velto, names, into, expected):
    assert combined(velto, names, into) == expected


# ---- what the workbook keeps of its copies' names ------------------------------

# Short names, names alike in any case, a name ending as a copy's does, and
# two of 30 and 31 characters whose copies share one cut in any case.
BASES = ["A", "a (3)", "B (2)", "x" * 30, "X" * 30 + "y"]
POOL = BASES + ["%s (%d)" % (base, n) for base in ("A", "B", "b (2)") for n in range(2, 40)] + \
       ["x" * 27 + " (%d)" % n for n in range(2, 10)] + ["x" * 26 + " (%d)" % n for n in range(10, 20)]


def first_free_copy_name(names, base):
    """The copy's name by a plain scan: the first number whose name, its
    base cut to fit, no sheet has in any case."""
    folded = {name.upper() for name in names}
    n = 2
    while True:
        suffix = " (%d)" % n
        candidate = base[:31 - len(suffix)] + suffix
        if candidate.upper() not in folded:
            return candidate
        n += 1


def names_of(sheets):
    return [sheet.name for sheet in sheets]


def free_pool_name(rng, sheets):
    taken = {name.upper() for name in names_of(sheets)}
    return rng.choice([name for name in POOL if name.upper() not in taken] or [None])


def added(velto, book, rng):
    name = free_pool_name(rng, book.worksheets)
    if name is not None:
        book.worksheets.add(name)


def renamed(velto, book, rng):
    name = free_pool_name(rng, book.worksheets)
    if name is not None:
        book.worksheets[rng.randrange(len(book.worksheets))].name = name


def refused_copy(velto, book, rng):
    """A copy refused, its sheet's formula grown past a cell's length by the
    copy's longer name, and the formula taken out again."""
    sheets = book.worksheets
    shorter = [i for i, name in enumerate(names_of(sheets)) if len(name) < 28]
    if not shorter:
        return
    index = rng.choice(shorter)
    cell = sheets[index].vevad.get("C3")
    term = "'%s'!B1" % sheets[index].name
    cell.formula = "=" + "+".join([term] * (8000 // (len(term) + 1)))
    before = names_of(sheets)
    with pytest.raises(RuntimeError, match="formula of"):
        sheets.add_copy(index)
    assert names_of(sheets) == before
    cell.put_value(None)


def other_book(velto, rng):
    other = velto.Workbook()
    other.worksheets[0].name = rng.choice(BASES)
    for _ in range(rng.randrange(3)):
        added(velto, other, rng)
    return other


STEPS = {
    "add": added,
    "copy": lambda velto, book, rng: book.worksheets.add_copy(rng.randrange(len(book.worksheets))),
    "rename": renamed,
    "remove": lambda velto, book, rng: len(book.worksheets) > 1 and book.worksheets.remove_by_index(
        rng.randrange(len(book.worksheets))),
    "refused copy": refused_copy,
    "workbook copied over": lambda velto, book, rng: book.copy(other_book(velto, rng)),
    "combined": lambda velto, book, rng: book.combine(other_book(velto, rng)),
}
WEIGHTS = {"add": 4, "copy": 3, "rename": 4, "remove": 6, "refused copy": 1, "workbook copied over": 1, "combined": 1}


@pytest.mark.parametrize("seed", [1, 2, 3, 4])
def test_each_copy_after_a_mix_of_edits_takes_the_name_a_plain_scan_finds(velto, seed):
    rng = random.Random(seed)
    book = velto.Workbook()
    book.worksheets[0].name = BASES[0]
    for step in rng.choices(list(WEIGHTS), weights=list(WEIGHTS.values()), k=250):
        STEPS[step](velto, book, rng)
        sheets = book.worksheets
        index = rng.randrange(len(sheets))
        expected = first_free_copy_name(names_of(sheets), sheets[index].name)
        assert sheets[sheets.add_copy(index)].name == expected, step
