"""Resident size over a long run of one call, with the stand-in's call log
off (as it starts) and on (bounded to its most recent calls).

Each case runs in a fresh interpreter: `g.get(0, 0).value` is called
--calls times after a short warm-up, and the resident size is printed
before and after. Run with the package tree on the path:

    PYTHONPATH=build/<tag>/tree python3 bench/call_log_memory.py [--calls N]
"""
import argparse
import os
import subprocess
import sys

BENCH = os.path.dirname(os.path.abspath(__file__))
CONTROL = os.path.join(BENCH, "..", "platform", "control")

CHILD = r"""
import sys
sys.path[:0] = sys.argv[1:3]
import velto_standin, zorvex.velto as velto
from resident import resident_mib

calls, mode = int(sys.argv[3]), sys.argv[4]
if mode == "on":
    velto_standin.set_call_log(True)
elif mode == "unbounded":
    velto_standin.set_call_log(True, limit=2 ** 63)
g = velto.Workbook().worksheets[0].vevad
g.get(0, 0).put_value(1.5)
for _ in range(10_000):
    g.get(0, 0).value
before = resident_mib()
for _ in range(calls):
    g.get(0, 0).value
print(before, resident_mib(), velto_standin.dropped_calls() if mode != "off" else 0)
"""

CASES = (
    ("log off (the default)", "off"),
    ("log on, most recent %s calls kept" % format(100_000, ","), "on"),
)


def measure(calls, mode):
    out = subprocess.run([sys.executable, "-c", CHILD, CONTROL, BENCH, str(calls), mode],
                         check=True, capture_output=True, text=True).stdout.split()
    return float(out[0]), float(out[1]), int(out[2])


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--calls", type=int, default=2_000_000, help="calls of g.get(0, 0).value (default 2,000,000)")
    parser.add_argument("--unbounded", action="store_true",
                        help="also run with the log on and unbounded, as it once was (grows by about 1.5 GB)")
    args = parser.parse_args(argv)
    cases = CASES + ((("log on, unbounded", "unbounded"),) if args.unbounded else ())
    print("%s calls of g.get(0, 0).value, resident size in MiB" % format(args.calls, ","))
    header = "  %-40s %9s %9s %9s %12s"
    print(header % ("case", "before", "after", "growth", "dropped"))
    for name, mode in cases:
        before, after, dropped = measure(args.calls, mode)
        print(header % (name, "%.1f" % before, "%.1f" % after, "%+.1f" % (after - before), format(dropped, ",")))


if __name__ == "__main__":
    main()
