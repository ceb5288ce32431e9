"""Every options or settings object that a behaviour takes, walked from the
API descriptions: for each behaviour that takes one, each options type it
can be given and each property of it (and of the options objects it holds),
set away from what a new object reads, one at a time. The behaviour honours
it, or refuses it naming it before anything changed: the file it would
write is not there and the sheet's cells are as they were. A new object is
never refused."""
import importlib
import io
import re
import types

import pytest

from veltogen import model, options as taking
from support.option_values import away_from_default
from support.processes import ROOT

API = model.load(ROOT + "/api")
OPTIONS = taking.options_types(API)


def behaviours():
    """(owner type, member, indexes of its options parameters), every one
    that the descriptions give."""
    for t in API.types:
        if isinstance(t, model.ClassType) and t.kind in ("class", "static"):
            for member, taken in taking.taking_members(t):
                yield t, member, taken


BEHAVIOURS = list(behaviours())
NAMES = ["%s.%s_%s" % (t.name, m.name if m.kind != "ctor" else "ctor", m.nnn) for t, m, _ in BEHAVIOURS]
# Where each described class is, for the objects an option takes.
CLASSES = {t.name: t for t in API.types if isinstance(t, model.ClassType)}
del API


def python_class(t):
    return getattr(importlib.import_module(t.module.name), t.name)


def where():
    return {name: (python_class(t), t.net_name) for name, t in CLASSES.items()}


def set_away(velto, probe, standin, options, name):
    """Whether the option could be set away from what it reads (a read-only
    one, or one whose getter is refused, cannot)."""
    try:
        return away_from_default(velto, probe, standin, options, name, where())
    except RuntimeError:
        return False


def concrete(kind):
    """Every options type a parameter of this kind takes that a script can
    make without arguments."""
    out = []
    for t in OPTIONS.values():
        cls = python_class(t)
        if issubclass(cls, python_class(kind)):
            try:
                cls()
            except (TypeError, RuntimeError):
                continue
            out.append(cls)
    return out


def properties(obj):
    for cls in type(obj).__mro__:
        for name, descriptor in vars(cls).items():
            if not name.startswith("_") and isinstance(descriptor, types.GetSetDescriptorType):
                yield name, descriptor


class World:
    """A workbook with a few values, the objects a behaviour is called on or
    given, and the files it reads and writes."""

    def __init__(self, velto, folder):
        self.velto, self.folder = velto, folder
        self.wb = velto.Workbook()
        self.ws = self.wb.worksheets[0]
        self.grid = self.ws.vevad
        for name, value in [("A1", "name"), ("B1", "n"), ("A2", "pen"), ("B2", 3)]:
            self.grid.get(name).put_value(value)
        self.source = folder / "in.csv"
        self.source.write_text("a,b\r\n1,2\r\n")
        self.target = folder / "out"

    def cells(self):
        return [(self.grid.get(r, c).value, self.grid.get(r, c).formula) for r in range(4) for c in range(4)]

    def receiver(self, t):
        if t.name == "Chart":
            return self.ws.charts[self.ws.charts.add(self.velto.charts.ChartType.COLUMN, 2, 1, 12, 6)]
        if t.name == "ListObject":
            return self.ws.list_objects[self.ws.list_objects.add("A1", "B2", True)]
        return {"Workbook": self.wb, "Worksheet": self.ws, "Vevad": self.grid, "Cell": self.grid.get("D4"),
                "Range": self.grid.create_range("A1:B2")}.get(t.name)

    def argument(self, member, param):
        """A constructor reads the file it is given, a method writes it."""
        name, kind = param.name.lower(), getattr(param.kind, "name", str(param.kind))
        if kind in ("string", "path"):
            if name in ("file", "source") or (name == "filename" and member.kind == "ctor"):
                return str(self.source)
            if name in ("filename", "saveas"):
                return str(self.target)
            return '[{"a": "1"}]' if name == "json" else "x"
        made = {"int": 1, "bool": False, "Stream": io.BytesIO(b"a,b\r\n1,2\r\n"), "Workbook": self.wb,
                "Worksheet": self.ws, "Vevad": self.grid, "Cell": self.grid.get("D4"),
                "Range": self.grid.create_range("A1:B2")}
        if kind not in made:
            raise LookupError(kind)
        return made[kind]

    def call(self, t, member, given):
        """The call with the options given at their places, new ones at the
        others; LookupError when the world has no object the call needs."""
        args = {p.keyword: given[i] if i in given else concrete(p.kind)[0]() if taking.is_options(p.kind)
                else self.argument(member, p) for i, p in enumerate(member.params)}
        if member.kind == "ctor":
            return python_class(t)(**args)
        receiver = python_class(t) if member.static else self.receiver(t)
        if receiver is None:
            raise LookupError(t.name)
        return getattr(receiver, member.python)(**args)


