"""Every text a script hands in costs what its limit allows: every method
of a modelled type (api/modelled.tab) that takes a text, an object or a
list of them, and every settable text property, is handed a text past
every limit in place of each, one at a time, beside plain values for the
rest, in one child; what refuses it is handed one of 50 Mi units, the
child reading its own peak of memory around the call. Each takes the text, or refuses it
growing the peak by less than 32 MB and quoting no more than a limit's
worth of it. A text a declared limit holds (api/generic/text_limits.tab)
is refused in every form: an array of texts as its text twin, the
parameter of that name in every overload, and a property named as a
declared one with a prefix as that one. A member described later is walked
by itself."""
import json
import os

import pytest

from support.child_peak import PEAK

from veltogen import kinds, modelled as modelled_table
from veltogen.model import ClassType, EnumType

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFIX = "Zorvex.Velto."
FIFTY_MI = 50 * 2 ** 20
MOST_GROWN = 32 << 20
# Past the longest limit, a cell's 32,767 units: a member that takes such a
# text takes any, and only one that refuses it is handed 50 Mi units, so
# that the walk costs what the refusals cost and not what keeping the
# texts does.
PAST_EVERY_LIMIT = 64 << 10
# The longest refusal a limit's worth of quoted text gives: a formula's
# 8,192 units, three bytes each at the most, and the words about them.
MOST_REFUSAL = 8192 * 3 + 1024
TEXTS = ("string", "string[]", "object", "object[]")

# Plain values of the built-in kinds, by the kind's name, as a script
# writes them; a text other than the walked one names a cell.
PLAIN = {
    "bool": True, "string": "A1", "object": 1, "double": 1.5, "float": 1.5, "string[]": ["A1"],
    "int[]": [1], "double[]": [1.5], "object[]": [1], "object[][]": [[1]], "path": "refused.csv",
}
INTEGERS = ("int", "short", "long", "byte", "uint", "ushort", "ulong", "sbyte")


def argument(kind, modelled):
    """How the child makes an argument of the kind: a plain value, a live
    object of a modelled type, a new one of another class, an enumeration's
    first member."""
    if isinstance(kind, EnumType):
        return ["member", kind.module.name, kind.name]
    if isinstance(kind, ClassType):
        name = kind.net_name[len(PREFIX):]
        if name in modelled:
            return ["live", name]
        if kind.net_name == PREFIX + "CellArea":
            return ["area"]
        return ["new", kind.module.name, kind.name]
    if isinstance(kind, kinds.Kind):
        if kind.name in INTEGERS:
            return ["plain", 1]
        if kind.name == "Stream":
            return ["stream"]
        if kind.name == "byte[]":
            return ["bytes"]
        if kind.name in PLAIN:
            return ["plain", PLAIN[kind.name]]
        if kind.name.endswith("[]") or kind.name in ("ArrayList", "ICollection"):
            return ["plain", []]
    return ["plain", None]


def refused_by_declaration(letter):
    """Whether a limit's letter refuses a text past it: a looked-up text's
    (a capital) names nothing instead, and an exemption's holds none."""
    return bool(letter) and letter.islower()


def property_held(t, p):
    """By its own declaration, else by the declared property it is named as
    with a prefix."""
    twins = [q for q in t.properties if q.name != p.name and p.name.endswith(q.name)]
    return refused_by_declaration(getattr(p, "text_limit", None) or
                                  next((q.text_limit for q in twins if getattr(q, "text_limit", None)), None))


def parameter_held(t, m, i):
    """By its own declaration, else by its name's in another overload."""
    name = m.params[i].name
    letters = [getattr(o, "text_limits", {}).get(k) for o in t.methods if o.name == m.name
               for k, p in enumerate(o.params) if p.name == name]
    return refused_by_declaration(getattr(m, "text_limits", {}).get(i) or next(filter(None, letters), None))


