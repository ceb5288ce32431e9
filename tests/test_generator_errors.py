"""Broken descriptions stop the generator with the file and line of the fault."""
import os
import re
import subprocess
import sys
import textwrap

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GENERATE = os.path.join(ROOT, "codegen", "generate.py")

MODULES = ("[H=9D393A14] package zorvex.velto = Zorvex.Velto;\n"
           "[H=2B13A0C4] package zorvex.velto.drawing = Zorvex.Velto.Drawing;\n")
GOOD_ENUM = "[H=11111111, N=22222222]\nenum Mode : IntEnum\n{\n    ON = 1,\n}\n"


def generate(tmp_path, text, modules=MODULES):
    api = tmp_path / "api"
    (api / "root").mkdir(parents=True, exist_ok=True)
    (api / "modules.api").write_text(modules)
    (api / "root" / "types.api").write_text("namespace Zorvex.Velto;\n" + textwrap.dedent(text))
    return subprocess.run([sys.executable, GENERATE, "--api", str(api), "--out", str(tmp_path / "out")],
                          capture_output=True, text=True)


CASES = [
    ("unknown type", "[H=33333333, N=44444444]\nclass A\n{\n    Missing Child { get; }\n}\n", 5, "unknown type Missing"),
    ("missing identifier", "[H=33333333]\nclass A\n{\n}\n", 3, "type A has no .NET-side identifier"),
    ("malformed identifier", "[H=3333333g, N=44444444]\nclass A\n{\n}\n", 2, "not eight upper-case hexadecimal digits"),
    ("duplicate entry point", "[H=33333333, N=44444444]\nclass A\n{\n    int X { get; }\n    int X { get; set; }\n}\n",
     6, "duplicate entry point get_X in A"),
    ("identifier used twice", GOOD_ENUM + "[H=11111111, N=44444444]\nclass A\n{\n}\n", 7, "H=11111111 of A already belongs to"),
    ("enum without converter", GOOD_ENUM.replace("]", ", converters=result]", 1)
     + "[H=33333333, N=44444444]\nclass A\n{\n    Mode M { get; set; }\n}\n", 10, "no argument converter"),
    ("python name clash", "[H=33333333, N=44444444]\nclass A\n{\n    void SetType();\n    int SetType { get; }\n}\n",
     6, "clashes with"),
    ("syntax", "[H=33333333, N=44444444]\nclass A\n{\n    int X { get }\n}\n", 5, "expected ';'"),
    ("namespace without module", "", 1, None),
    ("value kind the generator does not know", "[H=33333333, N=44444444]\nclass A\n{\n    List<int> Items { get; }\n}\n",
     5, "List<int> is not a value kind the generator knows"),
    ("indexer over a string", "[H=33333333, N=44444444]\nclass A\n{\n    A this[string name] { get; }\n}\n", 5,
     "the indexer is read-only over one int"),
    ("indexer without its bracket", "[H=33333333, N=44444444]\nclass A\n{\n    A this[int index { get; }\n}\n", 5,
     "expected ']'"),
    ("array of an unknown element", "[H=33333333, N=44444444]\nclass A\n{\n    void Take(Missing[] items);\n}\n", 5,
     "unknown type Missing"),
    ("result converter left out but needed", GOOD_ENUM.replace("]", ", result=none]", 1), 2, "contradict"),
    ("unlisted type", "order types { B }\n[H=33333333, N=44444444]\nclass A\n{\n}\n", 4, "missing from the order list"),
    ("base overload without a base method", "[H=33333333, N=44444444]\nclass A\n{\n    int F();\n}\n"
     "[H=55555555, N=66666666]\nclass B : A\n{\n    int F();\n    [base] int F(int x);\n}\n", 11,
     "A has no single instance method of this signature"),
    ("base overload alone", "[H=33333333, N=44444444]\nclass A\n{\n    int F(int x);\n}\n"
     "[H=55555555, N=66666666]\nclass B : A\n{\n    [base] int F(int x);\n}\n", 10,
     "an inherited overload belongs to a group of this type"),
    ("base overload of a type without base", "[H=33333333, N=44444444]\nclass A\n{\n    int F();\n"
     "    [base] int F(int x);\n}\n", 6, "no base type declares this method"),
    ("base overload on a property", "[H=33333333, N=44444444]\nclass A\n{\n    [base] int X { get; }\n}\n",
     5, "unknown annotation 'base' on a property"),
    ("python name on the indexer", "[H=33333333, N=44444444]\nclass A\n{\n    [python=at] A this[int index] { get; }\n}\n",
     5, "unknown annotation 'python' on an indexer"),
    ("annotation that does nothing", "[H=33333333, N=44444444]\nclass A\n{\n    [finished] string Name { get; }\n}\n",
     5, "unknown annotation 'finished' on a property"),
    ("ticks on another kind", "[H=33333333, N=44444444]\nclass A\n{\n    [ticks] long Stamp();\n}\n",
     5, "[ticks] takes a DateTime result without a setter"),
    ("ticks on a settable property", "[H=33333333, N=44444444]\nclass A\n{\n    [ticks] DateTime Stamp { get; set; }\n}\n",
     5, "[ticks] takes a DateTime result without a setter"),
]


