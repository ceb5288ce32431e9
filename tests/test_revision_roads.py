"""The revision logs of a shared workbook through the module against the
stand-in: records leave their collections as the base class and are cast
to their kind by hand, each kind reads its own values, and the header,
the highlighting options and the log list convert what they are given."""
import datetime
import gc
import uuid

import pytest

from support.refused import refusal, through_refusal

from support.refcounts import steady
from support.handles import HandleCount

NS = "Zorvex.Velto.Revisions."
# kind, its RevisionType member
KINDS = [("RevisionAutoFormat", "AUTO_FORMAT"), ("RevisionCellChange", "CHANGE_VEVAD"),
         ("RevisionCellComment", "COMMENT"), ("RevisionCellMove", "MOVE_VEVAD"), ("RevisionCustomView", "CUSTOM_VIEW"),
         ("RevisionDefinedName", "DEFINED_NAME"), ("RevisionFormat", "FORMAT"),
         ("RevisionInsertDelete", "INSERT_DELETE"), ("RevisionInsertSheet", "INSERT_SHEET"),
         ("RevisionMergeConflict", "MERGE_CONFLICT"), ("RevisionQueryTable", "QUERY_TABLE"),
         ("RevisionRenameSheet", "RENAME_SHEET")]


@pytest.fixture
def r(velto):
    return velto.revisions


@pytest.fixture
def record(probe, standin, r):
    """A new .NET record of the kind, wrapped as that kind."""
    def make(kind):
        return probe.wrap(standin.new_object(NS + kind), getattr(r, kind))
    return make


def test_records_leave_their_collection_as_the_base_and_cast_to_their_kind(velto, r, made, record, standin):
    records = made("revisions.RevisionCollection", 0)
    for kind, _ in KINDS:
        records.append(record(kind))
    items = list(records)
    assert [type(x) for x in items] == [r.Revision] * 12 and type(records[3]) is r.Revision
    assert [x.type for x in items] == [r.RevisionType[member] for _, member in KINDS]
    for (kind, _), item in zip(KINDS, items):
        cls = getattr(r, kind)
        cast = cls._cast_to(item)
        assert cast.status != 0 and type(cast.value) is cls and cast.value == item, kind
        assert isinstance(cast.value, r.Revision) and cast.value.id == 0
        with pytest.raises(RuntimeError, match=refusal("Revision.Worksheet")):  # no engine sheet behind it
            cast.value.worksheet
        assert cls._is_assignable(item) is True and type(cls._cast_as(item).value) is cls
    # A record of another kind is no cell change: .NET's cast refuses it, "as" gives nothing.
    with pytest.raises(RuntimeError, match="InvalidCastException"):
        r.RevisionCellChange._cast_to(items[6])
    assert r.RevisionCellChange._cast_as(items[6]).status == 0 and r.RevisionCellChange._is_assignable(items[6]) is False
    # Anything not .NET casts to nothing, without an error.
    assert r.RevisionCellChange._cast_to(5).status == 0 and r.RevisionCellChange._cast_to(items[1]).value._cast_from(items[1]).status == 0
    with pytest.raises(TypeError, match="expects a .Net Object argument, got a int object"):
        r.RevisionCellChange._reinterpret_obj(5)
    # An insertion holds records of its own, which again arrive as the base.
    insert = r.RevisionInsertDelete._cast_to(records[7]).value
    insert.revisions.append(record("RevisionRenameSheet"))
    inner = r.RevisionInsertDelete._cast_to(records[7]).value.revisions
    assert type(inner) is r.RevisionCollection and type(inner[0]) is r.Revision
    assert inner[0].type is r.RevisionType.RENAME_SHEET
    # A kind given where the base is expected is taken as it is.
    assert records.index_of(record("RevisionMergeConflict"), 0) == -1 and records.last_index_of(items[11]) == 11
    steady(standin, lambda: [getattr(r, kind)._cast_to(x).value.type for (kind, _), x in zip(KINDS, records)])


