"""Every inconsistency the generator finds is reported with its file and line."""


class DescriptionError(Exception):
    def __init__(self, where, message):
        self.where = where
        self.message = message
        super().__init__("%s: %s" % (where, message))


class Where:
    """A position in a description file."""

    __slots__ = ("path", "line")

    def __init__(self, path, line):
        self.path = path
        self.line = line

    def __str__(self):
        return "%s:%d" % (self.path, self.line)
