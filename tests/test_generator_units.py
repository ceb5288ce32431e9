"""The generated code comes in compile units of bounded size: the build system
compiles exactly the files --list names, no unit grows past the cap unless a
single type does, and a new type changes only the unit it joins."""
import os
import re
import subprocess
import sys
from pathlib import Path

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATE = os.path.join(ROOT, "codegen", "generate.py")

from veltogen.units import ENTRY_POINTS_PER_UNIT

MODULES = "[H=9D393A14] package zorvex.velto = Zorvex.Velto;\n"


def class_text(index, properties=6):
    members = "".join("    int Value%d { get; set; }\n" % k for k in range(properties))
    return "[H=%08X, N=%08X]\nclass Type%03d\n{\n%s}\n" % (0x10000000 + index * 7919, 0x20000000 + index, index, members)


def write_api(root, indices, extra=""):
    (root / "root").mkdir(parents=True, exist_ok=True)
    (root / "modules.api").write_text(MODULES)
    text = "namespace Zorvex.Velto;\n" + "".join(class_text(i) for i in indices) + extra
    (root / "root" / "types.api").write_text(text)


def run(api, out, *more):
    result = subprocess.run([sys.executable, GENERATE, "--api", str(api), "--out", str(out)] + list(more),
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    return result.stdout


def contents(out):
    return {str(p.relative_to(out)): p.read_text() for p in out.rglob("*") if p.is_file()}


@pytest.fixture
def generated(tmp_path):
    api, out = tmp_path / "api", tmp_path / "out"
    write_api(api, range(0, 160, 2))
    run(api, out)
    return api, out


def test_listed_files_are_the_written_ones_largest_units_first(generated):
    api, out = generated
    listed = run(api, out, "--list").strip().split(";")
    assert sorted(listed) == sorted(str(p) for p in out.rglob("*") if p.is_file())
    units = [p for p in listed if p.endswith(".cpp") and "/module/" in p]
    described = [p for p in units if not os.path.basename(p).startswith("generic_")]
    sizes = [len(re.findall(r"^// ---- ", Path(p).read_text(), re.M)) for p in described]
    assert sizes == sorted(sizes, reverse=True)
    # The element table's arrays and iterators take longer than any unit of
    # described types.
    first = [os.path.basename(p) for p in units[:2]]
    assert sorted(first) == ["generic_arrays.cpp", "generic_iterators.cpp"]


def test_units_stay_under_the_cap(generated):
    _, out = generated
    units = [p for p in (out / "standin").glob("*.cpp") if not p.name.startswith("generic_")]
    assert len(units) > 3
    for unit in units:
        text = unit.read_text()
        rows = re.findall(r"Rows<([^>]*)>", text)
        entries = sum(len(row.split(",")) for row in rows if row.strip())
        types = len(re.findall(r"^struct \w+ : api::", text, re.M))
        assert types == len(rows) > 0, unit.name
        assert entries <= ENTRY_POINTS_PER_UNIT or types == 1, unit.name


def test_a_new_type_changes_only_its_own_unit(generated, tmp_path):
    api, out = generated
    before = contents(out)
    write_api(api, list(range(0, 160, 2)) + [41])
    run(api, out)
    after = contents(out)
    changed = sorted(name for name in after if before.get(name) != after[name])
    units = [name for name in changed if re.search(r"_Type\d{3}\.cpp$", name)]
    # Its unit on each side and the stand-in unit's typed keys; beside them
    # only the module's headers and its init file (the registration table)
    # change.
    assert len([u for u in units if u.startswith("module/")]) == 1, changed
    standin_units = [u for u in units if u.startswith("standin/")]
    assert len(standin_units) == 1, changed
    keys = "standin/keys/" + os.path.basename(standin_units[0])[:-len(".cpp")] + ".h"
    assert set(changed) - set(units) <= {"module/zorvex_velto.cpp", "module/zorvex_velto.h", "module/velto_generated.h",
                                         keys, "index.tsv"}
    assert "Type041" in after[units[0]]


def test_the_index_names_the_files_that_hold_each_type(generated):
    _, out = generated
    rows = [line.split("\t") for line in (out / "index.tsv").read_text().splitlines() if not line.startswith("#")]
    assert sorted(row[0] for row in rows) == ["Zorvex.Velto.Type%03d" % i for i in range(0, 160, 2)]
    units = set()
    for net_name, python_name, module_unit, standin_unit, keys in rows:
        name = net_name.rpartition(".")[2]
        assert python_name == "zorvex.velto." + name
        assert "// ---- %s " % net_name in (out / module_unit).read_text()
        assert re.search(r"^struct %s : api::" % name, (out / standin_unit).read_text(), re.M)
        assert re.search(r"^struct %s\b" % name, (out / keys).read_text(), re.M)
        units.add(module_unit)
    assert len(units) > 3
