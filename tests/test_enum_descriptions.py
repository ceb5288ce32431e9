"""Checks the hand-transcribed enumeration descriptions of the root namespace.

The counts below come from the published summaries of each enumeration
(names including aliases, and distinct members), not from the .api files, so a
dropped, doubled or mistyped member shows up as a mismatch.
"""

import pathlib
import re

import pytest

API_DIR = pathlib.Path(__file__).resolve().parent.parent / "api" / "root"

# file, enumeration, base, converters, names, members -- in file order
EXPECTED = [
    ("workbook_enums", "FileFormatType", "IntEnum", "arg+result", 77, 75),
    ("workbook_enums", "EncryptionType", "IntEnum", "arg", 4, 4),
    ("workbook_enums", "AccessCacheOptions", "IntFlag", "arg", 10, 10),
    ("workbook_enums", "ExceptionType", "IntEnum", "result", 23, 23),
    ("workbook_enums", "CountryCode", "IntEnum", "arg+result", 50, 50),
    ("workbook_enums", "BuiltinStyleType", "IntEnum", "arg", 51, 51),
    ("workbook_enums", "DisplayDrawingObjects", "IntEnum", "arg+result", 3, 3),
    ("settings_enums", "MemorySetting", "IntEnum", "arg+result", 2, 2),
    ("settings_enums", "OoxmlCompliance", "IntEnum", "arg+result", 2, 2),
    ("settings_enums", "ProtectionType", "IntEnum", "arg+result", 7, 7),
    ("settings_enums", "UpdateLinksType", "IntEnum", "arg+result", 3, 3),
    ("sheet_enums", "PaneStateType", "IntEnum", "result", 4, 4),
    ("sheet_enums", "SheetType", "IntEnum", "arg+result", 7, 7),
    ("sheet_enums", "ViewType", "IntEnum", "arg+result", 3, 3),
    ("sheet_enums", "VisibilityType", "IntEnum", "arg+result", 3, 3),
    ("sheet_enums", "WarningType", "IntEnum", "result", 11, 11),
]

FILES = sorted({row[0] for row in EXPECTED})

_ATTRS = re.compile(r"^\[(?P<body>[^\]]*)\]$")
_HEAD = re.compile(r"^enum (?P<name>\w+) : (?P<base>IntEnum|IntFlag)$")
_MEMBER = re.compile(r"^(?P<name>[A-Z][A-Z0-9_]*) = (?P<value>-?(?:0x[0-9A-Fa-f]+|\d+)),$")
_HEX_ID = re.compile(r"^[0-9A-F]{8}$")


def parse(text):
    """Returns the enumerations of one description file as a list of dicts.

    Strict on purpose: any line it does not understand is an error, so a
    malformed member cannot silently drop out of the counts.
    """
    lines = [ln.split("//", 1)[0].strip() for ln in text.splitlines()]
    lines = [ln for ln in lines if ln]
    if not lines or lines[0] != "namespace Zorvex.Velto;":
        raise ValueError("missing namespace line")
    enums, attrs, current = [], None, None
    for ln in lines[1:]:
        if current is not None and not current["open"]:
            if ln != "{":
                raise ValueError("expected '{' after enum %s" % current["name"])
            current["open"] = True
        elif current is not None:
            if ln == "}":
                enums.append(current)
                current = None
                continue
            m = _MEMBER.match(ln)
            if not m:
                raise ValueError("bad member line in %s: %r" % (current["name"], ln))
            current["members"].append((m.group("name"), int(m.group("value"), 0)))
        elif _ATTRS.match(ln):
            body = _ATTRS.match(ln).group("body")
            attrs = dict(part.strip().split("=", 1) for part in body.split(","))
        elif _HEAD.match(ln):
            if attrs is None:
                raise ValueError("enum without attributes: %r" % ln)
            current = dict(_HEAD.match(ln).groupdict(), attrs=attrs, members=[], open=False)
            attrs = None
        else:
            raise ValueError("unexpected line: %r" % ln)
    if current is not None or attrs is not None:
        raise ValueError("file ends inside a description")
    return enums


@pytest.fixture(scope="module")
def described():
    return {f: parse((API_DIR / (f + ".api")).read_text()) for f in FILES}


@pytest.fixture(scope="module")
def by_name(described):
    return {e["name"]: e for enums in described.values() for e in enums}


@pytest.mark.parametrize("file", FILES)
def test_file_holds_its_enumerations_in_order(described, file):
    expected = [row[1] for row in EXPECTED if row[0] == file]
    assert [e["name"] for e in described[file]] == expected


@pytest.mark.parametrize(
    "name, base, converters, names, members",
    [row[1:] for row in EXPECTED],
    ids=[row[1] for row in EXPECTED],
)
def test_enumeration_matches_its_summary(by_name, name, base, converters, names, members):
    enum = by_name[name]
    assert enum["base"] == base
    assert enum["attrs"].get("converters") == converters
    member_names = [n for n, _ in enum["members"]]
    assert len(member_names) == names
    assert len(set(member_names)) == names, "a name is listed twice"
    assert len({v for _, v in enum["members"]}) == members
    assert all(-2**31 <= v < 2**31 for _, v in enum["members"])


def test_identifiers_are_well_formed_and_unique(by_name):
    for side in ("H", "N"):
        seen = {}
        for name, enum in by_name.items():
            ident = enum["attrs"].get(side)
            assert ident is not None and _HEX_ID.match(ident), (name, side, ident)
            assert ident not in seen, "%s=%s shared by %s and %s" % (side, ident, seen[ident], name)
            seen[ident] = name


@pytest.mark.parametrize(
    "text",
    [
        "namespace Zorvex.Velto;\n[H=00000001, N=00000002, converters=arg]\nenum E : IntEnum\n{\n    A = 1\n}\n",
        "namespace Zorvex.Velto;\n[H=00000001, N=00000002, converters=arg]\nenum E : IntEnum\n{\n    A = 1,\n",
        "namespace Zorvex.Velto;\nenum E : IntEnum\n{\n    A = 1,\n}\n",
    ],
    ids=["member-without-comma", "unclosed-body", "missing-attributes"],
)
def test_parser_refuses_malformed_descriptions(text):
    # A lenient parser would let a broken line vanish from the counts above.
    with pytest.raises(ValueError):
        parse(text)
