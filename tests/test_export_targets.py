"""Pictures and documents written to a path reach it as a save does: the
same rules for what the path names (a file with one name or more, a
device, a pipe, a socket, a folder, a file this process may not write), and
a failed write leaves the old file whole."""
import json
import os
import pathlib
import re
import shutil
import stat
import subprocess
import sys

import pytest

from test_file_roads import NODES, READER

ROOTS = pathlib.Path(__file__).resolve().parent.parent / "platform"

# (what, how it writes `path`): every road that writes a file of its own.
# A picture is only of a blank page (the engine draws nothing into pixels),
# which the options ask for; a document prints the cell.
ROADS = [
    ("workbook save", "book.save(path, blank_picture)"),
    ("workbook document", "filled.save(path, velto.SaveFormat.PDF)"),
    ("sheet pages", "velto.rendering.SheetRender(sheet, blank_pages).to_image(0, path)"),
    ("sheet pages as TIFF", "velto.rendering.SheetRender(sheet, blank_pages).to_tiff(path)"),
    ("workbook pages", "velto.rendering.WorkbookRender(book, blank_pages).to_image(path)"),
]
ROAD_IDS = [name for name, _ in ROADS]

# Sets up `book` and `sheet` with nothing on them, `filled` with a cell, the
# options, and `write(path)` along one road.
SETUP = """
import zorvex.velto as velto
book = velto.Workbook()
sheet = book.worksheets.get(0)
filled = velto.Workbook()
filled.worksheets.get(0).vevad.get("A1").put_value("Total")
blank_pages = velto.rendering.ImageOrPrintOptions()
blank_pages.output_blank_page_when_nothing_to_print = True
blank_picture = velto.ImageSaveOptions(velto.SaveFormat.PNG)
blank_picture.image_or_print_options.output_blank_page_when_nothing_to_print = True
def write(path):
    {road}
"""


def writer(velto, road):
    scope = {}
    exec(SETUP.replace("{road}", road), scope)
    return scope["write"]


@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
@pytest.mark.parametrize("make, kind, error", [case[1:] for case in NODES], ids=[case[0] for case in NODES])
def test_an_export_onto_what_is_not_a_file_keeps_it(velto, tmp_path, road, make, kind, error):
    target = str(tmp_path / "node.png")
    if make is os.mkfifo:
        pytest.skip("a pipe that no one reads would block an export that waits: tested in a child below")
    made = make(target)
    try:
        write = writer(velto, road)
        if error is None:
            write(target)
        else:
            with pytest.raises(RuntimeError, match="System.IO.IOException.*Cannot write '.*node.png': " + re.escape(error)):
                write(target)
        assert kind(os.lstat(target).st_mode)
        assert os.listdir(tmp_path) == ["node.png"]
    finally:
        if made is not None:
            made.close()


# In a child, so that an export that waits for a reader fails the test by
# its time limit instead of holding the suite.
LONELY_PIPE = SETUP + """
import json, os, sys
folder = sys.argv[1]
target = os.path.join(folder, "pipe.png")
os.mkfifo(target)
try:
    write(target)
    error = None
except RuntimeError as e:
    error = str(e)
print(json.dumps([error, os.listdir(folder)]))
"""


@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
def test_an_export_onto_a_pipe_that_no_one_reads_is_refused_at_once(run, tmp_path, road):
    done = run(LONELY_PIPE.replace("{road}", road).replace("sys.argv[1]", repr(str(tmp_path))), timeout=60)
    assert done.returncode == 0, done
    error, left = json.loads(done.lines[-1])
    assert "System.IO.IOException" in error and "no process has the pipe open for reading" in error
    assert left == ["pipe.png"]


@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
def test_an_export_reaches_the_reader_of_a_pipe(velto, tmp_path, road):
    target = tmp_path / "pipe.png"
    os.mkfifo(target)
    write = writer(velto, road)
    reader = subprocess.Popen([sys.executable, "-c", READER, str(target)], stdout=subprocess.PIPE)
    try:
        assert reader.stdout.readline() == b"ready\n"
        write(str(target))
        received = reader.communicate(timeout=60)[0]
    finally:
        reader.kill()
        reader.wait()
    plain = tmp_path / "plain.png"
    write(str(plain))
    assert received == plain.read_bytes() and len(received) > 100
    assert stat.S_ISFIFO(os.lstat(target).st_mode)


