"""The list and collection protocols of the typed collection classes, run
against stand-in collections that hold real elements, checked by the
resulting contents, the facade calls made and the handles left alive."""
import collections
import gc
import sys

import pytest
from support.handles import HandleCount

LIST = "Zorvex.Skeinor.Generic.SiApiCntList_64F7D7B5."
COL = "Zorvex.Skeinor.Generic.SiApiCntCollection_64F7D7B5."


class Ranges:
    """A RangeCollection of n fresh plain elements, with their identities."""

    def __init__(self, velto, probe, standin, n):
        self.probe, self.standin = probe, standin
        handle = standin.new_element_list("Zorvex.Velto.RangeCollection", n)
        self.coll = probe.wrap(handle, velto.RangeCollection)
        self.start = self.ids()

    def ids(self):
        return self.standin.list_ids(self.probe.handle_of(self.coll))

    def id_of(self, element):
        return None if element is None else self.standin.object_id(self.probe.handle_of(element))

    def calls(self, member, prefix=LIST):
        """The arguments after the list handle of each call of one member."""
        return [args[1:] for name, args in self.standin.call_log() if name == prefix + member]


@pytest.fixture
def make(velto, probe, standin):
    """Makes collections; afterwards every handle the case made is released."""
    standin.set_bulk_done(True)
    before = HandleCount(standin)
    made = []

    def build(n=3):
        made.append(Ranges(velto, probe, standin, n))
        standin.clear_log()
        return made[-1]

    yield build
    made.clear()
    gc.collect()
    standin.set_bulk_done(True)
    assert before.made == 0


# ---- reading ---------------------------------------------------------------------
@pytest.mark.parametrize("key, position", [(0, 0), (-1, 2), (-3, 0), (True, 1), (2, 2)])
def test_index_reads_the_element(make, key, position):
    r = make()
    assert r.id_of(r.coll[key]) == r.start[position]
    assert r.calls("SqGetItem") == [[str(position)]]


@pytest.mark.parametrize("key, error, text, reaches", [
    (3, IndexError, "list index out of range", "3"),
    (-4, IndexError, "list index out of range", "-1"),
    (2 ** 31, OverflowError, "the index (2147483648) is out of the INT32 range", None),
    (-2 ** 31 - 4, OverflowError, "the index (-2147483649) is out of the INT32 range", None),
    (-2 ** 31 - 2, IndexError, "list index out of range", str(-2 ** 31 + 1)),
    ("x", TypeError, "list indices must be integers or slices, not str", None),
    (1.5, TypeError, "list indices must be integers or slices, not float", None),
    (2 ** 64, IndexError, None, None),
])
def test_index_refusals(make, key, error, text, reaches):
    r = make()
    with pytest.raises(error) as caught:
        r.coll[key]
    if text:
        assert str(caught.value) == text
    assert r.calls("SqGetItem") == ([[reaches]] if reaches else [])


@pytest.mark.parametrize("key, positions", [
    (slice(None), [0, 1, 2]), (slice(None, None, -1), [2, 1, 0]), (slice(None, None, 2), [0, 2]),
    (slice(2, 1), []), (slice(10, None), []), (slice(-2, None), [1, 2]),
])
def test_slices_are_new_lists(make, key, positions):
    r = make()
    got = r.coll[key]
    assert type(got) is list and [r.id_of(e) for e in got] == [r.start[p] for p in positions]
    assert len(r.calls("SqGetItemNoCheck")) == len(positions)


def test_reversed_reads_through_the_item_slot(make):
    r = make()
    assert [r.id_of(e) for e in reversed(r.coll)] == r.start[::-1]
    assert r.calls("SqGetItem") == [["2"], ["1"], ["0"]] and r.calls("SqLength", COL) == [[]]


def test_repetition_and_copy(make):
    r = make()
    twice = r.coll * 2
    assert [r.id_of(e) for e in twice] == r.start * 2 and twice[0] is twice[3]
    assert len(r.calls("SqGetItemNoCheck")) == 3
    assert [r.id_of(e) for e in 2 * r.coll] == r.start * 2
    copy = r.coll.copy()
    assert [r.id_of(e) for e in copy] == r.start and copy is not r.coll.copy()
    r.standin.clear_log()
    assert r.coll * 0 == [] and r.coll * -5 == []
    with pytest.raises(MemoryError):
        r.coll * 2 ** 62
    assert r.calls("SqGetItemNoCheck") == []


