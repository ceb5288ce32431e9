"""Classification of any Python value passed where .NET takes an object."""
import array
import collections
import datetime as dt
import decimal
import enum
import uuid

import pytest

from support.refcounts import expect


class Color(enum.IntEnum):
    RED = 1


class Flags(enum.IntFlag):
    A = 1


class Plain(int):
    pass


class Text(str):
    pass


class Real(float):
    pass


class Blob(bytes):
    pass


class Buffer(bytearray):
    pass


class Items(list):
    pass


Pair = collections.namedtuple("Pair", "a b")


def generator():
    yield 1


VALUES = [
    (None, 0),
    (True, 5),
    (False, 5),
    (1, 6),
    (-(2**70), 6),
    (Color.RED, 6),
    (Flags.A, 6),
    (1.0, 7),
    (Real(2.0), 7),
    (decimal.Decimal("1.5"), 8),
    (decimal.Decimal("1.5").as_tuple(), 9),
    (dt.datetime(2024, 1, 1), 10),
    (dt.date(2024, 1, 1), 11),
    (dt.time(1, 2), 12),
    (dt.timedelta(1), 13),
    (uuid.UUID(int=5), 14),
    ("", 3),
    (Text("x"), 3),
    (b"", 4),
    (bytearray(), 4),
    (Blob(b"x"), 4),
    (Buffer(b"y"), 4),
    (memoryview(b"z"), 4),
    ([], 15),
    ([1, "a"], 15),
    ((), 16),
    ((1, 2), 16),
]


@pytest.mark.parametrize("value, kind", VALUES, ids=lambda v: type(v).__name__)
def test_values_are_classified(probe, value, kind):
    assert expect(probe.variant, value) == (kind, value)


UNKNOWN = [
    Plain(3),
    array.array("b", [1]),
    Items(),
    Pair(1, 2),
    {},
    set(),
    frozenset(),
    generator(),
    object(),
    complex(1, 2),
    enum.Enum("Plain", "A").A,
    type,
]


@pytest.mark.parametrize("value", UNKNOWN, ids=lambda v: type(v).__name__)
def test_other_values_are_refused(probe, value):
    expect(probe.variant, value, error=TypeError, message="unknown variant type")


@pytest.mark.parametrize("value_type, kind", [(False, 1), (True, 2)])
def test_wrapped_objects_pass_their_handle(probe, value_type, kind):
    wrapped = probe.wrapped(0x1234, value_type)
    assert expect(probe.variant, wrapped) == (kind, 0x1234)


@pytest.mark.parametrize("value_type", [False, True])
def test_wrapped_object_without_handle_is_refused(probe, value_type):
    expect(probe.variant, probe.wrapped(0, value_type), error=TypeError, message="unknown variant type")


@pytest.mark.parametrize(
    "namespace",
    [{}, {"__slots__": ("a",)}, {"__slots__": ("__weakref__",)}, {"__slots__": ("__dict__",)}],
    ids=["plain", "slot", "weakref", "dict"],
)
def test_marker_on_a_foreign_layout_is_not_a_handle(probe, namespace):
    fake_type = type("Fake", (), dict(namespace, _zorvex_clr_host=None))
    fake = fake_type()
    for name in ("a", "x"):
        try:
            setattr(fake, name, object())  # fill whatever field could be taken for a handle
        except AttributeError:
            pass
    expect(probe.variant, fake, error=TypeError, message="unknown variant type")


@pytest.mark.parametrize("type_name, kind", [("RefThing", 1), ("StructThing", 2)])
def test_module_wrappers_pass_their_handle(probe, standin, type_name, kind):
    handle = standin.new_object("Zorvex.Velto.Tests." + type_name)
    wrapped = probe.wrap(handle, getattr(probe, type_name))
    assert expect(probe.variant, wrapped) == (kind, handle)