@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
def test_an_export_writes_a_file_with_other_names_in_place_and_keeps_its_mode(velto, tmp_path, road):
    target, other = tmp_path / "page.png", tmp_path / "other.png"
    target.write_bytes(b"old")
    target.chmod(0o640)
    os.link(target, other)
    writer(velto, road)(str(target))
    assert os.path.samefile(target, other) and target.stat().st_nlink == 2
    assert other.read_bytes() == target.read_bytes() != b"old"
    assert stat.S_IMODE(target.stat().st_mode) == 0o640
    assert sorted(os.listdir(tmp_path)) == ["other.png", "page.png"]


# The file-size limit fails the write part-way; the old file, with one name
# or two, is left whole and nothing is left beside it.
LIMITED = SETUP + """
import json, os, resource, signal, sys
signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
folder, linked = sys.argv[1], sys.argv[2]
target = os.path.join(folder, "page.png")
with open(target, "wb") as f:
    f.write(b"o" * 400)
if linked:
    os.link(target, os.path.join(folder, "other.png"))
soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
resource.setrlimit(resource.RLIMIT_FSIZE, (500, hard))
try:
    write(target)
    error = None
except RuntimeError as e:
    error = str(e)
resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
left = [open(os.path.join(folder, name), "rb").read().decode() for name in sorted(os.listdir(folder))]
print(json.dumps({"error": error, "left": left}))
"""


@pytest.mark.parametrize("linked", [False, True], ids=["one name", "two names"])
@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
def test_an_export_that_fails_half_way_leaves_the_old_file(run, tmp_path, road, linked):
    code = LIMITED.replace("{road}", road).replace("sys.argv[1], sys.argv[2]", repr((str(tmp_path), linked))[1:-1])
    done = run(code)
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    assert outcome["error"] and "System.IO.IOException" in outcome["error"], outcome
    assert re.search(r"Cannot write '.*page.png': File too large", outcome["error"])
    assert outcome["left"] == ["o" * 400] * (2 if linked else 1)


# Permissions are the process's own: a child that is not root (root drops to
# nobody, in a folder anyone may write) finds a read-only file refused, as
# opening it would refuse it, and a file of another owner written in place,
# so that it keeps its owner. Root may write any file, as opening it may,
# and a file it replaces keeps its owner too.
PERMISSIONS = SETUP.replace("{road}", "pass") + """
import json, os, stat, sys, tempfile
folder = tempfile.mkdtemp()
os.chmod(folder, 0o777)
def node(name, mode):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(b"old")
    os.chmod(path, mode)
    return path
def state(path):
    st = os.stat(path)
    return [open(path, "rb").read() == b"old", stat.S_IMODE(st.st_mode), st.st_uid]
def attempt(path):
    try:
        write(path)
        return None
    except RuntimeError as e:
        return str(e)
as_root = {}
if os.geteuid() == 0:
    root_read_only = node("root-read-only.png", 0o444)
    theirs = node("theirs.png", 0o640)
    os.chown(theirs, 65534, 65534)
    as_root = {"read-only": [attempt(root_read_only), state(root_read_only)], "theirs": [attempt(theirs), state(theirs)]}
    others = node("others.png", 0o666)
    os.setgid(65534)
    os.setuid(65534)
else:
    others = None
read_only = node("read-only.png", 0o444)
outcome = {"uid": os.geteuid(), "root": as_root, "read-only": [attempt(read_only), state(read_only)],
           "others": others and [attempt(others), state(others)], "files": sorted(os.listdir(folder))}
print(json.dumps(outcome))
"""


