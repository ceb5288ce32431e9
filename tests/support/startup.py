"""Helpers for the start-up tests: a subprocess import and what it reports."""
import json

from support.processes import run_python

# Imports the module in a fresh process and prints one JSON line describing
# the outcome: the error chain down from the ImportError, or "ok".
IMPORT_AND_REPORT = r"""
import json, sys
def chain(error):
    out = []
    while error is not None:
        out.append([type(error).__name__, str(error)])
        error = error.__cause__
    return out
try:
    import zorvex.velto as velto
    report = {"ok": True, "version": velto.VERSION.view}
except ImportError as error:
    report = {"ok": False, "chain": chain(error)}
sys.stdout.write("\n" + json.dumps(report) + "\n")
"""


class Outcome:
    def __init__(self, run):
        self.run = run
        # The exit-time trace lines may follow the report.
        reports = [i for i, line in enumerate(run.lines) if line.startswith("{")]
        assert reports, run
        self.report = json.loads(run.lines[reports[-1]])
        self.trace = [line for i, line in enumerate(run.lines) if line and i != reports[-1]]

    @property
    def ok(self):
        return self.report["ok"]

    @property
    def chain(self):
        return self.report.get("chain", [])

    @property
    def number(self):
        """The start-up error number of the final ImportError."""
        text = self.chain[0][1]
        return int(text[text.rindex("(") + 1 : -1])

    @property
    def cause(self):
        return self.chain[1] if len(self.chain) > 1 else None


def import_outcome(env=None, code="", executable=None):
    """Runs code (before the import) and the import in a subprocess."""
    run = run_python(code + IMPORT_AND_REPORT, env=env, executable=executable)
    assert run.returncode == 0, run
    return Outcome(run)


NOT_FOUND = "Method '%s' not found (error=-2146233069)"
CHAINED = "one or more refereced type is not initialized"


def check_missing_member(run, standin, imports, hidden, attempt, outcome):
    """With the entry point `hidden` left out of the host assembly, the
    import still succeeds and `attempt` (a class, as the imports name it)
    is "valid", fails with its "own" binding text, or is "chained" to the
    text of the type it is built on."""
    result = run("""
        %s
        try:
            %s._type_of()
            print("valid")
        except TypeError as e:
            print(e.__cause__ or e)
            print(e if e.__cause__ else None)
    """ % (imports, attempt), env=standin.startup_env(hide={hidden: None}))
    assert result.returncode == 0, result
    if outcome == "valid":
        assert result.lines == ["valid"]
        return
    assert result.lines[0].endswith(NOT_FOUND % hidden.rsplit(".", 1)[1]), result
    assert result.lines[1] == (CHAINED if outcome == "chained" else "None")


def check_counts_while_element_broken(run, standin, module, collection, hidden):
    """With the entry point `hidden` of a collection's element type left out,
    a collection of two elements ("Namespace.Type" below Zorvex.Velto) still
    counts them, refuses to hand an element out with the binding text of the
    missing member, and leaves no handle behind."""
    namespace, _, name = collection.rpartition(".")
    result = run("""
        import gc, os, sys
        sys.setdlopenflags(os.RTLD_GLOBAL | os.RTLD_NOW)
        import zorvex.velto.%s as m
        import velto_standin, _velto_probe as probe
        items = probe.wrap(velto_standin.new_element_list("Zorvex.Velto.%s", 2), m.%s)
        gc.collect()
        live = velto_standin.live_handles()
        print(len(items))
        try:
            items[0]
        except TypeError as e:
            print(e)
        gc.collect()
        print(velto_standin.live_handles() - live)
    """ % (module, collection, name), env=standin.startup_env(hide={hidden: None}))
    assert result.returncode == 0, result
    count, refusal, left = result.lines
    assert count == "2" and refusal.endswith(NOT_FOUND % hidden.rsplit(".", 1)[1]) and left == "0"
