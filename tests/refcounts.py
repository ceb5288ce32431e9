"""Runs a converter several times and checks that it leaves the reference
counts of its inputs as they were, on success and on failure alike."""
import sys

REPEAT = 5


def _outcome(function, args):
    try:
        return ("ok", function(*args))
    except Exception as error:  # the converters' errors are the subject
        return ("error", error)


def expect(function, *args, error=None, message=None):
    """The result of function(*args), or the check that it raised `error`
    with exactly `message`. Further calls must not move the reference count
    of any argument."""
    kind, value = _outcome(function, args)
    before = [sys.getrefcount(a) for a in args]
    for _ in range(REPEAT):
        _outcome(function, args)
    after = [sys.getrefcount(a) for a in args]
    assert after == before, "reference counts moved: %r -> %r" % (before, after)
    if error is None:
        if kind == "error":
            raise value
        return value
    assert kind == "error", "expected %s, got %r" % (error.__name__, value)
    assert type(value) is error, repr(value)
    if message is not None:
        assert str(value) == message
    return value
