"""Member forms beyond plain numbers, strings and wrapped objects, run through
real members of the module against the stand-in: the integer indexer, colour
results, dates, times, decimals, GUIDs, versions, narrow integers, byte
arrays, by-reference lists, enumerators, array lists, collections and typed
arrays."""
import gc
import sys

import pytest

DELEGATE = {
    "Workbook": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workbook_8390C5AB",
    "Worksheet": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Workshee_85366E53",
    "VevadHelper": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_VevadHel_68546835",
    "Vevad": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Vevad_968CBA03",
    "Cell": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Cell_5539E32F",
    "Row": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_Row_71C82E40",
    "RowCollection": "WrpNs_Zorvex.WrpNs_Velto.WrpCs_RowColle_7F77575D",
}


@pytest.fixture
def grid(velto):
    return velto.Workbook().worksheets.get(0).vevad


@pytest.fixture
def book(velto):
    return velto.Workbook()


@pytest.fixture
def sheet(book):
    return book.worksheets.get(0)


@pytest.fixture
def calls(standin):
    """(member, decoded arguments after the handle) of one delegate class since
    the fixture was made."""
    standin.clear_log()

    def of(type_name):
        prefix = DELEGATE[type_name] + "."
        return [(m[len(prefix):], args[1:]) for m, args in standin.call_log() if m.startswith(prefix)]

    return of


@pytest.fixture
def no_leaks(velto, standin):
    """Fails the test when a handle stays live or a reference count moved."""
    gc.collect()
    handles = standin.live_handles()
    yield
    gc.collect()
    assert standin.live_handles() == handles


# ---- the integer indexer -------------------------------------------------------------
INDEXERS = [
    ("RowCollection", lambda grid: grid.rows, "Row"),
    ("Row", lambda grid: grid.rows.get_row_by_index(2), "Cell"),
]


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
def test_indexer_wraps_the_element_as_the_declared_type(velto, grid, calls, owner, make, element):
    holder = make(grid)
    item = holder[7]
    assert type(item) is getattr(velto, element)
    assert ("btp_SqGetItem", ["7"]) in calls(owner)


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
@pytest.mark.parametrize("index", [2 ** 31, -2 ** 31 - 1, 2 ** 40])
def test_indexer_refuses_indices_beyond_32_bits_without_calling_net(grid, calls, owner, make, element, index):
    holder = make(grid)
    with pytest.raises(OverflowError) as info:
        holder[index]
    assert str(info.value) == "the index (%d) is out of the INT32 range" % index
    assert [c for c in calls(owner) if c[0] == "btp_SqGetItem"] == []


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
def test_negative_index_reaches_net_which_reports_it_out_of_range(grid, calls, owner, make, element):
    holder = make(grid)
    with pytest.raises(IndexError, match="^list index out of range$"):
        holder[-1]
    assert ("btp_SqGetItem", ["-1"]) in calls(owner)


@pytest.mark.parametrize("owner, make, element", INDEXERS, ids=[c[0] for c in INDEXERS])
def test_indexed_elements_release_their_handles(grid, no_leaks, owner, make, element):
    holder = make(grid)
    refs = sys.getrefcount(holder)
    for i in range(5):
        holder[i]
    try:
        holder[-1]
    except IndexError:
        pass
    assert sys.getrefcount(holder) == refs


# ---- colours -------------------------------------------------------------------------
@pytest.fixture(scope="module")
def pycanvas(velto):
    import zorvex.pycanvas
    return zorvex.pycanvas


def test_colour_method_results_come_back_as_sibling_colours(velto, book, calls, pycanvas):
    matched = book.get_matching_color(raw_color=pycanvas.Color(0x11223344, 7))
    theme = book.get_theme_color(velto.ThemeColorType.ACCENT1)
    assert (type(matched), matched.argb, matched.known_color) == (pycanvas.Color, 0x11223344, 7)
    assert (type(theme), theme.argb) == (pycanvas.Color, 0)
    assert calls("Workbook") == [("call_000_GetMatchingColor", ["#11223344"]), ("call_000_GetThemeColor", ["4"])]


def test_tab_colour_round_trips(sheet, calls, pycanvas):
    assert sheet.tab_color == pycanvas.Color(0)
    sheet.tab_color = pycanvas.Color(0xFF00FF00, 3)
    got = sheet.tab_color
    assert (got.argb, got.known_color) == (0xFF00FF00, 3)
    assert ("set_TabColor", ["#FF00FF00"]) in calls("Worksheet")


@pytest.mark.parametrize("value", [5, None, "red", 0xFF00FF00])
@pytest.mark.parametrize("use", [
    lambda book, sheet, value: setattr(sheet, "tab_color", value),
    lambda book, sheet, value: book.get_matching_color(value),
], ids=["setter", "argument"])
def test_colour_refuses_other_kinds_before_net_is_called(book, sheet, calls, use, value):
    with pytest.raises(TypeError) as info:
        use(book, sheet, value)
    assert str(info.value) == "can't build Color value from '%s'" % type(value).__name__
    assert [c for c in calls("Worksheet") + calls("Workbook") if "Color" in c[0]] == []


def test_net_exception_gives_no_colour(velto, book, standin):
    standin.raise_next(DELEGATE["Workbook"] + ".call_000_GetThemeColor", "System.ArgumentException", "no theme")
    with pytest.raises(RuntimeError, match=r"^Proxy error\(System.ArgumentException\): no theme$"):
        book.get_theme_color(velto.ThemeColorType.BACKGROUND1)
