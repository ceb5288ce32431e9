"""Saving to and loading from Python streams whose write and readinto
misbehave. Each case runs in its own interpreter, so that reading or writing
memory the stream does not own shows as a crash (or, in the sanitizer build,
as a report) instead of passing unnoticed. Streams whose seek or tell
answer a position below zero."""
import io
import json
import re

import pytest

from support.refcounts import expect, steady

TEXT = "hello,world\r\n"

SCRIPT = r'''
import gc, io, json
import zorvex.velto as velto
import velto_standin

class Stream(io.RawIOBase):
    def __init__(self, data=b""):
        self.source = io.BytesIO(data)
        self.calls, self.taken, self.kept = 0, bytearray(), []
    def readable(self): return True
    def writable(self): return True
    def write(self, b):
        self.calls += 1
%(write)s
    def readinto(self, b):
        self.calls += 1
%(readinto)s

def attempt():
    stream = Stream(%(data)r)
    outcome = {"error": None}
    book = grid = None
    try:
        if %(saving)r:
            book = velto.Workbook()
            grid = book.worksheets.get(0).vevad
            grid.get("A1").put_value("hello")
            grid.get("B1").put_value("world")
            book.save(stream, velto.SaveFormat.CSV)
        else:
            book = velto.Workbook(stream)
            grid = book.worksheets.get(0).vevad
            outcome["cells"] = [grid.get("A1").value, grid.get("B1").value]
    except Exception as error:
        outcome.update(error=type(error).__name__, message=str(error))
    del book, grid
    outcome.update(calls=stream.calls, taken=stream.taken.decode("latin-1"))
    if stream.kept:
        kept = stream.kept[0]
        # Detached bytes: readable, and writable for readinto, after the call.
        outcome["kept"] = bytes(kept[:len(%(text)r)]).decode("latin-1")
        if not kept.readonly:
            kept[:3] = b"xyz"
    return outcome

before = velto_standin.live_handles()
outcome = attempt()
gc.collect()
outcome["leaked_handles"] = velto_standin.live_handles() - before
print(json.dumps(outcome))
'''

ACCEPT = "        self.taken += bytes(b); return len(memoryview(b))"
READ = "        return self.source.readinto(b)"


def indented(body):
    return "\n".join("        " + line for line in body.splitlines())


def run_case(run, saving, write=ACCEPT, readinto=READ):
    code = SCRIPT % {"write": indented(write.strip()), "readinto": indented(readinto.strip()), "saving": saving,
                     "data": TEXT.encode(), "text": TEXT}
    done = run(code)
    assert done.returncode == 0, done
    return json.loads(done.lines[-1])


def invalid_length(method, count, offered):
    return "OSError", r"%s\(\) returned invalid length %d \(should have been between 0 and %d\)" % (
        method, count, offered)


IDLE = ("RuntimeError", r"System\.IO\.IOException.*The stream accepted no bytes in 64 tries")

WRITES = [
    # what write() does, the error (type, message pattern) or None, what else must hold
    ("return len(memoryview(b)) + 1", invalid_length("write", 14, 13), {}),
    ("return 2 ** 31 - 1", invalid_length("write", 2 ** 31 - 1, 13), {}),
    ("return -1", invalid_length("write", -1, 13), {}),
    ("return -7", invalid_length("write", -7, 13), {}),
    ("return 0", IDLE, {"calls": 64}),
    ("return None", IDLE, {"calls": 64}),
    # Short writes are carried on from where the stream stopped.
    ("self.taken += bytes(b)[:2]\nreturn min(2, len(memoryview(b)))", None, {"taken": TEXT, "calls": 7}),
    # A stream that is not ready now and then still gets everything.
    ("if self.calls % 3: return None\n" + ACCEPT.strip(), None, {"taken": TEXT}),
    ("raise OSError(28, 'No space left on device')", ("OSError", "No space left on device"), {"calls": 1}),
    ("self.kept.append(memoryview(b))\n" + ACCEPT.strip(), ("BufferError", "still held"), {"kept": TEXT}),
    ("return 'many'", ("TypeError", "'str'"), {}),
]


@pytest.mark.parametrize("write, error, also", WRITES)
def test_saving_to_a_stream_whose_write_misbehaves(run, write, error, also):
    outcome = run_case(run, True, write=write)
    if error is None:
        assert outcome["error"] is None, outcome
    else:
        assert outcome["error"] == error[0], outcome
        assert re.search(error[1], outcome["message"]), outcome
    for key, value in also.items():
        assert outcome[key] == value, (key, outcome)
    assert outcome["leaked_handles"] == 0


NOT_READY = ("OSError", "^no bytes are available for reading$")

READS = [
    # what readinto() does, the error or None, the cells loaded
    (READ, None, ["hello", "world"]),
    # None is a non-blocking stream's "no data yet", not its end: taken as
    # the end, the load would keep the rows read so far and report success.
    ("if self.calls == 2: return None\nreturn self.source.readinto(memoryview(b)[:4])", NOT_READY, None),
    ("return None", NOT_READY, None),
    ("self.source.readinto(b)\nreturn len(memoryview(b)) + 1", invalid_length("readinto", 65537, 65536), None),
    ("return -1", invalid_length("readinto", -1, 65536), None),
    ("return -3", invalid_length("readinto", -3, 65536), None),
    ("return 0", None, [None, None]),
    ("return self.source.readinto(memoryview(b)[:1])", None, ["hello", "world"]),
    ("raise OSError(5, 'Input/output error')", ("OSError", "Input/output error"), None),
    ("self.kept.append(memoryview(b))\n" + READ.strip(), ("BufferError", "still held"), None),
]


