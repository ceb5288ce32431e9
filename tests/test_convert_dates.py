"""Dates, times and time spans to and from .NET ticks."""
import datetime as dt

import pytest

from support.refcounts import expect

UTC = dt.timezone.utc
PLUS2 = dt.timezone(dt.timedelta(hours=2))
MINUS5 = dt.timezone(dt.timedelta(hours=-5, minutes=-30))
EPOCH = dt.datetime(1, 1, 1)
DAY = 864000000000
HOUR = 36000000000
MAX_TICKS = 3155378975999999999
DATETIME_RANGE = "value too large or too small for .Net DateTime"
TIMESPAN_RANGE = "value too large or too small for .Net TimeSpan"


def ticks(value):
    """The .NET ticks of a naive datetime."""
    return (value - EPOCH) // dt.timedelta(microseconds=1) * 10


class MyDateTime(dt.datetime):
    pass


class MyDate(dt.date):
    pass


class BadOffset(dt.datetime):
    def utcoffset(self):
        return 5


class FailingOffset(dt.tzinfo):
    def utcoffset(self, value):
        raise RuntimeError("no offset")


class NoOffset(dt.tzinfo):
    def utcoffset(self, value):
        return None


NOON = dt.datetime(2024, 1, 31, 12, 0)

DATETIME_ARGS = [
    (NOON, (0, ticks(NOON))),
    (NOON.replace(tzinfo=PLUS2), (1, ticks(dt.datetime(2024, 1, 31, 10, 0)))),
    (NOON.replace(tzinfo=MINUS5), (1, ticks(dt.datetime(2024, 1, 31, 17, 30)))),
    (NOON.replace(tzinfo=UTC), (1, ticks(NOON))),
    (NOON.replace(tzinfo=NoOffset()), (0, ticks(NOON))),
    (MyDateTime(2000, 2, 29, 23, 59, 59, 999999), (0, ticks(dt.datetime(2000, 2, 29, 23, 59, 59, 999999)))),
    (dt.datetime.max, (0, MAX_TICKS - 9)),
    (dt.datetime.min, (0, 0)),
    (dt.date(2024, 2, 29), (0, ticks(dt.datetime(2024, 2, 29)))),
    (MyDate(1, 1, 2), (0, DAY)),
    (dt.time(13, 5, 7, 250), (0, ticks(dt.datetime(1, 1, 1, 13, 5, 7, 250)))),
    (dt.time(1, 0, tzinfo=PLUS2), (1, 23 * HOUR)),
    (dt.time(23, 0, tzinfo=dt.timezone(dt.timedelta(hours=-2))), (1, HOUR)),
]


@pytest.mark.parametrize("value, word", DATETIME_ARGS)
def test_datetime_argument(probe, value, word):
    assert expect(probe.datetime_arg, "datetime", value) == word


@pytest.mark.parametrize(
    "name, value, error, message",
    [
        ("datetime", dt.datetime.min.replace(tzinfo=PLUS2), OverflowError, DATETIME_RANGE),
        ("datetime", dt.datetime.max.replace(tzinfo=MINUS5), OverflowError, DATETIME_RANGE),
        ("datetime", BadOffset(2020, 1, 1, tzinfo=UTC), TypeError, "instance utcoffset() return wrong value"),
        ("datetime", NOON.replace(tzinfo=FailingOffset()), RuntimeError, "no offset"),
        ("datetime", "2024-01-01", TypeError, "can't build DateTime from 'str'"),
        ("datetime", dt.timedelta(1), TypeError, "can't build DateTime from 'datetime.timedelta'"),
        ("datetime", None, TypeError, "can't build DateTime from 'NoneType'"),
        ("offset", NOON, ValueError, "The tzinfo property of a given datetime should not be None"),
        ("offset", dt.time(1), ValueError, "The tzinfo property of a given time should not be None"),
        ("offset", dt.date(2020, 1, 1), TypeError, "can't build DateTime from 'datetime.date'"),
        ("offset", 0, TypeError, "can't build DateTime from 'int'"),
        ("timespan", 5, TypeError, "can't build TimeSpan from 'int'"),
        ("timespan", dt.timedelta(days=999999999), OverflowError, TIMESPAN_RANGE),
        ("timespan", dt.timedelta(days=-999999999), OverflowError, TIMESPAN_RANGE),
        ("timespan_value", dt.timedelta(days=10675200), OverflowError, TIMESPAN_RANGE),
    ],
)
def test_date_and_time_refusals(probe, name, value, error, message):
    expect(probe.datetime_arg, name, value, error=error, message=message)


