"""The list protocol of the list, array-list, array and collection
wrappers over stand-in .NET collections with real elements."""
import collections

import pytest

from support.interop_helpers import member_calls, interop
from support.handles import HandleCount


@pytest.fixture
def make(standin, probe):
    """make(flavour, items) -> a wrapper over a new .NET collection."""
    types = {"list": "_IListWrapper", "arraylist": "_ArrListWrapper", "array": "_ArrayWrapper",
             "collection": "_IColWrapper", "colbase": "_ColBaseWrapper", "rocolbase": "_RoColBaseWrapper"}

    def make(flavour, items=()):
        return probe.wrap(standin.new_collection(flavour, list(items)), getattr(interop(), types[flavour]))

    return make


LISTS = ["list", "arraylist", "colbase"]
READABLE = LISTS + ["array"]


@pytest.mark.parametrize("flavour", READABLE)
def test_reading(make, flavour):
    lst = make(flavour, ["a", "b", "c", "d", "e"])
    assert len(lst) == lst.length == 5
    assert (lst[0], lst[-1], lst[2]) == ("a", "e", "c")
    assert lst[::2] == ["a", "c", "e"] and lst[3:1:-1] == ["d", "c"] and lst[4:2] == []
    assert list(lst) == ["a", "b", "c", "d", "e"]
    assert lst + ("x",) == ["a", "b", "c", "d", "e", "x"]
    assert lst + iter("y") == ["a", "b", "c", "d", "e", "y"]
    assert lst.copy() == ["a", "b", "c", "d", "e"] and type(lst.copy()) is list
    assert "c" in lst and "z" not in lst and lst.contains("b") is True
    assert lst.count("a") == 1 and lst.index("d") == 3


@pytest.mark.parametrize("key, error, text", [
    (5, IndexError, "list index out of range"),
    (-6, IndexError, "list index out of range"),
    (2 ** 40, OverflowError, "the index (1099511627776) is out of the INT32 range"),
    (2 ** 70, IndexError, None),
    ("x", TypeError, "list indices must be integers or slices, not str"),
])
@pytest.mark.parametrize("flavour", READABLE)
def test_bad_keys(make, flavour, key, error, text):
    lst = make(flavour, [1, 2, 3, 4, 5])
    with pytest.raises(error) as caught:
        lst[key]
    if text:
        assert str(caught.value) == text


# Negative indices count from the end, as a Python list's do, for stores and
# deletions alike; one past the front is out of range.
@pytest.mark.parametrize("flavour", READABLE)
def test_negative_indices_in_stores_and_deletions(make, flavour):
    lst = make(flavour, ["a", "b", "c"])
    lst[-1] = "z"
    assert list(lst) == ["a", "b", "z"]
    with pytest.raises(IndexError) as caught:
        lst[-len(lst) - 1] = "y"
    assert str(caught.value) == "list index out of range"
    if flavour == "array":
        return
    del lst[-len(lst)]
    assert list(lst) == ["b", "z"]
    with pytest.raises(IndexError) as caught:
        del lst[-len(lst) - 1]
    assert str(caught.value) == "list index out of range"
    assert list(lst) == ["b", "z"]


@pytest.mark.parametrize("flavour", READABLE)
def test_repetition_shares_elements_and_reads_nothing_for_no_copies(make, standin, flavour):
    first = "alpha"
    lst = make(flavour, [first, "beta"])
    standin.clear_log()
    assert lst * 0 == [] and lst * -3 == []
    assert member_calls(standin, "SqGetItemNoCheck") == []
    twice = lst * 2
    assert twice == ["alpha", "beta", "alpha", "beta"] and twice[0] is twice[2]
    assert len(member_calls(standin, "SqGetItemNoCheck")) == 2


@pytest.mark.parametrize("other", [5, None])
def test_concatenation_with_non_iterable(make, other):
    with pytest.raises(ValueError, match="argument must be iterable or sequence"):
        make("list", [1]) + other


@pytest.mark.parametrize("flavour", READABLE)
def test_slice_assignment_keeps_the_length(make, standin, flavour):
    lst = make(flavour, [0, 1, 2, 3])
    lst[1:3] = ["a", "b"]
    lst[0] = "z"
    assert list(lst) == ["z", "a", "b", 3]
    lst[2:4] = "xy"
    assert list(lst) == ["z", "a", "x", "y"]
    with pytest.raises(ValueError, match="attempt to assign sequence of size 1 to extended slice of size 2"):
        lst[1:3] = ["only"]
    with pytest.raises(TypeError, match="must assign iterable to extended slice"):
        lst[1:3] = 7
    assert list(lst) == ["z", "a", "x", "y"]


