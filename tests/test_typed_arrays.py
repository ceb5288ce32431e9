"""The typed arrays of the generic module: fixed-size, list-like views of
live .NET arrays, and the converters that hand None, .NET arrays, lists
and sequences to .NET where the API takes an array."""
import collections
import gc
import sys

import pytest


@pytest.fixture
def ints(typed_array):
    return typed_array("A4A29720", [1, 2, 3])


def calls_of(standin, facade):
    return [name.rsplit(".", 1)[1] for name, _ in standin.call_log() if ".%s." % facade in name]


# ---- the module ---------------------------------------------------------------------
def test_the_generic_module_holds_its_126_types_in_order_with_their_markers(velto, generic):
    interop = velto._skeinor._interop
    names = [n for n in vars(generic) if n.startswith(("_ArrayWrapper_", "_IterWrapper_"))]
    assert len(names) == 126 and len(set(names)) == 126
    assert names[:4] == ["_ArrayWrapper_CBE911FC", "_ArrayWrapper_A4A29720", "_ArrayWrapper_1888285E",
                         "_IterWrapper_DA848F13"]
    assert names[-2:] == ["_IterWrapper_F25B175D", "_IterWrapper_16E76545"]
    assert sum(n.startswith("_ArrayWrapper_") for n in names) == 28
    for name in names:
        kind = getattr(generic, name)
        assert kind.__name__ == name and kind.__module__ == "zorvex.velto._skeinor._generic"
        assert kind.__dict__["_zorvex_clr_host"] is None and kind.__dict__["_zorvex_clr_castable_obj"] is None
        if name.startswith("_Array"):
            sets = {interop._IListWrapper, interop._IColWrapper, interop._IterableWrapper}
            assert kind.__base__ is interop._ArrayWrapper
        else:
            sets = {interop._IDisposableWrapper, interop._IterWrapper}
            assert kind.__base__ is object
        assert kind._additional_interfaces == sets and kind._implicit_interfaces == sets


# ---- length and indexing --------------------------------------------------------------
INDEXES = [
    (-1, 3), (0, 1), (True, 2),
    (-4, IndexError("list index out of range")),
    (3, IndexError("list index out of range")),
    (2 ** 31, OverflowError("the index (2147483648) is out of the INT32 range")),
    (-2 ** 31 - 4, OverflowError("the index (-2147483649) is out of the INT32 range")),
    (-2 ** 31 - 3, IndexError("list index out of range")),  # -2**31 after the count, sent to .NET
    (2 ** 63, IndexError("cannot fit 'int' into an index-sized integer")),
    (1.0, TypeError("list indices must be integers or slices, not float")),
]


@pytest.mark.parametrize("key, expected", INDEXES, ids=[repr(k) for k, _ in INDEXES])
def test_item_reads_normalise_the_index_once_and_leave_the_range_to_dotnet(ints, key, expected):
    if isinstance(expected, Exception):
        with pytest.raises(type(expected)) as info:
            ints[key]
        assert str(info.value) == str(expected)
    else:
        assert ints[key] == expected


def test_length_and_slices_read_the_live_array(ints, standin):
    assert len(ints) == ints.length == 3
    assert (ints[::-1], ints[1:], ints[5:], ints[::2]) == ([3, 2, 1], [2, 3], [], [1, 3])
    assert type(ints[:]) is list
    with pytest.raises(ValueError, match="slice step cannot be zero"):
        ints[::0]
    ints[0] = 7
    assert list(ints) == [7, 2, 3]