def test_failed_second_read_releases_the_partial_list(make, standin):
    r = make()
    standin.clear_log()
    r.coll[0]
    standin.raise_next(LIST + "SqGetItemNoCheck", "System.Exception", "first")
    with pytest.raises(RuntimeError, match="first"):
        r.coll[:]
    r.coll[:1]  # the next read is fine again


# ---- writing ---------------------------------------------------------------------
@pytest.mark.parametrize("key, args, kept", [
    (slice(1, 7, 2), ["5", "3", "-2"], [0, 2, 4, 6, 7, 8, 9]),
    (slice(None), ["9", "10", "-1"], []),
    (slice(None, None, -2), ["9", "5", "-2"], [0, 2, 4, 6, 8]),
    (slice(8, 2, -3), ["8", "2", "-3"], [0, 1, 2, 3, 4, 6, 7, 9]),
    (slice(5, 5), ["4", "0", "-1"], list(range(10))),
    # one position: a step beyond 32 bits must not reach .NET as another number
    (slice(0, 1, 2 ** 32), ["0", "1", "-1"], list(range(1, 10))),
])
def test_slice_deletion_is_one_descending_removal(make, key, args, kept):
    r = make(10)
    del r.coll[key]
    assert r.calls("MpRemoveItems") == [args]
    assert r.ids() == [r.start[p] for p in kept]


@pytest.mark.parametrize("key", [slice(None), slice(None, None, -1)])
def test_slice_deletion_of_an_empty_list(make, key):
    r = make(0)
    del r.coll[key]
    assert r.calls("MpRemoveItems") == [["0", "0", "-1"]]


def test_item_store_and_deletion(make):
    r = make()
    other = make(1)
    r.coll[-1] = other.coll[0]
    del r.coll[0]
    assert r.ids() == [r.start[1], other.start[0]]
    r.coll[0] = None
    assert r.ids() == [0, other.start[0]]
    with pytest.raises(IndexError, match="list index out of range"):
        del r.coll[5]
    with pytest.raises(TypeError, match="can't build Range value from 'int'"):
        r.coll[0] = 5


def test_negative_indices_in_stores_and_deletions(make):
    r = make()
    other = make(1)
    r.coll[-1] = other.coll[0]
    assert r.ids() == [r.start[0], r.start[1], other.start[0]]
    del r.coll[-len(r.coll)]
    assert r.ids() == [r.start[1], other.start[0]]
    for store in (True, False):
        with pytest.raises(IndexError) as caught:
            if store:
                r.coll[-len(r.coll) - 1] = other.coll[0]
            else:
                del r.coll[-len(r.coll) - 1]
        assert str(caught.value) == "list index out of range"
    assert r.ids() == [r.start[1], other.start[0]]


@pytest.mark.parametrize("key, args, positions", [
    (slice(1, 7, 2), ["1", "3", "2"], [1, 3, 5]),
    (slice(None, None, -2), ["9", "5", "-2"], [9, 7, 5, 3, 1]),
    (slice(8, 2, -3), ["8", "2", "-3"], [8, 5]),
    (slice(5, 5), ["5", "0", "1"], []),
    (slice(0, 1, 2 ** 32), ["0", "1", "1"], [0]),
])
@pytest.mark.parametrize("bulk", [True, False])
def test_slice_store_triples(make, standin, key, args, positions, bulk):
    r = make(10)
    source = make(len(positions))
    standin.set_bulk_done(bulk)
    r.coll[key] = source.coll
    assert r.calls("MpSetItems") == [[r.calls("MpSetItems")[0][0]] + args]
    expected = list(r.start)
    for k, p in enumerate(positions):
        expected[p] = source.start[k]
    assert r.ids() == expected
    assert len(r.calls("SqSetItemNoChek")) == (0 if bulk else len(positions))


def test_slice_store_on_an_empty_list(make):
    r = make(0)
    r.coll[:] = []
    r.coll[::-1] = ()
    r.coll[:] = make(0).coll
    assert r.ids() == [] and r.calls("SqSetItemNoChek") == []
    with pytest.raises(ValueError, match="size 1 to extended slice of size 0"):
        r.coll[:] = [None]


