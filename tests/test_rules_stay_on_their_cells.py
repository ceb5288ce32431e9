"""A validation, a conditional format or an edit range stays on the cells
it was given: a cell shift that would move some of its cells and leave the
others is refused with nothing changed, as it is for a formula's reference,
while one that takes its whole area moves it; and a copy that lands on cells
a rule covers, which it would have to drop or split, is refused before
anything changes, whichever road the copy takes."""
import pytest


def areas_of(holder):
    """The areas a validation, a conditional format or an edit range holds, as tuples."""
    if hasattr(holder, "range_count"):
        found = [holder.get_cell_area(i) for i in range(holder.range_count)]
    elif hasattr(holder, "get_areas"):
        found = list(holder.get_areas())
    else:
        found = list(holder.areas)
    return [(a.start_row, a.start_column, a.end_row, a.end_column) for a in found]


def validations(sheet):
    return list(sheet.validations)


def formats(sheet):
    return list(sheet.conditional_formattings)


def add_validation(sheet, areas):
    rule = sheet.validations[sheet.validations.add(areas[0])]
    for more in areas[1:]:
        rule.add_area(more)


def add_format(sheet, areas):
    found = sheet.conditional_formattings
    held = found[found.add()]
    for a in areas:
        held.add_area(a)


def edit_ranges(sheet):
    return list(sheet.allow_edit_ranges)


def add_edit_range(sheet, areas):
    found = sheet.allow_edit_ranges
    first = areas[0]
    held = found[found.add("r%d" % len(found), first.start_row, first.start_column, first.end_row, first.end_column)]
    for a in areas[1:]:
        held.add_area(a.start_row, a.start_column, a.end_row, a.end_column)


RULES = {
    "validation": (add_validation, validations, "a validation rule"),
    "conditional format": (add_format, formats, "a conditional format"),
}
# What stays on its cells without being copied with them: a copy of cells
# leaves an edit range where it is.
FOLLOWERS = dict(RULES, **{"edit range": (add_edit_range, edit_ranges, "an edit range")})


def snapshot(sheet):
    """Every cell's name and value, every area of every family's holders and
    every watch."""
    return ([(c.name, c.value) for c in sheet.vevad],
            [[areas_of(h) for h in holders(sheet)] for _, holders, _ in FOLLOWERS.values()],
            [(w.row, w.column) for w in sheet.cell_watches])


@pytest.fixture(params=sorted(RULES))
def family(request):
    return RULES[request.param]


@pytest.fixture(params=sorted(FOLLOWERS))
def follower(request):
    return FOLLOWERS[request.param]


@pytest.fixture
def labelled(velto, sheet):
    """A sheet whose cells A1:D6 hold their own names."""
    for row in range(6):
        for column in range(4):
            cell = sheet.vevad.get(row, column)
            cell.put_value(cell.name)
    return sheet


# Each edit's band takes column B (or row 2) of a rule over A1:C3, so some of
# its cells would move and the others stay. Beside it stands a rule whose
# areas the same edit would move whole, which must stay put as well. After
# the refusal, the same edit over the rule's whole width (or height) moves it.
SPLITTING = [
    ("insert down", lambda v, g, a: g.insert_range(a(1, 1, 1, 1), v.ShiftType.DOWN),
     lambda v, g, a: g.insert_range(a(1, 0, 1, 2), v.ShiftType.DOWN), (0, 0, 3, 2)),
    ("insert two down", lambda v, g, a: g.insert_range(a(0, 1, 0, 1), 2, v.ShiftType.DOWN),
     lambda v, g, a: g.insert_range(a(0, 0, 0, 2), 2, v.ShiftType.DOWN), (2, 0, 4, 2)),
    ("insert down, references kept", lambda v, g, a: g.insert_range(a(2, 2, 2, 3), 1, v.ShiftType.DOWN, False),
     lambda v, g, a: g.insert_range(a(2, 0, 2, 3), 1, v.ShiftType.DOWN, False), (0, 0, 3, 2)),
    ("insert down, references moved", lambda v, g, a: g.insert_range(a(1, 1, 1, 1), 1, v.ShiftType.DOWN, True),
     lambda v, g, a: g.insert_range(a(1, 0, 1, 2), 1, v.ShiftType.DOWN, True), (0, 0, 3, 2)),
    ("insert right", lambda v, g, a: g.insert_range(a(1, 1, 1, 1), v.ShiftType.RIGHT),
     lambda v, g, a: g.insert_range(a(0, 1, 2, 1), v.ShiftType.RIGHT), (0, 0, 2, 3)),
    ("insert two right", lambda v, g, a: g.insert_range(a(2, 0, 3, 0), 2, v.ShiftType.RIGHT),
     lambda v, g, a: g.insert_range(a(0, 0, 3, 0), 2, v.ShiftType.RIGHT), (0, 2, 2, 4)),
    ("delete up", lambda v, g, a: g.delete_range(1, 1, 1, 1, v.ShiftType.UP),
     lambda v, g, a: g.delete_range(1, 0, 1, 2, v.ShiftType.UP), (0, 0, 1, 2)),
    ("delete up from above", lambda v, g, a: g.delete_range(0, 2, 0, 3, v.ShiftType.UP),
     lambda v, g, a: g.delete_range(0, 0, 0, 3, v.ShiftType.UP), (0, 0, 1, 2)),
    ("delete left", lambda v, g, a: g.delete_range(1, 1, 1, 1, v.ShiftType.LEFT),
     lambda v, g, a: g.delete_range(0, 1, 2, 1, v.ShiftType.LEFT), (0, 0, 2, 1)),
    ("delete left, from inside to below", lambda v, g, a: g.delete_range(2, 0, 4, 0, v.ShiftType.LEFT),
     lambda v, g, a: g.delete_range(0, 0, 4, 0, v.ShiftType.LEFT), (0, 0, 2, 1)),
]


