"""Writes the engine's table of letter cases: each code point's simple
uppercase and simple lowercase mapping, as the Unicode data of the
interpreter that runs this script gives them, in two stages (a block per
256 code points, shared by every block alike, and a short list of the
distances a mapping moves); and the case classes of the UTF-16 units that
have partners (the units of one simple uppercase mapping), which a pattern
read without regard to case lets stand for one another. They are made
here, once, so that no pattern pays for making them.

Only the standard library is used: str.upper and str.title give the full
mappings, whose one-character results are the simple ones; the regular
expression engine's own lower-casing is the simple lowercase mapping.

    python3 letter_case_table.py OUTPUT.h
"""
import os
import sys
import unicodedata

import _sre

BLOCK_BITS = 8
CODE_POINTS = 0x110000


def simple_upper(cp):
    c = chr(cp)
    # A full mapping of several characters (as for U+00DF) has a simple
    # one only where the titlecase of the letter is one character (as for
    # the Greek letters with a subscript iota); else the letter stays.
    for mapped in (c.upper(), c.title()):
        if len(mapped) == 1:
            return ord(mapped)
    return cp


def simple_lower(cp):
    return _sre.unicode_tolower(cp)


def unit_upper(unit):
    """The mapping the engine reads for a UTF-16 unit: none for a surrogate."""
    return unit if 0xD800 <= unit < 0xE000 else simple_upper(unit)


def stages(mapping):
    """(block of each 256 code points, the distinct blocks, the distances)."""
    deltas, delta_at = [0], {0: 0}
    blocks, block_at, index = [], {}, []
    for start in range(0, CODE_POINTS, 1 << BLOCK_BITS):
        entries = []
        for cp in range(start, start + (1 << BLOCK_BITS)):
            delta = 0 if 0xD800 <= cp < 0xE000 else mapping(cp) - cp
            if delta not in delta_at:
                delta_at[delta] = len(deltas)
                deltas.append(delta)
            entries.append(delta_at[delta])
        key = tuple(entries)
        if key not in block_at:
            block_at[key] = len(blocks)
            blocks.append(key)
        index.append(block_at[key])
    assert len(blocks) < 256 and len(deltas) < 256
    return index, blocks, deltas


def array(kind, name, values, per_line=24):
    rows = [", ".join(str(v) for v in values[i:i + per_line]) for i in range(0, len(values), per_line)]
    return "inline constexpr %s %s[%d] = {\n    %s,\n};\n" % (kind, name, len(values), ",\n    ".join(rows))


def table(prefix, mapping):
    index, blocks, deltas = stages(mapping)
    return (array("uint8_t", "k%sBlocks" % prefix, index) +
            array("uint8_t", "k%sEntries" % prefix, [e for block in blocks for e in block]) +
            array("int32_t", "k%sDeltas" % prefix, deltas))


def case_classes():
    """The units that have partners in ascending order, each with its class
    (its place in the classes written one after another, and its size),
    and those classes, each in ascending order."""
    by_upper = {}
    for unit in range(0x10000):
        by_upper.setdefault(unit_upper(unit), []).append(unit)
    members, class_of = [], {}
    for units in by_upper.values():
        if len(units) > 1:
            for unit in units:
                class_of[unit] = (len(members), len(units))
            members += units
    partnered = sorted(class_of)
    assert len(members) < 0x10000 and max(size for _, size in class_of.values()) < 256
    return (array("char16_t", "kPartnered", partnered) +
            array("uint16_t", "kClassStart", [class_of[u][0] for u in partnered]) +
            array("uint8_t", "kClassSize", [class_of[u][1] for u in partnered]) +
            array("char16_t", "kClassMembers", members))


def main(out):
    text = ("// Made at build time from the Unicode %s data of the interpreter that\n"
            "// builds the platform; never edit it.\n"
            "#pragma once\n\n#include <cstdint>\n\nnamespace engine::letter_case_table {\n\n"
            "inline constexpr char kUnicodeVersion[] = \"%s\";\n"
            "inline constexpr int kBlockBits = %d;\n\n%s\n%s\n%s\n}  // namespace engine::letter_case_table\n"
            % (unicodedata.unidata_version, unicodedata.unidata_version, BLOCK_BITS,
               table("Upper", simple_upper), table("Lower", simple_lower), case_classes()))
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out + ".tmp", "w") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main(sys.argv[1])
