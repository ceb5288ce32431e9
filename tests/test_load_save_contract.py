"""The load and save types against their reviewed contract: what each type
binds, in which order, and what Python sees of it. The contract file was
checked against the host assembly's member lists when it was written; the
test keeps the descriptions and the built module from drifting away."""
import enum
import os

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

from veltogen import model

CONTRACT = os.path.join(ROOT, "tests", "contracts", "load_save_types.txt")
FILES = ("load_options.api", "import_sources.api", "save_options.api")


def describe(t):
    """The contract lines of one described type."""
    if isinstance(t, model.EnumType):
        head = "enum %s %s H=%s N=%s %s" % (t.name, t.base, t.H, t.N, t.delegate)
        return [head, "  members:" + "".join(" %s=%d" % m for m in t.members)]
    base = t.base.name if isinstance(t.base, model.ClassType) else "-"
    head = "%s %s H=%s N=%s %s base=%s" % (t.kind, t.name, t.H, t.N, t.delegate, base)
    if t.list_element:
        head += " list=%s" % t.list_element
    python = []
    for group in t.method_groups():
        python.append("%s/%d" % (group[0].python, len(group)))
    for prop in t.properties:
        python.append("%s:%s" % (prop.python, "rw" if prop.writable else "r"))
    return [head, "  binds:" + "".join(" " + e.name for e in t.entries), "  python:" + "".join(" " + p for p in python)]


def contract_lines(api):
    types = [t for t in api.types if t.path.endswith(FILES)]
    return [line for t in sorted(types, key=lambda t: t.name) for line in describe(t)]


@pytest.fixture(scope="module")
def contract():
    with open(CONTRACT, encoding="utf-8") as f:
        return f.read().splitlines()


def test_descriptions_match_the_contract(api, contract):
    assert contract_lines(api) == contract


def test_the_contract_counts_every_type_and_entry_point(contract):
    heads = [line.split()[0] for line in contract if not line.startswith(" ")]
    binds = [line for line in contract if line.startswith("  binds:")]
    assert (len(heads), heads.count("enum"), heads.count("interface")) == (62, 16, 8)
    assert sum(len(line.split()) - 1 for line in binds) + 7 * 16 == 979


def parse(contract):
    """{name: (head words, {section: words})}"""
    out, current = {}, None
    for line in contract:
        if not line.startswith(" "):
            words = line.split()
            current = out[words[1]] = (words, {})
        else:
            section, _, rest = line.strip().partition(":")
            current[1][section] = rest.split()
    return out


def test_registered_types_show_the_contract(velto, contract):
    for name, (head, sections) in parse(contract).items():
        t = getattr(velto, name)
        assert t.__module__ == "zorvex.velto", name
        if head[0] == "enum":
            assert issubclass(t, getattr(enum, head[2])), name
            members = [m.split("=") for m in sections["members"]]
            assert [(n, int(getattr(t, n))) for n, _ in members] == [(n, int(v)) for n, v in members], name
            continue
        base = head[5].split("=")[1]
        assert t.__base__ is (object if base == "-" else getattr(velto, base)), name
        for word in sections["python"]:
            member, _, shape = word.replace("/", ":").partition(":")
            found = t.__dict__.get(member)
            assert found is not None, (name, member)
            if shape in ("r", "rw"):
                assert type(found).__name__ == "getset_descriptor", (name, member)
            else:
                assert callable(getattr(t, member)), (name, member)