# ---- stores ---------------------------------------------------------------------------
STORES = [
    (lambda a: a.__setitem__(0, 9), [9, 2, 3]),
    (lambda a: a.__setitem__(-1, 9), [1, 2, 9]),
    (lambda a: a.__setitem__(slice(0, 2), (8, 9)), [8, 9, 3]),
    (lambda a: a.__setitem__(slice(None, None, -1), [4, 5, 6]), [6, 5, 4]),
    (lambda a: a.__setitem__(slice(5, 9), []), [1, 2, 3]),
    (lambda a: a.__setitem__(slice(0, 2), range(5, 7)), [5, 6, 3]),
    (lambda a: a.__setitem__(3, 9), IndexError("list index out of range")),
    (lambda a: a.__setitem__(2 ** 31, 9), OverflowError("the index (2147483648) is out of the INT32 range")),
    (lambda a: a.__setitem__(0, "x"), TypeError("integer argument expected, got 'str'")),
    (lambda a: a.__setitem__(slice(0, 2), [1]),
     ValueError("attempt to assign sequence of size 1 to extended slice of size 2")),
    (lambda a: a.__setitem__(slice(0, 2), iter([1, 2])), TypeError("must assign iterable to extended slice")),
    (lambda a: a.__setitem__(slice(0, 2), {1, 2}), TypeError("must assign iterable to extended slice")),
    (lambda a: a.__delitem__(0), ValueError("elements removing not supported")),
    (lambda a: a.__delitem__(slice(None)), ValueError("elements removing not supported")),
    (lambda a: a.__delitem__(2 ** 31), ValueError("elements removing not supported")),
    (lambda a: a.__delitem__("x"), TypeError("list indices must be integers or slices, not str")),
    (lambda a: a.__delitem__(slice(None, None, 0)), ValueError("slice step cannot be zero")),
]


@pytest.mark.parametrize("store, expected", STORES)
def test_item_and_slice_stores(ints, store, expected):
    if isinstance(expected, Exception):
        with pytest.raises(type(expected)) as info:
            store(ints)
        assert str(info.value) == str(expected)
    else:
        store(ints)
        assert list(ints) == expected


@pytest.mark.parametrize("source", [[7, 8, "x"], (7, 8, "x"), collections.UserList([7, 8, "x"])],
                         ids=["list", "tuple", "sequence"])
def test_a_slice_store_with_a_refused_item_writes_nothing(ints, standin, source):
    standin.clear_log()
    with pytest.raises(TypeError, match="integer argument expected, got 'str'"):
        ints[::-1] = source
    assert list(ints) == [1, 2, 3]
    assert "SqSetItemNoChek" not in calls_of(standin, "SiApiArray_A4A29720")


@pytest.mark.parametrize("answer", [None, 0], ids=["dotnet assigns", "item by item"])
def test_a_store_from_the_array_itself_or_its_other_wrapper_reads_a_snapshot(ints, standin, answer):
    standin.set_items_answer(answer)
    try:
        ints[::-1] = ints
        assert list(ints) == [3, 2, 1]
        other = ints._cast_as(ints).value  # a second wrapper of the same .NET array
        assert other is not ints
        ints[::-1] = other
        assert list(ints) == [1, 2, 3]
    finally:
        standin.set_items_answer()


def test_an_array_source_is_offered_to_dotnet_once(ints, typed_array, standin):
    source = typed_array("A4A29720", [7, 8])
    standin.clear_log()
    ints[0:2] = source
    assert list(ints) == [7, 8, 3]
    assert calls_of(standin, "SiApiArray_A4A29720").count("MpSetItems") == 1


# ---- element kinds on store -------------------------------------------------------------
KIND_STORES = [
    ("3AC634AC", [False], True, True, 1, "can't build bool from 'int'"),
    ("FCB07591", [0.0], 0.1, 0.10000000149011612, 1, "numeric argument expected, got 'int'"),
    ("FCB07591", [0.0], float("inf"), float("inf"), "1", "numeric argument expected, got 'str'"),
    ("FCB07591", [0.0], -2.5, -2.5, 1e39, "value '1e+39' is out of the SINGLE range"),
    ("CBE911FC", ["a"], None, None, 5, "can't build String from 'int'"),
    ("F372CE9B", [None], (1, "x"), (1, "x"), {1}, "unknown variant type"),
    ("FAC80651", None, None, None, None, "can't build CellArea value from 'NoneType'"),
    ("4124538C", None, None, None, 1, "can't build PivotGroupByType value from 'int'"),
    ("A4A29720", [0], -2 ** 31, -2 ** 31, 2 ** 31, "value '2147483648' is out of the INT32 range"),
]


