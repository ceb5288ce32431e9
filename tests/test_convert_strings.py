"""Text, characters, bytes and buffers between Python and .NET."""
import array
import io
import pathlib
import struct

import pytest

from support.refcounts import expect


class Text(str):
    pass


class Blob(bytes):
    pass


STRING_ARGS = [
    ("", 0, 1, b""),
    ("abc", 3, 1, b"abc"),
    ("é", 1, 1, b"\xe9"),
    ("a€", 2, 2, "a€".encode("utf-16-le")),
    ("\U0001F600x", 2, 4, "\U0001F600x".encode("utf-32-le")),
    ("\ud800", 1, 2, b"\x00\xd8"),
    (Text("sub"), 3, 1, b"sub"),
]


@pytest.mark.parametrize("text, length, kind, units", STRING_ARGS)
@pytest.mark.parametrize("how", ["string_arg", "read_string"])
def test_str_is_lent_in_its_own_storage(probe, how, text, length, kind, units):
    assert expect(getattr(probe, how), text) == (length, kind, units, True)


@pytest.mark.parametrize(
    "value, message",
    [
        (b"abc", "can't build String from 'bytes'"),
        (pathlib.PurePosixPath("/tmp/a"), "can't build String from 'PurePosixPath'"),
        (5, "can't build String from 'int'"),
        (True, "can't build String from 'bool'"),
    ],
)
def test_string_refuses_other_types(probe, value, message):
    expect(probe.string_arg, value, error=TypeError, message=message)


def test_none_is_a_null_string(probe):
    assert probe.string_arg(None)[0] == -1


@pytest.mark.parametrize(
    "value, expected",
    [
        (None, (-1, 0, None, False)),
        ("dir/é", (5, 1, "dir/é", False)),
        (pathlib.PurePosixPath("/tmp/a b"), (8, 1, "/tmp/a b", True)),
        (b"/tmp/raw", (8, 1, "/tmp/raw", True)),
    ],
)
def test_string_or_path(probe, value, expected):
    assert expect(probe.strorpath_arg, value) == expected


@pytest.mark.parametrize(
    "value, error, message",
    [
        (5, TypeError, None),
        ("a\0b".encode(), ValueError, None),
        (pathlib.PurePosixPath("a\0b"), ValueError, None),
    ],
)
def test_string_or_path_refusals(probe, value, error, message):
    expect(probe.strorpath_arg, value, error=error, message=message)


@pytest.mark.parametrize(
    "length, refused",
    [(0, False), (2**31 - 1, False), (2**31, True), (2**40, True)],
)
def test_string_length_must_fit_32_bits(probe, length, refused):
    if refused:
        message = "the string length (%d) is out of the INT32 range" % length
        expect(probe.string_length_check, length, error=OverflowError, message=message)
    else:
        assert probe.string_length_check(length) is None


@pytest.mark.parametrize(
    "value, unit",
    [("a", 0x61), ("é", 0xE9), ("€", 0x20AC), ("\ufeff", 0xFEFF), ("\udc00", 0xDC00), (Text("z"), 0x7A)],
)
def test_char_gives_its_code_unit(probe, value, unit):
    assert expect(probe.char_arg, value) == unit


@pytest.mark.parametrize(
    "value, message",
    [
        ("", "string must contain one UTF-16 code unit"),
        ("ab", "string must contain one UTF-16 code unit"),
        ("\U0001F600", "string must contain one UTF-16 code unit"),
        (None, "can't build Char from 'NoneType'"),
        (65, "can't build Char from 'int'"),
        (b"a", "can't build Char from 'bytes'"),
    ],
)
def test_char_refusals(probe, value, message):
    expect(probe.char_arg, value, error=TypeError, message=message)


@pytest.mark.parametrize(
    "units, text",
    [
        ([], ""),
        ([0x41, 0x42], "AB"),
        ([0xFEFF, 0x41], "\ufeffA"),
        ([0xD83D, 0xDE00], "\U0001F600"),
        ([0xD800], "\ud800"),
        ([0x41, 0xDC00, 0x42], "A\udc00B"),
    ],
)
@pytest.mark.parametrize("how", ["plain", "unraisable", "value"])
def test_dotnet_text_becomes_str(probe, how, units, text):
    assert probe.clr_string(how, units) == text


@pytest.mark.parametrize("how", ["char", "write_char"])
@pytest.mark.parametrize("unit", [0x41, 0xFEFF, 0xD800, 0xDFFF])
def test_dotnet_char_becomes_one_character(probe, how, unit):
    assert probe.clr_string(how, [unit]) == chr(unit)


def test_lone_surrogate_survives_the_round_trip(probe):
    text = probe.clr_string("plain", [0x61, 0xD801])
    assert probe.string_arg(text)[:3] == (2, 2, b"a\x00\x01\xd8")
    assert probe.char_arg(text[1]) == 0xD801


@pytest.mark.parametrize("units", [[], [0x41], [0x41, 0xD800, 0xFFFF]])
def test_u16_copy_is_terminated(probe, units):
    assert probe.u16_buffer(units) == (len(units), units, True)


@pytest.mark.parametrize(
    "text, units",
    [("abc", [0x61, 0x62, 0x63]), ("", []), ("\U0001F600", [0xD83D, 0xDE00]), ("\udc01", [0xDC01])],
)
def test_ucol_utf16_view(probe, text, units):
    assert expect(probe.ucol_unicode, text) == (len(units), units, True)


