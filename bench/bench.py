"""Where the module stands, side by side in one run.

1. The common calls, each beside a hand-written C-API function of the same
   signature doing the same allocation (bench/baseline.cpp), the same call
   bound with pybind11 (bench/pybind11_module.cpp, when it was built), and a
   wrapper whose stand-in entry point does nothing.
2. The openpyxl user's task: cells of ints, floats and short strings written
   one by one into a fresh sheet and over a filled one, then read back; and
   the bulk forms of the same (Range.value and import_object_array against
   openpyxl's append and iter_rows(values_only=True), and the writes against
   the C-API baseline's bulk write).
3. A JSON import of the task's values (JsonUtility.import_data over the text
   json.dumps writes of its rows), beside import_object_array of the same
   rows, over 100,000 cells (--json-cells).

Every figure is printed with its ratio against its goal. Run with the package
tree and the build's bench folder on the path:

    PYTHONPATH=build/<tag>/tree:build/<tag>/bench python3 bench/bench.py [--cells N] [--calls N] [--json-cells N]
"""
import argparse
import datetime
import gc
import json
import time

import _velto_baseline as baseline
import zorvex.velto as velto

try:
    import _velto_pybind11 as pybind
except ImportError:
    pybind = None

try:
    import openpyxl
except ImportError:
    openpyxl = None

COLUMNS = 20  # the task's sheets are this wide; the cell count sets the rows
MOMENT = datetime.datetime(2024, 3, 5, 6, 7, 8)


def per_call(run, count, repeat=3):
    """Nanoseconds per call, the best of `repeat` runs of `count` calls."""
    best = None
    for _ in range(repeat):
        start = time.perf_counter_ns()
        run(count)
        elapsed = time.perf_counter_ns() - start
        best = elapsed if best is None else min(best, elapsed)
    return best / count


def seconds(run):
    gc.collect()
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


# ---- the common calls -----------------------------------------------------------------

# Each common call as the statement a user writes, on a grid g, a cell c, a
# row r (in the baseline and pybind11 modules the row is a cell: both have a
# height) and a value v; with its goal against the C-API function, if any.
# put_value is timed with every value type the stand-in's cells hold, at the
# overload each lands on.
CALLS = [
    ("no-op entry point: g.hide_row(1)", "g.hide_row(1)", None, 1.5),
    ("property get: c.row", "c.row", None, None),
    ("property set: r.height = 20.0", "r.height = 20.0", None, None),
    ("put_value, bool: c.put_value(True) (1st of 8)", "c.put_value(v)", True, 2),
    ("method, one int: c.put_value(7) (2nd of 8)", "c.put_value(v)", 7, 2),
    ("int getter: c.int_value (of the 7 just put)", "c.int_value", None, 2),
    ("put_value, float: c.put_value(2.5) (3rd of 8)", "c.put_value(v)", 2.5, 2),
    ("put_value, str: c.put_value('text') (6th of 8)", "c.put_value(v)", "text", 2),
    ("put_value, None: c.put_value(None) (6th of 8)", "c.put_value(v)", None, 2),
    ("overload late: c.put_value(datetime) (7th of 8)", "c.put_value(v)", MOMENT, 2),
    ("put_value, date: c.put_value(date) (7th of 8)", "c.put_value(v)", MOMENT.date(), 2),
    ("put_value, time: c.put_value(time) (7th of 8)", "c.put_value(v)", MOMENT.time(), 2),
    ("overload at its last: g.get('C2') (2nd of 2)", "g.get('C2')", None, None),
    ("new wrapper: g.get(1, 2)", "g.get(1, 2)", None, 1.5),
]
# The stand-in's cells refuse these (InvalidCastException), so put_value
# cannot be timed with them; the overload shortcut takes them to the 8th.
UNTIMED = "timedelta, Decimal, UUID"