@pytest.mark.parametrize(
    "name, value, pair",
    [
        ("offset", NOON.replace(tzinfo=PLUS2), (ticks(NOON), 2 * HOUR)),
        ("offset_ex", NOON.replace(tzinfo=MINUS5), (ticks(NOON), -(5 * HOUR + 30 * 600000000))),
        ("offset", dt.time(6, 30, tzinfo=UTC), (6 * HOUR + 30 * 600000000, 0)),
        ("time_offset", dt.time(1, tzinfo=PLUS2), (HOUR, 2 * HOUR)),
    ],
)
def test_datetimeoffset_argument(probe, name, value, pair):
    assert expect(probe.datetime_arg, name, value) == pair


@pytest.mark.parametrize(
    "value, span",
    [
        (dt.timedelta(0), 0),
        (dt.timedelta(microseconds=-1), -10),
        (dt.timedelta(days=-1, seconds=5), -(86395 * 10000000)),
        (dt.timedelta(days=3, seconds=4, microseconds=5), 3 * DAY + 40000000 + 50),
        (dt.timedelta(microseconds=922337203685477580), 9223372036854775800),
        (dt.timedelta(microseconds=-922337203685477580), -9223372036854775800),
    ],
)
def test_timespan_argument(probe, value, span):
    assert expect(probe.datetime_arg, "timespan", value) == span


@pytest.mark.parametrize("micros", [922337203685477581, -922337203685477581])
def test_timespan_just_beyond_range(probe, micros):
    value = dt.timedelta(microseconds=micros)
    expect(probe.datetime_arg, "timespan", value, error=OverflowError, message=TIMESPAN_RANGE)


@pytest.mark.parametrize(
    "name, value, result",
    [
        ("datetime", NOON, (1, 0, ticks(NOON), 0)),
        ("datetime", NOON.replace(tzinfo=PLUS2), (2, 0, ticks(NOON), 2 * HOUR)),
        ("date", dt.date(2024, 1, 31), (1, 0, ticks(dt.datetime(2024, 1, 31)), 0)),
        ("time", dt.time(2, 0), (1, 0, 2 * HOUR, 0)),
        ("time", dt.time(2, 0, tzinfo=MINUS5), (2, 0, 2 * HOUR, -(5 * HOUR + 30 * 600000000))),
        ("timespan", dt.timedelta(seconds=1), (1, 10000000)),
    ],
)
def test_read_callbacks(probe, name, value, result):
    assert expect(probe.datetime_read, name, value) == result


@pytest.mark.parametrize(
    "name, value, error, message",
    [
        ("datetime", dt.datetime.min.replace(tzinfo=dt.timezone(dt.timedelta(hours=-1))), None, None),
        ("datetime", NOON.replace(tzinfo=FailingOffset()), RuntimeError, "no offset"),
        ("timespan", dt.timedelta(days=999999999), OverflowError, TIMESPAN_RANGE),
    ],
)
def test_read_callback_failures(probe, name, value, error, message):
    if error is None:
        # The clock fields of an aware value always fit: only the offset moves.
        assert probe.datetime_read(name, value)[0] == 2
    else:
        expect(probe.datetime_read, name, value, error=error, message=message)


