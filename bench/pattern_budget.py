"""What a replace's budget of steps costs ordinary patterns, counted by
callgrind: each pattern's replace over the same cells with the
budget and without it (the stand-in's control switch, velto_standin's
set_pattern_steps: the same reader and matcher, no step callouts), side by
side in one interpreter, beside a plain replace of the same cells: sixty of
prose and sixty of data (fill()).

    python3 bench/pattern_budget.py --tree build/debian-3.11/tree [--check]

Each replace writes every match back as itself ("$0"), so the cells stay
as they were from one replace to the next. --check exits 1 when a pattern
costs more than MOST_OVER times as much with the budget as without it.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import instructions  # noqa: E402

CONTROL = os.path.join(os.path.dirname(HERE), "platform", "control")
MOST_OVER = 1.25  # the budget's cost at the most, as a multiple of the same replace without it
# Patterns a script replaces by over prose and over cells of data: words,
# repeated words and letters, addresses, times, dates, numbers, amounts,
# phone numbers, quotes, tags, padding and punctuation; a backreference
# inside a lookahead, a lazy repeat that opens the pattern or stands
# between boundaries, and a group of four words.
PATTERNS = [
    r"\b(\w+) \1\b", r"(\w+)@(\w+)\.com", r"^\s+|\s+$", r"(\d+):(\d+)", r"(?<=\s)\w{5}(?=\s)", r"\d{3}-\d{4}",
    r"\bthe\b", r"[0-9]+",
    r".*?the", r"\w+(?=@)", r"(\w)\1", r"-?\d+(?:\.\d+)?", r"\b(\w+)\s+\1\b", r"\(?\d{3}\)?[-. ]?\d{3}-\d{4}",
    r"(?:\w+\s){3}\w+",
    r"\w+", r"\s+", r"\d+", r"[A-Z][a-z]+", r'"[^"]*"', r"<[^>]+>", r"<(\w+)>[^<]*</\1>", r"\d{4}-\d{2}-\d{2}",
    r"(\d{1,2})/(\d{1,2})/(\d{4})", r"\b[A-Z]{2,}\b", r"[aeiou]", r"\bw\w*", r"(?i)the", r"[.!?]$", r"^\w+",
    r"\w+$", r",\s*", r"\$\d+(?:\.\d{2})?", r"[^\w\s]", r"\d+%", r"(\w+)=(\w+)", r"\s{2,}", r"\b\w{7,}\b",
    r"(?<!\d)\d{2}(?!\d)", r"#\w+", r"(?i)\bfox\b", r"'[^']*'", r"\b(?:quick|lazy|weekly)\b", r"[a-z]+ing\b",
    r"\d+(?:,\d{3})+", r"(\w+)\s*:\s*(\w+)", r"^.*$", r"(?m)^\d", r"(.*?)the",
    r"(\w+)(?=\s+\1)", r"(.+?)\s", r"(\w+)\s+(?=\w+@)", r"\b\w+?ing\b", r"\b(?:fox|dog|cat|clerk)\b",
]
PROSE_CELLS, DATA_CELLS = 60, 60
# Sixty cells of sentences, a few with padding, repeated words, an address,
# a time or a phone number; then sixty of data: dates, numbers, amounts,
# quotes, tags and key=value pairs. A bench beside this one fills its
# workbook from the same function.
CELLS = """
words = ("the quick brown fox jumps over the lazy dog while a clerk files the weekly report on time "
         "and the manager reads every line of it twice before lunch").split()
for k in range(%d):
    line = " ".join(words[(k * 7 + i) %% len(words)] for i in range(18 + k %% 9))
    if k %% 5 == 0:
        line += " write to office%%d@example.com soon" %% k
    if k %% 4 == 1:
        line += " at %%d:%%02d" %% (k %% 12 + 1, k %% 60)
    if k %% 6 == 2:
        line += " or call 555-%%04d" %% (k * 37)
    if k %% 7 == 3:
        line += " the the end"
    if k %% 3 == 0:
        line = "  " + line + " "
    g.get(k, 0).put_value(line)
