"""Handles out of wrapped objects, by-reference lists, nullable values,
version tuples, the reference stack and the check after a .NET call."""
import enum
import sys

import pytest

NAMES = "Zorvex.Velto.Tests."
UNTOUCHED = 77


class MarkedReference:
    _zorvex_clr_host = None


class MarkedValue:
    _zorvex_clr_host = ...


class Colour(enum.IntEnum):
    RED = 1


@pytest.fixture
def wrapped(probe, standin):
    """wrapped("RefThing") -> (wrapper, handle)."""

    def wrapped(type_name):
        handle = standin.new_object(NAMES + type_name)
        return probe.wrap(handle, getattr(probe, type_name)), handle

    return wrapped


@pytest.mark.parametrize(
    "type_name, kind",
    [("RefThing", 0), ("StructThing", 1), ("InteropThing", 0), ("SiblingThing", 0)],
    ids=["reference", "value", "interop", "sibling-built-alike"],
)
def test_wrappers_give_their_handle(probe, wrapped, type_name, kind):
    obj, handle = wrapped(type_name)
    assert probe.gen_handle(obj, False) == (1, kind, handle)
    assert probe.gen_handle(obj, True) == (1, kind, handle)
    assert probe.refobj_handle(obj) == ((1, handle) if kind == 0 else (0, None))


@pytest.mark.parametrize(
    "make",
    [lambda p: 5, lambda p: "x", lambda p: Colour.RED, lambda p: MarkedReference(), lambda p: MarkedValue(),
     lambda p: p.SmallThing.__new__(p.SmallThing)],
    ids=["int", "str", "enum-member", "python-class-marked-None", "python-class-marked-Ellipsis",
         "marked-type-without-handle"],
)
def test_other_objects_are_refused_quietly(probe, make):
    value = make(probe)
    assert probe.refobj_handle(value) == (0, None)
    assert probe.gen_handle(value, False) == (0, UNTOUCHED, None)
    assert probe.gen_handle(value, True) == (0, UNTOUCHED, None)


def test_none_is_a_null_reference_only_where_allowed(probe):
    assert probe.refobj_handle(None) == (0, None)
    assert probe.gen_handle(None, False) == (0, UNTOUCHED, None)
    assert probe.gen_handle(None, True) == (1, 0, None)


@pytest.mark.parametrize(
    "argument, passed",
    [([], -1), ([5], 5), ([None], -1), ([5, 6], 5)],
)
def test_by_reference_list_passes_its_first_element(probe, argument, passed):
    assert probe.byref(argument, -1) == (passed, True)


@pytest.mark.parametrize(
    "argument, error, message",
    [
        ((5,), TypeError, "argument should be empty list or list contains default value, not 'tuple'"),
        (type("MyList", (list,), {})([5]), TypeError,
         "argument should be empty list or list contains default value, not 'MyList'"),
        (["x"], TypeError, "probe: an int is required, not 'str'"),
    ],
    ids=["tuple", "list-subclass", "element-refused"],
)
def test_by_reference_refusals(probe, argument, error, message):
    with pytest.raises(error) as info:
        probe.byref(argument, -1)
    assert str(info.value) == message


def test_silent_element_converter_still_fails_with_an_error(probe):
    with pytest.raises(TypeError, match="'str'"):
        probe.byref(["x"], -1, True)
    with pytest.raises(TypeError, match="'str'"):
        probe.nullable("x", True)


@pytest.mark.parametrize("before", [[], [5], [5, 6]])
def test_out_value_goes_into_the_list(probe, before):
    value = object()
    count = sys.getrefcount(value)
    target = list(before)
    probe.push_outvalue(target, value)
    assert target[0] is value and len(target) == max(1, len(before))
    assert sys.getrefcount(value) == count + 1  # only the list holds it


def test_out_value_stays_with_the_caller_on_failure(probe):
    value = object()
    count = sys.getrefcount(value)
    with pytest.raises(SystemError):
        probe.push_outvalue((), value)
    assert sys.getrefcount(value) == count


