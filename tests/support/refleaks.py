"""A pytest plugin for debug interpreters: every test runs once as usual and
then again several times, and the interpreter's total reference count must
not grow with the runs. conftest.py enables it when VELTO_REFLEAKS is set: "1" for the
defaults, or "WARMUPS,RUNS".

The first runs are not counted: caches, interned names and lazily built
types fill then. A leak grows in every counted run; a run that gives
references back shows the growth of its neighbours to be noise.

Tests whose module calls happen in a child process (the `run` fixture) run
once: this process's count says nothing about them. So do tests that do not
pass when repeated; their first outcome stands.
"""
import gc
import os
import sys

import pytest
from _pytest.runner import runtestprotocol

DEFAULT_WARMUPS = 2
DEFAULT_RUNS = 3

# Tests whose growth is known not to be the module's, by test function. The
# same calls repeated within one run leave the count flat in each.
NOT_THE_MODULE = {
    "tests/test_handle_args.py::test_check_after_a_net_call":
        "raises the same exception object in every run, and its traceback grows by each run's frames",
    "tests/test_error_bridge.py::test_failing_formatter_falls_back_to_the_plain_text":
        "replaces sys.unraisablehook through monkeypatch in every run; the growth is pytest's handling of that",
    "tests/test_member_forms.py::test_error_that_is_no_conversion_failure_ends_the_overload_group":
        "an error raised from tzinfo.utcoffset grows the total count by as much in plain Python, without the module",
    "tests/test_generator_units.py::test_listed_files_are_the_written_ones_largest_units_first":
        "runs the generator in this process; the module is not involved",
    "tests/test_fuzz.py::test_arbitrary_arguments_never_crash_nor_raise_system_errors":
        "the fuzz run is a child process; this process only waits for it",
}


def settings(value):
    """(warm-up runs, counted runs) from the variable's text."""
    if value.strip() in ("", "1"):
        return DEFAULT_WARMUPS, DEFAULT_RUNS
    warmups, runs = (int(part) for part in value.split(","))
    if warmups < 1 or runs < 2:
        raise ValueError("VELTO_REFLEAKS needs at least one warm-up and two counted runs: %r" % value)
    return warmups, runs


def _wider_finalizers(item):
    """The teardown lists that outlive the item: those of its fixtures of
    wider scope and those of its class, module and session."""
    lists = []
    info = getattr(item, "_fixtureinfo", None)
    if info is not None:
        lists += [definition._finalizers for definitions in info.name2fixturedefs.values()
                  for definition in definitions if definition.scope != "function"
                  and isinstance(getattr(definition, "_finalizers", None), list)]
    stack = getattr(item.session._setupstate, "stack", {})
    lists += [stack[node][0] for node in item.listchain()[:-1]
              if node in stack and isinstance(stack[node][0], list)]
    return lists


def leaked(deltas):
    return all(delta >= 1 for delta in deltas)


class RefleakPlugin:
    def __init__(self, warmups, runs):
        if not hasattr(sys, "gettotalrefcount"):
            raise pytest.UsageError("VELTO_REFLEAKS needs a debug interpreter (sys.gettotalrefcount)")
        self.warmups = warmups
        self.runs = runs

    def _total(self):
        gc.collect()
        return sys.gettotalrefcount()

    @staticmethod
    def _run(item):
        """One more run of the item, unreported; whether every phase passed."""
        # Its own fixtures are torn down and set up again; those of wider
        # scope stay, as for the next test of the same class or module.
        reports = runtestprotocol(item, log=False, nextitem=item.parent)
        return all(report.passed for report in reports)

    def _repeat(self, item):
        """The count's growth over each counted run, or None if a run did not pass."""
        for _ in range(self.warmups - 1):  # the test's own run was the first
            if not self._run(item):
                return None
        # What lives now is left out of the collections below, so that each
        # reading costs what the test made, not the whole heap.
        gc.freeze()
        # Each use of a fixture registers its teardown again with the wider
        # fixtures and nodes it depends on: pytest's growth, not the test's,
        # so what the counted runs add there is dropped again.
        kept = [(finalizers, len(finalizers)) for finalizers in _wider_finalizers(item)]
        # Every reading is taken at the same point, and the list is filled in
        # place, so that the plugin's own objects do not count.
        totals = [0] * (self.runs + 1)
        for index in range(self.runs + 1):
            totals[index] = self._total()
            if index == self.runs:
                break
            if not self._run(item):
                return None
            for finalizers, length in kept:
                del finalizers[length:]
        return [after - before for before, after in zip(totals, totals[1:])]

    def _measured(self, item):
        """The growth of the counted runs; a growth that does not come again
        in a second measurement was something else of the process (the test
        runner's own thread sends and receives while a test runs), not the
        test's."""
        deltas = self._repeat(item)
        if deltas is not None and leaked(deltas):
            deltas = self._repeat(item)  # a leak of the test grows again
        return deltas

    @pytest.hookimpl(tryfirst=True)
    def pytest_runtest_protocol(self, item, nextitem):
        item.ihook.pytest_runtest_logstart(nodeid=item.nodeid, location=item.location)
        # The first run is the test's own: a test that does not hold when
        # repeated still reports what it does once. Its reports wait until
        # the count is known.
        reports = runtestprotocol(item, log=False, nextitem=item.parent)
        if all(report.passed for report in reports) and "run" not in getattr(item, "fixturenames", ()) \
                and item.nodeid.split("[")[0] not in NOT_THE_MODULE:
            deltas = self._measured(item)
            if deltas is not None and leaked(deltas):
                for report in reports:
                    if report.when == "call":
                        report.outcome = "failed"
                        report.longrepr = "the total reference count grew by %r in %d runs after %d warm-ups" % (
                            deltas, self.runs, self.warmups)
        item.session._setupstate.teardown_exact(nextitem)
        for report in reports:
            item.ihook.pytest_runtest_logreport(report=report)
        item.ihook.pytest_runtest_logfinish(nodeid=item.nodeid, location=item.location)
        return True

    def pytest_sessionfinish(self):
        gc.unfreeze()


def plugin_from_environment():
    value = os.environ.get("VELTO_REFLEAKS")
    if value is None or value.strip() in ("", "0"):
        return None
    return RefleakPlugin(*settings(value))
