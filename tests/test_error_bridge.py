"""Errors across the boundary: .NET exceptions in, Python errors out as text."""
import sys

import pytest


@pytest.mark.parametrize(
    "type_text,message,expected",
    [
        ("System.IO.IOException", "disk full", "Proxy error(System.IO.IOException): disk full"),
        ("System.Exception", None, "Proxy error(System.Exception): <unknown>"),
        (None, None, "Proxy error(<unknown>): <unknown>"),
    ],
)
def test_dotnet_exception_becomes_runtime_error(probe, type_text, message, expected):
    with pytest.raises(RuntimeError) as caught:
        probe.clr_exception(type_text, message)
    assert str(caught.value) == expected


def test_dotnet_exception_replaces_a_pending_error(probe):
    try:
        raise KeyError("old")
    except KeyError:
        with pytest.raises(RuntimeError) as caught:
            probe.clr_exception("System.Exception", "new")
    assert caught.value.__cause__ is None


def raised_with_traceback():
    try:
        raise ValueError("deep")
    except ValueError as error:
        return error


@pytest.mark.parametrize(
    "error,expected",
    [
        (ValueError("boom"), "ValueError: boom\n"),
        (KeyError("k"), "KeyError: 'k'\n"),
    ],
)
def test_python_error_without_traceback_is_formatted_once_and_cleared(probe, error, expected):
    status, text, pending = probe.catch_and_clear(error)
    assert (status, text, pending) == (0, expected, 0)


def test_python_error_with_traceback_is_formatted_whole(probe):
    status, text, pending = probe.catch_and_clear(raised_with_traceback())
    assert status == 0 and pending == 0
    assert text.startswith("Traceback (most recent call last):\n")
    assert text.endswith("ValueError: deep\n")


def test_no_pending_error_gives_no_text(probe):
    assert probe.catch_and_clear(None) == (-1, None, 0)


def test_failing_formatter_falls_back_to_the_plain_text(probe, monkeypatch):
    import traceback

    def broken(*args):
        raise LookupError("formatter broke")

    monkeypatch.setattr(traceback, "format_exception", broken)
    reported = []
    monkeypatch.setattr(sys, "unraisablehook", reported.append)
    status, text, pending = probe.catch_and_clear(raised_with_traceback())
    assert (status, text, pending) == (0, "ValueError: deep", 0)
    assert [type(r.exc_value) for r in reported] == [LookupError]
    assert reported[0].object == "FormatCallbackException"


def test_module_error_chains_the_pending_one(probe):
    cause = TypeError("step failed")
    with pytest.raises(ImportError) as caught:
        probe.module_init_error("zorvex.velto", -1006, cause)
    error = caught.value
    assert str(error) == "One or more errors occurred while loading the module 'zorvex.velto' (-1006)"
    assert error.__cause__ is cause and error.__context__ is cause
    assert error.__suppress_context__


def test_module_error_without_pending_error_is_plain(probe):
    with pytest.raises(ImportError) as caught:
        probe.module_init_error("zorvex.velto", -1005, None)
    assert caught.value.__cause__ is None and caught.value.__context__ is None
