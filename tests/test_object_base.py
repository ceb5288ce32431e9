"""The slots every wrapper type shares: release, hash, equality, text form,
refused construction, and recognising this module's wrappers."""
import re
import sys

import pytest
from support.handles import HandleCount

OBJECT_HOST = "Zorvex.Skeinor.Interop.ObjectHost."
FREE_INSTANCE = "Zorvex.Skeinor.Interop.ExchangeHost.FreeInstance"

# (probe type attribute, .NET member suffix of its family)
FAMILIES = [("RefThing", "Obj"), ("StructThing", "Stc")]


@pytest.fixture
def make(probe, standin):
    """make(type_name="RefThing") -> (wrapper, handle) of a new stand-in object."""

    def make(type_name="RefThing", handle=None):
        if handle is None:
            handle = standin.new_object("Zorvex.Velto.Tests." + type_name)
        return probe.wrap(handle, getattr(probe, type_name)), handle

    return make


def members(standin, prefix=""):
    return [member for member, _ in standin.call_log() if member.startswith(prefix)]


@pytest.mark.parametrize("type_name", ["RefThing", "StructThing", "InteropThing"])
def test_release_frees_the_handle_once(make, standin, type_name):
    obj, handle = make(type_name)
    before = HandleCount(standin)
    standin.clear_log()
    del obj
    assert not standin.is_live(handle)
    assert before.made == -1
    assert members(standin) == [FREE_INSTANCE]


def test_object_without_handle_is_released_without_a_net_call(probe, standin):
    obj = probe.RefThing.__new__(probe.RefThing)
    standin.clear_log()
    del obj
    assert standin.call_log() == []


def test_release_keeps_the_pending_error_and_reports_its_own(probe, standin, monkeypatch):
    reported = []
    monkeypatch.setattr(sys, "unraisablehook", lambda info: reported.append(info.exc_value))
    handle = standin.new_object("Zorvex.Velto.Tests.RefThing")
    standin.raise_next(FREE_INSTANCE, "System.InvalidOperationException", "busy")
    pending = probe.release_while_pending(handle, probe.RefThing)
    assert isinstance(pending, ValueError) and str(pending) == "pending"
    assert len(reported) == 1 and "busy" in str(reported[0])
    standin.free_handle(handle)


@pytest.mark.parametrize("type_name, suffix", FAMILIES)
@pytest.mark.parametrize("net_hash, py_hash", [(12345, 12345), (-7, -7), (-1, -2), (2**31 - 1, 2**31 - 1)])
def test_hash_asks_net_every_time(make, standin, type_name, suffix, net_hash, py_hash):
    obj, handle = make(type_name)
    standin.set_hash(handle, net_hash)
    standin.clear_log()
    assert hash(obj) == py_hash
    assert hash(obj) == py_hash
    assert members(standin) == [OBJECT_HOST + "GetHashOf" + suffix] * 2


@pytest.mark.parametrize("type_name, suffix", FAMILIES)
def test_net_exception_in_hash_raises(make, standin, type_name, suffix):
    obj, _ = make(type_name)
    standin.raise_next(OBJECT_HOST + "GetHashOf" + suffix, "System.InvalidOperationException", "no hash")
    with pytest.raises(RuntimeError, match=r"Proxy error\(System.InvalidOperationException\): no hash"):
        hash(obj)


@pytest.mark.parametrize("type_name, suffix", FAMILIES)
def test_equality_is_answered_by_net(make, standin, type_name, suffix):
    obj, handle = make(type_name)
    alias, _ = make(type_name, standin.new_alias(handle))
    other, _ = make(type_name)
    assert alias is not obj
    standin.clear_log()
    assert obj == alias and not (obj != alias)
    assert obj != other and not (obj == other)
    assert hash(obj) == hash(alias)
    assert members(standin, OBJECT_HOST + "IsEquals") == [OBJECT_HOST + "IsEqualsOf" + suffix] * 4


def test_reference_and_value_wrappers_are_compared_by_net(make, standin):
    ref, handle = make("RefThing")
    value, _ = make("StructThing", standin.new_alias(handle))
    standin.clear_log()
    assert ref == value
    assert members(standin, OBJECT_HOST) == [OBJECT_HOST + "IsEqualsOfObj"]


class MarkedOnly:
    """Carries the host marker but is no wrapper."""

    _zorvex_clr_host = None


@pytest.mark.parametrize(
    "other, equal",
    [("self", True), (5, False), ("text", False), (MarkedOnly(), False)],
    ids=["self", "int", "str", "marked-python-object"],
)
def test_equality_without_net(make, standin, other, equal):
    obj, _ = make()
    other = obj if other == "self" else other
    standin.clear_log()
    assert (obj == other) is equal
    assert (obj != other) is not equal
    assert standin.call_log() == []


def test_comparison_with_none_asks_net_with_a_null_handle(make, standin):
    obj, _ = make()
    standin.clear_log()
    assert (obj == None) is False  # noqa: E711
    [(member, args)] = standin.call_log()
    assert member == OBJECT_HOST + "IsEqualsOfObj" and args[1] == "null"


def test_ordering_is_not_supported(make, standin):
    obj, _ = make()
    standin.clear_log()
    with pytest.raises(TypeError):
        obj < obj
    assert standin.call_log() == []