@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
def test_an_export_keeps_to_the_permissions_of_the_file(run, road):
    done = run(PERMISSIONS.replace("    pass", "    " + road))
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    error, (same, mode, owner) = outcome["read-only"]
    assert error and re.search(r"System\.IO\.IOException.*Cannot write '.*read-only.png': Permission denied", error)
    assert (same, mode, owner) == (True, 0o444, outcome["uid"])
    if outcome["root"]:
        error, (same, mode, owner) = outcome["root"]["read-only"]
        assert error is None and not same and (mode, owner) == (0o444, 0)
        error, (same, mode, owner) = outcome["root"]["theirs"]
        assert error is None and not same and (mode, owner) == (0o640, 65534)  # handed back to its owner
        error, (same, mode, owner) = outcome["others"]
        assert error is None and not same and (mode, owner) == (0o666, 0)
    assert not [f for f in outcome["files"] if f.startswith(".")]  # no temporary file left


WRITE_OPENS = re.compile(r"\bfopen\s*\([^;]*\"[wa]|\bofstream\b|\bstd::fstream\b|\bopen\s*\([^;]*O_(WRONLY|RDWR)|\bcreat\s*\(")


def test_only_the_save_target_opens_a_file_for_writing():
    found = []
    for path in sorted(ROOTS.rglob("*")):
        if path.suffix not in (".cpp", ".h") or path.name.startswith("save_target."):
            continue
        text = path.read_text(errors="replace")
        found += ["%s:%d" % (path.relative_to(ROOTS), text.count("\n", 0, m.start()) + 1) for m in WRITE_OPENS.finditer(text)]
    # The embedding library appends the shutdown line a test asks for.
    assert found == ["tavolin/tavolin.cpp:76"]


# A folder that takes no new file from the process, holding a file the
# process may write: one anyone may write, and one of its own. Root sets it
# up and drops to nobody; another user makes its own folder read-only.
CLOSED_FOLDER = SETUP.replace("{road}", "pass") + """
import json, os, shutil, stat, tempfile
folder = tempfile.mkdtemp(dir="/tmp")
def node(name, mode, owner=None):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        f.write(b"old")
    os.chmod(path, mode)
    if owner is not None:
        os.chown(path, owner, owner)
    return path
try:
    root = os.geteuid() == 0
    anyones = node("anyones.png", 0o666)
    own = node("own.png", 0o644, 65534 if root else None)
    new = os.path.join(folder, "new.png")
    if root:
        os.chmod(folder, 0o755)
        os.setgid(65534)
        os.setuid(65534)
    else:
        os.chmod(folder, 0o555)
    outcome = {}
    for path in (anyones, own, new):
        try:
            write(path)
            error = None
        except RuntimeError as e:
            error = str(e)
        st = os.stat(path) if os.path.exists(path) else None
        outcome[os.path.basename(path)] = [error, st and open(path, "rb").read(3).decode("latin-1"),
                                           st and stat.S_IMODE(st.st_mode), st and st.st_uid]
    outcome["files"] = sorted(os.listdir(folder))
    outcome["uid"] = os.geteuid()
    outcome["folder"] = folder
    print(json.dumps(outcome))
finally:
    if not root:
        os.chmod(folder, 0o755)
"""


@pytest.mark.parametrize("road", [r for _, r in ROADS], ids=ROAD_IDS)
def test_a_file_the_process_may_write_is_written_in_place_where_its_folder_takes_no_new_file(run, road):
    done = run(CLOSED_FOLDER.replace("    pass", "    " + road))
    assert done.returncode == 0, done
    outcome = json.loads(done.lines[-1])
    shutil.rmtree(outcome["folder"])
    for name, mode in (("anyones.png", 0o666), ("own.png", 0o644)):
        error, start, kept_mode, owner = outcome[name]
        assert error is None, error
        assert start != "old" and kept_mode == mode
    assert outcome["own.png"][3] == outcome["uid"]
    # a new file needs the folder, which refuses it
    error, start, _, _ = outcome["new.png"]
    assert error and re.search(r"System\.IO\.IOException.*Cannot write '.*new.png': Permission denied", error)
    assert start is None
    assert outcome["files"] == ["anyones.png", "own.png"]  # nothing left beside them