REFUSED = re.compile(r"NotSupportedException\): The stand-in's [\w.]+ does not do (\w+)\.(\w+) away from its default\.")


def outcome(call):
    """The options refusal's (type, property); ("whole", message) for a
    member the stand-in refuses whatever its options; "unreached" when no
    overload takes what the world gives; None when the call took its
    options (whatever else it answered)."""
    try:
        call()
    except RuntimeError as error:
        found = REFUSED.search(str(error))
        if found:
            return found.group(1), found.group(2)
        if "NotSupportedException" in str(error):
            return "whole", str(error)
    except (TypeError, ValueError, LookupError, IndexError):
        return "unreached"
    except OSError:
        pass
    return None


def net_name(type_name, name):
    """The .NET name of an options type's property by its Python name."""
    t = CLASSES[type_name]
    while isinstance(t, model.ClassType):
        for p in t.properties:
            if p.python == name:
                return p.name
        t = t.base
    raise LookupError(name)


def cases(velto, probe, standin, kinds):
    """(the options at their places, the set object's type, the property
    of the options that holds it where it is held, its property),
    one property of one options object set away at a time, over every
    options type each place takes and the options objects they hold."""
    for place, kind in kinds.items():
        for cls in concrete(kind):
            for name, _ in properties(cls()):
                options = cls()
                try:
                    held = getattr(options, name)
                except (AttributeError, RuntimeError):
                    held = None
                if isinstance(held, tuple(python_class(t) for t in OPTIONS.values())) and not _writable(options, name):
                    for inner, _ in properties(held):
                        options = cls()
                        child = getattr(options, name)
                        if set_away(velto, probe, standin, child, inner):
                            yield {place: options}, type(child).__name__, net_name(cls.__name__, name), inner
                    continue
                if set_away(velto, probe, standin, options, name):
                    yield {place: options}, cls.__name__, None, name


def _writable(obj, name):
    try:
        setattr(obj, name, getattr(obj, name))
        return True
    except (AttributeError, TypeError, RuntimeError):
        return False


@pytest.mark.parametrize("t, member, taken", BEHAVIOURS, ids=NAMES)
def test_every_option_is_honoured_or_refused_by_name(velto, probe, standin, tmp_path, t, member, taken):
    kinds = {i: member.params[i].kind for i in taken}
    entry = t.delegate + "." + member.entries[0]
    world = World(velto, tmp_path)
    fresh = {i: next(iter(concrete(k)), lambda: None)() for i, k in kinds.items()}
    new = outcome(lambda: world.call(t, member, fresh)) if all(fresh.values()) else "unreached"
    if new == "unreached":
        pytest.skip("nothing to call it on")
    assert new is None or new[0] == "whole", "a new object is refused: %s" % (new,)
    for given, owner, holder, name in cases(velto, probe, standin, kinds):
        world = World(velto, tmp_path)
        before = world.cells()
        if world.target.exists():
            world.target.unlink()
        refused = outcome(lambda: world.call(t, member, given))
        if refused == "unreached" or refused == new:
            continue  # a member refused whatever its options, as with new ones
        if refused is None or refused[0] == "whole":
            # Taken: only what the behaviour declares it reads (an options
            # object held by a declared property is taken with it); what it
            # then refuses of its own changes nothing either.
            declared = standin.declared_options().get(entry, set())
            assert net_name(owner, name) in declared or holder in declared, (owner, name, refused)
            if refused:
                assert not world.target.exists() and world.cells() == before, (owner, name)
            continue
        assert refused == (owner, net_name(owner, name)), (owner, name, refused)
        assert not world.target.exists() and world.cells() == before, (owner, name)
