"""Positional-argument checks and the bundling hook folders."""
import os

import pytest


@pytest.mark.parametrize(
    "count,name,minimum,maximum,message",
    [
        (2, "pop", 0, 1, "pop() takes at most 1 argument (2 given)"),
        (1, "swap", 2, 2, "swap() takes exactly 2 arguments (1 given)"),
        (0, "read", 1, 3, "read() takes at least 1 argument (0 given)"),
        (5, None, 0, 2, "function takes at most 2 arguments (5 given)"),
    ],
)
def test_argument_count_out_of_range(probe, count, name, minimum, maximum, message):
    with pytest.raises(TypeError) as caught:
        probe.check_args_count(count, name, minimum, maximum)
    assert str(caught.value) == message


@pytest.mark.parametrize("count", [0, 1])
def test_argument_count_in_range(probe, count):
    assert probe.check_args_count(count, "pop", 0, 1) is None


@pytest.mark.parametrize(
    "value,result,error",
    [
        (None, -777, None),
        (5, 5, None),
        (True, 1, None),
        ("5", None, (TypeError, "argument should be integer or None, not 'str'")),
        (2**70, None, (OverflowError, None)),
    ],
)
def test_optional_size_argument(probe, value, result, error):
    if error is None:
        assert probe.optional_ssize(value) == result
        return
    with pytest.raises(error[0]) as caught:
        probe.optional_ssize(value)
    if error[1]:
        assert str(caught.value) == error[1]


def test_hook_folders_of_this_package_and_its_siblings(velto):
    folder = os.path.dirname(velto.__file__)
    assert velto.get_pyinstaller_hook_dirs() == [
        os.path.join(folder, "__pyinstaller"),
        *[os.path.join(folder, name, "__pyinstaller") for name in ("velto", "pycanvas", "pymirror", "pymerrow", "pybase")],
    ]
    with pytest.raises(TypeError):
        velto.get_pyinstaller_hook_dirs(1)
