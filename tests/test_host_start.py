"""Binding the exchange and object entry points, the AppDomain, and shutdown."""
import json
import os
import sys

import pytest
import velto_standin as standin

from support.processes import run_python
from support.startup import import_outcome

ASSEMBLY = "WrpInterop.Zorvex.Velto"
EXCHANGE = "Zorvex.Skeinor.Interop.ExchangeHost"
OBJECT = "Zorvex.Skeinor.Interop.ObjectHost"


def missing(type_name, member, status):
    return (
        "While initializing the host for the '%s (Assembly=%s)' type, an error occurred - Method '%s' not found "
        "(error=%d)" % (type_name, ASSEMBLY, member, status)
    )


@pytest.mark.parametrize(
    "type_name,member,status",
    [
        (EXCHANGE, "GetTypeName", None),
        (EXCHANGE, "SetPyUnraisableStrBuilderCallback", 7),
        (EXCHANGE, "BoxStcTarget", -5),
        (OBJECT, "ToStringOfObj", None),
        (OBJECT, "IsTypeOf", -2147024894),
        (OBJECT, "Dispose", 1),
    ],
)
def test_missing_host_member_is_named(type_name, member, status):
    outcome = import_outcome(env=standin.startup_env(hide={"%s.%s" % (type_name, member): status}))
    shown = -2146233069 if status is None else status
    assert outcome.number == -1007
    assert outcome.cause == ["TypeError", missing(type_name, member, shown)]


LOG_AFTER_IMPORT = """
import json, velto_standin
try:
    import zorvex.velto
except ImportError:
    pass
print(json.dumps([member.rsplit(".", 1)[1] for member, args in velto_standin.call_log()]))
"""

HANDED_OVER = [
    "SetExceptionCallback",
    "SetCatchAndClearErrorCallback",
    "SetU16StrBuilderCallback",
    "SetPyStrBuilderCallback",
    "SetPyUnraisableStrBuilderCallback",
    "SetPyObjApiCallbacks",
    "SetPyStaticCallbacks",
    "SetPyGenericCallbacks",
    "SetPyBytesBuilderCallback",
    "InitServices",
]


@pytest.mark.parametrize(
    "hide,expected",
    [
        (None, HANDED_OVER),
        ({EXCHANGE + ".BoxStcTarget": None}, []),
        ({OBJECT + ".GetStcType": None}, HANDED_OVER),
    ],
)
def test_callbacks_are_handed_over_in_order_only_after_binding(hide, expected):
    run = run_python(LOG_AFTER_IMPORT, env=standin.startup_env(hide=hide))
    assert run.returncode == 0, run
    assert json.loads(run.lines[-1]) == expected


def test_initialize_failure_message_lists_the_domain_and_properties():
    outcome = import_outcome(env=standin.startup_env(fail_init=-2147467259))
    assert outcome.number == -1007
    kind, text = outcome.cause
    assert kind == "TypeError"
    exe = os.path.realpath(sys.executable)
    tree = os.environ["VELTO_TREE"]
    paths = ":".join(
        [
            os.path.join(tree, "zorvex", "assemblies", "velto"),
            os.path.join(tree, "zorvex", "assemblies", "pycanvas"),
            os.path.join(tree, "zorvex", "runtime", "netcore8.0"),
        ]
    )
    assert text == (
        "coreclr_initialize failed (0x80004005) [<APP_DOMAIN_NAME>='ZorvexCLRHostDomain',<HOST_EXE_PATH>='%s',"
        "<TRUSTED_PLATFORM_ASSEMBLIES>='',<APP_PATHS>='%s',<APP_NI_PATHS>='%s',<NATIVE_DLL_SEARCH_DIRECTORIES>='%s',"
        "<AppDomainCompatSwitch>='UseLatestBehaviorWhenTFMNotSpecified']" % (exe, paths, paths, paths)
    )


# Another module of the same maker got there first: it loaded the embedding
# library and started the AppDomain.
PRELOAD = """
import ctypes, velto_standin
lib = ctypes.CDLL(velto_standin.embedding_library_path(), mode=ctypes.RTLD_GLOBAL)
import os
runtime = os.path.join(velto_standin.runtime_folder(), "libcoreclr" + velto_standin.LIBRARY_SUFFIX)
assert lib.tavolin_load(runtime.encode()) != 0
keys = (ctypes.c_char_p * 1)(b"APP_PATHS")
values = (ctypes.c_char_p * 1)(os.path.dirname(velto_standin.assembly_path()).encode())
assert lib.tavolin_initialize(b"other", b"ZorvexCLRHostDomain", 1, keys, values) == 0
"""


def test_library_already_loaded_is_adopted_without_shutdown(tmp_path):
    log = str(tmp_path / "shutdown.log")
    outcome = import_outcome(env=dict(standin.startup_env(shutdown_log=log), COREHOST_TRACE="1"), code=PRELOAD)
    assert outcome.ok, outcome.chain
    assert "Using existed module..." in outcome.trace
    for absent in ("No existed module...", "Creating default AppDomain...", "Shutdowning .NET Core host..."):
        assert absent not in outcome.trace
    assert not any(line.startswith("Loading2") for line in outcome.trace)
    assert not os.path.exists(log)


def test_first_loader_shuts_down_once_at_exit(tmp_path):
    log = tmp_path / "shutdown.log"
    outcome = import_outcome(env=dict(standin.startup_env(shutdown_log=str(log)), COREHOST_TRACE="1"))
    assert outcome.ok
    assert outcome.trace[-2:] == ["Shutdowning .NET Core host...", ".NET Core host is down: 0"]
    assert log.read_text() == "tavolin_shutdown\n"


def test_shutdown_after_the_interpreter_is_gone_touches_no_python_object():
    # .NET lets go of what it holds when the runtime shuts down at process
    # exit; by then the interpreter has finalized.
    code = """
import velto_standin, zorvex.velto
velto_standin.hold_python_object([object() for _ in range(3)])
velto_standin.hold_python_object("a text of its own %d" % id(object()))
print("held")
"""
    run = run_python(code, env={"PYTHONMALLOC": "malloc"})
    assert run.returncode == 0, run
    assert run.lines == ["held"]
    assert run.stderr == ""