@pytest.mark.parametrize("name, text, line, message", CASES, ids=[c[0] for c in CASES])
def test_broken_description_names_file_and_line(tmp_path, name, text, line, message):
    if name == "namespace without module":
        result = generate(tmp_path, GOOD_ENUM, modules="[H=9D393A14] package zorvex.velto = Zorvex.Other;\n")
        assert result.returncode == 1
        assert "types.api:1: error: namespace Zorvex.Velto has no module" in result.stderr
        return
    result = generate(tmp_path, text)
    assert result.returncode == 1, result.stdout
    assert ("types.api:%d: error: " % line) in result.stderr, result.stderr
    assert message in result.stderr
    assert not (tmp_path / "out").exists()


def test_sound_descriptions_generate(tmp_path):
    result = generate(tmp_path, GOOD_ENUM)
    assert result.returncode == 0, result.stderr
    assert (tmp_path / "out" / "module" / "zorvex_velto.cpp").exists()


ELEMENTS = "1 44444444  B  33333333  A=55555555\n"
LIST_TYPES = "[H=33333333, N=44444444]\nclass B\n{\n}\n[H=%s, N=66666666]\nclass %s : IEnumerable, ICollection, IList<%s>\n{\n}\n"


@pytest.mark.parametrize("table, text, message", [
    (ELEMENTS, LIST_TYPES % ("55555555", "A", "B"), None),
    ("", LIST_TYPES % ("55555555", "A", "B"), "element id 44444444 is not in generic/collections.elements"),
    (ELEMENTS, LIST_TYPES % ("77777777", "A", "B"), "A (H=77777777) is not a collection class of element id 44444444"),
    (ELEMENTS.replace("B ", "C "), LIST_TYPES % ("55555555", "A", "B"), "element id 44444444 is C (H=33333333)"),
    ("2 44444444  B  33333333  A=55555555\n", LIST_TYPES % ("55555555", "A", "B"), "numbered 1, 2, ... in order"),
])
def test_collection_classes_are_checked_against_the_element_table(tmp_path, table, text, message):
    (tmp_path / "api" / "generic").mkdir(parents=True)
    (tmp_path / "api" / "generic" / "collections.elements").write_text(table)
    result = generate(tmp_path, text)
    if message is None:
        assert result.returncode == 0, result.stderr
        generated = (tmp_path / "out" / "module" / "generic_collections.cpp").read_text()
        assert "ZVX_GENERIC_HOSTS(44444444)" in generated and "ZVX_TYPED_LIST_DEF(44444444, \"B\"" in generated
        return
    assert result.returncode == 1 and message in result.stderr, result.stderr


NAMED = LIST_TYPES.replace("class B\n{\n}", "class B\n{\n    string Name { get; set; }\n}") % ("55555555", "A", "B")


@pytest.mark.parametrize("rules, message", [
    ("key A Name anycase  # a comment\ntwins A: a reason\nwrites A Name: the b\n", None),
    ("twins B: a reason\n", "B is no described typed collection"),
    ("key A Missing case\n", "B has no property Missing"),
    ("key A Name sometimes\n", "a key line is 'key <collection> <property>[+<property>] case|anycase [defined-name]'"),
    ("view A\n", "a view line is 'view <collection>: <reason>'"),
    ("keep A: a reason\n", "a line starts with 'twins', 'view', 'key' or 'writes'"),
    ("writes B Name: the b\n", "B is no described typed collection"),
    ("writes A Missing: the b\n", "B has no method or settable property Missing"),
    ("writes A Name\n", "a writes line is 'writes <collection> <member> [<member> ...]: <what it is called>'"),
    ("writes A: the b\n", "a writes line is 'writes <collection> <member> [<member> ...]: <what it is called>'"),
], ids=["sound", "no typed collection", "no property", "no case rule", "no reason", "unknown word",
        "writes into no typed collection", "writes through no member", "writes naming nothing", "writes through nothing"])
