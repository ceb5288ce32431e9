"""The stream wrapper over stand-in .NET memory streams."""
import io
import os

import pytest

from support.interop_helpers import member_calls, interop
from support.handles import HandleCount


@pytest.fixture
def stream(standin, probe):
    """stream(data, flags) -> (wrapper, handle)."""

    def make(data=b"", flags=0):
        handle = standin.new_stream(data, flags)
        return probe.wrap(handle, interop()._StreamWrapper), handle

    return make


def test_lines_and_positions(stream, standin):
    s, handle = stream(b"one\ntwo\nthree")
    assert s.readline() == b"one\n" and standin.stream_position(handle) == 4
    assert s.readline(2) == b"tw" and s.tell() == 6
    assert s.readline(0) == b""
    assert s.readlines() == [b"o\n", b"three"]
    s.seek(0)
    assert s.readlines(1) == [b"one\n"]
    s.seek(0)
    assert list(s) == [b"one\n", b"two\n", b"three"]


def test_reading(stream, standin):
    s, _ = stream(b"abcdef")
    assert s.read(0) == b"" and s.read(2) == b"ab" and s.read() == b"cdef"
    s.seek(-2, 2)
    target = bytearray(5)
    assert s.readinto(target) == 2 and target[:2] == b"ef"
    s.seek(1)
    assert s.readall() == b"bcdef"


def test_huge_read_grows_with_the_data(stream, standin):
    s, _ = stream(b"x" * 5000)
    standin.clear_log()
    # Reserving this up front would need 2 GiB.
    assert s.read(2 ** 31 - 1) == b"x" * 5000
    assert s.read(2 ** 40) == b""
    first = member_calls(standin, "Read")[0]
    assert int(first[1]) <= 65536


def test_large_unbounded_read(stream):
    data = bytes(range(256)) * 1000
    s, _ = stream(data)
    assert s.read() == data


def test_writing(stream, standin):
    s, handle = stream()
    assert s.write(b"hello ") == 6 and s.write(memoryview(b"world")) == 5
    assert s.writelines([b"!", bytearray(b"?")]) is None
    assert s.write(b"") == 0
    assert standin.stream_contents(handle) == b"hello world!?"
    assert s.truncate(5) == 5 and standin.stream_contents(handle) == b"hello"
    s.seek(2)
    assert s.truncate() == 2 and s.truncate(None) == 2


@pytest.mark.parametrize("call, error, text", [
    (lambda s: s.seek(-1), ValueError, "negative seek value -1"),
    (lambda s: s.seek(0, 3), ValueError, r"invalid whence \(3, should be 0, 1 or 2\)"),
    (lambda s: s.seek(0, -1), ValueError, r"invalid whence \(-1, should be 0, 1 or 2\)"),
    (lambda s: s.write("text"), TypeError, "write argument must be bytes-like object, not 'str'"),
    (lambda s: s.write(None), TypeError, "write argument must be bytes-like object, not 'None'"),
    (lambda s: s.readinto(b"ro"), TypeError, "readinto argument must be read-write bytes-like object, not 'bytes'"),
    (lambda s: s.write(memoryview(b"abcd")[::2]), TypeError, "write argument must be contiguous buffer, not 'memoryview'"),
    (lambda s: s.readinto(memoryview(bytearray(4))[::2]), TypeError,
     "readinto argument must be read-write contiguous buffer, not 'memoryview'"),
    (lambda s: s.read(1, 2), TypeError, r"read\(\) takes at most 1 argument \(2 given\)"),
    (lambda s: s.truncate(1, 2), TypeError, r"truncate\(\) takes at most 1 argument \(2 given\)"),
    (lambda s: s.readline("x"), TypeError, "argument should be integer or None, not 'str'"),
    (lambda s: s.fileno(), ValueError, "fileno method is not supported"),
])
def test_argument_errors(stream, call, error, text):
    s, _ = stream(b"abc")
    with pytest.raises(error, match=text):
        call(s)


def test_seek_relative_is_passed_on(stream, standin):
    s, _ = stream(b"abc")
    s.seek(2)
    assert s.seek(-1, 1) == 1


def test_line_reading_needs_a_seekable_stream(stream, standin):
    s, _ = stream(b"a\nb", standin.STREAM_NOT_SEEKABLE)
    text = "the operation supported only for seekable inner streams. the inner stream is not seekable"
    for call in (s.readline, s.readlines, lambda: iter(s)):
        with pytest.raises(TypeError, match=text):
            call()
    assert s.read() == b"a\nb"