@pytest.mark.parametrize("flavour", READABLE)
def test_a_slice_assignment_with_a_refused_item_assigns_nothing(make, standin, flavour):
    lst = make(flavour, [0, 1, 2, 3])
    standin.clear_log()
    for source in (["a", object()], ("a", object()), collections.UserList(["a", object()])):
        with pytest.raises(TypeError, match="unknown variant type"):
            lst[1:3] = source
    assert list(lst) == [0, 1, 2, 3]
    assert member_calls(standin, "SqSetItemNoCheck") + member_calls(standin, "SqSetItemNoChek") == []


def test_slice_assignment_from_another_wrapper_is_one_call(make, standin):
    target, source = make("list", [0, 1, 2]), make("arraylist", ["p", "q"])
    standin.clear_log()
    target[0:2] = source
    assert list(target) == ["p", "q", 2]
    assert len(member_calls(standin, "MpSetItems")) == 1 and member_calls(standin, "SqSetItemNoCheck") == []


# Deleting a slice: the list facade gets the highest index with a negative
# step, the array-list facade a simple slice by its lowest index.
@pytest.mark.parametrize("flavour, key, arguments, left", [
    ("list", slice(1, 5, 2), ("3", "2", "-2"), [0, 2, 4, 5, 6, 7, 8, 9]),
    ("list", slice(5, 5), ("4", "0", "-1"), list(range(10))),
    ("list", slice(2, 5), ("4", "3", "-1"), [0, 1, 5, 6, 7, 8, 9]),
    ("list", slice(None, None, -3), ("9", "4", "-3"), [1, 2, 4, 5, 7, 8]),
    ("arraylist", slice(2, 5), ("2", "3", "-1"), [0, 1, 5, 6, 7, 8, 9]),
    ("arraylist", slice(None, None, 2), ("8", "5", "-2"), [1, 3, 5, 7, 9]),
    ("arraylist", slice(None, None, -1), ("0", "10", "-1"), []),
    ("colbase", slice(0, 2), ("1", "2", "-1"), list(range(2, 10))),
])
def test_slice_deletion(make, standin, flavour, key, arguments, left):
    lst = make(flavour, range(10))
    standin.clear_log()
    del lst[key]
    (args,) = member_calls(standin, "MpRemoveItems")
    assert tuple(args[1:]) == arguments
    assert list(lst) == left


@pytest.mark.parametrize("key", [0, slice(0, 2)])
def test_array_refuses_deletion(make, key):
    arr = make("array", [1, 2, 3])
    with pytest.raises(ValueError, match="elements removing not supported"):
        del arr[key]
    assert list(arr) == [1, 2, 3]


@pytest.mark.parametrize("flavour", LISTS)
def test_mutating_methods(make, flavour):
    lst = make(flavour, ["a", "b"])
    assert lst.append("c") is None
    lst.insert(0, "start")
    lst.insert(-1, "before-last")
    lst.extend(("d", "e"))
    assert list(lst) == ["start", "a", "b", "before-last", "c", "d", "e"]
    lst.remove("before-last")
    assert lst.pop() == "e" and lst.pop(0) == "start" and lst.pop(None) == "a"
    del lst[0]
    assert list(lst) == ["c", "d"]
    lst.reverse()
    assert list(lst) == ["d", "c"]
    lst.clear()
    assert len(lst) == 0


@pytest.mark.parametrize("call, error, text", [
    (lambda l: l.pop(), IndexError, "pop from empty list"),
    (lambda l: l.remove("x"), ValueError, r"list.remove\(x\): x not in list"),
    (lambda l: l.index("x"), ValueError, "value is not in list"),
    (lambda l: l.pop(1, 2), TypeError, r"pop\(\) takes at most 1 argument \(2 given\)"),
    (lambda l: l.pop("x"), TypeError, "argument should be integer or None, not 'str'"),
    (lambda l: l.insert(2 ** 40, 1), OverflowError, "the index .* is out of the INT32 range"),
    (lambda l: l.sort(key=len), ValueError, "custom sorting key is not supported"),
    (lambda l: l.extend(5), ValueError, "argument must be iterable or sequence"),
    (lambda l: l.__imul__(2 ** 40), OverflowError, r"the value of 'count' \(1099511627776\) is out of the INT32 range"),
    (lambda l: l.append(object()), TypeError, "unknown variant type"),
])
@pytest.mark.parametrize("flavour", ["list", "arraylist"])
def test_method_errors(make, flavour, call, error, text):
    with pytest.raises(error, match=text):
        call(make(flavour))