@pytest.mark.parametrize("element, items, good, back, bad, error", KIND_STORES,
                         ids=["%s-%r" % (k[0], k[4]) for k in KIND_STORES])
def test_stores_convert_strictly_by_element_kind(typed_array, element, items, good, back, bad, error):
    a = typed_array(element, items, count=1)
    if items is not None:
        a[0] = good
        assert a[0] == back
    with pytest.raises((TypeError, OverflowError)) as info:
        a[0] = bad
    assert str(info.value) == error
    with pytest.raises((TypeError, OverflowError)):
        bad in a


# ---- search and order -----------------------------------------------------------------------
def test_index_count_and_membership(typed_array, standin):
    a = typed_array("A4A29720", [5, 6, 5, 7])
    assert (a.index(5), a.index(5, 1), a.index(5, 1, 3), a.count(5), a.contains(7), 7 in a, 8 in a) == \
        (0, 2, 2, 2, True, True, False)
    with pytest.raises(ValueError, match="value is not in list"):
        a.index(5, 3)
    with pytest.raises(OverflowError, match=r"the index \(2147483648\) is out of the INT32 range"):
        a.index(5, 2 ** 31)
    with pytest.raises(RuntimeError, match="ArgumentOutOfRangeException"):
        a.index(5, -1)  # negative bounds go to .NET unchanged
    with pytest.raises(TypeError, match="integer argument expected, got 'str'"):
        "5" in a


def test_sort_and_reverse_work_in_place(typed_array, standin):
    words = typed_array("CBE911FC", ["b", None, "a"])
    words.sort()
    assert list(words) == [None, "a", "b"]
    words.sort(None, True)
    assert list(words) == ["b", "a", None]
    words.reverse()
    assert list(words) == [None, "a", "b"]
    standin.clear_log()
    with pytest.raises(ValueError, match="custom sorting key is not supported"):
        words.sort(key=len)
    assert calls_of(standin, "SiApiArray_CBE911FC") == []
    empty = typed_array("A4A29720", [])
    empty.sort(reverse=True)
    assert calls_of(standin, "SiApiArray_A4A29720") == ["Sort"]