def test_out_values_of_one_call_are_written_all_or_none(probe):
    values = (object(), object(), object())
    counts = [sys.getrefcount(v) for v in values]
    empty, holding, given_none = [], [5, 6], [None]
    # The last target is no list: the lists written before it are put back.
    with pytest.raises(SystemError):
        probe.push_outvalues((empty, holding, ()), values)
    assert (empty, holding) == ([], [5, 6])
    assert [sys.getrefcount(v) for v in values] == counts
    probe.push_outvalues((empty, holding, given_none), values)
    assert (empty, holding, given_none) == ([values[0]], [values[1], 6], [values[2]])
    # The same list twice keeps the later value, as one after the other would.
    twice = []
    probe.push_outvalues((twice, twice), values[:2])
    assert twice == [values[1]]


@pytest.mark.parametrize("argument, expected", [(None, (0, -1)), (3, (1, 3)), (0, (1, 0))])
def test_nullable(probe, argument, expected):
    assert probe.nullable(argument) == expected


def test_nullable_passes_the_converters_error(probe):
    with pytest.raises(TypeError, match="an int is required"):
        probe.nullable("3")


@pytest.mark.parametrize(
    "argument, expected",
    [
        (None, (-1, (7, 7, 7, 7))),
        ((1, 2), (2, (1, 2, 0, 0))),
        ((24, 11, 0, 9), (4, (24, 11, 0, 9))),
        ((True, False), (2, (1, 0, 0, 0))),
        ((0, 2**31 - 1, 3), (3, (0, 2**31 - 1, 3, 0))),
        (type("V", (tuple,), {})((1, 2)), (2, (1, 2, 0, 0))),
    ],
)
def test_version_tuples(probe, argument, expected):
    assert probe.version(argument) == expected


@pytest.mark.parametrize(
    "argument, error, message",
    [
        ([1, 2], TypeError, "a tuple or None is required, not 'list'"),
        ((1,), ValueError, "a version number tuple must contains at least 2 and at most 4 elements (1 given)"),
        ((1, 2, 3, 4, 5), ValueError,
         "a version number tuple must contains at least 2 and at most 4 elements (5 given)"),
        ((1, -2), ValueError, "an element of a version number tuple must be greater or equal zero, not -2"),
        ((1, "2"), ValueError, "an element of a version number tuple must be integer, not str"),
        ((1, 2.0), ValueError, "an element of a version number tuple must be integer, not float"),
        ((1, 2**31), OverflowError, "an element of a version number tuple must be less or equal 2147483647, "
                                    "not 2147483648"),
        ((1, 2**32 + 3), OverflowError, "not 4294967299"),
        ((1, 2**70), OverflowError, None),
    ],
)
def test_version_refusals(probe, argument, error, message):
    with pytest.raises(error) as info:
        probe.version(argument)
    if message:
        assert message in str(info.value)


@pytest.mark.parametrize(
    "record, expected",
    [((-1, (0, 0, 0, 0)), None), ((2, (1, 2, 9, 9)), (1, 2)), ((3, (24, 5, 3, 0)), (24, 5, 3)),
     ((4, (1, -1, 0, 2)), (1, -1, 0, 2))],
)
def test_version_results(probe, record, expected):
    assert probe.version_result(*record) == expected


def test_version_result_with_a_bad_count_fails(probe):
    with pytest.raises(RuntimeError):
        probe.version_result(7, (1, 2, 3, 4))


@pytest.mark.parametrize("handed", [0, 2, 4])
def test_reference_stack_releases_what_was_not_handed_over(probe, handed):
    values = tuple(object() for _ in range(4))
    counts = [sys.getrefcount(v) for v in values]
    given = probe.object_stack(values, handed)
    assert given == list(values[:handed])
    assert [sys.getrefcount(v) for v in values] == [c + (i < handed) for i, c in enumerate(counts)]


@pytest.mark.parametrize(
    "succeeded, pending, outcome",
    [
        (True, None, False),
        (False, None, RuntimeError("the .NET call 'GetFoo' failed without raising an error")),
        (True, KeyError("k"), KeyError("k")),
        (False, KeyError("k"), KeyError("k")),
    ],
    ids=["success", "failure-without-error", "pending-beats-success", "pending-failure"],
)
def test_check_after_a_net_call(probe, succeeded, pending, outcome):
    if outcome is False:
        assert probe.call_failed(succeeded, "GetFoo", pending) is False
        return
    with pytest.raises(type(outcome)) as info:
        probe.call_failed(succeeded, "GetFoo", pending)
    assert str(info.value) == str(outcome)
