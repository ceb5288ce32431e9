"""The generator's tables (api/**/*.tab): an entry per line, words apart,
'#' to the end of a line a comment."""


def table_lines(path):
    """Each entry's place ("path:line") and its words; blank lines skipped."""
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            words = line.split("#", 1)[0].split()
            if words:
                yield "%s:%d" % (path, number), words
