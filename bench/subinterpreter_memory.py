"""What an ended sub-interpreter leaves behind in the process.

Each case runs in a fresh child process of this interpreter: one
sub-interpreter as a warm-up, then --count more, each running the case's
code and ending. It prints, per ended sub-interpreter, how much the resident
size and the interpreter's count of allocated memory blocks grew:

- nothing: an empty sub-interpreter, the interpreter's own cost;
- zorvex.velto: imports the module (the first import in the process);
- zorvex.velto, main first: the same after the main interpreter imported it;
- standard library: imports pure-Python standard modules of about the
  module's size in objects;
- single-phase C extension: imports a standard extension module that is
  initialised the old way, as this module is (`_datetime` up to 3.12,
  `_testsinglephase` from 3.12 on).

Run with the package tree on the path (Linux: the resident size is read
from /proc):

    PYTHONPATH=build/<tag>/tree <that tree's python> bench/subinterpreter_memory.py [--count N]
"""
import argparse
import subprocess
import sys

CHILD = r"""
import gc, sys, _testcapi
code, count, main_first = %r, %d, %r
if main_first:
    exec(code, {})

def resident():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * 4096

def run():
    if _testcapi.run_in_subinterp(code) != 0:
        raise SystemExit("the sub-interpreter failed: " + code)

run()
gc.collect()
rss, blocks = resident(), sys.getallocatedblocks()
for _ in range(count):
    run()
gc.collect()
print((resident() - rss) / count, (sys.getallocatedblocks() - blocks) / count)
"""

STANDARD = "import asyncio, email.message, json, argparse, decimal, uuid, datetime, enum, xml.dom.minidom, logging"
VELTO = "import zorvex.velto"


def single_phase():
    """A standard extension module initialised the old way: the test module
    made for it where there is one, else `_datetime`, which is one up to
    3.12."""
    if subprocess.run([sys.executable, "-c", "import _testsinglephase"], capture_output=True).returncode == 0:
        return "_testsinglephase"
    return "_datetime" if sys.version_info < (3, 13) else None


def measure(code, count, main_first=False):
    done = subprocess.run([sys.executable, "-c", CHILD % (code, count, main_first)], capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr.strip().splitlines()[-1:]
    rss, blocks = (float(x) for x in done.stdout.split())
    return rss, blocks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=20)
    args = parser.parse_args()
    cases = [("nothing", "pass", False), ("zorvex.velto", VELTO, False), ("zorvex.velto, main first", VELTO, True),
             ("standard library", STANDARD, False)]
    extension = single_phase()
    if extension:
        cases.append(("single-phase C extension (%s)" % extension, "import " + extension, False))
    print("Python %s, %d sub-interpreters after a warm-up; growth per ended sub-interpreter" % (
        sys.version.split()[0], args.count))
    print("%-44s %14s %14s" % ("case", "resident KiB", "blocks"))
    for name, code, main_first in cases:
        rss, blocks = measure(code, args.count, main_first)
        if rss is None:
            print("%-44s failed: %s" % (name, " ".join(blocks)))
        else:
            print("%-44s %14.1f %14.1f" % (name, rss / 1024, blocks))


if __name__ == "__main__":
    main()
