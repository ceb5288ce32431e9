"""Shared pieces of the interop tests."""
import sys


def interop():
    import zorvex.velto

    return zorvex.velto._skeinor._interop


def member_calls(standin, member):
    """The argument lists of the logged calls of one facade member."""
    return [args for name, args in standin.call_log() if name.endswith("." + member)]


def refcounts(*objects):
    return [sys.getrefcount(o) for o in objects]


def all_forms_refused(call, count):
    """The messages of an overload group none of whose `count` forms took the
    arguments: one TypeError whose argument lists one str per form."""
    import pytest

    with pytest.raises(TypeError) as refused:
        call()
    messages = refused.value.args[0]
    assert type(messages) is list and len(messages) == count and all(type(m) is str for m in messages)
    return messages


def log_without_releases(standin):
    """The call log without the releases of objects that earlier tests left
    to the collector."""
    return [c for c in standin.call_log() if not c[0].endswith(".FreeInstance")]
