"""Every typed list of the descriptions keeps an element in one place, its
declared keys unique and its views unchanged by any road but the engine's
own edits, as api/generic/lists.tab declares: a walk made from the
descriptions, not a list of families, over lists of fresh elements."""
import importlib
import os

import pytest

from veltogen import list_rules as rules_table

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFIX = "Zorvex.Velto."
HELD = "stands in this collection already"
ELSEWHERE = "belongs to another collection"
# A family that keeps a key wider than its list (a table's name, in its
# workbook) words the refusal itself.
TAKEN = "the key of an element is unique in it|is already in the"
VIEW = "is a view, which only the engine changes"

# The lists that keep .NET's own rule, as the table declares them: the walk
# holds the table to this, so that a new exception is a decision.
TWINS = {"RangeCollection", "Drawing.ShapePathPointCollection", "ConditionalFormattingIconCollection",
         "Drawing.GradientStopCollection"}


def typed_lists():
    from veltogen import model

    api = model.load(os.path.join(ROOT, "api"))
    return api, [t for t in api.types if getattr(t, "list_element", None)]


API, LISTS = typed_lists()
RULES = rules_table.load(os.path.join(ROOT, "api"))


def name_of(t):
    return t.net_name[len(PREFIX):]


def python_class(t):
    return getattr(importlib.import_module(t.module.name), t.name)


# What a family's add gives every element beyond its key and a fresh one
# lacks, where its lists take no element without it: an edit range names cells.
MADE_WITH = {"ProtectedRangeCollection": lambda e: e.add_area(0, 0, 0, 0)}


@pytest.fixture
def lists(velto, probe, standin):
    """Two lists of the type, two fresh elements each, and their identities."""
    def make(t):
        made = [probe.wrap(standin.new_element_list(t.net_name, 2), python_class(t)) for _ in range(2)]
        for lst in made:
            for element in lst:
                MADE_WITH.get(name_of(t), lambda e: None)(element)
        return made, lambda lst: standin.list_ids(probe.handle_of(lst))

    return make


def put_roads(lst):
    """Every road that puts an element into the list."""
    return [
        ("append", lambda e: lst.append(e)),
        ("insert", lambda e: lst.insert(0, e)),
        ("item store", lambda e: lst.__setitem__(1, e)),
        ("slice store", lambda e: lst.__setitem__(slice(1, 2), [e])),
        ("extend", lambda e: lst.extend([e])),
        ("+=", lambda e: lst.__iadd__([e])),
    ]


ONE_PLACE = [t for t in LISTS if name_of(t) not in RULES.twins and name_of(t) not in RULES.views]


def test_the_declared_exceptions_are_the_known_ones():
    assert set(RULES.twins) == TWINS
    assert all(RULES.twins.values()) and all(RULES.views.values())


@pytest.mark.parametrize("t", ONE_PLACE, ids=name_of)
def test_an_element_stands_in_one_list_once_by_every_road(lists, t):
    (lst, other), ids = lists(t)
    before, other_before = ids(lst), ids(other)
    held, foreign = lst[0], other[0]
    for road, put in put_roads(lst):
        for element, refused in ((held, HELD), (foreign, ELSEWHERE)):
            with pytest.raises(RuntimeError, match=refused):
                put(element)
            assert (ids(lst), ids(other)) == (before, other_before), (road, refused)
    with pytest.raises(RuntimeError, match=HELD):
        lst *= 2
    assert ids(lst) == before


KEYED = [t for t in LISTS if name_of(t) in RULES.keys and name_of(t) not in RULES.views]


def key_parts(t, n):
    """Each key property of the element type of the list, with a value that
    is the same for the same n; texts of another n differ in case only."""
    element = t.list_element_type
    out = []
    for prop in RULES.keys[name_of(t)].properties:
        found = next(p for p in rules_table.all_properties(element) if p.name == prop)
        text = getattr(found.result, "name", None) == "string"
        out.append((found, ("Key" if n == 0 else "KEY") if text else 7))
    return out


@pytest.fixture
def give(probe, standin):
    """Gives an element a key: by its setter, or where the key is read-only
    as the behaviour that made it would."""
    def give(element, parts):
        for prop, value in parts:
            if prop.writable:
                setattr(element, prop.python, value)
            else:
                assert standin.set_int_property(probe.handle_of(element), prop.name, value)
    return give


@pytest.mark.parametrize("t", KEYED, ids=name_of)
def test_a_taken_key_is_refused_by_a_rename_and_by_every_road_in(lists, give, t):
    (lst, other), ids = lists(t)
    give(lst[0], key_parts(t, 0))
    taken = key_parts(t, 1 if RULES.keys[name_of(t)].ignore_case else 0)
    second = lst[1]
    renamed = [(p, v) for p, v in taken if p.writable]
    if renamed:
        with pytest.raises(RuntimeError, match=TAKEN):
            give(second, renamed)
        assert [getattr(second, p.python) for p, _ in renamed] != [v for _, v in renamed]
    before = ids(lst)
    free = other.pop(0)  # an element of no list, given the taken key
    give(free, taken)
    for road, put in put_roads(lst):
        with pytest.raises(RuntimeError, match=TAKEN):
            put(free)
        assert ids(lst) == before, road