@pytest.mark.parametrize("value, name", [(None, "NoneType"), (b"abc", "bytes"), (3, "int")])
def test_ucol_utf16_view_refusals(probe, value, name):
    expect(probe.ucol_unicode, value, error=TypeError, message="can't build Char from '%s'" % name)


@pytest.mark.parametrize("data", [b"", b"\x00\xffabc"])
def test_dotnet_bytes_become_bytearray(probe, data):
    result = probe.clr_bytes(data)
    assert type(result) is bytearray and result == data


BYTES_ARGS = [
    (b"abc", b"abc"),
    (b"", b""),
    (bytearray(b"xy"), b"xy"),
    (Blob(b"sub"), b"sub"),
    (memoryview(b"view"), b"view"),
    (memoryview(b"0123456789")[2:5], b"234"),
    (array.array("i", [1, 2]), array.array("i", [1, 2]).tobytes()),
    # rows of a two-dimensional view: strided in form, contiguous in memory
    (memoryview(bytes(range(24))).cast("B", (4, 6))[1:3], bytes(range(6, 18))),
]


@pytest.mark.parametrize("value, data", BYTES_ARGS)
def test_bytes_like_is_lent(probe, value, data):
    assert expect(probe.bytes_arg, value) == (1, len(data), data)


@pytest.mark.parametrize("value, data", BYTES_ARGS)
def test_buffer_callbacks_drive_the_same_reading(probe, value, data):
    assert expect(probe.buffer_callbacks, value) == (probe.buffer_callbacks(b"")[0], True, 1, 1, len(data), data)


@pytest.mark.skipif(struct.calcsize("P") != 8, reason="the record size is given for 64-bit builds")
def test_buffer_record_size_is_the_interpreters(probe):
    assert probe.buffer_callbacks(b"")[0] == 80


def released_view():
    view = memoryview(b"gone")
    view.release()
    return view


def test_none_is_a_null_array(probe):
    assert probe.bytes_arg(None) == (0, -1, None)


@pytest.mark.parametrize(
    "value, error, message",
    [
        ("text", TypeError, "can't build byte[] from 'str'"),
        (7, TypeError, "can't build byte[] from 'int'"),
        (memoryview(b"0123456789")[::2], BufferError, "buffer is not contiguous"),
        (memoryview(bytes(range(24))).cast("B", (4, 6))[::2], BufferError, "buffer is not contiguous"),
        (released_view(), BufferError, "can't get internal buffer"),
    ],
)
def test_bytes_refusals(probe, value, error, message):
    expect(probe.bytes_arg, value, error=error, message=message)


def test_buffer_callback_refuses_strided_memory(probe):
    expect(probe.buffer_callbacks, memoryview(b"0123")[::2], error=BufferError, message="buffer is not contiguous")


@pytest.mark.parametrize("how", ["bytes_arg", "buffer_callbacks"])
def test_lent_buffer_is_released_after_the_call(probe, how):
    data = bytearray(b"abc")
    getattr(probe, how)(data)
    data.extend(b"def")  # a buffer still held would make this raise BufferError
    assert data == b"abcdef"


class TestBufferView:
    @pytest.fixture
    def memory(self):
        return bytearray(b"0123456789")

    def test_memoryview_sees_the_memory(self, probe, memory):
        view = probe.shl_view(memory, True)
        shown = memoryview(view)
        assert (len(shown), shown.readonly, bytes(shown)) == (10, True, b"0123456789")
        shown.release()
        assert type(view).__name__ == "_ShlBufferView"

    def test_read_only_view_refuses_writing(self, probe, memory):
        view = probe.shl_view(memory, True)
        with pytest.raises(TypeError):
            memoryview(view)[0] = 1
        with pytest.raises(TypeError):
            io.BytesIO(b"zz").readinto(view)
        assert memory == b"0123456789"

    def test_writable_view_writes_through(self, probe, memory):
        view = probe.shl_view(memory, False)
        with memoryview(view) as shown:
            shown[0:3] = b"abc"
        assert memory == b"abc3456789"

    def test_view_cannot_be_built_from_python(self, probe, memory):
        with pytest.raises(TypeError):
            type(probe.shl_view(memory, True))()

    def test_released_view_refuses_every_buffer_request(self, probe, memory):
        view = probe.shl_view(memory, True)
        probe.shl_release(view)
        with pytest.raises(BufferError, match="has been released"):
            memoryview(view)
        with pytest.raises(BufferError, match="can't get internal buffer"):
            probe.bytes_arg(view)

    def test_stream_call_sees_the_memory_only_during_the_call(self, probe):
        kept = []

        def write(view):
            kept.append(view)
            return bytes(view)

        assert probe.lend_native(write, 5, True) == (b"abcde", b"abcde")
        with pytest.raises(BufferError):
            memoryview(kept[0])

    def test_readinto_fills_native_memory(self, probe):
        def readinto(view):
            with memoryview(view) as target:
                target[:] = b"XYZ"
            return 3

        assert probe.lend_native(readinto, 3, False) == (3, b"XYZ")

    def test_buffer_held_past_the_call_fails_it(self, probe):
        kept = []

        def write(view):
            kept.append(memoryview(view))
            return 0

        with pytest.raises(BufferError, match="still held"):
            probe.lend_native(write, 4, True)
        kept[0].release()