def test_closing(stream, standin):
    s, _ = stream(b"abc")
    assert (s.readable(), s.writable(), s.seekable(), s.isatty(), s.closed) == (True, True, True, False, False)
    standin.clear_log()
    s.close()
    s.close()
    assert s.closed is True and len(member_calls(standin, "Close")) == 1
    for call in (s.read, s.readline, s.tell, s.flush, s.readable, lambda: s.write(b"x")):
        with pytest.raises(ValueError, match="I/O operation on closed stream"):
            call()


def test_close_failure_still_marks_closed(stream, standin):
    s, _ = stream()
    standin.raise_next("Zorvex.Skeinor.Interop.SiApiStream.Close", "System.IO.IOException", "disk")
    with pytest.raises(Exception, match="disk"):
        s.close()
    assert s.closed


def test_context_manager_disposes(stream, standin):
    s, handle = stream(b"x")
    standin.clear_log()
    with s as entered:
        assert entered is s
    assert s.closed and len(member_calls(standin, "Dispose")) == 1


def test_net_error_in_read_fails_and_releases(stream, standin):
    s, _ = stream(b"abc")
    standin.raise_next("Zorvex.Skeinor.Interop.SiApiStream.Read", "System.IO.IOException", "broken")
    with pytest.raises(Exception, match="broken"):
        s.read()
    assert s.read() == b"abc"


@pytest.mark.parametrize("value, kind, is_object", [
    (None, 0, False),
    (io.BytesIO(b"x"), 2, True),
    (io.FileIO.__new__(io.FileIO), 2, True),
])
def test_stream_converter_accepts(probe, value, kind, is_object):
    assert probe.convert("stream", value)[:2] == (kind, is_object)


def test_stream_converter_takes_wrapper_handle_and_refuses_text(probe, stream):
    s, handle = stream()
    assert probe.convert("stream", s) == (0, False, handle)
    with pytest.raises(TypeError, match="can't build Stream from '_io.StringIO'"):
        probe.convert("stream", io.StringIO())
    with pytest.raises(TypeError, match="can't build Stream from 'int'"):
        probe.convert("stream", 5)


def test_cast_helpers(stream, standin):
    s, _ = stream(b"abc")
    W = interop()._StreamWrapper
    assert W._is_assignable(s) is True and W._is_assignable(None) is False
    with pytest.raises(TypeError, match="cannot convert from  'int' to 'zorvex.velto._skeinor._interop._IterWrapper'"):
        interop()._IterWrapper._reinterpret_obj(5)
    before = HandleCount(standin)
    result = W._cast_as(s)
    del result
    assert before.made == 0



# Positions and lengths a memory stream cannot have: refused by .NET before
# any arithmetic or allocation, run apart since a fault here would kill the
# process.
FAR_POSITIONS = r'''
import os, sys
sys.setdlopenflags(sys.getdlopenflags() | os.RTLD_GLOBAL)
sys.path.insert(0, %r)
import zorvex.velto
import _velto_probe, velto_standin
from support.interop_helpers import interop
for case in %r:
    handle = velto_standin.new_stream(b"abc", 0)
    s = _velto_probe.wrap(handle, interop()._StreamWrapper)
    try:
        exec(case)
        print(s.tell(), velto_standin.stream_contents(handle))
    except RuntimeError as error:
        print(str(error).split("(")[1].split(")")[0])
'''

FAR = [
    ("s.seek(2 ** 40)", "System.ArgumentOutOfRangeException"),
    ("s.seek(5); s.seek(2 ** 63 - 1, 1)", "System.ArgumentOutOfRangeException"),
    ("s.seek(2 ** 63 - 1, 2)", "System.ArgumentOutOfRangeException"),
    ("s.truncate(2 ** 40)", "System.ArgumentOutOfRangeException"),
    ("s.seek(2 ** 31 - 1); s.write(b'x')", "System.IO.IOException"),
    ("s.seek(2 ** 31 - 1); s.read()", "2147483647 b'abc'"),
    ("s.seek(-2, 2); s.write(b'xyz')", "4 b'axyz'"),
]


def test_far_positions_are_refused_not_allocated(run):
    done = run(FAR_POSITIONS % (os.path.dirname(__file__), [case for case, _ in FAR]))
    assert done.returncode == 0, done
    assert done.lines == [expected for _, expected in FAR]
