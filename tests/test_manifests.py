"""Every described type of a reviewed manifest (tests/manifests/*.txt) against
the descriptions and the built modules: its identity, base, interfaces,
binding order and delegate class, the Python names and markers the module
gives it, and an enumeration's members and converters. The manifests were
checked against the host assembly's contract when they were written; this
keeps the descriptions, the generator and the module from drifting away.

Rewrite a manifest after a deliberate change with VELTO_WRITE_MANIFEST=1,
then review the diff."""
import enum
import glob
import importlib
import os
import pickle

import pytest

from support.contract_manifest import manifest_block, manifest_names, matches_manifest, python_members

HERE = os.path.dirname(os.path.abspath(__file__))
MANIFESTS = sorted(glob.glob(os.path.join(HERE, "manifests", "*.txt")))
BASE_TYPE = 1 << 10
ENUM_HELPERS = ("_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_as_uni_enum", "_cast_as", "_is_assignable",
                "get_type")


def python_class(t):
    return getattr(importlib.import_module(t.module.name), t.name)


def markers(cls):
    """What the module puts into a class's own dictionary beyond its
    members: the interfaces it stands for, and whether Python may derive
    from it."""
    own = vars(cls)
    shown = ["base" if cls.__flags__ & BASE_TYPE else "final"]
    for marker in ("_zorvex_clr_host", "_zorvex_clr_castable_obj"):
        if own[marker] is not None:  # a value type's, for one
            shown.append("%s=%r" % (marker, own[marker]))
    for marker in ("_additional_interfaces", "_implicit_interfaces"):
        if marker in own:
            shown.append("%s=%s" % (marker.strip("_").split("_")[0], ",".join(sorted(t.__name__ for t in own[marker]))))
    if "_external_ancestor" in own:
        shown.append("external_ancestor")
    return "  python: " + " ".join(shown)


def render(api, path):
    lines = []
    for name in manifest_names(path):
        t = api.by_full[name]
        cls = python_class(t)
        lines += manifest_block(t, cls)
        if t.kind != "enum":
            lines.append(markers(cls))
    return "\n".join(lines) + "\n"


def check_registered(t, cls):
    """What every registered type shares, whatever its manifest says."""
    assert (cls.__name__, cls.__module__) == (t.name, t.module.name)
    own = vars(cls)
    if t.kind == "enum":
        assert issubclass(cls, enum.IntFlag if t.base == "IntFlag" else enum.IntEnum)
        assert t.base == "IntFlag" or not issubclass(cls, enum.IntFlag)
        assert own["_zorvex_clr_castable_obj"] is Ellipsis and "_zorvex_clr_host" not in own
        # The members in the generator's order, aliases included.
        assert [(n, int(m)) for n, m in cls.__members__.items()] == list(t.members)
        member = list(cls)[-1]
        assert pickle.loads(pickle.dumps(member)) is member
        assert list(own).index("_type_of") < list(own).index("get_type")
        assert set(ENUM_HELPERS) <= set(own)
        return
    assert "_zorvex_clr_host" in own and "_zorvex_clr_castable_obj" in own
    # The method table before the property table.
    members = python_members(cls)
    assert [n for n in own if n in members["methods"] + members["properties"]] == \
        members["methods"] + members["properties"]
    assert ("__exit__" in own) == ("IDisposable" in t.interfaces)
    if hasattr(t.base, "name"):
        assert cls.__bases__[0].__name__ == t.base.name


@pytest.mark.parametrize("path", MANIFESTS, ids=[os.path.basename(p)[:-4] for p in MANIFESTS])
def test_descriptions_and_modules_match_the_reviewed_manifest(api, velto, path):
    matches_manifest(render(api, path), path)
    for name in manifest_names(path):
        t = api.by_full[name]
        check_registered(t, python_class(t))
