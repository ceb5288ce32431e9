"""The benchmark program runs through with a tiny count and prints a figure
and a verdict for every call and every step of the task. Its times are not
checked: a test run says nothing about speed."""
import os

import pytest

from conftest import ROOT, TREE, run_python


def test_the_benchmark_runs_and_reports_every_figure():
    bench = os.path.join(os.path.dirname(TREE), "bench")
    if not os.path.isdir(bench):
        pytest.skip("the build has no bench folder")
    code = "import runpy, sys; sys.path.insert(0, %r); sys.argv = ['bench', '--cells', '60', '--calls', '50']; " \
           "runpy.run_path(%r, run_name='__main__')" % (bench, os.path.join(ROOT, "bench", "bench.py"))
    done = run_python(code)
    assert done.returncode == 0, done
    lines = done.lines
    calls = [line for line in lines if " goal met" in line or " goal missed" in line]
    # Seven calls and three one-by-one steps; the three bulk steps only beside
    # openpyxl, which only some interpreters here can import.
    has_openpyxl = run_python("import openpyxl").returncode == 0
    assert len(calls) == 7 + 3 + (3 if has_openpyxl else 0), lines
    assert any("no-op entry point" in line and "C-API goal" in line for line in calls)
    assert "60 cells" in done.stdout
