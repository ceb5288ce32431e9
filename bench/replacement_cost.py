"""What a replacement costs at each match, counted by callgrind: each
pattern's replace by "$0" over the cells of bench/pattern_budget.py, as a
multiple of a plain replace of the same cells in the same interpreter,
beside the same multiple on the module built at e958e03, before a search
had a budget of steps and a replacement was read again at each match
(BASELINES, measured once there with this bench).

    python3 bench/replacement_cost.py --tree build/debian-3.11/tree [--check]

The tree may be any built tree of the module, an older one too: the bench
asks nothing of it but replaces. --check exits 1 when a pattern's multiple
is more than MOST_OVER times its baseline.
"""
import sys

import pattern_budget
from pattern_budget import instructions

MOST_OVER = 1.25  # a pattern's multiple at the most, as a multiple of its baseline
# Whole words, padding and numbers, then pattern_budget.py's ordinary
# patterns: each one's replace by "$0" as a multiple of a plain replace of
# "the" over the same cells, on the module built at e958e03 (4 replaces less
# 1). A pattern measured is one measured there.
BASELINES = {r"\w+": 2.452, r"^\s+|\s+$": 1.126, r"[0-9]+": 0.826, r"\b(\w+) \1\b": 2.419, r"(\w+)@(\w+)\.com": 0.892,
             r"(\d+):(\d+)": 0.708, r"(?<=\s)\w{5}(?=\s)": 1.895, r"\d{3}-\d{4}": 0.614, r"\bthe\b": 1.162}
PATTERNS = list(BASELINES)
PLAIN = 'wb.replace("the", "the", PLAIN)'
# The cells of pattern_budget.py, and its options PATTERN and PLAIN, each
# cell's text written LONGER times over: a replacement's cost is paid at
# each match, a cell's at each cell.
LONGER = 30
SETUP = instructions.SETUP + pattern_budget.PROSE % (pattern_budget.CONTROL, pattern_budget.CELLS) + """
for k in range(%d):
    g.get(k, 0).put_value(" ".join([g.get(k, 0).value] * %d))
""" % (pattern_budget.CELLS, LONGER)


def statement(pattern):
    return 'wb.replace(%r, "$0", PATTERN)' % pattern


def measure(tree, patterns=PATTERNS, few=1, many=4, python=sys.executable):
    """{pattern: its replace by "$0" as a multiple of the plain replace},
    and the plain replace's instructions."""
    calls = [PLAIN] + [statement(p) for p in patterns]
    counted = instructions.measure([tree], calls, few, many, python, SETUP)[tree]
    return {p: counted[statement(p)] / counted[PLAIN] for p in patterns}, counted[PLAIN]


def main(argv=None):
    args = instructions.replace_options(__doc__, "a pattern's multiple is past MOST_OVER times its baseline", argv)
    multiples, plain = measure(args.tree, PATTERNS, args.few, args.many, args.python)
    print("A replace by \"$0\" over the cells of bench/pattern_budget.py, as a multiple of a plain replace of 'the' "
          "(%.0f instructions; callgrind, %d replaces less %d)" % (plain, args.many, args.few))
    print("  goal: each within %.2fx its multiple at e958e03" % MOST_OVER)
    header = "  %-24s %9s %9s %9s  %s"
    print(header % ("pattern", "x plain", "e958e03", "x then", "verdict"))
    past = []
    for pattern, multiple in multiples.items():
        baseline = BASELINES.get(pattern)
        ratio = multiple / baseline if baseline else float("nan")
        met = baseline is not None and ratio <= MOST_OVER
        if not met:
            past.append(pattern)
        print(header % (pattern, "%.2f" % multiple, "%.2f" % baseline if baseline else "-", "%.2f" % ratio,
                        "goal %s" % ("met" if met else "missed")))
    return instructions.verdict(args.check, past, "past %.2fx its baseline" % MOST_OVER)


if __name__ == "__main__":
    sys.exit(main())
