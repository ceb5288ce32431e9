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
# patterns.
FIRST = [r"\w+", r"^\s+|\s+$", r"[0-9]+"]
PATTERNS = FIRST + [p for p in pattern_budget.PATTERNS if p not in FIRST]
# Each one's replace by "$0" as a multiple of a plain replace of "the" over
# the same cells, on the module built at e958e03 (2 replaces less 1).
BASELINES = {
    r"\w+": 4.346,
    r"^\s+|\s+$": 1.828,
    r"[0-9]+": 2.382,
    r"\b(\w+) \1\b": 4.122,
    r"(\w+)@(\w+)\.com": 1.432,
    r"(\d+):(\d+)": 1.273,
    r"(?<=\s)\w{5}(?=\s)": 2.615,
    r"\d{3}-\d{4}": 1.619,
    r"\bthe\b": 1.497,
    r".*?the": 1.679,
    r"\w+(?=@)": 1.611,
    r"(\w)\1": 2.904,
    r"-?\d+(?:\.\d+)?": 2.879,
    r"\b(\w+)\s+\1\b": 4.496,
    r"\(?\d{3}\)?[-. ]?\d{3}-\d{4}": 1.641,
    r"(?:\w+\s){3}\w+": 2.247,
    r"\s+": 4.031,
    r"\d+": 2.780,
    r"[A-Z][a-z]+": 0.896,
    r'"[^"]*"': 1.088,
    r"<[^>]+>": 1.191,
    r"<(\w+)>[^<]*</\1>": 1.149,
    r"\d{4}-\d{2}-\d{2}": 1.525,
    r"(\d{1,2})/(\d{1,2})/(\d{4})": 1.536,
    r"\b[A-Z]{2,}\b": 3.502,
    r"[aeiou]": 3.786,
    r"\bw\w*": 1.347,
    r"(?i)the": 1.423,
    r"[.!?]$": 0.998,
    r"^\w+": 1.209,
    r"\w+$": 1.966,
    r",\s*": 1.739,
    r"\$\d+(?:\.\d{2})?": 1.094,
    r"[^\w\s]": 3.487,
    r"\d+%": 1.252,
    r"(\w+)=(\w+)": 1.327,
    r"\s{2,}": 1.713,
    r"\b\w{7,}\b": 3.967,
    r"(?<!\d)\d{2}(?!\d)": 2.727,
    r"#\w+": 1.098,
    r"(?i)\bfox\b": 1.225,
    r"'[^']*'": 1.093,
    r"\b(?:quick|lazy|weekly)\b": 1.469,
    r"[a-z]+ing\b": 1.001,
    r"\d+(?:,\d{3})+": 1.380,
    r"(\w+)\s*:\s*(\w+)": 1.808,
    r"^.*$": 1.650,
    r"(?m)^\d": 1.344,
    r"(.*?)the": 1.709,
    r"(\w+)(?=\s+\1)": 5.123,
    r"(.+?)\s": 3.990,
    r"(\w+)\s+(?=\w+@)": 2.249,
    r"\b\w+?ing\b": 3.423,
    r"\b(?:fox|dog|cat|clerk)\b": 3.903,
}
PLAIN_CALL = 'wb.replace("the", "the", PLAIN)'
# The cells of pattern_budget.py, each cell's text written LONGER times
# over: a replacement's cost is paid at each match, a cell's at each cell.
# The options are made here, since the module built before the budget has
# no switch of its steps; on it, the first patterns read build the case
# classes and the units of \s and \d.
LONGER = 10
SETUP = instructions.SETUP + pattern_budget.fill() + """
PATTERN = velto.ReplaceOptions()
PATTERN.regex_key = True
PATTERN.case_sensitive = True
PLAIN = velto.ReplaceOptions()
PLAIN.case_sensitive = True
for column, cells in ((0, %d), (1, %d)):
    for k in range(cells):
        g.get(k, column).put_value(" ".join([g.get(k, column).value] * %d))
wb.replace("(?i)the", "$0", PATTERN)
wb.replace(r"\\w+\\s*\\d*:", "$0", PATTERN)
""" % (pattern_budget.PROSE_CELLS, pattern_budget.DATA_CELLS, LONGER)


def statement(pattern):
    return 'wb.replace(%r, "$0", PATTERN)' % pattern


def measure(tree, patterns=PATTERNS, few=1, many=4, python=sys.executable):
    """{pattern: its replace by "$0" as a multiple of the plain replace},
    and the plain replace's instructions."""
    calls = [PLAIN_CALL] + [statement(p) for p in patterns]
    counted = instructions.measure([tree], calls, few, many, python, SETUP)[tree]
    return {p: counted[statement(p)] / counted[PLAIN_CALL] for p in patterns}, counted[PLAIN_CALL]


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
