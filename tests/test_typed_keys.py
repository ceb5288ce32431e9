"""Hand-written stand-in behaviour is registered under the typed key the
generator emits for its entry point: when a description changes which
overload a number stands for, or drops it, the behaviour that used the old
key no longer compiles, instead of answering an entry point of another
signature at run time."""
import os
import re
import shutil
import subprocess
import sys
import textwrap

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATE = os.path.join(ROOT, "codegen", "generate.py")

MODULES = "[H=9D393A14] package zorvex.velto = Zorvex.Velto;\n"
ELEMENTS = "order\n"

DESCRIBED = """
namespace Zorvex.Velto;

[H=33333333, N=44444444]
class Cell
{
    void PutValue(bool value);
    void PutValue(int value);
}
"""

# A behaviour written against the description above: it replaces the
# overload that takes an int.
BEHAVIOUR = """
#include "keys/zorvex_velto.h"

using namespace standin;

namespace {
void put_int(ClrHandle, int32_t) {}
const Behaviour kEntries[] = {
    override<api::Cell::PutValue_001>(put_int),
};
}  // namespace
"""
OVERRIDE_LINE = BEHAVIOUR.lstrip("\n").splitlines().index("    override<api::Cell::PutValue_001>(put_int),") + 1

CHANGES = {
    "unchanged": DESCRIBED,
    # A new overload comes first: number 001 now takes a string.
    "renumbered": DESCRIBED.replace("    void PutValue(bool value);",
                                    "    void PutValue(string value);\n    void PutValue(bool value);"),
    # The int overload is gone: there is no number 001 any more.
    "dropped": DESCRIBED.replace("    void PutValue(int value);\n", ""),
}


def compiler():
    return shutil.which("g++") or shutil.which("c++")


def compile_behaviour(tmp_path, description):
    api = tmp_path / "api"
    (api / "root").mkdir(parents=True)
    (api / "modules.api").write_text(MODULES)
    (api / "root" / "types.api").write_text(textwrap.dedent(description))
    (api / "generic").mkdir()
    (api / "generic" / "elements.tab").write_text(ELEMENTS)
    out = tmp_path / "out"
    result = subprocess.run([sys.executable, GENERATE, "--api", str(api), "--out", str(out)],
                            capture_output=True, text=True)
    assert result.returncode == 0, result.stderr
    source = tmp_path / "behaviour.cpp"
    source.write_text(BEHAVIOUR.lstrip("\n"))
    command = [compiler(), "-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Werror",
               "-I", ROOT, "-I", str(out / "standin"), str(source)]
    return subprocess.run(command, capture_output=True, text=True)


@pytest.mark.skipif(compiler() is None, reason="no C++ compiler")
@pytest.mark.parametrize("change", ["unchanged", "renumbered", "dropped"])
def test_a_behaviour_under_a_stale_key_does_not_compile(tmp_path, change):
    result = compile_behaviour(tmp_path, CHANGES[change])
    if change == "unchanged":
        assert result.returncode == 0, result.stderr
        return
    assert result.returncode != 0
    # The build stops at the behaviour's registration, not somewhere else.
    errors = [line for line in result.stderr.splitlines() if ": error:" in line]
    assert errors, result.stderr
    assert re.search(r"behaviour\.cpp:%d:" % OVERRIDE_LINE, errors[0]), result.stderr


@pytest.fixture(scope="module")
def model():
    sys.path.insert(0, os.path.join(ROOT, "codegen"))
    try:
        from veltogen import model as loader
        return loader.load(os.path.join(ROOT, "api"))
    finally:
        sys.path.pop(0)


def entry_key(model, net_name, entry):
    described = next(t for t in model.types if t.net_name == net_name)
    assert entry in [e.name for e in described.entries]
    return "%s.%s" % (described.delegate, entry)


