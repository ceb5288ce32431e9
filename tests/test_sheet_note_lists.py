"""The typed collections of comments, reply threads, authors, hyperlinks and
editable ranges share the search and copy members of the .NET list: each
overload is reached by its arguments, and copy_to fills the Python list it
is given as .NET fills an array."""
import pytest

from support.refused import through_refusal

from support.refcounts import steady


def two_comments(book, sheet):
    sheet.comments.add(0, 0)
    sheet.comments.add(1, 1)
    return sheet.comments


def two_replies(book, sheet):
    sheet.comments.add_threaded_comment(0, 0, "a", None)
    sheet.comments.add_threaded_comment(0, 0, "b", None)
    return sheet.comments[0].threaded_comments


def two_authors(book, sheet):
    authors = book.worksheets.threaded_comment_authors
    authors.add("a", None, None)
    authors.add("b", None, None)
    return authors


def two_links(book, sheet):
    sheet.hyperlinks.add(0, 0, 1, 1, "a")
    sheet.hyperlinks.add(1, 0, 1, 1, "b")
    return sheet.hyperlinks


def two_ranges(book, sheet):
    sheet.allow_edit_ranges.add("a", 0, 0, 0, 0)
    sheet.allow_edit_ranges.add("b", 1, 1, 1, 1)
    return sheet.allow_edit_ranges


# (make, its delegate's name, the element type)
COLLECTIONS = [(two_comments, "CommentCollection", "Comment"),
               (two_replies, "ThreadedCommentCollection", "ThreadedComment"),
               (two_authors, "ThreadedCommentAuthorCollection", "ThreadedCommentAuthor"),
               (two_links, "HyperlinkCollection", "Hyperlink"),
               (two_ranges, "ProtectedRangeCollection", "ProtectedRange")]


@pytest.mark.parametrize("call, entry", [
    (lambda c, x: c.index_of(x, 0), "call_000_IndexOf"),
    (lambda c, x: c.index_of(item=x, index=0, count=1), "call_001_IndexOf"),
    (lambda c, x: c.last_index_of(x), "call_000_LastIndexOf"),
    (lambda c, x: c.last_index_of(None, 0), "call_001_LastIndexOf"),
    (lambda c, x: c.last_index_of(item=x, index=0, count=1), "call_002_LastIndexOf"),
    (lambda c, x: c.copy_to([None, None]), "call_000_CopyTo"),
    (lambda c, x: c.copy_to(0, [], 0, 0), "call_001_CopyTo"),
    (lambda c, x: c.binary_search(x), "call_000_BinarySearch"),
])
@pytest.mark.parametrize("make, owner, element", COLLECTIONS)
def test_each_search_and_copy_overload_is_reached_by_its_arguments(book, sheet, calls, make, owner, element, call,
                                                                   entry):
    collection = make(book, sheet)
    first = collection[0]
    calls()
    through_refusal(call, collection, first)
    assert [c[1] for c in calls(owner)] == [entry]


@pytest.mark.parametrize("make, owner, element", COLLECTIONS)
def test_searches_refuse_what_fits_no_form(book, sheet, calls, make, owner, element):
    collection = make(book, sheet)
    calls()
    with pytest.raises(TypeError) as refused:
        collection.index_of(collection[0])  # the list's own index() is the one-argument search
    assert refused.value.args[0] == ["function missing required argument 'index' (pos 2)"] * 2
    with pytest.raises(TypeError) as refused:
        collection.last_index_of(5)
    assert refused.value.args[0] == ["can't build %s value from 'int'" % element] * 3
    with pytest.raises(TypeError) as refused:
        collection.copy_to(5)
    assert refused.value.args[0] == ["can't build Array value from 'int'",
                                     "function missing required argument 'array' (pos 2)"]
    with pytest.raises(TypeError, match="^can't build %s value from 'str'$" % element):
        collection.binary_search("r")
    assert calls(owner) == []


@pytest.mark.parametrize("make, owner, element", COLLECTIONS)
def test_copy_to_fills_the_python_list_it_is_given(book, sheet, standin, make, owner, element):
    collection = make(book, sheet)
    whole = [None, None, "kept"]
    assert collection.copy_to(whole) is None
    assert [type(x).__name__ for x in whole] == [element, element, "str"] and whole[:2] == list(collection)
    part = ["a", "b", "c"]
    collection.copy_to(1, part, 0, 1)
    assert part[0] == collection[1] and part[1:] == ["b", "c"]
    short = [None]
    with pytest.raises(RuntimeError, match="ArgumentException"):
        collection.copy_to(short)
    assert short == [None]  # refused before anything was written
    with pytest.raises(RuntimeError, match="ArgumentNullException"):
        collection.copy_to(None)
    steady(standin, lambda: collection.copy_to([None, None]))


@pytest.mark.parametrize("make, owner, element", COLLECTIONS)
def test_capacity_is_a_32_bit_integer_passed_on_unchanged(book, sheet, make, owner, element):
    collection = make(book, sheet)
    collection.capacity = 2**31 - 1
    assert collection.capacity == 2**31 - 1
    with pytest.raises(TypeError, match="^integer argument expected, got 'bool'$"):
        collection.capacity = True
    with pytest.raises(OverflowError, match="^value '2147483648' is out of the INT32 range$"):
        collection.capacity = 2**31
    with pytest.raises(RuntimeError, match=r"ArgumentOutOfRangeException\): The capacity -1 is outside 0 to 2147483647"):
        collection.capacity = -1
    assert collection.capacity == 2**31 - 1
    with pytest.raises(TypeError):
        del collection.capacity
