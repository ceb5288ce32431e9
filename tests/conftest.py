"""Fixtures shared by the whole suite.

The suite runs against one interpreter's package tree: VELTO_TREE names it
and VELTO_VARIANTS the test-only platform variants beside it (scripts/test.sh
sets both). Start-up behaviour is tested in subprocesses, since the module
starts only once per process.
"""
import gc
import importlib
import os
import sys
import types

import pytest

from support import refleaks
from support.processes import ROOT, VARIANTS, run_python

# The stand-ins' control helper and the generator's model.
sys.path.insert(0, os.path.join(ROOT, "platform", "control"))
sys.path.insert(0, os.path.join(ROOT, "codegen"))
if VARIANTS:
    sys.path.insert(0, os.path.join(VARIANTS, "probe"))

# The probe module resolves the runtime's functions against the loaded
# zorvex.velto, so it must be loaded with global symbols.
sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)


def pytest_configure(config):
    plugin = refleaks.plugin_from_environment()
    if plugin is not None:
        config.pluginmanager.register(plugin, "velto-refleaks")


def pytest_collection_finish(session):
    # What the collection made (the items, their parameters, the modules'
    # tables) lives as long as the session. Out of the collector's sight,
    # each full collection that a handle or leak check asks for costs what
    # the tests made since, not the whole suite's items again.
    gc.collect()
    gc.freeze()


# ---- the walks over the descriptions ------------------------------------------------------
# They walk every type, member, list or option the descriptions hold and
# judge what the stand-in answers: its own rules, which are the same under
# every interpreter, while each road of the module they pass through is a
# road test's, run on every tree. CI runs them on one release tree and the
# sanitizer tree and leaves them out elsewhere with VELTO_WALKS=0; a run by
# hand runs them. A new test of that kind takes pytest.mark.walk, or, for a
# whole file, a line here.
WALKS = (
    "test_fuzz.py::test_arbitrary_arguments_never_crash_nor_raise_system_errors",
    "test_fresh_defaults.py::test_every_property_of_a_fresh_object_of_every_type_reads_a_value_of_its_kind",
    "test_list_rules_walk.py",
    "test_options_by_construction.py",
    "test_printed_settings.py::test_every_page_setting_is_honoured_or_refused_by_name_in_every_output",
    "test_property_classes.py::test_every_classed_property_does_what_its_class_says",
    "test_property_walks.py",
    "test_refusals.py::test_every_method_without_behaviour_refuses_after_logging",
    "test_sheet_copy_walk.py",
    "test_text_limits_walk.py",
)
_WALKED_FILES = {walk for walk in WALKS if "::" not in walk}


def walks_left_out():
    return os.environ.get("VELTO_WALKS", "1").strip() == "0"


def pytest_ignore_collect(collection_path, config):
    # A file that is all walks is not even imported: its module-level reading
    # of the descriptions is a share of the collection.
    if walks_left_out() and collection_path.name in _WALKED_FILES:
        return True
    return None


def pytest_report_header(config):
    if walks_left_out():
        return "walks over the descriptions left out (VELTO_WALKS=0)"
    return None


def _is_walk(item):
    path, _, rest = item.nodeid.partition("::")
    name = os.path.basename(path)
    return name in _WALKED_FILES or name + "::" + rest.split("[", 1)[0] in WALKS


@pytest.hookimpl(tryfirst=True)
def pytest_collection_modifyitems(config, items):
    # Marked before -m reads the marks, so that "-m walk" picks them by hand.
    for item in items:
        if _is_walk(item):
            item.add_marker(pytest.mark.walk)
    if walks_left_out():
        left_out = [item for item in items if item.get_closest_marker("walk") is not None]
        if left_out:
            config.hook.pytest_deselected(items=left_out)
            items[:] = [item for item in items if item.get_closest_marker("walk") is None]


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
    """Fails the test when a .NET handle made during it stays live, counted
    from the baseline every handle check takes (support/handles.py); the
    count it yields gives the handles made so far."""
    from support.handles import HandleCount

    handles = HandleCount(standin)
    yield handles
    assert handles.left == 0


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


@pytest.fixture(scope="session")
def api():
    """The API descriptions as the generator reads them, read once. Their many
    objects are then kept out of the collector's sight, or every later full
    collection would scan them again."""
    from veltogen import model

    loaded = model.load(os.path.join(ROOT, "api"))
    gc.collect()
    gc.freeze()
    return loaded


# ---- the call log of the described types ------------------------------------------------
class Delegates(dict):
    """Each described type's delegate class by its name below Zorvex.Velto
    ("Workbook", "Charts.Series"), and by its simple name where no other
    namespace uses it; `on_instance` holds the entry points whose first
    argument is the handle of the object they are called on."""

    def __init__(self, api):
        super().__init__()
        self.on_instance = set()
        simple = {}
        for full, t in api.by_full.items():
            name = full[len("Zorvex.Velto."):]
            self[name] = t.delegate
            simple.setdefault(full.rpartition(".")[2], []).append(t.delegate)
            for e in t.entries:
                if e.role in ("get", "set", "sq_item") or (e.role == "call" and not e.member.static) or (
                        e.role == "btp" and e.name != "btp_TypeOf"):
                    self.on_instance.add(t.delegate + "." + e.name)
        for name, found in simple.items():
            if len(found) == 1:
                self.setdefault(name, found[0])
        # The name a reading of every type shows: the shortest that names it.
        self.owner_of = {}
        for name, delegate in sorted(self.items(), key=lambda item: len(item[0]), reverse=True):
            self.owner_of[delegate] = name

    def entry(self, path):
        """The logged name of an entry point written "Type.member"."""
        owner, _, member = path.rpartition(".")
        return self.get(owner, owner) + "." + member


@pytest.fixture(scope="session")
def delegates():
    from veltogen import model

    return Delegates(model.load(os.path.join(ROOT, "api")))


class CallLog:
    """The entry points of described types called since the log was made or
    last read, each with its decoded arguments after the handle an instance
    member is called on; releases and facade calls are left out.

    calls("Cell", "Vevad") gives (type, member, arguments) of those types
    (or of other classes by their full name),
    calls() of every described type, in call order; calls.of("Cell") gives
    (member, arguments) of one type. keep=True leaves the log for the next
    reading; handles=True keeps the handle in the arguments."""

    def __init__(self, standin, delegates):
        self.standin, self.delegates = standin, delegates
        standin.clear_log()

    def __call__(self, *owners, keep=False, handles=False):
        if owners:
            prefixes = {self.delegates.get(owner, owner) + ".": owner for owner in owners}
        else:
            prefixes = {delegate + ".": name for delegate, name in self.delegates.owner_of.items()}
        out = []
        for entry, args in self.standin.call_log():
            owner = prefixes.get(entry[:entry.rfind(".") + 1])
            if owner is not None:
                if entry in self.delegates.on_instance and not handles:
                    args = args[1:]
                out.append((owner, entry[entry.rfind(".") + 1:], args))
        if not keep:
            self.standin.clear_log()
        return out

    def of(self, owner, keep=False):
        return [c[1:] for c in self(owner, keep=keep)]


@pytest.fixture
def calls(standin, delegates):
    return CallLog(standin, delegates)


@pytest.fixture
def book(velto):
    return velto.Workbook()


@pytest.fixture
def sheet(book):
    return book.worksheets[0]


@pytest.fixture
def shape(sheet):
    return sheet.shapes.add_rectangle(1, 0, 1, 0, 100, 100)


@pytest.fixture
def drawing(velto):
    return velto.drawing


@pytest.fixture
def texts(velto):
    return velto.drawing.texts
