"""What the stand-in does not do is refused, not answered as if done: every
method of every type that no behaviour of its own answers logs its call and
raises NotSupportedException, and no getter or method hands out an engine
object (a cell, range, sheet, chart, shape or area) with nothing behind it."""
import datetime
import importlib
import io
import os
import re

import pytest

from support.live_objects import every_modelled_object
from support.refused import refusal, through_refusal

from veltogen import kinds, modelled as modelled_table
from veltogen.model import ClassType, EnumType

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PREFIX = "Zorvex.Velto."
REFUSED = "Proxy error(System.NotSupportedException): The stand-in does not do %s."


def refusal(what):
    return re.escape(REFUSED % what)


@pytest.fixture(scope="module")
def table():
    return modelled_table.load(os.path.join(ROOT, "api"))


@pytest.fixture
def made(probe, standin):
    """A new object of the type with this .NET name as the stand-in makes it
    (a list of `count` fresh elements for a collection class)."""
    def make(full, cls, count=None):
        return probe.wrap(standin.new_object(full) if count is None else standin.new_element_list(full, count), cls)
    return make


@pytest.fixture
def live(velto, probe, standin):
    return every_modelled_object(velto, probe, standin)


def python_class(t):
    return getattr(importlib.import_module(t.module.name), t.name)


# Plain values of the built-in kinds, by the kind's name.
PLAIN = {
    "bool": True, "string": "A1", "path": "refused.csv", "object": 1, "DateTime": datetime.datetime(2024, 1, 2),
    "double": 1.5, "float": 1.5, "byte[]": b"ab", "string[]": ["A1"], "int[]": [1], "double[]": [1.5],
    "object[]": [1], "object[][]": [[1]],
}


def plain(kind, live, velto):
    """An argument of the kind as a script writes one: a small number, a
    cell name, the live object of a modelled type, a new one of another."""
    if isinstance(kind, EnumType):
        return next(iter(python_class(kind)))
    if isinstance(kind, ClassType):
        name = kind.net_name[len(PREFIX):]
        if name in live:
            return live[name]
        if kind.net_name == PREFIX + "CellArea":
            return velto.CellArea.create_cell_area(0, 0, 1, 1)
        try:
            return python_class(kind)()
        except Exception:
            return None
    if isinstance(kind, kinds.Kind):
        if kind.name in ("int", "short", "long", "byte", "uint", "ushort", "ulong", "sbyte"):
            return 1
        if kind.name == "Stream":
            return io.BytesIO(b"")
        if kind.name == "Color":
            import zorvex.pycanvas
            return zorvex.pycanvas.Color(0)
        if kind.name in PLAIN:
            return PLAIN[kind.name]
        if kind.name.endswith("[]") or kind.name in ("ArrayList", "ICollection"):
            return []
    return None


def walked_types(api):
    """Every described type with methods of its own, by its name below
    Zorvex.Velto (in full where it is outside)."""
    for t in api.types:
        if isinstance(t, ClassType) and t.methods:
            yield (t.net_name[len(PREFIX):] if t.net_name.startswith(PREFIX) else t.net_name), t


def unbehaved_methods(api, handwritten):
    """(type name, type, method) of every method that no behaviour of its
    own answers, the object members aside."""
    for name, t in walked_types(api):
        for m in t.methods:
            if m.inherited or m.pending or m.name in modelled_table.OBJECT_MEMBERS:
                continue
            if t.delegate + "." + m.entries[0] not in handwritten:
                yield name, t, m


def target_of(t, name, live, made):
    """What a method of the type is called on: the class for a static one's,
    the live object a script reaches where the walk has one, else a new
    object of the type as the stand-in makes it."""
    if name not in live:
        live[name] = made(t.net_name, python_class(t))
    return live[name]


def test_every_method_without_behaviour_refuses_after_logging(velto, standin, api, table, live, made):
    handwritten = standin.hand_written()
    # The modelled types stand on a live object each (a static class is its
    # own); the others on one the stand-in makes.
    for name in table.types:
        kind = python_class(api.by_full[PREFIX + name])
        assert live[name] is kind or isinstance(live[name], kind), name
    done, wrong, unreached, refused = [], [], [], {}
    for name, t, m in unbehaved_methods(api, handwritten):
        entry = t.delegate + "." + m.entries[0]
        target = python_class(t) if m.static else target_of(t, name, live, made)
        # A by-reference argument is a list for the value that comes back.
        args = [[] if p.ref else plain(p.kind, live, velto) for p in m.params]
        standin.clear_log()
        error = None
        try:
            getattr(target, m.python)(*args)
        except Exception as raised:
            error = raised
        logged = [member for member, _ in standin.call_log()]
        what = "%s.%s" % (t.name, m.name)
        if entry not in logged:
            unreached.append((what, m.entries[0], repr(error)))
        elif error is None:
            done.append(what + " " + m.entries[0])
        elif str(error) != REFUSED % what or logged[-1] != entry:
            wrong.append((what, str(error), logged[-3:]))
        else:
            refused[name] = refused.get(name, 0) + 1
    assert done == [], "%d entry points answer as if done: %s" % (len(done), done[:20])
    assert wrong == []
    # The walk reaches nearly every one: what it misses are forms its plain
    # arguments cannot pick (by-reference slots, a sibling overload).
    assert len(unreached) * 10 < sum(refused.values()), unreached
    # Every type, modelled or not: settings objects, list elements, callbacks.
    assert set(refused) >= {"Vevad", "Range", "Cell", "Worksheet", "Workbook", "Charts.Chart", "Drawing.Shape",
                            "LoadOptions", "PageSetup", "Rendering.ImageOrPrintOptions", "IndividualFontConfigs",
                            "Vba.VbaProject", "Revisions.RevisionLogCollection", "BorderCollection",
                            "GlobalizationSettings", "Drawing.GradientFill", "Rendering.IPageSavingCallback",
                            "Pivot.PivotArea", "WorkbookDesigner"} - set(refused) == set()
    # and each type with such a method is reached through one at least.
    assert {name for name, _, _ in unbehaved_methods(api, handwritten)} - set(refused) == set()


