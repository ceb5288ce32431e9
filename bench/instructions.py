"""The instructions of the common calls, counted by callgrind, against their
bounds (bench/instruction_bounds.tab).

One interpreter per tree runs under callgrind: each call in a loop of --few
steps and in one of --many, each loop counted on its own; the difference
over the extra steps is the cost of one loop step, and a step of the same
loop that calls nothing is taken out of it. With PYTHONHASHSEED=0 the counts
repeat to within an instruction or two. Instruction counts do not depend on the machine's load,
so they can be checked where a wall-clock time cannot.

    python3 bench/instructions.py --tree build/debian-3.11/tree [--tree NAME=OTHER ...] [--check]

With several trees (each named by what stands before its "=", or by its path) the figures stand side by side (the first tree is the one
checked); --check exits 1 when a call of the first tree costs more than its
bound. A bound may name the setup it is counted on (SETUPS); the calls of
each setup run in an interpreter of their own.
"""
import argparse
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
BOUNDS = os.path.join(HERE, "instruction_bounds.tab")
SETUP = ("import datetime\n"
         "import zorvex.velto as velto\n"
         "wb = velto.Workbook()\n"
         "g = wb.worksheets[0].vevad\n"
         "c = g.get(0, 0)\n"
         "r = g.rows[1]\n"
         "dt = datetime.datetime(2024, 5, 6, 7, 8, 9)\n")
EMPTY = "pass"
# A thousand tables of two columns over the sheet's top rows, 40 across,
# their cells filled whether or not TABLES puts the tables over them, and
# c a cell far below them all.
TABLED = """
grid_cells = [(3 * (k // 40), 3 * (k % 40)) for k in range(1000)]
for row, column in grid_cells:
    for (r_, col), value in [((row, column), "a"), ((row, column + 1), "b"), ((row + 1, column), 1), ((row + 1, column + 1), 2)]:
        g.get(r_, col).put_value(value)
    if TABLES:
        wb.worksheets[0].list_objects.add(row, column, row + 1, column + 1, True)
c = g.get(3000, 5)
"""
# What a bound's line may name as the sheet its call is counted on; no name
# is SETUP's new workbook, which the unnamed lines share in the table's
# order (so each finds the rows the lines before it sized or hid); "a sheet
# of its own" is the same new workbook for the lines that name it alone.
SETUPS = {"": SETUP, "a thousand tables": SETUP + "TABLES = True\n" + TABLED, "a sheet of its own": SETUP}


def read_bounds(path=BOUNDS):
    """(call, bound, setup name) in the table's order."""
    rows = []
    with open(path, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            fields = line.split("\t") + [""] * 3
            rows.append((fields[0], int(fields[1]), fields[3]))
    return rows


def program(statements, few, many, setup=SETUP):
    """Every statement's loop of `few` steps, then of `many`, each in a
    function of its own and followed by a call of math.gcd, before whose C
    function callgrind dumps its counts: each loop is counted on its own,
    and the call's own cost falls out of the difference."""
    lines = [setup, "import math\n"]
    for k, statement in enumerate(statements):
        lines.append("def loop_%d(steps, c=c, g=g, r=r, dt=dt):\n    for _ in range(steps):\n        %s\n" % (k, statement))
    lines.append("math.gcd(6, 4)\n")
    for k in range(len(statements)):
        for steps in (few, many):
            lines.append("loop_%d(%d)\nmath.gcd(6, 4)\n" % (k, steps))
    return "".join(lines)


def parts(tree, statements, few, many, python, setup=SETUP):
    """The instructions of each dumped part of one run, in order."""
    return counted_parts(tree, program(statements, few, many, setup), python)


def counted_parts(tree, source, python):
    """The instructions of each part of one run of `source`, in order:
    each call of math.gcd ends a part."""
    env = dict(os.environ, PYTHONHASHSEED="0", PYTHONDONTWRITEBYTECODE="1", PYTHONPATH=tree)
    env.pop("ZVX_STANDIN_CALL_LOG", None)
    with tempfile.TemporaryDirectory() as out:
        done = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(out, "cg"),
                               "--dump-before=_PyLong_GCD", "--dump-instr=no", "--dump-line=no",
                               python, "-c", source],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError("the callgrind run failed:\n%s%s" % (done.stdout, done.stderr[-3000:]))
        counts = {}
        for name in os.listdir(out):
            with open(os.path.join(out, name)) as dump:
                text = dump.read()
            part = re.search(r"^part: (\d+)", text, re.M) if name != "cg" else None
            part = int(part.group(1)) if part else 1 << 30  # the undumped rest is the last part
            total = re.search(r"^(?:totals|summary): (\d+)", text, re.M)
            if total:
                counts[part] = int(total.group(1))
    return [counts[k] for k in sorted(counts)]


