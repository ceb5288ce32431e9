"""A workbook finds its named styles by name in any case through an index
that every road naming a style keeps: after styles are made and renamed,
default styles set and replaced, styles copied in from other workbooks,
whole workbooks copied over it and twin names refused, every spelling of a
live name finds exactly the style that carries it, and no other name finds
one."""
import random

import pytest

TAKEN = r"ArgumentException.*already holds a Zorvex.Velto.Style whose Name"
# Names whose every letter has a simple case mapping both ways, so that
# Python's upper and lower case spell what the workbook takes for the same.
NAMES = ["Loud", "Quiet", "Äpfel", "Normal", "Base", "Ωmega", "Sums"]


def spellings(name):
    return {name, name.upper(), name.lower(), name.swapcase()}


class Styled:
    """What the test knows of one style: its name (None for none) and the
    tag it carries in its indent level, which copies carry too."""

    def __init__(self, name, tag, handle=None):
        self.name, self.tag, self.handle = name, tag, handle


class Book:
    """The workbook and what it should name: its made styles in order and
    its default style (None for none); one Styled may stand in both."""

    def __init__(self, velto):
        self.velto, self.book = velto, velto.Workbook()
        self.made, self.default = [], Styled("Normal", 0)
        self.tags = 0

    def styles(self):
        return self.made + [s for s in [self.default] if s and s not in self.made]

    def owner(self, name, besides=None, made_only=False):
        for style in (self.made if made_only else self.styles()):
            if style is not besides and style.name and style.name.upper() == name.upper():
                return style
        return None

    def tagged(self, handle):
        self.tags += 1
        handle.indent_level = self.tags
        return self.tags

    def handle(self, style):
        if style.handle is None and style.name:
            style.handle = self.book.get_named_style(style.name)  # checked by the last look-ups
        return style.handle

    def check(self):
        for name in NAMES:
            owner = self.owner(name)
            for spelling in spellings(name):
                found = self.book.get_named_style(spelling)
                assert (found and found.indent_level) == (owner and owner.tag), (spelling, owner and owner.tag)
                if owner and owner.handle is not None:
                    assert found == owner.handle, spelling


def expect(refused, step):
    if refused:
        with pytest.raises(RuntimeError, match=refused):
            step()
    else:
        step()


def make(model, rng):
    handle = model.book.create_style()
    style = Styled(None, model.tagged(handle), handle)
    model.made.append(style)
    name = rng.choice(sorted(spellings(rng.choice(NAMES))))
    expect(model.owner(name) and TAKEN, lambda: setattr(handle, "name", name))
    if not model.owner(name, style):
        style.name = name


def rename(model, rng):
    named = [s for s in model.styles() if model.handle(s) is not None]
    if not named:
        return
    style = rng.choice(named)
    name = rng.choice(sorted(spellings(rng.choice(NAMES + [style.name or "Sums"]))))
    taken = model.owner(name, style)
    expect(taken and TAKEN, lambda: setattr(style.handle, "name", name))
    if not taken:
        style.name = name


def new_default(model, rng):
    choice = rng.randrange(4)
    if choice == 0:
        model.book.default_style, model.default = None, None
        return
    if choice == 1 and model.made:
        style = rng.choice(model.made)
        if model.handle(style) is None:
            return
        name = style.name or "Normal"  # a default style's name until it has one
        taken = model.owner(name, style, made_only=True)
        expect(taken and TAKEN, lambda: setattr(model.book, "default_style", style.handle))
        if not taken:
            style.name, model.default = name, style
        return
    handle = model.velto.Style()
    name = rng.choice(NAMES) if choice == 2 else None
    if name:
        handle.name = name
    style = Styled(name or "Normal", model.tagged(handle), handle)
    taken = model.owner(style.name, made_only=True)  # the default it replaces aside, unless made
    expect(taken and TAKEN, lambda: setattr(model.book, "default_style", handle))
    if not taken:
        model.default = style