@pytest.mark.parametrize("net_name, entry, hand_written", [
    ("Zorvex.Velto.Cell", "call_001_PutValue", True),
    ("Zorvex.Velto.Worksheet", "get_Shapes", True),
    ("Zorvex.Velto.PaneCollection", "get_FirstVisibleRowOfBottomPane", False),
    ("Zorvex.Velto.Cell", "btp_CastAs", False),
])
def test_the_registry_knows_which_entry_points_are_written_by_hand(standin, model, net_name, entry, hand_written):
    assert (entry_key(model, net_name, entry) in standin.hand_written()) is hand_written


# The fixed entry points (abi/fixed_entries.h): the module's slot and the
# stand-in's function both take the key's type, so either side with another
# signature stops at its binding or registration.
FIXED_SIDES = {
    "module": ('#include "runtime/objects/host_class.h"\n'
               "struct Host : PyHostClassBase {\n"
               '    Host() : PyHostClassBase("Zorvex.Skeinor.Generic.SiApiCntList_00000000") { bind_fixed<KEY>(slot); }\n'
               "    RESULT (*slot)(ClrHandle, int32_t, ClrHandle) = nullptr;\n"
               "};\n"),
    "standin": ('#include "platform/assembly/binding/registry.h"\n'
                "RESULT function(ClrHandle, int32_t, ClrHandle);\n"
                'standin::MemberEntry entry = standin::fixed_entry<KEY>("T", function);\n'),
}


@pytest.mark.skipif(compiler() is None, reason="no C++ compiler")
@pytest.mark.parametrize("side", ["module", "standin"])
@pytest.mark.parametrize("result, compiles", [("void", True), ("int32_t", False)])
def test_a_fixed_entry_point_of_another_signature_does_not_compile(tmp_path, side, result, compiles):
    source = tmp_path / "fixed.cpp"
    source.write_text(FIXED_SIDES[side].replace("KEY", "fixed::list::SqSetItemNoChek").replace("RESULT", result))
    outcome = subprocess.run([compiler(), "-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-I", ROOT,
                              str(source)], capture_output=True, text=True)
    assert (outcome.returncode == 0) == compiles, outcome.stderr


def cast_members(header):
    """The cast entry points abi/fixed_entries.h declares: those every kind
    binds (casts::Of) and those an enumeration binds besides (casts::Enum)."""
    block = re.search(r"namespace casts \{(.*?)\}  // namespace casts", header, re.S).group(1)
    of, _, enum = block.partition("struct Enum")
    named = re.compile(r'ZVX_FIXED_ENTRY\(\w+, "(\w+)"')
    return set(named.findall(of)), set(named.findall(enum))


def test_the_generator_binds_the_casts_the_abi_declares():
    from veltogen import casts

    with open(os.path.join(ROOT, "abi", "fixed_entries.h"), encoding="utf-8") as handle:
        common, enum_only = cast_members(handle.read())
    assert common and enum_only
    expected = {"class": common, "static": common, "struct": common, "interface": common - {casts.REINTERPRET_OBJ},
                "enum": common | enum_only}
    assert {kind: set(names) for kind, names in casts.BY_KIND.items()} == expected
    assert all(len(set(names)) == len(names) for names in casts.BY_KIND.values())
    # Nothing else in the generator spells a cast's name.
    spelled = re.compile("|".join(sorted(common | enum_only)))
    for folder, _, files in os.walk(os.path.join(ROOT, "codegen")):
        for name in files:
            if name.endswith(".py") and name != "casts.py":
                with open(os.path.join(folder, name), encoding="utf-8") as handle:
                    assert not spelled.search(handle.read()), name


def test_each_file_registers_its_behaviours_once_from_one_list():
    """A file that registered twice, or kept its list in a static, would
    break the one form every behaviour file follows (binding.h)."""
    offenders = []
    for folder, _, files in os.walk(os.path.join(ROOT, "platform", "assembly")):
        for name in files:
            if not name.endswith(".cpp"):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as handle:
                text = handle.read()
            calls = len(re.findall(r"\bregister_behaviour\(", text))
            if calls > 1 or re.search(r"\bstatic\s+(const\s+)?std::vector<Behaviour>", text):
                offenders.append(os.path.relpath(path, ROOT))
    assert offenders == []
