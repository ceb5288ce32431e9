"""Resident size over long runs of the roads that once kept memory.

Each road runs in a fresh interpreter, with the stand-in's call log off (as
it starts): a warm-up of rounds first, then the timed rounds; the resident
size is read at the start, after the warm-up and at the end, and the growth
after the warm-up is given per 1,000 rounds. The first road, a bare
workbook made and dropped, is the baseline the others stand beside.

1. The pivot road: a new workbook with a source range (filled cell by
   cell, or loaded from a CSV) and a pivot table over it, dropped.
2. The removal road: in one live workbook, one element of a kind added
   and removed again, one row per kind.
3. The sheet-list road: a new workbook, the length of each of a sheet's
   lists, dropped.

Run with the package tree on the path:

    PYTHONPATH=build/<tag>/tree python3 bench/memory.py [--rounds N] [--warm-up N] [--road NAME]
"""
import argparse
import gc
import io
import os
import subprocess
import sys

BENCH = os.path.dirname(os.path.abspath(__file__))
CONTROL = os.path.join(BENCH, "..", "platform", "control")
sys.path.insert(0, BENCH)
from resident import resident_mib  # noqa: E402

SOURCE = [["Region", "Item", "Sales"], ["East", "Pen", 3], ["West", "Pen", 4], ["East", "Ink", 5]]
CSV = b"Region,Item,Sales\r\nEast,Pen,3\r\nWest,Pen,4\r\nEast,Ink,5\r\n"


# ---- the roads: each is made once with the module and gives the step of one round ----------
def filled_sheet(velto):
    sheet = velto.Workbook().worksheets[0]
    for r, row in enumerate(SOURCE):
        for c, value in enumerate(row):
            sheet.vevad.get(r, c).put_value(value)
    return sheet


def pivot_over(sheet, pivot):
    sheet.pivot_tables.add("A1:C4", "E3", "T")
    table = sheet.pivot_tables[0]
    table.add_field_to_area(pivot.PivotFieldType.ROW, "Region")
    table.add_field_to_area(pivot.PivotFieldType.DATA, "Sales")


def pivot_filled(velto, pivot):
    return lambda: pivot_over(filled_sheet(velto), pivot)


def pivot_loaded(velto, pivot):
    return lambda: pivot_over(velto.Workbook(io.BytesIO(CSV), velto.TxtLoadOptions()).worksheets[0], pivot)


def removal(add_and_remove):
    def road(velto, pivot):
        sheet = filled_sheet(velto)
        return lambda: add_and_remove(velto, pivot, sheet)
    return road


def chart(velto, pivot, sheet):
    sheet.charts.add(velto.charts.ChartType.COLUMN, 2, 1, 12, 6)
    del sheet.charts[0]


def shape(velto, pivot, sheet):
    sheet.shapes.delete_shape(sheet.shapes.add_rectangle(1, 0, 1, 0, 100, 100))


def comment(velto, pivot, sheet):
    sheet.comments.add("C3")
    sheet.comments.remove_at("C3")


def hyperlink(velto, pivot, sheet):
    sheet.hyperlinks.add("A1", 1, 1, "https://example.org")
    del sheet.hyperlinks[0]


def name(velto, pivot, sheet):
    names = sheet.workbook.worksheets.names
    names.add("Kept")
    names.remove_a_name("Kept")


def validation(velto, pivot, sheet):
    sheet.validations.add()
    del sheet.validations[0]


def conditional_format(velto, pivot, sheet):
    sheet.conditional_formattings.add()
    del sheet.conditional_formattings[0]


def worksheet(velto, pivot, sheet):
    sheets = sheet.workbook.worksheets
    sheets.add("Extra")
    sheets.remove_by_name("Extra")


def pivot_table(velto, pivot, sheet):
    pivot_over(sheet, pivot)
    sheet.pivot_tables.remove_at(0, False)


def sheet_lists(velto, pivot):
    def step():
        sheet = velto.Workbook().worksheets[0]
        return (len(sheet.comments), len(sheet.hyperlinks), len(sheet.validations), len(sheet.shapes),
                len(sheet.charts))
    return step


ROADS = [
    ("bare workbook, dropped (baseline)", lambda velto, pivot: lambda: velto.Workbook().worksheets[0]),
    ("pivot: filled range + table, dropped", pivot_filled),
    ("pivot: loaded CSV + table, dropped", pivot_loaded),
    ("removal: chart", removal(chart)),
    ("removal: shape", removal(shape)),
    ("removal: comment", removal(comment)),
    ("removal: hyperlink", removal(hyperlink)),
    ("removal: defined name", removal(name)),
    ("removal: validation", removal(validation)),
    ("removal: conditional format", removal(conditional_format)),
    ("removal: sheet", removal(worksheet)),
    ("removal: pivot table", removal(pivot_table)),
    ("sheet lists: len() of five, dropped", sheet_lists),
]


def child(road, rounds, warm_up):
    """Runs one road in this interpreter and prints its figures."""
    start = resident_mib()
    import zorvex.velto as velto
    import zorvex.velto.pivot as pivot

    step = dict(ROADS)[road](velto, pivot)
    for _ in range(warm_up):
        step()
    gc.collect()
    warm = resident_mib()
    for _ in range(rounds):
        step()
    gc.collect()
    end = resident_mib()
    left = "-"
    try:
        sys.path.insert(0, CONTROL)
        import velto_standin

        left = "%d/%d/%d" % (velto_standin.live_handles(), velto_standin.stored_values(),
                             velto_standin.tied_identities())
    except (ImportError, AttributeError):
        pass
    print(start, warm, end, left)


def measure(road, rounds, warm_up):
    env = {k: v for k, v in os.environ.items() if k != "ZVX_STANDIN_CALL_LOG"}  # the defaults are measured
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--child", road, "--rounds", str(rounds),
                          "--warm-up", str(warm_up)], env=env, check=True, capture_output=True, text=True).stdout
    start, warm, end, left = out.split()
    return float(start), float(warm), float(end), left


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=10_000, help="rounds measured after the warm-up (default 10,000)")
    parser.add_argument("--warm-up", type=int, default=None, help="rounds before the measure (default a tenth)")
    parser.add_argument("--road", action="append", help="only the roads whose name starts so (repeatable)")
    parser.add_argument("--child", help=argparse.SUPPRESS)
    args = parser.parse_args(argv)
    warm_up = args.warm_up if args.warm_up is not None else max(1, args.rounds // 10)
    if args.child:
        child(args.child, args.rounds, warm_up)
        return
    roads = [name for name, _ in ROADS if not args.road or any(name.startswith(r) for r in args.road)]
    print("%s rounds after %s of warm-up, resident size in MiB; left: the stand-in's live handles/stored "
          "values/tied identities at the end" % (format(args.rounds, ","), format(warm_up, ",")))
    header = "  %-38s %8s %8s %8s %11s %12s %16s"
    print(header % ("road", "start", "warm", "end", "per 1,000", "over base", "left"))
    baseline = None
    for road in roads:
        start, warm, end, left = measure(road, args.rounds, warm_up)
        growth = (end - warm) * 1000 / max(1, args.rounds)
        if baseline is None and road == ROADS[0][0]:
            baseline = growth
        beside = "-" if baseline is None or road == ROADS[0][0] else "%+.2f" % (growth - baseline)
        print(header % (road, "%.1f" % start, "%.1f" % warm, "%.1f" % end, "%+.2f" % growth, beside, left))


if __name__ == "__main__":
    main()