@pytest.mark.parametrize("bulk", [True, False])
def test_slice_store_from_itself_reads_the_source_first(make, standin, bulk):
    r = make()
    standin.set_bulk_done(bulk)
    r.coll[::-1] = r.coll
    assert r.ids() == r.start[::-1]
    assert len(r.calls("MpSetItems")) == 1
    assert len(r.calls("SqSetItemNoChek")) == (0 if bulk else 3)


def test_slice_store_refusals_write_nothing(make):
    r = make()
    a, b = r.coll[0], r.coll[1]
    for value, error, text in [
        ([a], ValueError, "attempt to assign sequence of size 1 to extended slice of size 3"),
        ((e for e in [a, b, a]), TypeError, "must assign iterable to extended slice"),
        ({a, b, None}, TypeError, "must assign iterable to extended slice"),
    ]:
        with pytest.raises(error, match=text):
            r.coll[:] = value
    with pytest.raises(ValueError, match="size 3 to extended slice of size 1"):
        r.coll[0:1] = make(3).coll
    assert r.ids() == r.start
    assert r.calls("SqSetItemNoChek") == [] and r.calls("MpSetItems") == []


def test_slice_store_with_a_refused_item_writes_nothing_and_keeps_references(make):
    r = make()
    c = r.coll[2]
    items = [c, c, object()]
    counts = [sys.getrefcount(x) for x in items]
    for source in (items, tuple(items), collections.UserList(items)):
        with pytest.raises(TypeError, match="can't build Range value from 'object'"):
            r.coll[:] = source
    del source
    assert r.ids() == r.start
    assert r.calls("SqSetItemNoChek") == []
    r.coll[::-1] = (c, c, None)
    assert r.ids() == [0, r.start[2], r.start[2]]
    assert [sys.getrefcount(x) for x in items] == counts


# ---- insert, pop, index ------------------------------------------------------------
@pytest.mark.parametrize("args, sent, position", [
    ((), ["0", "0"], 2), ((None,), ["0", "0"], 2), ((0,), ["1", "0"], 0),
    ((-1,), ["1", "-1"], 2), ((True,), ["1", "1"], 1),
])
def test_pop_arguments(make, args, sent, position):
    r = make()
    assert r.id_of(r.coll.pop(*args)) == r.start[position]
    assert r.calls("Pop") == [sent]
    assert r.ids() == [i for k, i in enumerate(r.start) if k != position]


@pytest.mark.parametrize("args, size, error, text", [
    ((1, 2), 3, TypeError, "pop() takes at most 1 argument (2 given)"),
    (("a",), 3, TypeError, "argument should be integer or None, not 'str'"),
    ((-2 ** 31 - 1,), 3, OverflowError, "the index (-2147483649) is out of the INT32 range"),
    ((), 0, IndexError, "pop from empty list"),
    ((5,), 3, IndexError, "pop index out of range"),
])
def test_pop_refusals(make, args, size, error, text):
    r = make(size)
    with pytest.raises(error) as caught:
        r.coll.pop(*args)
    assert str(caught.value) == text and r.ids() == r.start


def test_insert_arguments(make):
    r = make()
    new = make(1).coll[0]
    r.standin.clear_log()
    r.coll.insert(-1, new)
    r.coll.insert(1000000, None)
    assert r.calls("Insert")[0][0] == "-1" and r.calls("Insert")[1][0] == "1000000"
    assert r.ids() == r.start[:2] + [r.id_of(new), r.start[2], 0]
    with pytest.raises(OverflowError, match=r"the index \(2147483648\) is out of the INT32 range"):
        r.coll.insert(2 ** 31, new)
    with pytest.raises(TypeError, match="can't build Range value from 'int'"):
        r.coll.insert(2 ** 31, 5)  # both arguments parse before the range test
    with pytest.raises(TypeError):
        r.coll.insert(new)
    assert len(r.calls("Insert")) == 2


@pytest.mark.parametrize("extra, sent", [((), ["0", "0", "0", "0"]), ((2,), ["1", "2", "0", "0"]),
                                         ((2, -1), ["1", "2", "1", "-1"])])
def test_index_flags(make, extra, sent):
    r = make(5)
    third = r.coll[2]
    assert r.coll.index(third, *extra) == 2
    assert [a[:4] for a in r.calls("IndexBy")] == [sent]


