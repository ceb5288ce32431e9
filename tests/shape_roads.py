"""Fixtures of the roads through shape effects, geometry and shape text: a
shape to start from, and the call log of one described type, its delegate
class taken from the descriptions."""
import os
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "codegen"))

from veltogen import model  # noqa: E402


@pytest.fixture(scope="session")
def delegates():
    """Simple type name to delegate class, for the drawing types and the
    root types they build on."""
    api = model.load(os.path.join(ROOT, "api"))
    return {t.name: t.delegate for full, t in api.by_full.items()
            if full.startswith("Zorvex.Velto.Drawing.") or full in ("Zorvex.Velto.Font", "Zorvex.Velto.FontSetting")}


@pytest.fixture
def calls(standin, delegates):
    """The entry points of one type called since the last look, as (member,
    arguments after the object's handle)."""
    standin.clear_log()

    def log(owner):
        prefix = delegates[owner] + "."
        out = [(m[len(prefix):], args[1:]) for m, args in standin.call_log() if m.startswith(prefix)]
        standin.clear_log()
        return out

    return log


@pytest.fixture
def sheet(velto):
    return velto.Workbook().worksheets.get(0)


@pytest.fixture
def shape(sheet):
    return sheet.shapes.add_rectangle(1, 0, 1, 0, 100, 100)


@pytest.fixture
def drawing(velto):
    return velto.drawing


@pytest.fixture
def texts(velto):
    return velto.drawing.texts

