"""Every numbered start-up failure, with the error that caused it."""
import os

import pytest
import velto_standin as standin

from support.processes import run_python
from support.startup import import_outcome

PYINIT = "One or more errors occurred while loading the module 'zorvex.velto' (%d)"
DEPENDENCY = "Unable to import module dependencies. Cannot import the %s module. "

CASES = [
    # (switches, number, cause type, cause text or its start)
    (dict(breaks={"pycanvas": ["import"]}), -1009, "ImportError",
     DEPENDENCY % "zorvex.pycanvas" + "The module not found or errors occurred while initializing it."),
    (dict(versions={"pymirror": "24.5.2.9"}), -1009, "ImportError",
     DEPENDENCY % "zorvex.pymirror" + "The zorvex.pymirror module found has a version ('24.5.2.9') that is "
     "lower than the referenced version of that module ('24.5.3.0')."),
    (dict(breaks={"pycanvas": ["capsule:_C_APITV1_Size"]}), -1009, "ImportError",
     "can't import capsule 'zorvex.pycanvas._C_APITV1_Size'"),
    (dict(breaks={"pymirror": ["capsule:_C_APIT_Enum"]}), -1009, "ImportError",
     "can't import capsule 'zorvex.pymirror._C_APIT_Enum'"),
    (dict(breaks={"pymerrow": ["import"]}), -1008, "ImportError",
     DEPENDENCY % "zorvex.pymerrow" + "The module not found or errors occurred while initializing it."),
    (dict(versions={"pymerrow": "none"}), -1008, "ImportError",
     DEPENDENCY % "zorvex.pymerrow" + "The zorvex.pymerrow module found does not have 'VERSION' attribute to "
     "check version compatibility."),
    (dict(thresholds={"pymerrow": "none"}), -1008, "ImportError",
     DEPENDENCY % "zorvex.pymerrow" + "The zorvex.pymerrow module found does not have "
     "'BACKWARD_COMPATIBILITY_THRESHOLD' attribute to check version compatibility."),
    (dict(breaks={"pymerrow": ["capsule:_C_APIF"]}), -1008, "ImportError",
     "can't import capsule 'zorvex.pymerrow._C_APIF'"),
    (dict(fail_load=True), -1007, "TypeError", "init tavolin"),
    (dict(fault_step=-1006), -1006, "RuntimeError", "injected start-up fault (-1006)"),
    (dict(fault_step=-1005), -1005, "RuntimeError", "injected start-up fault (-1005)"),
    (dict(fault_step=-1004), -1004, "RuntimeError", "injected start-up fault (-1004)"),
    (dict(fault_step=-1001), -1001, "RuntimeError", "injected start-up fault (-1001)"),
    (dict(fault_step=-1019), -1019, "RuntimeError", "injected start-up fault (-1019)"),
]


@pytest.mark.parametrize("switches,number,cause_type,cause_text", CASES)
def test_start_up_failure_names_its_step_and_cause(switches, number, cause_type, cause_text):
    outcome = import_outcome(env=standin.startup_env(**switches))
    assert not outcome.ok
    assert outcome.chain[0] == ["ImportError", PYINIT % number]
    assert outcome.cause == [cause_type, cause_text]


def test_sibling_import_failure_keeps_the_interpreters_error_as_root_cause():
    outcome = import_outcome(env=standin.startup_env(breaks={"pycanvas": ["import"]}))
    assert outcome.chain[2] == ["ImportError", "the stand-in zorvex.pycanvas was told to fail"]


def test_runtime_folder_without_the_embedding_library(tmp_path):
    (tmp_path / "netcore8.0").mkdir()
    outcome = import_outcome(env={"NETCORE_WRAPPER_NETCORE_DIR_zorvex": str(tmp_path)})
    assert outcome.number == -1007
    assert outcome.cause == ["TypeError", "DynamicLibrary::load"]


def test_object_host_failure_is_final_for_the_process():
    code = """
import sys
texts = []
for attempt in range(2):
    try:
        import zorvex.velto
    except ImportError as error:
        texts.append((str(error), str(error.__cause__)))
print(texts[0] == texts[1], texts[0][0].endswith("(-1007)"))
"""
    run = run_python(code, env=standin.startup_env(hide={"Zorvex.Skeinor.Interop.ObjectHost.IsTypeOf": None}))
    assert run.lines[-1] == "True True", run


def test_embedding_library_without_shutdown_fails_and_is_not_opened_again(variants):
    root = os.path.join(variants, "no-shutdown")
    code = """
errors = []
for attempt in range(2):
    try:
        import zorvex.velto
    except ImportError as error:
        errors.append(str(error.__cause__))
print(errors)
"""
    run = run_python(code, env={"NETCORE_WRAPPER_NETCORE_DIR_zorvex": root, "COREHOST_TRACE": "1"})
    assert run.returncode == 0, run
    assert run.lines[-1] == "['No such symbol: tavolin_shutdown', %r]" % (
        "While initializing the host for the 'Zorvex.Skeinor.Interop.ExchangeHost (Assembly=WrpInterop.Zorvex.Velto)' "
        "type, an error occurred - Method 'GetTypeName' not found (error=-2147418113)"
    ), run
    assert run.lines.count("Initializing .NET Core host...") == 1
