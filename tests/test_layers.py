"""The layers check on small trees: what it must find, and that the
repository passes it."""
import os
import shutil
import subprocess
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CHECK = os.path.join(ROOT, "scripts", "layers.py")


def write_tree(base, files):
    for path, text in files.items():
        full = os.path.join(str(base), path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run_check(root, generated=None):
    args = [sys.executable, CHECK, str(root)] + (["--generated", str(generated)] if generated else [])
    done = subprocess.run(args, capture_output=True, text=True)
    return done.returncode, done.stderr


# Each tree is (hand-written files, generated files, what the report must say).
TREES = {
    # The adapter includes a generated key header, which reaches into core/:
    # only reading through the generated folder shows it.
    "through a generated header": (
        {"platform/assembly/adapter/objects.cpp": '#include "keys/sheet.h"\n',
         "platform/assembly/core/behaviour.h": '#include "../adapter/objects.h"\n',
         "platform/assembly/adapter/objects.h": ""},
        {"standin/keys/sheet.h": '#include "platform/assembly/core/behaviour.h"\n'},
        ["<generated>/standin/keys/sheet.h includes platform/assembly/core/behaviour.h"
         " (platform/assembly/core/ is not below platform/assembly/rows/)"]),
    # Two headers of one folder that include each other.
    "between files of one folder": (
        {"platform/assembly/generic/elements.h": '#include "facades.h"\n',
         "platform/assembly/generic/facades.h": '#include "elements.h"\n'},
        {},
        ["Files include each other in a circle:",
         "platform/assembly/generic/elements.h -> platform/assembly/generic/facades.h"
         " -> platform/assembly/generic/elements.h"]),
    "a native test program that something includes": (
        {"tests/native/probe/probe.h": "",
         "runtime/core/errors.cpp": '#include "../../tests/native/probe/probe.h"\n'},
        {},
        ["runtime/core/errors.cpp includes ../../tests/native/probe/probe.h"
         " (tests/native/probe/ is not below runtime/core/)"]),
}


@pytest.mark.parametrize("name", sorted(TREES))
def test_the_check_finds(tmp_path, name):
    files, generated, expected = TREES[name]
    write_tree(tmp_path / "repo", files)
    write_tree(tmp_path / "generated", generated)
    code, report = run_check(tmp_path / "repo", tmp_path / "generated")
    assert code == 1
    for line in expected:
        assert line in report


def test_a_native_test_program_may_include_either_stack(tmp_path):
    write_tree(tmp_path, {"tests/native/engine_probe.cpp": '#include "../../platform/engine/engine.h"\n'
                                                          '#include "../../host/pal.h"\n',
                          "platform/engine/engine.h": "", "host/pal.h": ""})
    assert run_check(tmp_path) == (0, "")


def test_the_repository_passes():
    tree = os.environ.get("VELTO_TREE")
    generated = os.path.join(os.path.dirname(tree), "generated") if tree else None
    if not generated or not os.path.isdir(generated):
        pytest.skip("no generated folder beside the tree")
    assert run_check(ROOT, generated) == (0, "")


def compiled_objects(base, sources):
    """Compiles each source into an object at its path below `base`, as a
    target's CMakeFiles/<target>.dir folder holds them."""
    compiler = shutil.which("g++") or shutil.which("c++")
    for path, text in sources.items():
        source = base / path
        source.parent.mkdir(parents=True, exist_ok=True)
        source.write_text(text)
        target = base / "objects" / (path + ".o")
        target.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run([compiler, "-c", "-o", str(target), str(source)], check=True)
    return base / "objects"


# Each case is (sources, the line the report must hold, or None where the
# objects pass): a call only the link joins, through a declaration that no
# include shows.
LINKED = {
    "a call upward": (
        {"platform/assembly/root/notes.cpp": "void anchored_shapes();\nvoid move_notes() { anchored_shapes(); }\n",
         "platform/assembly/drawing/shapes.cpp": "void anchored_shapes() {}\n"},
        "platform/assembly/root/notes.cpp uses anchored_shapes(), defined in platform/assembly/drawing/shapes.cpp"
        " (platform/assembly/drawing/ is not below platform/assembly/root/)"),
    "a call beside, in one layer": (
        {"platform/assembly/root/names.cpp": "extern int table_count;\nint names() { return table_count; }\n",
         "platform/assembly/tables/tables.cpp": "int table_count = 0;\n"},
        "platform/assembly/root/names.cpp uses table_count, defined in platform/assembly/tables/tables.cpp"),
    "a module call upward": (
        {"runtime/core/hooks.cpp": "extern int root_definition;\nint hooks() { return root_definition; }\n",
         "generic/root_module.cpp": "int root_definition = 0;\n"},
        "runtime/core/hooks.cpp uses root_definition, defined in generic/root_module.cpp"
        " (generic/ is not below runtime/core/)"),
    "a module call beside, in one layer": (
        {"runtime/callbacks/tables.cpp": "void write_list();\nvoid tables() { write_list(); }\n",
         "runtime/protocol/lists.cpp": "void write_list() {}\n"},
        "runtime/callbacks/tables.cpp uses write_list(), defined in runtime/protocol/lists.cpp"),
    "a call downward": (
        {"platform/assembly/drawing/shapes.cpp": "void move_notes();\nvoid anchored() { move_notes(); }\n",
         "platform/assembly/root/notes.cpp": "void move_notes() {}\n"},
        None),
}


@pytest.mark.skipif(not (shutil.which("g++") or shutil.which("c++")) or not shutil.which("nm"),
                    reason="no compiler or nm")
@pytest.mark.parametrize("name", sorted(LINKED))
def test_the_link_check_finds(tmp_path, name):
    sources, expected = LINKED[name]
    objects = compiled_objects(tmp_path, sources)
    done = subprocess.run([sys.executable, CHECK, str(tmp_path), "--objects", str(objects)],
                          capture_output=True, text=True)
    if expected is None:
        assert (done.returncode, done.stderr) == (0, "")
    else:
        assert done.returncode == 1 and expected in done.stderr, done.stderr


@pytest.mark.skipif(not (shutil.which("g++") or shutil.which("c++")) or not shutil.which("nm"),
                    reason="no compiler or nm")
def test_the_link_check_passes_over_objects_of_removed_sources(tmp_path):
    # A source moved to another folder leaves its old object in the target's
    # folder until a clean build; that object links into nothing.
    sources, _ = LINKED["a module call upward"]
    objects = compiled_objects(tmp_path, sources)
    (tmp_path / "runtime/core/hooks.cpp").unlink()
    done = subprocess.run([sys.executable, CHECK, str(tmp_path), "--objects", str(objects)],
                          capture_output=True, text=True)
    assert (done.returncode, done.stderr) == (0, "")
