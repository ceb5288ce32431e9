"""The callbacks through which .NET uses Python lists, sequences, iterators
and byte streams, driven by the stand-in .NET side."""
import io
import sys

import pytest


class Boom:
    def __eq__(self, other):
        raise RuntimeError("no comparison")

    __hash__ = object.__hash__


def test_reading_round_trips_without_leaks(standin):
    items = ["text-%d" % 1, 2.5, None, [1]]
    counts = [sys.getrefcount(i) for i in items if i is not None]
    for read_by, container in (("list", list(items)), ("sequence", tuple(items)), ("iterable", iter(items))):
        assert standin.read_python(container, read_by) == items
    del container
    assert [sys.getrefcount(i) for i in items if i is not None] == counts


def test_sequence_items_made_on_the_fly_are_released(standin):
    class Squares:
        made = []

        def __len__(self):
            return 3

        def __getitem__(self, i):
            if i >= 3:
                raise IndexError(i)
            value = float(i * i)
            self.made.append(value)
            return value

    seq = Squares()
    assert standin.read_python(seq, "sequence") == [0.0, 1.0, 4.0]
    del seq
    # only Squares.made still holds them: the stand-in released its items
    assert [sys.getrefcount(v) for v in Squares.made] == [3, 3, 3]  # list, loop name, argument


# Built at run time, so that it is neither interned nor immortal and its
# reference count shows what each callback keeps or releases.
VALUE = "".join(["v", "w"])


@pytest.mark.parametrize("name, obj, index, value, code, after", [
    ("list_length", [1, 2], 0, None, 2, [1, 2]),
    ("object_length", {1: 2}, 0, None, 1, None),
    ("sequence_length", (1, 2, 3), 0, None, 3, None),
    ("remove_at", [1, 2, 3], 1, None, 0, [1, 3]),
    ("remove_at", [1], 5, None, -2, [1]),
    ("clear", [1, 2], 0, None, 0, []),
    ("olist_set_item", [1, 2], 1, VALUE, 0, [1, VALUE]),
    ("olist_set_item", [1, 2], 7, VALUE, -2, [1, 2]),
    ("olist_add", [1], 0, VALUE, 2, [1, VALUE]),
    ("olist_insert", [1, 2], 1, VALUE, 0, [1, VALUE, 2]),
    ("olist_insert", [1, 2], 99, VALUE, 0, [1, 2, VALUE]),
    ("olist_remove", [1, VALUE], 0, VALUE, 0, [1]),
    ("olist_contains", [1, VALUE], 0, VALUE, 1, None),
    ("olist_contains", [1], 0, VALUE, 0, None),
    ("olist_index_of", [1, VALUE], 0, VALUE, 1, None),
    ("olist_index_of", [1], 0, VALUE, -1, None),
    ("oseq_contains", (1, VALUE), 0, VALUE, 1, None),
    ("oseq_contains", (), 0, VALUE, 0, None),
    ("oseq_index_of", (1, 2, VALUE), 0, VALUE, 2, None),
    ("oseq_index_of", (1,), 0, VALUE, -1, None),
    ("olist_get_item", [1, "x"], 1, None, 0, None),
    ("olist_get_item", [1], 3, None, -2, None),
    ("oseq_get_item", ("a",), 0, None, 0, None),
    ("oseq_get_item", ("a",), 4, None, -2, None),
])
def test_result_codes_and_references(standin, name, obj, index, value, code, after):
    value_count = sys.getrefcount(value)
    held_before = sum(x is value for x in obj) if isinstance(obj, (list, tuple)) else 0
    expected_error = code == -2 and name != "oseq_index_of"
    if expected_error:
        with pytest.raises(IndexError):
            standin.call_callback(name, obj, index, value)
    else:
        assert standin.call_callback(name, obj, index, value) == code
    if after is not None:
        assert obj == after
    if value is not None:
        held_after = sum(x is value for x in obj) if isinstance(obj, (list, tuple)) else 0
        assert sys.getrefcount(value) == value_count + held_after - held_before


@pytest.mark.parametrize("name, obj, error", [
    ("olist_remove", [1], ValueError),
    ("olist_contains", [Boom()], RuntimeError),
    ("olist_index_of", [Boom()], RuntimeError),
    ("oseq_contains", (Boom(),), RuntimeError),
    ("oseq_index_of", (Boom(),), RuntimeError),
    ("list_length", (1,), SystemError),
    ("get_enumerator", 5, TypeError),
    ("olist_get_item", [object()], TypeError),
])
def test_failures_leave_the_error_pending(standin, name, obj, error):
    value = "".join(["miss", "ing"])
    count = sys.getrefcount(value)
    with pytest.raises(error):
        standin.call_callback(name, obj, 0, value)
    assert sys.getrefcount(value) == count


