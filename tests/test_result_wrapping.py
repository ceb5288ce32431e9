"""Wrapping returned .NET handles, and finding wrapper types at run time."""
import itertools
import sys

import pytest
from support.handles import HandleCount

NAMES = "Zorvex.Velto.Tests."
GET_TYPE_NAME = "Zorvex.Skeinor.Interop.ExchangeHost.GetTypeName"
BOX = "Zorvex.Skeinor.Interop.ExchangeHost.BoxStcTarget"

# Each test uses type identifiers of its own: the caches live for the process.
_ids = itertools.count(0x7E570000)


@pytest.fixture
def type_id():
    return next(_ids)


@pytest.fixture
def new(standin):
    """new("RefThing") -> handle of a new stand-in object of that .NET type."""
    return lambda name: standin.new_object(NAMES + name)


def members(standin):
    return [member for member, _ in standin.call_log()]


@pytest.mark.parametrize(
    "wrap",
    [
        lambda p: p.wrap(None, p.RefThing),
        lambda p: p.wrap_variant(1, None, p.RefThing, p.StructThing),
        lambda p: p.wrap_interface(0, None, 1, p.IThing),
        lambda p: p.wrap_interface(2, None, 1, p.IThing),
        lambda p: p.wrap_base(1, None, 1, p.RefThing),
        lambda p: p.wrap_abstract(0, None, 1, p.RefThing),
        lambda p: p.write_tpo(None, 1),
    ],
    ids=["clsobj", "vlarr", "ifcimpl", "ifcimpl-kind2", "btpobj", "absobj", "write_tpo"],
)
def test_null_handle_gives_none(probe, standin, wrap):
    standin.clear_log()
    assert wrap(probe) is None
    assert standin.call_log() == []


def test_wrapper_of_the_declared_type_owns_the_handle(probe, standin, new):
    handle = new("ImplThing")
    obj = probe.wrap(handle, probe.RefThing)
    assert type(obj) is probe.RefThing  # the runtime type is not consulted
    assert probe.handle_of(obj) == handle
    del obj
    assert not standin.is_live(handle)


def test_the_same_net_object_twice_gives_two_equal_wrappers(probe, standin, new):
    handle = new("RefThing")
    first = probe.wrap(handle, probe.RefThing)
    second = probe.wrap(standin.new_alias(handle), probe.RefThing)
    assert first is not second and first == second


@pytest.mark.parametrize(
    "type_name, message",
    [("InvalidThing", "InvalidThing is not valid"), ("object", "is not a wrapper type")],
)
def test_failed_wrapping_releases_the_handle(probe, standin, new, type_name, message):
    handle = new("RefThing")
    target = getattr(probe, type_name) if type_name != "object" else object
    with pytest.raises(TypeError, match=message):
        probe.wrap(handle, target)
    assert not standin.is_live(handle)


@pytest.mark.parametrize("kind, type_name", [(0, "RefThing"), (1, "StructThing")])
def test_variant_results_pick_the_type_by_kind(probe, new, kind, type_name):
    obj = probe.wrap_variant(kind, new(type_name), probe.RefThing, probe.StructThing)
    assert type(obj) is getattr(probe, type_name)


@pytest.mark.parametrize(
    "runtime, result",
    [("ImplThing", "ImplThing"), ("OtherThing", "IThing"), ("Unregistered", "IThing")],
    ids=["lists-the-interface", "does-not-list-it", "not-registered"],
)
def test_interface_results(probe, standin, new, type_id, runtime, result):
    handle = new(runtime)
    obj = probe.wrap_interface(0, handle, type_id, probe.IThing)
    assert type(obj) is getattr(probe, result)
    assert probe.handle_of(obj) == handle


def test_value_behind_an_interface_is_boxed(probe, standin, new, type_id):
    handle = new("StructThing")
    before = HandleCount(standin)
    standin.clear_log()
    obj = probe.wrap_interface(1, handle, type_id, probe.IThing)
    assert type(obj) is probe.IThing
    assert BOX in members(standin)
    boxed = probe.handle_of(obj)
    assert boxed != handle and standin.is_live(boxed)
    assert not standin.is_live(handle)  # the value handle is not left behind
    assert before.made == 0
    del obj
    assert not standin.is_live(boxed)


def test_failed_boxing_releases_the_value_handle(probe, standin, new, type_id):
    handle = new("StructThing")
    standin.raise_next(BOX, "System.InvalidCastException", "cannot box")
    with pytest.raises(RuntimeError, match="cannot box"):
        probe.wrap_interface(1, handle, type_id, probe.IThing)
    assert not standin.is_live(handle)