def walked(api, table):
    """(what, type name, member, 'set' ('set each' for an array of texts,
    which is handed the text as its one element) or the arguments with 'text' in
    place of the walked one, static, whether a declared limit refuses it)
    of every text a modelled member takes."""
    for name in sorted(table.types):
        t = api.by_full[PREFIX + name]
        for p in t.properties:
            if p.writable and not getattr(p, "static", False) and getattr(p.setter_kind, "name", None) in TEXTS:
                setting = "set each" if p.setter_kind.name.endswith("[]") else "set"
                yield ["%s.%s" % (name, p.name), name, p.python, setting, False, property_held(t, p)]
        for m in t.methods:
            if m.pending or m.name in modelled_table.OBJECT_MEMBERS or any(p.ref for p in m.params):
                continue
            for i, given in enumerate(m.params):
                if getattr(given.kind, "name", None) in TEXTS:
                    args = [argument(p.kind, table.types) for p in m.params]
                    args[i] = ["text", given.kind.name]
                    yield ["%s.%s(%s %s)" % (name, m.name, given.kind.name, given.name), name, m.python, args,
                           bool(m.static), parameter_held(t, m, i)]


CHILD = PEAK + """
import io, json, os, sys
sys.path.insert(0, %(tests)r)
sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
import importlib
import zorvex.velto as velto, velto_standin as standin, _velto_probe as probe
from support.live_objects import every_modelled_object

cases = json.loads(%(cases)r)
past_every_limit = "\\u00e9" * %(past)d
far_past = "\\u00e9" * %(units)d
live = every_modelled_object(velto, probe, standin)

def made(spec, text):
    how = spec[0]
    if how == "text":
        return [text] if spec[1].endswith("[]") else text
    if how == "plain":
        return spec[1]
    if how == "live":
        return live[spec[1]]
    if how == "area":
        return velto.CellArea.create_cell_area(0, 0, 1, 1)
    if how == "stream":
        return io.BytesIO(b"")
    if how == "bytes":
        return b"ab"
    kind = getattr(importlib.import_module(spec[1]), spec[2])
    if how == "member":
        return next(iter(kind))
    try:
        return kind()
    except Exception:
        return None

# None where the call took the text, else its refusal.
def attempt(type_name, member, args, static, text):
    target = live[type_name]
    try:
        if isinstance(args, str):
            setattr(target, member, [text] if args == "set each" else text)
        else:
            owner = target if isinstance(target, type) else type(target) if static else target
            getattr(owner, member)(*[made(spec, text) for spec in args])
    except Exception as error:
        return [type(error).__name__, len(str(error)), str(error)[:300]]
    return None

outcomes = []
for what, type_name, member, args, static, _ in cases:
    refusal = attempt(type_name, member, args, static, past_every_limit)
    if refusal is None:
        outcomes.append([what, None, 0])
        # what a method took may have changed the objects: they are made anew
        if not isinstance(args, str):
            live = every_modelled_object(velto, probe, standin)
        continue
    reset_peak()
    before = peak()
    refusal = attempt(type_name, member, args, static, far_past)
    outcomes.append([what, refusal, peak() - before])
    if refusal is None:
        live = every_modelled_object(velto, probe, standin)
print(json.dumps(outcomes))
"""


def test_every_text_a_modelled_member_takes_is_taken_or_refused_at_the_cost_of_its_limit(run, api):
    table = modelled_table.load(os.path.join(ROOT, "api"))
    cases = list(walked(api, table))
    done = run(CHILD % {"tests": os.path.join(ROOT, "tests"), "cases": json.dumps(cases), "past": PAST_EVERY_LIMIT,
                        "units": FIFTY_MI},
               env={"ZVX_STANDIN_CALL_LOG": "0"}, timeout=600)
    assert done.returncode == 0, done
    outcomes = json.loads(done.lines[-1])
    assert len(outcomes) == len(cases)
    # Past its limit a declared text is refused, in every form of it.
    assert [what for (what, *_, held), (_, refusal, _) in zip(cases, outcomes) if held and refusal is None] == []
    costly, quoting, reached = [], [], 0
    for what, refusal, grown in outcomes:
        reached += refusal is None or refusal[0] == "RuntimeError"
        if refusal is None:
            continue
        if grown >= MOST_GROWN:
            costly.append((what, grown >> 20, refusal[2][:120]))
        if refusal[1] > MOST_REFUSAL:
            quoting.append((what, refusal[1]))
    assert costly == [], "refused at a cost past 32 MB (MB): %s" % costly
    assert quoting == [], "refusals quoting past a limit's worth: %s" % quoting
    # Nearly every case reaches its entry point: what the plain values cannot
    # pick (a sibling overload) is refused by the wrapper, copying nothing.
    assert reached * 10 >= len(outcomes) * 9, [o for o in outcomes if o[1] and o[1][0] != "RuntimeError"]
