"""Runs a converter several times and checks that it leaves the reference
counts of its inputs as they were, on success and on failure alike."""
import contextlib
import gc
import sys

REPEAT = 5


LONG_REPEAT = 50
NOISE = 2


@contextlib.contextmanager
def _collector_paused():
    """No collection can run while the counts are taken, so garbage of
    earlier tests that still holds an argument cannot be freed halfway and
    look like a converter's release. Only the youngest generation is swept:
    with the collector paused it holds everything the calls made, so a cycle
    they left behind is freed as a full collection would free it, at a
    fraction of the cost."""
    enabled = gc.isenabled()
    gc.disable()
    try:
        gc.collect(0)
        yield
    finally:
        if enabled:
            gc.enable()


def _drift(function, args, repeat):
    """How far each argument's reference count moved over `repeat` calls."""
    with _collector_paused():
        before = [sys.getrefcount(a) for a in args]
        for _ in range(repeat):
            _outcome(function, args)
        gc.collect(0)
        return [sys.getrefcount(a) - b for a, b in zip(args, before)]


def _outcome(function, args):
    try:
        return ("ok", function(*args))
    except Exception as error:  # the converters' errors are the subject
        return ("error", error)


def expect(function, *args, error=None, message=None):
    """The result of function(*args), or the check that it raised `error`
    with exactly `message`. Further calls must not move the reference count
    of any argument by more than the interpreter's own noise."""
    kind, value = _outcome(function, args)
    moved = _drift(function, args, REPEAT)
    if any(moved):
        # Interned strings and shared singletons are referenced by the whole
        # interpreter, so an unrelated reference can come or go during the
        # loop. A leak grows with every call; that noise does not.
        moved = _drift(function, args, LONG_REPEAT)
        assert all(abs(d) <= NOISE for d in moved), "reference counts moved by %r over %d calls" % (
            moved, LONG_REPEAT)
    if error is None:
        if kind == "error":
            raise value
        return value
    assert kind == "error", "expected %s, got %r" % (error.__name__, value)
    assert type(value) is error, repr(value)
    if message is not None:
        assert str(value) == message
    return value


def _total_growth(road, repeat):
    gc.collect()
    count = sys.gettotalrefcount()
    for _ in range(repeat):
        road()
    gc.collect()
    return sys.gettotalrefcount() - count


def steady(standin, road, repeat=3):
    """Runs the road once to warm up, then checks that more runs leave no
    handle and no reference on the objects they were given."""
    road()
    gc.collect()
    handles = standin.live_handles()
    for _ in range(repeat):
        road()
    gc.collect()
    assert standin.live_handles() == handles
    if hasattr(sys, "gettotalrefcount"):
        # The test runner's own thread can add to the process's count during
        # one measurement; a growth of the road's comes again in a second.
        growth = _total_growth(road, repeat)
        if growth >= 10 * repeat:
            growth = _total_growth(road, repeat)
        assert growth < 10 * repeat, "the total reference count grew by %d in %d runs" % (growth, repeat)


def kept_counts(standin):
    """What the stand-in keeps: live handles, stored values, owned and tied
    identities and kept places."""
    gc.collect()
    return (standin.live_handles(), standin.stored_values(), standin.owned_identities(),
            standin.tied_identities(), standin.kept_places())


def leaves_nothing_behind(standin, once):
    """Runs `once` again and again: what the stand-in keeps stays as it was
    after the first, and no handle or reference is left."""
    once()
    before = kept_counts(standin)
    for _ in range(5):
        once()
    assert kept_counts(standin) == before
    steady(standin, once)
