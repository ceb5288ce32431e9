"""Readers of the picture and document files the stand-in writes, with the
standard library only: each checks the file's structure as a reader of the
format would and answers what it holds."""
import re
import struct
import zlib


def read_png(data):
    """(width, height, rows): the grey rows of an 8-bit PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks = 8, []
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert zlib.crc32(kind + body) == crc, kind
        chunks.append((kind, body))
        at += 12 + length
    assert at == len(data) and chunks[0][0] == b"IHDR" and chunks[-1] == (b"IEND", b"")
    width, height, depth, colour, method, filtering, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (depth, colour, method, filtering, interlace) == (8, 0, 0, 0, 0)
    raw = zlib.decompress(b"".join(body for kind, body in chunks if kind == b"IDAT"))
    assert len(raw) == height * (width + 1)
    rows = [raw[y * (width + 1):(y + 1) * (width + 1)] for y in range(height)]
    assert all(row[0] == 0 for row in rows)  # no filter
    return width, height, [row[1:] for row in rows]


def _segments(data):
    at, segments = 2, []
    while True:
        assert data[at] == 0xFF, at
        marker = data[at + 1]
        if marker == 0xD9:
            return segments, at
        (length,) = struct.unpack(">H", data[at + 2:at + 4])
        segments.append((marker, data[at + 4:at + 2 + length], at + 2 + length))
        at += 2 + length
        if marker == 0xDA:  # the entropy-coded data runs to the next marker
            while not (data[at] == 0xFF and data[at + 1] not in (0x00,)):
                at += 1


def _huffman(body):
    tables, at = {}, 0
    while at < len(body):
        key, counts = body[at], body[at + 1:at + 17]
        values, code, table = iter(body[at + 17:at + 17 + sum(counts)]), 0, {}
        for length, count in enumerate(counts, 1):
            for _ in range(count):
                table[(length, code)] = next(values)
                code += 1
            code <<= 1
        tables[key] = table
        at += 17 + sum(counts)
    return tables


def read_jpeg(data):
    """(width, height, samples): a baseline JPEG of one grey component,
    decoded to the level of each 8 x 8 block, which must hold no AC term."""
    assert data[:2] == b"\xff\xd8" and data[-2:] == b"\xff\xd9"
    segments, end = _segments(data)
    assert end == len(data) - 2
    markers = [m for m, _, _ in segments]
    for needed in (0xDB, 0xC0, 0xC4, 0xDA):
        assert needed in markers, hex(needed)
    assert markers.index(0xC0) < markers.index(0xDA) and markers[-1] == 0xDA
    body = {m: b for m, b, _ in segments}
    quantum = body[0xDB][1]
    precision, height, width, components = struct.unpack(">BHHB", body[0xC0][:6])
    assert (precision, components) == (8, 1)
    tables = {}
    for m, b, _ in segments:
        if m == 0xC4:
            tables.update(_huffman(b))
    scan_start = segments[-1][2]
    coded = data[scan_start:end].replace(b"\xff\x00", b"\xff")
    bits = "".join(format(byte, "08b") for byte in coded)
    at = 0

    def symbol(table):
        nonlocal at
        for length in range(1, 17):
            code = int(bits[at:at + length], 2)
            if (length, code) in table:
                at += length
                return table[(length, code)]
        raise AssertionError("no Huffman code at bit %d" % at)

    def value(size):
        nonlocal at
        if size == 0:
            return 0
        raw = int(bits[at:at + size], 2)
        at += size
        return raw if raw >= 1 << (size - 1) else raw - (1 << size) + 1

    levels, dc = [], 0
    for _ in range(((width + 7) // 8) * ((height + 7) // 8)):
        dc += value(symbol(tables[0x00]))
        assert symbol(tables[0x10]) == 0  # the end of the block at once
        levels.append(min(255, max(0, dc * quantum // 8 + 128)))  # clamped to the samples' range, as decoders do
    assert set(bits[at:]) <= {"1"} and len(bits) - at < 8  # padding only
    return width, height, levels


def read_tiff(data):
    """[(width, height, pixels)]: the pages of an uncompressed grey TIFF."""
    assert data[:4] == b"II*\x00"
    (at,) = struct.unpack("<I", data[4:8])
    pages = []
    while at:
        (count,) = struct.unpack("<H", data[at:at + 2])
        tags = {}
        for i in range(count):
            tag, kind, n, value = struct.unpack("<HHII", data[at + 2 + 12 * i:at + 14 + 12 * i])
            tags[tag] = value & 0xFFFF if kind == 3 else value
        (at,) = struct.unpack("<I", data[at + 2 + 12 * count:at + 6 + 12 * count])
        pixels = data[tags[273]:tags[273] + tags[279]]
        # uncompressed, as a new options object asks for
        assert tags[259] == 1 and tags[258] == 8 and tags[262] == 1
        assert len(pixels) == tags[279] == tags[256] * tags[257]
        pages.append((tags[256], tags[257], bytes(pixels)))
    return pages


def read_pdf(data):
    """[(media box, content text)]: the pages of a PDF, found through its
    cross-reference table."""
    assert re.match(rb"%PDF-1\.\d\n", data)
    tail = data[data.rindex(b"startxref"):]
    start = int(tail.split()[1])
    assert tail.rstrip().endswith(b"%%EOF")
    assert data[start:start + 5] == b"xref\n"
    first, count = map(int, data[start + 5:data.index(b"\n", start + 5)].split())
    entries_at = data.index(b"\n", start + 5) + 1
    objects = {}
    for i in range(count):
        entry = data[entries_at + 20 * i:entries_at + 20 * (i + 1)]
        assert len(entry) == 20 and entry[17:18] in (b"n", b"f"), entry
        offset, number = int(entry[:10]), first + i
        if entry[17:18] == b"n":
            assert data[offset:].startswith(b"%d 0 obj" % number), number
            objects[number] = data[offset:data.index(b"endobj", offset)]
    trailer = data[entries_at + 20 * count:]
    assert trailer.startswith(b"trailer") and b"/Size %d" % count in trailer
    root = int(re.search(rb"/Root (\d+) 0 R", trailer).group(1))
    pages_ref = int(re.search(rb"/Pages (\d+) 0 R", objects[root]).group(1))
    kids = [int(k) for k in re.findall(rb"(\d+) 0 R", re.search(rb"/Kids \[([^\]]*)\]", objects[pages_ref]).group(1))]
    assert b"/Count %d" % len(kids) in objects[pages_ref]
    # Strings are shown in the fonts' encoding: WinAnsi, which pdf_text reads.
    assert all(b"/Encoding /WinAnsiEncoding" in o for o in objects.values() if b"/Type /Font" in o)
    assert len([o for o in objects.values() if re.search(rb"/Type /Page\b", o)]) == len(kids)
    pages = []
    for kid in kids:
        page = objects[kid]
        box = [float(x) for x in re.search(rb"/MediaBox \[([^\]]*)\]", page).group(1).split()]
        stream = objects[int(re.search(rb"/Contents (\d+) 0 R", page).group(1))]
        length = int(re.search(rb"/Length (\d+)", stream).group(1))
        body = stream[stream.index(b"stream\n") + 7:]
        assert body[length:].startswith(b"endstream")
        pages.append((box, body[:length].decode("latin-1")))
    return pages


def _literal(text):
    out, i = bytearray(), 0
    while i < len(text):
        if text[i] == "\\":
            octal = re.match(r"[0-7]{1,3}", text[i + 1:])
            if octal:
                out.append(int(octal.group(0), 8))
                i += 1 + len(octal.group(0))
                continue
            out += text[i + 1].encode("latin-1")
            i += 2
        else:
            out += text[i].encode("latin-1")
            i += 1
    return bytes(out)


def pdf_text(content):
    """The text a reader extracts from a page's content (read_pdf): the text
    a span stands for (ActualText, UTF-16 with its mark) where it says,
    else its shown strings in WinAnsi."""
    actual = re.search(r"/ActualText <FEFF([0-9A-F]*)>", content)
    if actual:
        return bytes.fromhex(actual.group(1)).decode("utf-16-be")
    return "".join(_literal(s).decode("cp1252") for s in re.findall(r"\(((?:\\.|[^\\)])*)\) Tj", content))


def read_picture(data):
    """(format, width, height) of a white picture of any format above."""
    if data.startswith(b"\x89PNG"):
        width, height, rows = read_png(data)
        assert all(set(row) == {255} for row in rows)
        return "png", width, height
    if data.startswith(b"\xff\xd8"):
        width, height, levels = read_jpeg(data)
        assert set(levels) == {255}
        return "jpeg", width, height
    if data.startswith(b"II*"):
        pages = read_tiff(data)
        assert all(set(p) == {255} for _, _, p in pages)
        return ("tiff",) + tuple((w, h) for w, h, _ in pages)
    raise AssertionError("no picture: %r" % data[:8])
