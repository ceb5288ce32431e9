"""VERSION and _BACKWARD_COMPATIBILITY_THRESHOLD: the module's version objects."""
import struct

import pytest


def fnv1a(parts):
    value = 2166136261
    for byte in struct.pack("<4i", *parts):
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    value = value - (1 << 32) if value >= 1 << 31 else value
    return -2 if value == -1 else value


def test_published_versions(velto):
    assert velto.VERSION.view == str(velto.VERSION) == "24.11.0.0"
    assert repr(velto.VERSION) == "<zorvex.velto._ModuleVersionType: 24.11.0.0>"
    assert (velto.VERSION.major, velto.VERSION.minor, velto.VERSION.patch, velto.VERSION.sub) == (24, 11, 0, 0)
    threshold = velto._BACKWARD_COMPATIBILITY_THRESHOLD
    assert str(threshold) == "22.6.0.0" and threshold < velto.VERSION
    assert type(velto.VERSION) is velto._ModuleVersionType


@pytest.mark.parametrize(
    "left,right,ordered",
    [
        ((24, 11, 0, 0), (24, 11, 0, 0), 0),
        ((24, 11, 0, 0), (24, 11, 0, 1), -1),
        ((25, 0, 0, 0), (24, 99, 99, 99), 1),
        ((-1, 0, 0, 0), (0, 0, 0, 0), -1),
        ((1, 2, 3, 4), (1, 2, 4, 0), -1),
    ],
)
def test_comparison_uses_the_four_parts_as_signed_numbers(probe, left, right, ordered):
    a = probe.make_version(*left, "a")
    b = probe.make_version(*right, "another text")
    assert (a < b, a == b, a > b, a <= b, a != b, a >= b) == (
        ordered < 0, ordered == 0, ordered > 0, ordered <= 0, ordered != 0, ordered >= 0)


@pytest.mark.parametrize("parts", [(24, 11, 0, 0), (0, 0, 0, 0), (-1, -1, -1, -1), (2**31 - 1, 7, 65536, 255)])
def test_hash_is_fnv1a_of_the_parts_and_ignores_the_text(probe, parts):
    assert hash(probe.make_version(*parts, "x")) == hash(probe.make_version(*parts, "y")) == fnv1a(parts)


def test_other_version_types_do_not_compare(velto):
    import zorvex.pycanvas

    assert velto.VERSION != zorvex.pycanvas.VERSION
    with pytest.raises(TypeError):
        velto.VERSION < zorvex.pycanvas.VERSION


def test_type_cannot_be_called_subclassed_or_changed(velto):
    kind = velto._ModuleVersionType
    with pytest.raises(TypeError):
        kind()
    with pytest.raises(TypeError):
        type("Sub", (kind,), {})
    with pytest.raises(AttributeError):
        velto.VERSION.major = 1