@pytest.mark.parametrize("wrap_name", ["wrap_interface", "wrap_abstract", "wrap_base"])
def test_python_object_held_by_net_comes_back_itself(probe, standin, wrap_name):
    held = object()
    count = sys.getrefcount(held)
    standin.clear_log()
    result = getattr(probe, wrap_name)(2, held, 1, probe.RefThing)
    assert result is held
    assert sys.getrefcount(held) == count + 1
    assert standin.call_log() == []


@pytest.mark.parametrize(
    "kind, runtime, result",
    [(1, "ImplThing", "ImplThing"), (1, "Unregistered", "RefThing"), (0, "ImplThing", "RefThing")],
)
def test_base_typed_results_look_up_only_kind_1(probe, new, type_id, kind, runtime, result):
    obj = probe.wrap_base(kind, new(runtime), type_id, probe.RefThing)
    assert type(obj) is getattr(probe, result)


@pytest.mark.parametrize("kind, runtime, result", [(0, "ImplThing", "ImplThing"), (1, "Unregistered", "RefThing")])
def test_abstract_typed_results_look_up_the_actual_type(probe, new, type_id, kind, runtime, result):
    obj = probe.wrap_abstract(kind, new(runtime), type_id, probe.RefThing)
    assert type(obj) is getattr(probe, result)


def test_system_object_of_a_registered_type(probe, new, type_id):
    obj = probe.write_tpo(new("OtherThing"), type_id)
    assert type(obj) is probe.OtherThing


def test_system_object_without_wrapper_type(probe, standin, new, type_id):
    handle = new("Unregistered")
    with pytest.raises(TypeError, match="^unknown wrapper type$"):
        probe.write_tpo(handle, type_id)
    assert not standin.is_live(handle)


def test_quiet_wrapping(probe, standin, new, type_id):
    status, obj, error = probe.try_write_tpo(new("OtherThing"), type_id)
    assert (status, type(obj), error) == (1, probe.OtherThing, None)

    handle = new("Unregistered")
    assert probe.try_write_tpo(handle, next(_ids)) == (0, "untouched", None)
    assert not standin.is_live(handle)

    handle = new("InvalidThing")
    status, obj, error = probe.try_write_tpo(handle, next(_ids))
    assert (status, obj, type(error)) == (-1, None, TypeError)
    assert not standin.is_live(handle)


def test_net_exception_while_naming_the_type(probe, standin, new, type_id):
    handle = new("RefThing")
    standin.raise_next(GET_TYPE_NAME, "System.InvalidOperationException", "no name")
    with pytest.raises(RuntimeError, match="no name"):
        probe.write_tpo(handle, type_id)
    assert not standin.is_live(handle)

    handle = new("RefThing")
    standin.raise_next(GET_TYPE_NAME, "System.InvalidOperationException", "no name")
    status, obj, error = probe.try_write_tpo(handle, type_id)
    assert (status, obj) == (-1, None) and "no name" in str(error)
    assert not standin.is_live(handle)
    # The failure was not remembered as "no wrapper type".
    assert type(probe.write_tpo(new("RefThing"), type_id)) is probe.RefThing


def test_strong_cache_remembers_found_types_only(probe, standin, new, type_id):
    found = new("RefThing")
    missing = new("Unregistered")
    standin.clear_log()
    assert probe.lookup_type(found, type_id, False) is probe.RefThing
    assert probe.lookup_type(found, type_id, False) is probe.RefThing
    other_id = next(_ids)
    assert probe.lookup_type(missing, other_id, False) is None
    assert probe.lookup_type(missing, other_id, False) is None
    assert members(standin) == [GET_TYPE_NAME] * 3


def test_weak_cache_remembers_missing_types_too(probe, standin, new, type_id):
    missing = new("Unregistered")
    standin.clear_log()
    assert probe.lookup_type(missing, type_id, True) is None
    assert probe.lookup_type(missing, type_id, True) is None
    assert members(standin) == [GET_TYPE_NAME]


def test_the_caches_are_separate(probe, standin, new, type_id):
    handle = new("RefThing")
    probe.lookup_type(handle, type_id, False)
    standin.clear_log()
    assert probe.lookup_type(handle, type_id, True) is probe.RefThing
    assert members(standin) == [GET_TYPE_NAME]


def test_registering_a_name_again_replaces_its_type(probe, new, type_id):
    probe.register_type(NAMES + "Twice", probe.RefThing)
    probe.register_type(NAMES + "Twice", probe.OtherThing)
    assert probe.lookup_type(new("Twice"), type_id, False) is probe.OtherThing


def test_names_are_compared_in_full_utf16(probe, new, type_id):
    probe.register_type(NAMES + "Größe\U0001F600", probe.OtherThing)
    assert probe.lookup_type(new("Größe\U0001F600"), type_id, False) is probe.OtherThing
    assert probe.lookup_type(new("Größe"), next(_ids), False) is None