for k in range(%d):
    fields = ["%%04d-%%02d-%%02d" %% (2000 + k %% 25, k %% 12 + 1, k %% 28 + 1), "%%d/%%d/%%d" %% (k %% 12 + 1, k %% 28 + 1, 1990 + k),
              "%%d.%%02d" %% (k * 131 %% 9973, k %% 100), "-%%d" %% (k * 17), "$%%d.%%02d" %% (k * 3, k %% 100), "%%d%%%%" %% (k %% 101),
              "%%d,%%03d,%%03d" %% (k + 1, k * 7 %% 1000, k * 13 %% 1000), '"item %%d"' %% k, "'code%%d'" %% (k %% 9),
              "<b>ID%%d</b>" %% k, "<tag%%d>" %% (k %% 4), "qty=%%d" %% (k %% 50), "status: OK" if k %% 2 else "status:FAIL",
              "(555) %%03d-%%04d" %% (k %% 1000, k * 7 %% 10000), "#t%%d" %% (k %% 6)]
    g.get(k, 1).put_value(", ".join(fields[(k + i) %% len(fields)] for i in range(6 + k %% 10)))
"""


def fill(prose=PROSE_CELLS, data=DATA_CELLS):
    """A program's lines that fill sheet g's column A with `prose` cells
    of sentences and column B with `data` cells of data."""
    return CELLS % (prose, data)


# The replaces, counted or not.
REPLACES = """
import sys
sys.path.insert(0, %r)
import velto_standin
PATTERN = velto.ReplaceOptions()
PATTERN.regex_key = True
PATTERN.case_sensitive = True
PLAIN = velto.ReplaceOptions()
PLAIN.case_sensitive = True
def replaced(pattern, counted):
    velto_standin.set_pattern_steps(counted)
    wb.replace(pattern, "$0", PATTERN)
def plain(counted):
    velto_standin.set_pattern_steps(counted)
    wb.replace("the", "the", PLAIN)
# the roads of a caseless pattern and of a repeat judged by \\s and \\d
# taken once before the counts
replaced("(?i)the", True)
replaced(r"\\w+\\s*\\d*:", True)
""" % CONTROL


def statements(pattern):
    """The replace by `pattern` with the budget and without it."""
    return "replaced(%r, True)" % pattern, "replaced(%r, False)" % pattern


def measure(tree, patterns=PATTERNS, few=1, many=4, python=sys.executable):
    """{pattern: (instructions with the budget, without it)} and a plain
    replace's instructions, each a replace over the same cells."""
    calls = ["plain(True)"] + [s for p in patterns for s in statements(p)]
    counted = instructions.measure([tree], calls, few, many, python, instructions.SETUP + fill() + REPLACES)[tree]
    return {p: tuple(counted[s] for s in statements(p)) for p in patterns}, counted["plain(True)"]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tree", required=True, help="a package tree (build/<tag>/tree)")
    parser.add_argument("--few", type=int, default=1)
    parser.add_argument("--many", type=int, default=4)
    parser.add_argument("--python", default=sys.executable)
    parser.add_argument("--check", action="store_true", help="exit 1 when a pattern's budget costs past its bound")
    args = parser.parse_args(argv)
    figures, plain = measure(args.tree, PATTERNS, args.few, args.many, args.python)
    print("A replace by pattern over %d cells of prose and %d of data, instructions per replace (callgrind, %d replaces "
          "less %d)" % (PROSE_CELLS, DATA_CELLS, args.many, args.few))
    print("  goal: with the budget of steps within %.2fx the same replace without it; a plain "
          "replace of 'the' costs %.0f" % (MOST_OVER, plain))
    header = "  %-34s %12s %12s %9s %9s %9s  %s"
    print(header % ("pattern", "budget", "no budget", "x none", "x plain", "none x pl", "verdict"))
    past = []
    for pattern, (counted, uncounted) in figures.items():
        ratio = counted / uncounted
        if ratio > MOST_OVER:
            past.append(pattern)
        verdict = "missed" if ratio > MOST_OVER else "met"
        print(header % (pattern, "%.0f" % counted, "%.0f" % uncounted, "%.2f" % ratio, "%.2f" % (counted / plain),
                        "%.2f" % (uncounted / plain), "goal " + verdict))
    if args.check and past:
        print("past their bounds: %s" % ", ".join(past))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
