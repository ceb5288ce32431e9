"""Calls every public type, method, property and slot of zorvex.velto and its
submodules with arbitrary Python objects, in an order and with values drawn
from a seeded generator. Errors the calls raise are their answers; what must
never happen is a crash, a sanitizer report or a SystemError, which is how
the interpreter reports a function that returned a result with an exception
set, or NULL without one.

    VELTO_FUZZ_SEED     the generator's seed (default 1)
    VELTO_FUZZ_ROUNDS   rounds over the whole API (default 3)

Run as a script; prints one line per finding and exits 1 if there was any.
Objects that calls return are kept and used as arguments and targets of
later calls, so later rounds reach further.

Counts and sizes at the edges of their types are where arithmetic
overflows, and a random draw seldom puts them where they count: every call
that took its arguments is made again with each integer or floating-point
argument in turn set to each boundary value of its kind (once per member,
position and kind), and every method is also called with arguments drawn
mostly from the boundary values.
"""
import datetime
import decimal
import enum
import faulthandler
import itertools
import math
import os
import random
import sys
import tempfile
import types
import uuid
import warnings

SEED = int(os.environ.get("VELTO_FUZZ_SEED", "1"))
ROUNDS = int(os.environ.get("VELTO_FUZZ_ROUNDS", "3"))
KEPT_PER_TYPE = 4
PREFIX = "zorvex.velto"


class Hostile:
    """Every protocol a converter may try raises."""

    def _refuse(self, *args):
        raise RuntimeError("hostile")

    __index__ = __int__ = __float__ = __str__ = __len__ = __iter__ = __bool__ = __fspath__ = _refuse
    __eq__ = __lt__ = __hash__ = __getitem__ = __contains__ = _refuse

    def __repr__(self):
        return "Hostile()"


class Number(int):
    pass


class Text(str):
    pass


def broken_iterator():
    yield 1
    yield "a"
    raise RuntimeError("the iterator broke")


# 0, -1 and the minimum and maximum of every integer width a parameter may
# have, signed and unsigned.
INT_BOUNDARIES = sorted({0, -1, 1} | {v for bits in (8, 16, 32, 64) for v in (
    -(2 ** (bits - 1)), 2 ** (bits - 1) - 1, 2 ** bits - 1)})
# 0, -1, NaN, the infinities and the extremes of single and double precision.
FLOAT_BOUNDARIES = [0.0, -0.0, -1.0, math.nan, math.inf, -math.inf, sys.float_info.max, -sys.float_info.max,
                    3.4028234663852886e38, -3.4028234663852886e38, sys.float_info.min, 5e-324, 1e-30]


def boundaries_like(value):
    """The boundary values of an argument's kind: none for what is neither
    an integer nor a floating-point number."""
    if type(value) is int:
        return INT_BOUNDARIES
    if type(value) is float:
        return FLOAT_BOUNDARIES
    return ()


def atoms(rng):
    return [
        None, True, False, 0, 1, -1, 7, 2**31 - 1, 2**31, -(2**31) - 1, 2**63, -(2**63) - 1, 2**64, 10**40,
        Number(3), 0.0, -0.0, 1.5, math.nan, math.inf, -math.inf, 1e308, 2j,
        "", "a", "A1", "A1:C3", "Sheet1", "\ud800", "\U0001F600", "x" * 5000, "\x00", Text("B2"),
        b"", b"\x00\xff", bytearray(b"ab"), memoryview(b"abc"),
        [], [1, "a", None], [[1, 2], [3]], (), (1, 2), (1, 2, 3, 4), {}, {"a": 1}, set(), frozenset([1]),
        object(), Hostile(), type, int, str, range(3), broken_iterator(), iter([1, 2]),
        decimal.Decimal("1.5"), decimal.Decimal("NaN"), decimal.Decimal("-1e400"),
        datetime.datetime(2020, 2, 29, 12, 30), datetime.datetime(1, 1, 1), datetime.date(9999, 12, 31),
        datetime.time(23, 59), datetime.timedelta(days=-1), datetime.timezone.utc,
        datetime.datetime(2020, 1, 1, tzinfo=datetime.timezone(datetime.timedelta(hours=5))),
        uuid.UUID(int=rng.getrandbits(128)), ValueError("x"), print, lambda *a, **k: None,
    ]


