"""Cell comments and their reply threads run through the module against the
stand-in: the roads a script takes, the entry points each step reaches, the
values each property kind takes and refuses, and the handles and references
a road leaves behind."""
import datetime

import pytest

from support.list_roads import PUT_ROADS
from support.refused import refusal, through_refusal

from support.refcounts import steady



@pytest.fixture
def comment(sheet):
    sheet.comments.add(1, 2)
    return sheet.comments[0]


# ---- the collection --------------------------------------------------------------------------
def test_comments_are_added_found_and_removed_through_the_sheet(velto, sheet, standin):
    comments = sheet.comments
    assert comments.add(1, 2) == 0 and comments.add("C3") == 1 and comments.add(cell_name="A1") == 2
    again = sheet.comments  # a new object over the sheet's one list
    assert again is not comments and len(again) == again.length == 3
    assert [(c.row, c.column) for c in again] == [(1, 2), (2, 2), (0, 0)]
    assert type(again[-1]) is velto.Comment and again[-1].row == 0
    assert [c.column for c in again[1:3]] == [2, 0]
    assert comments.get(2, 2) == again[1] and comments.get(9, 9) is None
    with pytest.raises(RuntimeError, match="already has a comment"):
        comments.add("C3")
    comments.remove_at(2, 2)
    comments.remove_at("A1")
    comments.remove_at("Z9")  # no comment there: nothing changes
    assert [(c.row, c.column) for c in sheet.comments] == [(1, 2)]
    steady(standin, lambda: (sheet.comments.add(5, 5), sheet.comments.get(5, 5).row, sheet.comments.remove_at(5, 5)))


@pytest.mark.parametrize("call, entry", [
    (lambda c, x: c.add(1, 1), "call_000_Add"),
    (lambda c, x: c.add("B2"), "call_001_Add"),
    (lambda c, x: c.add(cell_name="B3"), "call_001_Add"),
    (lambda c, x: c.remove_at("C3"), "call_000_RemoveAt"),
    (lambda c, x: c.remove_at(2, 3), "call_001_RemoveAt"),
    (lambda c, x: c.remove_at(row=2, column=3), "call_001_RemoveAt"),
    (lambda c, x: c.get_threaded_comments(1, 2), "call_000_GetThreadedComments"),
    (lambda c, x: c.get_threaded_comments("C2"), "call_001_GetThreadedComments"),
    (lambda c, x: c.add_threaded_comment(4, 4, "t", None), "call_000_AddThreadedComment"),
    (lambda c, x: c.add_threaded_comment("E5", None, None), "call_001_AddThreadedComment"),
])
def test_each_overload_is_reached_by_its_arguments(sheet, comment, calls, call, entry):
    comments = sheet.comments
    calls()
    call(comments, comment)
    assert [c[1] for c in calls("CommentCollection")] == [entry]


@pytest.mark.parametrize("call, texts", [
    # The cell-name form is tried first, so its text leads.
    (lambda c, x: c.remove_at(2), ["can't build String from 'int'", "function missing required argument 'column' (pos 2)"]),
    (lambda c, x: c.add(True, 1), ["integer argument expected, got 'bool'", "function takes at most 1 argument (2 given)"]),
    (lambda c, x: c.add_threaded_comment(1, 1, "t", 5),
     ["can't build ThreadedCommentAuthor value from 'int'", "function takes at most 3 arguments (4 given)"]),
])
def test_a_call_that_fits_no_form_lists_each_attempt(sheet, comment, calls, call, texts):
    comments = sheet.comments
    calls()
    with pytest.raises(TypeError) as refused:
        call(comments, comment)
    assert refused.value.args[0] == texts
    assert calls() == []


