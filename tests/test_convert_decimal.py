"""decimal.Decimal and uuid.UUID to and from .NET Decimal and Guid."""
import uuid
from decimal import Decimal, DecimalTuple

import pytest

from support.refcounts import expect

TOO_LARGE = "value too large for .Net decimal"
MAX = "79228162514264337593543950335"


def record(text):
    """The .NET Decimal record (lo, mid, hi, flags) of a value that fits."""
    sign, digits, exponent = Decimal(text).as_tuple()
    mantissa = int("".join(map(str, digits)))
    return (mantissa & 0xFFFFFFFF, mantissa >> 32 & 0xFFFFFFFF, mantissa >> 64, sign << 31 | -exponent << 16)


class MyDecimal(Decimal):
    pass


DECIMAL_ARGS = [
    ("1.50", "1.50"),
    ("-1.50", "-1.50"),
    ("0", "0"),
    ("-0.00", "0"),
    ("0E+40", "0"),
    ("0E-40", "0"),
    ("1E+28", "10000000000000000000000000000"),
    ("123E+5", "12300000"),
    (MAX, MAX),
    ("-" + MAX, "-" + MAX),
    ("1E-28", "1E-28"),
    ("15E-29", "2E-28"),
    ("25E-29", "2E-28"),
    ("35E-29", "4E-28"),
    ("251E-30", "3E-28"),
    ("250000000000000000001E-48", "3E-28"),
    ("5E-29", "0"),
    ("9E-29", "1E-28"),
    ("1E-30", "0"),
    ("-1E-30", "0"),
    ("0." + "9" * 29, "1.0000000000000000000000000000"),
    ("7.9228162514264337593543950335", "7.9228162514264337593543950335"),
    ("7.9228162514264337593543950336", "7.922816251426433759354395034"),
    ("7.92281625142643375935439503350001", "7.9228162514264337593543950335"),
    ("7.92281625142643375935439503355", "7.922816251426433759354395034"),
    ("7.92281625142643375935439503549", "7.922816251426433759354395035"),
    ("1234567890.12345678901234567891", "1234567890.1234567890123456789"),
    ("123456789012345678901234567.85", "123456789012345678901234567.85"),
    ("987654321098765432109876543.25", "987654321098765432109876543.2"),
    ("987654321098765432109876543.35", "987654321098765432109876543.4"),
]


@pytest.mark.parametrize("text, dotnet", DECIMAL_ARGS)
@pytest.mark.parametrize("how", ["decimal", "read"])
def test_decimal_argument(probe, how, text, dotnet):
    value = Decimal(text)
    assert expect(probe.decimal_arg, how, value) == record(dotnet)


@pytest.mark.parametrize("text, dotnet", DECIMAL_ARGS[:12])
@pytest.mark.parametrize("how", ["decimal", "tuple", "read", "read_tuple"])
def test_decimal_tuple_argument(probe, how, text, dotnet):
    assert expect(probe.decimal_arg, how, Decimal(text).as_tuple()) == record(dotnet)


def test_decimal_subclass(probe):
    assert probe.decimal_arg("decimal", MyDecimal("2.5")) == record("2.5")


@pytest.mark.parametrize(
    "value, error, message",
    [
        (Decimal("1E+29"), OverflowError, TOO_LARGE),
        (Decimal("79228162514264337593543950336"), OverflowError, TOO_LARGE),
        (Decimal("99999999999999999999999999999.5"), OverflowError, TOO_LARGE),
        (Decimal("12E+28"), OverflowError, TOO_LARGE),
        (Decimal("1E+999999999999999999"), OverflowError, TOO_LARGE),
        (Decimal("NaN"), OverflowError, "value is not a number"),
        (Decimal("-sNaN"), OverflowError, "value is not a number"),
        (Decimal("Infinity"), OverflowError, "value too large for .Net 'Decimal'"),
        (Decimal("-Infinity"), OverflowError, "value too large for .Net 'Decimal'"),
        (DecimalTuple(0, (1,), "x"), TypeError, "can't build 'Decimal' from exponent value 'x'"),
        (DecimalTuple(0, (1,), 1.5), TypeError, "unknown exponent type 'float'"),
        (DecimalTuple(0, (1, 12), 0), ValueError, None),
        (DecimalTuple(0, (1, "2"), 0), ValueError, None),
        (DecimalTuple(0, [1, 2], 0), ValueError, None),
        (DecimalTuple(2, (1,), 0), ValueError, None),
        (1.5, TypeError, "can't build Decimal from 'float'"),
        ((0, (1,), 0), TypeError, "can't build Decimal from 'tuple'"),
        ("1.5", TypeError, "can't build Decimal from 'str'"),
        (None, TypeError, "can't build Decimal from 'NoneType'"),
    ],
)
def test_decimal_refusals(probe, value, error, message):
    expect(probe.decimal_arg, "decimal", value, error=error, message=message)


