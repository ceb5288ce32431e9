"""A sheet name holds 31 UTF-16 units, as .NET counts a string's length: a
character beyond the first plane is two. Every road that names a sheet
counts them so: a name set or added takes 31 and refuses 32 with nothing
changed, a safe name is cut to 31 and a copy's name to what its suffix
leaves, each between characters, never between the two halves of a pair."""
import pytest

PAIR = "\U0001F600"  # one character, two units
REFUSED = r"System\.ArgumentException\): The sheet name '.*' is longer than 31 characters"

# name: the name a copy of a sheet so named takes (its stem cut to the 27
# units " (2)" leaves), or None where the name passes 31 units.
NAMES = {
    "a" * 29 + PAIR: "a" * 27 + " (2)",
    PAIR * 15: PAIR * 13 + " (2)",
    PAIR * 15 + "a": PAIR * 13 + " (2)",
    "a" * 26 + PAIR + "b": "a" * 26 + " (2)",
    "a" * 30 + PAIR: None,
    PAIR * 16: None,
    PAIR * 31: None,
}
IDS = ["31 units, a pair last", "30 units of pairs", "31 units, pairs first", "a pair where the copy cuts",
       "32 units, a pair last", "32 units of pairs", "31 pairs"]


# Each road that names a sheet, given a workbook's sheets.
ROADS = {
    "set": lambda sheets, name: setattr(sheets[0], "name", name),
    "add": lambda sheets, name: sheets.add(name),
}


@pytest.mark.parametrize("road", list(ROADS))
@pytest.mark.parametrize("name", list(NAMES), ids=IDS)
def test_a_sheet_name_is_held_to_31_units_on_every_road(velto, road, name):
    sheets = velto.Workbook().worksheets
    if NAMES[name] is None:
        with pytest.raises(RuntimeError, match=REFUSED):
            ROADS[road](sheets, name)
        assert [s.name for s in sheets] == ["Sheet1"]
        return
    ROADS[road](sheets, name)
    assert sheets[len(sheets) - 1].name == name


def set_name(velto, name):
    book = velto.Workbook()
    book.worksheets[0].name = name
    return book


def copied_in_book(velto, name):
    sheets = set_name(velto, name).worksheets
    return [sheets[sheets.add_copy(0)].name]


def combined_with_itself(velto, name):
    book = set_name(velto, name)
    book.combine(book)
    return [s.name for s in book.worksheets][1:]


def combined_into_another(velto, name):
    target = set_name(velto, name)
    target.combine(set_name(velto, name))
    return [s.name for s in target.worksheets][1:]


@pytest.mark.parametrize("road", [copied_in_book, combined_with_itself, combined_into_another],
                         ids=["add_copy", "combined with itself", "combined into another"])
@pytest.mark.parametrize("name", [n for n in NAMES if NAMES[n] is not None],
                         ids=[i for n, i in zip(NAMES, IDS) if NAMES[n] is not None])
def test_a_copys_name_is_cut_to_31_units_between_characters(velto, road, name):
    assert road(velto, name) == [NAMES[name]]


@pytest.mark.parametrize("proposal, safe", [
    (PAIR * 40, PAIR * 15),
    ("a" * 30 + PAIR + "b", "a" * 30),
    ("a" * 29 + PAIR + "b", "a" * 29 + PAIR),
    ("a" * 30 + "\ud83d\ude00", "a" * 30),
    ("a" * 29 + "\ud83d\ude00b", "a" * 29 + PAIR),
    ("/" * 29 + PAIR * 2, "_" * 29 + PAIR),
], ids=["pairs", "a pair past the cut", "a pair last", "halves given apart past the cut",
        "halves given apart last", "replaced characters before pairs"])
def test_a_safe_sheet_name_is_cut_to_31_units_never_inside_a_pair(velto, book, proposal, safe):
    name = velto.VevadHelper.create_safe_sheet_name(proposal)
    assert name == safe
    book.worksheets[0].name = name  # every road takes it
    assert book.worksheets[0].name == safe