# ---- one comment -----------------------------------------------------------------------------
def test_a_comment_keeps_values_of_each_kind(velto, comment):
    orientation, alignment = velto.TextOrientationType, velto.TextAlignmentType
    values = [("author", "Ann"), ("note", "see B2"), ("html_note", None), ("is_visible", True),
              ("text_orientation_type", orientation.NO_ROTATION), ("text_horizontal_alignment", alignment.LEFT),
              ("text_vertical_alignment", alignment.JUSTIFIED_LOW), ("auto_size", False), ("width", 120), ("height", 4)]
    for name, value in values:
        setattr(comment, name, value)
    for name, value in values:
        got = getattr(comment, name)
        assert got == value and type(got) is type(value), name
    assert (comment.row, comment.column, comment.is_threaded_comment) == (1, 2, False)
    # The box in inches and centimetres is its size in pixels, in whole pixels.
    assert (comment.width_inch, comment.height_cm) == (1.25, pytest.approx(4 * 2.54 / 96))
    comment.width_cm, comment.height_inch = 2.54, 0.5
    assert (comment.width, comment.width_inch, comment.height, comment.height_cm) == (96, 1.0, 48, 1.27)


@pytest.mark.parametrize("name, value, error, message", [
    ("width_cm", 3, TypeError, "numeric argument expected, got 'int'"),
    ("height_inch", "1", TypeError, "numeric argument expected, got 'str'"),
    ("width", 3.5, TypeError, "integer argument expected, got 'float'"),
    ("height", 2**31, OverflowError, "value '2147483648' is out of the INT32 range"),
    ("text_orientation_type", 2, TypeError, "can't build TextOrientationType value from 'int'"),
    ("text_vertical_alignment", "TOP_TO_BOTTOM", TypeError, "can't build TextAlignmentType value from 'TextOrientationType'"),
    ("is_visible", 1, TypeError, "can't build bool from 'int'"),
    ("auto_size", None, TypeError, "can't build bool from 'NoneType'"),
    ("note", b"x", TypeError, "can't build String from 'bytes'"),
])
def test_a_refused_value_leaves_the_comment_unchanged(velto, comment, calls, name, value, error, message):
    if value == "TOP_TO_BOTTOM":
        value = velto.TextOrientationType.TOP_TO_BOTTOM
        comment.text_vertical_alignment = velto.TextAlignmentType.TOP  # the stand-in's 0 is no member
    before = getattr(comment, name)
    calls()
    with pytest.raises(error) as refused:
        setattr(comment, name, value)
    assert str(refused.value) == message
    assert calls() == [] and getattr(comment, name) == before


@pytest.mark.parametrize("name", ["comment_shape", "row", "column", "is_threaded_comment", "threaded_comments", "font"])
def test_get_only_properties_refuse_assignment_and_writable_ones_deletion(comment, name):
    with pytest.raises(AttributeError):
        setattr(comment, name, None)
    with pytest.raises(TypeError):
        del comment.note


def test_an_enumeration_value_with_no_member_fails_the_read(velto, comment, probe, standin):
    standin.set_int_property(probe.handle_of(comment), "TextOrientationType", 9)
    with pytest.raises(ValueError):
        comment.text_orientation_type


