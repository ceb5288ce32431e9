"""Every settable property of the modelled types, and of the settings
objects their behaviours read, is what api/generic/properties.tab classes
it: a walk made from the descriptions, one property at a time, set away
from what it reads on a fresh object. An inert one reads back what was set;
a refused one is refused naming it, and reads as before; a request that the
behaviours given it read is kept, and held by them; a shown one is answered
by a behaviour of its own."""
import datetime
import glob
import os
import enum
import io
import math
import re
import uuid

import pytest

from support.live_objects import every_modelled_object
from support.option_values import made
from support.pdf_words import needs_poppler, words
from support.processes import ROOT

from veltogen import model, options as taking
from veltogen.properties import PAGE_CODES

API = model.load(ROOT + "/api")
PREFIX = "Zorvex.Velto."
REFUSED = r"NotSupportedException\): The stand-in does not do %s\.%s away from its default\."


def classed():
    """(type name below Zorvex.Velto, the property, its class), in the
    table's order."""
    for name, props in API.properties.by_type.items():
        t = API.by_full[PREFIX + name]
        for p in t.properties:
            if p.name in props and props[p.name].klass:
                yield name, p, props[p.name].klass


CASES = [pytest.param(name, p, klass, id="%s.%s-%s" % (name, p.name, klass)) for name, p, klass in classed()]
OPTIONS = {t.net_name[len(PREFIX):] for t in taking.options_types(API).values()}


def test_the_table_classes_the_examples_that_the_engine_does_not_show():
    by_name = {(case.values[0], case.values[1].name): case.values[2] for case in CASES}
    assert {by_name[key] for key in [("Tables.ListObject", "ShowTotals"), ("Tables.ListColumn", "TotalsCalculation"),
                                     ("Tables.ListColumn", "TotalsRowLabel"),
                                     ("WorkbookSettings", "NumberDecimalSeparator"),
                                     ("WorkbookSettings", "NumberGroupSeparator")]} == {"refused"}
    # A request that only the behaviours given it read is refused by them,
    # never by its setter: the options walk sets them away and calls.
    assert all(case.values[0] in OPTIONS or case.values[0] == "PageSetup" for case in CASES
               if case.values[2] == "refused-where-taken")


def fresh(velto, probe, standin, name):
    """A fresh object of the type, as a script reaches one, and the
    workbook it stands in."""
    book = velto.Workbook()
    if name == "PageSetup":
        book.worksheets[0].vevad.get("A1").put_value(1)
        return book.worksheets[0].page_setup, book
    if name == "WorkbookSettings":
        return book.settings, book
    if name == "Font":
        return book.create_style().font, book
    if name == "Tables.ListColumn":
        tables = book.worksheets[0].list_objects
        return tables[tables.add(0, 0, 3, 1, True)].list_columns[1], book
    return every_modelled_object(velto, probe, standin)[name], None


def where(velto):
    """Each described class's (Python class, .NET name), by its name."""
    out = {}
    for t in API.types:
        if isinstance(t, model.ClassType):
            module = velto
            for part in t.net_name[len(PREFIX):].split(".")[:-1]:
                module = getattr(module, part.lower())
            out[t.name] = (getattr(module, t.name, None), t.net_name)
    return out


def away(velto, probe, standin, obj, name):
    """A value other than the one the property reads, for its kind."""
    try:
        current = getattr(obj, name)
    except RuntimeError:
        current = None
    if isinstance(current, bool):
        return [not current]
    if isinstance(current, enum.Enum):
        return [m for m in type(current) if m != current][:1]
    if isinstance(current, float):
        return [current + 1.5]
    if isinstance(current, int):
        return [current + 1]
    if isinstance(current, datetime.datetime):
        return [current + datetime.timedelta(days=1)]
    if isinstance(current, uuid.UUID):
        return [uuid.UUID(int=current.int ^ 1)]
    if type(current).__name__ == "Color":
        return [type(current)(0xFF00FF00, 3)]
    if isinstance(current, str) and len(current) == 1:
        return ["|"]
    return ["x1", "|", True, b"\x01", [0], ["x"], uuid.UUID(int=1)]