def timed_loop(statement, g, c, r, v):
    """A function running `statement` n times with nothing else in the loop."""
    scope = {}
    exec("def run(n, g, c, r, v):\n    for _ in range(n):\n        %s\n" % statement, scope)
    run = scope["run"]
    return lambda n: run(n, g, c, r, v)


def call_loops():
    """For each call: its loop over the module, the C-API baseline and
    pybind11 (None where it is not built)."""
    grid = velto.Workbook().worksheets.get(0).vevad
    objects = [(grid, grid.get(1, 2), grid.get_row(1))]
    base_grid = baseline.Grid()
    objects.append((base_grid, base_grid.get(1, 2), base_grid.get(1, 2)))
    if pybind:
        pyb_grid = pybind.Grid()
        objects.append((pyb_grid, pyb_grid.get(1, 2), pyb_grid.get(1, 2)))
    for name, statement, value, goal in CALLS:
        loops = [timed_loop(statement, *o, value) for o in objects]
        yield name, loops + [None] * (3 - len(loops)), goal


def empty_step(count):
    """Nanoseconds of one step of a loop that calls nothing: the loop's own
    share of every timed call, which is part of neither call it compares."""
    return per_call(timed_loop("pass", None, None, None, None), count)


def print_calls(count):
    step = empty_step(count)
    print("Common calls, ns per call (best of 3 runs of %d calls), less %.1f ns of an empty loop step" % (count, step))
    print("  goals: within 1.5x the C-API function on the no-op entry point and a new wrapper, within 2x on")
    print("  put_value with every value type a cell holds; never slower than pybind11")
    header = "  %-52s %9s %9s %7s %9s %7s  %s"
    print(header % ("call", "module", "C-API", "x C-API", "pybind11", "x pyb11", "verdict"))
    for name, (ours, base, pyb), goal in call_loops():
        mine, floor = per_call(ours, count) - step, per_call(base, count) - step
        theirs = per_call(pyb, count) - step if pyb else None
        verdicts = []
        if goal:
            verdicts.append("C-API goal (%gx) %s" % (goal, "met" if mine / floor <= goal else "missed"))
        if theirs:
            verdicts.append("pybind11 goal %s" % ("met" if mine <= theirs else "missed"))
        print(header % (name, "%.1f" % mine, "%.1f" % floor, "%.2f" % (mine / floor),
                        "%.1f" % theirs if theirs else "-", "%.2f" % (mine / theirs) if theirs else "-",
                        ", ".join(verdicts)))
    print("  (put_value with %s: not timed, the stand-in's cells refuse them)" % UNTIMED)
    if not pybind:
        print("  (pybind11 column empty: _velto_pybind11 was not built; install pybind11-dev and rebuild)")


# ---- the openpyxl user's task ------------------------------------------------------------

def task_values(cells):
    kinds = [lambda i: i, lambda i: i + 0.5, lambda i: "s%d" % (i % 1000)]
    return [kinds[i % 3](i) for i in range(cells)]


def rows_of(values):
    return [values[i:i + COLUMNS] for i in range(0, len(values), COLUMNS)]


def one_by_one(values):
    rows = len(values) // COLUMNS
    places = [(r, c) for r in range(rows) for c in range(COLUMNS)]
    grid = velto.Workbook().worksheets.get(0).vevad
    base = baseline.Grid()
    sheet = openpyxl.Workbook().active if openpyxl else None

    def write_ours():
        for (r, c), v in zip(places, values):
            grid.get(r, c).put_value(v)

    def write_base():
        for (r, c), v in zip(places, values):
            base.get(r, c).put_value(v)

    def write_theirs():
        for (r, c), v in zip(places, values):
            sheet.cell(row=r + 1, column=c + 1).value = v

    def read(get):
        def run():
            for r, c in places:
                get(r, c)
        return run

    reads = (read(lambda r, c: grid.get(r, c).value), read(lambda r, c: base.get(r, c).value),
             read(lambda r, c: sheet.cell(row=r + 1, column=c + 1).value))
    out = []
    for name, runs in [("write into a fresh sheet", (write_ours, write_base, write_theirs)),
                       ("write over a filled sheet", (write_ours, write_base, write_theirs)),
                       ("read back", reads)]:
        ours, base_time = seconds(runs[0]), seconds(runs[1])
        theirs = seconds(runs[2]) if sheet is not None else None
        out.append((name, ours, base_time, theirs))
    assert grid.get(rows - 1, COLUMNS - 1).value == values[rows * COLUMNS - 1]
    return out


