"""The texts that name cells are declared once (api/generic/reference_texts.tab),
and every edit of the sheets they name rewrites each one as it rewrites a
cell's formula: a copy's print area and titles name the copy on every road
that copies a sheet, within a workbook and from another, and follow the
copy's own rename rather than its source's. A walk sets every modelled text
property to a reference to a sheet and renames the sheet: each one that
then reads the new name stands in the table, so a new one cannot be left
out of the copies."""
import os

import pytest

from support.live_objects import PREFIX, live_file_objects, live_objects
from support.processes import ROOT
from veltogen import model, naming

from test_sheet_copy_roads import _copied_onto, _options, _with_target

API = model.load(os.path.join(ROOT, "api"))
DECLARED = {(t.type_name, t.prop) for t in API.reference_texts}

# Each print range and the cells it names of Sheet1.
PRINT_RANGES = {"print_area": "A1:B2", "print_title_rows": "$1:$2", "print_title_columns": "$A:$B"}


def _onto_another(v, book, *options):
    into = v.Workbook()
    into.worksheets.add("Target")
    return _copied_onto(into.worksheets[1], book, *options)


# Each road that copies Sheet1 under another name: the copy it makes, and
# the copy's name as a reference writes it.
ROADS = {
    "add_copy": (lambda v, book: book.worksheets[book.worksheets.add_copy(0)], "'Sheet1 (2)'"),
    "add_copy by name": (lambda v, book: book.worksheets[book.worksheets.add_copy("Sheet1")], "'Sheet1 (2)'"),
    "Worksheet.copy": (lambda v, book: _copied_onto(_with_target(book).worksheets[1], book), "Target"),
    "Worksheet.copy with options": (
        lambda v, book: _copied_onto(_with_target(book).worksheets[1], book, _options()), "Target"),
    "combined with itself": (lambda v, book: (book.combine(book), book.worksheets[1])[1], "'Sheet1 (2)'"),
    "combined into another workbook": (
        lambda v, book: (lambda into: (into.combine(book), into.worksheets[1])[1])(v.Workbook()), "'Sheet1 (2)'"),
    "copied into another workbook": (lambda v, book: _onto_another(v, book), "Target"),
    "copied into another workbook with options": (lambda v, book: _onto_another(v, book, _options()), "Target"),
}


def printed_book(velto):
    book = velto.Workbook()
    setup = book.worksheets[0].page_setup
    for name, cells in PRINT_RANGES.items():
        setattr(setup, name, "Sheet1!" + cells)
    return book


def ranges(sheet):
    return {name: getattr(sheet.page_setup, name) for name in PRINT_RANGES}


def naming_of(sheet_name):
    return {name: "%s!%s" % (sheet_name, cells) for name, cells in PRINT_RANGES.items()}


@pytest.mark.parametrize("road", list(ROADS))
def test_a_copys_print_ranges_name_the_copy_on_every_road(velto, road):
    book = printed_book(velto)
    copy, written = ROADS[road]
    made = copy(velto, book)
    assert ranges(made) == naming_of(written)
    assert ranges(book.worksheets[0]) == naming_of("Sheet1")


# Each edit after add_copy, and the name the copy's print ranges then read.
EDITS = {
    "source renamed": (lambda book: setattr(book.worksheets[0], "name", "Renamed"), "'Sheet1 (2)'"),
    "copy renamed": (lambda book: setattr(book.worksheets[1], "name", "Mine"), "Mine"),
    "source removed": (lambda book: book.worksheets.remove_at("Sheet1"), "'Sheet1 (2)'"),
}


@pytest.mark.parametrize("edit", list(EDITS))
def test_a_copys_print_ranges_follow_the_copy_not_its_source(velto, edit):
    book = printed_book(velto)
    copy = book.worksheets[book.worksheets.add_copy(0)]
    change, written = EDITS[edit]
    change(book)
    assert ranges(copy) == naming_of(written)


# ---- the walk ---------------------------------------------------------------------------------
def text_properties(type_name):
    """The Python names of the settable text properties the type describes,
    with their .NET names; none of a type that stands for the engine's own
    cells, whose formulas are what the others follow."""
    t = API.by_full.get(PREFIX + type_name)
    for p in [] if getattr(t, "engine_backed", True) else t.properties:
        if p.writable and not getattr(p, "static", False) and getattr(p.result, "name", None) == "string":
            yield naming.snake(p.name), p.name


def followers(velto, probe, standin, written):
    """(type, property) of every modelled text property that, set to
    `written` naming Sheet1, reads the sheet's new name once it is renamed."""
    books = []

    class Recorded:
        """The module, but that each workbook the objects are reached from is
        noted, so that the walk renames its Sheet1."""
        def __getattr__(self, name):
            found = getattr(velto, name)
            if name != "Workbook":
                return found
            return lambda *args: books.append(found(*args)) or books[-1]

    def made(name, cls, count=None):
        full = PREFIX + name
        return probe.wrap(standin.new_object(full) if count is None else standin.new_element_list(full, count), cls)

    objects = live_objects(Recorded())
    objects.update(live_file_objects(Recorded(), made))
    taken = []
    for type_name, obj in objects.items():
        for attribute, prop in text_properties(type_name):
            try:
                setattr(obj, attribute, written)
            except Exception:
                continue  # a text it refuses names nothing
            taken.append((type_name, prop, obj, attribute))
    for book in books:
        book.worksheets[0].name = "Walked"
    out = set()
    for type_name, prop, obj, attribute in taken:
        try:
            read = getattr(obj, attribute)
        except Exception:
            continue
        if isinstance(read, str) and "Walked" in read:
            out.add((type_name, prop))
    return out, {(type_name, prop) for type_name, prop, _, _ in taken}


@pytest.fixture(scope="module")
def walked(velto, probe, standin):
    """What follows the rename written plainly or as a formula, and what the
    walk could set at all."""
    plain, set_plain = followers(velto, probe, standin, "Sheet1!$A$1:$B$2")
    formula, set_formula = followers(velto, probe, standin, "=Sheet1!$A$1:$B$2")
    return plain | formula, set_plain | set_formula


def test_every_text_that_follows_a_renamed_sheet_is_declared(walked):
    follow, _ = walked
    assert follow, "the walk found no text that names cells"
    assert sorted(follow - DECLARED) == []


def test_every_declared_text_the_walk_reaches_follows_a_renamed_sheet(walked):
    follow, reached = walked
    assert sorted((DECLARED & reached) - follow) == []