@pytest.mark.parametrize(
    "kind, clock, offset, expected",
    [
        (0, NOON, 0, NOON),
        (1, NOON, 0, NOON.replace(tzinfo=UTC)),
        (2, NOON, 2 * HOUR, NOON.replace(tzinfo=PLUS2)),
        (3, NOON, -(5 * HOUR + 30 * 600000000), NOON.replace(tzinfo=MINUS5)),
        (0, dt.datetime.max, 0, dt.datetime.max),
    ],
)
def test_datetime_results(probe, kind, clock, offset, expected):
    value = probe.datetime_write("datetime", (kind, ticks(clock), offset))
    assert value == expected and value.tzinfo == expected.tzinfo
    assert type(value.tzinfo) in (type(None), dt.timezone)


def test_utc_result_uses_the_utc_singleton(probe):
    assert probe.datetime_write("datetime", (1, ticks(NOON), 0)).tzinfo is UTC


@pytest.mark.parametrize("extra_ticks, micro", [(123, 12), (9, 0)])
def test_sub_microsecond_ticks_are_dropped(probe, extra_ticks, micro):
    value = probe.datetime_write("datetime", (0, ticks(NOON) + extra_ticks, 0))
    assert value == NOON.replace(microsecond=micro)


def test_datetimeoffset_result(probe):
    value = probe.datetime_write("offset", (ticks(NOON), -HOUR))
    assert value == NOON.replace(tzinfo=dt.timezone(dt.timedelta(hours=-1)))
    assert value.utcoffset() == dt.timedelta(hours=-1)


@pytest.mark.parametrize(
    "span, expected",
    [
        (123, dt.timedelta(microseconds=12)),
        (-15, dt.timedelta(microseconds=-1)),
        (-DAY - 10, dt.timedelta(days=-1, microseconds=-1)),
        (9223372036854775807, dt.timedelta(microseconds=922337203685477580)),
    ],
)
def test_timespan_results(probe, span, expected):
    assert probe.datetime_write("timespan", (span,)) == expected


@pytest.mark.parametrize(
    "name, offset, expected",
    [
        ("Pacific", -8 * HOUR, dt.timezone(dt.timedelta(hours=-8), "Pacific")),
        ("", 0, dt.timezone(dt.timedelta(0), "")),
        (None, 3 * HOUR, dt.timezone(dt.timedelta(hours=3))),
    ],
)
def test_timezone_results(probe, name, offset, expected):
    zone = probe.datetime_write("timezone", (name, offset))
    assert zone == expected and zone.tzname(None) == expected.tzname(None)


def test_timezone_result_beyond_a_day_fails(probe):
    with pytest.raises(ValueError):
        probe.datetime_write("timezone", ("far", 25 * HOUR))


class TestDateTimeArithmetic:
    @pytest.mark.parametrize(
        "value",
        [EPOCH, dt.datetime(1600, 2, 29, 1, 2, 3, 4), dt.datetime(1900, 3, 1), dt.datetime(2000, 12, 31, 23),
         dt.datetime(2023, 12, 31), dt.datetime(2024, 12, 31, 5), dt.datetime.max],
    )
    def test_fields_round_trip(self, probe, value):
        fields = (2, value.year, value.month, value.day, value.hour, value.minute, value.second, value.microsecond)
        assert probe.datetime_ticks(*fields) == (2, ticks(value))
        assert probe.datetime_fields(ticks(value) | (2 << 62)) == fields

    @pytest.mark.parametrize(
        "fields",
        [(0, 0, 1, 1, 0, 0, 0, 0), (0, 10000, 1, 1, 0, 0, 0, 0), (0, 2023, 2, 29, 0, 0, 0, 0),
         (0, 1900, 2, 29, 0, 0, 0, 0), (0, 2024, 13, 1, 0, 0, 0, 0), (0, 2024, 4, 31, 0, 0, 0, 0)],
    )
    def test_invalid_dates_are_refused(self, probe, fields):
        assert probe.datetime_ticks(*fields) is None

    def test_leap_second_counts_as_59(self, probe):
        assert probe.datetime_ticks(0, 2016, 12, 31, 23, 59, 60, 0) == (0, ticks(dt.datetime(2016, 12, 31, 23, 59, 59)))
