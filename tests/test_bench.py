"""The benchmark program runs through with a tiny count and prints a figure
and a verdict for every call and every step of the task. Its times are not
checked: a test run says nothing about speed."""
import os

import pytest

from support.processes import ROOT, TREE, run_python


def test_the_benchmark_runs_and_reports_every_figure():
    bench = os.path.join(os.path.dirname(TREE), "bench")
    if not os.path.isdir(bench):
        pytest.skip("the build has no bench folder")
    code = "import runpy, sys; sys.path.insert(0, %r); sys.argv = ['bench', '--cells', '60', '--calls', '50', '--replace-cells', '60', '--json-cells', '60']; " \
           "runpy.run_path(%r, run_name='__main__')" % (bench, os.path.join(ROOT, "bench", "bench.py"))
    done = run_python(code)
    assert done.returncode == 0, done
    lines = done.lines
    # Every call and step has its row with a figure, whichever anchors this
    # interpreter has (pybind11 and openpyxl are not built or importable
    # everywhere); a row's verdict is given where its anchor is.
    rows = ["no-op entry point", "property get", "property set", "method, one int", "int getter", "overload at its last",
            "overload late", "new wrapper", "write into a fresh sheet", "write over a filled sheet", "read back",
            "replace by pattern", "JsonUtility.import_data / import_object_array"]
    for row in rows:
        assert any(line.strip().startswith(row) for line in lines), (row, lines)
    assert any("no-op entry point" in line and "C-API goal" in line for line in lines)
    if run_python("import openpyxl").returncode == 0:
        verdicts = [line for line in lines if " goal met" in line or " goal missed" in line]
        assert len(verdicts) >= 3 + 3, lines  # the one-by-one and the bulk steps
    assert "60 cells" in done.stdout


def test_the_memory_benchmark_runs_every_road_and_prints_its_figures():
    program = os.path.join(ROOT, "bench", "memory.py")
    done = run_python("import runpy, sys; sys.argv = ['memory', '--rounds', '20', '--warm-up', '5']; "
                      "runpy.run_path(%r, run_name='__main__')" % program)
    assert done.returncode == 0, done
    roads = ["bare workbook", "pivot: filled range", "pivot: loaded CSV", "removal: chart", "removal: shape",
             "removal: comment", "removal: hyperlink", "removal: defined name", "removal: validation",
             "removal: conditional format", "removal: sheet", "removal: pivot table", "sheet lists"]
    for road in roads:
        row = [line for line in done.lines if line.strip().startswith(road)]
        assert len(row) == 1 and len(row[0].split()) >= 6, (road, done.lines)
    assert "20 rounds after 5 of warm-up" in done.stdout
