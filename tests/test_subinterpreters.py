"""The module in sub-interpreters. Imported first in one, it starts afresh in
every interpreter that imports it; imported first by the main interpreter,
a sub-interpreter gets its own copy of the root module. Either way every call
that .NET answers through the callbacks returns: none waits for a lock that
its own thread holds. Each run has a short timeout, so a hang fails the test."""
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
