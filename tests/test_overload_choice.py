"""The shortcut of overload groups against the ordered trial, over the real
argument converters and the accepted-types masks the generator writes for
them: whichever kind of parameter takes a value, at whichever position of the
group, the shortcut lands where trying each overload in order does. And the
standard classes the converters take once per interpreter follow the
modules when they are rebound or reloaded."""
import datetime
import decimal
import os
import sys
import uuid

import pytest

from conftest import ROOT

sys.path.insert(0, os.path.join(ROOT, "codegen"))
from veltogen import kinds  # noqa: E402

# Kinds whose converter refuses the other exact built-in types at no cost.
KINDS = ["bool", "int", "long", "double", "char", "string", "path", "DateTime", "TimeSpan", "Guid", "decimal",
         "object"]

UTC = datetime.timezone.utc

# Every built-in value type a cell takes, and values where the value, not
# its type, decides.
VALUES = [
    True, 7, 2 ** 40, 2.5, "x", "xy", None,
    datetime.datetime(2024, 3, 5, 6, 7, 8), datetime.datetime(2024, 3, 5, tzinfo=UTC), datetime.date(2024, 3, 5),
    datetime.time(6, 7, 8), datetime.timedelta(days=1, seconds=5), decimal.Decimal("1.5"), uuid.UUID(int=5),
]
# The shortcut picks by type: the converter may still refuse the value.
DECIDED_BY_VALUE = {2 ** 40, "xy"}


class Stamp(datetime.datetime):
    pass


class Amount(decimal.Decimal):
    pass


@pytest.fixture(scope="module")
def masks(probe):
    bits = probe.overload_bits()
    return {name: sum(bits[b] for b in kinds.BUILTIN[name].fast_accepts) for name in KINDS}


def groups_taking_at_every_position(kind):
    """Groups where `kind` sits at positions 0 to 6, after other kinds in
    turn, with an object overload last."""
    others = [k for k in KINDS if k != kind]
    for position in range(7):
        yield [others[(position + j) % len(others)] for j in range(position)] + [kind, "object"]


@pytest.mark.parametrize("value", VALUES + [Stamp(2024, 1, 2), Amount("2.5")], ids=repr)
def test_shortcut_lands_where_the_ordered_trial_does(probe, masks, value):
    probe.overload_choice(["object"], [masks["object"]], "x")  # a str takes every standard class
    for kind in KINDS:
        for group in groups_taking_at_every_position(kind):
            pick, taken, trial = probe.overload_choice(group, [masks[k] for k in group], value)
            assert taken == trial, (group, pick)
            if type(value) in (Stamp, Amount):
                assert pick == -1, group  # subclasses take the ordered trial
            elif value in DECIDED_BY_VALUE:
                assert pick <= trial, group
            else:
                assert pick == trial, group


class Recording(type):
    """A metaclass whose instance test is code of the caller's."""
    seen = []

    def __instancecheck__(cls, instance):
        Recording.seen.append(instance)
        return False


def test_an_instance_test_of_the_callers_is_never_skipped(probe, masks, monkeypatch):
    probe.overload_choice(["object"], [masks["object"]], "x")
    monkeypatch.setattr(uuid, "UUID", Recording("UUID", (), {}))
    Recording.seen.clear()
    group = ["Guid", "string"]
    assert probe.overload_choice(group, [masks[k] for k in group], "x") == (-1, 1, 1)
    # Once by the group call and once by the plain trial: never a second
    # time inside the group call.
    assert Recording.seen == ["x", "x"]


class Other:
    pass


# A reload binds the module's name to a new class, as this does.
def test_a_rebound_class_is_seen_at_once(probe, monkeypatch):
    old = uuid.UUID(int=3)
    assert probe.variant(old) == (14, old)
    monkeypatch.setattr(uuid, "UUID", Other)
    with pytest.raises(TypeError, match="unknown variant type"):
        probe.variant(old)
    fresh = Other()
    assert probe.variant(fresh) == (14, fresh)


def test_a_module_that_fails_to_import_fails_the_conversion(probe, monkeypatch):
    value = decimal.Decimal(1)
    assert probe.variant(value) == (8, value)
    monkeypatch.setitem(sys.modules, "decimal", None)
    with pytest.raises(ImportError):
        probe.variant("x")
    monkeypatch.undo()
    assert probe.variant(value) == (8, value)