def test_pop_and_index_pass_their_arguments(make, standin):
    lst = make("list", ["a", "b", "c", "b", "d"])
    standin.clear_log()
    lst.pop()
    lst.pop(None)
    assert [args[1:] for args in member_calls(standin, "Pop")] == [["0", "0"], ["1", "0"]]
    assert list(lst) == ["b", "c", "b"]
    assert lst.index("b", 1) == 2
    assert member_calls(standin, "IndexBy")[-1][1:5] == ["1", "1", "0", "0"]
    lst.sort(None, True)
    assert member_calls(standin, "Sort")[-1][1] == "1"


def test_array_list_reserves_before_bulk_appends(make, standin):
    al = make("arraylist", [])
    standin.clear_log()
    al.extend((1, 2, 3))
    assert [args[1] for args in member_calls(standin, "EnsureCapacity")] == ["3"]
    assert len(member_calls(standin, "Add")) == 3


def test_extend_with_another_wrapper_is_one_call(make, standin):
    al, other = make("arraylist", [1]), make("list", [2, 3])
    standin.clear_log()
    al += other
    assert list(al) == [1, 2, 3]
    assert len(member_calls(standin, "SqInplaceConcat")) == 1 and member_calls(standin, "Add") == []


def test_in_place_operators(make):
    lst = make("list", [1, 2])
    same = lst
    lst += [3]
    lst *= 2
    assert lst is same and list(lst) == [1, 2, 3, 1, 2, 3]
    arr = make("array", [1, 2])
    arr_before = arr
    arr += [3]
    assert type(arr) is list and arr == [1, 2, 3] and list(arr_before) == [1, 2]


def test_read_only_collection_base_has_no_indexing(make):
    ro = make("rocolbase", ["a", "b"])
    with pytest.raises(TypeError, match="not subscriptable"):
        ro[0]
    assert len(ro) == 2 and "a" in ro and ro.count("b") == 1 and ro.copy() == ["a", "b"] and ro.contains("z") is False
    assert ro + ["c"] == ["a", "b", "c"] and ro * 2 == ["a", "b", "a", "b"]


@pytest.mark.parametrize("flavour", ["collection", "rocolbase"])
def test_collection_reads_by_enumeration(make, standin, flavour):
    col = make(flavour, [1, 2])
    standin.clear_log()
    assert col.copy() == [1, 2]
    assert len(member_calls(standin, "GetEnumerator")) == 1


def test_net_exception_fails_the_call_whatever_the_status(make, standin):
    lst = make("list", [1])
    standin.raise_next("Zorvex.Skeinor.Interop.SiApiCntList.Add", "System.InvalidOperationException", "busy")
    with pytest.raises(Exception, match="busy"):
        lst.append(2)
    standin.raise_next("Zorvex.Skeinor.Interop.SiApiCntCollection.SqLength", "System.InvalidOperationException",
                       "gone")
    with pytest.raises(Exception, match="gone"):
        len(lst)
    assert list(lst) == [1]


def test_iteration_and_enumerator_wrapper(make, standin):
    lst = make("list", ["x", "y"])
    it = iter(lst)
    assert type(it) is interop()._IterWrapper and iter(it) is it
    assert list(it) == ["x", "y"]
    with pytest.raises(StopIteration):
        next(it)


def test_handles_are_released_once(make, standin):
    before = HandleCount(standin)
    lst = make("list", [1, 2])
    it = iter(lst)
    cast = interop()._IListWrapper._cast_to(lst)
    assert before.made == 3
    del lst, it, cast
    assert before.made == 0


def test_elements_keep_no_extra_references(make, standin):
    import sys

    value = "element-%d" % 12345
    start = sys.getrefcount(value)
    lst = make("list", [value])
    assert sys.getrefcount(value) == start + 1  # held by the .NET list
    for _ in range(5):
        lst[0]
        lst[0:1]
        list(lst)
        value in lst
        lst.count(value)
    assert sys.getrefcount(value) == start + 1
    del lst
    assert sys.getrefcount(value) == start