def set_away(velto, probe, standin, obj, name):
    """Sets the property away from what it reads: the value set, or
    LookupError where no value of its kind could be given."""
    for value in away(velto, probe, standin, obj, name):
        try:
            setattr(obj, name, value)
            return value
        except TypeError as error:
            wanted = re.match(r"can't build (\w+) value from", str(error))
            if wanted and wanted.group(1)[0].isupper():
                one = made(velto, probe, standin, wanted.group(1), where(velto))
                try:
                    setattr(obj, name, one)
                except TypeError:  # an array of them
                    one = [one]
                    setattr(obj, name, one)
                return one
    raise LookupError(name)


def same(read, value):
    if isinstance(value, float):
        return math.isclose(read, value)
    if type(value).__module__.startswith("zorvex"):
        return type(read) is type(value)
    if isinstance(value, bytes):
        return bytes(read) == value
    if isinstance(value, list):
        return len(read) == len(value) and all(same(r, v) for r, v in zip(read, value))
    return read == value


def read(obj, name):
    """What the property reads, as two fresh objects compare: an object by
    its type."""
    try:
        value = getattr(obj, name)
    except RuntimeError as error:
        return str(error)
    return type(value) if type(value).__module__.startswith("zorvex.velto") else value


def named_by_behaviours():
    """(type's simple name, property) of every property whose getter's or
    setter's key a hand-written behaviour names: it reads or keeps it."""
    named = set()
    for path in glob.glob(os.path.join(ROOT, "platform", "assembly", "**", "*.[ch]*"), recursive=True):
        with open(path, encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        aliases = {alias: full.split("::")[-1] for alias, full in re.findall(r"using (\w+) = api::([\w:]+);", text)}
        for owner, prop in re.findall(r"\b(\w+)::(?:get|set)_(\w+)", text):
            named.add((aliases.get(owner, owner), prop))
    return named


# What the stand-in's copies and followers read through the declared
# reference texts (api/generic/reference_texts.tab) rather than by key.
NAMED = named_by_behaviours() | {(t.type_name.rpartition(".")[2], t.prop) for t in API.reference_texts}


def answered_by_a_behaviour(standin, owner, p):
    """A hand-written entry point of the property, a behaviour that reads
    or keeps it, or a list's capacity, which the fallback holds to the
    count."""
    entries = {"%s.%s" % (owner.delegate, entry) for entry in p.entries}
    return bool(entries & standin.hand_written()) or (owner.name, p.name) in NAMED or p.name == "Capacity"


def honoured_somewhere(standin, p):
    return any(p.name in honoured for honoured in standin.declared_options().values())


def printed_refusal(velto, book, name):
    """What a PDF save wrote of the book, refused naming the setting (a
    margin in inches by the one value it is)."""
    stream = io.BytesIO()
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's \w+(\.Save)? does not do "
                                           r"PageSetup\.(%s|%s) away from its default\." % (name, name[:-4])):
        book.save(stream, velto.SaveFormat.PDF)
    return stream.getvalue()


@pytest.mark.parametrize("name, p, klass", CASES)
def test_every_classed_property_does_what_its_class_says(velto, probe, standin, name, p, klass):
    obj, book = fresh(velto, probe, standin, name)
    owner = API.by_full[PREFIX + name]
    attribute = p.python
    initial = read(fresh(velto, probe, standin, name)[0], attribute)
    if klass == "refused":
        with pytest.raises(RuntimeError, match=REFUSED % (name.rpartition(".")[2], p.name)):
            set_away(velto, probe, standin, obj, attribute)
        assert read(obj, attribute) == initial
        if not isinstance(initial, type):
            setattr(obj, attribute, initial)  # what a new object reads is taken
            assert read(obj, attribute) == initial
        return
    if klass == "shown":
        try:
            set_away(velto, probe, standin, obj, attribute)
        except (RuntimeError, LookupError) as error:  # the behaviour's own checks
            assert not re.search(REFUSED % (name.rpartition(".")[2], p.name), str(error))
        assert answered_by_a_behaviour(standin, owner, p) or (name in OPTIONS and honoured_somewhere(standin, p)), \
            "no behaviour answers %s.%s" % (name, p.name)
        return
    value = set_away(velto, probe, standin, obj, attribute)
    if klass == "inert":
        assert same(getattr(obj, attribute), value)
    elif klass == "refused-where-taken":
        assert same(getattr(obj, attribute), value)
        if name == "PageSetup":
            assert printed_refusal(velto, book, p.name) == b""
        else:
            assert not honoured_somewhere(standin, p), "%s.%s is honoured by a behaviour" % (name, p.name)


