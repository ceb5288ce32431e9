"""The start-up trace: switched by COREHOST_TRACE, lines ended by CR LF."""
import pytest
import velto_standin as standin

from support.processes import run_python

IMPORT = "import zorvex.velto\n"


def trace_of(value, extra_env=None):
    env = dict(extra_env or {})
    if value is not None:
        env["COREHOST_TRACE"] = value
    run = run_python(IMPORT, env=env, text=False)
    assert run.returncode == 0, run
    return run.stdout


@pytest.mark.parametrize("value", ["1", "3x", "42"])
def test_positive_values_switch_the_trace_on(value):
    out = trace_of(value)
    assert out.startswith(b"CLR host tracing enabled\r\n")
    assert b"\n" not in out.replace(b"\r\n", b"")


@pytest.mark.parametrize("value", ["0", "-1", "letters", "", None])
def test_other_values_write_nothing_at_start_or_exit(value):
    assert trace_of(value) == b""


def test_lines_of_a_first_start_in_order():
    lines = trace_of("1").decode().split("\r\n")
    expected_prefixes = [
        "CLR host tracing enabled",
        "Initializing .NET Core host...",
        "NETCORE_DIR: '",
        "PRODUCT_ASSEMBLY_DIR: '",
        "Loading: '",
        "Try get module...",
        "No existed module...",
        "wrap dll loaded",
        "Loading2: '",
        ".NET Core host ready.",
        "Creating default AppDomain...",
        "APP_PATH: '",
        "APP_NI_PATHS: '",
        "NATIVE_DLL_SEARCH_DIRECTORIES: '",
        "HOST_EXE_PATH: '",
        "Default AppDomain ready.",
        "Shutdowning .NET Core host...",
        ".NET Core host is down: 0",
        "",
    ]
    assert len(lines) == len(expected_prefixes), lines
    for line, prefix in zip(lines, expected_prefixes):
        assert line.startswith(prefix), (line, prefix)
    assert lines[4].endswith("libzorvex.tavolin%s'" % standin.LIBRARY_SUFFIX)
    assert lines[8].endswith("libcoreclr%s'" % standin.LIBRARY_SUFFIX)
