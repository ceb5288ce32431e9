"""The common calls stay within the instructions bench/instruction_bounds.tab
allows them, counted by callgrind on Debian's python3 tree (bench/instructions.py).
A count, unlike a time, does not move with the machine's load."""
import concurrent.futures
import os
import shutil
import subprocess
import sys

import pytest

from support.processes import ROOT, TREE


def skip_uncounted_trees():
    if os.path.basename(os.path.dirname(TREE)) != "debian-3.11":
        pytest.skip("the bounds are counted on Debian's python3 tree (debian-3.11)")
    if not shutil.which("valgrind"):
        pytest.skip("valgrind is not installed: scripts/common.sh's ensure_packages installs it")


def bench_module(name):
    """A module of bench/, such as instructions.py, the counter the bounds are read with."""
    sys.path.insert(0, os.path.join(ROOT, "bench"))
    try:
        return __import__(name)
    finally:
        sys.path.pop(0)


def bench_instructions():
    return bench_module("instructions")


def test_the_common_calls_stay_within_their_instruction_bounds():
    skip_uncounted_trees()
    done = subprocess.run([sys.executable, os.path.join(ROOT, "bench", "instructions.py"), "--tree", TREE, "--check"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=300)
    assert done.returncode == 0, done.stdout


# The same cells on both sheets, a thousand tables over them on one: the
# tables guard their header rows, and a write in a row none of them holds
# answers before any lookup of its place among them (bench/instructions.py's
# TABLED).
MOST_ABOVE = 1.10


def test_a_write_away_from_a_thousand_tables_costs_what_one_on_a_sheet_without_them_does():
    skip_uncounted_trees()
    instructions = bench_instructions()
    calls = ["c.put_value(7)"]
    setups = [instructions.SETUP + "TABLES = %s\n" % tables + instructions.TABLED for tables in (False, True)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        plain, tabled = pool.map(lambda setup: instructions.measure([TREE], calls, 2000, 12000, sys.executable, setup)[TREE][calls[0]], setups)
    assert tabled <= MOST_ABOVE * plain, "%.0f instructions a write beside a thousand tables, %.0f without them" % (tabled, plain)


# A header row imported over a table as wide: its work is the row's texts,
# which the table checks and takes as its columns' names. Its time moves
# with the memory it walks, which a loaded machine's caches hold less of,
# so its growth is counted in instructions: one import, once the entry
# point is bound, at two widths four times apart.
WIDE_ROW = ("velto.Workbook().worksheets[0].vevad.import_array(['bound'], 0, 0, False)\n"
            "texts = ['Title %d' % i for i in range(WIDTH)]\n"
            "s = velto.Workbook().worksheets[0]\n"
            "s.list_objects.add(0, 0, 1, WIDTH - 1, True)\n")
MOST_GROWTH = 5.0  # for four times the columns


def test_a_wide_header_row_imported_grows_with_its_columns_not_their_square():
    skip_uncounted_trees()
    instructions = bench_instructions()

    def imported(width):
        setup = instructions.SETUP + "WIDTH = %d\n" % width + WIDE_ROW
        # the start-up's part, then the import once, then again, then the rest
        return instructions.parts(TREE, ["s.vevad.import_array(texts, 0, 0, False)"], 1, 1, sys.executable, setup)[1]

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        narrow, wide = pool.map(imported, (1000, 4000))
    assert wide <= MOST_GROWTH * narrow, "%d instructions for 4,000 columns, %d for 1,000" % (wide, narrow)


# A small block edit beside a full sheet costs what it touches: counted
# beside an empty sheet and beside 20,000 cells (200 rows of 100 numbers),
# each edit away from the data, and so does asking whether a cell there
# may be deleted. Rows inserted at the last row of data and
# deleted again shift that row's 100 cells, beside one row of data or
# beside the 200 rows above it.
BLOCK_EDITS = """
def rows_of_data(grid, rows):
    if rows:
        grid.create_range(0, 0, rows, 100).value = [[r * 100 + k for k in range(100)] for r in range(rows)]
    return grid
def cell(row, column):
    return velto.CellArea.create_cell_area(row, column, row, column)
rows_of_data(g, ROWS)
g.get(30000, 0).put_value("source")
source = g.create_range(30000, 0, 1, 1)
target = g.create_range(30002, 0, 1, 1)
h = rows_of_data(velto.Workbook().worksheets[0].vevad, ROWS + 1)
import_data = velto.utility.JsonUtility.import_data
"""
SMALL_EDITS = {
    "a cell copied": "target.copy(source)",
    "a cell's contents copied": "target.copy_data(source)",
    "a row copied": "g.copy_row(g, 30000, 30001)",
    "a cell imported": "import_data('[[1]]', g, 30003, 0, None)",
    "a cell moved there and back": "g.move_range(cell(30000, 0), 30000, 1); g.move_range(cell(30000, 1), 30000, 0)",
    "a row inserted below the data": "g.insert_rows(40000, 1)",
    "a cell inserted below the data": "g.insert_range(cell(40000, 0), velto.ShiftType.DOWN)",
    "a row inserted at the last row of data and deleted": "h.insert_rows(ROWS, 1); h.delete_rows(ROWS, 1)",
    "a cell's deletion below the data asked about": "g.is_deleting_range_enabled(40000, 0, 1, 1)",
}
MOST_BESIDE = 2.0  # beside the full sheet, for the same edit beside an empty one


def test_a_small_block_edit_beside_a_full_sheet_costs_what_it_touches():
    skip_uncounted_trees()
    instructions = bench_instructions()
    calls = list(SMALL_EDITS.values())

    def counted(rows):
        setup = instructions.SETUP + "ROWS = %d\n" % rows + BLOCK_EDITS
        return instructions.measure([TREE], calls, 5, 25, sys.executable, setup)[TREE]

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        empty, full = pool.map(counted, (0, 200))
    costly = ["%s: %.0f instructions beside 20,000 cells, %.0f beside none" % (name, full[call], empty[call])
              for name, call in SMALL_EDITS.items() if full[call] > MOST_BESIDE * empty[call]]
    assert not costly, costly


# Named styles at two counts four times apart, in a workbook of their own:
# each made, named, found by its name in another case, and then refused a
# name another of them has. A name is found through the workbook's index,
# so each step costs the same however many styles stand before it.
NAMED_STYLES = """
def name_all(book, count):
    for k in range(count):
        style = book.create_style()
        style.name = "Style %d" % k
        book.get_named_style("STYLE %d" % k)
        try:
            style.name = "style 0"
        except RuntimeError:
            pass
name_all(velto.Workbook(), 2)  # every entry point bound, the refusal's road taken once
"""


def test_naming_four_times_the_styles_costs_four_times_not_sixteen():
    skip_uncounted_trees()
    instructions = bench_instructions()

    def named(count):
        setup = instructions.SETUP + NAMED_STYLES
        return instructions.parts(TREE, ["name_all(velto.Workbook(), %d)" % count], 1, 1, sys.executable, setup)[1]

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        few, many = pool.map(named, (200, 800))
    assert many <= MOST_GROWTH * few, "%d instructions for 800 named styles, %d for 200" % (many, few)


# Elements taken out of a sheet's list while the script keeps them: each
# one taken out finds the handles of what it held by their identity, and a
# table gives up its guard by its owner, so four times the elements cost
# four times as much. A list of three walked by every road first binds the
# entry points; each road then empties its list once (a second run finds it
# empty).
TAKEN_OUT_LISTS = {
    "tables": ("list_objects", "lst.add(2 * (k // 50), 2 * (k % 50), 2 * (k // 50), 2 * (k % 50), False)"),
    "notes": ("comments", "lst.add(k // 100, k % 100)"),
}
TAKEN_OUT_SETUP = """
def filled(count):
    lst = velto.Workbook().worksheets[0].%s
    for k in range(count):
        %s
    return lst
W = filled(3)
W.pop(); del W[0]; W.remove(W[0])
L = filled(COUNT)
"""
TAKING_OUT = {
    "popped": "held = [L.pop() for _ in range(len(L))]",
    "deleted from the front": "held = [(L[0], L.__delitem__(0))[0] for _ in range(len(L))]",
    "removed after reading the first": "held = [(x, L.remove(x))[0] for x in (L[0] for _ in range(len(L)))]",
}


@pytest.mark.parametrize("road", list(TAKING_OUT), ids=list(TAKING_OUT))
@pytest.mark.parametrize("kind", list(TAKEN_OUT_LISTS), ids=list(TAKEN_OUT_LISTS))
def test_elements_taken_out_and_held_cost_what_they_hold(kind, road):
    skip_uncounted_trees()
    instructions = bench_instructions()

    def taken_out(count):
        setup = instructions.SETUP + "COUNT = %d\n" % count + TAKEN_OUT_SETUP % TAKEN_OUT_LISTS[kind]
        return instructions.parts(TREE, [TAKING_OUT[road]], 1, 1, sys.executable, setup)[1]

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        few, many = pool.map(taken_out, (400, 1600))
    assert many <= MOST_GROWTH * few, "%.1f times the instructions for 1,600 %s %s as for 400" % (many / few, kind, road)


# A cell shown through a format code of a run of commas, at two lengths
# four times apart, the longer one at the 255 characters a code holds: the
# run is laid out in one walk, so its text costs the code's length, not
# its square, at every cell it shows.
COMMA_RUN = """
style = wb.create_style()
style.custom = "0" + "," * (LENGTH - 1)
c.put_value(1234.5)
c.set_style(style)
"""


def test_a_run_of_commas_in_a_format_code_costs_its_length_not_its_square():
    skip_uncounted_trees()
    instructions = bench_instructions()

    def shown(length):
        setup = instructions.SETUP + "LENGTH = %d\n" % length + COMMA_RUN
        return instructions.measure([TREE], ["c.string_value"], 5, 25, sys.executable, setup)[TREE]["c.string_value"]

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        short, longest = pool.map(shown, (64, 255))
    assert longest <= MOST_GROWTH * short, "%.0f instructions through 255 characters, %.0f through 64" % (longest, short)


# A replace refused for its new text's length: "b" * UNITS whose every "b"
# becomes the whole text (a pattern's `$_`) or as many units again (a plain
# key), so that the refused text would hold UNITS * UNITS. Its new text is
# measured while it is built and kept only up to the cell's limit, so four
# times the units cost about four times the instructions, not sixteen. A
# small workbook's refusal binds the entry point first.
REFUSED_REPLACES = {  # (the options, the replacement of "b" over `units` of them)
    "a pattern's whole input": ("PATTERN", "'$_'"),
    "a plain key": ("None", "'b' * units"),
}
REFUSED_REPLACE = """
PATTERN = velto.ReplaceOptions()
PATTERN.regex_key = True
PATTERN.case_sensitive = True
OPTIONS = %s
new_of = lambda units: %s
def refused(book, units):
    try:
        book.replace("b", new_of(units), OPTIONS)
    except RuntimeError as error:
        assert "holds at most 32767 characters" in str(error), error
    else:
        raise AssertionError("a replace past the limit was taken")
small = velto.Workbook()
small.worksheets[0].vevad.get(0, 0).put_value("b" * 200)
refused(small, 200)
g.get(0, 0).put_value("b" * UNITS)
"""


def counted_once_at_each(statement, setup_of, sizes):
    """The instructions of one run of `statement` after SETUP and
    setup_of(size), at each size, the runs side by side."""
    instructions = bench_instructions()

    def counted(size):
        return instructions.parts(TREE, [statement], 1, 1, sys.executable, instructions.SETUP + setup_of(size))[1]

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(sizes)) as pool:
        return list(pool.map(counted, sizes))


@pytest.mark.parametrize("options, new", list(REFUSED_REPLACES.values()), ids=list(REFUSED_REPLACES))
def test_a_replace_refused_for_its_length_costs_its_cap_not_the_text_it_would_build(options, new):
    skip_uncounted_trees()
    few, many = counted_once_at_each("refused(wb, UNITS)",
                                     lambda units: "UNITS = %d\n" % units + REFUSED_REPLACE % (options, new), (1500, 6000))
    assert many <= MOST_GROWTH * few, "%.1f times the instructions for 6,000 units as for 1,500" % (many / few)


# An equation four times as deep, built one node under the last or one node
# over the chain so far, and let go of with its workbook: each node attached
# is checked against holding an ancestor of its own, which must cost its own
# few steps, not a walk over every level above it.
EQUATION_CHAINS = """
from zorvex.velto.drawing import equations as eq
T = eq.EquationNodeType
def paragraph():
    return velto.Workbook().worksheets[0].shapes.add_equation(0, 0, 0, 0, 9, 9).get_equation_paragraph()
def top_down(depth):
    node = paragraph()
    for _ in range(depth):
        node = node.add_child(T.RADICAL)
def bottom_up(depth):
    node = eq.EquationNode.create_node(T.RADICAL, None, None)
    for _ in range(depth):
        above = eq.EquationNode.create_node(T.RADICAL, None, None)
        above.add_child(node)
        node = above
    paragraph().add_child(node)
top_down(3), bottom_up(3)  # every entry point bound
"""


@pytest.mark.parametrize("build", ["top_down", "bottom_up"])
def test_an_equation_four_times_as_deep_costs_four_times_to_build(build):
    skip_uncounted_trees()
    instructions = bench_instructions()

    def built(depth):
        setup = instructions.SETUP + EQUATION_CHAINS
        return instructions.parts(TREE, ["%s(%d)" % (build, depth)], 1, 1, sys.executable, setup)[1]

    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        shallow, deep = pool.map(built, (2000, 8000))
    assert deep <= MOST_GROWTH * shallow, "%d instructions for 8,000 levels, %d for 2,000" % (deep, shallow)


# A pattern of named groups, each referred to by name in the pattern
# (\k<name>) and in the replacement (${name}), at two counts four times
# apart, the larger as many as a pattern within the length limit holds:
# each name is found among the others as a lookup, so the replace costs
# its names, not their square.
NAMED_GROUPS = """
names = [chr(97 + i // 26) + chr(97 + i % 26) for i in range(GROUPS)]
NAMED = "".join("(?<%s>a)" % name for name in names) + "".join(r"\\k<%s>" % name for name in names) + "|y"
NEW = "".join("${%s}" % name for name in names)
OPTIONS = velto.ReplaceOptions()
OPTIONS.regex_key = True
OPTIONS.case_sensitive = True
velto.Workbook().replace("(?<g>a)|y", "${g}", OPTIONS)  # every entry point bound
c.put_value("y")
"""


def test_a_pattern_of_named_groups_costs_its_names_not_their_square():
    skip_uncounted_trees()
    few, many = counted_once_at_each("wb.replace(NAMED, NEW, OPTIONS)",
                                     lambda groups: "GROUPS = %d\n" % groups + NAMED_GROUPS, (128, 512))
    assert many <= MOST_GROWTH * few, "%.1f times the instructions for 512 named groups as for 128" % (many / few)


# A pattern past the length limit, 128 times as long as the limit: refused
# once its first units pass the limit, it costs the call's own copy of the
# key, less than the same key taken plainly, which is folded and turned
# into units (a refusal that read the pattern would cost many times that).
# The plain key is read whole only where a cell may hold as much, with the
# check of a cell's length off.
HUGE_KEY = """
wb.settings.check_excel_restriction = False
PATTERN = velto.ReplaceOptions()
PATTERN.regex_key = True
def replaced(options):
    try:
        wb.replace(KEY, "X", options)
    except RuntimeError as error:
        assert "at most 8192 characters" in str(error), error
KEY = "b" * 9000
replaced(PATTERN), replaced(None)  # every entry point bound, each road taken once
KEY = "b" * (128 * 8192)
OPTIONS = %s
"""


def test_a_pattern_past_the_length_limit_costs_less_than_the_same_key_taken_plainly():
    skip_uncounted_trees()
    refused, plain = counted_once_at_each("replaced(OPTIONS)", lambda options: HUGE_KEY % options, ("PATTERN", "None"))
    assert refused <= plain, "%d instructions to refuse the pattern, %d to take the key plainly" % (refused, plain)


# The ordinary patterns of bench/pattern_budget.py, each replaced over its
# sixty cells of prose and sixty of data with a search's budget of steps
# and without it (the same reader and matcher with no step callouts), all
# in one run: the budget counts only where the matcher's work can repeat,
# so it costs each at most a quarter over the same replace without it,
# where a callout before every item had cost up to six times as much, a
# step after every repeat that starts an attempt up to 1.9 times, and the
# capture of a group that opens the pattern, which kept the matcher from
# passing over what its repeat had scanned, up to 2 times.
def test_the_budget_of_steps_costs_ordinary_patterns_at_most_a_quarter_more():
    skip_uncounted_trees()
    budget = bench_module("pattern_budget")
    assert len(budget.PATTERNS) >= 40
    figures, _ = budget.measure(TREE, budget.PATTERNS, 1, 3, sys.executable)
    costly = ["%s: %.0f instructions with the budget, %.0f without it" % (pattern, counted, uncounted)
              for pattern, (counted, uncounted) in figures.items() if counted > budget.MOST_OVER * uncounted]
    assert not costly, costly


# Each pattern's replace by "$0" over the same cells, as a multiple of a
# plain replace of them, against the same multiple on the module built
# before the budget (bench/replacement_cost.py's BASELINES): a match's
# replacement costs the units it appends and a step a part, where reading
# it again at each match had cost `\w+` 1.29 times its baseline.
def test_a_replacement_costs_ordinary_patterns_what_it_cost_before_the_budget():
    skip_uncounted_trees()
    cost = bench_module("replacement_cost")
    assert len(cost.PATTERNS) >= 40
    multiples, _ = cost.measure(TREE, cost.PATTERNS, 1, 2, sys.executable)
    costly = ["%s: %.2f times a plain replace, %.2f before the budget" % (pattern, multiple, cost.BASELINES[pattern])
              for pattern, multiple in multiples.items() if multiple > cost.MOST_OVER * cost.BASELINES[pattern]]
    assert not costly, costly


# The first pattern of each kind in a fresh process, beside the next one of
# the same kind (bench/first_pattern.py): what every pattern shares (the
# case classes, the units of \s and \d and of a name, the pairs of partners
# the matcher does not fold) is made at build time, so that the first pays
# for its own reading and search alone, where the first read without regard
# to case had made the case classes on its own clock, 57 million
# instructions; and a process that only imports the module, makes a
# workbook and replaces a plain text costs what it did before.
def test_the_first_pattern_of_each_kind_costs_what_the_next_one_does():
    skip_uncounted_trees()
    first = bench_module("first_pattern")
    figures, start = first.measure(TREE, first.KINDS, sys.executable)
    costly = ["%s: %d instructions the first time, %d the next" % (pattern, first_one, next_one)
              for pattern, (first_one, next_one) in figures.items() if first_one - next_one > first.MOST_OVER_NEXT]
    assert not costly, costly
    assert start <= first.MOST_START, "%d instructions to import, make a workbook and replace a plain text" % start
