"""Typed iteration over collections and arrays, and the element readers
through which .NET reads Python lists and sequences handed over for an
array. The readers are called as .NET calls them, through the generic
callback table the module handed over at start-up."""
import enum
import gc
import json
import sys

import pytest


def log_of(standin, member):
    return [args for name, args in standin.call_log() if name.endswith(member)]


# ---- the generic callback table --------------------------------------------------
def test_every_entry_of_the_table_leads_to_a_reader(standin):
    assert standin.generic_readers() == 192


# (position, element that the element type takes, what .NET's record holds,
#  element it refuses, the error). Sequence readers sit at 96 + position.
TABLE_POSITIONS = [
    (0, lambda v: v.CellArea.create_cell_area(0, 0, 1, 1), "kind 1 <Zorvex.Velto.CellArea#", None,
     "TypeError: can't build CellArea value from 'NoneType'"),
    (44, lambda v: v.ParameterType.VALUE, "1", lambda v: 1, "TypeError: can't build ParameterType value from 'int'"),
    (86, lambda v: None, "null", lambda v: v.Workbook(),
     "TypeError: can't build Worksheet value from 'zorvex.velto.Workbook'"),
    (87, lambda v: None, "null", lambda v: 5, "TypeError: can't build XmlMap value from 'int'"),
    (88, lambda v: True, "true", lambda v: 1, "TypeError: can't build bool from 'int'"),
    (95, lambda v: "text", "'text'", lambda v: b"x", "TypeError: can't build String from 'bytes'"),
]


@pytest.mark.parametrize("sequence", [False, True], ids=["list", "sequence"])
@pytest.mark.parametrize("position, good, record, bad, error", TABLE_POSITIONS,
                         ids=[str(p[0]) for p in TABLE_POSITIONS])
def test_table_positions_hold_the_readers_of_their_element_types(velto, standin, sequence, position, good, record,
                                                                  bad, error):
    make = tuple if sequence else list
    status, shown = standin.generic_read(position, make([good(velto)]), 0, sequence)
    assert status == 0 and shown.startswith(record)
    bad_value = None if bad is None else bad(velto)
    assert standin.generic_read(position, make([bad_value]), 0, sequence) == (-1, error)


class Colour(enum.IntEnum):
    RED = 7


class Items:
    """A sequence written in Python: only __len__ and __getitem__."""

    def __init__(self, *items):
        self.items = items

    def __len__(self):
        return len(self.items)

    def __getitem__(self, index):
        return self.items[index]


# (position, container, index, status, record or error): int32 at 91,
# float32 at 94, string at 95.
READS = [
    (91, [1, 2], -1, -2, "IndexError: list index out of range"),
    (91, [1, 2], 2, -2, "IndexError: list index out of range"),
    (91, [], 0, -2, "IndexError: list index out of range"),
    (91, [True], 0, -1, "TypeError: integer argument expected, got 'bool'"),
    (91, [2 ** 31], 0, -1, "OverflowError: value '2147483648' is out of the INT32 range"),
    (91, [-2 ** 31], 0, 0, "-2147483648"),
    (91, [Colour.RED], 0, 0, "7"),
    (91, [1.0], 0, -1, "TypeError: integer argument expected, got 'float'"),
    (94, [0.1], 0, 0, "0.10000000149011612"),
    (94, [1], 0, -1, "TypeError: numeric argument expected, got 'int'"),
    (91, (1, 2), -1, 0, "2"),  # a sequence counts from its end
    (91, (1, 2), 2, -2, "IndexError: tuple index out of range"),
    (95, Items("a", None), 1, 0, "null"),
    (95, Items("a"), 5, -2, "IndexError: tuple index out of range"),
    (95, "ab", 1, 0, "'b'"),
]


@pytest.mark.parametrize("position, container, index, status, shown", READS)
def test_readers_answer_each_index_and_element(standin, position, container, index, status, shown):
    sequence = not isinstance(container, list)
    got, record = standin.generic_read(position, container, index, sequence)
    assert (got, record.replace("; keep untouched", "")) == (status, shown)


def test_sequence_readers_hand_one_reference_per_element_to_dotnet(standin):
    # The control releases the kept reference at once, so every count must
    # come back; a failed conversion releases the element itself.
    kept, refused = "x" * 40, 2 ** 40
    sequence = Items(kept, refused)
    before = sys.getrefcount(kept), sys.getrefcount(refused)
    for _ in range(5):
        assert standin.generic_read(95, sequence, 0, True) == (0, "'%s'" % kept)
        assert standin.generic_read(91, sequence, 1, True)[0] == -1
        # Nothing is written into the keep slot when the read fails.
        assert not standin.generic_read(91, sequence, 9, True)[1].startswith("keep written")
    assert (sys.getrefcount(kept), sys.getrefcount(refused)) == before