def test_the_list_table_is_checked_against_the_descriptions(tmp_path, rules, message):
    generic = tmp_path / "api" / "generic"
    generic.mkdir(parents=True)
    (generic / "collections.elements").write_text(ELEMENTS)
    (generic / "lists.tab").write_text(rules)
    result = generate(tmp_path, NAMED)
    if message is None:
        assert result.returncode == 0, result.stderr
        generated = (tmp_path / "out" / "standin" / "generic_collections.cpp").read_text()
        assert '{"Zorvex.Velto.A", "a reason", nullptr, {"Name", nullptr}, {true, false}, true, false},' in generated
        assert '{"Zorvex.Velto.A", "the b"},' in generated
        keys = "".join(p.read_text() for p in (tmp_path / "out" / "standin" / "keys").glob("*.h"))
        setter = next(line for line in keys.splitlines() if "struct set_Name" in line)
        assert "placed = true" in setter and "placed" not in next(line for line in keys.splitlines() if "struct get_Name" in line)
        return
    assert result.returncode == 1 and message in result.stderr, result.stderr


SHEET = "[H=33333333, N=44444444]\nclass Worksheet\n{\n    string Name { get; set; }\n}\n"


@pytest.mark.parametrize("table, message", [
    ("own Worksheet Name: a reason  # a comment\nrefused Worksheet Name: the names\n", None),
    ("refused Worksheet Missing: the missing\n", "Worksheet.Missing is no property of a sheet or its grid"),
    ("own A Name: a reason\n", "A.Name is no property of a sheet or its grid"),
    ("own Worksheet Name\n", "'own' takes '<type> <property>: <text>'"),
    ("refused Worksheet: the sheet\n", "'refused' takes '<type> <property>: <text>'"),
    ("carried Worksheet Name: always\n", "a line starts with 'refused' or 'own'"),
], ids=["sound", "no property", "no sheet", "no reason", "no property named", "unknown word"])
def test_the_sheet_copy_table_is_checked_against_the_descriptions(tmp_path, table, message):
    (tmp_path / "api" / "generic").mkdir(parents=True)
    (tmp_path / "api" / "generic" / "sheet_copies.tab").write_text(table)
    result = generate(tmp_path, SHEET + "[H=55555555, N=66666666]\nclass A\n{\n    string Name { get; set; }\n}\n")
    if message is None:
        assert result.returncode == 0, result.stderr
        return
    assert result.returncode == 1 and message in result.stderr, result.stderr


HOLDER = "[H=33333333, N=44444444]\nclass A\n{\n    Mode M { get; set; }\n    int Count { get; set; }\n" \
         "    string Text { get; set; }\n    char Mark { get; set; }\n}\n"


@pytest.mark.parametrize("table, enum, message", [
    ("", GOOD_ENUM.replace("]", ", default=OFF]", 1), "default=OFF is no member of Mode"),
    ("A.Missing 1\n", GOOD_ENUM, "A.Missing is not a described property"),
    ("A.M OFF\n", GOOD_ENUM, "OFF is no member of Mode"),
    ("A.Count many\n", GOOD_ENUM, "many is no value a property starts with"),
    ("A.Text 5\n", GOOD_ENUM, "only a kept number, flag or enumeration starts with a value"),
    ("A.M\n", GOOD_ENUM, "a line is '<Type>.<Property> <value>'"),
    ("A.Count '.'\n", GOOD_ENUM, "'.': only a character property starts with a character"),
    ("A.Mark '..'\n", GOOD_ENUM, "'..' is not one character of 16 bits"),
    ("A.Mark '\U0001F600'\n", GOOD_ENUM, "is not one character of 16 bits"),
])
def test_what_a_property_starts_with_is_checked(tmp_path, table, enum, message):
    (tmp_path / "api").mkdir()
    (tmp_path / "api" / "defaults.tab").write_text(table)
    result = generate(tmp_path, enum + HOLDER)
    assert result.returncode == 1 and message in result.stderr, result.stderr


