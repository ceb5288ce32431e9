"""Every file or folder the documents name exists: in the repository, or
among the files the generator writes (named from its output folder). A
name may be a path from the root, or its end (`objects/host_class.h` in
the runtime's list); `<...>` and `*` stand for any part."""
import fnmatch
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCUMENTS = [os.path.join("docs", name) for name in sorted(os.listdir(os.path.join(ROOT, "docs")))
             if name.endswith(".md")] + ["README.md"]

# A name in backticks that is a path: parts of letters, digits, _ - . < > *,
# ending in a file with one of these endings or in a folder's slash.
PATH = re.compile(r"`((?:[\w<>*.-]+/)*(?:[\w<>*-][\w<>*.-]*\.(?:h|cpp|py|cmake|api|tab|elements|sh|md|txt|\*)"
                  r"|[\w<>*.-]+/))`")
OUTSIDE = ("$", "generated/", "build/", "/")


def repository_paths():
    paths = []
    for folder, folders, files in os.walk(ROOT):
        folders[:] = [f for f in folders if f not in ("build", ".git", "__pycache__")]
        here = os.path.relpath(folder, ROOT)
        paths += [os.path.normpath(os.path.join(here, f)) for f in files]
        paths += [os.path.normpath(os.path.join(here, f)) + "/" for f in folders]
    return paths


def generated_paths(tmp_path):
    out = tmp_path / "out"
    listed = subprocess.run([sys.executable, os.path.join(ROOT, "codegen", "generate.py"), "--api",
                             os.path.join(ROOT, "api"), "--out", str(out), "--list"],
                            capture_output=True, text=True, check=True).stdout.strip().split(";")
    return [os.path.relpath(path, out) for path in listed]


def test_every_path_the_documents_name_exists(tmp_path):
    known = repository_paths() + generated_paths(tmp_path)
    missing = []
    for document in DOCUMENTS:
        with open(os.path.join(ROOT, document), encoding="utf-8") as handle:
            text = handle.read()
        for name in PATH.findall(text):
            if name.startswith(OUTSIDE):
                continue
            pattern = re.sub(r"<[^>]*>", "*", name)
            if not any(fnmatch.fnmatch(path, pattern) or fnmatch.fnmatch(path, "*/" + pattern) for path in known):
                missing.append("%s: %s" % (document, name))
    assert not missing, "named in the documents but not there:\n" + "\n".join(missing)