# ---- iteration ---------------------------------------------------------------------
# (element, Python elements, what iteration gives back)
def kinds(velto):
    area = velto.CellArea.create_cell_area(1, 2, 3, 4)
    return [
        ("A4A29720", [-1, 2 ** 31 - 1, 0], [-1, 2 ** 31 - 1, 0]),
        ("3AC634AC", [True, False], [True, False]),
        ("FCB07591", [0.1, float("inf"), -2.5], [0.10000000149011612, float("inf"), -2.5]),
        ("CBE911FC", ["a", None, "ü€😀"], ["a", None, "ü€😀"]),
        ("F372CE9B", [None, 1, "x", 1.5, [1, 2]], [None, 1, "x", 1.5, [1, 2]]),
        ("FAC80651", [area], [area]),
    ]


def test_every_element_kind_comes_back_by_iteration_item_and_slice(velto, typed_array, no_leaks):
    for element, items, expected in kinds(velto):
        a = typed_array(element, items)
        assert list(a) == expected, element
        assert [a[i] for i in range(len(a))] == expected, element
        assert a[:] == expected, element


def test_class_elements_are_objects_of_the_element_type(velto, typed_array, generic, no_leaks):
    books = [velto.Workbook(), None]
    a = typed_array("8390C5AB", books)
    got = list(a)
    assert type(got[0]) is velto.Workbook and got[0] == books[0] and got[0] is not books[0]
    assert got[1] is None


def test_arrays_of_arrays_share_their_inner_arrays(typed_array, generic, no_leaks):
    jagged = typed_array("3D924EC9", [[1, "a"], None, (2.5,)])
    first, missing, third = jagged
    assert type(first) is generic._ArrayWrapper_F372CE9B and missing is None
    assert (list(first), list(third)) == ([1, "a"], [2.5])
    first[0] = "changed"
    assert list(jagged[0]) == ["changed", "a"]


@pytest.mark.parametrize("items", [[], [1, 2]])
def test_next_after_the_end_asks_dotnet_again(typed_array, standin, items):
    it = iter(typed_array("A4A29720", items))
    assert list(it) == items
    standin.clear_log()
    for _ in range(2):
        with pytest.raises(StopIteration):
            next(it)
    assert len(log_of(standin, "SiApiEnumerator_A4A29720.MoveNext")) == 2


def test_a_dotnet_exception_mid_way_ends_the_loop_with_its_error(typed_array, standin, no_leaks):
    it = iter(typed_array("A4A29720", [1, 2, 3]))
    assert next(it) == 1
    standin.raise_next("Zorvex.Skeinor.Generic.SiApiEnumerator_A4A29720.MoveNext", "System.IO.IOException", "gone")
    with pytest.raises(RuntimeError) as info:
        next(it)
    assert str(info.value) == "Proxy error(System.IO.IOException): gone"
    assert next(it) == 2


def test_changing_the_array_while_iterating_fails_the_next_step(typed_array):
    a = typed_array("A4A29720", [1, 2, 3])
    it = iter(a)
    next(it)
    a[0] = 9
    with pytest.raises(RuntimeError) as info:
        next(it)
    assert str(info.value) == ("Proxy error(System.InvalidOperationException): "
                               "Collection was modified; enumeration operation may not execute.")


def test_worksheets_iterate_as_worksheets_independently(velto, no_leaks):
    book = velto.Workbook()
    book.worksheets.add()
    sheets = book.worksheets
    first, second = iter(sheets), iter(sheets)
    assert type(first).__name__ == "_IterWrapper_85366E53"
    assert [s.name for s in first] == ["Sheet1", "Sheet2"]
    assert next(second).name == "Sheet1"
    book.worksheets.add()
    with pytest.raises(RuntimeError, match="Collection was modified"):
        next(second)


def test_iterator_objects_are_plain_wrappers(typed_array, generic, velto):
    it = iter(typed_array("A4A29720", [1]))
    assert iter(it) is it
    assert repr(it).startswith("<zorvex.velto._skeinor._generic._IterWrapper_A4A29720 object at ")
    assert it == it and it != 5
    with pytest.raises(TypeError):
        type("Sub", (generic._IterWrapper_A4A29720,), {})
    with pytest.raises(AttributeError):
        it.extra = 1
    with pytest.raises(TypeError, match="type has no available constructor"):
        generic._IterWrapper_A4A29720()
    with it as bound:
        assert bound is it


def test_an_iterator_made_by_new_alone_never_reaches_dotnet(generic, standin):
    bare = generic._IterWrapper_A4A29720.__new__(generic._IterWrapper_A4A29720)
    gc.collect()
    standin.clear_log()
    with pytest.raises(TypeError) as info:
        next(bare)
    assert str(info.value) == "the zorvex.velto._skeinor._generic._IterWrapper_A4A29720 object holds no .NET object"
    assert standin.call_log() == []