# ---- detached lists ---------------------------------------------------------------------------
def test_concatenation_repetition_and_copy_give_detached_lists(velto, typed_array, standin):
    books = [velto.Workbook(), velto.Workbook()]
    a = typed_array("8390C5AB", books)
    tail = object()
    joined = a + [tail]
    assert len(joined) == 3 and joined[2] is tail and joined[:2] == books
    assert a + (1,) == books + [1] and a + iter([2]) == books + [2] and a + {"k": 1} == books + ["k"]
    twice = a * 2
    assert twice[0] is twice[2] and twice[1] is twice[3] and twice[0] == books[0]
    assert a * 0 == [] and a * -1 == [] and a.copy() == books
    standin.clear_log()
    with pytest.raises(ValueError, match="argument must be iterable or sequence"):
        a + 5
    assert calls_of(standin, "SiApiArray_8390C5AB") == ["SqLength"]
    with pytest.raises(MemoryError):
        a * (sys.maxsize // 2 + 1)
    b = a
    b += [1]
    assert type(b) is list and len(a) == 2


# ---- the argument converters -------------------------------------------------------------------
def test_array_converters_accept_none_arrays_lists_and_sequences(probe, typed_array, ints, velto):
    class Sub(list):
        pass
    handle = probe.array_arg("A4A29720", ints)[2]
    assert probe.array_arg("A4A29720", ints)[:2] == (0, False) and handle != 0
    assert probe.array_arg("A4A29720", None) == (0, False, 0)
    for value, kind in (([1], 2), (Sub([1]), 2), ((1,), 3), (range(3), 3), ("ab", 3), (b"ab", 3)):
        assert probe.array_arg("A4A29720", value)[:2] == (kind, True), value
    # An element type with no array type of its own: Column[] arguments.
    assert probe.array_arg("BD541765", [None])[:2] == (2, True)


@pytest.mark.parametrize("element", ["A4A29720", "BD541765"], ids=["array type", "converter only"])
@pytest.mark.parametrize("value, name", [
    (5, "int"), ({1: 2}, "dict"), ({1}, "set"), ((x for x in ()), "generator"),
    (lambda v, a: a("CBE911FC", []), "zorvex.velto._skeinor._generic._ArrayWrapper_CBE911FC"),
    (lambda v, a: v.Workbook(), "zorvex.velto.Workbook"),
    (lambda v, a: v.CellArea.create_cell_area(0, 0, 0, 0), "zorvex.velto.CellArea"),
])
def test_array_converters_refuse_the_rest(probe, velto, typed_array, element, value, name):
    if callable(value) and not hasattr(value, "send"):
        value = value(velto, typed_array)
    with pytest.raises(TypeError) as info:
        probe.array_arg(element, value)
    assert str(info.value) == "can't build Array value from '%s'" % name


def test_an_array_made_by_new_alone_never_reaches_dotnet(probe, generic, standin):
    kind = generic._ArrayWrapper_A4A29720
    bare = kind.__new__(kind)
    gc.collect()
    standin.clear_log()
    text = "the zorvex.velto._skeinor._generic._ArrayWrapper_A4A29720 object holds no .NET object"
    for use in (len, iter, lambda a: a[0], lambda a: probe.array_arg("A4A29720", a), lambda a: a.sort()):
        with pytest.raises(TypeError) as info:
            use(bare)
        assert str(info.value) == text
    assert standin.call_log() == []


def test_lists_and_sequences_reach_the_engine_unread(velto, no_leaks):
    grid = velto.Workbook().worksheets.get(0).vevad
    grid.import_array(["a", "b"], 0, 0, False)
    grid.import_array(("x", "y"), 1, 0, False)
    assert [grid.get(r, c).value for r in range(2) for c in range(2)] == ["a", "b", "x", "y"]


# ---- the array casts ---------------------------------------------------------------------------
def test_array_casts(ints, typed_array, generic, velto, standin, no_leaks):
    kind = generic._ArrayWrapper_A4A29720
    words = typed_array("CBE911FC", ["a"])
    gc.collect()
    standin.clear_log()
    assert kind._cast_to(5).status == 0 and kind._cast_as(None).status == 0 and kind._is_assignable(None) is False
    assert ints._cast_from(5).status == 0
    assert standin.call_log() == []
    cast = kind._cast_to(ints)
    assert cast.status == 1 and type(cast.value) is kind and list(cast.value) == [1, 2, 3]
    assert kind._cast_as(words).status == 0 and kind._cast_to(None).value is None
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        kind._cast_to(words)
    assert kind._is_assignable(ints) is True and kind._is_assignable(words) is False
    for value, name in ((5, "int"), (ints, "zorvex.velto._skeinor._generic._ArrayWrapper_A4A29720")):
        with pytest.raises(TypeError) as info:
            kind._reinterpret_obj(value)
        assert str(info.value) == "_reinterpret_obj() expects a .Net Object argument, got a %s object" % name
    assert type(kind._type_of()).__name__ == "Type"


def test_a_throwing_assignability_test_fails_the_call(ints, generic, standin):
    standin.raise_next("Zorvex.Skeinor.Generic.SiApiArray_A4A29720.btp_IsAssignable", "System.Exception", "no")
    with pytest.raises(RuntimeError, match="no"):
        generic._ArrayWrapper_A4A29720._is_assignable(ints)