def test_a_record_of_the_base_answers_the_type_it_was_given(probe, standin, r):
    plain = probe.wrap(standin.new_object(NS + "Revision"), r.Revision)
    assert standin.set_int_property(probe.handle_of(plain), "Type", 9)
    assert plain.type is r.RevisionType.UNDO and r.RevisionType(9) is r.RevisionType.UNDO
    standin.set_int_property(probe.handle_of(plain), "Type", 99)
    with pytest.raises(ValueError, match="99 is not a valid RevisionType"):
        plain.type
    steady(standin, lambda: pytest.raises(ValueError, lambda: plain.type))
    with pytest.raises(TypeError, match="type has no available constructor"):
        r.Revision()


def test_each_kind_reads_its_own_values(velto, r, record, probe, standin):
    change = record("RevisionCellChange")
    standin.set_int_property(probe.handle_of(change), "Row", 7)
    assert (change.row, change.column, change.is_new_formatted, change.cell_name, change.old_value) == (7, 0, False, None, None)
    assert type(change.new_style) is velto.Style and type(change.old_style) is velto.Style
    assert change.new_style is not change.new_style  # a new wrapper on every read
    assert record("RevisionCustomView").guid == uuid.UUID(int=0)
    assert record("RevisionCustomView").action_type is r.RevisionActionType.ADD
    with pytest.raises(RuntimeError, match=refusal("RevisionCellMove.SourceArea")):
        record("RevisionCellMove").source_area
    areas = record("RevisionFormat").areas
    assert type(areas).__name__ == "_ArrayWrapper_FAC80651" and len(areas) == 0
    assert (record("RevisionInsertSheet").sheet_position, record("RevisionQueryTable").field_id) == (0, 0)
    with pytest.raises(AttributeError):
        change.cell_name = "A1"
    with pytest.raises(TypeError, match="type has no available constructor"):
        r.RevisionCellChange()


def test_a_comment_record_takes_its_cell_name_and_nothing_else(r, record, entries, standin):
    comment = record("RevisionCellComment")
    entries("E35EB7DF")
    comment.cell_name = "B2"
    assert comment.cell_name == "B2"
    comment.cell_name = None
    assert comment.cell_name is None
    assert entries("E35EB7DF") == [("set_CellName", ["'B2'"]), ("get_CellName", []), ("set_CellName", ["None"]),
                                   ("get_CellName", [])]
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        comment.cell_name = 5
    with pytest.raises(TypeError):
        del comment.cell_name
    with pytest.raises(AttributeError):
        comment.old_length = 1
    assert entries("E35EB7DF") == []
    steady(standin, lambda: (setattr(comment, "cell_name", "C3"), comment.cell_name))


# ---- the logs, their headers and highlighting ---------------------------------------------------
def test_a_workbook_gives_its_logs_with_their_headers(velto, r, made, standin, entries):
    logs = velto.Workbook().worksheets.revision_logs
    assert type(logs) is r.RevisionLogCollection and (len(logs), logs.length) == (0, 0)
    with pytest.raises(IndexError, match="list index out of range"):
        logs[0]
    with pytest.raises(IndexError, match="pop from empty list"):
        logs.pop()
    with pytest.raises(OverflowError, match=r"the index \(2147483648\) is out of the INT32 range"):
        logs[2**31]
    kept = made("revisions.RevisionLogCollection", 2)
    log = kept[1]
    assert type(log) is r.RevisionLog and type(log.revisions) is r.RevisionCollection
    header = log.metadata_table
    assert type(header) is r.RevisionHeader and header is not log.metadata_table
    header.user_name = "reviewer"
    assert kept[1].metadata_table.user_name == "reviewer"
    for value, error, text in [(True, TypeError, "integer argument expected, got 'bool'"),
                               (2**31, OverflowError, "value '2147483648' is out of the INT32 range")]:
        with pytest.raises(error, match="^%s$" % text):
            kept.days_preserving_history = value
    with pytest.raises(TypeError):
        del kept.days_preserving_history
    kept.days_preserving_history = 30
    assert kept.days_preserving_history == 30
    entries("F4EAE682")
    through_refusal(kept.highlight_changes, None)
    through_refusal(kept.highlight_changes, options=r.HighlightChangesOptions(True, False))
    with pytest.raises(TypeError, match="^can't build HighlightChangesOptions value from 'int'$"):
        kept.highlight_changes(5)
    shown = [args for name, args in entries("F4EAE682")]
    assert shown[0] == ["null"] and shown[1][0].startswith("<Zorvex.Velto.Revisions.HighlightChangesOptions#")
    steady(standin, lambda: (kept[0].metadata_table.user_name, list(kept), through_refusal(kept.highlight_changes, None)))