VIEWS = [t for t in LISTS if name_of(t) in RULES.views]


def change_roads(lst, other):
    """Every road that changes a list."""
    return [
        ("clear", lambda: lst.clear()),
        ("pop", lambda: lst.pop()),
        ("del", lambda: lst.__delitem__(0)),
        ("del slice", lambda: lst.__delitem__(slice(0, 1))),
        ("*= 2", lambda: lst.__imul__(2)),
        ("*= 0", lambda: lst.__imul__(0)),
        ("remove", lambda: lst.remove(lst[0])),
        ("reverse", lambda: lst.reverse()),
        ("sort", lambda: lst.sort()),
        ("item store", lambda: lst.__setitem__(0, lst[1])),
        ("append of a twin", lambda: lst.append(lst[0])),
        ("append of another's", lambda: lst.append(other[0])),
        ("insert", lambda: lst.insert(0, other[0])),
        ("+=", lambda: lst.__iadd__(other)),
    ]


@pytest.mark.parametrize("t", VIEWS, ids=name_of)
def test_a_view_refuses_every_changing_road(lists, t):
    (lst, other), ids = lists(t)
    before = ids(lst)
    for road, change in change_roads(lst, other):
        with pytest.raises(RuntimeError, match=VIEW):
            change()
        assert ids(lst) == before, road


def copy_members(t):
    """The members that copy another element of the list's element type
    onto one, its key among what they take."""
    element = t.list_element_type
    kinds, owner = set(), element
    while owner is not None and not isinstance(owner, str):
        kinds.add(owner)
        owner = owner.base
    owner = element
    while owner is not None and not isinstance(owner, str):
        for m in owner.methods:
            if m.name == "Copy" and not m.static and len(m.params) == 1 and m.params[0].kind in kinds:
                yield m
        owner = owner.base


COPIES = [(t, m) for t in KEYED for m in copy_members(t)]


def readable(element, t):
    """What a script reads of the element: its properties, or the error."""
    out = {}
    for p in rules_table.all_properties(t.list_element_type):
        if p.readable and not p.params:
            try:
                out[p.python] = getattr(element, p.python)
            except Exception as error:
                out[p.python] = type(error)
    return out


def test_the_walk_meets_copies_of_keyed_elements():
    assert COPIES


# Each: what is copied onto what, given two lists whose first elements hold
# the key and whose second ones hold none, and whether the copy is taken: a
# copy gives its target the key of its source, as a rename would.
COPY_ROADS = [
    ("a listmate's taken key", lambda lst, other, free: (lst[1], lst[0]), False),
    ("a free element under the taken key", lambda lst, other, free: (lst[1], free), False),
    ("another list's element under the key", lambda lst, other, free: (lst[1], other[0]), False),
    ("an element onto itself", lambda lst, other, free: (lst[0], lst[0]), True),
    ("a listmate onto an element of no list", lambda lst, other, free: (free, lst[0]), True),
    ("into a list where the key is free", lambda lst, other, free: (other[0], lst[0]), True),
]


@pytest.mark.parametrize("road, pick, taken", COPY_ROADS, ids=[r[0] for r in COPY_ROADS])
@pytest.mark.parametrize("t, m", COPIES, ids=["%s.%s" % (name_of(t), m.name) for t, m in COPIES])
def test_a_copy_onto_a_keyed_element_keeps_the_key_free(lists, give, standin, t, m, road, pick, taken):
    (lst, other), ids = lists(t)
    ignore_case = RULES.keys[name_of(t)].ignore_case
    give(lst[0], key_parts(t, 0))
    give(other[0], key_parts(t, 1 if ignore_case else 0))
    free = other.pop(1)
    give(free, key_parts(t, 1 if ignore_case else 0))
    target, source = pick(lst, other, free)
    before = [readable(e, t) for e in (lst[0], lst[1], other[0], free)]
    shown = [ids(lst), ids(other)]
    hand_written = "%s.%s" % (m.owner.delegate, m.entries[0]) in standin.hand_written()
    if taken and hand_written:
        getattr(target, m.python)(source)
        assert readable(target, t) == readable(source, t), road
    else:
        with pytest.raises(RuntimeError, match=TAKEN if hand_written else "NotSupportedException"):
            getattr(target, m.python)(source)
        assert [readable(e, t) for e in (lst[0], lst[1], other[0], free)] == before, road
    assert [ids(lst), ids(other)] == shown