def test_record_kinds_of_items(standin):
    for item, kind in ((None, 0), ("s", 3), (True, 5), (7, 6), (1.5, 7), ([1], 15), ((1,), 16)):
        assert standin.call_callback("olist_get_item", [item], 0) == 0
        assert standin.last_kind() == kind


def test_iterator_callback(standin):
    def gen():
        yield "a"
        raise KeyError("stop here")

    it = gen()
    assert standin.call_callback("iter_next", it) == 0
    with pytest.raises(KeyError):
        standin.call_callback("iter_next", it)
    assert standin.call_callback("iter_next", iter([])) == 1


@pytest.mark.parametrize("count, filled", [(3, 3), (4, 1), (2, 0), (0, 0)])
def test_fast_lists_never_carry_empty_slots(standin, count, filled):
    built = standin.fast_list(count, filled)
    assert len(built) == count
    assert built == ["item%d" % i for i in range(filled)] + [None] * (count - filled)
    assert [sys.getrefcount(built[i]) for i in range(filled)] == [2] * filled  # the list and the argument


def test_callbacks_take_the_lock_when_called_without_it(standin):
    items = [1, 2, 3]
    assert standin.call_callback("olist_add", items, 0, "v", release_lock=True) == 4
    assert standin.call_callback("olist_index_of", items, 0, "v", release_lock=True) == 3
    assert items == [1, 2, 3, "v"]


class Stream(io.RawIOBase):
    """A Python byte stream whose answers the tests choose."""

    def __init__(self, data=b"", readinto_result="count", closed_value=None, seekable=True):
        super().__init__()
        self.buffer = io.BytesIO(data)
        self.readinto_result = readinto_result
        self.closed_value = closed_value
        self._seekable = seekable

    @property
    def closed(self):
        return self.closed_value if self.closed_value is not None else super().closed

    def readable(self):
        return True

    def writable(self):
        return True

    def seekable(self):
        return self._seekable

    def readinto(self, view):
        if self.readinto_result is None:
            return None
        return self.buffer.readinto(view)

    def write(self, view):
        return self.buffer.write(view)

    def seek(self, offset, whence=0):
        return self.buffer.seek(offset, whence)

    def tell(self):
        return self.buffer.tell()

    def truncate(self, size=None):
        return self.buffer.truncate(size)


def test_raw_io_round_trip(standin):
    s = io.BytesIO()
    assert standin.rawio("write", s, data=b"hello") == 5
    assert standin.rawio("write_byte", s, b=0x121) == 1
    assert s.getvalue() == b"hello!"
    assert standin.rawio("seek", s, 1, 0) == 1 and standin.rawio("tell", s) == 1
    assert standin.rawio("read", s, 3) == 3 and standin.rawio_buffer() == b"ell"
    assert standin.rawio("readbyte", s) == ord("o")
    assert standin.rawio("length", s) == 6 and s.tell() == 5
    assert standin.rawio("truncate", s, 2) == 0 and s.getvalue() == b"he" and s.tell() == 2
    assert standin.rawio("readbyte", s) == -1
    assert [standin.rawio(n, s) for n in ("readable", "writable", "seekable", "flush")] == [1, 1, 1, 0]
    assert standin.copy_python_stream(io.BytesIO(b"0123456789abcdef")) == b"0123456789abcdef"


def test_raw_io_on_a_closed_stream(standin):
    s = io.BytesIO(b"x")
    s.close()
    assert [standin.rawio(n, s) for n in ("readable", "writable", "seekable", "length")] == [0, 0, 0, -3]


def test_length_of_an_unseekable_stream(standin):
    assert standin.rawio("length", Stream(b"abc", seekable=False)) == -2


@pytest.mark.parametrize("callback", ["readbyte", "read"])
def test_reading_without_data_yet_is_no_end(standin, callback):
    with pytest.raises(OSError, match="^no bytes are available for reading$"):
        standin.rawio(callback, Stream(b"abc", readinto_result=None), 2)


@pytest.mark.parametrize("name", ["readable", "writable", "seekable", "length"])
def test_closed_attribute_must_be_a_bool(standin, name):
    with pytest.raises(TypeError, match="An error occurred while checking if the stream is closed") as caught:
        standin.rawio(name, Stream(closed_value="no"))
    assert "can't build bool from 'str'" in str(caught.value.__cause__)


def test_close_reports_failures_as_unraisable(standin, monkeypatch):
    seen = []
    monkeypatch.setattr(sys, "unraisablehook", lambda info: seen.append(info.exc_value))

    class Failing(io.BytesIO):
        fail = True

        def close(self):
            if self.fail:
                raise RuntimeError("cannot close")
            super().close()

    stream = Failing()
    assert standin.rawio("close", stream) == 0
    assert [str(e) for e in seen] == ["cannot close"]
    stream.fail = False  # its finalizer closes it again, after the hook is restored