def test_net_exception_in_equals_raises(make, standin):
    obj, _ = make()
    other, _ = make()
    standin.raise_next(OBJECT_HOST + "IsEqualsOfObj", "System.InvalidOperationException", "no equality")
    with pytest.raises(RuntimeError, match="no equality"):
        obj == other


@pytest.mark.parametrize("type_name, suffix", FAMILIES)
def test_text_form_comes_from_net(make, standin, type_name, suffix):
    obj, handle = make(type_name)
    standin.set_text(handle, "A1:B2")
    standin.clear_log()
    assert repr(obj) == "A1:B2"
    assert str(obj) == "A1:B2"
    assert members(standin) == [OBJECT_HOST + "ToStringOf" + suffix] * 2


@pytest.mark.parametrize("type_name", ["RefThing", "StructThing"])
def test_text_form_falls_back_when_net_has_none(make, standin, probe, type_name):
    obj, handle = make(type_name)
    standin.set_text(handle, None)
    text = repr(obj)
    match = re.fullmatch(r"<_velto_probe\.%s object at 0x([0-9a-f]+)>" % type_name, text)
    assert match and int(match.group(1), 16) == id(obj)


def test_interop_wrapper_keeps_the_default_text(make, standin):
    obj, _ = make("InteropThing")
    standin.clear_log()
    assert repr(obj) == "<_velto_probe.InteropThing object at %#x>" % id(obj)
    assert standin.call_log() == []


def test_net_exception_in_text_form_raises(make, standin):
    obj, _ = make()
    standin.raise_next(OBJECT_HOST + "ToStringOfObj", "System.FormatException", "bad format")
    with pytest.raises(RuntimeError, match="bad format"):
        repr(obj)


def test_text_form_leaves_a_pending_error_unchanged(make, probe, standin, monkeypatch):
    obj, handle = make()
    standin.set_text(handle, "shown")
    text, pending = probe.repr_while_pending(obj)
    assert text == "shown"
    assert isinstance(pending, ValueError) and str(pending) == "pending"

    reported = []
    monkeypatch.setattr(sys, "unraisablehook", lambda info: reported.append((info.exc_value, info.object)))
    standin.raise_next(OBJECT_HOST + "ToStringOfObj", "System.FormatException", "bad format")
    text, pending = probe.repr_while_pending(obj)
    assert text is None
    assert isinstance(pending, ValueError) and str(pending) == "pending"
    [(error, where)] = reported
    assert "bad format" in str(error) and where == "FormatCallbackException"


@pytest.mark.parametrize("args, kwargs", [((), {}), ((1, "x"), {"key": 2})])
def test_types_without_constructor_refuse_to_be_called(probe, standin, args, kwargs):
    before = HandleCount(standin)
    with pytest.raises(TypeError, match="^type has no available constructor$"):
        probe.RefThing(*args, **kwargs)
    assert before.made == 0


def test_wrappers_take_no_new_attributes_and_no_subclasses(make, probe):
    obj, _ = make()
    with pytest.raises(AttributeError):
        obj.anything = 1
    with pytest.raises(TypeError):
        type("Derived", (probe.RefThing,), {})


@pytest.mark.parametrize(
    "type_name, expected",
    [("RefThing", (1, 0, 1)), ("StructThing", (1, 1, 0)), ("SiblingThing", (0, 77, 0))],
)
def test_this_module_wrappers_are_told_by_their_deallocator(make, probe, type_name, expected):
    obj, _ = make(type_name)
    assert probe.is_clr_instance(obj) == expected


@pytest.mark.parametrize("value", [None, 5, MarkedOnly()], ids=["None", "int", "marked-python-object"])
def test_other_objects_are_not_this_module_wrappers(probe, value):
    assert probe.is_clr_instance(value) == (0, 77, 0)


@pytest.mark.parametrize("type_name, member", [("RefThing", "GetObjType"), ("StructThing", "GetStcType")])
def test_get_type_gives_the_siblings_type_object(make, standin, type_name, member):
    obj, handle = make(type_name)
    standin.clear_log()
    net_type = obj.get_type()
    assert type(net_type).__name__ == "Type" and type(net_type).__module__.startswith("zorvex.pymirror")
    assert members(standin, OBJECT_HOST) == [OBJECT_HOST + member]


def test_get_type_failure_raises_and_leaks_nothing(make, standin):
    obj, _ = make()
    before = HandleCount(standin)
    standin.raise_next(OBJECT_HOST + "GetObjType", "System.InvalidOperationException", "no type")
    with pytest.raises(RuntimeError, match="no type"):
        obj.get_type()
    assert before.made == 0


def test_wrappers_alive_at_exit_are_released_quietly(run):
    result = run(
        """
        import os, sys
        sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
        import zorvex.velto, _velto_probe as probe, velto_standin as standin
        kept = [probe.wrap(standin.new_object("Zorvex.Velto.Tests.RefThing"), probe.RefThing) for _ in range(3)]
        kept.append(probe.DescrHost().who)
        print(standin.live_handles())
        """
    )
    assert result.returncode == 0, result
    assert result.lines == ["3"]
    assert "Exception ignored" not in result.stderr