def test_index_refusals(make):
    r = make()
    first = r.coll[0]
    for args, text in [((first, 0, 2 ** 31), "2147483648"), ((first, 2 ** 32, 2 ** 31), "4294967296")]:
        with pytest.raises(OverflowError, match=r"the index \(%s\)" % text):
            r.coll.index(*args)
    with pytest.raises(ValueError, match="value is not in list"):
        r.coll.index(first, 1)
    with pytest.raises(ValueError, match="value is not in list"):
        r.coll.index(None)
    with pytest.raises(TypeError):
        r.coll.index()
    assert len(r.calls("IndexBy")) == 2


# ---- count, sort, reverse ---------------------------------------------------------------
def test_sort_flags_order_and_key_refusal(make, standin):
    r = make(4)
    r.coll.reverse()
    assert r.ids() == r.start[::-1]
    for args, kwargs, flag in [((), {}, "0"), ((None,), {}, "0"), ((), {"reverse": True}, "1"),
                               ((None, True), {}, "1"), ((), {"reverse": []}, "0")]:
        standin.clear_log()
        r.coll.sort(*args, **kwargs)
        assert r.calls("Sort") == [[flag]]
        assert r.ids() == (sorted(r.start, reverse=flag == "1"))
    standin.clear_log()
    with pytest.raises(ValueError, match="custom sorting key is not supported"):
        r.coll.sort(key=len)
    for bad in [((None, False, 1), {}), ((), {"order": True})]:
        with pytest.raises(TypeError):
            r.coll.sort(*bad[0], **bad[1])
    standin.raise_next(LIST + "Sort", "System.Exception", "cannot")
    with pytest.raises(RuntimeError, match="cannot"):
        r.coll.sort()
    assert r.calls("Sort") == [["0"]]


def test_count(make):
    r = make()
    r.coll.append(r.coll[0])
    assert r.coll.count(r.coll[0]) == 2 and r.coll.count(None) == 0
    with pytest.raises(TypeError, match="can't build Range value from 'str'"):
        r.coll.count("a")


# ---- concatenation and growth ---------------------------------------------------------------
# Each case makes its operand afresh: a generator is used up by one run.
@pytest.mark.parametrize("operand, tail", [
    (lambda: [], []), (lambda: (), []), (lambda: "ab", ["a", "b"]), (lambda: {"k": 1}, ["k"]),
    (lambda: (x for x in (7, 8)), [7, 8]), (lambda: type("L", (list,), {})([9]), [9]),
], ids=["list", "tuple", "str", "dict", "generator", "list subclass"])
def test_concatenation_operand_kinds(make, operand, tail):
    r = make()
    got = r.coll + operand()
    assert type(got) is list and [r.id_of(e) for e in got[:3]] == r.start and got[3:] == tail


def test_concatenation_keeps_the_operand_items(make):
    r = make()
    items = [object(), object()]
    counts = [sys.getrefcount(x) for x in items]
    result = r.coll + items
    assert result[3] is items[0] and result[4] is items[1]
    del result
    assert [sys.getrefcount(x) for x in items] == counts
    r.standin.raise_next(LIST + "SqGetItemNoCheck", "System.Exception", "gone")
    with pytest.raises(RuntimeError, match="gone"):
        r.coll + items
    assert [sys.getrefcount(x) for x in items] == counts


def test_concatenation_with_itself_and_refusals(make):
    r = make()
    assert [r.id_of(e) for e in r.coll + r.coll] == r.start * 2
    for bad in (5, None):
        r.standin.clear_log()
        with pytest.raises(ValueError, match="argument must be iterable or sequence"):
            r.coll + bad
        assert len(r.calls("SqLength", COL)) == 1


@pytest.mark.parametrize("bulk", [True, False])
def test_extend_by_a_collection(make, standin, bulk):
    r, other = make(2), make(2)
    standin.set_bulk_done(bulk)
    standin.clear_log()
    r.coll.extend(other.coll)
    assert r.ids() == r.start + other.start
    assert len(r.calls("SqInplaceConcat")) == 1
    assert len(r.calls("Add", COL)) == (0 if bulk else 2)
    standin.clear_log()
    r.coll.extend(r.coll)
    assert r.ids() == (r.start + other.start) * 2