def bulk(values):
    data = rows_of(values)
    rows = len(data)
    out = []
    grid = velto.Workbook().worksheets.get(0).vevad
    area = grid.create_range(0, 0, rows, COLUMNS)
    base = baseline.Grid()

    def write_base():
        base.put_rows(data)

    def write_range():
        area.value = data

    def write_import():
        for r, line in enumerate(data):
            grid.import_object_array(line, r, 0, False)

    read_back = []

    def read_range():
        read_back.append(area.value)

    book = openpyxl.Workbook() if openpyxl else None

    def append():
        sheet = book.active
        for line in data:
            sheet.append(line)

    def iter_rows():
        list(book.active.iter_rows(values_only=True))

    theirs_write = seconds(append) if book else None
    theirs_read = seconds(iter_rows) if book else None
    base_write = seconds(write_base)
    out.append(("write: Range.value = rows / append", seconds(write_range), base_write, theirs_write))
    out.append(("write: import_object_array per row / append", seconds(write_import), base_write, theirs_write))
    out.append(("read: Range.value / iter_rows(values_only=True)", seconds(read_range), None, theirs_read))
    assert read_back[0][-1] == list(data[-1])
    return out


def print_task(cells):
    cells -= cells % COLUMNS
    values = task_values(cells)
    print()
    print("The openpyxl user's task: %d cells (ints, floats, short strings), %d rows of %d, seconds"
          % (cells, cells // COLUMNS, COLUMNS))
    print("  one by one: vevad.get(r, c).put_value(v) and .value against ws.cell(row, column).value")
    print("  goals: within 2x the same calls at C-API speed; at least 2x faster than openpyxl")
    header = "  %-48s %9s %9s %7s %9s %8s  %s"
    print(header % ("step", "module", "C-API", "x C-API", "openpyxl", "faster x", "verdict"))
    for name, ours, base, theirs in one_by_one(values):
        verdicts = ["C-API goal %s" % ("met" if ours / base <= 2 else "missed")]
        if theirs:
            verdicts.append("openpyxl goal %s" % ("met" if theirs / ours >= 2 else "missed"))
        print(header % (name, "%.3f" % ours, "%.3f" % base, "%.2f" % (ours / base),
                        "%.3f" % theirs if theirs else "-", "%.2f" % (theirs / ours) if theirs else "-",
                        ", ".join(verdicts)))
    gc.collect()
    print("  bulk: goals at least 10x faster than openpyxl's bulk forms; writes within 2x the C-API bulk write")
    print("  (Grid.put_rows of bench/baseline.cpp: the same values into a map of cells, strings copied)")
    header = "  %-48s %9s %9s %7s %9s %8s  %s"
    print(header % ("step", "module", "C-API", "x C-API", "openpyxl", "faster x", "verdict"))
    for name, ours, base, theirs in bulk(values):
        verdicts = []
        if base:
            verdicts.append("C-API goal %s" % ("met" if ours / base <= 2 else "missed"))
        if theirs:
            verdicts.append("openpyxl goal %s" % ("met" if theirs / ours >= 10 else "missed"))
        print(header % (name, "%.3f" % ours, "%.3f" % base if base else "-", "%.2f" % (ours / base) if base else "-",
                        "%.3f" % theirs if theirs else "-", "%.2f" % (theirs / ours) if theirs else "-",
                        ", ".join(verdicts)))
    if not openpyxl:
        print("  (openpyxl columns empty: install python3-openpyxl)")


# ---- two roads over the same cells, the one within 2x of the other -------------------

def print_within_2x(titles, step, ours, base):
    header = "  %-48s %9s %9s %7s  %s"
    print(header % (("step",) + titles + ("verdict",)))
    print(header % (step, "%.3f" % ours, "%.3f" % base, "%.2f" % (ours / base),
                    "goal %s" % ("met" if ours / base <= 2 else "missed")))


# ---- a replace by pattern against a plain one -----------------------------------------

def replace_seconds(cells, key, regex):
    """The best of 3 replaces of `key` over fresh cells, each holding digits
    and the plain key once."""
    texts = ["row %d of %d" % (i, i % 977) for i in range(cells - cells % COLUMNS)]
    best = None
    for _ in range(3):
        book = velto.Workbook()
        grid = book.worksheets.get(0).vevad
        for r, line in enumerate(rows_of(texts)):
            grid.import_object_array(line, r, 0, False)
        options = velto.ReplaceOptions()
        options.regex_key = regex
        options.case_sensitive = True
        elapsed = seconds(lambda: book.replace(key, "#", options))
        best = elapsed if best is None else min(best, elapsed)
    return best


def print_replace(cells):
    cells -= cells % COLUMNS
    print()
    print("Replace over %d cells of one sheet ('row 12 of 34'), best of 3, seconds" % cells)
    print("  goal: the pattern within 2x the plain replace of the same cells")
    pattern, plain = replace_seconds(cells, r"\d+", True), replace_seconds(cells, "of", False)
    print_within_2x(("pattern", "plain", "x plain"), r"replace by pattern \d+ / plain replace 'of'", pattern, plain)


# ---- a JSON import ----------------------------------------------------------------------

def best_seconds(run, repeat=3):
    return min(seconds(run) for _ in range(repeat))


def json_import(cells):
    """Seconds of a JSON import of the rows and of import_object_array of the
    same rows, each the best of 3 into a fresh sheet; and the text's size."""
    data = rows_of(task_values(cells))
    text = json.dumps(data)

    def fresh():
        return velto.Workbook().worksheets.get(0).vevad

    def import_json():
        grid = fresh()
        velto.utility.JsonUtility.import_data(text, grid, 0, 0, None)
        assert grid.get(len(data) - 1, COLUMNS - 1).value == data[-1][-1]

    def import_rows():
        grid = fresh()
        for r, line in enumerate(data):
            grid.import_object_array(line, r, 0, False)

    return best_seconds(import_json), best_seconds(import_rows), len(text)


def print_json_import(cells):
    cells -= cells % COLUMNS
    ours, base, size = json_import(cells)
    print()
    print("A JSON import: %d cells (the task's values), a text of %d bytes, seconds, best of 3 into a fresh sheet"
          % (cells, size))
    print("  goal: within 2x import_object_array per row of the same values")
    print_within_2x(("module", "baseline", "x base"), "JsonUtility.import_data / import_object_array", ours, base)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cells", type=int, default=1_000_000, help="cells of the openpyxl task (default 1,000,000)")
    parser.add_argument("--calls", type=int, default=200_000, help="calls per run of each common call (default 200,000)")
    parser.add_argument("--replace-cells", type=int, default=100_000,
                        help="cells of the replace by pattern and the plain one (default 100,000)")
    parser.add_argument("--json-cells", type=int, default=100_000, help="cells of the JSON import (default 100,000)")
    args = parser.parse_args(argv)
    if min(args.cells, args.replace_cells, args.json_cells) < COLUMNS:
        parser.error("--cells, --replace-cells and --json-cells must be at least %d" % COLUMNS)
    print_calls(args.calls)
    print_task(args.cells)
    print_replace(args.replace_cells)
    print_json_import(args.json_cells)


if __name__ == "__main__":
    main()