# ---- what a spreadsheet would show elsewhere ---------------------------------------------------
def totals_table(velto):
    """A table over A1:B4 with a header row, and what a totals row would
    change: its area, and the row below it."""
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    for row, values in enumerate((("Fruit", "Price"), ("apple", 3), ("pear", 5), ("fig", 7))):
        for column, value in enumerate(values):
            grid.get(row, column).put_value(value)
    tables = book.worksheets[0].list_objects
    table = tables[tables.add("A1", "B4", True)]
    return book, table, lambda: (table.end_row, [grid.get(4, c).value for c in range(2)],
                                 [grid.get(4, c).formula for c in range(2)])


def separators_book(velto):
    book = velto.Workbook()
    cell = book.worksheets[0].vevad.get("A1")
    cell.put_value(1234.5)
    style = cell.get_style()
    style.custom = "#,##0.00"
    cell.set_style(style)
    settings = book.settings
    return book, settings, lambda: (cell.string_value, settings.number_decimal_separator,
                                    settings.number_group_separator)


EXAMPLES = [
    (totals_table, lambda velto, table: setattr(table, "show_totals", True), "ListObject.ShowTotals"),
    (totals_table, lambda velto, table: setattr(table.list_columns[1], "totals_calculation",
                                                velto.tables.TotalsCalculation.SUM), "ListColumn.TotalsCalculation"),
    (totals_table, lambda velto, table: setattr(table.list_columns[0], "totals_row_label", "Total"),
     "ListColumn.TotalsRowLabel"),
    (separators_book, lambda velto, settings: setattr(settings, "number_decimal_separator", ","),
     "WorkbookSettings.NumberDecimalSeparator"),
    (separators_book, lambda velto, settings: setattr(settings, "number_group_separator", "."),
     "WorkbookSettings.NumberGroupSeparator"),
]


@pytest.mark.parametrize("world, change, named", EXAMPLES, ids=[named for _, _, named in EXAMPLES])
def test_a_kept_value_the_engine_would_not_show_is_refused_with_nothing_changed(velto, world, change, named):
    _, target, shown = world(velto)
    before = shown()
    with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in does not do %s away from its "
                                           r"default\." % re.escape(named)):
        change(velto, target)
    assert shown() == before


def test_a_table_without_totals_and_the_default_separators_show_as_before(velto):
    _, table, shown = totals_table(velto)
    table.show_totals = False
    table.list_columns[1].totals_calculation = velto.tables.TotalsCalculation.NONE
    table.list_columns[0].totals_row_label = None
    assert shown() == (3, [None, None], ["", ""])
    _, settings, shown = separators_book(velto)
    fresh = velto.Workbook().settings
    settings.number_decimal_separator = fresh.number_decimal_separator
    settings.number_group_separator = fresh.number_group_separator
    assert shown()[0] == "1,234.50"


# ---- what a printed page shows -----------------------------------------------------------------
def paged():
    """(type, property, page class) of every property the table classes for
    pages. A page setup's requests the outputs take are walked above."""
    for name, props in API.properties.by_type.items():
        t = API.by_full[PREFIX + name]
        for p in t.properties:
            entry = props.get(p.name)
            if entry and entry.page and not (name == "PageSetup" and entry.klass == "refused-where-taken"):
                yield pytest.param(name, p, entry.page, id="%s.%s-%s" % (name, p.name, entry.page))