# ---- the iterator's casts ---------------------------------------------------------------
def test_iterator_casts(typed_array, generic, standin, velto, no_leaks):
    kind = generic._IterWrapper_A4A29720
    it = iter(typed_array("A4A29720", [1, 2]))
    gc.collect()
    standin.clear_log()
    # Refused locally: no .NET call.
    assert kind._cast_to(5).status == 0 and kind._cast_as(None).status == 0
    assert standin.call_log() == []
    assert kind._cast_to(None).status == 1 and kind._cast_to(None).value is None
    cast = kind._cast_to(it)
    assert cast.status == 1 and type(cast.value) is kind and cast.value == it
    assert kind._cast_as(velto.Workbook()).status == 0
    assert kind._is_assignable(it) is True and kind._is_assignable(velto.Workbook()) is False
    assert kind._is_assignable(5) is False
    assert it._cast_from(5).status == 0
    assert [a for a in log_of(standin, "SiApiEnumerator_A4A29720.btp_IsAssignable")][0][0] == "0"


def test_a_throwing_assignability_test_fails_the_call(typed_array, generic, standin):
    it = iter(typed_array("A4A29720", [1]))
    standin.raise_next("Zorvex.Skeinor.Generic.SiApiEnumerator_A4A29720.btp_IsAssignable", "System.Exception", "no")
    with pytest.raises(RuntimeError, match="no"):
        generic._IterWrapper_A4A29720._is_assignable(it)


def test_reinterpreting_an_iterator_is_always_refused(generic, typed_array):
    kind = generic._IterWrapper_A4A29720
    for value in (5, iter(typed_array("A4A29720", [1]))):
        with pytest.raises(TypeError) as info:
            kind._reinterpret_obj(value)
        assert str(info.value) == "cannot convert from  '%s' to 'zorvex.velto._skeinor._generic._IterWrapper_A4A29720'" % (
            type(value).__module__ + "." + type(value).__name__ if type(value) is not int else "int")


# ---- the validity gates, in a fresh process ----------------------------------------------
GATE = """
import gc, json, os, sys
sys.setdlopenflags(os.RTLD_NOW | os.RTLD_GLOBAL)
import zorvex.velto as v, velto_standin as s, _velto_probe as p
g = v._skeinor._generic
book = v.Workbook()
handle = s.typed_array("A4A29720", [1])
before = s.live_handles()
out = {}
for name, make in (("iter", lambda: iter(book.worksheets)),
                   ("array", lambda: p.wrap(s.typed_array("A4A29720", [1]), g._ArrayWrapper_A4A29720))):
    try:
        make()
        out[name] = None
    except TypeError as error:
        cause = error.__cause__
        out[name] = [str(error), str(cause) if cause else None, cause is error.__context__]
gc.collect()
out["released"] = s.live_handles() == before
print(json.dumps(out))
"""
MISSING = "' type, an error occurred - Method '%s' not found (error=-2146233069)"


def test_an_unbound_enumerator_refuses_its_iterators_and_releases_the_enumerator(run, standin):
    hidden = "Zorvex.Skeinor.Generic.SiApiEnumerator_85366E53.btp_CastAs"
    result = run(GATE, env=standin.startup_env(hide={hidden: None}))
    out = json.loads(result.lines[-1])
    text = ("While initializing the host for the 'Zorvex.Skeinor.Generic.SiApiEnumerator_85366E53 "
            "(Assembly=WrpInterop.Zorvex.Velto)" + MISSING % "btp_CastAs")
    assert out["iter"] == [text, None, True]
    assert out["array"] is None and out["released"]


def test_an_array_type_whose_base_is_unbound_raises_the_chained_error(run, standin):
    result = run(GATE, env=standin.startup_env(hide={"Zorvex.Skeinor.Interop.SiApiArray.Sort": None}))
    out = json.loads(result.lines[-1])
    message, cause, same = out["array"]
    assert message == "one or more refereced type is not initialized" and same
    assert cause.endswith("Zorvex.Skeinor.Interop.SiApiArray (Assembly=WrpInterop.Zorvex.Velto)" + MISSING % "Sort")
    assert out["iter"] is None and out["released"]


def test_kept_ranges_and_used_columns_iterate_as_the_engine_has_them(velto, no_leaks):
    grid = velto.Workbook().worksheets.get(0).vevad
    grid.create_range("A1:B2")
    grid.create_range(2, 2, 1, 1)
    grid.get(0, 4).value = "data"
    grid.columns.get(9).width = 20.0
    assert [type(r).__name__ + " " + r.address for r in grid.ranges] == ["Range A1:B2", "Range C3"]
    assert [c.index for c in grid.columns] == [4, 9]
    del grid
