"""Objects that Python constructs, and the results factories hand out, live
as long as their handles: what was set on one is released with its last
handle (Python objects it kept, .NET objects it held, its own values), and
stays while .NET itself keeps the object."""
import gc
import io
import sys

import pytest

CSV = b"a,b\r\n1,2\r\n"


def _stream_options(velto, kept):
    o = velto.StreamProviderOptions()
    o.stream = kept
    o.custom_path = "x" * 1000


def _cell_value(velto, kept):
    h = velto.CellValue()
    h.value = velto.Workbook()


def _child(velto, kept):
    options = velto.LoadOptions()
    options.auto_fitter_options.max_row_height = 12.5


ROADS = {
    "a stream kept by stream provider options": _stream_options,
    "a workbook held by a cell value": _cell_value,
    "a child object of options": _child,
    "format detection": lambda velto, kept: velto.FileFormatUtil.detect_file_format(io.BytesIO(CSV)),
    "text load options": lambda velto, kept: velto.TxtLoadOptions(),
    "load options": lambda velto, kept: velto.LoadOptions(),
    "text save options": lambda velto, kept: velto.TxtSaveOptions(),
    "a load with options": lambda velto, kept: velto.Workbook(io.BytesIO(CSV), velto.TxtLoadOptions()),
    "a save with options": lambda velto, kept: velto.Workbook().save(io.BytesIO(), velto.TxtSaveOptions()),
}


def counts(standin):
    gc.collect()
    return standin.live_handles(), standin.stored_values(), standin.owned_identities()


@pytest.mark.parametrize("road", list(ROADS), ids=list(ROADS))
def test_what_a_dropped_object_held_is_released(velto, standin, road):
    kept = io.BytesIO(b"y" * 1000)
    ROADS[road](velto, kept)  # what is made once for good is made now
    before, references = counts(standin), sys.getrefcount(kept)
    for _ in range(50):
        ROADS[road](velto, kept)
    assert counts(standin) == before
    assert sys.getrefcount(kept) == references


def test_values_stay_while_a_handle_or_the_owner_lives(velto, standin):
    options = velto.LoadOptions()
    child = options.auto_fitter_options
    child.max_row_height = 12.5
    alias = velto.StreamProviderOptions()
    alias.custom_path = "kept"
    again = [alias][0]
    del options, alias
    gc.collect()
    assert child.max_row_height == 12.5  # the child outlives its owner while it has a handle
    assert again.custom_path == "kept"
    options = velto.LoadOptions()
    options.auto_fitter_options.max_row_height = 3.0
    gc.collect()
    assert options.auto_fitter_options.max_row_height == 3.0  # the owner holds its child without a handle


def test_an_object_net_keeps_stays_after_its_last_python_handle(velto, standin):
    options = velto.LoadOptions()
    fitter = velto.AutoFitterOptions()
    fitter.max_row_height = 7.0
    options.auto_fitter_options = fitter  # kept by identity
    holder = velto.CellValue()
    inner = velto.LoadOptions()
    inner.auto_fitter_options.max_row_height = 8.0
    holder.value = inner  # kept by a handle of its own
    del fitter, inner
    gc.collect()
    assert options.auto_fitter_options.max_row_height == 7.0
    assert holder.value.auto_fitter_options.max_row_height == 8.0
    handles = standin.settled_handles()
    del holder
    assert standin.settled_handles() == handles - 2  # its own handle, and the one it kept of the options