def measure(trees, calls, few, many, python, setup=SETUP):
    """{tree: {call: instructions per call less an empty loop step}}, the
    trees counted side by side; `setup` (SETUP and more) may name c, g, r
    and dt otherwise."""
    statements = [EMPTY] + calls
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(trees)) as pool:
        runs = dict(zip(trees, pool.map(lambda tree: parts(tree, statements, few, many, python, setup), trees)))
    figures = {}
    for tree, counted in runs.items():
        loops = counted[1:1 + 2 * len(statements)]  # the start-up's part first, the rest after the last loop last
        step = {s: (loops[2 * i + 1] - loops[2 * i]) / (many - few) for i, s in enumerate(statements)}
        figures[tree] = {s: step[s] - step[EMPTY] for s in calls}
    return figures


def replace_options(doc, check, argv):
    """The options of a bench of replaces over one tree, described by the
    first line of its `doc`; `check` tells what --check fails."""
    parser = argparse.ArgumentParser(description=doc.split("\n")[0])
    parser.add_argument("--tree", required=True, help="a package tree (build/<tag>/tree)")
    parser.add_argument("--few", type=int, default=1)
    parser.add_argument("--many", type=int, default=4)
    parser.add_argument("--python", default=sys.executable)
    parser.add_argument("--check", action="store_true", help="exit 1 when " + check)
    return parser.parse_args(argv)


def verdict(check, past, what):
    """A bench's exit status: 1 where it checks and some calls are `past`
    their goal, which it names after `what`."""
    if check and past:
        print("%s: %s" % (what, ", ".join(past)))
        return 1
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", action="append", required=True, help="a package tree (build/<tag>/tree)")
    parser.add_argument("--bounds", default=BOUNDS)
    parser.add_argument("--few", type=int, default=2000)
    parser.add_argument("--many", type=int, default=12000)
    parser.add_argument("--python", default=sys.executable)
    parser.add_argument("--check", action="store_true", help="exit 1 when a call of the first tree is past its bound")
    args = parser.parse_args(argv)
    bounds = read_bounds(args.bounds)
    names = [t.split("=", 1)[0] if "=" in t else t for t in args.tree]
    args.tree = [t.split("=", 1)[1] if "=" in t else t for t in args.tree]
    named = sorted({setup for _, _, setup in bounds})
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(named)) as pool:
        counted = dict(zip(named, pool.map(lambda setup: measure(args.tree, [call for call, _, on in bounds if on == setup],
                                                                 args.few, args.many, args.python, SETUPS[setup]), named)))
    print("instructions per call, less an empty loop step (%d calls less %d)" % (args.many, args.few))
    print("  ".join(["%-22s" % "call"] + ["%12s" % name for name in names]
                    + ["%8s" % "bound", "verdict"]))
    past = []
    for call, bound, setup in bounds:
        figures = counted[setup]
        first = figures[args.tree[0]][call]
        verdict = "within" if first <= bound else "PAST ITS BOUND"
        shown = call + (" (%s)" % setup if setup else "")
        if first > bound:
            past.append(shown)
        print("  ".join(["%-22s" % shown] + ["%12.0f" % figures[t][call] for t in args.tree]
                        + ["%8d" % bound, verdict]))
    if args.check and past:
        print("past their bounds: " + ", ".join(past))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