def test_a_kept_property_starts_with_its_table_value_or_a_member_of_its_enumeration(tmp_path):
    (tmp_path / "api").mkdir()
    (tmp_path / "api" / "defaults.tab").write_text("A.Count 7  # a comment\nA.Mark ','\n")
    two = GOOD_ENUM.replace("ON = 1,", "ON = 1,\n    OFF = 2,")
    result = generate(tmp_path, two + HOLDER)
    assert result.returncode == 0, result.stderr
    keys = "".join(p.read_text() for p in (tmp_path / "out" / "standin" / "keys").glob("*.h"))
    # No member 0: the first member, ON.
    assert "get_M : rows::Get<A, rows::Integer> { using type = int32_t(ClrHandle); static constexpr char " \
           "member[] = \"get_M\", net_name[] = \"M\"; static constexpr double initial = 1.0; };" in keys
    assert "static constexpr char member[] = \"get_Count\", net_name[] = \"Count\"; static constexpr double initial = 7.0; };" \
        in keys
    assert "member[] = \"get_Text\", net_name[] = \"Text\"; };" in keys
    assert "member[] = \"get_Mark\", net_name[] = \"Mark\"; static constexpr double initial = 44.0; };" in keys
    marked = generate(tmp_path, two.replace("]", ", default=OFF]", 1) + HOLDER)
    assert marked.returncode == 0, marked.stderr
    keys = "".join(p.read_text() for p in (tmp_path / "out" / "standin" / "keys").glob("*.h"))
    assert "member[] = \"get_M\", net_name[] = \"M\"; static constexpr double initial = 2.0; };" in keys


@pytest.mark.parametrize("table, message", [
    ("refused A Count: a reason\ninert refused-where-printed A M: a reason\n"
     "shown refused-where-text-printed A Text: a reason\ninert A Mark: no page reads it  # a comment\n", None),
    ("inert A M: a reason\n", "A: Count, Mark, Text not classed"),
    ("inert A M Count Text Mark Missing: a reason\n", "A has no settable property Missing"),
    ("inert Z M: a reason\n", "Z is not a described type"),
    ("inert A M Count Text Mark: a reason\nshown A M: a reason\n", "A.M is classed already"),
    ("inert A M Count Text\n", "a line is 'shown|inert|refused|refused-where-taken "
                                "[printed|refused-where-printed|refused-where-text-printed] [format-code] <Type> "
                                "<Property>...: <reason>'"),
    ("kept A M Count Text: a reason\n", "a line is 'shown|inert|refused|refused-where-taken"),
    ("refused printed A M Count Text Mark: a reason\n", "a refused property keeps what a new object reads"),
    ("refused-where-taken printed A M Count Text Mark: a reason\n", "refused where printed too, not printed"),
    ("refused-where-taken refused-where-text-printed A M Count Text Mark: a reason\n",
     "refused on every page they print, with a text or without"),
    ("shown A M Text Mark: a reason\nprinted A Count: a reason\n",
     "A.Count has a setter: its page class stands beside its class"),
    ("shown A M Count Text: a reason\ninert A Mark: only files carry it\n",
     "an inert property with no page class says why no page reads it"),
], ids=["sound", "unclassed", "no property", "no type", "classed twice", "no reason", "unknown class",
        "refused on pages", "taken but printed", "taken but refused with a text only", "page class alone of a settable one", "inert unread unsaid"])
def test_the_property_classes_are_checked_against_the_descriptions(tmp_path, table, message):
    (tmp_path / "api" / "generic").mkdir(parents=True)
    (tmp_path / "api" / "generic" / "properties.tab").write_text(table)
    result = generate(tmp_path, GOOD_ENUM + HOLDER)
    if message is not None:
        assert result.returncode == 1 and message in result.stderr, result.stderr
        return
    assert result.returncode == 0, result.stderr
    keys = "".join(p.read_text() for p in (tmp_path / "out" / "standin" / "keys").glob("*.h"))
    # Only the refused property's setter refuses.
    setters = dict(re.findall(r"struct (set_\w+) : rows::Set<[^;]*;[^}]*?((?:static constexpr bool refused = true; )?)}", keys))
    assert setters == {"set_M": "", "set_Count": "static constexpr bool refused = true; ", "set_Text": "", "set_Mark": ""}
    # The getters carry how a page reads them: refused where printed, or read by no page.
    pages = dict(re.findall(r"struct (get_\w+) : rows::Get<[^;]*;[^}]*?static constexpr int page = (\d);", keys))
    assert pages == {"get_M": "2", "get_Count": "3", "get_Text": "4", "get_Mark": "3"}


