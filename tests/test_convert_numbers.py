"""Integers, floats and booleans: strict converters, read and write callbacks."""
import enum

import pytest

from support.refcounts import expect


class Color(enum.IntEnum):
    RED = 1
    BIG = 2**40


class Flags(enum.IntFlag):
    A = 1
    B = 2


class Plain(int):
    pass


class Real(float):
    pass


INTEGER_WIDTHS = {
    "int8": (-(2**7), 2**7 - 1, "INT8", "li"),
    "uint8": (0, 2**8 - 1, "UINT8", "lu"),
    "int16": (-(2**15), 2**15 - 1, "INT16", "li"),
    "uint16": (0, 2**16 - 1, "UINT16", "lu"),
    "int32": (-(2**31), 2**31 - 1, "INT32", "li"),
    "uint32": (0, 2**32 - 1, "UINT32", "lu"),
    "int64": (-(2**63), 2**63 - 1, None, None),
    "uint64": (0, 2**64 - 1, None, None),
}


def range_message(name, value):
    return "value '%d' is out of the %s range" % (value, INTEGER_WIDTHS[name][2])


@pytest.mark.parametrize("name", INTEGER_WIDTHS)
class TestIntegerConverters:
    def test_bounds_pass(self, probe, name):
        low, high = INTEGER_WIDTHS[name][:2]
        assert [expect(probe.number_arg, name, v) for v in (low, 0, high)] == [low, 0, high]

    def test_enumeration_members_pass_as_their_value(self, probe, name):
        assert expect(probe.number_arg, name, Color.RED) == 1
        assert expect(probe.number_arg, name, Flags.A | Flags.B) == 3

    @pytest.mark.parametrize(
        "value, type_name",
        [(True, "bool"), (False, "bool"), (1.0, "float"), ("1", "str"), (None, "NoneType"), (Plain(1), "Plain")],
    )
    def test_refuses_non_integers(self, probe, name, value, type_name):
        message = "integer argument expected, got '%s'" % type_name
        expect(probe.number_arg, name, value, error=TypeError, message=message)

    def test_just_outside_the_range(self, probe, name):
        low, high, label, _ = INTEGER_WIDTHS[name]
        above = high + 1
        if label is not None:
            # Within the reading function's range: the converter's own message.
            expect(probe.number_arg, name, above, error=OverflowError, message=range_message(name, above))
        else:
            expect(probe.number_arg, name, above, error=OverflowError)
        if low == 0:
            expect(probe.number_arg, name, -1, error=OverflowError)  # the interpreter's negative refusal
        else:
            error_value = low - 1
            message = range_message(name, error_value) if label else None
            expect(probe.number_arg, name, error_value, error=OverflowError, message=message)

    def test_beyond_the_reading_function(self, probe, name):
        expect(probe.number_arg, name, 2**64, error=OverflowError)


@pytest.mark.parametrize(
    "value, width, message",
    [
        (2**63, "int32", None),
        (2**64 - 1, "uint32", "value '18446744073709551615' is out of the UINT32 range"),
        (Color.BIG, "int32", "value '1099511627776' is out of the INT32 range"),
        (Color.BIG, "int64", 2**40),
    ],
)
def test_range_edges(probe, value, width, message):
    if isinstance(message, int):
        assert expect(probe.number_arg, width, value) == message
    else:
        expect(probe.number_arg, width, value, error=OverflowError, message=message)


@pytest.mark.parametrize(
    "value, accepted",
    [(1, 1), (Color.RED, 1), (Flags.B, 1), (True, 0), (Plain(2), 0), (1.0, 0), ("1", 0), (None, 0)],
)
def test_long_check(probe, value, accepted):
    assert expect(probe.long_check, value) == accepted


@pytest.mark.parametrize("name", ["double", "float"])
class TestFloatConverters:
    @pytest.mark.parametrize("value", [0.0, -2.5, Real(1.5), float("inf")])
    def test_accepts_floats(self, probe, name, value):
        assert expect(probe.number_arg, name, value) == value

    @pytest.mark.parametrize("value, type_name", [(1, "int"), (True, "bool"), ("1.0", "str"), (None, "NoneType")])
    def test_refuses_others(self, probe, name, value, type_name):
        message = "numeric argument expected, got '%s'" % type_name
        expect(probe.number_arg, name, value, error=TypeError, message=message)


@pytest.mark.parametrize("value, single", [(0.1, 0.10000000149011612), (3.4028234663852886e38, 3.4028234663852886e38),
                                           (float("-inf"), float("-inf"))])
def test_single_narrows_within_its_range(probe, value, single):
    assert probe.number_arg("float", value) == single


# A finite double past the single range would arrive in .NET as infinity.
@pytest.mark.parametrize("value", [1e39, -1e300, 3.4028236e38])
def test_single_refuses_finite_values_past_its_range(probe, value):
    expect(probe.number_arg, "float", value, error=OverflowError,
           message="value '%r' is out of the SINGLE range" % value)


@pytest.mark.parametrize("value, stored", [(True, 1), (False, 0)])
def test_bool_accepts_only_bool(probe, value, stored):
    assert expect(probe.number_arg, "bool", value) == stored


@pytest.mark.parametrize("value, type_name", [(1, "int"), (0, "int"), (None, "NoneType"), (1.0, "float")])
def test_bool_refusals(probe, value, type_name):
    expect(probe.number_arg, "bool", value, error=TypeError, message="can't build bool from '%s'" % type_name)


@pytest.mark.parametrize(
    "value, result",
    [
        (5, (1, 5)),
        (-1, (1, -1)),
        (-(2**31), (1, -(2**31))),
        (2**31, (2, 2**31)),
        (2**40, (2, 2**40)),
        (-(2**63), (2, -(2**63))),
        (2**63, (3, 2**63)),
        (2**64 - 1, (3, 2**64 - 1)),
        (Color.RED, (1, 1)),
    ],
)
def test_read_integer_in_its_narrowest_form(probe, value, result):
    assert expect(probe.number_read, "long", value) == result


@pytest.mark.parametrize("value", [2**64, -(2**63) - 1])
def test_read_integer_too_wide(probe, value):
    expect(probe.number_read, "long", value, error=TypeError, message="can't build integer value from 'int'")


@pytest.mark.parametrize("value, truth", [(True, 1), (False, 0), ([], 0), ([1], 1)])
def test_read_bool(probe, value, truth):
    assert expect(probe.number_read, "bool", value) == truth


@pytest.mark.parametrize("value, result", [(1.5, 1.5), (Real(2.0), 2.0), (3, 3.0)])
def test_read_double(probe, value, result):
    assert expect(probe.number_read, "double", value) == result


def test_read_double_failure(probe):
    expect(probe.number_read, "double", "x", error=TypeError)


@pytest.mark.parametrize(
    "callback, bits, result",
    [
        ("bool", 0, False),
        ("bool", 2, True),
        ("long", 0xFFFFFFFF, -1),
        ("ulong", 0xFFFFFFFF, 2**32 - 1),
        ("longlong", 2**63, -(2**63)),
        ("ulonglong", 2**64 - 1, 2**64 - 1),
        ("double", -0.5, -0.5),
    ],
)
def test_write_callbacks(probe, callback, bits, result):
    value = probe.number_write(callback, bits)
    assert type(value) is type(result) and value == result
