"""A sheet name holds 31 UTF-16 units, as .NET counts a string's length: a
character beyond the first plane is two. Every road that names a sheet
counts them so: a name set or added takes 31 and refuses 32 with nothing
changed, a safe name is cut to 31 and a copy's name to what its suffix
leaves, each between characters, never between the two halves of a pair."""
import pytest

PAIR = "\U0001F600"  # one character, two units
REFUSED = r"System\.ArgumentException\): The sheet name '.*' is longer than 31 characters"

# Names of 30 and 31 units, each with the name its copy takes: the stem cut
# to the 27 units " (2)" leaves, between characters.
COPIED = {
    PAIR * 15: PAIR * 13 + " (2)",
    PAIR * 15 + "a": PAIR * 13 + " (2)",
    "a" * 26 + PAIR + "b": "a" * 26 + " (2)",
    "a" * 25 + PAIR + "b": "a" * 25 + PAIR + " (2)",
}
COPIED_IDS = ["30 units of pairs", "31 units, pairs first", "a pair where the cut falls", "a pair kept by the cut"]
# Names past 31 units that are 31 characters or fewer.
PAST = {"32 units, a pair last": "a" * 30 + PAIR, "32 units of pairs": PAIR * 16, "31 pairs": PAIR * 31}

# Each road that names a sheet, given a workbook's sheets.
ROADS = {
    "set": lambda sheets, name: setattr(sheets[0], "name", name),
    "add": lambda sheets, name: sheets.add(name),
}


@pytest.mark.parametrize("road", list(ROADS))
@pytest.mark.parametrize("name", list(PAST.values()), ids=list(PAST))
def test_a_sheet_name_past_31_units_is_refused_on_every_road(velto, road, name):
    sheets = velto.Workbook().worksheets
    with pytest.raises(RuntimeError, match=REFUSED):
        ROADS[road](sheets, name)
    assert [s.name for s in sheets] == ["Sheet1"]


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
@pytest.mark.parametrize("name", list(COPIED), ids=COPIED_IDS)
def test_a_copys_name_is_cut_to_31_units_between_characters(velto, road, name):
    assert road(velto, name) == [COPIED[name]]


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