def keys_beside(tmp_path, name, table, text, message):
    """The stand-in's keys generated from `text` beside the table `name`
    of api/generic, or None once the run stopped with `message`."""
    (tmp_path / "api" / "generic").mkdir(parents=True)
    (tmp_path / "api" / "generic" / name).write_text(table)
    result = generate(tmp_path, text)
    if message is not None:
        assert result.returncode == 1 and message in result.stderr, result.stderr
        return None
    assert result.returncode == 0, result.stderr
    return "".join(p.read_text() for p in (tmp_path / "out" / "standin" / "keys").glob("*.h"))


CODES = "[H=33333333, N=44444444]\nclass A\n{\n    string NumberFormat { get; set; }\n    int Count { get; set; }\n}\n" \
        "[H=55555555, N=66666666]\nclass B\n{\n    string DateFormat { get; set; }\n    string Text { get; set; }\n}\n"
CODES_SOUND = "inert A Count: no page reads it\ninert format-code A NumberFormat: no page reads it\n" \
              "format-code B DateFormat: a date's code\n"


@pytest.mark.parametrize("table, message", [
    (CODES_SOUND, None),
    (CODES_SOUND.replace("format-code B DateFormat: a date's code\n", ""),
     "B.DateFormat takes a number format code by its name: declare it format-code"),
    (CODES_SOUND + "format-code A Count: a count\n", "A.Count is classed already"),
    (CODES_SOUND + "format-code B Missing: a code\n", "B.Missing is no settable text or array of texts: it takes no format code"),
    (CODES_SOUND.replace("inert format-code A NumberFormat", "format-code A NumberFormat"),
     "A: NumberFormat not classed"),
    (CODES_SOUND.replace("inert format-code", "format-code inert"), "a line is"),
], ids=["sound", "undeclared by its name", "declared twice", "no text", "alone on a classed type", "out of order"])
def test_the_format_codes_are_declared_beside_their_classes(tmp_path, table, message):
    keys = keys_beside(tmp_path, "properties.tab", table, CODES, message)
    if keys is None:
        return
    held = re.findall(r"struct (set_\w+) : rows::Set<(\w+),[^}]*?static constexpr bool format_code = true; }", keys)
    assert sorted(held) == [("set_DateFormat", "B"), ("set_NumberFormat", "A")]


LOOKUPS = "[H=33333333, N=44444444]\nclass A\n{\n    int Find(string cellName);\n    int Find(int row, string cellName);\n" \
          "    int Take(string other);\n    string Label { get; set; }\n    int Count { get; set; }\n}\n"
LIMITS_SOUND = "cell-name A Find(cellName): a cell by its name\nsheet-name absent A Take(other) Label: a sheet by its name\n"


@pytest.mark.parametrize("table, message", [
    (LIMITS_SOUND, None),
    (LIMITS_SOUND + "cell-name B Find(cellName): none\n", "B is not a described type"),
    (LIMITS_SOUND + "cell-name A Find(row): a number\n", "A.Find(row): no overload takes a text by that name"),
    (LIMITS_SOUND + "area-address A Count: a number\n", "A.Count is no settable text"),
    (LIMITS_SOUND + "area-address A Label: again\n", "A.Label is declared twice"),
    ("formula A Label: a formula\n", "a line is"),
    ("cell-name A Find(cellName)\n", "a line is"),
    ("sheet-name absent A Take(other) Label: a sheet by its name\n",
     "A.Find(cellName) names a cell by its name: declare it cell-name"),
], ids=["sound", "no type", "no text parameter", "no text property", "declared twice", "unknown limit", "no reason",
        "a cell's name undeclared"])
