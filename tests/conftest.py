"""Fixtures shared by the whole suite.

The suite runs against one interpreter's package tree: VELTO_TREE names it
and VELTO_VARIANTS the test-only platform variants beside it (scripts/test.sh
sets both). Start-up behaviour is tested in subprocesses, since the module
starts only once per process.
"""
import importlib
import os
import subprocess
import sys
import textwrap
import types

import pytest

import refleaks

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREE = os.environ.get("VELTO_TREE", "")
VARIANTS = os.environ.get("VELTO_VARIANTS", "")
sys.path.insert(0, os.path.join(ROOT, "platform", "control"))
if VARIANTS:
    sys.path.insert(0, os.path.join(VARIANTS, "probe"))

# The probe module resolves the runtime's functions against the loaded
# zorvex.velto, so it must be loaded with global symbols.
sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)

# Variables of the start-up that a test sets deliberately; the parent's own
# values never leak into a subprocess.
STARTUP_VARIABLES = ("COREHOST_TRACE", "NETCORE_WRAPPER_NETCORE_DIR_zorvex", "NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex")


def pytest_configure(config):
    plugin = refleaks.plugin_from_environment()
    if plugin is not None:
        config.pluginmanager.register(plugin, "velto-refleaks")


class Run:
    """The outcome of a subprocess run."""

    def __init__(self, completed):
        self.returncode = completed.returncode
        self.stdout = completed.stdout
        self.stderr = completed.stderr

    @property
    def lines(self):
        out = self.stdout if isinstance(self.stdout, str) else self.stdout.decode()
        return out.splitlines()

    def __repr__(self):
        return "Run(rc=%r)\n--- stdout\n%s\n--- stderr\n%s" % (self.returncode, self.stdout, self.stderr)


def run_python(code, env=None, executable=None, cwd=None, text=True, timeout=120):
    """Runs code in a fresh interpreter with the package tree on its path.

    With text=False stdout and stderr stay bytes, line ends untouched; a run
    that outlasts the timeout fails the test with TimeoutExpired."""
    full_env = {k: v for k, v in os.environ.items() if k not in STARTUP_VARIABLES and not k.startswith("ZVX_")}
    full_env.pop("ZORVEX_VELTO_FAULT_STEP", None)
    paths = [TREE, os.path.join(ROOT, "platform", "control")]
    if VARIANTS:
        paths.append(os.path.join(VARIANTS, "probe"))
    full_env["PYTHONPATH"] = os.pathsep.join(paths + [full_env.get("PYTHONPATH", "")])
    full_env["ZVX_STANDIN_CALL_LOG"] = "1"  # children that read the call log see it from the start
    full_env.update(env or {})
    completed = subprocess.run(
        [executable or sys.executable, "-c", textwrap.dedent(code)],
        env=full_env,
        cwd=cwd,
        capture_output=True,
        text=text,
        timeout=timeout,
    )
    return Run(completed)


@pytest.fixture
def run():
    return run_python


@pytest.fixture(scope="session")
def velto():
    import zorvex.velto

    return zorvex.velto


@pytest.fixture(scope="session")
def probe(velto):
    import _velto_probe

    return _velto_probe


@pytest.fixture(scope="session")
def standin(velto):
    """The control helper, with the call log on (bounded) for the tests that read it."""
    import velto_standin

    velto_standin.set_call_log(True)
    return velto_standin


@pytest.fixture(scope="session")
def variants():
    if not VARIANTS:
        pytest.skip("VELTO_VARIANTS is not set")
    return VARIANTS


@pytest.fixture
def no_leaks(standin):
    """Fails the test when a .NET handle made during it stays live."""
    import gc

    gc.collect()
    handles = standin.live_handles()
    yield
    gc.collect()
    assert standin.live_handles() == handles


@pytest.fixture
def generic(velto):
    return velto._skeinor._generic


@pytest.fixture
def typed_array(probe, standin, generic):
    """A typed array of element identifier `element` over a new .NET array
    whose elements .NET read from the Python list `items` through the
    element readers (or `count` default elements)."""

    def make(element, items=(), count=0):
        handle = standin.typed_array(element, items or (), count)
        return probe.wrap(handle, getattr(generic, "_ArrayWrapper_" + element))

    return make


# ---- the submodules of tables, slicers, timelines and pivot tables ----------------------
_NET = {"tables": "Zorvex.Velto.Tables.", "slicers": "Zorvex.Velto.Slicers.", "timelines": "Zorvex.Velto.Timelines.",
        "pivot": "Zorvex.Velto.Pivot.", "revisions": "Zorvex.Velto.Revisions.", "vba": "Zorvex.Velto.Vba.",
        "webextensions": "Zorvex.Velto.WebExtensions.", "ods": "Zorvex.Velto.Ods."}


@pytest.fixture
def mods(velto):
    """The submodules, as attributes: mods.tables, mods.pivot, ..."""
    return types.SimpleNamespace(**{name: importlib.import_module("zorvex.velto." + name) for name in _NET})


@pytest.fixture
def made(probe, standin, mods):
    """A new wrapper over a fresh stand-in object of the class ("tables.ListObject");
    a collection class with `count` fresh elements."""
    def made(path, count=None):
        module, _, name = path.partition(".")
        full = _NET[module] + name
        handle = standin.new_object(full) if count is None else standin.new_element_list(full, count)
        return probe.wrap(handle, getattr(getattr(mods, module), name))

    return made


@pytest.fixture
def entries(standin):
    """The entry points called since the last look on the delegate class of
    the .NET type with that N, with their arguments after the handle."""
    standin.clear_log()

    def log(N):
        out = []
        for member, args in standin.call_log():
            owner, _, name = member.rpartition(".")
            if owner.endswith("_" + N):
                out.append((name, args[1:] if name.startswith(("call_", "get_", "set_")) else args))
        standin.clear_log()
        return out

    return log


@pytest.fixture(scope="module")
def api():
    """The API descriptions as the generator reads them. Read per module, not
    per session: kept for the session, their many objects would be scanned
    by every later collection."""
    sys.path.insert(0, os.path.join(ROOT, "codegen"))
    from veltogen import model

    return model.load(os.path.join(ROOT, "api"))
