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