@pytest.mark.parametrize("refused, whole, moved", [c[1:] for c in SPLITTING], ids=[c[0] for c in SPLITTING])
def test_a_shift_through_part_of_a_rule_is_refused_and_one_over_all_of_it_moves_it(
        velto, labelled, follower, refused, whole, moved):
    add, holders, called = follower
    area = velto.CellArea.create_cell_area
    for add_beside, _, _ in FOLLOWERS.values():  # moved whole by every edit above
        add_beside(labelled, [area(4, 1, 4, 1), area(1, 3, 1, 3)])
    labelled.cell_watches.add(4, 1)
    add(labelled, [area(0, 0, 2, 2)])
    grid = labelled.vevad
    before = snapshot(labelled)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The area A1:C3 of %s cannot be updated: "
                                           r"it reaches past the edge of the cells that move" % called):
        refused(velto, grid, area)
    assert snapshot(labelled) == before
    whole(velto, grid, area)
    assert areas_of(holders(labelled)[1]) == [moved]


# A copy onto cells a rule covers would replace the rule there, which the
# stand-in neither drops nor splits; A1 holds a value and no rule, A5 and
# row 5 have one.
def pasting(velto, paste_type):
    options = velto.PasteOptions()
    options.paste_type = velto.PasteType[paste_type]
    return options


COPIES = [
    ("Range.Copy", lambda v, s, o: s.vevad.create_range("A5").copy(s.vevad.create_range("A1"))),
    ("Range.Copy", lambda v, s, o: s.vevad.create_range("A4").copy(s.vevad.create_range("A1:A2"))),
    ("Range.Copy", lambda v, s, o: s.vevad.create_range("A5").copy(o.vevad.create_range("A1"))),
    ("Range.Copy", lambda v, s, o: s.vevad.create_range("A5").copy(s.vevad.create_range("A1"), pasting(v, "ALL"))),
    ("Range.Copy", lambda v, s, o: s.vevad.create_range("A5").copy(s.vevad.create_range("A1"), pasting(v, "FORMATS"))),
    ("Range.Copy", lambda v, s, o: s.vevad.create_range("A5").copy(s.vevad.create_range("A1"),
                                                                    pasting(v, "VALUES_AND_FORMATS"))),
    ("Cell.Copy", lambda v, s, o: s.vevad.get("A5").copy(s.vevad.get("A1"))),
    ("Cell.Copy", lambda v, s, o: s.vevad.get("A5").copy(o.vevad.get("A1"))),
    ("Vevad.CopyRows", lambda v, s, o: s.vevad.copy_rows(s.vevad, 0, 4, 1)),
    ("Vevad.CopyRows", lambda v, s, o: s.vevad.copy_rows(o.vevad, 0, 3, 2)),
    ("Vevad.CopyRows", lambda v, s, o: s.vevad.copy_rows(s.vevad, 0, 4, 1, v.CopyOptions())),
    ("Vevad.CopyRows", lambda v, s, o: s.vevad.copy_rows(s.vevad, 0, 4, 1, v.CopyOptions(), pasting(v, "FORMATS"))),
    ("Vevad.CopyRow", lambda v, s, o: s.vevad.copy_row(s.vevad, 0, 4)),
    ("Vevad.CopyColumns", lambda v, s, o: s.vevad.copy_columns(s.vevad, 1, 0, 1)),
    ("Vevad.CopyColumns", lambda v, s, o: s.vevad.copy_columns(s.vevad, 1, 0, 1, pasting(v, "ALL"))),
    ("Vevad.CopyColumn", lambda v, s, o: s.vevad.copy_column(o.vevad, 0, 0)),
]


@pytest.mark.parametrize("member, copy", COPIES, ids=["%s %d" % (c[0], i) for i, c in enumerate(COPIES)])
def test_a_copy_onto_cells_a_rule_covers_is_refused(velto, book, sheet, family, member, copy):
    add, holders, _ = family
    area = velto.CellArea.create_cell_area
    other = book.worksheets[book.worksheets.add()]
    for cells in (sheet.vevad, other.vevad):
        cells.get(0, 0).put_value(1)
        cells.get(0, 1).put_value(2)
    sheet.vevad.get(5, 2).put_value(3)
    add(sheet, [area(4, 0, 4, 0)])
    before = snapshot(sheet), snapshot(other)
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): %s: the stand-in does not copy cells over "
                                           r"conditional formats or validation rules" % member):
        copy(velto, sheet, other)
    assert (snapshot(sheet), snapshot(other)) == before


def test_asking_about_a_deletion_answers_as_the_deletion_would(velto, labelled, follower):
    add, holders, _ = follower
    add(labelled, [velto.CellArea.create_cell_area(0, 0, 2, 2)])
    grid = labelled.vevad
    asked = [grid.is_deleting_range_enabled(1, 1, 1, 1), grid.is_deleting_range_enabled(1, 0, 1, 3),
             grid.is_deleting_range_enabled(3, 1, 1, 1)]
    assert asked == [False, True, True]  # through part of the rule, all of it, below it
    assert areas_of(holders(labelled)[0]) == [(0, 0, 2, 2)]