def test_extend_fallbacks_and_refusals(make, standin):
    r = make(1)
    a = r.coll[0]
    standin.clear_log()
    r.coll.extend([])
    assert standin.call_log() == []
    with pytest.raises(TypeError, match="can't build Range value from 'str'"):
        r.coll.extend([a, "s", a])
    assert r.ids() == r.start * 2

    def failing():
        yield a
        yield None
        raise KeyError("midway")

    with pytest.raises(KeyError):
        r.coll.extend(failing())
    assert r.ids() == r.start * 3 + [0]
    for operand in (5, a):  # a single element is offered to .NET whole, then refused
        standin.clear_log()
        with pytest.raises(ValueError, match="argument must be iterable or sequence"):
            r.coll.extend(operand)
        assert len(r.calls("SqInplaceConcat")) == (operand is a)
    assert len(r.coll) == 4


def test_in_place_operators(make):
    r = make(2)
    coll = r.coll
    coll += (None,)
    assert coll is r.coll and r.ids() == r.start + [0]
    with pytest.raises(ValueError, match="argument must be iterable or sequence"):
        coll += 5
    coll *= 2
    assert coll is r.coll and r.ids() == (r.start + [0]) * 2
    with pytest.raises(OverflowError, match=r"the value of 'count' \(2147483648\) is out of the INT32 range"):
        coll *= 2 ** 31
    coll *= -2147483648
    assert r.ids() == [] and r.calls("SqInplaceRepeat") == [["2"], ["-2147483648"]]


# ---- the collection members -----------------------------------------------------------------
def test_collection_members(make):
    r = make()
    first = r.coll[0]
    assert len(r.coll) == r.coll.length == 3 and bool(r.coll)
    assert first in r.coll and r.coll.contains(first) is True and None not in r.coll
    assert r.coll.remove(first) is None and r.ids() == r.start[1:]
    with pytest.raises(ValueError, match=r"list.remove\(x\): x not in list"):
        r.coll.remove(first)
    with pytest.raises(TypeError, match="can't build Range value from 'int'"):
        1 in r.coll
    with pytest.raises(AttributeError):
        r.coll.length = 4
    assert r.coll.append(None) is None and r.coll.clear() is None
    assert len(r.coll) == 0 and not r.coll and first not in r.coll


def test_a_membership_answer_other_than_one_is_still_true(make, standin):
    r = make()
    element = r.coll[1]
    for check, expected in [(lambda: element in r.coll, True), (lambda: element not in r.coll, False),
                            (lambda: r.coll.contains(element), True)]:
        standin.answer_next(COL + "SqContains", 2)
        assert check() is expected


@pytest.mark.parametrize("member, answer, operation", [
    ("SqContains", -3, lambda c, e: e in c),
    ("SqContains", -3, lambda c, e: c.contains(e)),
    ("SqLength", -1, lambda c, e: len(c)),
    ("SqLength", -1, lambda c, e: c.length),
    ("SqLength", -7, lambda c, e: c[:]),
    ("SqLength", -7, lambda c, e: c * 2),
    ("SqLength", -7, lambda c, e: c + []),
    ("SqLength", -7, lambda c, e: c.copy()),
])
def test_negative_answers_of_dotnet_are_errors(make, standin, member, answer, operation):
    r = make()
    element = r.coll[1]
    standin.answer_next(COL + member, answer)
    with pytest.raises(RuntimeError, match="the .NET collection"):
        operation(r.coll, element)
    assert r.calls("SqGetItemNoCheck") == []


