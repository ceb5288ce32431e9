"""Where an overload group's integer parameter leaves enumeration members to
a later overload: the generated trial refuses a member positionally only
where a later overload of the same arity takes that enumeration at the same
position, so every other integer parameter keeps taking members."""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATE = os.path.join(ROOT, "codegen", "generate.py")

MODULES = "[H=9D393A14] package zorvex.velto = Zorvex.Velto;\n"
DESCRIPTION = """namespace Zorvex.Velto;

[H=11111111, N=22222222]
enum Kind : IntEnum
{
    ONE = 1,
}

[H=13131313, N=24242424]
enum Other : IntEnum
{
    TWO = 2,
}

[H=33333333, N=44444444]
class Thing
{
    Thing(string name, int size);
    Thing(string name, Kind kind);

    void Save(string file, long quality);
    void Save(string file, Kind kind, int extra);
    void Save(string file, Kind kind);
    void Save(string file, Other other);
    void Save(short level, string file);
    void Save(Kind kind, string file);
    void Save(int size, double weight);
    void Save(ref Kind kind, double weight);
    void Save(int size, bool flag, bool more);
    void Save(Kind kind);
}
"""


def guarded(out):
    """{overload function: [(position, enumeration)]} of the generated unit."""
    text = (out / "module" / "zorvex_velto.cpp").read_text()
    found = {}
    for function, body in re.findall(r"static PyObject\* (\w+_one)\(.*?\{(.*?)\n\}", text, re.S):
        found[function] = re.findall(r"fn_leave_enum_member\(args, (\d+), wrpPy_ecls_\w+?_(\w+)\)", body)
    return found


def test_guards_stand_only_where_a_later_overload_of_the_same_arity_takes_the_enumeration(tmp_path):
    api = tmp_path / "api"
    (api / "root").mkdir(parents=True)
    (api / "modules.api").write_text(MODULES)
    (api / "root" / "types.api").write_text(DESCRIPTION)
    done = subprocess.run([sys.executable, GENERATE, "--api", str(api), "--out", str(tmp_path / "out")],
                          capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    guards = {re.sub(r"^wrpPy_mgfn_33333333_Thing_(\d+)_(\w+?)_33333333_one$", r"\2 \1", k): v
              for k, v in guarded(tmp_path / "out").items()}
    assert guards == {
        "tp_init 000": [("1", "Kind")],   # the constructor group alike
        "tp_init 001": [],
        "save 000": [("1", "Kind"), ("1", "Other")],  # every enumeration a later overload takes there
        "save 001": [],
        "save 002": [],
        "save 003": [],
        "save 004": [("0", "Kind")],      # a narrow integer, at the first position
        "save 005": [],
        "save 006": [],                   # the later parameter is by reference: a list, not a member
        "save 007": [],
        "save 008": [],                   # the later overload of another arity could not take the call
        "save 009": [],
    }