@pytest.mark.parametrize("readinto, error, cells", READS)
def test_loading_from_a_stream_whose_readinto_misbehaves(run, readinto, error, cells):
    outcome = run_case(run, False, readinto=readinto)
    if error is None:
        assert outcome["error"] is None and outcome["cells"] == cells, outcome
    else:
        assert outcome["error"] == error[0], outcome
        assert re.search(error[1], outcome["message"]), outcome
    if "kept" in outcome:
        assert outcome["kept"] == TEXT
    assert outcome["leaked_handles"] == 0


class NotReadyOnce(io.RawIOBase):
    """Gives the first bytes of a CSV text, then None once ("no data yet"),
    and starts over after it, so that every load meets the None at the same
    place."""

    def __init__(self):
        self.source = io.BytesIO(TEXT.encode())

    def readable(self):
        return True

    def readinto(self, b):
        if self.source.tell():
            self.source.seek(0)
            return None
        return self.source.readinto(memoryview(b)[:4])


@pytest.mark.parametrize("load", [
    lambda velto, stream: velto.Workbook(stream),
    lambda velto, stream: velto.Workbook(stream, velto.TxtLoadOptions(velto.LoadFormat.CSV)),
], ids=["detected", "csv-options"])
def test_a_stream_with_no_data_yet_fails_the_load_and_keeps_nothing(velto, standin, load):
    stream = NotReadyOnce()
    expect(lambda s: load(velto, s), stream, error=OSError, message="no bytes are available for reading")

    def road():
        with pytest.raises(OSError, match=NOT_READY[1]):
            load(velto, stream)

    steady(standin, road)


class Answering:
    """A stream whose write and readinto answer a fixed count."""

    closed = False

    def __init__(self, count):
        self.count = count

    def write(self, view):
        return self.count

    def readinto(self, view):
        memoryview(view)[:] = b"z" * len(memoryview(view))
        return self.count


@pytest.mark.parametrize("callback, offered, count, error", [
    ("write", 4, 5, "write\\(\\) returned invalid length 5 \\(should have been between 0 and 4\\)"),
    ("write", 4, -2, "write\\(\\) returned invalid length -2"),
    ("read", 4, 5, "readinto\\(\\) returned invalid length 5 \\(should have been between 0 and 4\\)"),
    ("read", 4, -1, "readinto\\(\\) returned invalid length -1"),
    ("readbyte", 1, 2, "readinto\\(\\) returned invalid length 2 \\(should have been between 0 and 1\\)"),
    ("write", 4, 4, None),
    ("read", 4, 3, None),
])
def test_callbacks_hand_on_only_counts_within_what_was_offered(standin, callback, offered, count, error):
    stream = Answering(count)
    args = {"data": b"abcd"} if callback == "write" else {}
    if error is None:
        assert standin.rawio(callback, stream, offered, **args) == count
        if callback == "read":
            assert standin.rawio_buffer() == b"zzz"
    else:
        with pytest.raises(OSError, match=error):
            standin.rawio(callback, stream, offered, **args)


class Misplaced(io.BytesIO):
    """A stream whose tell(), or whose seek() with the given whence (None:
    every seek), answers the given position instead of its own."""

    def __init__(self, data, liar, position, whence=None):
        super().__init__(data)
        self.liar, self.position, self.whence = liar, position, whence

    def tell(self):
        return self.position if self.liar == "tell" else super().tell()

    def seek(self, offset, whence=0):
        moved = super().seek(offset, whence)
        lies = self.liar == "seek" and self.whence in (None, whence)
        return self.position if lies else moved


@pytest.mark.parametrize("liar, position", [("tell", -1), ("tell", -5), ("seek", -7), ("seek", -1)])
def test_detection_fails_on_a_stream_position_below_zero(velto, liar, position):
    with pytest.raises(OSError, match=r"^Raw stream returned invalid position %d$" % position):
        velto.FileFormatUtil.detect_file_format(Misplaced(b"a,b\r\n", liar, position))


@pytest.mark.parametrize("callback, liar, whence", [
    ("tell", "tell", None),
    ("seek", "seek", None),
    ("length", "seek", 2),  # the end
    ("length", "seek", 1),  # the position to go back to
])
def test_position_callbacks_refuse_a_position_below_zero(standin, callback, liar, whence):
    stream = Misplaced(b"abc", liar, -5, whence)
    with pytest.raises((OSError, TypeError)) as caught:
        standin.rawio(callback, stream)
    refusal = caught.value.__cause__ if callback == "length" else caught.value
    if callback == "length":
        assert str(caught.value) == "While calculating the length of the stream, an error occurred."
    assert (type(refusal), str(refusal)) == (OSError, "Raw stream returned invalid position -5")