def test_comment_methods_and_objects_it_hands_out(velto, comment, calls, standin):
    interop, generic = velto._skeinor._interop, velto._skeinor._generic
    assert through_refusal(comment.format_characters, 0, 5, None, None) is None
    assert calls("Comment") == [("Comment", "call_000_FormatCharacters", ["0", "5", "null", "null"])]
    with pytest.raises(TypeError, match="^can't build StyleFlag value from 'zorvex.velto.Font'$"):
        comment.format_characters(0, 1, comment.font, comment.font)
    with pytest.raises(RuntimeError, match=refusal("Comment.Characters")):  # no rich text
        comment.characters(0, 2)
    with pytest.raises(RuntimeError, match=refusal("Comment.GetCharacters")):  # no rich text
        comment.get_characters()
    with pytest.raises(RuntimeError, match=refusal("Comment.GetRichFormattings")):  # no rich text
        comment.get_rich_formattings()
    with pytest.raises(RuntimeError, match=refusal("Comment.CommentShape")):  # the stand-in draws no note shapes
        comment.comment_shape
    font = comment.font
    assert type(font) is velto.Font
    assert comment.font is not font and comment.font == font  # a new wrapper, the same .NET object
    standin.raise_next("WrpNs_Zorvex.WrpNs_Velto.WrpCs_Comment_887196B7.set_Note", "System.InvalidOperationException",
                       "locked note")
    with pytest.raises(RuntimeError, match="locked note"):
        comment.note = "x"
    comment.note = "still usable"
    assert comment.note == "still usable"
    cast = velto.Comment._cast_as(comment)
    assert cast.status == 1 and type(cast.value) is velto.Comment and cast.value == comment
    steady(standin, lambda: (comment.font, through_refusal(lambda: comment.comment_shape), through_refusal(comment.characters, 0, 1),
                             through_refusal(comment.get_characters),
                             comment.threaded_comments, setattr(comment, "author", "Bo")))


# ---- reply threads ------------------------------------------------------------------------
def test_a_reply_thread_grows_on_its_comment(velto, book, sheet, standin):
    authors = book.worksheets.threaded_comment_authors
    assert authors.add("Ann", "ann@example", "AD") == 0 and authors.add(None, None, None) == 1
    assert [(a.name, a.user_id, a.provider_id) for a in authors] == [("Ann", "ann@example", "AD"), (None, None, None)]
    ann = authors[0]
    comments = sheet.comments
    assert comments.add_threaded_comment(3, 1, "first", ann) == 0
    assert comments.add_threaded_comment("B4", "second", None) == 1  # the same cell: the same comment
    assert len(comments) == 1 and comments[0].is_threaded_comment is True
    thread = comments[0].threaded_comments
    assert type(thread) is velto.ThreadedCommentCollection and len(thread) == 2
    assert [(t.row, t.column, t.notes) for t in thread] == [(3, 1, "first"), (3, 1, "second")]
    assert thread[0].author == ann and thread[1].author is None
    assert thread.add("third", ann) == 2 and len(comments.get_threaded_comments("B4")) == 3
    assert comments.get_threaded_comments(0, 0) is None  # no comment on that cell
    reply = thread[2]
    reply.author, reply.notes = None, None
    assert (reply.author, reply.notes) == (None, None)
    with pytest.raises(TypeError, match="^can't build ThreadedCommentAuthor value from 'str'$"):
        reply.author = "Ann"
    with pytest.raises(TypeError):
        thread.add("only a text")
    with pytest.raises(AttributeError):
        reply.row = 1
    steady(standin, lambda: (comments.get_threaded_comments(3, 1)[0].author.name, [t.notes for t in thread]))


# A reply stands on the cell of the thread that holds it, whichever road
# took it there, and a copy of the sheet and an edit of its lines place it
# with that thread; taken out, it reads the cell it left. One moved into
# another comment's thread read the cell it had left, and an insert moved
# it on from there.
@pytest.mark.parametrize("road", PUT_ROADS.values(), ids=PUT_ROADS.keys())
def test_a_reply_stands_on_the_cell_of_the_thread_that_holds_it(book, sheet, road):
    comments = sheet.comments
    for row, column, text in ((0, 0, "x"), (9, 5, "y"), (9, 5, "z")):
        comments.add_threaded_comment(row, column, text, None)
    reply = comments[0].threaded_comments.pop()
    assert (reply.row, reply.column) == (0, 0)
    thread = comments.get_threaded_comments(9, 5)
    road(thread, reply)
    assert reply in thread and [(r.row, r.column) for r in thread] == [(9, 5)] * len(thread)
    copy = book.worksheets[book.worksheets.add_copy(0)].comments.get_threaded_comments(9, 5)
    assert [(r.row, r.column, r.notes) for r in copy] == [(9, 5, r.notes) for r in thread]
    sheet.vevad.insert_rows(0, 2)
    assert (reply.row, reply.column) == (11, 5)
    thread.remove(reply)
    sheet.vevad.insert_rows(0, 1)
    assert (reply.row, reply.column) == (11, 5) and comments.get_threaded_comments(12, 5)[0].row == 12


