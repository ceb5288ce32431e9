"""The generator's tables (api/**/*.tab): an entry per line, words apart,
'#' to the end of a line a comment."""
from .errors import DescriptionError


def table_lines(path):
    """Each entry's place ("path:line") and its words; blank lines skipped."""
    with open(path, encoding="utf-8") as handle:
        for number, line in enumerate(handle, 1):
            words = line.split("#", 1)[0].split()
            if words:
                yield "%s:%d" % (path, number), words


def reasoned_lines(path, line):
    """Each entry of a table whose entries read "<words>: <reason>": its
    place and the words before the colon; an entry without its reason stops
    the build with `line`, the form of an entry."""
    for where, words in table_lines(path):
        head, colon, reason = " ".join(words).partition(":")
        if not colon or not reason.strip():
            raise DescriptionError(where, line)
        yield where, head.split(), reason.strip()
