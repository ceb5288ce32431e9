"""What the first pattern of each kind costs in a fresh process beside the
next one of the same kind, counted by callgrind, and what the start of a
process costs that imports the module, makes a workbook and replaces a
plain text, run whole.

    python3 bench/first_pattern.py --tree build/debian-3.11/tree [--check]

Each kind runs in an interpreter of its own: the start, the cell and
options the replaces read, then the kind's first pattern, then the next one of the same kind
(the same pattern with an alternative that never matches), each replace by
"$0" over one cell and counted on its own. What every pattern shares (the
case classes, the units of \s and \d, the units a name is made of, the
pairs of partners the matcher does not fold) is made at build time, so a first pattern pays for
its own reading and search alone. The tree may be any built tree of the
module: BASELINES were measured with this bench on the one built at
2d5b0fd, which made those tables at the first pattern that read them.
--check exits 1 when a first costs more than MOST_OVER_NEXT over its next,
or the start more than MOST_START.
"""
import argparse
import concurrent.futures
import sys

import instructions

MOST_OVER_NEXT = 2000000  # instructions a first pattern may cost over the next of its kind
MOST_START = 444000000  # instructions of the start, on Debian's python3
# Read without regard to case, a name and an escape beyond ASCII, and the
# sets and classes a script reads often; each with the new text it is
# replaced by.
KINDS = [
    (r"(?i)the", "$0"), (r"(?i)[a-z]", "$0"), (r"(?i)(a)\1", "$0"), (r"(?i)k", "$0"), (r"(?i)\w|zq", "$0"),
    ("(?<n\u00e9>a)", "${n\u00e9}"), ("\\\u00ab", "$0"),
    (r"\p{Lu}", "$0"), (r"\w", "$0"), (r"\b", "$0"), (r"\s", "$0"), (r"[^\W\d]", "$0"), (r"\P{Nd}", "$0"),
    (r"\d+\s+", "$0"),
]
NEXT = "|zqx"  # what makes the next pattern of a kind
# The first's instructions over the next's at 2d5b0fd.
BASELINES = {
    r"(?i)the": 56909957, r"(?i)[a-z]": 56898656, r"(?i)(a)\1": 59541371, r"(?i)k": 56898604,
    r"(?i)\w|zq": 56902209, "(?<n\u00e9>a)": 55128333, "\\\u00ab": 55127928,
    r"\p{Lu}": -6424, r"\w": -5660, r"\b": -5002, r"\s": -5641, r"[^\W\d]": -5154, r"\P{Nd}": -6269,
    r"\d+\s+": 3911445,
}
BASELINE_START = 440946181
START = ("import zorvex.velto as velto\n"
         "wb = velto.Workbook()\n"
         "wb.replace('the', 'the')\n")
# A cell with a letter beside its other case, letters beyond ASCII and the
# dotless i beside the letters it is not folded with, so that a
# backreference without regard to case compares them.
CELL = ("wb.worksheets[0].vevad.get(0, 0).put_value('the quick brown fox at 12:30 aA \\u00e9\\u00c9 K\\u212a \\u0131I')\n"
        "PATTERN = velto.ReplaceOptions()\n"
        "PATTERN.regex_key = True\n"
        "PATTERN.case_sensitive = True\n"
        "math.gcd(6, 4)\n")


def program(pattern, new):
    replaces = ["wb.replace(%r, %r, PATTERN)\nmath.gcd(6, 4)\n" % (p, new) for p in (pattern, pattern + NEXT)]
    return "import math\n" + START + "math.gcd(6, 4)\n" + CELL + "".join(replaces)


def measure(tree, kinds=KINDS, python=sys.executable):
    """{pattern: (the first's instructions, the next's)} and the
    instructions of a whole process that runs the start alone."""
    def counted(kind):
        if kind is None:
            return sum(instructions.counted_parts(tree, START, python))
        _, _, first, next_one, _ = instructions.counted_parts(tree, program(*kind), python)
        return first, next_one

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        start, *runs = pool.map(counted, [None] + list(kinds))
    return dict(zip([pattern for pattern, _ in kinds], runs)), start


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", required=True, help="a package tree (build/<tag>/tree)")
    parser.add_argument("--python", default=sys.executable)
    parser.add_argument("--check", action="store_true", help="exit 1 when a first pattern or the start is past its bound")
    args = parser.parse_args(argv)
    figures, start = measure(args.tree, KINDS, args.python)
    print("The first pattern of each kind in a fresh process beside the next of its kind, instructions (callgrind)")
    print("  goal: the first at most %d over the next" % MOST_OVER_NEXT)
    header = "  %-16s %12s %12s %12s %14s  %s"
    print(header % ("pattern", "first", "next", "over", "at 2d5b0fd", "verdict"))
    past = []
    for pattern, (first, next_one) in figures.items():
        over = first - next_one
        if over > MOST_OVER_NEXT:
            past.append(pattern)
        print(header % (pattern, first, next_one, over, BASELINES.get(pattern, "-"),
                        "goal " + ("missed" if over > MOST_OVER_NEXT else "met")))
    print("A process that imports the module, makes a workbook and replaces 'the': %d instructions, at most %d; "
          "%d at 2d5b0fd"
          % (start, MOST_START, BASELINE_START))
    if start > MOST_START:
        past.append("the start")
    return instructions.verdict(args.check, past, "past their bounds")


if __name__ == "__main__":
    sys.exit(main())