def test_the_members_every_object_has_and_hand_written_ones_answer_as_before(velto, standin, live):
    book = live["Workbook"]
    assert str(book) and book == book and hash(book) == hash(book)
    # A behaviour that does the fallback work and adds to it: a factory of
    # the shape collection still places the new shape.
    shapes = live["Drawing.ShapeCollection"]
    before = len(shapes)
    shapes.add_rectangle(2, 0, 2, 0, 50, 50)
    assert len(shapes) == before + 1


# ---- no blank objects ---------------------------------------------------------------------------
# (what, call): each refuses with the member it names, or answers None where
# .NET answers null; none hands out an object with nothing behind it.
BLANK = [
    ("Vevad.Find", lambda o, v: o["Vevad"].find("apple", None)),
    ("Vevad.FirstCell", lambda o, v: o["Vevad"].first_cell),
    ("Vevad.LastCell", lambda o, v: o["Vevad"].last_cell),
    ("Vevad.EndCellInRow", lambda o, v: o["Vevad"].end_cell_in_row(0)),
    ("WorksheetCollection.GetRangeByName", lambda o, v: o["WorksheetCollection"].get_range_by_name("Nowhere")),
    ("Name.GetRange", lambda o, v: o["Name"].get_range()),
    ("ListObject.DataRange", lambda o, v: o["Tables.ListObject"].data_range),
    ("TxtSaveOptions.ExportArea", lambda o, v: v.TxtSaveOptions().export_area),
    ("AutoFilter.GetCellArea", lambda o, v: o["AutoFilter"].get_cell_area()),
]


@pytest.mark.parametrize("what, call", BLANK, ids=[case[0] for case in BLANK])
def test_no_member_hands_out_an_engine_object_with_nothing_behind_it(velto, standin, live, what, call):
    standin.clear_log()
    try:
        answer = call(live, velto)
    except RuntimeError as error:
        assert re.fullmatch(refusal(what), str(error)), error
        assert standin.call_log(), "refused before the call was logged"
    else:
        # None where .NET answers null; else a behaviour of its own answers
        # from the engine, and the object works.
        assert answer is None or engine_state(answer) is not None, answer


def engine_state(answer):
    """What a first use of an engine object reads: a blank one fails here."""
    for member in ("address", "name", "start_row"):
        if hasattr(type(answer), member):
            return repr(getattr(answer, member))
    return None


def test_an_engine_value_that_was_set_is_read_back(velto):
    options = velto.TxtSaveOptions()
    options.export_area = velto.CellArea.create_cell_area(1, 2, 3, 4)
    assert type(options.export_area) is velto.CellArea


# ---- the families' table -------------------------------------------------------------------------
def stand_in_page():
    with open(os.path.join(ROOT, "docs", "stand-in.md"), encoding="utf-8") as handle:
        return handle.read()


def families_sections(text):
    """The families' sections of docs/stand-in.md, in order: {family: what it refuses}."""
    sections = {}
    for part in re.split(r"^## ", text, flags=re.M)[1:]:
        title, _, body = part.partition("\n")
        if "\nRefused:\n" in body:
            sections[title.strip()] = " ".join(body.split("\nRefused:\n", 1)[1].split())
    return sections


def families_summary(text):
    """The families the summary table at the top of docs/stand-in.md points to."""
    return re.findall(r"^\| \[([^\]]+)\]\(#[^)]+\) \|", text, flags=re.M)


def test_the_families_table_names_the_modelled_families_and_refuses_the_rest(table):
    text = stand_in_page()
    rows = families_sections(text)
    assert list(rows) == [family for family, _ in table.families]
    assert families_summary(text) == list(rows)
    for (family, refused), (_, names) in zip(rows.items(), table.families):
        # The rest is refused, and the row names every type whose methods are.
        assert "every other method of " in refused, family
        listed = refused[refused.index("every other method of "):]
        assert all("`%s`" % name.rpartition(".")[2] in listed for name in names), family