@pytest.mark.parametrize("collection, element", [
    ("Zorvex.Velto.RangeCollection", "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Range_64F7D7B5.btp_TypeOf"),
    ("Zorvex.Velto.Drawing.ShapePathPointCollection",
     "WrpNs_Zorvex.WrpNs_Velto.WrpNs_Drawing.WrpCs_ShapePat_1BD7491A.get_X"),
])
def test_pop_leaves_an_element_it_cannot_convert_in_place(run, standin, collection, element):
    outcome = run("""
        import gc, os, sys
        sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
        import velto_standin as s, zorvex.velto as v, _velto_probe as p
        import zorvex.velto.drawing
        h = s.new_element_list(%r, 3)
        namespace, _, name = %r.rpartition(".")
        c = p.wrap(h, getattr(sys.modules[namespace.lower()], name))
        before = s.list_ids(h)
        s.clear_log()
        for args in [(), (0,), (-2,)]:
            try:
                c.pop(*args)
            except TypeError as e:
                print(type(e.__cause__).__name__ if e.__cause__ else "plain")
            print(s.list_ids(h) == before)
        print(sum(1 for m, _ in s.call_log() if m.endswith(".Pop")))
        try:
            c[0]
        except TypeError:
            print(len(c), c.length)
        c[1] = None
        del c[0]
        print(s.list_ids(h)[0])
        del c
        gc.collect()
        print(s.live_handles())
    """ % (collection, collection), env=standin.startup_env(hide={element: None}))
    assert outcome.returncode == 0, outcome
    assert outcome.lines[:6] == ["plain", "True"] * 3
    assert outcome.lines[6:] == ["0", "3 3", "0", "0"]


def test_a_sheet_that_cannot_be_wrapped_stays_in_the_workbook(run, standin):
    outcome = run("""
        import zorvex.velto as v
        wb = v.Workbook()
        sheets = wb.worksheets
        sheets.add()
        sheets.add()
        for args in [(), (0,), (-1,), (1,)]:
            try:
                sheets.pop(*args)
            except TypeError as e:
                print(str(e).startswith("While initializing the host for the 'WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workshee"))
            print(len(sheets))
        print(len(wb.worksheets))  # a fresh wrapper asks .NET again
    """, env=standin.startup_env(hide={"WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workshee_85366E53.get_Name": None}))
    assert outcome.returncode == 0, outcome
    assert outcome.lines == ["True", "3"] * 4 + ["3"]


@pytest.mark.parametrize("facade, member, code", [
    ("SiApiCntList_64F7D7B5", "SqGetItem", None), ("SiApiCntList_64F7D7B5", "SqSetItemNoChek", None),
    ("SiApiCntList_64F7D7B5", "CountOf", -5),
    ("SiApiCntCollection_64F7D7B5", "SqLength", None), ("SiApiCntCollection_64F7D7B5", "CountOf", 7),
])
def test_binding_failures_refuse_the_class_with_a_chained_error(run, standin, facade, member, code):
    outcome = run("""
        import os, sys
        sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
        import velto_standin as s, zorvex.velto as v, _velto_probe as p
        h = s.new_element_list("Zorvex.Velto.RangeCollection", 1)
        try:
            p.wrap(h, v.RangeCollection)
        except TypeError as e:
            print(e)
            print(e.__cause__)
            print(e.__cause__ is e.__context__)
        print(s.is_live(h))
        wb = v.Workbook()
        print(len(wb.worksheets))  # the hosts of other element ids are unaffected
    """, env=standin.startup_env(hide={"Zorvex.Skeinor.Generic.%s.%s" % (facade, member): code}))
    assert outcome.returncode == 0, outcome
    lines = outcome.lines
    assert lines[0] == "one or more refereced type is not initialized"
    assert lines[1] == ("While initializing the host for the 'Zorvex.Skeinor.Generic.%s (Assembly=WrpInterop.Zorvex.Velto)'"
                        " type, an error occurred - Method '%s' not found (error=%d)"
                        % (facade, member, -2146233069 if code is None else code))
    assert lines[2:5] == ["True", "False", "1"]


# ---- the main road: a workbook's sheets -------------------------------------------------------------
def test_worksheets_behave_as_a_list(velto, standin):
    wb = velto.Workbook()
    sheets = wb.worksheets
    sheets.add("B")
    sheets.add("C")
    assert len(sheets) == 3 and sheets[-1].name == "C"
    assert [sheets[i].name for i in range(len(sheets))] == ["Sheet1", "B", "C"]
    assert [s.name for s in sheets[::-1]] == ["C", "B", "Sheet1"]
    assert [s.name for s in reversed(sheets)] == ["C", "B", "Sheet1"]
    del sheets[0]
    assert [wb.worksheets[i].name for i in range(len(wb.worksheets))] == ["B", "C"]
    with pytest.raises(RuntimeError, match="stands in its workbook's collection already; move it with MoveTo"):
        sheets.insert(0, sheets[1])
    assert [s.name for s in sheets] == ["B", "C"]
    sheets.sort()
    assert [s.name for s in sheets[:]] == ["B", "C"]
    assert sheets[1] in sheets and sheets.index(sheets[1]) == 1
    other = velto.Workbook().worksheets[0]
    with pytest.raises(RuntimeError, match="Only a worksheet of this workbook"):
        sheets.append(other)
    assert sheets.pop().name == "C" and len(sheets) == 1
    with pytest.raises(RuntimeError):
        del sheets[0]  # a workbook keeps one sheet


