"""Shared pieces of the interop tests."""
import sys


def interop():
    import zorvex.velto

    return zorvex.velto._skeinor._interop


def calls(standin, member):
    """The argument lists of the logged calls of one facade member."""
    return [args for name, args in standin.call_log() if name.endswith("." + member)]


def refcounts(*objects):
    return [sys.getrefcount(o) for o in objects]


def owner_calls(standin, delegates):
    """A reader of the entry points called since its last reading, as
    (owner, member, arguments), the owner a key of `delegates` (owner name
    to delegate class) and `owner` of the reading choosing one; the
    arguments leave out the handle an instance member is called on.
    Releases and the calls of other classes are left out."""
    standin.clear_log()
    prefixes = {v + ".": k for k, v in delegates.items()}

    def read(owner=None):
        out = []
        for member, args in standin.call_log():
            for prefix, name in prefixes.items():
                entry = member[len(prefix):]
                if member.startswith(prefix) and owner in (None, name):
                    out.append((name, entry, args[1:] if entry.startswith(("call_", "get_", "set_")) else args))
        standin.clear_log()
        return out

    return read


def all_forms_refused(call, count):
    """The messages of an overload group none of whose `count` forms took the
    arguments: one TypeError whose argument lists one str per form."""
    import pytest

    with pytest.raises(TypeError) as refused:
        call()
    messages = refused.value.args[0]
    assert type(messages) is list and len(messages) == count and all(type(m) is str for m in messages)
    return messages