def printed_with(velto, name):
    """A workbook whose one printed page reads an object of the type, the
    object, and what makes the page read it once it is changed."""
    book = velto.Workbook()
    sheet = book.worksheets[0]
    grid = sheet.vevad
    for row, value in enumerate(["Fruit", 5]):
        grid.get(row, 0).put_value(value)
    if name in ("Style", "Font"):
        style = grid.get("A2").get_style()
        return book, style if name == "Style" else style.font, lambda: grid.get("A2").set_style(style)
    if name == "Tables.ListObject":
        tables = sheet.list_objects
        return book, tables[tables.add(0, 0, 1, 0, True)], lambda: None
    if name == "FormatCondition":
        formats = sheet.conditional_formattings
        rules = formats[formats.add()]
        rules.add_area(velto.CellArea.create_cell_area(1, 0, 1, 0))
        return book, rules[rules.add_condition(velto.FormatConditionType.CELL_VALUE, velto.OperatorType.GREATER_THAN,
                                               "=0", None)], lambda: None
    lines = {"Row": lambda: grid.rows[0], "Column": lambda: grid.columns.get(0), "Cell": lambda: grid.get("A2"),
             "Vevad": lambda: grid, "Range": lambda: grid.create_range("A2")}
    if name in lines:
        return book, lines[name](), lambda: None
    return book, {"PageSetup": sheet.page_setup, "Worksheet": sheet}[name], lambda: None


# Objects whose properties the engine answers rather than the value store:
# a page shows one classed printed by where its words stand or what they say.
READ_FROM_THE_ENGINE = {"Row", "Column", "Cell", "Vevad", "Range"}


PAGED = list(paged())


def test_the_page_classes_cover_what_a_page_shows():
    by_name = {(case.values[0], case.values[1].name): case.values[2] for case in PAGED}
    for name, props in [("Worksheet", "DisplayZeros ShowFormulas DisplayRightToLeft"),
                        ("Style", "ForegroundColor Pattern"),
                        ("Tables.ListObject", "TableStyleType TableStyleName"), ("FormatCondition", "Style")]:
        assert {by_name[(name, p)] for p in props.split()} == {"refused-where-printed"}
    # What a cell draws only with a text of its own: a blank cell prints it.
    assert {by_name[(name, p)] for name, props in [("Style", "HorizontalAlignment RotationAngle"),
                                                    ("Font", "IsBold Color")]
            for p in props.split()} == {"refused-where-text-printed"}
    assert {by_name[("Style", p)] for p in ("Number", "Custom")} | {by_name[("PageSetup", "PaperSize")]} == {"printed"}
    assert {by_name[(name, p)] for name, props in [("Row", "Height IsHidden"), ("Column", "Width IsHidden"),
                                                    ("Vevad", "StandardWidth StandardHeight"), ("Cell", "Value"),
                                                    ("Range", "Value ColumnWidth RowHeight")]
            for p in props.split()} == {"printed"}
    assert set(PAGE_CODES) == {None, *{case.values[2] for case in PAGED}}


def saved_words(velto, book, tmp_path):
    stream = io.BytesIO()
    book.save(stream, velto.SaveFormat.PDF)
    return words(stream.getvalue(), tmp_path)


@needs_poppler
@pytest.mark.parametrize("name, p, page", PAGED)
def test_a_page_shows_each_property_classed_printed_and_refuses_the_rest_by_name(velto, probe, standin, tmp_path,
                                                                                 name, p, page):
    book, obj, read = printed_with(velto, name)
    before = saved_words(velto, book, tmp_path) if name in READ_FROM_THE_ENGINE else None
    if p.writable:
        set_away(velto, probe, standin, obj, p.python)
    else:  # a value its behaviour keeps
        obj.custom_paper_size(5.0, 7.0)
    read()
    stream = io.BytesIO()
    named = r"\b%s\.%s away from its default" % (name.rpartition(".")[2], p.name)
    if page in ("refused-where-printed", "refused-where-text-printed"):
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's Workbook\.Save does not "
                                               r"(do|print [^:]+: .*)" + named):
            book.save(stream, velto.SaveFormat.PDF)
        assert stream.getvalue() == b""
        return
    try:
        book.save(stream, velto.SaveFormat.PDF)
    except RuntimeError as error:  # a rule of the value's own (the standard font, a code the engine renders)
        assert before is None and not re.search(named, str(error)), str(error)  # a line or value prints
    else:
        assert stream.getvalue().startswith(b"%PDF")
        if before is not None:  # its place or text on the page
            assert saved_words(velto, book, tmp_path) != before


