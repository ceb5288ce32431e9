"""The one baseline that every check of .NET handles counts from: the live
handles once the collector has freed what earlier code left in cycles.
`made` counts as the handles stand, with no collection in between, so a
handle has to go with the last reference to its wrapper; `left` counts
after a collection, for the end of a test, whose own frames may still sit
in cycles (a caught error's traceback)."""


class HandleCount:
    def __init__(self, standin):
        self._standin = standin
        self.base = standin.settled_handles()

    @property
    def made(self):
        """How many handles are live beyond the baseline (negative: fewer)."""
        return self._standin.live_handles() - self.base

    @property
    def left(self):
        """The same once the collector has run."""
        return self._standin.settled_handles() - self.base
