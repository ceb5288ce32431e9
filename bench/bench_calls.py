"""Prints the cost of the module's most common calls, each beside the cost of
the cheapest C extension call of the same shape (bench/baseline.cpp), and the
same cell writes and reads with openpyxl in memory.

Run with the package tree and the benchmark's build folder on the path:
    PYTHONPATH=build/<tag>/tree:build/<tag>/bench python3 bench/bench_calls.py [operations]
"""
import sys
import time

import _velto_baseline
import zorvex.velto as velto

try:
    import velto_standin
except ImportError:  # the control helper lives in platform/control
    import os

    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "platform", "control"))
    import velto_standin


def per_call(run, count):
    """Nanoseconds per call of the best of three runs of ``count`` calls."""
    best = None
    for _ in range(3):
        start = time.perf_counter_ns()
        run(count)
        elapsed = time.perf_counter_ns() - start
        best = elapsed if best is None else min(best, elapsed)
    return best / count


def loop(call):
    def run(count):
        for _ in range(count):
            call()

    return run


def iterate(collection):
    def run(count):
        for _ in range(count // 10000):
            for _ in collection:
                pass

    return run


def openpyxl_rows(count):
    try:
        import openpyxl
    except ImportError:
        return None
    sheet = openpyxl.Workbook().active
    cell = sheet.cell(row=2, column=3)

    def write(n):
        for i in range(n):
            cell.value = i

    def read(n):
        for _ in range(n):
            cell.value

    def get(n):
        for _ in range(n):
            sheet.cell(row=2, column=3)

    return {"get": per_call(get, count), "write": per_call(write, count), "read": per_call(read, count)}


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    velto_standin.set_call_log(False)
    grid = velto.Workbook().worksheets.get(0).vevad
    cell = grid.get(1, 2)
    base = _velto_baseline.Grid()
    items = velto_standin.wrap_collection("list", list(range(10000)))
    rows = [
        ("vevad.get(r, c)", loop(lambda: grid.get(1, 2)), loop(lambda: base.get(1, 2)), "get"),
        ("cell.put_value(int)", loop(lambda: cell.put_value(7)), loop(lambda: base.put_value(7)), "write"),
        ("cell.int_value", loop(lambda: cell.int_value), loop(lambda: base.int_value), "read"),
        ("iterate 10,000 elements", iterate(items), iterate(base), None),
    ]
    other = openpyxl_rows(count)
    print("%-26s %12s %12s %8s %14s %8s" % ("operation", "ns/op", "C baseline", "x base", "openpyxl ns/op", "x ours"))
    for name, ours, baseline, key in rows:
        mine = per_call(ours, count)
        floor = per_call(baseline, count)
        theirs = other.get(key) if other and key else None
        print("%-26s %12.1f %12.1f %8.2f %14s %8s" % (
            name, mine, floor, mine / floor,
            "-" if theirs is None else "%.1f" % theirs,
            "-" if theirs is None else "%.2f" % (theirs / mine)))
    print("(%d operations each; 'x ours' is how many times faster than openpyxl the module is)" % count)


if __name__ == "__main__":
    main()