class Fuzzer:
    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.atoms = atoms(self.rng)
        self.kept = {}  # type -> objects of it that calls returned
        self.kinds = []  # the keys of kept in a fixed order, sorted once per new type, not per draw
        self.findings = []
        self.calls = 0
        self.boundary_calls = 0
        self.replayed = set()  # (member, number of arguments, position, kind) given the boundaries already

    # ---- values ----------------------------------------------------------------
    def keep(self, value):
        kind = type(value)
        if not getattr(kind, "__module__", "").startswith(PREFIX):
            return
        if kind not in self.kept:
            self.kinds = sorted(list(self.kept) + [kind], key=lambda k: k.__qualname__)
        bucket = self.kept.setdefault(kind, [])
        if len(bucket) < KEPT_PER_TYPE:
            bucket.append(value)
        else:
            bucket[self.rng.randrange(KEPT_PER_TYPE)] = value

    def instances(self, kind):
        return [v for k, bucket in self.kept.items() if issubclass(k, kind) for v in bucket]

    def value(self):
        draw = self.rng.random()
        if draw < 0.3 and self.kept:
            bucket = self.kept[self.rng.choice(self.kinds)]
            return self.rng.choice(bucket)
        if draw < 0.4 and self.enums:
            return self.rng.choice(self.enums)
        return self.rng.choice(self.atoms)

    def boundary(self):
        return self.rng.choice(INT_BOUNDARIES if self.rng.random() < 0.75 else FLOAT_BOUNDARIES)

    def arguments(self):
        args = [self.value() for _ in range(self.rng.choice((0, 1, 1, 2, 2, 3, 4)))]
        kwargs = {}
        if self.rng.random() < 0.15:
            kwargs[self.rng.choice(("value", "index", "name", "x", "options"))] = self.value()
        return args, kwargs

    # ---- calls -------------------------------------------------------------------
    def attempt(self, what, function, *args, **kwargs):
        self.calls += 1
        try:
            result = function(*args, **kwargs)
        except SystemError as error:
            self.findings.append("%s: SystemError: %s" % (what, error))
            return None
        except RecursionError:
            return None
        except Exception:  # the API's answer to a bad argument
            return None
        self.keep(result)
        if args and not what.endswith(" at a boundary"):
            self.at_boundaries(what, function, args, kwargs)
        return result

    def at_boundaries(self, what, function, args, kwargs):
        """The call that took `args` again, with each integer or
        floating-point argument set to each boundary value of its kind."""
        for position, given in enumerate(args):
            values = boundaries_like(given)
            key = (what, len(args), position, type(given))
            if not values or key in self.replayed:
                continue
            self.replayed.add(key)
            for value in values:
                changed = list(args)
                changed[position] = value
                self.boundary_calls += 1
                self.attempt(what + " at a boundary", function, *changed, **kwargs)

    def call(self, what, function):
        args, kwargs = self.arguments()
        return self.attempt(what, function, *args, **kwargs)

    def targets(self, kind):
        found = self.instances(kind)
        self.rng.shuffle(found)
        # The class itself and an object of another type try the descriptors' checks.
        return found[:2] + [kind, self.value()]

    def member(self, kind, name, descriptor):
        what = "%s.%s.%s" % (kind.__module__, kind.__qualname__, name)
        for target in self.targets(kind):
            if isinstance(descriptor, (types.GetSetDescriptorType, types.MemberDescriptorType)) \
                    or hasattr(descriptor, "__set__") and not callable(descriptor):
                self.attempt(what + " get", getattr, target, name)
                self.attempt(what + " set", setattr, target, name, self.value())
                if self.rng.random() < 0.2:
                    self.attempt(what + " delete", delattr, target, name)
                self.attempt(what + " descriptor get", descriptor.__get__, target, kind) \
                    if hasattr(descriptor, "__get__") else None
            else:
                bound = self.attempt(what + " lookup", getattr, target, name)
                # Only the API's own members are called: a value of another
                # type would run its own method (a shared bytearray atom's
                # __init__ grows it to gigabytes).
                if callable(bound) and (target is kind or isinstance(target, kind)):
                    self.call(what + " call", bound)
                    self.call(what + " call", bound)
                    bounds = [self.boundary() if self.rng.random() < 0.7 else self.value()
                              for _ in range(self.rng.choice((1, 2, 2, 3, 3, 4, 5)))]
                    self.attempt(what + " call at boundaries", bound, *bounds)
            if hasattr(descriptor, "__get__") and callable(descriptor):
                # The unbound form, with any first argument.
                self.attempt(what + " unbound", lambda: descriptor.__get__(None, kind)(self.value(), self.value()))

    def slots(self, kind):
        what = "%s.%s" % (kind.__module__, kind.__qualname__)
        for target in self.instances(kind)[:2] + [self.uninitialized(kind)]:
            if target is None:
                continue
            other = self.value()
            for label, operation in (
                ("repr", lambda: repr(target)), ("str", lambda: str(target)), ("hash", lambda: hash(target)),
                ("bool", lambda: bool(target)), ("len", lambda: len(target)),
                ("iter", lambda: list(itertools.islice(iter(target), 5))),
                ("next", lambda: next(target)), ("contains", lambda: other in target),
                ("getitem", lambda: target[other]), ("setitem", lambda: target.__setitem__(other, self.value())),
                ("delitem", lambda: target.__delitem__(other)), ("eq", lambda: target == other),
                ("lt", lambda: target < other), ("ge", lambda: other >= target), ("call", lambda: target(other)),
                ("index", lambda: [1, 2, 3][target]), ("int", lambda: int(target)), ("float", lambda: float(target)),
                ("enter", lambda: target.__enter__()), ("exit", lambda: target.__exit__(None, None, None)),
                ("dir", lambda: dir(target)), ("getattr", lambda: getattr(target, str(other))),
                ("setattr", lambda: setattr(target, "x_%d" % self.rng.randrange(3), other)),
                ("init again", lambda: target.__init__(*self.arguments()[0])),
            ):
                self.attempt("%s %s" % (what, label), operation)

    def uninitialized(self, kind):
        """An object made by __new__ alone, whose __init__ never ran."""
        return self.attempt("%s.%s __new__" % (kind.__module__, kind.__qualname__), kind.__new__, kind)

    def construct(self, kind):
        what = "%s.%s()" % (kind.__module__, kind.__qualname__)
        self.attempt(what, kind)
        for _ in range(3):
            self.call(what, kind)

    # ---- the API ------------------------------------------------------------------
    def discover(self, root):
        modules, seen = [], set()

        def walk(module):
            if id(module) in seen:
                return
            seen.add(id(module))
            modules.append(module)
            for name in sorted(dir(module)):
                value = getattr(module, name, None)
                if isinstance(value, types.ModuleType) and value.__name__.startswith(PREFIX):
                    walk(value)

        walk(root)
        kinds = {}
        for module in modules:
            for name in sorted(dir(module)):
                value = getattr(module, name, None)
                if isinstance(value, type) and value.__module__.startswith(PREFIX):
                    kinds["%s.%s" % (value.__module__, value.__qualname__)] = value
        self.kinds = [kinds[k] for k in sorted(kinds)]
        self.enums = [m for k in self.kinds if issubclass(k, enum.Enum) for m in k]
        return modules

    def round(self, number):
        order = list(self.kinds)
        self.rng.shuffle(order)
        for kind in order:
            self.construct(kind)
            members = sorted(vars(kind).items())
            self.rng.shuffle(members)
            for name, descriptor in members:
                if name.startswith("__") and name not in ("__init__", "__new__"):
                    continue
                self.member(kind, name, descriptor)
            self.slots(kind)
        print("round %d: %d types, %d calls (%d at boundaries), %d findings" % (
            number, len(order), self.calls, self.boundary_calls, len(self.findings)), flush=True)


def main():
    faulthandler.enable()
    # Enumeration classes called with arbitrary arguments make new classes.
    warnings.simplefilter("ignore")
    sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
    import zorvex.velto

    unraisable = []
    sys.unraisablehook = lambda report: unraisable.append(report)
    fuzzer = Fuzzer(SEED)
    print("seed %d, %d rounds, %d modules" % (SEED, ROUNDS, len(fuzzer.discover(zorvex.velto))), flush=True)
    with tempfile.TemporaryDirectory() as folder:
        os.chdir(folder)  # files that calls write land here
        for number in range(1, ROUNDS + 1):
            fuzzer.round(number)
        os.chdir("/")
    fuzzer.kept.clear()
    for report in unraisable:
        if isinstance(report.exc_value, SystemError):
            fuzzer.findings.append("unraisable: SystemError: %s" % report.exc_value)
    for finding in fuzzer.findings:
        print(finding)
    sys.stdout.flush()
    return 1 if fuzzer.findings else 0


if __name__ == "__main__":
    sys.exit(main())