def blank_cell_styled(velto, name):
    """A workbook whose page holds values and a blank cell, A2, between
    them, the style or font A2 is given, and what gives it."""
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    grid.get("A1").put_value("Fruit")
    grid.get("A3").put_value(5)
    style = grid.get("A2").get_style()
    return book, style if name == "Style" else style.font, lambda: grid.get("A2").set_style(style)


@pytest.mark.parametrize("name, p, page", [case for case in PAGED if case.values[0] in ("Style", "Font")])
def test_a_blank_cell_refuses_its_page_by_what_it_draws_without_a_text(velto, probe, standin, name, p, page):
    book, obj, give = blank_cell_styled(velto, name)
    set_away(velto, probe, standin, obj, p.python)
    give()
    stream = io.BytesIO()
    if page == "refused-where-printed":
        with pytest.raises(RuntimeError, match=r"NotSupportedException\): The stand-in's Workbook\.Save does not "
                                               r"print cell A2 on Sheet1: it holds no value, and its style holds "
                                               r"%s\.%s away from its default" % (name, p.name)):
            book.save(stream, velto.SaveFormat.PDF)
        assert stream.getvalue() == b""
        return
    book.save(stream, velto.SaveFormat.PDF)
    assert stream.getvalue().startswith(b"%PDF")


# ---- number format codes -----------------------------------------------------------------------
FORMAT_CODE = 255
TOO_LONG = r"VevadException\): A number format holds a code of at most 255 characters; the code has 256\."


def declared_format_codes():
    """(type name below Zorvex.Velto, property) of every property the table
    declares format-code."""
    for name, props in API.properties.by_type.items():
        for p in API.by_full[PREFIX + name].properties:
            if p.name in props and props[p.name].format_code:
                yield pytest.param(name, p, id="%s.%s" % (name, p.name))


def holding_a_code(velto, name):
    """A fresh object of a type with a property declared format-code, as a
    script reaches one."""
    book = velto.Workbook()
    grid = book.worksheets[0].vevad
    for row, values in enumerate((("Fruit", "Price"), ("apple", 3), ("pear", 5))):
        for column, value in enumerate(values):
            grid.get(row, column).put_value(value)
    charts = book.worksheets[0].charts
    chart = charts[charts.add(velto.charts.ChartType.COLUMN, 6, 4, 16, 10)]
    chart.n_series.add("B2:B3", True)
    pivots = book.worksheets[0].pivot_tables
    fields = grid.ods_cell_fields
    reached = {
        "Style": lambda: book.create_style(),
        "Charts.Series": lambda: chart.n_series[0],
        "Charts.TickLabels": lambda: chart.value_axis.tick_labels,
        "Charts.DataLabels": lambda: chart.n_series[0].data_labels,
        "Pivot.PivotField": lambda: pivots[pivots.add("=Sheet1!$A$1:$B$3", "E3", "T")].base_fields[1],
        "XmlLoadOptions": velto.XmlLoadOptions,
        "ImportTableOptions": velto.ImportTableOptions,
        "Utility.JsonLayoutOptions": velto.utility.JsonLayoutOptions,
        "Ods.OdsCellField": lambda: fields[fields.add(0, 0, velto.ods.OdsCellFieldType.DATE, None)],
    }
    return reached[name]()


def codes_read(obj, attribute):
    value = getattr(obj, attribute)
    return value if value is None or isinstance(value, str) else list(value)


@pytest.mark.parametrize("name, p", list(declared_format_codes()))
def test_every_property_declared_a_format_code_holds_it_to_the_cells_limit(velto, name, p):
    obj = holding_a_code(velto, name)
    code = "0." + "0" * (FORMAT_CODE - 2)
    # An array of codes is refused for any one of them.
    array = p.setter_kind.name.endswith("[]")
    taken, past = ([code, "0"], ["0", code + "0", "0"]) if array else (code, code + "0")
    setattr(obj, p.python, taken)
    assert codes_read(obj, p.python) == taken
    with pytest.raises(RuntimeError, match=TOO_LONG):
        setattr(obj, p.python, past)
    assert codes_read(obj, p.python) == taken
    setattr(obj, p.python, None)  # no code is taken
    assert codes_read(obj, p.python) in (None, "")