def test_the_text_limits_are_checked_against_the_descriptions_and_marked_on_every_overload(tmp_path, table, message):
    keys = keys_beside(tmp_path, "text_limits.tab", table, LOOKUPS, message)
    if keys is None:
        return
    held = dict(re.findall(r"struct (\w+) : rows::\w+<A\b[^}]*?limits\[\] = \"([^\"]*)\"", keys))
    # each overload's letters stand at its parameters' places; a looked-up
    # text's is a capital
    assert held == {"Find_000": "a", "Find_001": "-a", "Take_000": "S", "set_Label": "S"}


REFERRING = "[H=33333333, N=44444444]\nclass A\n{\n    string Area { get; set; }\n    string Data { get; set; }\n" \
            "    int Count { get; set; }\n}\n[H=55555555, N=66666666]\nclass B\n{\n    string Area { get; set; }\n}\n"
REFERENCES_SOUND = "formula A Area: the cells it prints  # a comment\nblock A Data: the data\nformula B Area: its cells\n"


@pytest.mark.parametrize("table, message", [
    (REFERENCES_SOUND, None),
    (REFERENCES_SOUND + "formula C Area: none\n", "C.Area is no text property of a described type"),
    (REFERENCES_SOUND + "block A Missing: none\n", "A.Missing is no text property of a described type"),
    (REFERENCES_SOUND + "block A Count: a number\n", "A.Count is no text property of a described type"),
    (REFERENCES_SOUND + "block A Data: again\n", "A.Data is declared twice"),
    ("formula A Area: the cells\nblock B Area: the cells\n", "Area is declared formula elsewhere"),
    ("formula A Area\n", "a line is '<formula|block|named-block> <Type> <Property>...: <reason>'"),
    ("cells A Area: the cells\n", "a line is"),
], ids=["sound", "no type", "no property", "no text", "declared twice", "one name in two forms", "no reason",
        "unknown form"])
def test_the_reference_texts_are_checked_against_the_descriptions(tmp_path, table, message):
    if keys_beside(tmp_path, "reference_texts.tab", table, REFERRING, message) is None:
        return
    generated = (tmp_path / "out" / "standin" / "generic_reference_texts.cpp").read_text()
    assert ['{"Zorvex.Velto.A", "Area", standin::ReferenceForm::formula},',
            '{"Zorvex.Velto.A", "Data", standin::ReferenceForm::block},',
            '{"Zorvex.Velto.B", "Area", standin::ReferenceForm::formula},'] == \
        [line.strip() for line in generated.splitlines() if "ReferenceForm::" in line]


TWINS = "[H=33333333, N=44444444]\nclass A\n{\n    int Add(string source);\n    int Add(bool paged, string[] source);\n" \
        "    int Add(int source, string label);\n    string CategoryData { get; set; }\n" \
        "    string SecondCategoryData { get; set; }\n}\n"
TWINS_SOUND = "data-range A Add(source) CategoryData SecondCategoryData: a series' data\n" \
              "data-range exempt A Add(source): a number names no cells\n"


@pytest.mark.parametrize("table, message, held", [
    (TWINS_SOUND, None, {"Add_000": "d", "Add_001": "-d", "set_CategoryData": "d", "set_SecondCategoryData": "d"}),
    ("data-range exempt A Add(source): a number names no cells\n"
     "data-range A Add(source) CategoryData: a series' data\ndata-range exempt A SecondCategoryData: no cells\n",
     None, {"Add_000": "d", "Add_001": "-d", "set_CategoryData": "d"}),
    (TWINS_SOUND.replace("data-range exempt A Add(source): a number names no cells\n", ""),
     "A.Add(source) is declared in another overload and not in this one: declare it, or its exemption", None),
    (TWINS_SOUND.replace(" SecondCategoryData", ""),
     "A.SecondCategoryData is named as the declared CategoryData: declare it, or its exemption", None),
    (TWINS_SOUND + "data-range exempt A CategoryData: again\n", "A.CategoryData is declared twice", None),
], ids=["sound", "exempt, in any order", "an overload undeclared", "a prefixed twin undeclared",
        "exempt where declared"])
def test_a_declared_text_is_held_in_every_form_or_exempt_by_name(tmp_path, table, message, held):
    keys = keys_beside(tmp_path, "text_limits.tab", table, TWINS, message)
    if keys is None:
        return
    # an array of texts carries its twin's letter; an exempt member none
    assert dict(re.findall(r"struct (\w+) : rows::\w+<A\b[^}]*?limits\[\] = \"([^\"]*)\"", keys)) == held
