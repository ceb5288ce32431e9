"""UTF-8 and UTF-16 as both sides convert them: the module reading .NET's
names, and the stand-in's engine keeping .NET strings as UTF-8. One table of
bytes serves both readers, which must agree."""
import os
import subprocess

import pytest

# (UTF-8 bytes, the UTF-16 units they read as)
READ = [
    (b"", []),
    (b"Ab", [0x41, 0x62]),
    (b"a\x00b", [0x61, 0x00, 0x62]),                                   # NUL is a character
    ("é€".encode(), [0xE9, 0x20AC]),
    ("\U0001F600".encode(), [0xD83D, 0xDE00]),                         # a pair
    (b"\x80", [0xFFFD]),                                               # a stray continuation
    (b"\xC3", [0xFFFD]),                                               # cut short at the end
    (b"\xE2\x82x", [0xFFFD, 0x78]),                                    # cut short before a letter
    (b"\xC0\xAF", [0xFFFD, 0xFFFD]),                                   # overlong
    (b"\xE0\x80\xAF", [0xFFFD, 0xFFFD, 0xFFFD]),                       # overlong, three bytes
    (b"\xED\xA0\x80", [0xFFFD, 0xFFFD, 0xFFFD]),                       # an encoded surrogate
    (b"\xF4\x90\x80\x80", [0xFFFD] * 4),                               # above U+10FFFF
    (b"\xF0\x9F\x98", [0xFFFD]),                                       # a pair's bytes cut short
    (b"\xFF" + "é".encode(), [0xFFFD, 0xE9]),
]

# (UTF-16 units, the UTF-8 the engine keeps): a lone surrogate is kept as
# its own three bytes, so that it reads back as itself.
KEEP = [
    ([0x41, 0x00], b"A\x00"),
    ([0xD83D, 0xDE00], "\U0001F600".encode()),
    ([0xD800], b"\xED\xA0\x80"),                                       # a lone high surrogate
    ([0xDC00, 0x41], b"\xED\xB0\x80A"),                                # a lone low surrogate
    ([0xD800, 0x41, 0xDC00], b"\xED\xA0\x80A\xED\xB0\x80"),            # a pair broken by a letter
    ([0xDC00, 0xD800], b"\xED\xB0\x80\xED\xA0\x80"),                   # the wrong order is no pair
]


@pytest.fixture
def engine(variants):
    probe = os.path.join(variants, "engine_probe")

    def run(command, data):
        done = subprocess.run([probe, "%s %s" % (command, data.hex() or '""')], capture_output=True, text=True,
                              timeout=60, check=True)
        return bytes.fromhex(done.stdout.strip())

    return run


@pytest.mark.parametrize("data, units", READ)
def test_both_sides_read_utf8_alike(engine, probe, data, units):
    assert probe.utf16_of_utf8(data) == units
    read = engine("utf16", data)
    assert [int.from_bytes(read[i:i + 2], "big") for i in range(0, len(read), 2)] == units


@pytest.mark.parametrize("units, kept", KEEP)
def test_the_engine_keeps_utf16_as_utf8(engine, units, kept):
    assert engine("utf8", b"".join(u.to_bytes(2, "big") for u in units)) == kept