def test_other_collections_hold_real_elements(velto, probe, standin):
    sheet = velto.Workbook().worksheets[0]
    links = sheet.hyperlinks
    link = probe.wrap(standin.new_object("Zorvex.Velto.Hyperlink"), velto.Hyperlink)
    links.append(link)
    links.insert(0, None)
    with pytest.raises(RuntimeError, match="The Zorvex.Velto.Hyperlink stands in this collection already"):
        links += [link]  # an element stands in one place
    again = sheet.hyperlinks  # another wrapper of the same .NET collection
    assert len(again) == 2 and again.count(link) == 1 and again.index(link) == 1
    assert standin.object_id(probe.handle_of(links[1])) == standin.object_id(probe.handle_of(link))
    again.remove(link)
    assert links[0] is None and len(links) == 1
    with pytest.raises(TypeError, match="can't build Hyperlink value from 'zorvex.velto.Worksheet'"):
        links.append(sheet)
    # a wrapper of another class over a .NET hyperlink is taken once .NET says it may
    disguised = probe.wrap(standin.new_object("Zorvex.Velto.Hyperlink"), velto.Range)
    links.append(disguised)
    assert links.index(disguised) == 1
    links.clear()
    assert len(again) == 0 and not again


def test_kept_ranges_and_used_columns_are_the_grids(velto, standin):
    grid = velto.Workbook().worksheets[0].vevad
    grid.create_range("A1:B2")
    grid.create_range("C3")
    grid.get(0, 4).value = "data"
    grid.get(3, 1).value = 1
    ranges, columns = grid.ranges, grid.columns
    assert [r.address for r in ranges[:]] == ["A1:B2", "C3"] and ranges[-1].address == "C3"
    ranges.append(ranges[0].get_offset(3, 3))
    ranges.reverse()
    del ranges[1]
    assert [r.address for r in grid.ranges[:]] == ["D4:E5", "A1:B2"] and ranges.index(ranges[1]) == 1
    other = velto.Workbook().worksheets[0].vevad.create_range("A1")
    with pytest.raises(RuntimeError, match="Only a range of this sheet"):
        ranges.append(other)
    assert [c.index for c in columns[:]] == [1, 4]
    del columns[0]  # deletes that column of the sheet: the cells move left
    assert [c.index for c in grid.columns[:]] == [3] and grid.get(0, 3).value == "data"
    with pytest.raises(RuntimeError, match="cannot be stored or reordered"):
        columns.insert(0, columns[0])


def test_a_marker_alone_does_not_make_a_dotnet_source(make):
    # Only this module's wrapper layout holds a handle; a class that merely
    # carries the marker is read item by item.
    r = make()
    forged = type("Forged", (list,), {"_zorvex_clr_host": None})([None, None, None])
    r.coll[:] = forged
    r.coll.extend(forged)
    assert r.calls("MpSetItems") == [] and r.calls("SqInplaceConcat") == []
    assert r.ids() == [0] * 6


@pytest.mark.parametrize("remove", [
    lambda sheets: sheets.__delitem__(slice(None)),
    lambda sheets: sheets.__delitem__(slice(None, None, -1)),
    lambda sheets: sheets.__imul__(0),
    lambda sheets: sheets.clear(),
], ids=["del [:]", "del [::-1]", "*= 0", "clear"])
def test_removing_every_sheet_is_refused_before_any_goes(velto, remove):
    wb = velto.Workbook()
    sheets = wb.worksheets
    sheets.add("B")
    sheets.add("C")
    with pytest.raises(RuntimeError, match="a workbook keeps at least one sheet"):
        remove(sheets)
    assert [s.name for s in wb.worksheets] == ["Sheet1", "B", "C"]
    del sheets[1:]
    assert [s.name for s in wb.worksheets] == ["Sheet1"]