def copy_in(model, rng):
    source = model.velto.Workbook()
    theirs = source.create_style()
    name = rng.choice([n for n in NAMES if n != "Normal"])  # the source's default has that one
    theirs.name = name
    cell = source.worksheets[0].vevad.get("A1")
    cell.put_value(1)
    model.tags += 1
    theirs.indent_level = model.tags  # unlike every style the workbook has
    cell.set_style(theirs)
    road = rng.choice([lambda: model.book.worksheets[0].vevad.get("B2").copy(cell),
                       lambda: model.book.worksheets[0].copy(source.worksheets[0]),
                       lambda: model.book.combine(source)])
    taken = model.owner(name)
    expect(taken and r"ArgumentException.*(already holds a Zorvex.Velto.Style|already has a style)", road)
    if not taken:
        model.made.append(Styled(name, model.tags))


def book_copied(model, rng):
    source = model.velto.Workbook()
    made, handles = [], []
    for name in rng.sample([n for n in NAMES if n != "Normal"], rng.randrange(4)):
        handle = source.create_style()
        model.tags += 1
        handle.name, handle.indent_level = name, model.tags
        made.append(Styled(name, model.tags))
        handles.append(handle)
    default = None
    if made and not rng.randrange(3):  # one it made as its default style
        k = rng.randrange(len(made))
        source.default_style, default = handles[k], made[k]
    elif rng.randrange(2):  # its default style read and renamed, when free
        name = rng.choice(["Base", "Normal", "Sums"])
        if not any(s.name == name for s in made):
            model.tags += 1
            source.default_style.name, source.default_style.indent_level = name, model.tags
            default = Styled(name, model.tags)
    model.book.copy(source)
    model.made, model.default = made, default or Styled("Normal", 0)


STEPS = [make, make, make, rename, rename, rename, new_default, copy_in, book_copied]


@pytest.mark.parametrize("seed", range(8))
def test_every_spelling_of_a_live_name_finds_its_style_on_every_road(velto, seed):
    rng = random.Random(seed)
    model = Book(velto)
    for _ in range(80):
        rng.choice(STEPS)(model, rng)
        model.check()


def test_a_copy_of_a_workbook_whose_default_style_it_made_keeps_one_style_of_that_name(velto):
    source = velto.Workbook()
    source.default_style = _made(source, "Sums")[0]
    book = velto.Workbook()
    book.copy(source)
    found = book.get_named_style("SUMS")
    assert found == book.default_style
    found.name = "Other"
    assert book.get_named_style("sums") is None and book.default_style.name == "Other"


def _made(book, *names):
    styles = [book.create_style() for _ in names]
    for style, name in zip(styles, names):
        style.name = name
    return styles


def _shared(velto, book):
    """Quiet is made by another workbook, which also makes Loud, and is this
    one's default style."""
    other = velto.Workbook()
    loud, quiet = _made(other, "Loud", "Quiet")
    book.default_style = quiet
    assert book.default_style == quiet and other.get_named_style("quiet") == quiet
    return quiet, other


def _copied(velto, book):
    """Loud and Quiet come with a copy of another workbook's values."""
    other = velto.Workbook()
    _made(other, "Loud", "Quiet")
    book.copy(other)
    return book.get_named_style("quiet"), book


def _set_unread(velto, book):
    """A free style becomes the default style and is renamed before anything
    reads it through the workbook."""
    book.worksheets.get(0)
    _made(book, "Loud")
    style = velto.Style()
    style.name = "Quiet"
    book.default_style = style
    return style, book


# The style's workbook finds it under its name, and one renamed by a
# handle that no look-up of that workbook handed out keeps the names apart
# all the same: (what makes the style and answers it and the workbook
# whose Loud it may not take).
HELD_ELSEWHERE = {
    "made by another workbook, the default of this one": _shared,
    "copied in with a whole workbook": _copied,
    "set as the default, renamed before it is read": _set_unread,
}


@pytest.mark.parametrize("prepare", HELD_ELSEWHERE.values(), ids=HELD_ELSEWHERE.keys())
def test_a_style_renamed_through_any_handle_keeps_its_workbooks_names_apart(velto, prepare):
    book = velto.Workbook()
    quiet, holder = prepare(velto, book)
    with pytest.raises(RuntimeError, match=TAKEN):
        quiet.name = "LOUD"
    assert quiet.name == "Quiet" and holder.get_named_style("loud").name == "Loud"
    assert holder.get_named_style("QUIET") == quiet
    quiet.name = "Still"
    assert holder.get_named_style("quiet") is None and holder.get_named_style("still") == quiet