def test_huge_negative_exponent_is_zero(probe):
    assert probe.decimal_arg("decimal", Decimal("5E-999999999999999999")) == record("0")


@pytest.mark.parametrize(
    "fields, text",
    [
        ((1, 0, 0, 28 << 16), "1E-28"),
        ((150, 0, 0, 2 << 16), "1.50"),
        ((150, 0, 0, 1 << 31 | 2 << 16), "-1.50"),
        ((0, 0, 0, 2 << 16), "0.00"),
        ((0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0), MAX),
        ((0, 1, 0, 0), str(2**32)),
    ],
)
def test_decimal_result(probe, fields, text):
    value, untouched = probe.decimal_write(*fields)
    assert untouched
    assert value.as_tuple() == Decimal(text).as_tuple()


def test_decimal_round_trip_keeps_trailing_zeros(probe):
    value = Decimal("-12.3400")
    assert probe.decimal_write(*probe.decimal_arg("decimal", value))[0].as_tuple() == value.as_tuple()


@pytest.mark.parametrize("n", [0, 1, 9, 19])
def test_ten_pow(probe, n):
    assert probe.ten_pow(n) == 10**n


GUID = uuid.UUID("00112233-4455-6677-8899-aabbccddeeff")
GUID_BYTES = bytes.fromhex("33221100554477668899aabbccddeeff")


class MyUuid(uuid.UUID):
    pass


@pytest.mark.parametrize("how", ["guid", "read"])
@pytest.mark.parametrize("value", [GUID, MyUuid(str(GUID))])
def test_guid_argument(probe, how, value):
    assert expect(probe.guid_arg, how, value) == GUID_BYTES


@pytest.mark.parametrize(
    "value, name", [(str(GUID), "str"), (GUID_BYTES, "bytes"), (None, "NoneType"), (GUID.int, "int")]
)
def test_guid_refusals(probe, value, name):
    expect(probe.guid_arg, "guid", value, error=TypeError, message="can't build Guid from '%s'" % name)


def test_guid_read_of_a_non_uuid_clears_the_record(probe):
    expect(probe.guid_arg, "read", 5, error=AttributeError)


@pytest.mark.parametrize("value", [GUID, uuid.UUID(int=0), uuid.uuid4()])
def test_guid_result(probe, value):
    result = probe.guid_write(value.bytes_le)
    assert type(result) is uuid.UUID and result == value


def dotnet_model(value):
    """What .NET Decimal holds for a finite value: the most decimal places
    (at most 28) whose half-even rounding fits the 96-bit mantissa, or None
    when even the integer part does not fit."""
    import decimal

    context = decimal.Context(prec=200, rounding=decimal.ROUND_HALF_EVEN)
    scale = min(28, max(0, -value.as_tuple().exponent))
    while scale >= 0:
        rounded = value.quantize(Decimal(1).scaleb(-scale), context=context)
        mantissa = abs(int(rounded.scaleb(scale, context=context)))
        if mantissa <= int(MAX):
            return "0" if mantissa == 0 else str(rounded)
        scale -= 1
    return None


def test_decimal_matches_the_model_on_random_values(probe):
    import random

    rng = random.Random(20240131)
    for _ in range(3000):
        digits = "".join(rng.choice("0123456789") for _ in range(rng.randint(1, 40)))
        value = Decimal("%s%sE%d" % (rng.choice("+-"), digits, rng.randint(-70, 10)))
        expected = dotnet_model(value)
        if expected is None:
            with pytest.raises(OverflowError):
                probe.decimal_arg("decimal", value)
        else:
            assert probe.decimal_arg("decimal", value) == record(expected), value
