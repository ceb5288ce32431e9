"""Finding the runtime folder and the assembly folders."""
import os
import shutil
import subprocess
import sys

import pytest
import velto_standin as standin

from support.processes import run_python

SUFFIX = standin.LIBRARY_SUFFIX


def probe_lines(variants, *args):
    out = subprocess.run([os.path.join(variants, "discovery_probe")] + list(args), capture_output=True, text=True)
    assert out.returncode == 0, out
    return out.stdout.splitlines()


@pytest.mark.parametrize(
    "name,parsed",
    [
        ("netcore8.0", "8.0"),
        ("netcore08.0", "8.0"),
        ("netcore10.1", "10.1"),
        ("netcore2147483647.0", "2147483647.0"),
        ("netcore8", "refused"),
        ("netcore8.0.1", "refused"),
        ("netcore.8", "refused"),
        ("netcore8.x", "refused"),
        ("NetCore8.0", "refused"),
        ("netcore99999999999.0", "refused"),
        ("netcore2147483648.0", "refused"),
        ("netcore", "refused"),
        ("", "refused"),
    ],
)
def test_runtime_folder_names(variants, name, parsed):
    assert probe_lines(variants, "parse", name) == [parsed]


def make_runtime_root(root, with_library, without_library=()):
    """netcore<x> folders, the stand-in libraries linked into those that have them."""
    for name in with_library:
        folder = root / name
        folder.mkdir()
        for library in ("libzorvex.tavolin" + SUFFIX, "libcoreclr" + SUFFIX):
            os.symlink(os.path.join(standin_runtime_folder(), library), str(folder / library))
    for name in without_library:
        (root / name).mkdir()


def standin_runtime_folder():
    return os.path.join(os.environ["VELTO_TREE"], "zorvex", "runtime", "netcore8.0")


def traced_folders(env):
    env = dict(env, COREHOST_TRACE="1")
    run = run_python("try:\n    import zorvex.velto\nexcept ImportError as e:\n    print('failed', e.__cause__)\n", env=env)
    assert run.returncode == 0, run
    found = {}
    for line in run.lines:
        for key in ("NETCORE_DIR", "PRODUCT_ASSEMBLY_DIR"):
            if line.startswith(key + ": '"):
                found[key] = line[len(key) + 3 : -1]
    found["failed"] = [line for line in run.lines if line.startswith("failed")]
    return found


@pytest.mark.parametrize("trailing", ["", "/"])
def test_highest_version_with_the_library_is_chosen(tmp_path, trailing):
    make_runtime_root(tmp_path, ["netcore6.0", "netcore8.0"], ["netcore10.1"])
    found = traced_folders({"NETCORE_WRAPPER_NETCORE_DIR_zorvex": str(tmp_path) + trailing})
    assert found["NETCORE_DIR"] == str(tmp_path / "netcore8.0")
    assert found["failed"] == []


def test_root_without_a_runtime_falls_back_to_the_executable_folder(tmp_path):
    make_runtime_root(tmp_path, [], ["netcore8.0", "netcore8"])
    found = traced_folders({"NETCORE_WRAPPER_NETCORE_DIR_zorvex": str(tmp_path)})
    exe_folder = os.path.dirname(os.path.realpath(sys.executable))
    assert found["NETCORE_DIR"] == exe_folder


def test_neither_variable_set_uses_the_executable_folder_once():
    # The package's start file fills unset variables; set but empty counts as unset.
    found = traced_folders({"NETCORE_WRAPPER_NETCORE_DIR_zorvex": "", "NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex": ""})
    exe_folder = os.path.dirname(os.path.realpath(sys.executable))
    assert found["NETCORE_DIR"] == exe_folder
    assert found["PRODUCT_ASSEMBLY_DIR"] == exe_folder
    assert found["failed"] == ["failed DynamicLibrary::load"]


def test_assembly_folders_put_pycanvas_last_and_the_runtime_after(tmp_path, variants):
    for name in ("a", "pycanvas", "b"):
        (tmp_path / name).mkdir()
    (tmp_path / "not-a-folder").write_text("")
    order = [name for name in os.listdir(str(tmp_path)) if (tmp_path / name).is_dir()]
    expected = [str(tmp_path / name) for name in reversed(order) if name != "pycanvas"]
    expected.append(str(tmp_path / "pycanvas"))
    assert probe_lines(variants, "apps", str(tmp_path), "0") == expected
    assert probe_lines(variants, "apps", str(tmp_path) + "/", "0") == expected

    found = traced_folders({"NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex": str(tmp_path)})
    assert found["PRODUCT_ASSEMBLY_DIR"] == ":".join(expected + [standin_runtime_folder()])


def test_debug_lists_only_folders_with_a_debug_subfolder(tmp_path, variants):
    for name in ("with", "without"):
        (tmp_path / name).mkdir()
    (tmp_path / "with" / "debug").mkdir()
    assert probe_lines(variants, "apps", str(tmp_path), "1") == [str(tmp_path / "with" / "debug")]


def test_runtime_folder_is_not_repeated_in_the_assembly_path(tmp_path):
    runtime = standin_runtime_folder()
    found = traced_folders(
        {
            "NETCORE_WRAPPER_NETCORE_DIR_zorvex": os.path.dirname(runtime),
            "NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex": os.path.dirname(os.path.dirname(runtime)),
        }
    )
    assert found["PRODUCT_ASSEMBLY_DIR"].split(":").count(runtime) == 1


def test_executable_path_too_long_for_the_buffer_never_loads_by_bare_name(tmp_path):
    deep = tmp_path
    while len(str(deep)) < 1100:
        deep = deep / ("d" * 200)
    deep.mkdir(parents=True)
    exe = deep / os.path.basename(sys.executable)
    shutil.copy2(os.path.realpath(sys.executable), str(exe))
    # A library of the embedding library's name on the loader's own search
    # path must not be picked up.
    env = {
        "COREHOST_TRACE": "1",
        "PYTHONHOME": sys.base_prefix,
        "LD_LIBRARY_PATH": standin_runtime_folder(),
        "NETCORE_WRAPPER_NETCORE_DIR_zorvex": "",
        "NETCORE_WRAPPER_ASSEMBLY_DIR_zorvex": "",
    }
    run = run_python(
        "try:\n    import zorvex.velto\nexcept ImportError as e:\n    print('failed', e.__cause__)\n",
        env=env,
        executable=str(exe),
    )
    assert run.returncode == 0, run
    assert "NETCORE_DIR: ''" in run.lines
    assert "failed DynamicLibrary::load" in run.lines