def test_an_author_list_is_made_from_python_and_keeps_its_current_person(velto, standin):
    authors = velto.ThreadedCommentAuthorCollection()
    with pytest.raises(TypeError):
        velto.ThreadedCommentAuthorCollection([])
    authors.add("Cy", "cy", "none")
    authors.current_person = authors[0]
    assert authors.current_person.name == "Cy" and type(authors.current_person) is velto.ThreadedCommentAuthor
    authors.current_person = None
    assert authors.current_person is None
    with pytest.raises(TypeError, match="^can't build ThreadedCommentAuthor value from 'zorvex.velto.Comment'$"):
        authors.append(velto.Workbook().worksheets[0].comments.get(0, 0) or _a_comment(velto))
    steady(standin, lambda: velto.ThreadedCommentAuthorCollection().add("D", None, None))


def _a_comment(velto):
    sheet = velto.Workbook().worksheets[0]
    sheet.comments.add(0, 0)
    return sheet.comments[0]


UTC2 = datetime.timezone(datetime.timedelta(hours=2))


def ticks(moment):
    return (moment - datetime.datetime(1, 1, 1)) // datetime.timedelta(microseconds=1) * 10


@pytest.mark.parametrize("value, word", [
    (datetime.datetime(2024, 5, 6, 12, 0, 1, 7), ticks(datetime.datetime(2024, 5, 6, 12, 0, 1, 7))),
    (datetime.datetime(2024, 5, 6, 12, 0, tzinfo=UTC2), ticks(datetime.datetime(2024, 5, 6, 10, 0)) | 1 << 62),
    (datetime.date(2024, 5, 6), ticks(datetime.datetime(2024, 5, 6))),
    (datetime.time(1, 30, tzinfo=UTC2), ticks(datetime.datetime(1, 1, 1, 23, 30)) | 1 << 62),
])
def test_created_time_goes_to_net_as_one_tick_word(sheet, calls, value, word):
    sheet.comments.add_threaded_comment(0, 0, "t", None)
    reply = sheet.comments[0].threaded_comments[0]
    calls()
    reply.created_time = value
    assert calls("ThreadedComment") == [("ThreadedComment", "set_CreatedTime", [str(word)])]


@pytest.mark.parametrize("value, error, message", [
    ("2024-05-06", TypeError, "can't build DateTime from 'str'"),
    (datetime.datetime(1, 1, 1, 0, 30, tzinfo=datetime.timezone(datetime.timedelta(hours=1))), OverflowError,
     "value too large or too small for .Net DateTime"),
])
def test_created_time_refuses_what_net_cannot_hold(sheet, value, error, message):
    sheet.comments.add_threaded_comment(0, 0, "t", None)
    with pytest.raises(error, match="^%s$" % message):
        sheet.comments[0].threaded_comments[0].created_time = value


@pytest.mark.parametrize("kind, tz", [(0, None), (1, datetime.timezone.utc)])
def test_created_time_reads_back_by_the_kind_of_the_net_value(sheet, probe, standin, kind, tz):
    sheet.comments.add_threaded_comment(0, 0, "t", None)
    reply = sheet.comments[0].threaded_comments[0]
    moment = datetime.datetime(2023, 2, 3, 4, 5, 6, 789)
    standin.set_int_property(probe.handle_of(reply), "CreatedTime", (ticks(moment) + 5) | kind << 62)
    got = reply.created_time
    assert got == moment.replace(tzinfo=tz) and got.tzinfo is tz  # the 5 ticks below a microsecond are dropped