UTC = datetime.timezone.utc


@pytest.mark.parametrize("given, read", [
    (datetime.datetime(2024, 3, 5, 14, 30, 15, 250000), datetime.datetime(2024, 3, 5, 14, 30, 15, 250000)),
    (datetime.datetime(2024, 3, 5, 16, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
     datetime.datetime(2024, 3, 5, 14, 0, tzinfo=UTC)),
    (datetime.date(2024, 3, 5), datetime.datetime(2024, 3, 5)),
])
def test_a_header_keeps_the_moment_it_was_saved(r, given, read):
    header = r.RevisionHeader()
    header.saved_time = given
    assert header.saved_time == read and header.saved_time.tzinfo == read.tzinfo


def test_a_header_and_the_highlighting_options_refuse_what_they_cannot_take(r, probe, standin, entries):
    header = r.RevisionHeader()
    for value, text in [("2020-01-01", "can't build DateTime from 'str'")]:
        with pytest.raises(TypeError, match="^%s$" % text):
            header.saved_time = value
    with pytest.raises(TypeError, match="^can't build String from 'int'$"):
        header.user_name = 5
    header.user_name = None
    assert header.user_name is None
    with pytest.raises(TypeError):
        r.RevisionHeader(1)
    for args, kwargs, text in [((1, 0), {}, "can't build bool from 'int'"), ((True,), {}, None),
                               ((), {"highlight_on_screen": True, "list": False}, None)]:
        with pytest.raises(TypeError) as error:
            r.HighlightChangesOptions(*args, **kwargs)
        assert text is None or str(error.value) == text
    entries("E01491D5")
    r.HighlightChangesOptions(highlight_on_screen=False, list_on_new_sheet=True)
    assert entries("E01491D5")[0] == ("ctor_000_HighlightChangesOptions", ["False", "True"])


@pytest.mark.parametrize("make, ctor", [
    (lambda r: r.RevisionHeader(), "WrpCs_Revision_2120D6FF.ctor_000_RevisionHeader"),
    (lambda r: r.HighlightChangesOptions(True, True), "WrpCs_Highligh_E01491D5.ctor_000_HighlightChangesOptions"),
])
def test_initialising_again_replaces_the_object_and_frees_the_old_one(r, probe, standin, make, ctor):
    made = make(r)
    live = HandleCount(standin)
    old = standin.object_id(probe.handle_of(made))
    args = () if type(made) is r.RevisionHeader else (False, False)
    made.__init__(*args)
    assert live.made == 0 and standin.object_id(probe.handle_of(made)) != old
    # A constructor .NET refuses leaves the object with no handle, freed once.
    standin.raise_next("WrpNs_Zorvex.WrpNs_Velto.WrpNs_Revisions." + ctor, "System.InvalidOperationException", "not now")
    with pytest.raises(RuntimeError, match="not now"):
        made.__init__(*args)
    del made
    gc.collect()
    assert live.made == -1
    steady(standin, lambda: make(r).__init__(*args))
