"""The module in sub-interpreters. Imported first in one, it starts afresh in
every interpreter that imports it (up to 3.12; from 3.13 on the others take
it from the interpreter's cache); imported first by the main interpreter, a
sub-interpreter gets its own copy of the root module. Either way every call
that .NET answers through the callbacks returns: none waits for a lock that
its own thread holds. Each run has a short timeout, so a hang fails the test."""
import sys

import pytest

_testcapi = pytest.importorskip("_testcapi")
if not hasattr(_testcapi, "run_in_subinterp"):
    pytest.skip("this interpreter cannot run code in a sub-interpreter", allow_module_level=True)

# Texts .NET builds, a stream written and read back through the raw I/O
# callbacks, a .NET exception through the exception callback.
WORK = r"""
import io
import zorvex.velto as velto
book = velto.Workbook()
sheet = book.worksheets.get(0)
sheet.vevad.get("A1").put_value("x")
out = io.BytesIO()
book.save(out, velto.SaveFormat.CSV)
info = velto.FileFormatUtil.detect_file_format(io.BytesIO(out.getvalue()))
try:
    book.worksheets.get(9)
    refused = None
except RuntimeError as e:
    refused = str(e).split(":")[0]
print(sheet.name, out.getvalue(), info.load_format.name, velto.charts.ChartType.__module__, refused, flush=True)
"""

DRIVER = r"""
import _testcapi
import velto_standin
WORK = %r

def main():
    exec(WORK, {})

def sub():
    print("sub-interpreter", _testcapi.run_in_subinterp(WORK), flush=True)

class Listed(list):
    def index(self, value):  # Python code: it runs only with the lock
        return super().index(value)

def without_the_lock():
    found = velto_standin.call_callback("olist_index_of", Listed([1, "v"]), 0, "v", release_lock=True)
    print("without the lock", found)

%s
"""

DONE = "Sheet1 b'x\\r\\n' CSV zorvex.velto.charts Proxy error(System.IndexOutOfRangeException)"


@pytest.mark.parametrize("steps, expected", [
    ("sub(); sub(); main()", [DONE, "sub-interpreter 0", DONE, "sub-interpreter 0", DONE]),
    ("main(); sub()", [DONE, DONE, "sub-interpreter 0"]),
    # Once a sub-interpreter exists, the interpreter's own test of the lock
    # answers yes on every thread; a call without it must still take it.
    ("sub(); without_the_lock()", [DONE, "sub-interpreter 0", "without the lock 1"]),
], ids=["first-in-a-sub-interpreter", "after-the-main-interpreter", "callback-without-the-lock"])
def test_sub_interpreters_run_the_module_to_the_end(run, steps, expected):
    result = run(DRIVER % (WORK, steps), timeout=60)
    assert result.returncode == 0, result
    assert result.lines == expected, result


# A .NET object hung on one of the module's enumeration classes in a
# sub-interpreter that started the module. Up to 3.12 the interpreter drops
# its copy of the module as it ends, and the class must go with it: kept by
# the module past that end, no interpreter could ever collect it, nor what
# it reaches. From 3.13 on, later imports take the module, classes and all,
# from the copy the interpreter keeps. Either way the next interpreter's
# enumeration results are members of its own module's classes.
HUNG = r"""
import _testcapi, gc, sys
import velto_standin
before = velto_standin.live_handles()
assert _testcapi.run_in_subinterp("import zorvex.velto as v\nv.charts.ChartType.kept = v.Workbook()") == 0
gc.collect()
left = velto_standin.live_handles() - before
import zorvex.velto as velto
kind = velto.Workbook().worksheets.get(0).vevad.get("A1").type
print(left > 0, hasattr(velto.charts.ChartType, "kept"), type(kind) is velto.CellValueType, kind.name)
"""


def test_a_sub_interpreter_takes_its_enumeration_classes_with_it(run):
    result = run(HUNG, timeout=60)
    assert result.returncode == 0, result
    cached = sys.version_info >= (3, 13)
    assert result.lines == ["%s %s True IS_NULL" % (cached, cached)], result
